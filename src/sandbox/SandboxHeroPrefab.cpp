// The sandbox's hero: a capsule body on the template's movement, the jump pack's flame and the driver that
// runs on the controls' records. The looks it can switch between are the template's character data.
#include <cassert>

#include "engine/core/Prefabs.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "shooter/CharacterMovement.h"
#include "sandbox/SandboxHero.h"
#include "sandbox/SandboxPrefabs.h"

namespace shooter {
namespace {

constexpr float BodyWidth = 0.8f;
constexpr float BodyHeight = 1.5f;

}  // namespace

void RegisterSandboxHeroPrefab() {
  engine::Prefabs::Register(SandboxPrefabNames::Hero, [](engine::GameObject& hero) {
    hero.tag = "Player";
    auto& body = hero.AddComponent<engine::Rigidbody2D>();
    body.SetConstraints(engine::FreezeRotation);
    auto& capsule = hero.AddComponent<engine::CapsuleCollider2D>();
    capsule.size = {BodyWidth, BodyHeight};
    capsule.friction = 0;
    // The driver goes before the movement: each fixed step it takes its record first, so the movement walks
    // on that step's input.
    auto& driver = hero.AddComponent<SandboxHero>();
    hero.AddComponent<CharacterMovement>();
    engine::GameObject* flame = engine::Prefabs::Instantiate(SandboxPrefabNames::JetpackFlame);
    if (flame) {
      flame->transform().SetParent(&hero.transform(), false);
      flame->transform().localPosition = {-0.25f, -0.2f, 0};
    }
    driver.jetpackEffect = flame;
    driver.characters = LoadCharacterDatas();
    driver.feetOffset = BodyHeight / 2;
  });
}

engine::GameObject& PlaceSandboxHero(engine::Vec2 feet, const CharacterData& data, int hat, ControlSet& controls) {
  const float halfHeight = BodyHeight / 2;
  engine::GameObject* hero =
      engine::Prefabs::Instantiate(SandboxPrefabNames::Hero, {feet.x, feet.y + halfHeight + 0.05f, 0});
  assert(hero && "call RegisterSandboxPrefabs() before placing the sandbox's hero");
  hero->name = "Hero";
  if (auto* movement = hero->GetComponent<CharacterMovement>()) {
    movement->moveSpeed = data.moveSpeed;
    movement->jumpForce = data.jumpForce;
  }
  auto* driver = hero->GetComponent<SandboxHero>();
  driver->hat = hat;
  driver->controls = engine::Ref<ControlSet>(&controls);
  driver->input = engine::Ref<InputSource>(&controls);
  driver->SwitchHero(data);
  return *hero;
}

}  // namespace shooter
