/*
 * Runs the debug menu inside a fast application: tests register entries, build the menu from them,
 * press its items and check what ran and which page is current. Entries must be in the registry
 * before the menu is made, since its tree is built from them then. Registry, log, input state and
 * event system are shared by the whole process, so the fixture resets them around each test. The
 * last two tests need no application and check the arithmetic of the profiler overlay: the
 * averaging of samples and the widths of the bar's sections.
 */
#include <memory>

#include <gtest/gtest.h>

#include "support/FastAppTest.h"
#include "debug/DebugMenu.h"
#include "debug/HudProfiler.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/PersistentObject.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/ui/EventSystem.h"

namespace {

using bb::DebugMenu;
using bb::DebugMenuAttribute;
using bb::DebugMenuItem;
using bb::DebugMenuRegistry;

// True when a remembered entry of exactly this level contains the text anywhere.
bool Logged(engine::LogLevel level, const std::string& text) {
  for (const auto& entry : engine::Log::Snapshot())
    if (entry.level == level && entry.text.find(text) != std::string::npos) return true;
  return false;
}

// Values the registered entries write, so a test can see what ran.
struct Calls {
  // The paths or results of the commands that ran, in the order they ran.
  static inline std::vector<std::string> log;
  static inline bool flag = true;
  static inline std::string mode = "Easy";
  static inline int count = 3;
};

// Gives each test an empty registry and a menu made on demand, so a test decides itself what the
// tree holds.
class DebugMenuTest : public FastAppTest {
 protected:
  // The base class goes first. What follows wipes state that an earlier test may have left, such
  // as a key still held or the UI switched off by an open menu.
  void SetUp() override {
    FastAppTest::SetUp();
    DebugMenuRegistry::Clear();
    Calls::log.clear();
    Calls::flag = true;
    Calls::mode = "Easy";
    engine::Log::ClearMemory();
    engine::Input::Reset();
    engine::EventSystem::SetEnabled(true);
  }
  // The registry is emptied only after the base class has finished its own clean-up.
  void TearDown() override {
    FastAppTest::TearDown();
    DebugMenuRegistry::Clear();
  }
  // A menu built from the registry as the start-up makes it, after one frame.
  DebugMenu& MakeMenu() {
    // All entries have to be registered before this call. The step lets the new object start,
    // after which Instance() gives it.
    DebugMenu::Create(true);
    app->Step();
    DebugMenu* menu = DebugMenu::Instance();
    // ASSERT_NE can't be used here, as it returns without a value and this method has a result.
    EXPECT_NE(menu, nullptr);
    return *menu;
  }
  // The command records its own path when run, so the log tells which entry was reached.
  static void Command(const std::string& path, bool autoClose = false, bool goUp = false) {
    DebugMenuRegistry::AddCommand("Tests", path, DebugMenuAttribute::Command(path, autoClose, goUp),
                                  [path] { Calls::log.push_back(path); });
  }
  // The direct children's names in display order, without going deeper.
  static std::vector<std::string> Names(const DebugMenuItem& node) {
    std::vector<std::string> names;
    for (const auto& child : node.Children) names.push_back(child->Name);
    return names;
  }
};

TEST_F(DebugMenuTest, TreeByPathWithCommandsBeforeSwitchesAndTheFirstEntryKeepingAPath) {
  // Registered first but expected last at the top level, because switches are placed after
  // commands.
  DebugMenuRegistry::AddSwitch("Tests", DebugMenuAttribute::Command("Flag"), &Calls::flag);
  Command("Reload", true);
  Command("Game/Profiler HUD", true);
  // Takes a path that is already in use. Its own log text, "second", would show if it ever ran.
  DebugMenuRegistry::AddCommand("Tests", "second", DebugMenuAttribute::Command("Game/Profiler HUD"),
                                [] { Calls::log.push_back("second"); });
  Command("Game/Cheats/Coins");
  DebugMenu& menu = MakeMenu();

  EXPECT_EQ(Names(menu.Root()), (std::vector<std::string>{"Reload", "Game", "Flag"}));
  EXPECT_EQ(Names(*menu.Find("Game")), (std::vector<std::string>{"Profiler HUD", "Cheats"}));
  DebugMenuItem* game = menu.Find("Game");
  ASSERT_TRUE(game->Attribute);
  EXPECT_EQ(game->Attribute->Path, "Game/Profiler HUD");  // made by the entry that first needed it
  // A node made only to hold others has no command, so pressing it enters it.
  EXPECT_EQ(game->command, nullptr);

  menu.Open();
  menu.Press(*game);
  EXPECT_EQ(menu.CurrentParent(), game);
  EXPECT_EQ(menu.PathLabel(), " > Game");
  menu.Press(*menu.Find("Game/Profiler HUD"));
  EXPECT_EQ(Calls::log, (std::vector<std::string>{"Game/Profiler HUD"}));  // the second one is unreachable
  // The entry was registered with autoClose, so the menu shuts once its command has run.
  EXPECT_FALSE(menu.IsOpen());
}

TEST_F(DebugMenuTest, PagingBySevenAndColumnsOfSeven) {
  // One entry more than three full columns of seven, while "Page" below fills them exactly. The
  // pair shows both sides of the paging limit.
  for (int i = 0; i < 22; ++i) Command("Many/Entry " + std::to_string(i));
  for (int i = 0; i < 21; ++i) Command("Page/Entry " + std::to_string(i));
  DebugMenu& menu = MakeMenu();
  menu.Open();

  menu.GoTo(menu.Find("Page"));
  // The page moves by seven only if entries remain beyond the 21 shown. Here 0 + 21 is not below
  // 21, so it stays.
  menu.PageDown();
  EXPECT_EQ(menu.ButtonIndex(), 0);
  auto columns = menu.VisibleColumns();
  ASSERT_EQ(columns.size(), 3u);
  EXPECT_EQ(columns[2].back()->Name, "Entry 20");

  menu.GoTo(menu.Find("Many"));
  // 0 + 21 is below 22, so the index moves on to 7.
  menu.PageDown();
  EXPECT_EQ(menu.ButtonIndex(), 7);
  menu.PageDown();  // 7 + 21 is not below 22
  EXPECT_EQ(menu.ButtonIndex(), 7);
  columns = menu.VisibleColumns();
  ASSERT_EQ(columns.size(), 3u);
  // Entries 7 to 21 are left, 15 in all, which fill columns of 7, 7 and 1.
  EXPECT_EQ(columns[0].front()->Name, "Entry 7");
  EXPECT_EQ(columns[1].size(), 7u);
  EXPECT_EQ(columns[2].size(), 1u);
  EXPECT_EQ(columns[2].front()->Name, "Entry 21");
  menu.PageUp();
  // The first call went from 7 back to 0, and this one must not go below it.
  menu.PageUp();
  EXPECT_EQ(menu.ButtonIndex(), 0);
  menu.PageDown();
  menu.GoTo(menu.Find("Page"));  // going to a node starts at its first entry
  EXPECT_EQ(menu.ButtonIndex(), 0);
  menu.GoBack();
  EXPECT_EQ(menu.CurrentParent(), &menu.Root());
  menu.GoBack();  // nothing above the top
  EXPECT_EQ(menu.CurrentParent(), &menu.Root());
  EXPECT_EQ(menu.PathLabel(), "");
}

TEST_F(DebugMenuTest, SwitchesFlipAndCycle) {
  // A local can be bound here because the switch is only pressed while this test runs.
  int untouched = 5;
  DebugMenuRegistry::AddSwitch("Tests", DebugMenuAttribute::Command("Flag"), &Calls::flag);
  DebugMenuRegistry::AddSwitch("Tests", DebugMenuAttribute::Options("Mode", {"Easy", "Normal", "Hard"}), &Calls::mode);
  // A number without options has no next value: pressing it changes nothing, and it merely shows
  // its value.
  DebugMenuRegistry::AddSwitch("Tests", DebugMenuAttribute::Command("Plain"), &untouched);
  DebugMenu& menu = MakeMenu();
  menu.Open();

  DebugMenuItem& flag = *menu.Find("Flag");
  EXPECT_EQ(DebugMenu::ButtonLabel(flag), "Flag: True");
  menu.Press(flag);
  EXPECT_EQ(DebugMenu::ButtonLabel(flag), "Flag: False");
  // A press on a switch leaves the current page as it is.
  EXPECT_EQ(menu.CurrentParent(), &menu.Root());

  DebugMenuItem& mode = *menu.Find("Mode");
  std::vector<std::string> seen;
  // Four presses on three options, starting from Easy, so the last one shows the wrap past the
  // end.
  for (int i = 0; i < 4; ++i) {
    menu.Press(mode);
    seen.push_back(Calls::mode);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"Normal", "Hard", "Easy", "Normal"}));
  Calls::mode = "Custom";  // a value outside the options goes to the first
  menu.Press(mode);
  EXPECT_EQ(Calls::mode, "Easy");

  menu.Press(*menu.Find("Plain"));
  EXPECT_EQ(untouched, 5);
  EXPECT_EQ(DebugMenu::ButtonLabel(*menu.Find("Plain")), "Plain: 5");
}

