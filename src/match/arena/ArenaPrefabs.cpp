/*
 * Builds the grenade, crate and training dummy from code and registers each builder under its
 * resource name. A builder sets the tag, colliders and sprite, then adds the behaviour component;
 * crates and dummies also get a hit-point display, whose number and fill are handed to that
 * component. Portals have no builder here, only their calls are registered.
 */
#include "match/arena/ArenaPrefabs.h"

#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Animator.h"
#include "engine/render/Color.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/SpriteSheets.h"
#include "engine/render/WorldText.h"
#include "match/arena/Grenade.h"
#include "match/arena/Portal.h"
#include "match/arena/PowerUpCrate.h"
#include "match/arena/TutorialDummyEnemy.h"
#include "match/weapons/CombatHooks.h"

namespace bb {
namespace {

// Characters and effects draw at sorting layer 0 and up; arena objects sit just above the terrain.
constexpr int ArenaSortingLayer = 1;
constexpr float BarWidth = 1.2f;
constexpr float BarHeight = 0.14f;

// Passing false to SetParent keeps the world position out of it: the child's place is set as an
// offset from the parent.
engine::GameObject& Child(engine::GameObject& parent, const char* name, engine::Vec3 local) {
  engine::GameObject& child = engine::GameObject::Create(name);
  child.transform().SetParent(&parent.transform(), false);
  child.transform().localPosition = local;
  return child;
}

void AddSprite(engine::GameObject& object, const std::string& sheet) {
  auto& sprite = object.AddComponent<engine::SpriteRenderer>();
  sprite.sortingLayer = ArenaSortingLayer;
  sprite.SetSprite(sheet);
}

// The hit-point number and bar over a target, `above` metres over its position.
void AddHitPointBar(engine::GameObject& object, HitPointTarget& target, float above) {
  // The number sits 0.35 over the bar: for a crate, whose bar is at 0.95, that is 1.3.
  engine::GameObject& text = Child(object, "HpText", {0, above + 0.35f, 0});
  auto& number = text.AddComponent<engine::WorldText>();
  number.fontSize = 0.35f;
  number.sortingLayer = ArenaSortingLayer + 1;
  target.hpText = engine::Ref<engine::WorldText>(number);

  engine::GameObject& back = Child(object, "HpBack", {0, above, 0});
  auto& backShape = back.AddComponent<engine::ShapeRenderer>();
  // The extra 0.06 leaves a dark rim of 0.03 on each side of the fill.
  backShape.size = {BarWidth + 0.06f, BarHeight + 0.06f};
  backShape.color = engine::Color::FromBytes(20, 20, 28);
  backShape.sortingLayer = ArenaSortingLayer + 1;
  // The fill scales from the bar's left end: its pivot sits there and the shape half a bar to its right.
  engine::GameObject& pivot = Child(object, "HpFill", {-BarWidth / 2, above, 0});
  // With a width of 1.2 the pivot is at -0.6 and the shape 0.6 right of it, so a full bar spans
  // -0.6 to 0.6 and one scaled to half spans -0.6 to 0.
  engine::GameObject& fill = Child(pivot, "HpFillShape", {BarWidth / 2, 0, 0});
  auto& fillShape = fill.AddComponent<engine::ShapeRenderer>();
  fillShape.size = {BarWidth, BarHeight};
  fillShape.color = engine::Color::FromBytes(120, 220, 90);
  // One layer over the backing, which would otherwise compete with the fill for the same place.
  fillShape.sortingLayer = ArenaSortingLayer + 2;
  // The target gets the pivot and not the shape: scaling the shape itself would shrink the bar
  // towards its middle.
  target.hpFill = engine::Ref<engine::GameObject>(pivot);
}

void BuildGrenade(engine::GameObject& object) {
  object.tag = combat_tags::Grenade;
  auto& body = object.AddComponent<engine::Rigidbody2D>();
  // A small, fast body could pass through thin ground between two physics steps; bullet bodies are
  // swept along their path instead.
  body.bullet = true;
  body.angularDrag = 0.5f;
  auto& circle = object.AddComponent<engine::CircleCollider2D>();
  circle.radius = 0.2f;
  circle.bounciness = 0.35f;
  circle.friction = 0.5f;
  circle.density = 2;
  AddSprite(object, "Grenade");
  object.AddComponent<Grenade>();
}

void BuildCrate(engine::GameObject& object) {
  object.tag = combat_tags::Crate;
  auto& box = object.AddComponent<engine::BoxCollider2D>();
  // The box is centred on the object, so its top is at 0.65 and the bar at 0.95 clears it by 0.3.
  box.size = {1.3f, 1.3f};
  AddSprite(object, "Crate");
  auto& crate = object.AddComponent<PowerUpCrate>();
  AddHitPointBar(object, crate, 0.95f);
}

void BuildDummy(engine::GameObject& object) {
  object.tag = combat_tags::TutorialDummy;
  auto& box = object.AddComponent<engine::BoxCollider2D>();
  box.size = {0.9f, 1.7f};
  // Half the height as offset puts the object's position at the dummy's feet: the box runs from 0
  // to 1.7, and the bar at 2.15 is 0.45 over it.
  box.offset = {0, 0.85f};
  AddSprite(object, "TrainingDummy");
  auto& dummy = object.AddComponent<TutorialDummyEnemy>();
  AddHitPointBar(object, dummy, 2.15f);
}

}  // namespace

void RegisterArenaPrefabs() {
  engine::Prefabs::Register(arena_prefabs::Grenade, BuildGrenade);
  engine::Prefabs::Register(arena_prefabs::PowerUpCrate, BuildCrate);
  engine::Prefabs::Register(arena_prefabs::TutorialDummyEnemy, BuildDummy);
  Grenade::RegisterCalls();
  PowerUpCrate::RegisterCalls();
  TutorialDummyEnemy::RegisterCalls();
  Portal::RegisterCalls();
}

}  // namespace bb
