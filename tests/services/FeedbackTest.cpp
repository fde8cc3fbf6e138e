/*
 * Checks the short-lived texts that pop up in the world and on the canvas, and the vibration calls
 * with their on/off switch. The first fixture builds a pool manager, one template for world texts
 * and one for UI texts, then the component that shows them. Its tests ask for a text, let frames
 * run, and read the result from the text itself and from the pools. The second fixture swaps the
 * vibration backend for one that records durations, so its test compares plain numbers. The pools
 * and the backend are reached through static calls, so the set-up order matters and the backend is
 * put back afterwards.
 */
#include <gtest/gtest.h>

#include "ServicesFixture.h"
#include "engine/render/WorldText.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "services/AudioManager.h"
#include "services/feedback/FloatingText.h"
#include "services/feedback/FloatingTexts.h"
#include "services/feedback/Vibrator.h"
#include "services/pools/PoolManager.h"

using namespace engine;
using bb::FloatingText;
using bb::FloatingTexts;

namespace {

class FloatingTextsTest : public ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    GameObject::Create("PoolManager").AddComponent<bb::PoolManager>();
    worldTemplate = &GameObject::Create("DamageText");
    worldTemplate->SetActive(false);
    auto& text = worldTemplate->AddComponent<WorldText>();
    text.fontSize = 0.5f;
    worldTemplate->AddComponent<FloatingText>();
    canvas = &UiFactory::Canvas("Canvas");
    uiContainer = &UiFactory::Node("FloatingTexts", *canvas, {}, {1920, 1080});
    uiTemplate = &UiFactory::Text("PowerUpText", *canvas, {}, {300, 60}, "", 40);
    uiTemplate->SetActive(false);
    // The UI text moves in canvas points, hence 100 a second where the world text covers one unit.
    uiTemplate->AddComponent<FloatingText>().speed = 100;

    GameObject& textsObject = GameObject::Create("FloatingTexts");
    // The object stays inactive until its templates, container and styles are filled in. The pools
    // named after the two templates are there once it has been activated, before a test asks for
    // any text.
    textsObject.SetActive(false);
    texts = &textsObject.AddComponent<FloatingTexts>();
    texts->floatingTextTemplate = *worldTemplate;
    texts->floatingTextUiTemplate = *uiTemplate;
    texts->uiFloatingTextContainer = *uiContainer;
    // One style only, so "Damage" exercises the lookup and other names take the fallback.
    texts->floatingTextStyles = {{"Damage", Color::Red(), {0, 0.5f, 0}}};
    textsObject.SetActive(true);
  }
  GameObject* worldTemplate = nullptr;
  GameObject* uiTemplate = nullptr;
  GameObject* canvas = nullptr;
  GameObject* uiContainer = nullptr;
  FloatingTexts* texts = nullptr;
};

TEST_F(FloatingTextsTest, StylesColourAndOffsetAndAnUnknownNameFallsBackToPlainWhite) {
  EXPECT_TRUE(bb::PoolManager::Instance()->PoolExists("DamageText"));
  EXPECT_EQ(bb::PoolManager::Instance()->GetPool("DamageText")->allocatedCount(), 10);
  FloatingText* hit = texts->ShowFloatingText("-25", {3, 4}, "Damage");
  ASSERT_NE(hit, nullptr);
  auto* world = hit->gameObject().GetComponent<WorldText>();
  EXPECT_EQ(world->text, "-25");
  EXPECT_EQ(world->color, Color::Red());
  // The style's offset is added to the requested point: y is 4 + 0.5 = 4.5. The z of -1 comes with
  // styled and plain texts alike.
  EXPECT_EQ(hit->transform().position(), (Vec3{3, 4.5f, -1}));

  FloatingText* plain = texts->ShowFloatingText("hello", {3, 4}, "NoSuchStyle");
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->gameObject().GetComponent<WorldText>()->color, Color::White());
  EXPECT_EQ(plain->transform().position(), (Vec3{3, 4, -1}));
}

// The walk starts at the parent, so an object does not count as below itself, and one without a
// parent gives false.
bool IsBelow(const GameObject& object, const GameObject& ancestor) {
  for (const Transform* at = object.transform().parent(); at; at = at->parent())
    if (&at->gameObject() == &ancestor) return true;
  return false;
}

