// The HUD's components in a running (windowless) application: the phases of the match HUD, the lineup's
// cards, messages and sounds, the pips and their flash, the power-up texts, the emote bubble and the hat.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFactory.h"
#include "match/hud/AmmoPips.h"
#include "match/hud/EmotePopup.h"
#include "match/hud/HatMount.h"
#include "match/hud/MatchHud.h"
#include "platform/HatDatabase.h"
#include "services/feedback/SafeArea.h"
#include "support/GfxAppTest.h"

namespace bb {
namespace {

constexpr int FramesPerSecond = 60;

// Adds a camera and a canvas to the windowless application, for HUD parts that follow objects in
// the world. The base SetUp has to run first, because the objects are created in the application
// it prepares.
class HudTest : public GfxAppTest {
 protected:
  void SetUp() override {
    GfxAppTest::SetUp();
    engine::GameObject& cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject.transform().localPosition = {0, 0, -10};
    // An orthographic size of 5 is half the view's height, so 10 world units fill the screen. The
    // overhead bar test derives its distance from this.
    cameraObject.AddComponent<engine::Camera>().orthographicSize = 5;
  }
  // Rounds to the nearest whole frame, so that a time such as 0.7, slightly inexact as a float,
  // does not lose a frame to truncation.
  void Seconds(float seconds) { Frames(static_cast<int>(std::lround(seconds * FramesPerSecond))); }
  engine::GameObject& Canvas() { return engine::UiFactory::Canvas("Canvas"); }
};

// Drives a MatchHud through a match on a room clock: countdown from 1 s, fight at 4 s, a 60-second clock.
class MatchHudTest : public HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    hud_ = &MatchHud::Build(Canvas());
    // Sounds are collected instead of played, so a test can check the kind, number and pitch of
    // each request.
    hud_->onSound = [this](const HudSound& sound) { sounds_.push_back(sound); };
    // The number of rows matters as well as their texts: it caps the chain in the kill sound's
    // pitch. The "Triple Kill" row is the one that does not notify.
    hud_->multiKillMessages = {
        {true, "", 0}, {true, "Double Kill", 1}, {false, "Triple Kill", 2}, {true, "Mega", 3}, {true, "Rampage", 4}};
    hud_->multikillSfxPitchFactor = 0.5f;
    // The second entry has no name, and the local player is third, so leaving out and reordering
    // both show.
    lineup_ = {{"Hazel", HeroType::ShotGunner, false},
               {"", HeroType::Sniper, false},
               {"Pip", HeroType::Rifler, true},
               {"Juniper", HeroType::Sniper, false},
               {"Rowan", HeroType::Rifler, false}};
    Frames(1);
  }
  // Runs the HUD for `seconds` at room time `clock_`, which it advances.
  void Run(float seconds, GameMapType map = GameMapType::BattleRoyale) {
    // Each pass moves the clock, fills a fresh snapshot from the test's fields, applies it and
    // then runs one engine frame. A field changed between two calls therefore takes effect in the
    // first frame of the next call.
    for (long i = 0; i < std::lround(seconds * FramesPerSecond); ++i) {
      clock_ += 1.0 / FramesPerSecond;
      MatchHudFrame frame;
      frame.mapType = map;
      frame.countdownStarted = clock_ >= 1;
      // Goes below zero after 4 seconds, which is how the HUD learns that the fight text is due.
      frame.countdown = static_cast<float>(4 - clock_);
      // The start has its own time, apart from the countdown's end, so that a test can put a gap
      // between the fight text and the running clock.
      frame.gameStarted = clock_ >= startedAt_;
      frame.hasStartTime = clock_ >= startedAt_;
      frame.gameLength = 60;
      frame.elapsedTime = frame.gameStarted ? clock_ - startedAt_ : 0;
      // The cast drops the fraction: 58.1 seconds left become 58.
      frame.remainingGameTime = static_cast<int>(60 - frame.elapsedTime);
      frame.livingCharacters = living_;
      frame.lineup = lineup_;
      frame.localMultikill = multikill_;
      frame.isGameOver = over_;
      frame.playerRankings = rankings_;
      frame.isDraw = draw_;
      frame.localPlayerId = 1;
      frame.rankedFirstName = "Juniper";
      frame.scores = scores_;
      frame.scoreboardHeld = scoreboardHeld_;
      hud_->Apply(frame);
      Frames(1);
    }
  }
  // Checks the whole chain of parents, so an active object in a hidden panel counts as not shown.
  // An empty reference counts as not shown too.
  bool Shown(const engine::Ref<engine::GameObject>& object) const { return object && object->activeInHierarchy(); }
  std::string TimeLeftText() const { return hud_->coreStartView->timeLeftText->text; }