TEST_F(DebugMenuTest, CommandsCloseGoUpOrStayAndTypedArgumentsConvert) {
  Command("A/B/Closes", true);
  Command("A/B/GoesUp", false, true);
  Command("A/B/Stays");
  // The template arguments give the parameter types and the list gives their names. Pressing such
  // an entry opens a page for the inputs, and the command runs only when that page is submitted.
  DebugMenuRegistry::AddCommand<int, float, bool, std::string>(
      "Tests", "Give", DebugMenuAttribute::Command("A/Give", true), {"amount", "scale", "loud", "note"},
      std::function<void(int, float, bool, std::string)>([](int amount, float scale, bool loud, std::string note) {
        Calls::log.push_back(std::to_string(amount) + "|" + std::to_string(scale) + "|" + (loud ? "loud" : "quiet") + "|" + note);
      }));
  DebugMenuRegistry::AddTextCommand("Tests", "Status", DebugMenuAttribute::Command("A/Status"), [] { return std::string("all fine"); });
  DebugMenu& menu = MakeMenu();
  menu.Open();

  menu.GoTo(menu.Find("A/B"));
  menu.Press(*menu.Find("A/B/Stays"));
  EXPECT_EQ(menu.CurrentParent(), menu.Find("A/B"));
  // The page shown was A/B, so going up leads to A.
  menu.Press(*menu.Find("A/B/GoesUp"));
  EXPECT_EQ(menu.CurrentParent(), menu.Find("A"));
  // Pressing works for an item on another page too: the current page is A by now.
  menu.Press(*menu.Find("A/B/Closes"));
  EXPECT_FALSE(menu.IsOpen());
  EXPECT_EQ(Calls::log, (std::vector<std::string>{"A/B/Stays", "A/B/GoesUp", "A/B/Closes"}));

  menu.Open();
  menu.Press(*menu.Find("A/Status"));
  // A text command gets a page of its own, which shows the returned string.
  EXPECT_EQ(menu.CurrentParent(), menu.Find("A/Status"));
  EXPECT_EQ(menu.PageText(), "all fine");

  Calls::log.clear();
  // Stands for text typed on an earlier page. Opening a command page must drop it, or it would
  // become the first argument.
  menu.inputs = {"leftover"};
  menu.Press(*menu.Find("A/Give"));
  EXPECT_TRUE(menu.inputs.empty());
  EXPECT_EQ(menu.CurrentParent(), menu.Find("A/Give"));
  ASSERT_EQ(menu.CurrentParent()->Parameters().size(), 4u);
  EXPECT_EQ(menu.CurrentParent()->Parameters()[1].type, bb::DebugParameterType::Float);

  struct Bad {
    std::vector<std::string> inputs;
    const char* error;
  };
  // Each row spoils one argument: a word for the integer, a decimal comma, "yes" for a bool, and
  // an empty integer. The last parameter is a string, for which empty is fine.
  for (const Bad& bad : {Bad{{"ten", "1", "true", ""}, "'ten' is not an integer"}, Bad{{"10", "1,5", "true", ""}, "not a number"},
                         Bad{{"10", "1", "yes", ""}, "True or False"}, Bad{{"", "1", "true", ""}, "not an integer"}}) {
    menu.inputs = bad.inputs;
    // A failed conversion keeps the page open with a message, so the input can be corrected.
    EXPECT_FALSE(menu.SubmitCommandPage());
    EXPECT_NE(menu.LastError().find(bad.error), std::string::npos) << menu.LastError();
    EXPECT_EQ(menu.CurrentParent(), menu.Find("A/Give"));
    EXPECT_TRUE(menu.IsOpen());
  }
  EXPECT_TRUE(Logged(engine::LogLevel::Error, "Give: "));
  // None of the failed submissions reached the command.
  EXPECT_TRUE(Calls::log.empty());
  // Spaces around a number are ignored and so is the letter case of a bool, while the string keeps
  // its inner space. The scale reads 1.500000 because std::to_string prints six decimals.
  menu.inputs = {" 10 ", "1.5", "TRUE", "two words"};
  EXPECT_TRUE(menu.SubmitCommandPage());
  EXPECT_EQ(Calls::log, (std::vector<std::string>{"10|1.500000|loud|two words"}));
  EXPECT_FALSE(menu.IsOpen());
}

