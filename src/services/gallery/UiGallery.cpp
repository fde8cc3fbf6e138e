/*
 * Builds a demo scene of the toolkit in one pass from plain functions. BuildWorld makes the
 * camera, the figures and two inactive templates, and returns the objects needed later through
 * reference parameters; BuildUiGallery then sets up the pool and text services, lays out the
 * canvas part by part and wires the parts together. The order matters: the pool manager must be
 * there before a pool is asked for, and the controls must exist before the shake button is looked
 * up by name. From then on GalleryDriver keeps effects, texts and the frame counter going.
 */
#include "services/gallery/UiGallery.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/SpriteSheets.h"
#include "engine/render/WorldText.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiFader.h"
#include "engine/ui/UiFollowWorld.h"
#include "engine/ui/UiScrollRectExtensions.h"
#include "engine/ui/UiTweens.h"
#include "services/feedback/FloatingText.h"
#include "services/feedback/FloatingTexts.h"
#include "services/feedback/SetCanvasSafeArea.h"
#include "services/pools/PoolManager.h"
#include "services/widgets/JoystickArea.h"
#include "services/widgets/Widgets.h"

namespace bb {
namespace {

using namespace engine;

// Null without a current Application, so the builders can also run where nothing is drawn; they
// test the sprites they get back instead of the renderer.
SDL_Renderer* CurrentRenderer() {
  return Application::HasCurrent() ? Application::Current().renderer() : nullptr;
}

// A sliced picture from the manifest, or a flat colour when there is no picture (windowless runs).
void Skin(GameObject& object, const std::string& sheet, const Color& fallback, Image::Type type = Image::Type::Sliced) {
  auto* image = object.GetComponent<Image>();
  if (!image) return;
  Sprite sprite = SpriteSheets::Frame(CurrentRenderer(), sheet);
  if (sprite.valid()) {
    image->sprite = sprite;
    image->type = type;
    // White leaves the picture's own colours alone; the colour the object was created with would
    // tint it.
    image->color = Color::White();
  } else {
    // The image type is left alone on this path, so callers that need a filled image without a
    // picture set the type themselves.
    image->color = fallback;
  }
}

GameObject& Label(GameObject& parent, Vec2 position, Vec2 size, const std::string& text, float fontSize,
                  TextAlign align = TextAlign::Left, const Color& color = Color::White()) {
  GameObject& label = UiFactory::Text("Label", parent, position, size, text, fontSize, color, align);
  auto* t = label.GetComponent<Text>();
  t->outlineWidth = 2;
  return label;
}

// Drives the moving parts: periodic pooled explosions and floating texts, the frame counter.
class GalleryDriver : public Cloneable<GalleryDriver> {
 public:
  // Only the template's name is used here, as the key of the pool to spawn from.
  Ref<GameObject> effectTemplate;
  Ref<GameObject> target;
  Ref<Text> counter;
  Ref<GameObject> pips;
  // Both times are compared with Time::time() and moved on from the current time, so a long frame
  // causes one late spawn and no burst of missed ones.
  float nextEffect = 0.3f;
  float nextText = 0.2f;
  // Counts text ticks, not effects; its remainders choose the side, offset, number and style
  // below.
  int shown = 0;

