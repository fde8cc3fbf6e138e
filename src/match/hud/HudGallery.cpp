/*
 * Registers two scenes that put the match HUD over a loaded map and play a fixed script on it. The
 * builder creates the map, the canvas, the HUD, a driver and four fighters, and hands the driver
 * references to the parts it will move. From then on the driver's Update does the work: it
 * advances the script clock, fires the one-off events whose time was just crossed, then fills a
 * fresh MatchHudFrame from the clock and the running tallies. An index into Fighters identifies a
 * fighter throughout, with 0 as the local player.
 */
#include "match/hud/HudGallery.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/SpriteSheets.h"
#include "engine/terrain/DestructibleTerrain.h"
#include "engine/ui/UiFactory.h"
#include "match/GameMap.h"
#include "match/GameMapLoader.h"
#include "match/hud/EmotePopup.h"
#include "match/hud/HatMount.h"
#include "match/hud/MatchHud.h"
#include "platform/CharacterData.h"
#include "platform/ControlSet.h"

namespace bb {
namespace {

struct SampleFighter {
  const char* name;
  HeroType hero;
  int hat;
  bool onScreen;
};

// The local player first on screen, then the others; the last four stand off screen.
constexpr std::array<SampleFighter, 8> Fighters{{
    {"Burrower42", HeroType::Rifler, 2, true},
    {"Hazel", HeroType::ShotGunner, 0, true},
    {"Juniper", HeroType::Sniper, 4, true},
    {"Bramble", HeroType::ShotGunner, -1, true},
    {"Thistle", HeroType::Sniper, 6, false},
    {"Clover", HeroType::Rifler, 1, false},
    {"Rowan", HeroType::ShotGunner, 8, false},
    {"Sorrel", HeroType::Rifler, 5, false},
}};
// Where the on-screen fighters stand, in metres across the map (on the ground below), and where the camera
// looks: the open ground in the middle of the sample map, clear of the touch controls.
constexpr std::array<float, 4> StandAt{19.4f, 22.4f, 16.4f, 25.2f};
constexpr engine::Vec2 View{22.0f, 7.8f};
// The search for the ground starts below the floating island.
constexpr float GroundSearchFrom = 11.5f;

const char* GunOf(HeroType hero) {
  switch (hero) {
    case HeroType::ShotGunner: return "Shotgun";
    case HeroType::Sniper: return "SniperRifle";
    default: return "BurstRifle";
  }
}

// Where a point's column first meets the terrain going down, so the sample fighters stand on the ground.
// The terrain's mask exists once the pieces have been built (after the scene's first frame).
engine::Vec2 Ground(engine::Vec2 from, float depth) {
  // Samples downward in steps of 0.05 and returns the last free point, one step above the first
  // solid one: a hit 2.0 below the start gives a point 1.95 below it. When no sample within the
  // depth is solid, the start comes back unchanged.
  const auto terrains = engine::DestructibleTerrain::All();
  auto solid = [&terrains](engine::Vec2 p) {
    return std::any_of(terrains.begin(), terrains.end(),
                       [p](const engine::DestructibleTerrain* t) { return t->IsSolidAt(p); });
  };
  for (float down = 0; down < depth; down += 0.05f) {
    if (solid(from - engine::Vec2{0, down})) return from - engine::Vec2{0, down - 0.05f};
  }
  return from;
}

// Turns a named pixel of a sheet into an offset from its pivot in world units. Image rows count
// downward, so y is subtracted the other way round: with the pivot at (32, 60), a point at (40,
// 30) and 20 pixels per unit, the result is (0.4, 1.5). An unknown sheet or point, or a scale that
// is not positive, gives the fallback.
engine::Vec2 PointOf(const std::string& sheet, const std::string& point, engine::Vec2 fallback) {
  const engine::SpriteSheetInfo* info = engine::SpriteSheets::Info(sheet);
  if (!info || info->pixelsPerUnit <= 0) return fallback;
  auto it = info->points.find(point);
  if (it == info->points.end()) return fallback;
  return {(it->second.x - info->pivotPixels.x) / info->pixelsPerUnit,
          (info->pivotPixels.y - it->second.y) / info->pixelsPerUnit};
}

engine::GameObject& PlaceFighter(const SampleFighter& fighter, const std::string& look, engine::Vec2 at,
                                 bool faceLeft) {
  engine::GameObject& hero = engine::GameObject::Create(fighter.name);
  hero.transform().localPosition = {at.x, at.y, 0};
  // Mirroring goes through the scale of the parent, so the gun and the hat point below turn with
  // the body and their offsets need no left-hand version.
  if (faceLeft) hero.transform().localScale = {-1, 1, 1};
  hero.AddComponent<engine::SpriteRenderer>().sortingOrder = 2;
  hero.AddComponent<engine::Animator>().AddState(engine::SpriteSheets::NamedClip(look + "_Idle", "Idle"));

  const std::string idle = look + "_Idle";
  engine::GameObject& gun = engine::GameObject::Create("Gun");
  gun.transform().SetParent(&hero.transform(), false);
  const engine::Vec2 grip = PointOf(idle, "gun", {0.25f, 0.45f});
  gun.transform().localPosition = {grip.x, grip.y, -0.02f};
  auto& gunSprite = gun.AddComponent<engine::SpriteRenderer>();
  gunSprite.SetSprite(GunOf(fighter.hero));
  gunSprite.sortingOrder = 4;

  engine::GameObject& hatPoint = engine::GameObject::Create("HatPoint");
  hatPoint.transform().SetParent(&hero.transform(), false);
  const engine::Vec2 head = PointOf(idle, "hat", {0.05f, 1.2f});
  hatPoint.transform().localPosition = {head.x, head.y, -0.01f};
  auto& mount = hero.AddComponent<HatMount>();
  mount.hatPoint = hatPoint;
  mount.Refresh(Cosmetics{fighter.hat, -1});
  return hero;
}

// Player ids start at 1, so index 0 becomes id 1, the value Update passes as localPlayerId. The
// index must lie within Fighters, as it is not checked here.
PlayerInstance Record(int index) {
  PlayerInstance record;
  record.playerID = index + 1;
  record.playerName = Fighters[static_cast<std::size_t>(index)].name;
  record.heroType = Fighters[static_cast<std::size_t>(index)].hero;
  record.isMine = index == 0;
  record.isBot = index != 0;
  return record;
}

// Plays the sample match on the HUD. Events happen once, when the script time passes them.
class HudGalleryDriver : public engine::Cloneable<HudGalleryDriver> {
 public:
  engine::Ref<MatchHud> hud;
  // These three lists run parallel to the first four entries of Fighters. The other four have no
  // object in the scene, which is why Bar and Emote check the index before using it.
  std::vector<engine::Ref<engine::GameObject>> heroes;
  std::vector<engine::Ref<OverheadBar>> bars;
  std::vector<engine::Ref<EmotePopup>> emotes;
  engine::Vec2 powerUpAt;
  float now = 0;
  bool timed = false;
  // The map's vertical bounds: fighters are created at the top, and the bottom limits how far down
  // the search for ground goes.
  float top = 0;
  float bottom = 0;

