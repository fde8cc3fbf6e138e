// The tutorial script on a fake world over the real tutorial map: each step's trigger, what its entry and
// exit show and set, the end (profile marked and saved, tutorial_complete once, the match left), the K
// shortcut, the match lost half-way, and the pilot playing the whole script.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "FakeTutorialWorld.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiFactory.h"
#include "match/GameMap.h"
#include "match/GameMapLoader.h"
#include "meta/PlayerModel.h"
#include "support/GfxAppTest.h"
#include "support/TempDir.h"
#include "telemetry/AnalyticsProvider.h"
#include "tutorial/TutorialManager.h"
#include "tutorial/TutorialPilot.h"
#include "tutorial/TutorialViews.h"

namespace {

using bb::TutorialManager;
using bb::TutorialState;
using bb::test::FakeTutorialWorld;

// The tests drive the real tutorial script frame by frame against a fake world. A test changes
// plain fields of `world` (power-ups, dummies, position), runs frames, and then checks the
// script's state, the views, the stored profile and the analytics events recorded in `events`.
// Stored settings and the profile instance are cleared for each test, so a "PM" entry found later
// was written during that test.
class TutorialManagerTest : public GfxAppTest {
 protected:
  // The order matters. Old profile data goes first, so the script starts with the tutorial not
  // done. The map must exist before Populate reads its spawn points, and the world must exist
  // before the views are built on it. ConnectTutorial comes last because it ties the script to all
  // three.
  void SetUp() override {
    GfxAppTest::SetUp();
    bb::PlayerModel::ClearInstance();
    engine::PlayerPrefs::DeleteAll();
    StartAnalytics();
    map = &bb::GameMap::Create(bb::GameMapLoader::Load("maps/Tutorial.tmj"));
    bb::DressTutorialArrows(*map);
    world = &engine::GameObject::Create("World").AddComponent<FakeTutorialWorld>();
    world->Populate(*map);
    engine::GameObject& canvas = engine::UiFactory::Canvas("TutorialCanvas", 10);
    views = bb::BuildTutorialViews(canvas, *world);
    script = &engine::GameObject::Create("Tutorial").AddComponent<TutorialManager>();
    bb::ConnectTutorial(*script, views, *map, *world);
  }
  void TearDown() override {
    // The listener captures this fixture, so it is removed before the fixture goes away, and
    // before Shutdown, so that nothing sent while closing reaches it.
    bb::AnalyticsProvider::Instance().SetSentListener(nullptr);
    bb::AnalyticsProvider::Instance().Shutdown();
    bb::PlayerModel::ClearInstance();
    GfxAppTest::TearDown();
  }