  MatchHud* hud_ = nullptr;
  std::vector<HudSound> sounds_;
  std::vector<LineupEntry> lineup_;
  double clock_ = 0;
  double startedAt_ = 4;  // when the match clock's start arrives (the fight text shows at 4 s)
  int living_ = 5;
  int multikill_ = 0;
  bool over_ = false;
  bool draw_ = false;
  std::vector<int> rankings_;
  std::vector<PlayerInstance> scores_;
  bool scoreboardHeld_ = false;
};

TEST_F(MatchHudTest, PhasesFollowTheMatchFromWaitingThroughTheCountdownToTheFight) {
  LineupView& view = *hud_->coreStartView;
  // Half a second is before the countdown's start at 1 second, so the waiting text is still up.
  Run(0.5f);
  EXPECT_TRUE(view.gameObject().activeSelf());
  EXPECT_TRUE(Shown(view.waitingForPlayersContainer));
  EXPECT_FALSE(Shown(view.timeLeftContainer));
  EXPECT_FALSE(Shown(hud_->mainPanel)) << "the main panel waits for the fight";

  std::vector<std::string> numbers;
  // 204 single frames take the clock from 0.5 to about 3.9 seconds, just short of the fight. A
  // text is noted when it differs from the last one noted, so a number that came back later would
  // show up in the list.
  for (int i = 0; i < static_cast<int>(3.4 * FramesPerSecond); ++i) {
    Run(1.0f / FramesPerSecond);
    if (Shown(view.timeLeftContainer) && (numbers.empty() || numbers.back() != TimeLeftText()))
      numbers.push_back(TimeLeftText());
  }
  EXPECT_EQ(numbers, (std::vector<std::string>{"3", "2", "1"}));
  EXPECT_FALSE(Shown(view.waitingForPlayersContainer));

  Run(0.2f);  // past 4 s: the fight
  EXPECT_TRUE(Shown(view.fightTextContainer));
  EXPECT_FALSE(Shown(view.restContainer));
  EXPECT_TRUE(Shown(hud_->mainPanel));
  // Reaches about 4.9 seconds, past the 4 + 0.8 at which the lineup hides.
  Run(0.8f);
  EXPECT_FALSE(view.gameObject().activeSelf()) << "the lineup hides 0.8 s after the fight text";

  std::vector<int> countdownSounds;
  for (const HudSound& s : sounds_) {
    if (s.kind == HudSound::Kind::Countdown) countdownSounds.push_back(s.number);
  }
  // The 0 is the fight's own sound, requested through the same countdown kind.
  EXPECT_EQ(countdownSounds, (std::vector<int>{3, 2, 1, 0}));

  Run(1.0f);
  // The clock stands near 5.9, so 1.9 seconds of the 60 have passed and 58.1 are left.
  EXPECT_EQ(hud_->gameTimerText->text, "0:58");
  EXPECT_EQ(hud_->playerRemainingText->text, "Players Remaining: 5");
  EXPECT_TRUE(Shown(hud_->hint));
  EXPECT_EQ(hud_->hintText->text, InitialBattleRoyaleHint);
}

TEST_F(MatchHudTest, TutorialSkipsTheLineupAndHidesTheCounter) {
  // The countdown values are the same as on the other maps, so it is the map type that keeps the
  // lineup hidden.
  Run(5.0f, GameMapType::Tutorial);
  EXPECT_FALSE(hud_->coreStartView->gameObject().activeSelf());
  EXPECT_TRUE(Shown(hud_->mainPanel));
  EXPECT_FALSE(Shown(hud_->playerRemaining));
}

