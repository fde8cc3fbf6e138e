/*
 * Turns the room service's state into one status line and times how long the screen has been up.
 * SetConnectionStatus passes a ConnectionInfo through StatusFor and hands the text and colour to
 * SetConnectionStatusText, while OnEnable and Update keep the timer that TimedOut reads. Build
 * returns the view inactive, so it has to be activated before it shows.
 */
#include "meta/views/LoadingView.h"

#include "engine/core/Time.h"
#include "engine/tween/AnimationCurve.h"
#include "meta/views/MenuStyle.h"
#include "services/widgets/Widgets.h"

namespace bb {

using namespace engine;

ConnectionStatus LoadingView::StatusFor(const ConnectionInfo& info) {
  ConnectionStatus status;
  // Readiness is stricter than the green colour below: a client that is connected and ready but
  // still in a room gets green text without being ready.
  status.ready = info.connectedAndReady && !info.connectedToNameServerOnly && !info.inRoom;
  if (status.ready) {
    status.text = "Connected! (" + info.region + ") | Ping: " + std::to_string(info.roundTripMs);
  } else if (info.connectingToGameServer) {
    status.text = "Connecting...";
  } else {
    status.text = "Finding network...";
  }
  status.color = info.connectedAndReady ? Green : Yellow;
  return status;
}

void LoadingView::SetConnectionStatusText(const std::string& statusText, const Color& color) {
  if (Text* t = statusTextField.get()) {
    t->SetText(statusText);
    t->color = color;
  }
}

void LoadingView::SetConnectionStatus(const ConnectionInfo& info) {
  ConnectionStatus status = StatusFor(info);
  SetConnectionStatusText(status.text, status.color);
}

void LoadingView::OnEnable() { errorPopupTimer = 0; }

void LoadingView::Update() { errorPopupTimer += Time::deltaTime(); }

LoadingView& LoadingView::Build(GameObject& parent) {
  GameObject& root = menu::ViewRoot("LoadingView", parent);
  menu::Blocker("Shade", root, Color::FromBytes(20, 14, 44, 110));
  menu::Picture("Logo", root, {0, 250}, {960, 320}, "Logo");
  GameObject& hero = menu::Picture("Hero", root, {0, -60}, {300, 300}, "HeroIconMottlewhisk");
  // The curve ends at the height it starts from, 0, so the 1.2 s loop repeats without a jump.
  hero.AddComponent<MoveUpAndDown>().animCurve =
      AnimationCurve({{0, 0, 0, 0}, {0.6f, 24, 0, 0}, {1.2f, 0, 0, 0}}, WrapMode::Loop);
  GameObject& pill = menu::Panel("StatusPanel", root, {0, -330}, {1100, 120}, true);
  GameObject& status = menu::Label("Status", pill, {}, {1040, 100}, "Finding network...", 48, Yellow);

  auto& view = root.AddComponent<LoadingView>();
  view.statusTextField = menu::TextOf(status);
  root.SetActive(false);
  return view;
}

}  // namespace bb