TEST_F(DebugMenuTest, GeneratedSelections) {
  // Static, so the generator can use it without a capture and it outlives the registry's copy of
  // that lambda. It is cleared because it would keep its content if the test ran again in one
  // process.
  static std::vector<std::optional<std::string>> generatorCalls;
  generatorCalls.clear();
  DebugMenuRegistry::AddGenerator("Tests", "Levels", [](const std::optional<std::string>& argument) {
    generatorCalls.push_back(argument);
    return std::optional<std::vector<std::string>>(std::vector<std::string>{"1", "2", "3"});
  });
  // A generator may decline by returning no list at all.
  DebugMenuRegistry::AddGenerator("Tests", "Nothing", [](const std::optional<std::string>&) {
    return std::optional<std::vector<std::string>>();
  });
  DebugMenuRegistry::AddCommand<std::string>("Tests", "SetLevel", DebugMenuAttribute::Generated("Level", "Levels"), {"level"},
                                             std::function<void(std::string)>([](std::string v) { Calls::log.push_back("level " + v); }));
  DebugMenuRegistry::AddCommand<std::string>(
      "Tests", "PerHero", DebugMenuAttribute::Generated("Hero level", "Levels", std::vector<std::string>{"Rifler", "Sniper"}),
      {"level"}, std::function<void(std::string)>([](std::string v) { Calls::log.push_back("hero " + v); }));
  DebugMenuRegistry::AddCommand<std::string>("Tests", "Empty", DebugMenuAttribute::Generated("Empty", "Nothing"), {"v"},
                                             std::function<void(std::string)>([](std::string) {}));
  // Names a generator that is never registered. The menu has to cope when the entry is pressed.
  DebugMenuRegistry::AddCommand<std::string>("Tests", "Lost", DebugMenuAttribute::Generated("Lost", "NoSuchGenerator"), {"v"},
                                             std::function<void(std::string)>([](std::string) {}));
  DebugMenuRegistry::AddSwitch("Tests", DebugMenuAttribute::Generated("Options/Count", "Levels"), &Calls::count);
  DebugMenu& menu = MakeMenu();
  menu.Open();

  // One list from the generator; a choice runs the command with it and closes; the list goes.
  DebugMenuItem& level = *menu.Find("Level");
  // This press is what calls the generator, with no argument since the entry names none.
  menu.Press(level);
  EXPECT_EQ(menu.CurrentParent(), &level);
  EXPECT_EQ(Names(level), (std::vector<std::string>{"1", "2", "3"}));
  // The generated child's name is the argument: the second of "1", "2", "3" gives "level 2".
  menu.Press(*level.Children[1]);
  EXPECT_EQ(Calls::log, (std::vector<std::string>{"level 2"}));
  EXPECT_FALSE(menu.IsOpen());
  // The generated children are destroyed after the choice, so a reference to one must not be used
  // any longer.
  EXPECT_TRUE(level.Children.empty());
  EXPECT_EQ(generatorCalls, (std::vector<std::optional<std::string>>{std::nullopt}));

  // Several generator arguments: one entry per argument, each generating with its own.
  menu.Open();
  DebugMenuItem& hero = *menu.Find("Hero level");
  menu.Press(hero);
  EXPECT_EQ(Names(hero), (std::vector<std::string>{"Rifler", "Sniper"}));
  // Still only the call made for "Level": listing the arguments does not call the generator yet.
  EXPECT_TRUE(generatorCalls.size() == 1u);
  DebugMenuItem& sniper = *hero.Children[1];
  menu.Press(sniper);
  EXPECT_EQ(generatorCalls.back(), "Sniper");
  EXPECT_EQ(Names(sniper), (std::vector<std::string>{"1", "2", "3"}));
  menu.Press(*sniper.Children[2]);
  // The command gets the chosen value only. "Sniper" went to the generator and is not passed on.
  EXPECT_EQ(Calls::log.back(), "hero 3");

  // A generated value for a switch sets it and goes to the value's parent's parent: the switch's level.
  menu.Open();
  DebugMenuItem& count = *menu.Find("Options/Count");
  menu.GoTo(menu.Find("Options"));
  menu.Press(count);
  menu.Press(*count.Children[0]);
  // It was 3 before, so the text "1" was converted and written to the integer.
  EXPECT_EQ(Calls::count, 1);
  EXPECT_EQ(menu.CurrentParent(), menu.Find("Options"));
  EXPECT_TRUE(count.Children.empty());
  // Unlike the command entries above, setting a switch leaves the menu open.
  EXPECT_TRUE(menu.IsOpen());

  // A generator that returns nothing, or none at all: the entry's own (empty) page.
  menu.Press(*menu.Find("Empty"));
  EXPECT_EQ(menu.CurrentParent(), menu.Find("Empty"));
  EXPECT_TRUE(menu.CurrentParent()->Children.empty());
  menu.Press(*menu.Find("Lost"));
  EXPECT_EQ(menu.CurrentParent(), menu.Find("Lost"));

  // A value whose parent has neither a command nor a switch.
  DebugMenuItem& orphanParent = menu.Root().AddChild("Orphans");
  orphanParent.AddChild("value");
  menu.Press(*orphanParent.Children[0]);
  EXPECT_TRUE(Logged(engine::LogLevel::Warning, "Can't process selection"));
  // The list is dropped after the warning, just as after a successful choice.
  EXPECT_TRUE(orphanParent.Children.empty());
}