// The fight panel shows at "FIGHT!", a moment before the match clock's start arrives: the counter is
// right from then on a battle royale, and never shows on the other maps.
TEST_F(MatchHudTest, TheCounterShowsTheLivingFromTheFightTextOnBattleRoyaleMapsOnly) {
  struct Case {
    GameMapType map;
    bool shown;
  };
  const Case cases[] = {{GameMapType::BattleRoyale, true}, {GameMapType::Default, false}, {GameMapType::Tutorial, false}};
  // The fight text comes at 4 and the match clock at 4.5, so a run of 4.1 seconds stops between
  // the two.
  startedAt_ = 4.5;
  for (const Case& c : cases) {
    const int map = static_cast<int>(c.map);
    // A HUD keeps the phase it has reached, so each map gets a new one, and the clock goes back to
    // 0 with it.
    hud_ = &MatchHud::Build(Canvas());
    clock_ = 0;
    Run(4.1f, c.map);
    ASSERT_TRUE(Shown(hud_->mainPanel)) << "map " << map;
    EXPECT_EQ(Shown(hud_->playerRemaining), c.shown) << "map " << map << ", before the start";
    if (c.shown) {
      EXPECT_EQ(hud_->playerRemainingText->text, "Players Remaining: 5");
    }
    Run(1.0f, c.map);
    EXPECT_EQ(Shown(hud_->playerRemaining), c.shown) << "map " << map << ", running";
  }
}

TEST_F(MatchHudTest, CountdownBeepsFollowTheMatchsLengthAndALateClientBeepsOnce) {
  auto countdownSounds = [this] {
    std::vector<int> numbers;
    for (const HudSound& s : sounds_)
      if (s.kind == HudSound::Kind::Countdown) numbers.push_back(s.number);
    return numbers;
  };
  // Builds a bare frame for calling Apply directly, without Run and its clock, so that a test can
  // jump to one moment of the countdown.
  auto frameAt = [](int preparation, bool started, float countdown, GameMapType map = GameMapType::Tutorial) {
    MatchHudFrame frame;
    frame.mapType = map;
    frame.preparationTime = preparation;
    frame.countdownStarted = started;
    frame.countdown = countdown;
    return frame;
  };
  // A tutorial has no countdown: the match says so before it starts, and only the fight's sound plays.
  hud_->Apply(frameAt(0, false, 0));
  // With a preparation time of 0, the fight is due in the first started frame. The frame after it,
  // at -1, must not ask for the sound again.
  hud_->Apply(frameAt(0, true, 0));
  hud_->Apply(frameAt(0, true, -1));
  EXPECT_EQ(countdownSounds(), std::vector<int>{0});

  // A client whose first countdown frame is 1.5 s from the end catches up on 3 and 2 with one beep.
  MatchHud& late = MatchHud::Build(Canvas());
  // Both HUDs write to the same list, so the first one's entry has to go before the second is
  // checked.
  sounds_.clear();
  late.onSound = [this](const HudSound& sound) { sounds_.push_back(sound); };
  late.Apply(frameAt(3, true, 1.5f, GameMapType::BattleRoyale));
  late.Apply(frameAt(3, true, 0.9f, GameMapType::BattleRoyale));
  // The first frame passes 3 and 2 but beeps for 2 alone, the latest number. 0.9 seconds left then
  // passes 1.
  EXPECT_EQ(countdownSounds(), (std::vector<int>{2, 1}));
  EXPECT_EQ(late.coreStartView->timeLeftText->text, "1");
}

TEST_F(MatchHudTest, GameOverHidesTheHudAndStopsTheFrameStep) {
  Run(6.0f);
  // Kept from about 2 seconds into the match. The 3 seconds that follow would change it if the
  // clock were still being updated.
  const std::string clockText = hud_->gameTimerText->text;
  over_ = true;
  // The local id is 1 and stands second, so this is a defeat.
  rankings_ = {4, 1};
  Run(3.0f);
  EXPECT_FALSE(hud_->rootPanel->activeSelf());
  EXPECT_EQ(hud_->gameTimerText->text, clockText) << "nothing else of the frame step runs once the match is over";
  GameOverPanel& panel = *hud_->gameOverPanel;
  EXPECT_TRUE(panel.gameObject().activeInHierarchy());
  EXPECT_TRUE(panel.defeatLook->activeSelf());
  EXPECT_FALSE(panel.victoryLook->activeSelf());
  EXPECT_FALSE(panel.subTextObject->activeSelf());

  int pressed = 0;
  // Set after the panel has opened, so the callback has to be looked up at the press and not when
  // the panel is shown.
  panel.onReturnToMenu = [&pressed] { ++pressed; };
  panel.returnToMenuButton->GetComponent<engine::Button>()->Press();
  EXPECT_EQ(pressed, 1);
}

