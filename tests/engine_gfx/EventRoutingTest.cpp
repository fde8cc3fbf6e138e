/*
 * Sends made-up SDL mouse and touch events through Input and checks which UI element reacts.
 * Input::HandleEvent takes the event, and the next frame lets the event system find the topmost
 * graphic and pass on the press, drag or release, so the tests run a frame before looking at the
 * result. Canvas positions start at the screen centre with y upwards, while event positions start
 * at the top left with y downwards: canvas (x, y) is pixel (960 + x, 540 - y). The tests read back
 * click counts, tints and widget values.
 */
#include <gtest/gtest.h>

#include "GfxFixture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiFactory.h"

using namespace engine;

namespace {

// One canvas at the reference size (1920 x 1080 canvas units = pixels): a button centred on screen.
class EventRoutingTest : public GfxTest {
 protected:
  void SetUp() override {
    GfxTest::SetUp();
    canvas = &UiFactory::Canvas("Canvas");
    // At 300 by 120 around the centre, the button covers pixels 810 to 1110 across and 480 to 600
    // down.
    buttonObject = &UiFactory::Button("Play", *canvas, {0, 0}, {300, 120}, "Play", Color::FromBytes(60, 160, 90));
    button = buttonObject->GetComponent<Button>();
    button->onClick.AddListener([this] { ++clicks; });
    Frames(1);
  }
  GameObject* canvas = nullptr;
  GameObject* buttonObject = nullptr;
  Button* button = nullptr;
  int clicks = 0;
};

TEST_F(EventRoutingTest, TapOnAButtonClicksOnceAndATapBesideItDoesNot) {
  Tap(960, 540);
  EXPECT_EQ(clicks, 1);
  Tap(960 + 151, 540);  // just outside its right edge
  Tap(100, 100);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(EventSystem::Raycast({960, 540}), buttonObject);  // the label passes hits to the button
}

TEST_F(EventRoutingTest, PressThenReleaseElsewhereIsNoClickAndPressedTintShowsMeanwhile) {
  // The press and the release are sent separately here, with frames between them, so that the held
  // state can be seen.
  Input::HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 960, 540));
  Frames(1);
  EXPECT_TRUE(button->IsPressed());
  EXPECT_EQ(buttonObject->GetComponent<Image>()->tint, button->pressedColor);
  // The pointer leaves the button while still held. A click needs the release on the same element
  // as the press.
  Input::HandleEvent(MouseMotion(300, 300));
  Frames(1);
  Input::HandleEvent(MouseButton(SDL_MOUSEBUTTONUP, 300, 300));
  Frames(1);
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(button->IsPressed());
  EXPECT_EQ(buttonObject->GetComponent<Image>()->tint, button->normalColor);
}

TEST_F(EventRoutingTest, SwitchedOffEventSystemRoutesNothingAndDropsAPressInProgress) {
  EventSystem::SetEnabled(false);
  Tap(960, 540);
  EXPECT_EQ(clicks, 0);
  EventSystem::SetEnabled(true);
  Tap(960, 540);
  EXPECT_EQ(clicks, 1);

  Input::HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 960, 540));
  Frames(1);
  EventSystem::SetEnabled(false);  // the debug menu opens mid-press
  Input::HandleEvent(MouseButton(SDL_MOUSEBUTTONUP, 960, 540));
  Frames(1);
  EventSystem::SetEnabled(true);
  // One more frame after switching back on, so that a click kept from the dropped press would have
  // a chance to show up.
  Frames(1);
  EXPECT_EQ(clicks, 1);
}

TEST_F(EventRoutingTest, NonInteractableButtonsAndGroupsDoNotClick) {
  button->interactable = false;
  Tap(960, 540);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(buttonObject->GetComponent<Image>()->tint, button->disabledColor);
  button->interactable = true;
  // The group sits on the canvas, above the button, and overrides the button's own flag, which is
  // true again.
  canvas->AddComponent<CanvasGroup>().interactable = false;
  Tap(960, 540);
  EXPECT_EQ(clicks, 0);
  // Pressing from code obeys the same rule as a tap.
  button->Press();
  EXPECT_EQ(clicks, 0);
}

TEST_F(EventRoutingTest, TopmostGraphicTakesTheHitAndNonBlockingGroupsLetItThrough) {
  // Covers the whole canvas. Being half transparent does not stop it from taking hits.
  GameObject& overlay = UiFactory::Image("Overlay", *canvas, {}, {1920, 1080}, Color::Black().WithAlpha(0.5f));
  Tap(960, 540);
  EXPECT_EQ(clicks, 0);  // the overlay, drawn later, is on top
  overlay.AddComponent<CanvasGroup>().blocksRaycasts = false;
  Tap(960, 540);
  EXPECT_EQ(clicks, 1);
  overlay.SetActive(false);
  // Blocking is switched on again, so the next tap can get through only because the overlay is
  // inactive.
  overlay.GetComponent<CanvasGroup>()->blocksRaycasts = true;
  Tap(960, 540);
  EXPECT_EQ(clicks, 2);
}