  void Update() override {
    MatchHud* view = hud.get();
    if (!view) return;
    // The terrain's mask is built at its first physics step, which may come a frame or two after the scene.
    const auto terrains = engine::DestructibleTerrain::All();
    // The test for an empty list is needed because all_of is true for no elements, which would use
    // up the single grounding pass before any terrain exists.
    const bool terrainBuilt =
        !terrains.empty() &&
        std::all_of(terrains.begin(), terrains.end(), [](const engine::DestructibleTerrain* t) { return t->piece(); });
    // Runs once. Fighters keep their x and z and only drop to the ground; the power-up text is
    // then placed relative to where the local fighter ended up.
    if (!grounded_ && terrainBuilt) {
      grounded_ = true;
      for (const engine::Ref<engine::GameObject>& hero : heroes) {
        if (!hero) continue;
        const engine::Vec3 at = hero->transform().localPosition;
        const engine::Vec2 feet = Ground({at.x, GroundSearchFrom}, GroundSearchFrom - bottom);
        hero->transform().localPosition = {feet.x, feet.y, at.z};
      }
      if (!heroes.empty() && heroes[0]) powerUpAt = heroes[0]->transform().position().xy() + engine::Vec2{1.3f, 0.8f};
    }
    // Each event fires in the one frame whose interval (before, now] holds its time. Going from
    // 4.58 to 4.61 fires the 4.6 event, and the next frame starts at 4.61 and no longer includes
    // it. The lambda copies first_ because the flag is cleared right after.
    const float before = now;
    now += engine::Time::deltaTime();
    // The first frame catches up on everything the script passed before its start.
    auto passes = [before, first = first_, this](float t) { return (first && t <= now) || (before < t && t <= now); };
    first_ = false;

    // The kills stay in script order, since a late start runs them all in one frame and the chain
    // has to grow 1, 2 in the same way as in normal play.
    if (passes(4.6f)) Kill(4, 0);
    if (passes(4.9f)) Kill(5, 0);
    if (passes(5.0f)) Emote(1, 0);
    if (passes(5.6f)) Kill(6, 1);
    if (passes(5.9f)) Emote(0, 2);
    if (passes(6.0f)) view->ShowPowerUpTexts(powerUpAt);
    if (passes(8.0f)) {
      view->Hurt();
      Bar(0, 68, 100, 0, 50);
    }
    if (passes(7.0f)) {
      if (OverheadBar* own = bars.empty() ? nullptr : bars[0].get(); own && own->pips) own->pips->DryShot();
    }
    Ammo();
    // The pretended throw happens at 5.5, so with a load time of 4 the timer reaches its end at
    // 9.5.
    view->SetGrenadeCooldown(now - 5.5f, 4.0f);

    MatchHudFrame frame;
    frame.mapType = timed ? GameMapType::Default : GameMapType::BattleRoyale;
    frame.countdownStarted = now >= 1;
    // Runs from 3 when the countdown starts at 1 down to 0 when the fight starts at 4.
    frame.countdown = 4 - now;
    frame.gameStarted = now >= 4;
    frame.hasStartTime = now >= 4;
    frame.gameLength = 130;
    // Match time counts from the fight, not from the scene: at script time 10.5 the match has run
    // 6.5 of its 130 seconds, and the cast cuts the remaining 123.5 to 123.
    frame.elapsedTime = frame.gameStarted ? now - 4.0 : 0;
    frame.remainingGameTime = static_cast<int>(frame.gameLength - frame.elapsedTime);
    // Counts only deaths played by the script, so it falls from 8 to 5; the sample deaths set
    // below do not enter into it.
    frame.livingCharacters = static_cast<int>(Fighters.size()) - kills_;
    frame.localMultikill = multikill_;
    for (const SampleFighter& f : Fighters) frame.lineup.push_back({f.name, f.hero, &f == &Fighters[0]});
    for (std::size_t i = 0; i < Fighters.size(); ++i) {
      PlayerInstance record = Record(static_cast<int>(i));
      record.kills = kills[i];
      record.deaths = deaths[i];
      record.otherScore = bonus[i];
      frame.scores.push_back(record);
    }
    frame.scoreboardHeld = now >= 10 && now < 12;
    frame.rankedFirstName = Fighters[0].name;
    // The last survivor: the rankings arrive with the local player first.
    frame.isGameOver = now >= 14;
    frame.localPlayerId = 1;
    // These are player ids, not indices. The front one is the winner, and the script's victims 5,
    // 6 and 7 stand in reverse order of their deaths.
    if (frame.isGameOver) frame.playerRankings = {1, 3, 2, 4, 7, 6, 5, 8};
    view->Apply(frame);

    if (now >= 9 && !timed) {
      // Counts down from 10 at script time 9; max holds it at 0 once the clock passes 19.
      view->SetHint("Safe area shrinking in " + std::to_string(std::max(0, static_cast<int>(19 - now))) +
                    " seconds...");
    }
  }

