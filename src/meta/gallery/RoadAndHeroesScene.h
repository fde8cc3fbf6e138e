#pragma once
// The developer scene "RoadAndHeroes": the trophy road (with the menu's reward reveal after a claim), the
// hero list, the hero view and the new-hero reveal over a sample profile, routed to each other as the menu
// will route them. `burrowbrawl --scene
// RoadAndHeroes`. Keys: T trophy road, H heroes, Escape back, Enter the view's main action (claim, open,
// upgrade, OK), Left/Right scroll the road or move through the heroes, S select, W win a match (+40
// trophies), C coins and tokens. The player's own stored profile is put back when the scene ends.
#include <optional>

#include "data/ProtoDataRecords.h"

namespace bb {

inline constexpr const char* RoadAndHeroesSceneName = "RoadAndHeroes";

struct RoadAndHeroesStart {
  enum class View { Launcher, TrophyRoad, HeroList, Hero, Hats, Reveal };
  View view = View::Launcher;
  HeroType hero = HeroType::ShotGunner;  // for Hero, Hats and Reveal
};

// The sample profile the scene shows: a player part way along the road with one milestone to claim, a
// hero that can be upgraded, one just unlocked and not yet seen, and one still locked; the player wears
// the crown.
class PlayerModel;
PlayerModel SampleRoadAndHeroesProfile();

// Registers the scene with the SceneManager.
void RegisterRoadAndHeroesScene();
// Builds the scene's objects into the active scene with one view open.
void BuildRoadAndHeroes(RoadAndHeroesStart start = {});

}  // namespace bb