TEST_F(EventRoutingTest, TouchesRouteLikeTheMouseAndTwoFingersPressTwoButtons) {
  // Its centre is at pixel (960 - 600, 540 + 300) = (360, 840), where the second finger goes down.
  GameObject& other = UiFactory::Button("Jump", *canvas, {-600, -300}, {200, 200}, "Jump", Color::Red());
  int jumps = 0;
  other.GetComponent<Button>()->onClick.AddListener([&] { ++jumps; });
  auto finger = [](Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    // SDL gives finger positions as fractions of the window from 0 to 1, so pixels are divided by
    // the screen size.
    e.tfinger.x = x / 1920.0f;
    e.tfinger.y = y / 1080.0f;
    return e;
  };
  Input::HandleEvent(finger(SDL_FINGERDOWN, 1, 960, 540));
  Input::HandleEvent(finger(SDL_FINGERDOWN, 2, 360, 840));
  Frames(1);
  EXPECT_TRUE(button->IsPressed());
  EXPECT_TRUE(other.GetComponent<Button>()->IsPressed());
  EXPECT_TRUE(EventSystem::IsPointerOverUi(1));
  Input::HandleEvent(finger(SDL_FINGERUP, 2, 360, 840));
  Frames(1);
  // Lifting the second finger clicks just the button it pressed. The first finger's press is still
  // open and completes below.
  EXPECT_EQ(jumps, 1);
  EXPECT_EQ(clicks, 0);
  Input::HandleEvent(finger(SDL_FINGERUP, 1, 960, 540));
  Frames(1);
  EXPECT_EQ(clicks, 1);
}

TEST_F(EventRoutingTest, ToggleSliderAndInputFieldRespondToPointerAndTyping) {
  GameObject& toggleObject = UiFactory::Toggle("Music", *canvas, {-500, 300}, "Music", false);
  auto* toggle = toggleObject.GetComponent<Toggle>();
  std::vector<bool> values;
  toggle->onValueChanged.AddListener([&](bool on) { values.push_back(on); });
  Frames(1);
  EXPECT_FALSE(toggle->checkmark->activeSelf());
  Tap(960 - 500, 540 - 300);
  EXPECT_TRUE(toggle->isOn());
  EXPECT_TRUE(toggle->checkmark->activeSelf());
  Tap(960 - 500, 540 - 300);
  // Two taps give one notification each, with the new value: on, then off.
  EXPECT_EQ(values, (std::vector<bool>{true, false}));

  GameObject& sliderObject = UiFactory::Slider("Volume", *canvas, {0, -300}, {400, 30}, 0.5f);
  auto* slider = sliderObject.GetComponent<Slider>();
  Frames(1);
  // The 400 wide track starts at pixel 760, so 860 is 100 / 400 = 0.25 along it.
  Tap(960 - 200 + 100, 540 + 300);  // a quarter along the track
  EXPECT_NEAR(slider->value(), 0.25f, 0.01f);
  // Ends at pixel 1360 while the track stops at 1160, so the value is held at 1.
  Drag({960, 840}, {960 + 400, 840});  // past the right end
  EXPECT_FLOAT_EQ(slider->value(), 1.0f);
  // The fill shows the value through its right anchor, so a full slider stretches it across the
  // whole track.
  EXPECT_FLOAT_EQ(slider->fillRect->anchorMax.x, 1.0f);

  GameObject& fieldObject = UiFactory::InputField("Name", *canvas, {500, 300}, {400, 80}, "Your name");
  auto* field = fieldObject.GetComponent<InputField>();
  // The limit counts characters, not bytes: "Möléx" is five characters but seven bytes in UTF-8.
  field->characterLimit = 5;
  std::string ended;
  field->onEndEdit.AddListener([&](const std::string& text) { ended = text; });
  Frames(1);
  EXPECT_TRUE(field->placeholder->gameObject().activeSelf());
  Tap(960 + 500, 540 - 300);
  EXPECT_TRUE(field->isFocused());
  field->ApplyTyping("Mölé", false, false);
  field->ApplyTyping("xyz", false, false);  // over the limit of five characters
  EXPECT_EQ(field->text(), "Möléx");
  // The first flag stands for backspace, which takes off the last character.
  field->ApplyTyping("", true, false);
  EXPECT_EQ(field->text(), "Mölé");
  EXPECT_EQ(field->textComponent->text, "Mölé");
  Tap(100, 100);  // a tap elsewhere ends editing
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ended, "Mölé");
  // Stays hidden after editing ends, because the field now has text.
  EXPECT_FALSE(field->placeholder->gameObject().activeSelf());
}

TEST_F(EventRoutingTest, JoystickFollowsTheDragWithinItsRadiusAndRecentres) {
  GameObject& stickObject = UiFactory::Image("Stick", *canvas, {-600, -200}, {300, 300}, Color::White().WithAlpha(0.3f));
  auto& stick = stickObject.AddComponent<Joystick>();
  // The distance in canvas units at which the stick reads 1.
  stick.radius = 100;
  stick.handle = *UiFactory::Image("Handle", stickObject, {}, {100, 100}, Color::White()).GetComponent<RectTransform>();
  Vec2 centre{960 - 600, 540 + 200};
  Input::HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, centre.x, centre.y));
  Frames(1);
  EXPECT_TRUE(stick.isPressed());
  // 50 units out of a radius of 100 gives 0.5.
  Input::HandleEvent(MouseMotion(centre.x + 50, centre.y));
  Frames(1);
  EXPECT_NEAR(stick.value().x, 0.5f, 0.02f);
  Input::HandleEvent(MouseMotion(centre.x, centre.y - 400));  // far up: clamped to the rim
  Frames(1);
  // Moving up lowers the pixel's y, yet the stick's y is positive upwards. 400 units are cut to
  // the radius of 100, which reads as 1.
  EXPECT_NEAR(stick.value().y, 1.0f, 1e-3);
  EXPECT_NEAR(stick.handle->anchoredPosition.y, 100, 1e-3);
  Input::HandleEvent(MouseButton(SDL_MOUSEBUTTONUP, centre.x, centre.y - 400));
  Frames(1);
  EXPECT_FALSE(stick.isPressed());
  // Releasing far from the centre still resets both the value and the handle, so no last direction
  // lingers.
  EXPECT_EQ(stick.value(), (Vec2{}));
  EXPECT_EQ(stick.handle->anchoredPosition, (Vec2{}));
}

}  // namespace
