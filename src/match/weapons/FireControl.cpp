/*
 * Turns the trigger's state into shot events, one step at a time, behind two gates: readiness,
 * zeroed by a shot and refilled by time, and the clip, which pays one round per single shot or
 * whole burst. Step drives it all and calls BurstStep both for a burst already running and for one
 * it has just started. It only tests the reserve; OnShotFired takes from it when the shot goes
 * out.
 */
#include "match/weapons/FireControl.h"

#include <algorithm>

namespace bb {

void FireControl::Reset(const WeaponSettings& s) {
  bursting_ = false;
  clipAmount_ = s.clipSize;
  clipReloadStatus_ = 0;
  curAmmo_ = s.ammo;
  curFR_ = 1;
  doneDrySound_ = false;
  burstCounter_ = 0;
  burstTimer_ = 0;
  afterShootOnLastFrame_ = false;
}

FireEvents FireControl::Step(const WeaponSettings& s, float seconds, const FireInput& input) {
  FireEvents events;
  events.showAimingImage = input.aiming && !bursting_ && curFR_ >= 1;
  // Taken before readiness refills, so it holds the state the previous step left.
  afterShootOnLastFrame_ = bursting_ || curFR_ < 1;

  if (curFR_ < 1) curFR_ = std::min(1.0f, curFR_ + seconds * s.rateOfFire);
  if (bursting_) BurstStep(s, seconds, events);

  if (clipAmount_ < s.clipSize) {
    clipReloadStatus_ += seconds;
    if (clipReloadStatus_ >= s.clipReloadTime) {
      ++clipAmount_;
      clipReloadStatus_ = 0;
    }
  }

  bool shooting = input.shootHeld || input.shootPressed;
  if (!bursting_ && shooting) {
    // A burst also needs a reserve: with none the trigger only clicks, as a single shot would.
    if (clipAmount_ >= 1 && curAmmo_ >= 1 && s.numberOfProjectilesPerBurst >= 2) {
      bursting_ = true;
      burstTimer_ = 0;
      TakeRound(s);
      ++events.acknowledgements;
      events.burstStarted = true;
      burstCounter_ = 0;
      BurstStep(s, seconds, events);
    } else if (curFR_ >= 1) {
      curFR_ = 0;
      if (clipAmount_ < 1 || curAmmo_ < 1) {
        // An empty reserve empties the clip as well, even if it still held rounds.
        clipAmount_ = 0;
        ++events.acknowledgements;
        events.dryShot = true;
        if (!doneDrySound_) {
          doneDrySound_ = true;
          events.dryFeedback = true;
        }
      } else {
        TakeRound(s);
        ++events.acknowledgements;
        ++events.shots;
      }
    }
  }

  if (bursting_ || !shooting) {
    // A burst's later shots may draw the reserve below zero.
    if (curAmmo_ < 0) curAmmo_ = 0;
    doneDrySound_ = false;
  }
  return events;
}

void FireControl::BurstStep(const WeaponSettings& s, float seconds, FireEvents& events) {
  // A shot zeroes readiness, so one call fires at most one; the next waits for Step to refill it.
  while (burstCounter_ < s.numberOfProjectilesPerBurst && curFR_ >= 1) {
    curFR_ = 0;
    ++events.shots;
    ++burstCounter_;
  }
  if (burstCounter_ >= s.numberOfProjectilesPerBurst) {
    burstTimer_ += seconds * s.rateOfBurst;
    if (burstTimer_ >= 1) bursting_ = false;
  }
}

void FireControl::TakeRound(const WeaponSettings& s) {
  // With a 1 s reload, shots at 0 and 0.4 s from a full clip bring the first round back at 1 s,
  // not 1.4 s.
  if (clipAmount_ >= s.clipSize) clipReloadStatus_ = 0;
  --clipAmount_;
}

}  // namespace bb