  // The file back end, so events are accepted and recorded by name.
  void StartAnalytics() {
    auto& provider = bb::AnalyticsProvider::Instance();
    // Set before Initialize, so events are recorded from the start.
    provider.SetSentListener([this](const std::string& name, const auto&) { events.push_back(name); });
    bb::AnalyticsSettings settings;
    settings.file = folder.Path() / "events.jsonl";
    settings.clientId = "install-1";
    provider.Configure(settings);
    provider.Initialize();
    // The provider may not be available as soon as Initialize returns, so this polls up to 5000
    // times with a sleep of at least 1 ms each, which allows about five seconds or more before the
    // test fails.
    for (int i = 0; i < 5000 && !provider.available(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(provider.available());
  }

  // Counts exact matches of the name; each comparison adds 0 or 1. Call Flush on the provider
  // first, or an event still waiting to be sent is not counted, which would also let a check for
  // zero pass wrongly.
  int Sent(const std::string& name) const {
    int n = 0;
    for (const auto& event : events) n += event == name;
    return n;
  }
  static bool StoredTutorialDone() {
    // Reads the stored text, not the PlayerModel in memory, so it proves a save took place. The
    // match is literal, with no space after the colon, so a change in how the profile is written
    // out would break it.
    return engine::PlayerPrefs::GetString("PM").find("\"TutorialDone\":true") != std::string::npos;
  }
  // An empty reference also counts as not shown. A check that an arrow is hidden therefore proves
  // little unless the arrow is known to exist, which the first test asserts beforehand.
  static bool Shown(const engine::Ref<engine::GameObject>& object) { return object && object->activeSelf(); }
  // Feeds a key event straight to the input system, with no real keyboard. Run a frame before
  // ReleaseK so the script can see the key down, and do release it so it is not left held.
  static void PressK() {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.scancode = SDL_SCANCODE_K;
    engine::Input::HandleEvent(event);
  }
  static void ReleaseK() {
    SDL_Event event{};
    event.type = SDL_KEYUP;
    event.key.keysym.scancode = SDL_SCANCODE_K;
    engine::Input::HandleEvent(event);
  }
  // The name must be a piece of the map, spelled as it is there ("Treshold"), because the result
  // of FindPiece is used without a null check.
  float MarkerX(const char* name) const { return map->FindPiece(name)->transform().position().x; }
  // Runs frames until the script is in `state`, at most `limit` of them.
  bool RunUntil(TutorialState state, int limit = 10) {
    // The state is tested before each frame, so no frame runs if the script is already there. With
    // a limit of 1, a true result means the step changed on the very next frame at the latest.
    for (int i = 0; i < limit && script->tutorialState != state; ++i) Frames(1);
    return script->tutorialState == state;
  }

  testing_support::TempDir folder;
  std::vector<std::string> events;
  // The fixture does not delete what these pointers refer to: SetUp takes the addresses of objects
  // returned by reference.
  bb::GameMap* map = nullptr;
  FakeTutorialWorld* world = nullptr;
  bb::TutorialViews views;
  TutorialManager* script = nullptr;
};

TEST_F(TutorialManagerTest, EachStepWaitsForItsTriggerAndShowsItsHints) {
  Frames(3);
  EXPECT_EQ(script->tutorialState, TutorialState::Start) << "nothing happens before the match starts";
  EXPECT_FALSE(world->leaderboardShown);
  for (const auto* arrow : {&script->hintArrow1, &script->hintArrow2, &script->hintArrow3, &script->hintArrow4}) {
    ASSERT_TRUE(*arrow) << "the map has its four arrows";
    EXPECT_FALSE(Shown(*arrow));
  }
  EXPECT_FALSE(views.panel->shown());

  world->started = true;
  ASSERT_TRUE(RunUntil(TutorialState::FirstPowerUp));
  // RunUntil stops on the frame that changes the state. The new step shows its text and hints on
  // its own first frame, so one more is run before checking them; the later steps follow the same
  // pattern.
  Frames(1);
  EXPECT_EQ(views.panel->message(), TutorialManager::FirstPowerUpText);
  EXPECT_TRUE(views.panel->shown());
  EXPECT_TRUE(views.moveStickHand->TutorialEnabled());
  EXPECT_TRUE(Shown(script->hintArrow1));

  // Collecting another power-up first does not count: the first one is asked for.
  world->powerUps.at(1).gone = true;
  Frames(5);
  EXPECT_EQ(script->tutorialState, TutorialState::FirstPowerUp);
  world->powerUps.at(0).gone = true;
  ASSERT_TRUE(RunUntil(TutorialState::MorePowerUps, 1));
  EXPECT_FALSE(Shown(script->hintArrow1));
  Frames(1);
  EXPECT_EQ(views.panel->message(), TutorialManager::MorePowerUpsText);
  EXPECT_FALSE(views.moveStickHand->TutorialEnabled());
  EXPECT_TRUE(Shown(script->hintArrow2));

  // Writing the bound as i + 1 leaves out the last power-up, and avoids the unsigned wrap that
  // size() - 1 would give for an empty list.
  for (std::size_t i = 0; i + 1 < world->powerUps.size(); ++i) world->powerUps[i].gone = true;
  Frames(5);
  EXPECT_EQ(script->tutorialState, TutorialState::MorePowerUps) << "one power-up still lies there";
  world->powerUps.back().gone = true;
  ASSERT_TRUE(RunUntil(TutorialState::MoveToEnemies, 1));
  EXPECT_FALSE(Shown(script->hintArrow2));
  // The wall still stands on the frame that changes the state, so its absence one frame later
  // shows that entering the step removed it.
  ASSERT_TRUE(script->rockwall1);
  Frames(1);
  EXPECT_EQ(views.panel->message(), TutorialManager::MoveToEnemiesText);
  EXPECT_FALSE(script->rockwall1) << "the first wall is gone";
  EXPECT_TRUE(script->rockwall2);
  EXPECT_TRUE(Shown(script->hintArrow3));
  EXPECT_EQ(world->blocks, (bb::TutorialBlocks{false, false, false, true})) << "only tap shots pass";

  // Standing exactly on the marker is not past it.
  world->position.x = MarkerX("shootEnemiesTreshold");
  Frames(3);
  EXPECT_EQ(script->tutorialState, TutorialState::MoveToEnemies);
  world->position.x += 0.01f;
  ASSERT_TRUE(RunUntil(TutorialState::AutoAim, 1));
  EXPECT_FALSE(Shown(script->hintArrow3));
  Frames(1);
  EXPECT_EQ(views.panel->message(), TutorialManager::AutoAimText);
  EXPECT_TRUE(views.shootTapHand->TutorialEnabled());

  // Down to three dummies, not to none, ends the tap lesson.
  ASSERT_EQ(world->dummies.size(), 5u);
  world->KeepDummies(4);
  Frames(3);
  EXPECT_EQ(script->tutorialState, TutorialState::AutoAim);
  world->KeepDummies(3);
  ASSERT_TRUE(RunUntil(TutorialState::ReloadAndMoveToNext, 1));
  EXPECT_FALSE(views.shootTapHand->TutorialEnabled());
  Frames(1);
  EXPECT_EQ(views.panel->message(), TutorialManager::ReloadText);
  EXPECT_FALSE(script->rockwall2) << "the second wall is gone";
  EXPECT_TRUE(Shown(script->hintArrow4));
  EXPECT_EQ(world->blocks, (bb::TutorialBlocks{false, false, true, false})) << "only dragged shots pass";

  world->position.x = MarkerX("moreEnemiesTreshold") + 0.5f;
  ASSERT_TRUE(RunUntil(TutorialState::ShootWithStick, 1));
  EXPECT_FALSE(Shown(script->hintArrow4));
  Frames(1);
  EXPECT_EQ(views.panel->message(), TutorialManager::ShootWithStickText);
  EXPECT_TRUE(views.shootStickHand->TutorialEnabled());
  EXPECT_EQ(world->blocks.autoAim, true);

  world->KeepDummies(1);
  Frames(3);
  EXPECT_EQ(script->tutorialState, TutorialState::ShootWithStick);
  world->KeepDummies(0);
  ASSERT_TRUE(RunUntil(TutorialState::Finish, 1));
  EXPECT_FALSE(views.shootStickHand->TutorialEnabled());
  // Checked before another frame runs: the blocks are lifted as the shooting step ends, not when
  // the last step shows its text.
  EXPECT_EQ(world->blocks, bb::TutorialBlocks{}) << "every shot passes again";
  Frames(1);
  EXPECT_EQ(views.panel->message(), TutorialManager::FinishText);

  // More than two seconds in the last step (60 frames a second), then the end.
  EXPECT_EQ(world->quits, 0);
  EXPECT_EQ(Sent("tutorial_complete"), 0);
  // With the frame already run for the text, this makes 119 frames, or 120 counting the one that
  // changed the state: at most 2.0 seconds. Four more give at least 123 frames, about 2.05
  // seconds, which is past the limit.
  Frames(118);
  EXPECT_FALSE(script->finished) << "two seconds are not yet more than two";
  Frames(4);
  EXPECT_TRUE(script->finished);
  EXPECT_EQ(world->quits, 1);
  EXPECT_TRUE(bb::PlayerModel::Instance().TutorialDone);
  EXPECT_TRUE(StoredTutorialDone()) << "the profile was saved";
  EXPECT_TRUE(views.panel->shown());
  bb::AnalyticsProvider::Instance().Flush();
  EXPECT_EQ(Sent("tutorial_complete"), 1);

  // Over three seconds, longer than the wait in the last step, so a second ending would show up
  // here.
  Frames(200);
  bb::AnalyticsProvider::Instance().Flush();
  EXPECT_EQ(Sent("tutorial_complete"), 1) << "sent once";
  EXPECT_EQ(world->quits, 1);
}

TEST_F(TutorialManagerTest, AStepShowsItsHintsOnItsFirstFrameAndMayEndOnIt) {
  world->started = true;
  world->powerUps.at(0).gone = true;
  // Exact frame counts are used instead of RunUntil because the timing is what is tested: the
  // first frame leaves Start, the second both enters and leaves the first power-up step.
  Frames(1);
  EXPECT_EQ(script->tutorialState, TutorialState::FirstPowerUp);
  Frames(1);
  // The first step was entered and left on the same frame: its text and hand are up, its arrow came and went.
  EXPECT_EQ(script->tutorialState, TutorialState::MorePowerUps);
  EXPECT_EQ(views.panel->message(), TutorialManager::FirstPowerUpText);
  EXPECT_TRUE(views.moveStickHand->TutorialEnabled());
  EXPECT_FALSE(Shown(script->hintArrow1));
  Frames(1);
  EXPECT_EQ(views.panel->message(), TutorialManager::MorePowerUpsText);
}

TEST_F(TutorialManagerTest, TheFirstStepWaitsForAPowerUpToBeSpawned) {
  world->started = true;
  std::vector<FakeTutorialWorld::PowerUp> later = world->powerUps;
  // With the list empty, the fake's PowerUpGone(0) would throw from at(), so these frames also
  // show that the script checks the spawned count before asking about the first power-up.
  world->powerUps.clear();
  Frames(10);
  EXPECT_EQ(script->tutorialState, TutorialState::FirstPowerUp);
  world->powerUps = later;
  world->powerUps.at(0).gone = true;
  EXPECT_TRUE(RunUntil(TutorialState::MorePowerUps));
}

// The shortcut ends the script from an early step: the profile is saved and the match left once,
// as at the normal end, but no tutorial_complete is sent.
TEST_F(TutorialManagerTest, TheKKeyMarksTheTutorialDoneWithoutReportingIt) {
  world->started = true;
  Frames(3);
  PressK();
  Frames(1);
  ReleaseK();
  EXPECT_TRUE(script->finished);
  EXPECT_EQ(world->quits, 1);
  EXPECT_TRUE(StoredTutorialDone());
  EXPECT_TRUE(views.panel->shown());
  Frames(10);
  bb::AnalyticsProvider::Instance().Flush();
  EXPECT_EQ(Sent("tutorial_complete"), 0);
  EXPECT_EQ(world->quits, 1);
}

TEST_F(TutorialManagerTest, TheKKeyDoesNothingWhereTheShortcutIsOff) {
  script->allowSkipKey = false;
  world->started = true;
  Frames(3);
  PressK();
  Frames(1);
  ReleaseK();
  EXPECT_FALSE(script->finished);
  EXPECT_EQ(world->quits, 0);
  // SetUp deleted all stored settings, so a missing key means that no profile was saved.
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("PM"));
}

TEST_F(TutorialManagerTest, APracticeRunLeavesTheProfileAndAnalyticsAlone) {
  script->recordsCompletion = false;
  world->started = true;
  // Every trigger is met in advance: power-ups collected, the player beyond the marker, no dummies
  // left. The script then passes through its steps unaided, and 400 frames, over six seconds,
  // leave room for the wait at the end.
  for (auto& powerUp : world->powerUps) powerUp.gone = true;
  world->position.x = MarkerX("moreEnemiesTreshold") + 1;
  world->KeepDummies(0);
  for (int i = 0; i < 400 && !script->finished; ++i) Frames(1);
  EXPECT_TRUE(script->finished);
  EXPECT_EQ(world->quits, 1);
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("PM"));
  bb::AnalyticsProvider::Instance().Flush();
  EXPECT_EQ(Sent("tutorial_complete"), 0);
}

TEST_F(TutorialManagerTest, LosingTheMatchHalfWayLeavesTheTutorialToDo) {
  world->started = true;
  for (auto& powerUp : world->powerUps) powerUp.gone = true;
  world->position.x = MarkerX("shootEnemiesTreshold") + 1;
  // The five dummies are still standing, which holds the script in the tap lesson with its hand
  // showing.
  ASSERT_TRUE(RunUntil(TutorialState::AutoAim));
  Frames(1);
  ASSERT_TRUE(views.shootTapHand->TutorialEnabled());

  script->OnMatchLeft();
  EXPECT_TRUE(script->finished);
  EXPECT_FALSE(views.shootTapHand->TutorialEnabled());
  EXPECT_FALSE(views.panel->shown());
  // Whatever the world does while the menu loads, the script has stopped.
  world->KeepDummies(0);
  // Enough frames for a running script to leave this step, now that no dummies remain, so an
  // unchanged state shows it has stopped.
  Frames(200);
  EXPECT_EQ(script->tutorialState, TutorialState::AutoAim);
  EXPECT_EQ(world->quits, 0) << "the match is already being left";
  EXPECT_FALSE(bb::PlayerModel::Instance().TutorialDone);
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("PM"));
  bb::AnalyticsProvider::Instance().Flush();
  EXPECT_EQ(Sent("tutorial_complete"), 0);

