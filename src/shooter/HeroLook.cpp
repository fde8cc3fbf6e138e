#include "shooter/HeroLook.h"

#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "platform/HatDatabase.h"
#include "shooter/SpriteSheets.h"

namespace shooter {
namespace {

constexpr int CharacterSortingLayer = 3;

}  // namespace

HeroLookParts BuildHeroLook(engine::GameObject& character, const CharacterData& data, int hat,
                            const std::string& gunSheet, float feetOffset, SDL_Renderer* renderer) {
  HeroLookParts parts;
  engine::GameObject& look = engine::GameObject::Create("Look");
  look.transform().SetParent(&character.transform(), false);
  look.transform().localPosition = {0, -feetOffset, 0};
  parts.look = &look;
  auto& sprite = look.AddComponent<engine::SpriteRenderer>();
  sprite.sortingLayer = CharacterSortingLayer;
  auto& animator = look.AddComponent<engine::Animator>();
  const SpriteSheet* idle = SpriteSheets::Find(renderer, data.look + "_Idle");
  for (const char* state : {"Idle", "Run", "Jump", "Fall", "Death"}) {
    if (const SpriteSheet* sheet = SpriteSheets::Find(renderer, data.look + "_" + state)) {
      engine::AnimationClip clip = sheet->Clip(state);
      if (std::string(state) == "Death") clip.loop = false;
      animator.AddState(std::move(clip));
    }
  }
  animator.SetDefaultState("Idle");
  animator.AddTransition({"", "Death", {{"Dead", true}}, "", false});
  animator.AddTransition({"", "Fall", {{"Dead", false}, {"Falling", true}}, "", false});
  animator.AddTransition({"", "Run", {{"Dead", false}, {"Falling", false}, {"Moving", true}}, "", false});
  animator.AddTransition({"", "Idle", {{"Dead", false}, {"Falling", false}, {"Moving", false}}, "", false});
  if (idle && !idle->frames.empty()) sprite.sprite = idle->frames.front();

  if (const CosmeticItem* item = HatDatabase::Instance().HatAt(hat)) {
    engine::GameObject& hatObject = engine::GameObject::Create("Hat");
    hatObject.transform().SetParent(&look.transform(), false);
    hatObject.transform().localPosition = idle ? engine::Vec3(idle->Point("hat")) : engine::Vec3{0, 1.2f, 0};
    auto& hatSprite = hatObject.AddComponent<engine::SpriteRenderer>();
    hatSprite.sortingLayer = CharacterSortingLayer;
    hatSprite.sortingOrder = 2;
    hatSprite.sprite = SpriteSheets::Frame(renderer, item->visualSheet, item->visualFrame);
    parts.hat = &hatObject;
  }
  if (!gunSheet.empty()) {
    engine::GameObject& gun = engine::GameObject::Create("Gun");
    gun.transform().SetParent(&look.transform(), false);
    gun.transform().localPosition = idle ? engine::Vec3(idle->Point("gun")) : engine::Vec3{0.3f, 0.6f, 0};
    auto& gunSprite = gun.AddComponent<engine::SpriteRenderer>();
    gunSprite.sortingLayer = CharacterSortingLayer;
    gunSprite.sortingOrder = 1;
    gunSprite.sprite = SpriteSheets::Frame(renderer, gunSheet);
    parts.gun = &gun;
  }
  return parts;
}

}  // namespace shooter
