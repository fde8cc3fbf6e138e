/*
 * Builds the weapons range's screen and keeps it current. Build creates the nodes once and stores
 * references to those that change; Update then reads the keys, follows the hero and refreshes the
 * panel, in that order, so a switch made by key reaches the panel in the same frame. Keys and
 * buttons both go through PickHero and StepLevel to the match's SwitchHero, which clamps hero and
 * level. Pictures are swapped only when the hero or gun differs from the one last shown.
 */
#include "sandbox/WeaponsRangeHud.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>

#include <fmt/format.h>

#include "data/ProtoData.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFactory.h"
#include "match/hud/HudStyle.h"
#include "match/hud/OverheadBar.h"
#include "match/character/PlayerController.h"
#include "match/weapons/Weapon.h"
#include "platform/CharacterData.h"
#include "platform/WeaponData.h"
#include "sandbox/WeaponsRangeMatch.h"

namespace shooter {
namespace {

// ReadKeys handles only the hero and level keys named here; a change to those must be made in both
// places.
constexpr const char* Keys =
    "1 2 3 hero   ·   + - level   ·   Return shoot\n"
    "A D walk   ·   S W dig   ·   Space jump, hold to fly";
constexpr const char* SelectedButton = "ButtonOrange";
constexpr const char* OtherButton = "ButtonBlue";

// Pins the node to a single point of its parent, so it keeps its size when the parent is resized.
// Anchor and pivot {0, 1} with position {28, -28} put its top left corner 28 right of and 28 below
// the parent's. The node must have a RectTransform.
void Anchor(engine::GameObject& node, engine::Vec2 anchor, engine::Vec2 pivot, engine::Vec2 position) {
  auto* rect = node.GetComponent<engine::RectTransform>();
  rect->anchorMin = rect->anchorMax = anchor;
  rect->pivot = pivot;
  rect->anchoredPosition = position;
}

engine::Text* TextOf(engine::GameObject& node) { return node.GetComponent<engine::Text>(); }

// "BurstRifle" as a player reads it: "Burst Rifle".
std::string Spaced(const std::string& name) {
  std::string out;
  for (std::size_t i = 0; i < name.size(); ++i) {
    // A space goes in only where a capital follows a character that is not one, so a run of
    // capitals stays together. The cast is needed because isupper is undefined for negative char
    // values.
    if (i > 0 && std::isupper(static_cast<unsigned char>(name[i])) && !std::isupper(static_cast<unsigned char>(name[i - 1])))
      out += ' ';
    out += name[i];
  }
  return out;
}

const CharacterData* LookOf(int heroType) {
  // Loaded on the first call and kept until the program ends, so a pointer into the list stays
  // valid between frames.
  static const std::vector<CharacterData> looks = LoadCharacterDatas();
  return FindCharacterData(looks, heroType);
}

const WeaponData* GunData(const std::string& name) {
  static const std::vector<WeaponData> guns = LoadWeaponDatas();
  return FindWeaponData(guns, name);
}

// What one pull of the trigger does with this gun: "14 x 5 pellets", "18 x 3-round burst", "62 a shot".
std::string TriggerLine(const bb::WeaponSettings& s) {
  // Pellets are tested first, so a gun with both several pellets and a burst is described by its
  // pellets. The damage is that of one projectile, not the total.
  if (s.numberOfProjectilesPerShot > 1) return fmt::format("{} x {} pellets", s.damage, s.numberOfProjectilesPerShot);
  if (s.numberOfProjectilesPerBurst > 1) return fmt::format("{} x {}-round burst", s.damage, s.numberOfProjectilesPerBurst);
  return fmt::format("{} a shot", s.damage);
}

engine::GameObject& RangeButton(const std::string& name, engine::GameObject& parent, engine::Vec2 position,
                                engine::Vec2 size, const std::string& label, const std::string& picture) {
  engine::GameObject& button = engine::UiFactory::Button(name, parent, position, size, label, bb::HudPlateFallback);
  bb::SetHudPicture(*button.GetComponent<engine::Image>(), picture);
  if (engine::Transform* text = button.transform().Find("Label"))
    if (auto* t = text->gameObject().GetComponent<engine::Text>()) {
      t->outlineWidth = 4;
      t->outlineColor = bb::HudInk;
    }
  return button;
}

}  // namespace

// Describes the clip and the round being reloaded. With 2 of 4 rounds left and 0.5 s done of a 2 s
// reload it gives "Clip 2/4   reloading 25%   2.0 s a round".
std::string WeaponsRangeHud::ClipLine() const {
  bb::PlayerController* hero = match ? match->Hero() : nullptr;
  bb::Weapon* gun = hero ? hero->curWeapon() : nullptr;
  if (gun == nullptr) return "No gun";
  const bb::FireControl& fire = gun->FireState();
  const int size = gun->settings.clipSize;
  const int left = fire.ClipAmount();
  std::string line = fmt::format("Clip {}/{}", left, size);
  if (left >= size) return line + "   ready";
  // A reload time of zero counts as finished instead of dividing by zero.
  const float reload = gun->settings.clipReloadTime > 0 ? fire.ClipReloadStatus() / gun->settings.clipReloadTime : 1;
  // Held at 99 at most, so the line does not claim 100% while a round is still missing.
  const int percent = std::clamp(static_cast<int>(reload * 100), 0, 99);
  return line + fmt::format("   reloading {}%   {:.1f} s a round", percent, gun->settings.clipReloadTime);
}

// Damage adds up the full strength of the hits, even when a target had fewer hit points left.
std::string WeaponsRangeHud::StatsLine() const {
  if (!match) return {};
  const RangeStats& s = match->Stats();
  return fmt::format("Shots {}    Hits {}    Damage {}", s.shots, s.hits, s.damage);
}

void WeaponsRangeHud::PickHero(int heroType) {
  if (WeaponsRangeMatch* range = match.get()) range->SwitchHero(heroType, range->level);
}

// At level 1 a step of -1 asks for 0, which SwitchHero clamps back to 1; with a character present
// nothing has changed then, so the character and the counts stay.
void WeaponsRangeHud::StepLevel(int step) {
  if (WeaponsRangeMatch* range = match.get()) range->SwitchHero(range->heroType, range->level + step);
}

void WeaponsRangeHud::Update() {
  ReadKeys();
  FollowHero();
  Show();
}

void WeaponsRangeHud::ReadKeys() {
  using engine::Input;
  const SDL_Scancode heroKeys[3][2] = {{SDL_SCANCODE_1, SDL_SCANCODE_KP_1},
                                       {SDL_SCANCODE_2, SDL_SCANCODE_KP_2},
                                       {SDL_SCANCODE_3, SDL_SCANCODE_KP_3}};
  for (int i = 0; i < 3; ++i)
    if (Input::GetKeyDown(heroKeys[i][0]) || Input::GetKeyDown(heroKeys[i][1])) PickHero(i);
  // Scancodes name physical keys: the main row's plus shares the equals key on a US layout, so it
  // works without Shift.
  if (Input::GetKeyDown(SDL_SCANCODE_EQUALS) || Input::GetKeyDown(SDL_SCANCODE_KP_PLUS)) StepLevel(+1);
  if (Input::GetKeyDown(SDL_SCANCODE_MINUS) || Input::GetKeyDown(SDL_SCANCODE_KP_MINUS)) StepLevel(-1);
}

void WeaponsRangeHud::FollowHero() {
  bb::PlayerController* hero = match ? match->Hero() : nullptr;
  engine::GameObject* character = hero ? &hero->gameObject() : nullptr;
  // A switch or respawn brings a new character object, and the bar belongs to one character, so it
  // is built anew. barCharacter_ is set only once a bar exists: while floating is unset, the build
  // is tried again next frame.
  if (character != barCharacter_.get()) {
    if (bar_) engine::GameObject::Destroy(bar_->gameObject());
    bar_.Reset();
    barCharacter_.Reset();
    if (character != nullptr && floating) {
      bb::OverheadBar& bar = bb::OverheadBar::Build(*floating, *character);
      // The name comes from the character itself, not from the match's heroType, which already
      // names the next hero during a switch.
      const CharacterData* look = LookOf(hero->currentHeroType);
      bar.Setup(look ? look->name : "", true);
      bar_ = &bar;
      barCharacter_ = character;
    }
  }
  bb::OverheadBar* bar = bar_.get();
  if (hero == nullptr || bar == nullptr) return;
  bar->SetHealth(hero->hp(), hero->maxHealth());
  bar->SetShield(hero->shield, hero->maxShield);
  if (bb::Weapon* gun = hero->curWeapon()) {
    if (bar->pips)
      bar->pips->Show(gun->settings.clipSize, gun->FireState().ClipAmount(), gun->FireState().ClipReloadStatus(),
                      gun->settings.clipReloadTime);
    // Set only when the gun has no handler yet, so one lambda is made per gun and a handler from
    // elsewhere is kept. It holds a reference it tests first, since the gun may fire dry after the
    // bar is gone.
    if (!gun->onDryShot) {
      engine::Ref<bb::OverheadBar> shaken(bar);
      gun->onDryShot = [shaken] {
        if (shaken && shaken->pips) shaken->pips->DryShot();
      };
    }
  }
}

void WeaponsRangeHud::Show() {
  WeaponsRangeMatch* range = match.get();
  if (range == nullptr) return;
  const int heroType = range->heroType;
  // shownHero_ starts at -1, which matches no hero, so the first pass fills in the portrait, name
  // and button colours. heroType changes as soon as a switch is asked for, so the panel can be
  // ahead of the character.
  if (heroType != shownHero_) {
    shownHero_ = heroType;
    const CharacterData* look = LookOf(heroType);
    if (portrait && look) bb::SetHudPicture(*portrait, look->icon);
    if (heroName && look) heroName->text = look->name;
    for (int i = 0; i < 3; ++i)
      if (engine::Image* button = heroButtons[static_cast<std::size_t>(i)].get())
        bb::SetHudPicture(*button, i == heroType ? SelectedButton : OtherButton);
  }
  const std::string level = fmt::format("Level {} / {}", range->level, WeaponsRangeMatch::MaxLevel());
  if (levelText) levelText->text = level;
  if (levelButtonText) levelButtonText->text = fmt::format("Level {}", range->level);
  bb::PlayerController* hero = range->Hero();
  bb::Weapon* gun = hero ? hero->curWeapon() : nullptr;
  // Between characters there is no gun: its name and icon stay as they were, while ClipLine says
  // "No gun".
  if (gun != nullptr) {
    if (gunText) gunText->text = Spaced(gun->settings.name) + "   " + TriggerLine(gun->settings);
    if (gunIcon && gun->settings.name != shownGun_) {
      shownGun_ = gun->settings.name;
      const WeaponData* data = GunData(gun->settings.name);
      if (data && !data->icon.empty()) bb::SetHudPicture(*gunIcon, data->icon, {}, engine::Color::Clear());
    }
  }
  if (clipText) clipText->text = ClipLine();
  if (statsText) statsText->text = StatsLine();
}

// Creates the whole screen under the canvas. Labels that change start out empty and get their text
// from Show on the first update, so the match must be set before then.
WeaponsRangeHud& WeaponsRangeHud::Build(engine::GameObject& canvas, WeaponsRangeMatch& range) {
  engine::GameObject& root = engine::UiFactory::Node("RangeHud", canvas);
  root.GetComponent<engine::RectTransform>()->StretchToParent();
  auto& hud = root.AddComponent<WeaponsRangeHud>();
  hud.match = &range;

  engine::GameObject& floating = engine::UiFactory::Node("FloatingUI", root);
  floating.GetComponent<engine::RectTransform>()->StretchToParent();
  hud.floating = floating;

  // The hero panel, top left.
  engine::GameObject& panel = bb::HudPicture("HeroPanel", root, {}, {740, 260}, "HudPlate");
  Anchor(panel, {0, 1}, {0, 1}, {28, -28});
  engine::GameObject& portrait = bb::HudPicture("Portrait", panel, {-278, 36}, {150, 150}, "HeroIconMottlewhisk");
  portrait.GetComponent<engine::Image>()->preserveAspect = true;
  hud.portrait = portrait.GetComponent<engine::Image>();
  hud.heroName = TextOf(bb::HudLabel("HeroName", panel, {50, 88}, {510, 50}, "", 42, engine::Color::White(),
                                     engine::TextAlign::Left));
  hud.levelText = TextOf(bb::HudLabel("Level", panel, {50, 44}, {510, 40}, "", 30, bb::HudGold, engine::TextAlign::Left));
  engine::GameObject& gunIcon = bb::HudPicture("GunIcon", panel, {-130, -2}, {110, 46}, "BurstRifleIcon", {},
                                               engine::Color::Clear());
  gunIcon.GetComponent<engine::Image>()->preserveAspect = true;
  hud.gunIcon = gunIcon.GetComponent<engine::Image>();
  hud.gunText = TextOf(bb::HudLabel("Gun", panel, {125, -2}, {370, 40}, "", 26, engine::Color::White(),
                                    engine::TextAlign::Left, false));
  hud.clipText = TextOf(bb::HudLabel("Clip", panel, {0, -62}, {680, 36}, "", 27, engine::Color::White(),
                                     engine::TextAlign::Left, false));
  hud.statsText = TextOf(bb::HudLabel("Stats", panel, {0, -102}, {680, 36}, "", 27, bb::HudGold,
                                      engine::TextAlign::Left));

  // The hero buttons and the level row, top right.
  engine::GameObject& picker = engine::UiFactory::Node("HeroPicker", root, {}, {470, 300});
  Anchor(picker, {1, 1}, {1, 1}, {-28, -28});
  // The click listeners capture this reference and test it, so a click after the hud is gone does
  // nothing.
  engine::Ref<WeaponsRangeHud> self(&hud);
  for (int i = 0; i < 3; ++i) {
    const CharacterData* look = LookOf(i);
    // The centres lie at x = -150, 0 and 150; at 136 wide the buttons leave gaps of 14.
    engine::GameObject& button =
        RangeButton("Hero" + std::to_string(i), picker, {-150.0f + 150.0f * i, 70}, {136, 136}, "", OtherButton);
    bb::HudPicture("Icon", button, {0, 6}, {112, 112}, look ? look->icon : "", {}, engine::Color::Clear())
        .GetComponent<engine::Image>()
        ->preserveAspect = true;
    // Hero numbers start at 0 but the keys at 1, so hero 0 is labelled "1", as ReadKeys expects.
    bb::HudLabel("Key", button, {-46, -46}, {40, 40}, std::to_string(i + 1), 30);
    hud.heroButtons[static_cast<std::size_t>(i)] = button.GetComponent<engine::Image>();
    // The index is captured by value, because the loop variable is gone by the time of a click.
    button.GetComponent<engine::Button>()->onClick.AddListener([self, i] {
      if (self) self->PickHero(i);
    });
  }
  engine::GameObject& minus = RangeButton("LevelDown", picker, {-170, -62}, {96, 80}, "-", "ButtonRed");
  minus.GetComponent<engine::Button>()->onClick.AddListener([self] {
    if (self) self->StepLevel(-1);
  });
  engine::GameObject& plus = RangeButton("LevelUp", picker, {170, -62}, {96, 80}, "+", "ButtonGreen");
  plus.GetComponent<engine::Button>()->onClick.AddListener([self] {
    if (self) self->StepLevel(+1);
  });
  engine::GameObject& levelPlate = bb::HudPicture("LevelPlate", picker, {0, -62}, {220, 72}, "HudPlate");
  // Shows the bare level between the two step buttons; levelText in the hero panel adds the
  // maximum.
  hud.levelButtonText = TextOf(bb::HudLabel("LevelValue", levelPlate, {}, {210, 60}, "", 34, bb::HudGold));

  // The keys, on a plate at the bottom between the move stick and the action buttons.
  engine::GameObject& keysPlate = bb::HudPicture("KeysPlate", root, {}, {760, 92}, "HudPlate");
  // Fixed to the middle of the bottom edge, then moved 120 left and 24 up.
  Anchor(keysPlate, {0.5f, 0}, {0.5f, 0}, {-120, 24});
  engine::GameObject& keys = bb::HudLabel("Keys", keysPlate, {}, {740, 84}, Keys, 25, engine::Color::White(),
                                          engine::TextAlign::Center, false);
  TextOf(keys)->wrap = true;
  return hud;
}

}  // namespace shooter