  // Once the script has ended, leaving the match changes nothing.
  script->OnMatchLeft();
  EXPECT_EQ(script->tutorialState, TutorialState::AutoAim);
}

TEST_F(TutorialManagerTest, ThePilotPlaysTheWholeScriptWithShotsTheLessonsAllow) {
  bb::TutorialPilot pilot;
  world->started = true;
  constexpr float Step = 1.0f / 60;
  int frames = 0;
  for (; frames < 60 * 120 && !script->finished; ++frames) {
    // The pilot's input moves the world first, then the frame lets the script react to the result.
    // Step matches the 60 frames a second of the tests, and the loop gives up after 7200 frames,
    // or 120 seconds. The fake player stops at standing walls, so the run also depends on the
    // script removing them.
    world->Simulate(pilot.Step(*script, *world, Step), *map, Step);
    Frames(1);
  }
  EXPECT_TRUE(script->finished) << "stuck in " << bb::ToString(script->tutorialState) << " at x "
                                << world->position.x;
  EXPECT_EQ(world->refusedShots, 0) << "the pilot never fires a shot the lesson refuses";
  EXPECT_GT(world->tapHits, 0);
  EXPECT_GT(world->dragHits, 0);
  // Dummies leave the list only when shot down here. Five of them with 500 hit points, at 100 a
  // shot, take 25 hits in all, shared between taps and drags.
  EXPECT_TRUE(world->dummies.empty());
  EXPECT_TRUE(StoredTutorialDone());
  bb::AnalyticsProvider::Instance().Flush();
  EXPECT_EQ(Sent("tutorial_complete"), 1);
}

}  // namespace