TEST_F(MatchHudTest, TimedMatchEndShowsTheWinnerOrADraw) {
  Run(6.0f, GameMapType::Default);
  over_ = true;
  // The rankings are filled in as well, so the test shows that a draw goes before the first-ranked
  // name.
  draw_ = true;
  rankings_ = {4, 1};
  Run(0.1f, GameMapType::Default);
  GameOverPanel& panel = *hud_->gameOverPanel;
  EXPECT_TRUE(panel.timedLook->activeSelf());
  EXPECT_EQ(panel.winningPlayerText->text, "Draw!");
  EXPECT_FALSE(panel.subTextObject->activeSelf());
}

TEST_F(MatchHudTest, LineupShowsNamedCharactersWithTheLocalPlayerFirstAndRebuildsOnlyOnChange) {
  Run(0.2f);
  LineupView& view = *hud_->coreStartView;
  ASSERT_EQ(view.existing.size(), 4u) << "the character without a name is left out";
  std::vector<std::string> names;
  for (const auto& item : view.existing) names.push_back(item->nameText->text);
  // The local player moves to the front and the others keep the order of the lineup.
  EXPECT_EQ(names, (std::vector<std::string>{"Pip", "Hazel", "Juniper", "Rowan"}));
  EXPECT_TRUE(view.existing[0]->highlighted);
  EXPECT_FALSE(view.existing[1]->highlighted);

  // Used just to compare identity: a rebuild would put another card in this place.
  PlayerMatchItem* first = view.existing[0].get();
  Run(0.2f);
  EXPECT_EQ(view.existing[0].get(), first) << "the same count keeps the cards";
  // Naming the second entry raises the number of named characters from 4 to 5, and that is what
  // triggers the rebuild. The new card takes the entry's own place, after the local player and
  // Hazel.
  lineup_[1].name = "Sorrel";
  Run(0.1f);
  ASSERT_EQ(view.existing.size(), 5u);
  EXPECT_EQ(view.existing[2]->nameText->text, "Sorrel");
}

TEST_F(MatchHudTest, KillsBecomeColouredMessagesWithTheirSounds) {
  Run(4.5f);
  sounds_.clear();
  PlayerInstance me{1, "Pip"};
  me.isMine = true;
  PlayerInstance bot{9, "Hazel"};
  PlayerInstance other{2, "Rowan"};
  // The arguments are the victim, the killer and the killer's chain. These three calls cover a
  // kill by the local player, one between others and the local player's own death.
  hud_->SomeoneKilledSomeone(bot, me, 3);
  hud_->SomeoneKilledSomeone(other, bot, 0);
  hud_->SomeoneKilledSomeone(me, me, 0);
  MessagePanel& panel = *hud_->messagePanel;
  ASSERT_EQ(panel.feed.lines().size(), 3u);
  // Lines run from newest to oldest, so the last call is at index 0 and the first at index 2.
  EXPECT_EQ(panel.lines[0]->GetComponentInChildren<engine::Text>(true)->text, "You've been defeated!");
  EXPECT_EQ(panel.lines[0]->GetComponentInChildren<engine::Text>(true)->color, panel.deathColor);
  EXPECT_EQ(panel.lines[2]->GetComponentInChildren<engine::Text>(true)->text, "You defeated Hazel!");
  EXPECT_EQ(panel.lines[2]->GetComponentInChildren<engine::Text>(true)->color, panel.killColor);
  EXPECT_EQ(panel.lines[1]->GetComponentInChildren<engine::Text>(true)->color, panel.normalColor);
  // The kill between two others makes no sound.
  ASSERT_EQ(sounds_.size(), 2u);
  EXPECT_EQ(sounds_[0].kind, HudSound::Kind::Kill);
  EXPECT_FLOAT_EQ(sounds_[0].pitch, 1 + 9 * 0.5f / 10) << "a chain of 3 with a table of 5 rows";
  EXPECT_EQ(sounds_[1].kind, HudSound::Kind::Die);

  Run(panel.feed.lifetime + 0.1f);
  // The line's object is switched off rather than removed, so it can still be read here.
  EXPECT_FALSE(panel.lines[0]->activeSelf()) << "messages go after their lifetime";
}