  void Update() override {
    float now = Time::time();
    if (now >= nextEffect) {
      nextEffect = now + 0.6f;
      if (PoolManager* pools = PoolManager::Instance()) {
        // Odd ticks put the burst on the right at x 1.7, even ones on the left.
        float x = shown % 2 ? 1.7f : -1.7f;
        pools->Spawn(effectTemplate->name, [x](GameObject& effect) { effect.transform().SetPosition({x, -2.5f, 0}); });
      }
    }
    if (now >= nextText) {
      nextText = now + 0.4f;
      if (FloatingTexts* texts = FloatingTexts::Instance(); texts && target) {
        // The remainder by 4 steps x through -0.4, -0.15, 0.1 and 0.35, which keeps successive
        // texts from covering each other.
        Vec2 at = target->transform().position().xy() + Vec2{0.25f * static_cast<float>(shown % 4) - 0.4f, 1.1f};
        // The number cycles through 10, 15, 20, 25 and 30. With shown at 3 the text is "-25" in
        // the Damage style, 0.35 to the right of the target.
        texts->ShowFloatingText("-" + std::to_string(10 + 5 * (shown % 5)), at, shown % 2 ? "Damage" : "Heal", shown % 2);
      }
      // Advances even when no text could be shown, so the effects above still change sides.
      ++shown;
    }
    if (Text* c = counter.get()) c->text = "Frame " + std::to_string(Time::frameCount());
  }
};

// Fills all three pointers before it returns; the caller uses them without a null test.
void BuildWorld(GameObject*& hero, GameObject*& effectTemplate, GameObject*& floatingTemplate) {
  GameObject& cameraObject = GameObject::Create("Main Camera");
  cameraObject.transform().localPosition = {0, 0, -10};
  auto& camera = cameraObject.AddComponent<Camera>();
  camera.orthographicSize = 5;
  camera.backgroundColor = Color::FromBytes(46, 62, 92);

  GameObject& ground = GameObject::Create("Ground");
  // Centred at y -4.4 and 2 high, the ground has its top edge at y -3.4, the height the hero is
  // placed at.
  ground.transform().localPosition = {0, -4.4f, 5};
  auto& groundShape = ground.AddComponent<ShapeRenderer>();
  groundShape.size = {40, 2};
  groundShape.color = Color::FromBytes(98, 72, 48);

  SDL_Renderer* renderer = CurrentRenderer();
  hero = &GameObject::Create("Hero");
  hero->transform().localPosition = {0, -3.4f, 0};
  auto& heroSprite = hero->AddComponent<SpriteRenderer>();
  heroSprite.sortingOrder = 2;
  auto& animator = hero->AddComponent<Animator>();
  animator.AddState(SpriteSheets::Clip(renderer, "Mottlewhisk_Idle", "Idle"));
  animator.AddState(SpriteSheets::Clip(renderer, "Mottlewhisk_Run", "Run"));
  // The two transitions mirror each other on one flag, so setting Moving below is enough to take
  // the animator from Idle to Run.
  animator.AddTransition({"Idle", "Run", {{"Moving", true}}, "", false});
  animator.AddTransition({"Run", "Idle", {{"Moving", false}}, "", false});
  animator.SetBool("Moving", true);
  // Without a sprite from the animation clips a plain shape marks the hero's place, so the name
  // and the health bar still have something to belong to.
  if (!heroSprite.sprite.valid()) {
    auto& marker = hero->AddComponent<ShapeRenderer>();
    marker.size = {0.8f, 1.2f};
    marker.color = Color::FromBytes(230, 170, 90);
  }

  GameObject& portal = GameObject::Create("Portal");
  portal.transform().localPosition = {3.2f, -2.9f, 1};
  portal.AddComponent<SpriteRenderer>().sortingOrder = 1;
  portal.AddComponent<Animator>().AddState(SpriteSheets::Clip(renderer, "Portal", "Spin"));
  auto& swirl = portal.AddComponent<ParticleEffect>();
  swirl.settings = ParticleEffect::PresetSettings(ParticleEffect::Preset::Portal);
  swirl.sortingOrder = 3;

  GameObject& crate = GameObject::Create("Crate");
  crate.transform().localPosition = {-3.4f, -3.0f, 1};
  crate.AddComponent<SpriteRenderer>().sprite = SpriteSheets::Frame(renderer, "Crate", 0);

  GameObject& name = GameObject::Create("HeroName");
  // With false the local position counts from the hero: 1.9 above y -3.4 puts the name at y -1.5,
  // and it moves along with him.
  name.transform().SetParent(&hero->transform(), false);
  name.transform().localPosition = {0, 1.9f, 0};
  auto& nameText = name.AddComponent<WorldText>();
  nameText.text = "Mottlewhisk";
  nameText.fontSize = 0.3f;
  nameText.sortingOrder = 5;

  // The pooled effect: an explosion burst that switches itself off (back into its pool) when it ends.
  effectTemplate = &GameObject::Create("GalleryExplosion");
  // Switched off before the effect is added, so the template itself never bursts in the scene and
  // its copies rest until the pool hands them out.
  effectTemplate->SetActive(false);
  auto& burst = effectTemplate->AddComponent<ParticleEffect>();
  burst.settings = ParticleEffect::PresetSettings(ParticleEffect::Preset::Explosion);
  burst.sortingOrder = 10;

  floatingTemplate = &GameObject::Create("DamageNumber");
  // Inactive for the same reason: it serves as a pattern for FloatingTexts and isn't meant to be
  // seen.
  floatingTemplate->SetActive(false);
  auto& floatingText = floatingTemplate->AddComponent<WorldText>();
  floatingText.fontSize = 0.45f;
  floatingText.sortingOrder = 20;
  floatingTemplate->AddComponent<FloatingText>().speed = 0.6f;
}

// The layout group places the children, so they are created with an empty position and only their
// sizes matter. The six heights add up to 468, and five gaps of 18 make 558 of the 700 available.
void BuildControlsColumn(GameObject& panel) {
  GameObject& column = UiFactory::Node("Controls", panel, {-700, 60}, {420, 700});
  auto& group = column.AddComponent<VerticalLayoutGroup>();
  group.spacing = 18;
  group.childAlignment = ChildAlignment::UpperCenter;

  GameObject& play = UiFactory::Button("PlayButton", column, {}, {380, 110}, "Play", Color::FromBytes(70, 170, 90));
  Skin(play, "ButtonGreen", Color::FromBytes(70, 170, 90));
  play.AddComponent<PressedButtonTransition>();
  GameObject& disabled = UiFactory::Button("DisabledButton", column, {}, {380, 90}, "Locked", Color::FromBytes(120, 120, 130));
  Skin(disabled, "ButtonGrey", Color::FromBytes(120, 120, 130));
  disabled.GetComponent<Button>()->interactable = false;
  // The object name is a contract: BuildUiGallery finds this button by "ShakeButton" to attach the
  // click handler, and a renamed button would simply do nothing.
  GameObject& shake = UiFactory::Button("ShakeButton", column, {}, {380, 90}, "Dry shot", Color::FromBytes(230, 140, 50));
  Skin(shake, "ButtonOrange", Color::FromBytes(230, 140, 50));
  shake.AddComponent<PressedButtonTransition>();

  // A plain node holds both toggles, so the column treats them as one row; their x offsets count
  // from that node.
  GameObject& toggles = UiFactory::Node("Toggles", column, {}, {380, 70});
  UiFactory::Toggle("MusicToggle", toggles, {-160, 0}, "Music", true);
  UiFactory::Toggle("VibrateToggle", toggles, {40, 0}, "Vibrate", false);
  GameObject& slider = UiFactory::Slider("VolumeSlider", column, {}, {360, 28}, 0.65f);
  // The bar is reached by its child name; a slider without a "Fill" child keeps its default look.
  if (Transform* fill = slider.transform().Find("Fill")) Skin(fill->gameObject(), "BarFillBlue", Color::FromBytes(90, 170, 255));
  UiFactory::InputField("NameField", column, {}, {380, 80}, "Your name");
}

// Hands back the scroll view and the item to bring into view. The target is written only when a
// milestone matches, so the caller passes it in as null.
void BuildTrophyRoad(GameObject& panel, ScrollRect*& scroll, RectTransform*& target) {
  Label(panel, {60, 425}, {900, 56}, "Trophy road (horizontal scroll, fill bars)", 34);
  GameObject& area = UiFactory::ScrollArea("TrophyRoad", panel, {60, 290}, {900, 210}, false);
  Skin(area, "PanelDark", Color::FromBytes(30, 30, 45, 220));
  GameObject& content = UiFactory::ContentOf(area);
  // Must rise strictly: each bar covers the stretch from the previous milestone to its own, and
  // two equal neighbours would divide by zero. Eight items of 200 are wider than the 900 view,
  // which gives the road something to scroll.
  const int milestones[] = {10, 30, 60, 100, 150, 220, 300, 400};
  const int trophies = 35;
  int previous = 0;
  for (int milestone : milestones) {
    GameObject& item = UiFactory::Image("Milestone", content, {}, {200, 180}, Color::FromBytes(60, 70, 110));
    Skin(item, "Slot", Color::FromBytes(60, 70, 110));
    Label(item, {0, 55}, {180, 50}, std::to_string(milestone), 34, TextAlign::Center, Color::FromBytes(255, 220, 90));
    GameObject& icon = UiFactory::Image("Icon", item, {0, 0}, {64, 64}, Color::FromBytes(255, 200, 60));
    // Multiples of 20 get the coin (60, 100, 220, 300, 400), the others the trophy (10, 30, 150).
    Skin(icon, milestone % 20 == 0 ? "Coin" : "Trophy", Color::FromBytes(255, 200, 60), Image::Type::Simple);
    icon.GetComponent<Image>()->preserveAspect = true;
    GameObject& back = UiFactory::Image("BarBack", item, {0, -60}, {170, 26}, Color::FromBytes(20, 20, 30));
    Skin(back, "BarBack", Color::FromBytes(20, 20, 30));
    GameObject& fill = UiFactory::Image("BarFill", back, {}, {170, 26}, Color::FromBytes(255, 190, 40));
    Skin(fill, "BarFillGold", Color::FromBytes(255, 190, 40), Image::Type::Filled);
    auto* fillImage = fill.GetComponent<Image>();
    // Set again because Skin changes the type only when it found a picture; without this line the
    // flat-colour bar would ignore fillAmount.
    fillImage->type = Image::Type::Filled;
    fillImage->fillMethod = Image::FillMethod::Horizontal;
    // Progress within this stretch, not from zero: for milestone 60 it is (35 - 30) / (60 - 30),
    // about 0.17.
    fillImage->fillAmount = static_cast<float>(trophies - previous) / static_cast<float>(milestone - previous);
    // Marks the milestone being worked towards, here 60. The lower bound is inclusive, so exactly
    // 30 trophies would also choose 60 and not 30.
    if (trophies >= previous && trophies < milestone) {
      target = item.GetComponent<RectTransform>();
      item.AddComponent<ScaleUpAndDown>().SetEffectActive(true);
    }
    previous = milestone;
  }
  scroll = area.GetComponent<ScrollRect>();
}

void BuildRoomList(GameObject& panel) {
  Label(panel, {-130, 158}, {520, 46}, "Rooms (vertical scroll)", 30);
  GameObject& list = UiFactory::ScrollArea("RoomList", panel, {-130, 22}, {520, 220}, true);
  Skin(list, "PanelDark", Color::FromBytes(30, 30, 45, 220));
  const char* rooms[] = {"Meadow  3/8", "Canyon  7/8", "Arena  1/8", "Tutorial  0/8", "Meadow  8/8", "Canyon  2/8"};
  // Six rows of 64 come to 384, more than the list's height of 220, so there is something to
  // scroll.
  for (const char* room : rooms) {
    GameObject& row = UiFactory::Image("Room", UiFactory::ContentOf(list), {}, {480, 64}, Color::FromBytes(70, 80, 120));
    Label(row, {10, 0}, {440, 60}, room, 28);
  }
}

void BuildEffectsColumn(GameObject& panel, GameObject*& pipRow) {
  Label(panel, {560, 158}, {420, 46}, "Tweens", 30, TextAlign::Center);
  // Grenade cool-down: a radial fill swept by an endless tween.
  GameObject& cooldownBack = UiFactory::Image("GrenadeBack", panel, {400, 40}, {130, 130}, Color::FromBytes(20, 20, 30, 200));
  Skin(cooldownBack, "Slot", Color::FromBytes(20, 20, 30, 200));
  GameObject& cooldown = UiFactory::Image("GrenadeCooldown", cooldownBack, {}, {110, 110}, Color::FromBytes(110, 200, 255));
  auto* radial = cooldown.GetComponent<Image>();
  // Set by hand because Skin can't name a frame within a sheet, and this one needs "Grenade" from
  // "Icons".
  radial->sprite = SpriteSheets::Frame(CurrentRenderer(), "Icons", "Grenade");
  if (radial->sprite.valid()) radial->color = Color::White();
  radial->type = Image::Type::Filled;
  radial->fillMethod = Image::FillMethod::Radial360;
  radial->fillAmount = 0.25f;
  // The tween drives the fill from 0.25 to 1 through a raw Image pointer. The link to the object's
  // life token is what ends it: an endless tween would otherwise go on writing to a destroyed
  // image.
  Tweener::To<float>([radial] { return radial->fillAmount; }, [radial](const float& v) { radial->fillAmount = v; }, 1, 2)
      ->SetEase(Ease::Linear).SetLoops(Tween::Endless).SetTarget(&cooldown).SetLink(cooldown.lifeToken());
  GameObject& coin = UiFactory::Image("Coin", panel, {560, 40}, {110, 110}, Color::FromBytes(255, 200, 60));
  Skin(coin, "Coin", Color::FromBytes(255, 200, 60), Image::Type::Simple);
  coin.AddComponent<ScaleUpAndDown>().SetEffectActive(true);
  coin.GetComponent<ScaleUpAndDown>()->scalingFactor = 0.2f;
  GameObject& arrow = UiFactory::Image("Arrow", panel, {720, 30}, {90, 90}, Color::FromBytes(120, 230, 120));
  Skin(arrow, "Icons", Color::FromBytes(120, 230, 120), Image::Type::Simple);
  // Replaces the frame Skin took from the sheet with the one named "Arrow".
  arrow.GetComponent<Image>()->sprite = SpriteSheets::Frame(CurrentRenderer(), "Icons", "Arrow");
  // The curve climbs from 0 to 30 at time 0.5 and is back at 0 at time 1; equal ends let it loop
  // without a jump.
  arrow.AddComponent<MoveUpAndDown>().animCurve =
      AnimationCurve({{0, 0, 0, 0}, {0.5f, 30, 0, 0}, {1, 0, 0, 0}}, WrapMode::Loop);

  // Ammunition pips: a dry shot shakes them and flashes them red.
  pipRow = &UiFactory::Node("AmmoPips", panel, {560, -80}, {300, 60});
  auto& row = pipRow->AddComponent<HorizontalLayoutGroup>();
  row.spacing = 10;
  row.childAlignment = ChildAlignment::MiddleCenter;
  // Three full pips and two empty ones. Five widths of 28 and four gaps of 10 take 180 of the
  // row's 300.
  for (int i = 0; i < 5; ++i) {
    GameObject& pip = UiFactory::Image("Pip", *pipRow, {}, {28, 46}, Color::FromBytes(255, 230, 120));
    pip.GetComponent<Image>()->sprite = SpriteSheets::Frame(CurrentRenderer(), "ReloadPip", i < 3 ? "Full" : "Empty");
    if (!pip.GetComponent<Image>()->sprite.valid()) pip.GetComponent<Image>()->color = i < 3 ? Color::FromBytes(255, 230, 120) : Color::FromBytes(80, 80, 90);
  }

  // A panel that fades in with the view fader and appears with a delayed scale.
  GameObject& badge = UiFactory::Image("RewardBadge", panel, {720, -200}, {300, 110}, Color::FromBytes(150, 90, 200));
  Skin(badge, "ButtonPurple", Color::FromBytes(150, 90, 200));
  Label(badge, {}, {280, 100}, "New hero!", 36, TextAlign::Center);
  // Off while the animation is added and configured, so that it starts with these timings and not
  // with its defaults when the badge is switched on.
  badge.SetActive(false);
  auto& appear = badge.AddComponent<AppearAnimation>();
  appear.appearDelay = 0.1f;
  appear.appearDuration = 0.3f;
  badge.SetActive(true);
}

void BuildHud(GameObject& canvas, GameObject& hero) {
  // The move stick, brought to the thumb by its touch area.
  GameObject& area = UiFactory::Image("JoystickArea", canvas, {-660, -330}, {600, 420}, Color::White().WithAlpha(0.04f));
  GameObject& stickObject = UiFactory::Image("MoveStick", area, {0, -20}, {220, 220}, Color::White().WithAlpha(0.35f));
  Skin(stickObject, "JoystickBase", Color::White().WithAlpha(0.35f), Image::Type::Simple);
  // Neither the stick nor the knob takes touches, so they reach the area beneath, where
  // JoystickArea handles them.
  stickObject.GetComponent<Image>()->raycastTarget = false;
  GameObject& knob = UiFactory::Image("Knob", stickObject, {}, {100, 100}, Color::White().WithAlpha(0.8f));
  Skin(knob, "JoystickKnob", Color::White().WithAlpha(0.8f), Image::Type::Simple);
  knob.GetComponent<Image>()->raycastTarget = false;
  auto& stick = stickObject.AddComponent<Joystick>();
  stick.handle = *knob.GetComponent<RectTransform>();
  area.AddComponent<JoystickArea>().joystick = stick;

  // A health bar over the hero, following it through the camera.
  GameObject& bar = UiFactory::Image("HealthBar", canvas, {}, {150, 22}, Color::FromBytes(20, 20, 30));
  Skin(bar, "BarBack", Color::FromBytes(20, 20, 30));
  GameObject& fill = UiFactory::Image("Fill", bar, {}, {150, 22}, Color::FromBytes(90, 220, 90));
  Skin(fill, "BarFillGreen", Color::FromBytes(90, 220, 90), Image::Type::Filled);
  auto* fillImage = fill.GetComponent<Image>();
  // Needed for the flat-colour case, where Skin leaves the type unchanged.
  fillImage->type = Image::Type::Filled;
  fillImage->fillAmount = 0.7f;
  // The offset of 2.35 puts the bar 0.45 above the name, which hangs 1.9 over the hero.
  auto& follow = bar.AddComponent<UiFollowWorld>();
  follow.target = hero;
  follow.worldOffset = {0, 2.35f};
}

}  // namespace

void BuildUiGallery() {
  GameObject* hero = nullptr;
  GameObject* effectTemplate = nullptr;
  GameObject* floatingTemplate = nullptr;
  BuildWorld(hero, effectTemplate, floatingTemplate);

  GameObject& services = GameObject::Create("Services");
  services.AddComponent<PoolManager>();
  // PoolManager is added while the object is active, so its instance is there for the calls below.
  // FloatingTexts is added while it is off, so it wakes only after its template and styles are
  // set.
  services.SetActive(false);
  auto& texts = services.AddComponent<FloatingTexts>();
  texts.floatingTextTemplate = floatingTemplate;
  texts.floatingTextStyles = {{"Damage", Color::FromBytes(255, 90, 70), {0, 0, 0}},
                              {"Heal", Color::FromBytes(120, 255, 120), {0.3f, 0, 0}}};
  services.SetActive(true);
  // The pool has to exist before the driver's first Spawn, which asks for it by the template's
  // name.
  PoolManager::Instance()->CreatePoolIfNotExists(effectTemplate, 4, true, nullptr);

  GameObject& canvas = UiFactory::Canvas("GalleryCanvas");
  GameObject& safe = UiFactory::Node("SafePanel", canvas);
  // With the panel stretched to its parent, the anchors alone decide its edges, which is what
  // SetCanvasSafeArea changes.
  safe.GetComponent<RectTransform>()->StretchToParent();
  safe.AddComponent<SetCanvasSafeArea>();
  GameObject& titleBar = UiFactory::Image("TitleBar", safe, {0, 490}, {1920, 100}, Color::FromBytes(20, 24, 40, 230));
  // The anchors tie the bar to the whole top edge and replace the fixed position and width given
  // above. A sizeDelta of {0, 100} means full width and 100 high, and -50 puts its middle half its
  // height below the edge.
  titleBar.GetComponent<RectTransform>()->anchorMin = {0, 1};
  titleBar.GetComponent<RectTransform>()->anchorMax = {1, 1};
  titleBar.GetComponent<RectTransform>()->sizeDelta = {0, 100};
  titleBar.GetComponent<RectTransform>()->anchoredPosition = {0, -50};
  GameObject& title = Label(titleBar, {-300, 0}, {1200, 90}, "Burrow Brawl UI gallery", 54);
  title.GetComponent<Text>()->bold = true;
  GameObject& counter = Label(titleBar, {760, 0}, {360, 80}, "Frame 0", 32, TextAlign::Right, Color::FromBytes(180, 200, 255));

  // A node of its own, so the fade takes in the columns but not the title bar.
  GameObject& view = UiFactory::Node("GalleryView", safe);
  view.GetComponent<RectTransform>()->StretchToParent();
  UiFader::FadeInSimple(view, 0.25f);

  BuildControlsColumn(view);
  ScrollRect* road = nullptr;
  RectTransform* goal = nullptr;
  BuildTrophyRoad(view, road, goal);
  BuildRoomList(view);
  GameObject* pips = nullptr;
  BuildEffectsColumn(view, pips);
  // Takes the canvas and not the safe panel, so the stick and the health bar are neither inset by
  // the safe area nor faded in.
  BuildHud(canvas, *hero);

  // The goal is null when no milestone lies ahead; the road then stays where it starts.
  if (road && goal) UiScrollRectExtensions::EnsureScrollVisibleHorizontal(*road, *goal, -800);

  GameObject* shake = GameObject::Find("ShakeButton");
  if (shake && pips) {
    // Captured as a Ref, not a pointer: the click can come after the row is destroyed, and the
    // handler then returns at once.
    Ref<GameObject> row(*pips);
    shake->GetComponent<Button>()->onClick.AddListener([row] {
      if (!row) return;
      UiTweens::ShakePosition(*row.get(), 0.4f, {18, 6}, 12, 90);
      for (Transform* child : row->transform().children()) {
        auto* image = child->gameObject().GetComponent<Image>();
        if (!image) continue;
        Color rest = image->color;
        // Each pip has its own sequence, 0.3 to red and 0.1 back to the colour read at the click,
        // together as long as the shake's 0.4.
        auto flash = Tweener::CreateSequence();
        flash->Append(UiTweens::Color(*image, Color::FromBytes(255, 60, 60), 0.3f))
            .Append(UiTweens::Color(*image, rest, 0.1f));
      }
    });
  }

  // Added last, when the objects it refers to exist; its references are filled in before its first
  // Update.
  auto& driver = services.AddComponent<GalleryDriver>();
  driver.effectTemplate = *effectTemplate;
  driver.target = *hero;
  driver.counter = *counter.GetComponent<Text>();
  driver.pips = pips;
}

// Only records the builder under its name; nothing is created until the scene is loaded.
void RegisterUiGallery() { SceneManager::Register(UiGallerySceneName, BuildUiGallery); }

}  // namespace bb
