/*
 * Assembles a character's drawn parts as a small object tree: the look under the character, with
 * the hat and gun under the look. The animator picks the body's picture from three flags that
 * other code sets, while hat and gun get fixed positions from the idle sheet's points. The
 * returned pointers let the caller reach the parts, and hat or gun stays null when it was not
 * built.
 */
#include "shooter/HeroLook.h"

#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "platform/HatDatabase.h"
#include "engine/render/SpriteSheets.h"
#include "shooter/SheetPoints.h"

namespace shooter {
namespace {

constexpr int CharacterSortingLayer = 3;

}  // namespace

HeroLookParts BuildHeroLook(engine::GameObject& character, const CharacterData& data, int hat,
                            const std::string& gunSheet, float feetOffset) {
  HeroLookParts parts;
  engine::GameObject& look = engine::GameObject::Create("Look");
  look.transform().SetParent(&character.transform(), false);
  look.transform().localPosition = {0, -feetOffset, 0};
  parts.look = &look;
  auto& sprite = look.AddComponent<engine::SpriteRenderer>();
  sprite.sortingLayer = CharacterSortingLayer;
  auto& animator = look.AddComponent<engine::Animator>();
  const std::string idle = data.look + "_Idle";
  std::string first;
  for (const char* state : {"Idle", "Run", "Jump", "Fall", "Death"}) {
    engine::AnimationClip clip = engine::SpriteSheets::NamedClip(data.look + "_" + state, state);
    // A hero without a sheet for some state simply lacks that state.
    if (clip.FrameCount() == 0) continue;
    if (std::string(state) == "Death") clip.loop = false;
    // The first sheet found, in the order of the list, is what the sprite shows at the start. It
    // must be copied before the clip is moved away.
    if (first.empty()) first = clip.sheet;
    animator.AddState(std::move(clip));
  }
  animator.SetDefaultState("Idle");
  // The conditions exclude each other, so exactly one of the four transitions fits any mix of
  // flags. Falling and Moving together, with Dead off, match only Fall, and Dead matches only
  // Death whatever the other two say.
  animator.AddTransition({"", "Death", {{"Dead", true}}, "", false});
  animator.AddTransition({"", "Fall", {{"Dead", false}, {"Falling", true}}, "", false});
  animator.AddTransition({"", "Run", {{"Dead", false}, {"Falling", false}, {"Moving", true}}, "", false});
  animator.AddTransition({"", "Idle", {{"Dead", false}, {"Falling", false}, {"Moving", false}}, "", false});
  sprite.SetSprite(first);

  if (const CosmeticItem* item = HatDatabase::Instance().HatAt(hat)) {
    engine::GameObject& hatObject = engine::GameObject::Create("Hat");
    hatObject.transform().SetParent(&look.transform(), false);
    // Measured from the feet, as the look's origin is there. With a feetOffset of 0.9, the
    // fallback height of 1.2 lies 0.3 above the character's origin.
    hatObject.transform().localPosition = SheetPoints::Find(idle, "hat").value_or(engine::Vec2{0, 1.2f});
    auto& hatSprite = hatObject.AddComponent<engine::SpriteRenderer>();
    hatSprite.sortingLayer = CharacterSortingLayer;
    hatSprite.sortingOrder = 2;
    hatSprite.SetSprite(item->visualSheet, item->visualFrame);
    parts.hat = &hatObject;
  }
  if (!gunSheet.empty()) {
    engine::GameObject& gun = engine::GameObject::Create("Gun");
    gun.transform().SetParent(&look.transform(), false);
    gun.transform().localPosition = SheetPoints::Find(idle, "gun").value_or(engine::Vec2{0.3f, 0.6f});
    auto& gunSprite = gun.AddComponent<engine::SpriteRenderer>();
    gunSprite.sortingLayer = CharacterSortingLayer;
    // Below the hat's order of 2 in the same layer, so the hat is drawn over the gun.
    gunSprite.sortingOrder = 1;
    gunSprite.SetSprite(gunSheet);
    parts.gun = &gun;
  }
  return parts;
}

}  // namespace shooter