TEST_F(MatchHudTest, MultikillPopupShowsForRowsThatNotify) {
  Run(5.0f);
  multikill_ = 2;
  Run(0.1f);
  EXPECT_TRUE(Shown(hud_->multikillPopup));
  EXPECT_EQ(hud_->multikillText->text, "Double Kill (+2)");
  // The chain stays at 2 in these frames, and an unchanged chain does not open the popup again
  // once it has closed.
  Run(2.0f);
  EXPECT_FALSE(Shown(hud_->multikillPopup));
  multikill_ = 3;  // "Triple Kill" does not notify
  Run(0.1f);
  // The value is stored even when the row shows nothing, so the next growth is measured from 3 and
  // not from 2.
  EXPECT_EQ(hud_->lastMultikillValue, 3);
  EXPECT_FALSE(Shown(hud_->multikillPopup));
}

// Six records: the local player ("Pip") fifth by score, so the short board adds its row to the leaders'.
std::vector<PlayerInstance> SixScores() {
  std::vector<PlayerInstance> records;
  const std::vector<std::pair<const char*, int>> kills{{"Hazel", 2}, {"Rowan", 5}, {"Juniper", 3},
                                                       {"Sorrel", 1}, {"Pip", 0}, {"Clover", 4}};
  for (const auto& [name, k] : kills) {
    // Ids follow the position in the list from 1 to 6, which makes Pip number 5.
    PlayerInstance record{static_cast<int>(records.size()) + 1, name};
    record.kills = k;
    // The name is a plain character pointer, so it is turned into a string to compare the text and
    // not the address.
    record.isMine = std::string(name) == "Pip";
    records.push_back(record);
  }
  return records;
}

TEST_F(MatchHudTest, ScoreBoardStaysShortThroughATimedFightAndShowsWholeWhileHeld) {
  scores_ = SixScores();
  ScoreBoard& board = *hud_->scoreboardObj;
  auto names = [&board] {
    std::vector<std::string> shown;
    for (const ScoreBoardRow& row : board.Shown()) shown.push_back(row.name);
    return shown;
  };
  Run(3.0f, GameMapType::Default);
  EXPECT_FALSE(board.gameObject().activeInHierarchy()) << "no board before the fight";
  Run(1.5f, GameMapType::Default);
  ASSERT_TRUE(board.gameObject().activeInHierarchy());
  // The leaders have 5, 4 and 3 kills. Pip has none and is added as a fourth row so that the local
  // player sees its own score.
  EXPECT_EQ(names(), (std::vector<std::string>{"Rowan", "Clover", "Juniper", "Pip"}));
  EXPECT_EQ(board.rowViews[3].name->text, "Pip");
  EXPECT_EQ(board.rowViews[3].name->color, board.localColor);
  // The views for the missing rows exist but are switched off, ready for the whole board.
  EXPECT_FALSE(board.rowViews[4].row->activeSelf());

  scoreboardHeld_ = true;
  Run(0.1f, GameMapType::Default);
  // Holding the board lists all six records, and Pip drops to the last row with 0.
  EXPECT_EQ(names().size(), 6u);
  EXPECT_EQ(board.rowViews[5].score->text, "0");

  // The scores change: the rows follow in the next frame.
  scores_[4].kills = 9;
  Run(0.1f, GameMapType::Default);
  // With 9 kills, Pip passes Rowan's 5, so the order is worked out again and not just the number.
  EXPECT_EQ(board.rowViews[0].name->text, "Pip");
  EXPECT_EQ(board.rowViews[0].score->text, "9");
}

TEST_F(MatchHudTest, ScoreBoardOfABattleRoyaleShowsOnlyWhileHeld) {
  scores_ = SixScores();
  Run(5.0f);
  // The records are there and the fight has begun, so the map type alone keeps the board hidden
  // until it is held.
  EXPECT_FALSE(hud_->scoreboardObj->gameObject().activeInHierarchy());
  scoreboardHeld_ = true;
  Run(0.1f);
  EXPECT_TRUE(hud_->scoreboardObj->gameObject().activeInHierarchy());
  EXPECT_EQ(hud_->scoreboardObj->Shown().size(), 6u);
  scoreboardHeld_ = false;
  Run(0.1f);
  EXPECT_FALSE(hud_->scoreboardObj->gameObject().activeInHierarchy());
}