TEST_F(DebugMenuTest, OpenAndCloseSwitchTheUiAndStayClosingForATenthOfASecond) {
  DebugMenu& menu = MakeMenu();
  int opened = 0;
  menu.OnOpened.push_back([&opened] { ++opened; });
  menu.Open();
  EXPECT_TRUE(menu.IsOpen());
  EXPECT_TRUE(menu.IsOpenOrClosing());
  // The game's UI must not react to presses meant for the menu, so it is off while the menu is
  // open.
  EXPECT_FALSE(engine::EventSystem::IsEnabled());
  EXPECT_EQ(opened, 1);
  menu.Close();
  EXPECT_TRUE(engine::EventSystem::IsEnabled());
  EXPECT_FALSE(menu.IsOpen());
  // Closing lingers for 0.1 seconds, during which callers can still tell that the menu was just
  // there.
  EXPECT_TRUE(menu.IsOpenOrClosing());
  for (int i = 0; i < 4; ++i) app->Step();  // 4/60 s
  EXPECT_TRUE(menu.IsOpenOrClosing());
  // Eight frames are 8/60, about 0.133 seconds, which is past the limit. The four before were
  // about 0.067.
  for (int i = 0; i < 4; ++i) app->Step();
  EXPECT_FALSE(menu.IsOpenOrClosing());
}