// The UI container the floating texts give for their UI pool is that pool's parent only: world effects and
// ad hoc copies pooled afterwards by the same manager stay in the world, off the canvas.
TEST_F(FloatingTextsTest, TheUiContainerHoldsOnlyTheUiTextsPool) {
  bb::PoolManager& pools = *bb::PoolManager::Instance();
  EXPECT_TRUE(IsBelow(*pools.GetPool("PowerUpText")->container, *uiContainer));
  EXPECT_FALSE(IsBelow(*pools.GetPool("DamageText")->container, *canvas));

  GameObject& explosion = GameObject::Create("Explosion");
  pools.CreatePoolFromObjectIfNotExists(&explosion, "Explosion", 2, true);
  ASSERT_NE(pools.GetPool("Explosion"), nullptr);
  GameObject& owner = GameObject::Create("Owner");
  GameObject& debris = pools.InstantiateAdHoc(*worldTemplate, owner);
  GameObject* effect = pools.Spawn("Explosion");
  ASSERT_NE(effect, nullptr);
  for (const GameObject* world : {effect, &debris, pools.GetPool("Explosion")->container.get()}) {
    SCOPED_TRACE(world->name);
    EXPECT_FALSE(IsBelow(*world, *canvas));
  }
}

TEST_F(FloatingTextsTest, StackPositionTwoStandsTwoTextHeightsAbove) {
  FloatingText* text = texts->ShowFloatingText("+1", {0, 1}, "Default", 2);
  ASSERT_NE(text, nullptr);
  float height = text->Height();
  // Guards the next check: with a height of zero the text would pass without having been stacked
  // at all.
  EXPECT_GT(height, 0.4f);
  EXPECT_NEAR(text->transform().position().y, 1 + 2 * height, 1e-4);
}

TEST_F(FloatingTextsTest, ATextRisesAndGoesBackToItsPoolAfterItsLifetime) {
  FloatingText* text = texts->ShowFloatingText("-5", {0, 0}, "Default");
  ASSERT_NE(text, nullptr);
  Frames(30);
  EXPECT_NEAR(text->transform().position().y, 0.5f, 0.02f);  // one unit a second
  EXPECT_TRUE(text->gameObject().activeSelf());
  // 62 frames in all, just over one second at 60 a second, by which the text has ended.
  Frames(32);
  EXPECT_FALSE(text->gameObject().activeSelf());
  EXPECT_EQ(bb::PoolManager::Instance()->GetPool("DamageText")->spawnCount, 0);
}

TEST_F(FloatingTextsTest, UnscaledTextsLiveOutTheirTimeWhileTheGameIsPaused) {
  FloatingText* text = texts->ShowFloatingTextUI("Damage UP", {100, 200}, "Default");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->transform().parent()->gameObject().name, "PowerUpText");
  auto* rect = text->gameObject().GetComponent<RectTransform>();
  EXPECT_EQ(rect->localPosition(), (Vec2{100, 200}));
  EXPECT_EQ(text->gameObject().GetComponent<Text>()->text, "Damage UP");
  text->SetUnscaledTime();
  Time::SetTimeScale(0);
  Frames(30);
  // Half a second at speed 100 adds 50 to the starting 200, although the time scale is 0.
  EXPECT_NEAR(rect->localPosition().y, 250, 1.0f);
  Frames(32);
  EXPECT_FALSE(text->gameObject().activeSelf());

  // The counterpart without SetUnscaledTime: after 120 frames, about twice what ended the text
  // above, it is still active.
  FloatingText* paused = texts->ShowFloatingText("-1", {0, 0}, "Default");
  Frames(120);
  EXPECT_TRUE(paused->gameObject().activeSelf());  // game time stands still
}

class VibratorTest : public ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    bb::Vibrator::SetBackend([this](int ms) {
      durations.push_back(ms);
      return true;
    });
  }
  // The recording backend captures this fixture, so it must be replaced before the fixture is
  // destroyed.
  void TearDown() override {
    bb::Vibrator::ResetBackend();
    bb::Vibrator::SetVibrateSwitch(nullptr);
    ServicesTest::TearDown();
  }
  std::vector<int> durations;
};

TEST_F(VibratorTest, DurationsByTypeAndTheSettingsSwitch) {
  bb::Vibrator::Vibrate(bb::VibrateType::Weak);
  bb::Vibrator::Vibrate(bb::VibrateType::Strong);
  // A value cast from 7 gets the same 100 as Strong.
  bb::Vibrator::Vibrate(static_cast<bb::VibrateType>(7));
  bb::Vibrator::StandardVibrate();
  EXPECT_EQ(durations, (std::vector<int>{50, 100, 100, bb::Vibrator::StandardMilliseconds}));

  // Emptied so that the check below sees only calls made with the switch off.
  durations.clear();
  auto& settings = GameObject::Create("AudioManager").AddComponent<bb::AudioManager>();
  settings.SetVibrateOn(false);
  bb::Vibrator::Vibrate(bb::VibrateType::Weak);
  bb::Vibrator::StandardVibrate();
  EXPECT_TRUE(durations.empty());
  settings.SetVibrateOn(true);
  bb::Vibrator::Vibrate(bb::VibrateType::Weak);
  EXPECT_EQ(durations, (std::vector<int>{50}));
}

}  // namespace