// Stands in for the match camera and notes each shake. It ignores following and has no camera to
// aim with.
class RecordingCamera : public shooter::MatchCamera {
 public:
  void Follow(engine::GameObject*) override {}
  void Shake(float amount, float duration) override { shakes.push_back({amount, duration}); }
  engine::Camera* AimCamera() override { return nullptr; }
  std::vector<std::pair<float, float>> shakes;
};

TEST_F(MatchHudTest, HurtFlashesTheOverlayAndShakesTheCameraUnlessSwitchedOff) {
  Run(5.0f);
  RecordingCamera camera;
  hud_->camShakeAmount = 0.3f;
  hud_->camShakeDuration = 0.1f;
  hud_->Hurt(&camera);
  // The colour is set within the call itself, before a frame runs. Fading then starts from full
  // white.
  EXPECT_EQ(hud_->hurtOverlay->color, engine::Color::White());
  ASSERT_EQ(camera.shakes.size(), 1u);
  EXPECT_FLOAT_EQ(camera.shakes[0].first, 0.3f);
  EXPECT_FLOAT_EQ(camera.shakes[0].second, 0.1f);
  Run(1.0f);
  EXPECT_LT(hud_->hurtOverlay->color.a, 0.5f) << "the flash fades";

  hud_->doCamShakesOnDamage = false;
  hud_->Hurt(&camera);
  // The switch stops the shake alone; the count stays at the one from the first hit.
  EXPECT_EQ(camera.shakes.size(), 1u);
}

TEST_F(MatchHudTest, EmoteButtonsSendTheirIdsOnceTheFightShows) {
  std::vector<int> sent;
  // The receiver is set before the fight panel shows, and the buttons are pressed through the same
  // call that the result panel's test uses.
  hud_->onEmote = [&sent](int id) { sent.push_back(id); };
  Run(5.0f);
  ASSERT_TRUE(Shown(hud_->emoteButtons));
  auto buttons = hud_->emoteButtons->GetComponentsInChildren<engine::Button>();
  ASSERT_EQ(buttons.size(), static_cast<std::size_t>(MatchHud::EmoteButtons));
  for (engine::Button* button : buttons) button->Press();
  // A button's id is its place among the children, so changing their order would change the emote
  // that is sent.
  EXPECT_EQ(sent, (std::vector<int>{0, 1, 2}));
}

TEST_F(MatchHudTest, TextsStayInsideTheSafeAreaOfANotchedPhone) {
  // A landscape phone with its notch on the left and rounded corners: 132 px lost at each side, 63 at the bottom.
  SafeArea::SetProvider([] { return SafeRect{132, 63, 1920 - 264, 1080 - 63}; });
  Run(5.0f);
  // The rectangles are taken before the score board opens, and all of them while the safe area is
  // still in force.
  const engine::UiRect counter = hud_->playerRemaining->GetComponent<engine::RectTransform>()->canvasRect();
  const engine::UiRect clockRect = hud_->gameTimer->GetComponent<engine::RectTransform>()->canvasRect();
  scores_ = SixScores();
  scoreboardHeld_ = true;
  Run(0.1f);
  const engine::UiRect board = hud_->scoreboardObj->GetComponent<engine::RectTransform>()->canvasRect();
  // The provider is static and would carry over into later tests, so it is cleared as soon as the
  // last rectangle is read.
  SafeArea::ClearProvider();
  EXPECT_GE(board.x, 132) << "the score board keeps to the safe area too";
  EXPECT_LE(board.x, 132 + 80);
  EXPECT_GE(counter.x, 132);
  EXPECT_LE(counter.x, 132 + 80) << "the counter keeps to the safe area's left edge";
  // The centre of the safe area is 132 + 1656 / 2 = 960.
  EXPECT_NEAR(clockRect.center().x, 132 + (1920 - 264) / 2.0f, 2);
  EXPECT_LE(clockRect.max().y, 1080);
}