TEST_F(DebugMenuTest, OpensWithF12BothMouseButtonsOrThreeStillTouches) {
  DebugMenu& menu = MakeMenu();
  // Touch positions come as fractions of the screen, so a size must be set for them to mean
  // pixels: x = 0.1 is 100 here.
  engine::Input::SetScreenSize(1000, 1000);
  auto key = [](SDL_EventType type, SDL_Scancode code) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    engine::Input::HandleEvent(e);
  };
  auto finger = [](SDL_EventType type, SDL_FingerID id, float x) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = 0.5f;
    // Only a motion event carries a distance, 0.05 of the width or 50 pixels. A finger that just
    // comes down carries none.
    e.tfinger.dx = type == SDL_FINGERMOTION ? 0.05f : 0;
    engine::Input::HandleEvent(e);
  };
  // Updates the menu directly instead of stepping the application, so the input holds just the
  // events fed in above. EndFrame must come after Update, since it ends the state that lasts one
  // frame, such as a key's press.
  auto frame = [&menu] {
    menu.Update();
    engine::Input::EndFrame();
  };

  key(SDL_KEYDOWN, SDL_SCANCODE_F12);
  frame();
  EXPECT_TRUE(menu.IsOpen());
  key(SDL_KEYUP, SDL_SCANCODE_F12);
  key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE);
  frame();
  EXPECT_FALSE(menu.IsOpen());
  key(SDL_KEYUP, SDL_SCANCODE_ESCAPE);

  SDL_Event button{};
  button.type = SDL_MOUSEBUTTONDOWN;
  button.button.button = SDL_BUTTON_LEFT;
  engine::Input::HandleEvent(button);
  frame();
  EXPECT_FALSE(menu.IsOpen());  // one button is a click
  // The left button is still held from before, so now both are down.
  button.button.button = SDL_BUTTON_RIGHT;
  engine::Input::HandleEvent(button);
  frame();
  EXPECT_TRUE(menu.IsOpen());
  menu.Close();
  // Both buttons are let go and the input is reset, so that only the touches below can open the
  // menu.
  for (int b : {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT}) {
    SDL_Event up{};
    up.type = SDL_MOUSEBUTTONUP;
    up.button.button = static_cast<Uint8>(b);
    engine::Input::HandleEvent(up);
  }
  frame();
  engine::Input::Reset();

  finger(SDL_FINGERDOWN, 1, 0.1f);
  finger(SDL_FINGERDOWN, 2, 0.2f);
  frame();
  // The second frame shows that holding two fingers longer doesn't help.
  frame();
  EXPECT_FALSE(menu.IsOpen());  // two still fingers
  finger(SDL_FINGERDOWN, 3, 0.3f);
  frame();  // the third has only just come down
  EXPECT_FALSE(menu.IsOpen());
  finger(SDL_FINGERMOTION, 3, 0.35f);
  frame();  // three, one of them moving
  EXPECT_FALSE(menu.IsOpen());
  // No event came since the last frame, so the movement of the third finger is over.
  frame();  // three, all still
  EXPECT_TRUE(menu.IsOpen());
}

