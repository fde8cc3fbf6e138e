/*
 * Hands the characters' questions and reports on to the match controller, and their crate and
 * dummy damage to the arena, giving a neutral answer (null, false, zero or an empty list) when the
 * target is gone. Alongside this it keeps a list that ties a character to its overhead bar and
 * emote bubble. OnCharacterStarted adds the entry after choosing what drives the character, Update
 * refreshes it once a frame or removes it, and BarOf and ShowEmote search it. The entries hold
 * Refs, so an object destroyed elsewhere reads as null and has to be tested before use.
 */
#include "scenes/GameManagerCharacterMatch.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "match/AcidCircle.h"
#include "match/bots/SceneBotSenses.h"
#include "match/character/PlayerController.h"
#include "engine/render/SpriteSheets.h"
#include "match/hud/AmmoPips.h"
#include "match/weapons/Weapon.h"
#include "platform/RoomService.h"
#include "shooter/ItemPickups.h"

namespace bb {
namespace {

// The pips follow the clip of the weapon in hand; a weapon grabbed since gets the dry-shot flash too.
void ShowAmmo(PlayerController& character, AmmoPips& pips) {
  Weapon* weapon = character.curWeapon();
  if (weapon == nullptr) return;
  const FireControl& fire = weapon->FireState();
  pips.Show(weapon->settings.clipSize, fire.ClipAmount(), fire.ClipReloadStatus(), weapon->settings.clipReloadTime);
  // Update comes here each frame, so the hook is set just once for a weapon, when it has none yet.
  // It captures a Ref instead of the reference: a dry shot after the pips are gone then does
  // nothing.
  if (!weapon->onDryShot) {
    weapon->onDryShot = [shown = engine::Ref<AmmoPips>(&pips)] {
      if (AmmoPips* p = shown.get()) p->DryShot();
    };
  }
}

}  // namespace

MatchContext* GameManagerCharacterMatch::context() const { return manager ? manager->context.get() : nullptr; }
bool GameManagerCharacterMatch::GameStarted() const { return manager && manager->GameStarted(); }
bool GameManagerCharacterMatch::IsGameOver() const { return manager && manager->IsGameOver(); }
float GameManagerCharacterMatch::InvulnerabilityDuration() const {
  return manager ? manager->invulnerabilityDuration : 0.0f;
}
bool GameManagerCharacterMatch::DamagePopups() const { return manager && manager->damagePopups; }

PlayerInstance* GameManagerCharacterMatch::GetPlayerInstance(int playerId) {
  return manager ? manager->GetPlayerInstance(playerId) : nullptr;
}

void GameManagerCharacterMatch::AddScore(PlayerInstance& player, int kills, int deaths, int others) {
  if (manager) manager->AddScore(player, kills, deaths, others);
}

void GameManagerCharacterMatch::SomeoneDied(int dying, int killer) {
  if (!manager) return;
  const PlayerInstance* victim = manager->GetPlayerInstance(dying);
  const PlayerInstance* by = manager->GetPlayerInstance(killer);
  // Equal ids mean a death without an opponent. With dying 2 and killer 2 the line blames the zone
  // or a fall; with killer 5 it names player 5, or prints "by 5" when that player has no record.
  engine::Log::Info("Match", "{} down ({})", victim ? victim->playerName : std::to_string(dying),
                    dying == killer ? std::string("the zone or a fall") : by ? "by " + by->playerName : "by " + std::to_string(killer));
  manager->SomeoneDied(dying, killer);
}

void GameManagerCharacterMatch::OwnerDestructibleHit(engine::Vec3 position, engine::Vec2 size, CutShape shape) {
  if (manager) manager->OwnerDestructibleHit(position, size, shape);
}

engine::GameObject* GameManagerCharacterMatch::SpawnPowerUp(engine::Vec3 position) {
  return manager ? manager->SpawnPowerUp(position) : nullptr;
}

const GameMapLayout* GameManagerCharacterMatch::Map() const { return manager ? manager->CurrentMap() : nullptr; }

bool GameManagerCharacterMatch::IsInAcid(engine::Vec2 position) const {
  const GameMap* map = manager ? manager->CurrentMap() : nullptr;
  const AcidCircle* acid = map ? map->acidCircle.get() : nullptr;
  // A match without a map or a zone falls through to false, so nobody there counts as standing in
  // acid. Visibility is tested before the position, which makes a hidden zone harmless wherever it
  // lies.
  return acid != nullptr && acid->IsVisible() && acid->IsInAcid({position.x, position.y, 0});
}

std::optional<BotZone> GameManagerCharacterMatch::Zone() const {
  const GameMap* map = manager ? manager->CurrentMap() : nullptr;
  const AcidCircle* acid = map ? map->acidCircle.get() : nullptr;
  // Same conditions as in IsInAcid, so bots are told of a zone exactly when that test can come out
  // true. The empty optional keeps "no zone" apart from a zone of size zero.
  if (acid == nullptr || !acid->IsVisible()) return std::nullopt;
  return BotZone{acid->transform().position().xy(), acid->GetSideSize()};
}

std::uint64_t GameManagerCharacterMatch::MatchSeed() const {
  MatchContext* ctx = context();
  net::RoomService* room = ctx ? ctx->room() : nullptr;
  // Without a room there is no name to hash, so such matches share the seed 0.
  if (room == nullptr) return 0;
  // FNV-1a: the same on every build and platform, unlike std::hash.
  std::uint64_t hash = 14695981039346656037ull;
  // The cast keeps bytes above 127 equal across platforms: where plain char is signed, 0xC3 would
  // otherwise be sign-extended and flip the upper bits of the hash too. The multiplication is
  // meant to overflow; unsigned arithmetic wraps modulo 2^64, which the standard defines.
  for (const char ch : room->RoomName()) {
    hash ^= static_cast<unsigned char>(ch);
    hash *= 1099511628211ull;
  }
  return hash;
}

bool GameManagerCharacterMatch::DisableAi() const { return manager && manager->DisableAi(); }

shooter::ControlSet* GameManagerCharacterMatch::Controls() const {
  return manager ? manager->ActiveControls() : nullptr;
}

std::vector<engine::GameObject*> GameManagerCharacterMatch::Crates() const {
  return arena ? arena->LiveCrates() : std::vector<engine::GameObject*>{};
}

std::vector<engine::GameObject*> GameManagerCharacterMatch::TutorialDummies() const {
  return arena ? arena->LiveDummies() : std::vector<engine::GameObject*>{};
}

void GameManagerCharacterMatch::DamageCrate(engine::GameObject& crate, int damage, int powerUps) {
  if (arena) arena->DamageCrate(crate, damage, powerUps);
}

void GameManagerCharacterMatch::DamageDummy(engine::GameObject& dummy, int damage, int powerUps) {
  if (arena) arena->DamageDummy(dummy, damage, powerUps);
}

void GameManagerCharacterMatch::OnCharacterStarted(PlayerController& character) {
  const PlayerInstance* record = GetPlayerInstance(character.playerId());
  // isMine alone does not mark the human, so a bot's record that is also mine is ruled out here. A
  // character without a record counts as not local.
  const bool local = record != nullptr && record->isMine && !record->isBot;
  const bool scripted = local && localHumanInput;
  // Scripted input wins over autopilot: with both set, the character takes its records from
  // localHumanInput and DriveByBrain is not called. It must therefore be set before the character
  // starts, since this is where it is read.
  if (scripted) character.input = localHumanInput;
  else if (local && autopilot) character.DriveByBrain(autopilotProfile);
  // Covers the characters a brain drives: bots, and the local human on autopilot unless a script
  // plays it. The senses get their power-up test from here, and a character without that component
  // is left as it is.
  if (character.isBot() || (local && autopilot && !scripted))
    if (auto* senses = character.GetComponent<SceneBotSenses>())
      senses->isPowerUp = [](const engine::GameObject& pickup) {
        return pickup.GetComponent<shooter::PowerUpPickup>() != nullptr;
      };
  MatchHud* hud = manager ? manager->hud.get() : nullptr;
  // A second start of the same character keeps the bar it has, so no two bars lie over each other.
  // Without a HUD there is neither a bar nor a bubble.
  if (hud == nullptr || BarOf(character) != nullptr) return;
  OverheadBar& bar = hud->SpawnFloatingBar(character.gameObject(), record ? record->playerName : std::string(), local);
  bar.SetHealth(character.Hp(), character.MaxHp());
  EmotePopup& emote = EmotePopup::Build(character.gameObject(), local);
  bars_.push_back({engine::Ref<PlayerController>(&character), engine::Ref<OverheadBar>(&bar),
                   engine::Ref<EmotePopup>(&emote)});
  // The HUD outlives a single character, so the hook is set by the first local human and kept for
  // later ones. It goes through the controller, not the character, and does nothing once the
  // controller is gone.
  if (local && !hud->onEmote) {
    hud->onEmote = [owner = manager](int id) {
      if (GameManager* m = owner.get()) m->DoEmote(id);
    };
  }
}

void GameManagerCharacterMatch::OnLocalHumanHurt() {
  if (MatchHud* hud = manager ? manager->hud.get() : nullptr) hud->Hurt(camera);
}

void GameManagerCharacterMatch::ShowEmote(PlayerController& character, int emote) {
  for (const Bar& b : bars_) {
    if (b.character.get() != &character) continue;
    EmotePopup* popup = b.emote.get();
    // The picture sheet sets the range of valid ids: with 8 frames, 0 to 7 are shown while -1 and
    // 8 are dropped. A missing bubble or unknown sheet drops the emote as well.
    const engine::SpriteSheetInfo* pictures = popup ? engine::SpriteSheets::Info(popup->emotes) : nullptr;
    // The id comes from the network.
    if (popup && pictures && emote >= 0 && emote < pictures->frameCount) popup->Emote(emote);
    return;
  }
}

void GameManagerCharacterMatch::OnPowerUpCollected(PlayerController& character) {
  if (MatchHud* hud = manager ? manager->hud.get() : nullptr)
    hud->ShowPowerUpTexts(character.transform().position().xy());
}

OverheadBar* GameManagerCharacterMatch::BarOf(const PlayerController& character) const {
  for (const Bar& b : bars_)
    if (b.character.get() == &character) return b.bar.get();
  return nullptr;
}

void GameManagerCharacterMatch::Update() {
  // A bar follows its character while it lives; a dead or gone character's bar goes with it.
  std::erase_if(bars_, [](Bar& b) {
    PlayerController* c = b.character.get();
    OverheadBar* bar = b.bar.get();
    if (bar == nullptr) return true;
    // The null test has to come before IsDead. The entry holds plain Refs, so erasing it would
    // leave the bar and bubble in the scene; both are destroyed explicitly first.
    if (c == nullptr || c->IsDead()) {
      engine::GameObject::Destroy(bar->gameObject());
      if (EmotePopup* emote = b.emote.get()) engine::GameObject::Destroy(emote->gameObject());
      return true;
    }
    // std::erase_if calls the predicate once for each entry, so the bars that stay are refreshed
    // in the same pass that drops the others. Bars without pips skip the ammunition.
    bar->SetHealth(c->Hp(), c->MaxHp());
    if (AmmoPips* pips = bar->pips.get()) ShowAmmo(*c, *pips);
    return false;
  });
}

}  // namespace bb