TEST_F(HudTest, BarOverAHeadFollowsItsCharacterAndHidesWithoutIt) {
  engine::GameObject& canvas = Canvas();
  engine::GameObject& character = engine::GameObject::Create("Character");
  OverheadBar& bar = OverheadBar::Build(canvas, character);
  bar.showHealth = false;
  bar.Setup("Hazel", false);
  bar.SetHealth(30, 120);
  bar.SetShield(10, 50);
  Frames(1);
  // 30 of 120 is 0.25. The value is kept up to date even though the bar itself is hidden by the
  // option.
  EXPECT_FLOAT_EQ(bar.healthShown(), 0.25f);
  EXPECT_FALSE(bar.healthBack->activeSelf()) << "others' health hidden by the option";
  EXPECT_FALSE(bar.shieldBack->activeSelf());
  EXPECT_FALSE(bar.pips->gameObject().activeSelf()) << "pips only over the local human";

  const float before = bar.GetComponent<engine::RectTransform>()->canvasRect().center().x;
  character.transform().localPosition = {2, 0, 0};
  Frames(1);
  const float after = bar.GetComponent<engine::RectTransform>()->canvasRect().center().x;
  // The canvas is 1080 units high for 10 world units, so a move of 2 gives 216. The first reading
  // needs a frame before it, because the bar takes its place during the frame.
  EXPECT_NEAR(after - before, 2 * 1080 / 10.0f, 1) << "two world units at 108 canvas units a unit";

  engine::GameObject::Destroy(character);
  // The bar outlives its character and hides itself, so it can still be asked for its state here.
  Frames(2);
  EXPECT_FALSE(bar.gameObject().activeSelf());
}

TEST_F(HudTest, PipsFollowTheClipAndFlashOnADryShot) {
  AmmoPips& pips = AmmoPips::Build(Canvas(), {});
  // The clip is 5 with 2 rounds left, and 0.75 of 1.5 seconds fills the third bar by half.
  pips.Show(5, 2, 0.75f, 1.5f);
  ASSERT_EQ(pips.bars.size(), 5u);
  EXPECT_TRUE(pips.bars[0]->IsFull());
  EXPECT_TRUE(pips.bars[1]->IsFull());
  EXPECT_FALSE(pips.bars[2]->IsFull());
  EXPECT_FLOAT_EQ(pips.bars[2]->Progress(), 0.5f);
  EXPECT_FLOAT_EQ(pips.bars[3]->Progress(), 0);
  EXPECT_FLOAT_EQ(pips.bars[4]->Progress(), 0);
  // A smaller clip hides the surplus bars and keeps them, so index 3 can still be read.
  pips.Show(3, 3, 0, 1.5f);
  EXPECT_FALSE(pips.bars[3]->gameObject().activeSelf()) << "pips past a smaller clip are hidden";
  EXPECT_TRUE(pips.bars[2]->IsFull());

  pips.DryShot();
  // Well inside the time the tint needs, so the colour is on its way but not yet complete.
  Seconds(0.1f);
  ReloadBar& bar = *pips.bars[0];
  EXPECT_GT(bar.flash->color.a, 0);
  Seconds(ReloadBar::FlashInTime - 0.1f);
  EXPECT_NEAR(bar.flash->color.a, bar.flashColor.a, 0.1f) << "tinted to the flash colour in 0.3 s";
  // The extra 0.05 seconds cover what rounding to whole frames may have left over.
  Seconds(ReloadBar::FlashOutTime + 0.05f);
  EXPECT_FLOAT_EQ(bar.flash->color.a, 0) << "then faded out in 0.1 s";
  // The alpha is set to 1 on both sides, because the fade changes the alpha and leaves the tint
  // itself in place.
  EXPECT_EQ(bar.flash->color.WithAlpha(1), bar.flashColor.WithAlpha(1));
}

TEST_F(HudTest, PowerUpTextWaitsItsDelayRisesStaysAndHides) {
  PowerUpTextPopup& popup = PowerUpTextPopup::Build(Canvas());
  popup.Show("Health UP", 0.3f);
  Seconds(0.2f);
  EXPECT_FALSE(popup.textShown()) << "hidden during the delay";
  Seconds(0.2f);
  EXPECT_TRUE(popup.textShown());
  // 0.7 seconds have passed: 0.3 of delay and 0.3 of rising are over, and the text is resting at
  // its full height.
  Seconds(0.3f);
  EXPECT_NEAR(popup.risen(), popup.rise, 0.5f);
  // Reaches 0.95 seconds, just past the 0.3 + 0.3 + 0.3 at which it hides.
  Seconds(0.25f);
  EXPECT_FALSE(popup.gameObject().activeSelf()) << "hidden after rising 0.3 s and staying 0.3 s";

  // Showing the hidden popup again has to bring it back and reset its height from the previous
  // run.
  popup.Show("Damage UP", -1);
  EXPECT_TRUE(popup.textShown()) << "a negative delay shows it at once";
  EXPECT_FLOAT_EQ(popup.risen(), 0);
}