TEST_F(DebugMenuTest, CreateMakesOnePersistentMenuMarkedForReload) {
  // Without permission no object is made at all, not even a hidden one.
  DebugMenu::Create(false);
  app->Step();
  EXPECT_EQ(DebugMenu::Instance(), nullptr);
  EXPECT_EQ(engine::GameObject::Find("Debug Menu"), nullptr);

  DebugMenu& menu = MakeMenu();
  engine::GameObject* object = engine::GameObject::Find("Debug Menu");
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(&menu.gameObject(), object);
  EXPECT_TRUE(object->persistent());
  // Only the menu is marked, which lets DestroyMarkedObjects below remove it although it is
  // persistent.
  EXPECT_EQ(engine::PersistentObject::MarkedCount(), 1u);

  // A menu not made by Create does nothing, not even open.
  auto& other = engine::GameObject::Create("Other").AddComponent<DebugMenu>();
  app->Step();
  // The second component must not take over the place of the first.
  EXPECT_EQ(DebugMenu::Instance(), &menu);
  EXPECT_TRUE(other.Root().Children.empty());

  menu.Open();
  engine::PersistentObject::DestroyMarkedObjects();
  // The removal is checked after a step, once the frame has carried it out.
  app->Step();
  EXPECT_EQ(DebugMenu::Instance(), nullptr);
  EXPECT_TRUE(engine::EventSystem::IsEnabled());  // a menu destroyed while open gives the UI back
}

TEST_F(DebugMenuTest, ProfilerHudChosenTwiceShowsThenRemovesTheOverlay) {
  bb::HudProfiler::ToggleProfilerHud();
  app->Step();
  engine::GameObject* profiler = engine::GameObject::Find("Profiler");
  ASSERT_NE(profiler, nullptr);
  EXPECT_TRUE(profiler->persistent());
  // Several frames are needed, as a recorder gives no value until it has started and holds more
  // than one sample.
  for (int i = 0; i < 5; ++i) app->Step();
  EXPECT_GT(profiler->GetComponent<bb::HudProfiler>()->Values()[0], 0);  // fed by the engine's frame timers
  // The same call finds the existing overlay and removes it. It is gone after the next step.
  bb::HudProfiler::ToggleProfilerHud();
  app->Step();
  EXPECT_EQ(engine::GameObject::Find("Profiler"), nullptr);
}

