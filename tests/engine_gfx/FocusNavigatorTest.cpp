#include <gtest/gtest.h>

#include "GfxFixture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFactory.h"

using namespace engine;

namespace {

// A 2 x 2 grid of buttons and a name field below them on a canvas at the reference size (canvas units are
// pixels, y up): Play (top left), Road (top right), Heroes (bottom left), Cheats (bottom right), Name.
class FocusNavigatorTest : public GfxTest {
 protected:
  void SetUp() override {
    GfxTest::SetUp();
    canvas_ = &UiFactory::Canvas("Canvas");
    canvas_->AddComponent<FocusScope>();
    Add("Play", {-200, 200});
    Add("Road", {200, 200});
    Add("Heroes", {-200, 0});
    Add("Cheats", {200, 0});
    field_ = UiFactory::InputField("Name", *canvas_, {0, -200}, {500, 90}, "Your name").GetComponent<InputField>();
    Frames(1);
  }
  void Add(const std::string& name, Vec2 at) {
    GameObject& object = UiFactory::Button(name, *canvas_, at, {300, 120}, name, Color::FromBytes(60, 160, 90));
    object.GetComponent<Button>()->onClick.AddListener([this, name] { clicked_ += name + ";"; });
    buttons_[name] = object.GetComponent<Button>();
  }
  void Key(SDL_Scancode code, bool shift = false) {
    SDL_Event event{};
    if (shift) {
      event.type = SDL_KEYDOWN;
      event.key.keysym.scancode = SDL_SCANCODE_LSHIFT;
      Input::HandleEvent(event);
    }
    event.type = SDL_KEYDOWN;
    event.key.keysym.scancode = code;
    Input::HandleEvent(event);
    Frames(1);
    event.type = SDL_KEYUP;
    Input::HandleEvent(event);
    if (shift) {
      event.key.keysym.scancode = SDL_SCANCODE_LSHIFT;
      Input::HandleEvent(event);
    }
    Frames(1);
  }
  std::string FocusedName() {
    Selectable* s = FocusNavigator::Focused();
    return s ? s->gameObject().name : "";
  }
  GameObject* canvas_ = nullptr;
  std::map<std::string, Button*> buttons_;
  InputField* field_ = nullptr;
  std::string clicked_;
};

TEST_F(FocusNavigatorTest, TabWalksInReadingOrderAndWrapsShiftTabWalksBack) {
  std::vector<std::string> seen;
  for (int i = 0; i < 6; ++i) {
    Key(SDL_SCANCODE_TAB);
    seen.push_back(FocusedName());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"Play", "Road", "Heroes", "Cheats", "Name", "Play"}));
  Key(SDL_SCANCODE_TAB, true);
  EXPECT_EQ(FocusedName(), "Name");
  EXPECT_TRUE(clicked_.empty());
}

TEST_F(FocusNavigatorTest, ArrowsMoveToTheNearestWidgetThatWayAndStopAtTheEdge) {
  struct Step {
    SDL_Scancode key;
    const char* expected;
  };
  const Step steps[] = {{SDL_SCANCODE_DOWN, "Play"},  // nothing focused: the first widget
                        {SDL_SCANCODE_RIGHT, "Road"},  {SDL_SCANCODE_RIGHT, "Road"},  // nothing further right
                        {SDL_SCANCODE_DOWN, "Cheats"}, {SDL_SCANCODE_LEFT, "Heroes"}, {SDL_SCANCODE_DOWN, "Name"},
                        {SDL_SCANCODE_UP, "Heroes"},   {SDL_SCANCODE_UP, "Play"}};
  for (const Step& step : steps) {
    Key(step.key);
    EXPECT_EQ(FocusedName(), step.expected) << "after key " << SDL_GetScancodeName(step.key);
  }
}

TEST_F(FocusNavigatorTest, ReturnPressesTheFocusedButtonAndSkipsHiddenCoveredAndDisabledOnes) {
  buttons_["Road"]->interactable = false;
  buttons_["Heroes"]->gameObject().SetActive(false);
  // A popup blocker over Cheats: it is drawn on top, so Cheats cannot be tapped and takes no focus.
  GameObject& blocker = UiFactory::Image("Popup", *canvas_, {200, 0}, {400, 200}, Color::FromBytes(20, 20, 30));
  (void)blocker;
  Frames(1);
  std::vector<std::string> names;
  for (Selectable* s : FocusNavigator::Candidates()) names.push_back(s->gameObject().name);
  EXPECT_EQ(names, (std::vector<std::string>{"Play", "Name"}));
  Key(SDL_SCANCODE_TAB);
  Key(SDL_SCANCODE_RETURN);
  Key(SDL_SCANCODE_KP_ENTER);
  EXPECT_EQ(clicked_, "Play;Play;");
}

TEST_F(FocusNavigatorTest, ReturnStartsEditingAFieldWhoseKeysThenStayItsOwnUntilTab) {
  FocusNavigator::SetFocused(field_);
  Key(SDL_SCANCODE_RETURN);
  ASSERT_TRUE(field_->isFocused()) << "the Return that starts the edit must not end it";
  Key(SDL_SCANCODE_UP);  // arrows belong to the field while it is edited
  EXPECT_EQ(FocusedName(), "Name");
  Key(SDL_SCANCODE_RETURN);  // ends the edit, presses nothing
  EXPECT_FALSE(field_->isFocused());
  EXPECT_TRUE(clicked_.empty());
  Key(SDL_SCANCODE_RETURN);
  ASSERT_TRUE(field_->isFocused());
  Key(SDL_SCANCODE_TAB);
  EXPECT_FALSE(field_->isFocused());
  EXPECT_EQ(FocusedName(), "Play");
}

TEST_F(FocusNavigatorTest, WidgetsOutsideAFocusScopeNeverTakeFocus) {
  // A HUD canvas without a scope: its keys steer the hero, and Return must not press its buttons.
  canvas_->GetComponent<FocusScope>()->SetEnabled(false);
  GameObject& hud = UiFactory::Canvas("Hud", 1);
  GameObject& jump = UiFactory::Button("Jump", hud, {700, -300}, {200, 200}, "Jump", Color::FromBytes(60, 160, 90));
  int jumps = 0;
  jump.GetComponent<Button>()->onClick.AddListener([&] { ++jumps; });
  Frames(1);
  EXPECT_TRUE(FocusNavigator::Candidates().empty());
  Key(SDL_SCANCODE_TAB);
  Key(SDL_SCANCODE_DOWN);
  Key(SDL_SCANCODE_RETURN);
  EXPECT_EQ(FocusNavigator::Focused(), nullptr);
  EXPECT_EQ(jumps, 0);
  EXPECT_TRUE(clicked_.empty());
}

TEST_F(FocusNavigatorTest, ATapClearsKeyboardFocus) {
  Key(SDL_SCANCODE_TAB);
  ASSERT_EQ(FocusedName(), "Play");
  Tap(960 + 200, 540 - 200);  // Road
  EXPECT_EQ(FocusNavigator::Focused(), nullptr);
  EXPECT_EQ(clicked_, "Road;");
}

}  // namespace
