#include "match/arena/HitPointTarget.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/WorldText.h"
#include "match/arena/ArenaMatch.h"
#include "platform/EffectPool.h"
#include "platform/MatchContext.h"

namespace bb {

int PowerUpDamage(int value, int powerUps) {
  return static_cast<int>(static_cast<long long>(10 + powerUps) * value / 10);
}

float HitPointTarget::HpFraction() const {
  if (maxHp <= 0) return 0;
  return std::clamp(static_cast<float>(hp_) / static_cast<float>(maxHp), 0.0f, 1.0f);
}

void HitPointTarget::Start() {
  match_.Reset(ArenaMatch::For(gameObject()));
  // Hits that landed before this first frame (a late joiner replays them as the copy is made) come off
  // the full bar, unless the driver's own count arrived meanwhile and already holds them.
  if (!started_ && !hpKnown_) hp_ = std::max(0, maxHp - earlyDamage_);
  hpKnown_ = true;
  started_ = true;
  Refresh();
}

void HitPointTarget::ApplyDamage(int value, int powerUps) {
  if (MatchContext* context = MatchContext::For(gameObject()))
    context->SendCall(gameObject(), HurtCall(), net::CallTarget::AllBuffered,
                      {net::Value(value), net::Value(powerUps)});
}

void HitPointTarget::Hurt(int value, int powerUps) {
  ArenaMatch* match = Match();
  if (match && match->IsGameOver()) return;
  const int damage = PowerUpDamage(value, powerUps);
  if (damage > 0) {
    if (hpKnown_) hp_ = std::max(0, hp_ - damage);
    else earlyDamage_ += damage;
  }
  if (!match || match->DamagePopups()) {
    if (shooter::EffectPool* effects = match ? match->Effects() : nullptr) {
      engine::Vec3 at = hpText ? hpText->transform().position() : transform().position();
      effects->SpawnDamagePopup(at, damage);
    }
  }
  OnHurt(damage);
}

void HitPointTarget::UpdateOthers(int hp, const net::CallInfo& info) {
  if (!SentByMaster(gameObject(), info)) return;
  hp_ = hp;
  hpKnown_ = true;
}

void HitPointTarget::Update() {
  Refresh();
  if (removed_) return;
  if (!isDead_) {
    if (hp_ > 0) return;
    isDead_ = true;
    OnBreak();
  }
  MatchContext* context = MatchContext::For(gameObject());
  const bool inRoom = context && context->InRoom();
  const bool sceneView = context && net::SceneViewIds::IsSceneView(context->ViewIdOf(gameObject()));
  if (inRoom && context->Drives(gameObject())) {
    removed_ = true;
    OnBrokenByDriver();
    context->SendCall(gameObject(), UpdateCall(), net::CallTarget::AllBuffered, {net::Value(hp_)});
    // A room object leaves the room (every copy goes with it); the room keeps no record of a scene's view,
    // so each client removes its own when it sees the break.
    if (sceneView || !context->Destroy(gameObject())) engine::GameObject::Destroy(gameObject());
  } else if (sceneView || !inRoom) {
    removed_ = true;
    engine::GameObject::Destroy(gameObject());
  }
  // A copy of a room object waits for the room to remove it; should this client come to drive it first
  // (the master left), it finishes the break itself on a later frame.
}

void HitPointTarget::OnStreamWrite(net::StreamWriter& stream) { stream.Send(hp_); }

void HitPointTarget::OnStreamRead(net::StreamReader& stream) {
  const int hp = stream.Receive<int>(hp_);
  if (stream.failed()) return;
  hp_ = hp;
  hpKnown_ = true;
}

void HitPointTarget::Refresh() {
  if (hpText) hpText->text = std::to_string(hp_);
  if (hpFill) {
    hpFill->transform().localScale.x = HpFraction();
  }
}

ArenaMatch* HitPointTarget::Match() const { return started_ ? match_.Get() : ArenaMatch::For(gameObject()); }

}  // namespace bb