TEST_F(HudTest, EmoteBubbleCoolsDownClosesAndPointsInwardForOthers) {
  engine::GameObject& owner = engine::GameObject::Create("Other");
  owner.transform().localPosition = {8.5f, 0, 0};  // near the right edge of a 17.8-unit-wide view
  // The false marks a bubble over another player, the kind that turns towards the middle of the
  // screen.
  EmotePopup& popup = EmotePopup::Build(owner, false);
  Frames(1);
  ASSERT_TRUE(popup.Emote(1));
  Frames(1);
  EXPECT_TRUE(popup.shown());
  EXPECT_EQ(popup.facing(), -1) << "at the right edge the bubble points left";
  EXPECT_TRUE(popup.emoteRend->flipX) << "the picture is turned back so it reads the same";
  // Being turned also moves the bubble to the other side of its owner, so it stays within the
  // view.
  EXPECT_LT(popup.rootFlipper->transform().position().x, owner.transform().position().x);

  Seconds(1.0f);
  EXPECT_FALSE(popup.Emote(2)) << "1 s later the second is dropped";
  // A dropped emote must leave the picture already on show alone.
  EXPECT_EQ(popup.shownEmote(), 1);
  Seconds(1.5f);
  EXPECT_TRUE(popup.Emote(2)) << "2.5 s later it replaces the first";
  // By now 5.4 seconds have passed since the first emote, so its own closing time lies behind and
  // must not have counted.
  Seconds(2.9f);
  EXPECT_TRUE(popup.shown()) << "the replacement keeps its whole time";
  Seconds(0.5f);
  EXPECT_FALSE(popup.shown());

  // The bubble is asked for its side again at the left edge. The cool-down of 2 seconds is over,
  // since 3.4 have passed.
  owner.transform().localPosition = {-8.5f, 0, 0};
  ASSERT_TRUE(popup.Emote(0));
  Frames(1);
  EXPECT_EQ(popup.facing(), 1);
}

TEST_F(HudTest, HatMountWearsTheChosenHatAtThePointAndNothingForNoneOrUnknown) {
  shooter::HatDatabase hats;
  // Two hats make 0 and 1 the valid choices. Crown has picture 2 at index 1, so mixing up the two
  // numbers would show.
  hats.hats = {{"TopHat", shooter::CosmeticItemType::Hat, "HatIcons", 0, "Hats", 0},
               {"Crown", shooter::CosmeticItemType::Hat, "HatIcons", 2, "Hats", 2}};
  engine::GameObject& character = engine::GameObject::Create("Character");
  engine::GameObject& head = engine::GameObject::Create("HatPoint");
  head.transform().SetParent(&character.transform(), false);
  head.transform().localPosition = {0.1f, 1.2f, 0};
  auto& mount = character.AddComponent<HatMount>();
  mount.hats = &hats;
  mount.hatPoint = head;

  // The first number picks the hat by its index in the list.
  mount.Refresh(Cosmetics{1, -1});
  engine::GameObject* hat = mount.wornHat();
  ASSERT_NE(hat, nullptr);
  EXPECT_EQ(hat->transform().parent(), &head.transform());
  // The hat sits exactly on its point, so the offset of the head object alone decides where it is
  // worn.
  EXPECT_EQ(hat->transform().localPosition, (engine::Vec3{0, 0, 0}));
  EXPECT_EQ(hat->GetComponent<engine::SpriteRenderer>()->frame(), 2);

  mount.Refresh(Cosmetics{0, -1});
  // The replaced hat leaves the hierarchy during the frame, so the children are counted after it.
  Frames(1);
  EXPECT_EQ(head.transform().children().size(), 1u) << "a new hat replaces the old one";
  // -1 means no hat, 2 is the first index past the list and 99 lies far beyond it. Each one also
  // has to take off the hat worn before.
  for (int none : {-1, 2, 99}) {
    mount.Refresh(Cosmetics{none, -1});
    EXPECT_EQ(mount.wornHat(), nullptr) << none;
  }
}

}  // namespace
}  // namespace bb