  // Public because the builder also sets the opening values through it. An index past the end of
  // the list, or a bar that is gone, is ignored.
  void Bar(int index, int hp, int maxHp, int shield, int maxShield) {
    if (OverheadBar* bar =
            index < static_cast<int>(bars.size()) ? bars[static_cast<std::size_t>(index)].get() : nullptr) {
      bar->SetHealth(hp, maxHp);
      bar->SetShield(shield, maxShield);
    }
  }

 private:
  // Updates the tallies before telling the HUD, so the chain passed along already includes this
  // kill. The chain is not reset anywhere, so localMultikill stays at 2 after the second kill.
  void Kill(int dying, int killer) {
    ++kills_;
    if (killer == 0) ++multikill_;
    ++kills[static_cast<std::size_t>(killer)];
    ++deaths[static_cast<std::size_t>(dying)];
    // A chain of n reads row n - 1, so the local player's second kill takes its bonus from row 1.
    // The table therefore needs at least two rows.
    if (killer == 0 && multikill_ >= 2) bonus[0] += hud->multiKillMessages[1].bonusScore;
    hud->SomeoneKilledSomeone(Record(dying), Record(killer), multikill_);
  }
  void Emote(int fighter, int id) {
    if (EmotePopup* popup =
            fighter < static_cast<int>(emotes.size()) ? emotes[static_cast<std::size_t>(fighter)].get() : nullptr) {
      popup->Emote(id);
    }
  }
  // Clip of 5: shots at 4.6 and 4.9, a burst emptying it by 6.8 (the dry shot follows at 7), one round back
  // every 1.5 s.
  void Ammo() {
    OverheadBar* own = bars.empty() ? nullptr : bars[0].get();
    if (!own || !own->pips) return;
    // The rounds are worked out afresh from the clock, with later tests overriding earlier ones,
    // so a start at any script time shows the right count.
    int rounds = 5;
    float reloadStart = 0;
    if (now >= 4.6f) {
      rounds = 4;
      reloadStart = 4.6f;
    }
    if (now >= 4.9f) rounds = 3;
    if (now >= 6.4f) rounds = 1;
    if (now >= 6.8f) rounds = 0;
    if (now >= 8.3f) rounds = 1;
    // Reload progress repeats every 1.5 seconds from the first shot: at 6.8 it is 2.2 mod 1.5, or
    // 0.7. A full clip shows no progress.
    const float status = rounds < 5 ? std::fmod(now - reloadStart, 1.5f) : 0;
    own->pips->Show(5, rounds, status, 1.5f);
  }

