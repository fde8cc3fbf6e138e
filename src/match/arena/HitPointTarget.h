#pragma once
// A networked target with hit points that every weapon can hurt: the power-up crate and the tutorial
// dummy. Damage travels as a buffered call to every client (late joiners replay it), so each copy counts
// the hit points down itself; the driver (the master client for the room's objects and the scene's views)
// alone decides the break: it sends the final hit points to every client, buffered, and removes the object
// from the room. The driver also streams its hit points to the copies.
//
// Damage rule: (1 + 0.1 x powerUps) x value, truncated; only a positive damage counts, and the hit points
// never go below 0. A target breaks once on every client, however many hits arrive after its end.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "match/arena/ArenaMatch.h"
#include "net/engine/NetworkStream.h"
#include "platform/RoomService.h"

namespace engine {
class WorldText;
}

namespace bb {

// The damage of a hit of `value` by an attacker holding `powerUps` power-ups: ten per cent more per
// power-up, truncated toward zero (computed in whole tenths, so 13 for 10 with 3 power-ups, never 12.99...).
int PowerUpDamage(int value, int powerUps);

class HitPointTarget : public engine::Component, public net::NetworkStreamHook {
 public:
  int maxHp = 500;
  // The hit-point number and the bar's fill (scaled along x from its left end); either may be empty.
  engine::Ref<engine::WorldText> hpText;
  engine::Ref<engine::GameObject> hpFill;

  int Hp() const { return hp_; }
  int MaxHp() const { return maxHp; }
  bool IsDead() const { return isDead_; }
  // The bar's fill: hit points over maximum, 0 to 1.
  float HpFraction() const;

  // Any client: sends the hurt call to every client, buffered. Weapons call it through the combat hooks.
  void ApplyDamage(int value, int powerUps);

  void Start() override;
  void Update() override;

  void OnStreamWrite(net::StreamWriter& stream) override;
  void OnStreamRead(net::StreamReader& stream) override;

 protected:
  // The names of this kind's two calls: the hurt (value, powerUps) and the final hit points (hp).
  virtual const char* HurtCall() const = 0;
  virtual const char* UpdateCall() const = 0;
  // On every client as a hit lands (after the hit points changed), with the damage dealt.
  virtual void OnHurt(int /*damage*/) {}
  // On every client when the target breaks (once).
  virtual void OnBreak() {}
  // On the client that drives it, once, before the final call goes out and the target is removed.
  virtual void OnBrokenByDriver() {}

  // The calls' bodies; each kind registers them under its own names.
  void Hurt(int value, int powerUps);
  // Counts only from the master, which drives crates and dummies.
  void UpdateOthers(int hp, const net::CallInfo& info);

 private:
  void Refresh();

 protected:
  // The match this target joined at its start (the scene's, until then).
  ArenaMatch* Match() const;

 private:
  ArenaMatchLink match_;

  int hp_ = 0;
  // Until the first frame the bar is not filled yet: hits add up here and come off it then, unless the
  // driver's hit points (stream or final call) arrive first and are taken as they are.
  bool hpKnown_ = false;
  int earlyDamage_ = 0;
  bool isDead_ = false;
  bool removed_ = false;  // the break is finished here: the final call sent, the removal asked for
  bool started_ = false;
};

}  // namespace bb
