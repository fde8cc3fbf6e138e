#pragma once
// The connection screen shown while the menu waits for the room service: the game's logo, a hero bobbing
// as it digs in, and one status line whose text and colour the menu sets. errorPopupTimer counts the
// seconds the screen has been showing (reset each time it is shown); past TimeOut the menu raises the
// "Connection error" popup. StatusFor turns the service's state into the line the screen shows.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Color.h"
#include "engine/ui/Text.h"

namespace bb {

// What the connection screen needs to know of the room service, as plain values.
struct ConnectionInfo {
  bool connectedAndReady = false;
  bool connectedToNameServerOnly = false;
  bool inRoom = false;
  bool connectingToGameServer = false;
  std::string region;
  int roundTripMs = 0;
};

struct ConnectionStatus {
  std::string text;
  engine::Color color;
  // Connected, ready, in no room and past the name server: the hand-over to the main menu may start.
  bool ready = false;
};

class LoadingView : public engine::Cloneable<LoadingView> {
 public:
  static constexpr float TimeOut = 20.0f;
  static constexpr engine::Color Green{0, 1, 0, 1};
  static constexpr engine::Color Yellow{1, 0.92156863f, 0.015686275f, 1};

  engine::Ref<engine::Text> statusTextField;
  float errorPopupTimer = 0;

  // "Connected! (<region>) | Ping: <ms>" when ready, else "Connecting..." while joining the game server,
  // else "Finding network..."; green whenever the service is connected and ready, yellow otherwise.
  static ConnectionStatus StatusFor(const ConnectionInfo& info);

  void SetConnectionStatusText(const std::string& statusText, const engine::Color& color);
  void SetConnectionStatus(const ConnectionInfo& info);
  // The screen has been showing for longer than TimeOut.
  bool TimedOut() const { return errorPopupTimer > TimeOut; }

  void OnEnable() override;
  void Update() override;

  static LoadingView& Build(engine::GameObject& parent);
};

}  // namespace bb