  // The sample scores: a few kills before the match, the script's on top.
  std::array<int, Fighters.size()> kills{1, 2, 0, 3, 0, 1, 0, 0};
  // Sample kills and deaths both add up to 7; change them together to keep the score board
  // consistent.
  std::array<int, Fighters.size()> deaths{0, 1, 1, 0, 2, 1, 1, 1};
  std::array<int, Fighters.size()> bonus{0, 0, 0, 0, 0, 0, 0, 0};
  bool first_ = true;
  bool grounded_ = false;
  int kills_ = 0;
  int multikill_ = 0;
};

}  // namespace

void BuildHudGallery(const HudGalleryOptions& options) {
  GameMapLayout layout;
  try {
    // Loading comes before anything is created, so a map that fails leaves the scene without half
    // of a gallery.
    layout = GameMapLoader::Load(options.map);
  } catch (const MapLoadError& e) {
    engine::Log::Error("HudGallery", "cannot read {}: {}", options.map, e.what());
    return;
  }
  const GameMap& map = GameMap::Create(layout);

  std::vector<shooter::CharacterData> looks;
  try {
    looks = shooter::LoadCharacterDatas();
  } catch (const std::exception& e) {
    // Unlike a missing map, this does not end the build: the list stays empty and lookOf supplies
    // its fixed look.
    engine::Log::Error("HudGallery", "no hero looks: {}", e.what());
  }
  auto lookOf = [&looks](HeroType hero) {
    const shooter::CharacterData* data = shooter::FindCharacterData(looks, static_cast<int>(hero));
    return data ? data->look : std::string("Mottlewhisk");
  };

  engine::GameObject& canvas = engine::UiFactory::Canvas("HudCanvas");
  // The controls first, so the HUD (the lineup above all) draws over them.
  shooter::ControlSet* set = options.controls ? options.controls(canvas) : nullptr;
  MatchHud& hud = MatchHud::Build(canvas);
  if (set) hud.controls = *set;
  hud.ShowGrenadeButton(true);

  auto& driver = engine::GameObject::Create("HudGalleryDriver").AddComponent<HudGalleryDriver>();
  driver.hud = hud;
  driver.now = options.startSeconds;
  driver.timed = options.timed;
  driver.top = map.BoundsMax().y;
  driver.bottom = map.BoundsMin().y;

  for (std::size_t i = 0; i < StandAt.size(); ++i) {
    const SampleFighter& fighter = Fighters[i];
    // The terrain cannot be searched yet, so fighters wait at the top of the map until the driver
    // grounds them. Indices 1 and 3 stand furthest right and face left, toward the others.
    engine::GameObject& hero = PlaceFighter(fighter, lookOf(fighter.hero), {StandAt[i], driver.top}, i == 1 || i == 3);
    driver.heroes.push_back(hero);
    OverheadBar& bar = hud.SpawnFloatingBar(hero, fighter.name, i == 0);
    driver.bars.push_back(bar);
    driver.emotes.push_back(EmotePopup::Build(hero, i == 0));
  }
  // Must follow the loop, since Bar does nothing for an index that has no bar yet.
  driver.Bar(0, 100, 100, 0, 50);
  driver.Bar(1, 45, 100, 0, 50);
  driver.Bar(2, 80, 100, 35, 50);
  driver.Bar(3, 100, 120, 0, 50);

  engine::GameObject& cameraObject = engine::GameObject::Create("Main Camera");
  cameraObject.transform().localPosition = {View.x, View.y, -10};
  auto& camera = cameraObject.AddComponent<engine::Camera>();
  camera.orthographicSize = 6;
  camera.backgroundColor = engine::Color::FromBytes(150, 200, 235);
}

void RegisterHudGallery(HudGalleryOptions options) {
  // The options are captured by value because the scene is built later, after this function's
  // parameter is gone.
  engine::SceneManager::Register(HudGallerySceneName, [options] { BuildHudGallery(options); });
  HudGalleryOptions timed = options;
  timed.timed = true;
  engine::SceneManager::Register(HudGalleryTimedSceneName, [timed] { BuildHudGallery(timed); });
}

}  // namespace bb
