/*
 * Shows one message window over the menus and reports when it has gone. Build makes it hidden,
 * Setup fills in the texts and Show activates it. Close starts a fade whose completion hides the
 * popup and raises OnClosing, with closing_ marking the time between.
 */
#include "meta/views/ErrorPopup.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/UiFader.h"
#include "meta/views/MenuStyle.h"

namespace bb {

using namespace engine;

// Until this is called the title reads "Connection error" and the message is empty.
void ErrorPopup::Setup(const std::string& title, const std::string& message) {
  if (Text* t = titleText.get()) t->SetText(title);
  if (Text* m = messageText.get()) m->SetText(message);
}

void ErrorPopup::Show() {
  closing_ = false;
  gameObject().SetActive(true);
  // The fade of an earlier Close leaves the group's opacity lowered, so it is restored here.
  if (auto* group = GetComponent<CanvasGroup>()) group->alpha = 1;
}

void ErrorPopup::Close() {
  if (closing_ || !gameObject().activeInHierarchy()) return;
  closing_ = true;
  // The fade may outlive the popup, so its completion holds a Ref and tests it.
  Ref<ErrorPopup> self(this);
  UiFader::FadeOutSimple(gameObject(), CloseFadeTime)->OnComplete([self] {
    ErrorPopup* popup = self.get();
    if (!popup) return;
    // State first, event last: a listener that calls Show from OnClosing finds the popup fully
    // closed, and it stays open.
    popup->closing_ = false;
    popup->gameObject().SetActive(false);
    popup->OnClosing.Invoke();
  });
}

ErrorPopup& ErrorPopup::Build(GameObject& parent) {
  GameObject& root = menu::ViewRoot("ErrorPopup", parent);
  menu::Blocker("Dim", root);
  GameObject& panel = menu::Panel("Window", root, {0, 0}, {1000, 560});
  GameObject& banner = menu::Panel("TitleBanner", panel, {0, 230}, {760, 130}, true);
  GameObject& alert = menu::Picture("AlertIcon", panel, {-380, 230}, {150, 150}, "Icons", "Alert");
  (void)alert;
  GameObject& title = menu::Label("Title", banner, {20, 0}, {600, 100}, "Connection error", 56, menu::Gold);
  GameObject& message = menu::InkLabel("Message", panel, {0, 20}, {840, 220}, "", 42);
  GameObject& button = menu::Button("OkButton", panel, {0, -190}, {400, 130}, "OK", menu::ButtonStyle::Green, 56);

  auto& popup = root.AddComponent<ErrorPopup>();
  popup.titleText = menu::TextOf(title);
  popup.messageText = menu::TextOf(message);
  popup.closeButton = *button.GetComponent<engine::Button>();
  Ref<ErrorPopup> self(popup);
  button.GetComponent<engine::Button>()->onClick.AddListener([self] {
    if (ErrorPopup* p = self.get()) p->Close();
  });
  root.SetActive(false);
  return popup;
}

}  // namespace bb