// There are two stages: a tick averages the last 10 samples over the non-zero ones, then Value()
// averages the last 30 such results.
TEST(HudProfilerLayout, RecordersAverageTheirNonZeroSamplesOverARollingWindow) {
  bb::FrameTimeRecorder recorder;
  recorder.AddSample(10);
  recorder.Tick();  // starts the recorder
  EXPECT_EQ(recorder.Value(), 0);
  recorder.Tick();  // one sample is not enough
  EXPECT_EQ(recorder.Value(), 0);
  recorder.AddSample(0);
  recorder.Tick();  // (10 + 0) / 1 non-zero sample
  EXPECT_EQ(recorder.Value(), 10);
  recorder.AddSample(20);
  // The samples are 10, 0 and 20, so the tick gives 30 / 2 = 15, and the two results average to
  // 12.5.
  recorder.Tick();  // window {10, 15}
  EXPECT_EQ(recorder.Value(), 12.5);
  // The last ten samples are all 30 from the tenth round on, and 30 more rounds push every older
  // result out of the window.
  for (int i = 0; i < 40; ++i) {
    recorder.AddSample(30);
    recorder.Tick();
  }
  EXPECT_EQ(recorder.Value(), 30);  // older values left the window of 30, older samples the last 10
}

TEST(HudProfilerLayout, SectionsShareTheFrameAndTheRestIsOther) {
  // Times are in nanoseconds: 20e6 is a frame of 20 ms. On a width of 1000 each millisecond takes
  // 50.
  std::array<double, static_cast<std::size_t>(bb::ProfilerKind::Count)> ns{};
  ns[static_cast<std::size_t>(bb::ProfilerKind::Frame)] = 20e6;
  ns[static_cast<std::size_t>(bb::ProfilerKind::Physics)] = 2e6;
  ns[static_cast<std::size_t>(bb::ProfilerKind::Updates)] = 3e6;
  ns[static_cast<std::size_t>(bb::ProfilerKind::LateUpdates)] = 1e6;
  ns[static_cast<std::size_t>(bb::ProfilerKind::Render)] = 4e6;
  ns[static_cast<std::size_t>(bb::ProfilerKind::Present)] = 2e6;
  ns[static_cast<std::size_t>(bb::ProfilerKind::Waiting)] = 5e6;
  auto layout = bb::ProfilerLayout::Compute(ns, 1000);
  EXPECT_EQ(layout.label, "20.0 ms");
  std::vector<std::string> names;
  std::vector<float> widths;
  float x = 0;
  for (const auto& s : layout.sections) {
    names.push_back(s.name);
    widths.push_back(s.width);
    // The sections must follow each other without gaps, so each one starts at the sum of the
    // widths before it.
    EXPECT_FLOAT_EQ(s.x, x);
    x += s.width;
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Physics", "Update()", "LateUpdate()", "Render", "Other"}));
  // "Other" is what remains of the frame: 20 - 2 - 3 - 1 - 4 - 2 - 5 = 3 ms, or 150. Present and
  // waiting are taken off but get no section, so the widths add up to 650 and not 1000.
  std::vector<float> expected{100, 150, 50, 200, 150};
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(widths[i], expected[i], 1e-3) << names[i];
  // The 2 ms of presenting, drawn as a bar of its own.
  EXPECT_NEAR(layout.greenWidth, 100, 1e-3);
  EXPECT_EQ(layout.sections[3].color, (engine::Color{0.1f, 0.7f, 0.1f, 1}));
  // Index 0 is the whole frame's time. The widths are shares of it, so with zero there is nothing
  // to divide by.
  ns[0] = 0;
  EXPECT_TRUE(bb::ProfilerLayout::Compute(ns, 1000).sections.empty());  // nothing drawn without a frame value
}

}  // namespace
