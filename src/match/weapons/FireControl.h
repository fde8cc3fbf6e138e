#pragma once
// The trigger side of a weapon, run on the client that owns the character, one step at a time with plain
// inputs (so the character can feed it from its per-step input record, a bot or a recording). In each step,
// in order: readiness refills at the rate of fire; a running burst fires its next shot when ready; the clip
// regains a round every clipReloadTime seconds while it is not full; then, if not bursting and the trigger
// is down, a burst starts (burst weapons: one round pays for the whole burst) or, when ready, a single shot
// is taken, or, with an empty clip or reserve, a dry shot: its click, shake and flash come once per pull.
//
// The clip's reload timer keeps running between shots; only a shot taken from a full clip restarts it, so
// the first round comes back clipReloadTime after that shot.
#include "engine/core/Vec.h"
#include "match/weapons/WeaponSettings.h"

namespace bb {

struct FireInput {
  bool shootPressed = false;  // the trigger went down during this step (a tap shorter than a step counts)
  bool shootHeld = false;     // the trigger is down
  bool aiming = false;        // the character is aiming (the aiming image shows when the weapon is ready)
  engine::Vec2 aim;           // aim direction, handed to the shots of this step
};

// What one step asks of the character.
struct FireEvents {
  int shots = 0;             // shots to send (the character's shoot command, once each)
  int acknowledgements = 0;  // shots the character acknowledges on its controls (fired, burst or dry)
  bool burstStarted = false;
  bool dryShot = false;      // the trigger found an empty clip or reserve
  bool dryFeedback = false;  // the first dry shot of this pull: dry click, ammunition pips shake and flash
  bool showAimingImage = false;
};

// The ammunition pips' shake on a dry shot.
struct DryShotShake {
  static constexpr float Seconds = 0.4f;
  static constexpr float Strength = 0.5f;
  static constexpr int Vibrations = 10;
  static constexpr float Randomness = 90;
};

class FireControl {
 public:
  // Each call takes the weapon's settings (the weapon owns them; they may be retuned between steps).
  FireControl() = default;
  explicit FireControl(const WeaponSettings& s) { Reset(s); }

  // A fresh weapon: full clip, full reserve, ready, no burst.
  void Reset(const WeaponSettings& s);
  // One step of `seconds` (frame or physics step time).
  FireEvents Step(const WeaponSettings& s, float seconds, const FireInput& input);
  // A shot went out (on every client, from the shoot call): it takes one from the reserve.
  void OnShotFired() { --curAmmo_; }
  // Refills the reserve (an ammunition pickup).
  void RefillAmmo(const WeaponSettings& s) { curAmmo_ = s.ammo; }

  bool Bursting() const { return bursting_; }
  float Readiness() const { return curFR_; }
  int ClipAmount() const { return clipAmount_; }
  float ClipReloadStatus() const { return clipReloadStatus_; }
  int CurAmmo() const { return curAmmo_; }
  bool AfterShootOnLastFrame() const { return afterShootOnLastFrame_; }
  // A burst is running or the weapon is not ready again after a shot.
  bool AfterShootGoing() const { return bursting_ || curFR_ < 1; }

 private:
  void BurstStep(const WeaponSettings& s, float seconds, FireEvents& events);
  void TakeRound(const WeaponSettings& s);

  int curAmmo_ = 0;
  float curFR_ = 1;
  bool bursting_ = false;
  int clipAmount_ = 0;
  float clipReloadStatus_ = 0;
  bool doneDrySound_ = false;
  int burstCounter_ = 0;
  float burstTimer_ = 0;
  bool afterShootOnLastFrame_ = false;
};

}  // namespace bb
