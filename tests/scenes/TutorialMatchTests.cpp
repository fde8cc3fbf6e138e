// The tutorial in the real match scene: the menu's two-seat tutorial room with its one bot, the match scene
// as the game builds it, and the tutorial pilot playing the local human. Played to the end it marks the
// profile (saved), reports tutorial_complete once and goes back to the menu; a connection lost half-way
// goes back to the menu too, with the tutorial neither marked nor reported.
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "MatchFixture.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Graphics.h"
#include "engine/render/Screen.h"
#include "engine/storage/PlayerPrefs.h"
#include "match/character/PlayerController.h"
#include "scenes/MatchTutorial.h"
#include "support/TempDir.h"
#include "telemetry/AnalyticsProvider.h"
#include "tutorial/TutorialManager.h"

namespace {

using bb::TutorialState;

constexpr const char* MenuMarker = "TestMenuLoaded";

class TutorialMatchTest : public MatchTest {
 protected:
  void SetUp() override {
    MatchTest::SetUp();
    engine::Graphics::Install(*app, {false, false, false});
    engine::Screen::SetSize(1920, 1080);
    engine::PlayerPrefs::DeleteAll();
    bb::PlayerModel::ClearInstance();
    bb::PlayerModel::Instance();
    bb::DataCarrier::disconnected = false;
    // The menu of this test only says that it was loaded.
    engine::SceneManager::Register(bb::GameManager::MenuScene, [] { engine::GameObject::Create(MenuMarker); });
    StartAnalytics();
  }
  void TearDown() override {
    bb::AnalyticsProvider::Instance().SetSentListener(nullptr);
    bb::AnalyticsProvider::Instance().Shutdown();
    engine::Graphics::Uninstall(*app);
    MatchTest::TearDown();
    bb::PlayerModel::ClearInstance();
  }

  void StartAnalytics() {
    auto& provider = bb::AnalyticsProvider::Instance();
    provider.SetSentListener([this](const std::string& name, const auto&) { events.push_back(name); });
    bb::AnalyticsSettings settings;
    settings.file = folder.Path() / "events.jsonl";
    settings.clientId = "install-1";
    provider.Configure(settings);
    provider.Initialize();
    for (int i = 0; i < 5000 && !provider.available(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(provider.available());
  }
  int Sent(const std::string& name) const {
    int n = 0;
    for (const auto& event : events) n += event == name;
    return n;
  }

  // The tutorial room as the menu makes it (two seats, one bot) and the match scene the game builds in it,
  // the pilot at the controls.
  bb::GameManager& StartTutorial() {
    StartServer();
    Side& player = AddSide("Learner");
    Enter(player, "Tutorial", 2);
    SeatBots(player, 1, 1);
    // The scene makes its own context on the game's network system.
    engine::GameObject::Destroy(player.context->gameObject());
    player.context = nullptr;
    bb::MatchSceneOptions options;
    options.autopilot = true;
    bb::GameManager& manager = bb::BuildMatchScene(options);
    player.manager = &manager;
    return manager;
  }

  static bb::MatchTutorial* Tutorial() { return engine::GameObject::FindObjectOfType<bb::MatchTutorial>(); }
  static bb::TutorialManager* Script() {
    bb::MatchTutorial* tutorial = Tutorial();
    return tutorial ? tutorial->script.get() : nullptr;
  }
  static bool MenuLoaded() { return engine::GameObject::Find(MenuMarker) != nullptr; }
  static bool StoredTutorialDone() {
    return engine::PlayerPrefs::GetString("PM").find("\"TutorialDone\":true") != std::string::npos;
  }

  testing_support::TempDir folder;
  std::vector<std::string> events;
};

TEST_F(TutorialMatchTest, ThePilotPlaysTheTutorialToTheEndAndTheMenuFollows) {
  bb::GameManager& manager = StartTutorial();
  ASSERT_TRUE(StepUntil([&] { return Script() != nullptr && manager.OurPlayer() != nullptr; }));
  auto* human = dynamic_cast<bb::PlayerController*>(manager.OurPlayer());
  ASSERT_NE(human, nullptr);
  EXPECT_EQ(human->input.get(), Tutorial()->pilotSource.get()) << "the pilot, not the bot brain, plays the human";

  std::vector<TutorialState> seen;
  bool dragRefusedWhileTapping = false, tapRefusedWhileDragging = false;
  ASSERT_TRUE(StepUntil(
      [&] {
        if (bb::TutorialManager* script = Script()) {
          if (seen.empty() || seen.back() != script->tutorialState) seen.push_back(script->tutorialState);
          if (auto* ours = dynamic_cast<bb::PlayerController*>(manager.OurPlayer())) {
            if (script->tutorialState == TutorialState::AutoAim)
              dragRefusedWhileTapping = ours->tutorialBlockDragAim && !ours->tutorialBlockAutoAim;
            if (script->tutorialState == TutorialState::ShootWithStick)
              tapRefusedWhileDragging = ours->tutorialBlockAutoAim && !ours->tutorialBlockDragAim;
          }
        }
        return MenuLoaded();
      },
      60 * 60 * 6));

  const std::vector<TutorialState> all{TutorialState::Start,         TutorialState::FirstPowerUp,
                                       TutorialState::MorePowerUps,  TutorialState::MoveToEnemies,
                                       TutorialState::AutoAim,       TutorialState::ReloadAndMoveToNext,
                                       TutorialState::ShootWithStick, TutorialState::Finish};
  EXPECT_EQ(seen, all);
  EXPECT_TRUE(dragRefusedWhileTapping) << "the local character refuses drag-aimed shots in the tap lesson";
  EXPECT_TRUE(tapRefusedWhileDragging) << "and tap shots in the drag lesson";
  EXPECT_TRUE(bb::PlayerModel::Instance().TutorialDone);
  EXPECT_TRUE(StoredTutorialDone()) << "the profile is saved with the tutorial done";
  EXPECT_EQ(Sent("tutorial_complete"), 1);
  EXPECT_FALSE(bb::DataCarrier::disconnected);
  StepFor(120);
  EXPECT_EQ(Sent("tutorial_complete"), 1) << "reported once";
}

TEST_F(TutorialMatchTest, ALostConnectionStopsTheTutorialUnmarkedAndGoesBackToTheMenu) {
  bb::GameManager& manager = StartTutorial();
  ASSERT_TRUE(StepUntil([&] { return Script() != nullptr && manager.GameStarted(); }));
  ASSERT_TRUE(StepUntil([&] { return Script()->tutorialState == TutorialState::AutoAim; }));
  // Kept past the scene change, to look at where it stopped.
  engine::Ref<bb::TutorialManager> script = *Script();
  engine::GameObject::DontDestroyOnLoad(script->gameObject());
  sides.front()->client->Disconnect();
  ASSERT_TRUE(StepUntil([] { return MenuLoaded(); }, 600));
  ASSERT_TRUE(script);
  EXPECT_TRUE(script->finished) << "the script stops where it is";
  EXPECT_EQ(script->tutorialState, TutorialState::AutoAim);

  EXPECT_TRUE(bb::DataCarrier::disconnected);
  EXPECT_FALSE(bb::PlayerModel::Instance().TutorialDone);
  EXPECT_FALSE(StoredTutorialDone());
  EXPECT_EQ(Sent("tutorial_complete"), 0);
}

}  // namespace
