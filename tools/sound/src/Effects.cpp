/*
 * Synthesises the game's sound effects from code, with no recordings. Each recipe starts from an
 * empty Buffer, mixes in tones and hisses with Add, may shape the mix with LowPass, Echo or
 * SoftClip, and ends with Normalize, which sets its level relative to the others. The order of
 * these calls matters, since a filter works on what the buffer holds at that point. Noise seeds
 * are fixed numbers in the recipes, and AllEffects runs every recipe and pairs the result with its
 * name.
 */
#include "Effects.h"

#include <functional>

namespace sound {
namespace {

// Takes decay first and attack second, the reverse of Envelope's own order: Decay(0.12, 0.01)
// builds {0.01, 0.12, 0.01}. Recipes that need another third value write the Envelope out.
Envelope Decay(double decay, double attack = 0.002) { return {attack, decay, 0.01}; }

// Vibrato and pulse width are not parameters and keep Tone's defaults; a recipe that wants them
// sets them on the returned tone before Add.
Tone T(Wave wave, double start, double duration, double from, double to, double volume, Envelope e) {
  Tone t;
  t.wave = wave;
  t.start = start;
  t.duration = duration;
  t.from = from;
  t.to = to;
  t.volume = volume;
  t.envelope = e;
  return t;
}

// `high` comes after both low values, so mind the order in calls. Within one effect no two hisses
// share a seed; give a new layer its own number to keep it so.
Hiss H(double start, double duration, double volume, Envelope e, double lowFrom, double lowTo, double high,
       uint32_t seed) {
  Hiss h;
  h.start = start;
  h.duration = duration;
  h.volume = volume;
  h.envelope = e;
  h.lowFrom = lowFrom;
  h.lowTo = lowTo;
  h.high = high;
  h.seed = seed;
  return h;
}

// A run of short notes, one after the other.
void Notes(Buffer& b, Wave wave, double start, double step, double length, const std::vector<double>& midi,
           double volume, double decay, double width = 0.5) {
  // Note i starts at start + step * i. A length above step makes notes overlap: Pickup's start at
  // 0 and 0.07 and last 0.22, so they sound together for 0.15. An empty list adds nothing.
  for (size_t i = 0; i < midi.size(); ++i) {
    Tone t = T(wave, start + step * static_cast<double>(i), length, Midi(midi[i]), 0, volume, Decay(decay));
    t.pulseWidth = width;
    Add(b, t);
  }
}

// A sine falling from 130 to 38 gives the thump, a long hiss the body and a very short one the
// crack. SoftClip comes before Normalize so that the final level is set after the distortion.
Buffer ShotShotgun() {
  Buffer b;
  Add(b, T(Wave::Sine, 0, 0.32, 130, 38, 0.9, Decay(0.08)));
  Add(b, H(0, 0.45, 1.0, Decay(0.09), 6500, 350, 0, 11));
  Add(b, H(0, 0.05, 0.7, Decay(0.015), 12000, 0, 2000, 12));
  Add(b, H(0.11, 0.08, 0.12, Decay(0.02), 3000, 0, 800, 13));  // the shells rattling in the chamber
  SoftClip(b, 2.2);
  Normalize(b, 0.89);
  return b;
}

Buffer ShotRifle() {
  Buffer b;
  Add(b, H(0, 0.18, 1.0, Decay(0.03), 9000, 1500, 0, 21));
  Add(b, T(Wave::Square, 0, 0.08, 240, 90, 0.35, Decay(0.02)));
  Add(b, H(0, 0.03, 0.6, Decay(0.008), 14000, 0, 3000, 22));
  // The echo goes in before SoftClip, so the repeats are distorted together with the shot.
  Echo(b, 0.06, 0.2, 0.3);
  SoftClip(b, 1.8);
  Normalize(b, 0.85);
  return b;
}

// A brief crack lies over a hiss of 0.8, the longest layer here, while a quiet high sine slides
// down just after the start.
Buffer ShotSniper() {
  Buffer b;
  Add(b, H(0, 0.05, 1.0, Decay(0.012), 15000, 0, 1500, 31));
  Add(b, H(0, 0.8, 0.8, Decay(0.17), 5000, 250, 0, 32));
  Add(b, T(Wave::Sine, 0, 0.45, 95, 32, 0.9, Decay(0.12)));
  Add(b, T(Wave::Sine, 0.02, 0.4, 2600, 1700, 0.12, Decay(0.1)));
  Echo(b, 0.17, 0.35, 0.4);
  SoftClip(b, 2.0);
  Normalize(b, 0.89);
  return b;
}

Buffer DryClick() {
  Buffer b;
  Add(b, H(0, 0.015, 1.0, Decay(0.003), 12000, 0, 3000, 41));
  Add(b, T(Wave::Square, 0, 0.012, 1900, 0, 0.3, Decay(0.004)));
  // The second click starts at 0.04, well after the first hiss ends at 0.015, so two separate
  // clicks are heard; it is also quieter and duller.
  Add(b, H(0.04, 0.015, 0.7, Decay(0.003), 9000, 0, 2500, 42));
  Normalize(b, 0.6);
  return b;
}

Buffer Explosion() {
  Buffer b;
  Add(b, H(0, 1.5, 1.0, Decay(0.35), 3500, 110, 0, 51));
  Add(b, T(Wave::Sine, 0, 0.9, 75, 28, 1.0, Decay(0.25)));
  Noise when(52);
  for (int i = 0; i < 9; ++i) {
    // Scatters the debris: a draw of -1 lands at 0.05, 0 at 0.35 and 1 at 0.65. The fixed seed
    // gives the same pattern on every run.
    const double at = 0.05 + 0.3 * (when.Next() + 1);
    Add(b, H(at, 0.04, 0.35, Decay(0.01), 6000, 0, 1500, 53 + static_cast<uint32_t>(i)));
  }
  SoftClip(b, 2.5);
  Normalize(b, 0.89);
  return b;
}

Buffer Hurt() {
  Buffer b;
  Tone t = T(Wave::Saw, 0, 0.24, 460, 230, 0.7, Decay(0.12, 0.01));
  t.vibratoDepth = 0.5;
  t.vibratoRate = 28;
  Add(b, t);
  // Runs at half the saw's pitch from start to end, so it stays an octave below.
  Add(b, T(Wave::Square, 0, 0.2, 230, 115, 0.25, Decay(0.1, 0.01)));
  LowPass(b, 2600);
  // Added after LowPass so that the noise keeps its high frequencies.
  Add(b, H(0, 0.05, 0.3, Decay(0.015), 5000, 0, 500, 61));
  Normalize(b, 0.75);
  return b;
}

Buffer Jump() {
  Buffer b;
  Add(b, T(Wave::Triangle, 0, 0.17, 260, 720, 0.8, Decay(0.1, 0.005)));
  // Twice the triangle's pitch at both ends, so it follows the rise an octave higher.
  Add(b, T(Wave::Square, 0, 0.12, 520, 1440, 0.12, Decay(0.06, 0.005)));
  Add(b, H(0, 0.06, 0.25, Decay(0.02), 3000, 0, 400, 71));
  Normalize(b, 0.6);
  return b;
}

Buffer Land() {
  Buffer b;
  Add(b, T(Wave::Sine, 0, 0.15, 120, 48, 1.0, Decay(0.04)));
  Add(b, H(0, 0.12, 0.6, Decay(0.03), 1800, 300, 0, 81));
  Normalize(b, 0.7);
  return b;
}

// variant indexes the two tables unchecked and must be 0, 1 or 2. It picks the hiss's filter, the
// thump's pitch and the seeds: variant 1 uses 3200, 110 falling to 66, and seeds 92 and 96.
Buffer Footstep(int variant) {
  Buffer b;
  const double lows[3] = {2400, 3200, 1900};
  const double pitches[3] = {95, 110, 85};
  Add(b, H(0, 0.08, 1.0, Decay(0.018), lows[variant], 600, 250, 91 + static_cast<uint32_t>(variant)));
  Add(b, T(Wave::Sine, 0, 0.06, pitches[variant], pitches[variant] * 0.6, 0.5, Decay(0.02)));
  Add(b, H(0.025, 0.04, 0.25, Decay(0.01), 5000, 0, 1500, 95 + static_cast<uint32_t>(variant)));
  Normalize(b, 0.45);
  return b;
}

Buffer PowerUp() {
  Buffer b;
  Notes(b, Wave::Square, 0, 0.065, 0.14, {72, 76, 79, 84, 88, 91}, 0.5, 0.07, 0.25);
  // Starts at 0.39 = 6 * 0.065, the moment a seventh note would have followed the six above.
  Tone shimmer = T(Wave::Sine, 0.39, 0.5, Midi(96), 0, 0.3, Decay(0.18, 0.01));
  shimmer.vibratoDepth = 0.3;
  shimmer.vibratoRate = 9;
  Add(b, shimmer);
  Echo(b, 0.09, 0.3, 0.35);
  Normalize(b, 0.7);
  return b;
}

Buffer Pickup() {
  Buffer b;
  Notes(b, Wave::Square, 0, 0.07, 0.22, {83, 88}, 0.5, 0.08, 0.3);
  Normalize(b, 0.65);
  return b;
}

Buffer UiClick() {
  Buffer b;
  Add(b, T(Wave::Sine, 0, 0.045, 1250, 850, 0.9, Decay(0.012)));
  Add(b, H(0, 0.01, 0.3, Decay(0.003), 9000, 0, 2000, 101));
  Normalize(b, 0.5);
  return b;
}

Buffer UiConfirm() {
  Buffer b;
  Notes(b, Wave::Triangle, 0, 0.08, 0.18, {79, 86}, 0.8, 0.07);
  // The same rhythm twelve semitones up and much quieter, so it colours the notes above instead of
  // being heard as a second tune.
  Notes(b, Wave::Sine, 0, 0.08, 0.18, {91, 98}, 0.15, 0.05);
  Normalize(b, 0.55);
  return b;
}

Buffer UiBack() {
  Buffer b;
  // UiConfirm's two notes in reverse, so going back falls where confirming rises.
  Notes(b, Wave::Triangle, 0, 0.07, 0.14, {86, 79}, 0.8, 0.06);
  Normalize(b, 0.5);
  return b;
}

Buffer UiBoop() {
  Buffer b;
  Notes(b, Wave::Square, 0, 0.11, 0.12, {57, 54}, 0.6, 0.08, 0.4);
  LowPass(b, 1800);
  Normalize(b, 0.5);
  return b;
}

Buffer UiCollect() {
  Buffer b;
  Notes(b, Wave::Square, 0, 0.05, 0.18, {88, 91, 96}, 0.4, 0.09, 0.25);
  // Starts together with the third note, at 2 * 0.05.
  Add(b, H(0.1, 0.3, 0.15, Decay(0.1), 14000, 0, 6000, 111));
  Echo(b, 0.07, 0.25, 0.3);
  Normalize(b, 0.6);
  return b;
}

Buffer UiNewCharacter() {
  Buffer b;
  // A short brass fanfare: three pick-up notes, then a held chord.
  const double step = 0.11;
  for (int i = 0; i < 3; ++i) {
    const double notes[3] = {67, 72, 76};
    // The notes start at 0, 0.11 and 0.22; the last ends at 0.34, just before the chord enters at
    // 0.36.
    Tone t = T(Wave::Saw, step * i, 0.12, Midi(notes[i]), 0, 0.45, Decay(0.09, 0.01));
    Add(b, t);
  }
  for (double n : {72.0, 76.0, 79.0, 84.0}) {
    Tone t = T(Wave::Saw, 0.36, 1.0, Midi(n), 0, 0.3, Envelope{0.03, 0.45, 0.2});
    t.vibratoDepth = 0.15;
    t.vibratoRate = 6;
    Add(b, t);
  }
  LowPass(b, 3200);
  // Has to follow LowPass, as a cut at 3200 would take away most of a hiss this high. Echo comes
  // later and repeats brass and hiss alike.
  Add(b, H(0.36, 0.8, 0.12, Decay(0.3), 15000, 0, 7000, 121));
  Echo(b, 0.12, 0.3, 0.3);
  Normalize(b, 0.75);
  return b;
}

Buffer UiFloaterArrive() {
  Buffer b;
  Add(b, T(Wave::Sine, 0, 0.09, 1500, 2100, 0.8, Decay(0.03)));
  Add(b, T(Wave::Triangle, 0.02, 0.08, 3000, 0, 0.2, Decay(0.02)));
  Normalize(b, 0.45);
  return b;
}

Buffer Bling() {
  Buffer b;
  Add(b, T(Wave::Sine, 0, 0.5, Midi(96), 0, 0.6, Decay(0.2)));
  Add(b, T(Wave::Sine, 0, 0.5, Midi(103), 0, 0.3, Decay(0.12)));
  // The factor 1.01 puts this tone slightly out of tune with the two below it. The higher the
  // tone, the shorter its decay, so the sound mellows as it fades.
  Add(b, T(Wave::Sine, 0, 0.3, Midi(108) * 1.01, 0, 0.15, Decay(0.06)));
  Normalize(b, 0.55);
  return b;
}

Buffer Dig() {
  Buffer b;
  for (int i = 0; i < 3; ++i) {
    // Three strokes 0.07 apart, each lasting 0.09 so that they run into one another, at volumes
    // 1.0, 0.8 and 0.6.
    Add(b, H(0.07 * i, 0.09, 1.0 - 0.2 * i, Decay(0.025), 2600, 500, 150, 131 + static_cast<uint32_t>(i)));
  }
  Add(b, T(Wave::Sine, 0, 0.14, 90, 50, 0.6, Decay(0.05)));
  SoftClip(b, 1.5);
  Normalize(b, 0.7);
  return b;
}

Buffer Coin() {
  Buffer b;
  Add(b, T(Wave::Square, 0, 0.08, Midi(83), 0, 0.5, Envelope{0.002, 0, 0.005}));
  // Begins exactly where the first tone ends. These are Pickup's two notes, but back to back
  // instead of overlapping.
  Tone high = T(Wave::Square, 0.08, 0.35, Midi(88), 0, 0.5, Decay(0.12));
  high.pulseWidth = 0.35;
  Add(b, high);
  Normalize(b, 0.6);
  return b;
}

Buffer CountdownBeep() {
  Buffer b;
  Add(b, T(Wave::Sine, 0, 0.15, 880, 0, 0.8, Envelope{0.003, 0.08, 0.02}));
  Add(b, T(Wave::Square, 0, 0.15, 880, 0, 0.12, Envelope{0.003, 0.05, 0.02}));
  Normalize(b, 0.6);
  return b;
}

Buffer CountdownGo() {
  Buffer b;
  for (double f : {1320.0, 1760.0, 2640.0}) {
    // The test on f lowers only the 2640 tone, to 0.2, so the top of the chord does not dominate.
    Add(b, T(Wave::Sine, 0, 0.55, f, 0, f > 2000 ? 0.2 : 0.5, Envelope{0.004, 0.25, 0.05}));
  }
  Add(b, T(Wave::Square, 0, 0.3, 1320, 0, 0.1, Decay(0.12)));
  Normalize(b, 0.7);
  return b;
}

Buffer Kill() {
  Buffer b;
  Add(b, T(Wave::Saw, 0, 0.1, 660, 1320, 0.4, Decay(0.06)));
  // The saw above climbs an octave and ends at 0.1; these notes come in at 0.09 so that no gap
  // opens between them.
  Notes(b, Wave::Square, 0.09, 0.07, 0.2, {88, 95}, 0.4, 0.08, 0.3);
  LowPass(b, 6000);
  Normalize(b, 0.65);
  return b;
}

Buffer Die() {
  Buffer b;
  Tone t = T(Wave::Saw, 0, 0.9, 480, 110, 0.6, Envelope{0.01, 0.4, 0.1});
  t.vibratoDepth = 0.6;
  t.vibratoRate = 7;
  Add(b, t);
  // Half the saw's pitch at both ends, but over 0.7 instead of 0.9, so it reaches the bottom and
  // stops sooner.
  Add(b, T(Wave::Square, 0, 0.7, 240, 55, 0.2, Decay(0.3)));
  LowPass(b, 2200);
  Normalize(b, 0.7);
  return b;
}

Buffer Whoosh(double duration, double from, double to, uint32_t seed) {
  Buffer b;
  // Attack and decay scale with the duration: 0.3 gives 0.12 and 0.075, a slow swell in place of a
  // sharp start. With `from` below `to` the hiss brightens, as in GrenadeThrow; MeleeSwing passes
  // them the other way round and darkens.
  Add(b, H(0, duration, 1.0, Envelope{duration * 0.4, duration * 0.25, 0.02}, from, to, 500, seed));
  Normalize(b, 0.55);
  return b;
}

Buffer GrenadeBounce() {
  Buffer b;
  Add(b, T(Wave::Sine, 0, 0.12, 2200, 0, 0.5, Decay(0.03)));
  // 3150 is about 1.43 times 2200, not a whole multiple, which makes the pair ring like metal.
  Add(b, T(Wave::Sine, 0, 0.12, 3150, 0, 0.3, Decay(0.02)));
  Add(b, T(Wave::Sine, 0, 0.08, 180, 90, 0.6, Decay(0.02)));
  Normalize(b, 0.55);
  return b;
}

Buffer MeleeHit() {
  Buffer b;
  Add(b, H(0, 0.14, 1.0, Decay(0.03), 3200, 500, 0, 141));
  Add(b, T(Wave::Sine, 0, 0.12, 170, 70, 0.8, Decay(0.035)));
  SoftClip(b, 1.6);
  Normalize(b, 0.75);
  return b;
}

Buffer CrateHit() {
  Buffer b;
  Add(b, T(Wave::Sine, 0, 0.12, 330, 290, 0.7, Decay(0.025)));
  Add(b, T(Wave::Sine, 0, 0.1, 545, 500, 0.35, Decay(0.018)));
  Add(b, H(0, 0.05, 0.4, Decay(0.012), 4000, 0, 600, 151));
  Normalize(b, 0.65);
  return b;
}

Buffer CrateBreak() {
  Buffer b;
  Noise when(161);
  for (int i = 0; i < 6; ++i) {
    // Each piece takes two draws, first its time and then its pitch, from one generator. Adding or
    // swapping a draw changes the pieces after it as well. Draws of -1 and 1 give pitches of 260
    // and 500.
    const double at = 0.04 * i + 0.02 * (when.Next() + 1);
    const double pitch = 260 + 120 * (when.Next() + 1);
    Add(b, T(Wave::Sine, at, 0.12, pitch, pitch * 0.8, 0.5, Decay(0.03)));
  }
  Add(b, H(0, 0.5, 0.8, Decay(0.12), 4500, 600, 200, 162));
  SoftClip(b, 1.5);
  Normalize(b, 0.75);
  return b;
}

Buffer Portal() {
  Buffer b;
  Tone t = T(Wave::Sine, 0, 0.65, 260, 1300, 0.6, Envelope{0.05, 0.3, 0.1});
  t.vibratoDepth = 1.2;
  t.vibratoRate = 11;
  Add(b, t);
  // The hiss opens from 800 to 7000 while the tone climbs, so both rise together.
  Add(b, H(0, 0.6, 0.35, Envelope{0.15, 0.2, 0.1}, 800, 7000, 300, 171));
  Echo(b, 0.08, 0.35, 0.35);
  Normalize(b, 0.6);
  return b;
}

Buffer ZoneWarning() {
  Buffer b;
  for (int i = 0; i < 4; ++i) {
    // Even steps play 660 and odd ones 880. A tone of 0.19 in a step of 0.2 leaves a short gap
    // between them.
    Tone t = T(Wave::Square, 0.2 * i, 0.19, i % 2 == 0 ? 660 : 880, 0, 0.5, Envelope{0.005, 0, 0.02});
    t.pulseWidth = 0.35;
    Add(b, t);
  }
  LowPass(b, 3000);
  Normalize(b, 0.45);
  return b;
}

Buffer ClipReload() {
  Buffer b;
  Add(b, H(0, 0.03, 1.0, Decay(0.006), 8000, 0, 2000, 181));
  Add(b, T(Wave::Triangle, 0.012, 0.04, 1400, 0, 0.4, Decay(0.01)));
  Normalize(b, 0.4);
  return b;
}

Buffer EmotePop() {
  Buffer b;
  Add(b, T(Wave::Sine, 0, 0.09, 400, 1100, 0.8, Decay(0.035)));
  Add(b, H(0, 0.02, 0.3, Decay(0.005), 8000, 0, 1500, 191));
  Normalize(b, 0.5);
  return b;
}

}  // namespace

std::vector<Effect> AllEffects() {
  // The table holds functions without arguments, so Footstep and Whoosh are wrapped in lambdas
  // that fix theirs. A recipe has to be listed here to be produced.
  const std::vector<std::pair<std::string, std::function<Buffer()>>> table = {
      {"ShotShotgun", ShotShotgun},
      {"ShotRifle", ShotRifle},
      {"ShotSniper", ShotSniper},
      {"DryClick", DryClick},
      {"ClipReload", ClipReload},
      {"Explosion", Explosion},
      {"Hurt", Hurt},
      {"Jump", Jump},
      {"Land", Land},
      {"Footstep1", [] { return Footstep(0); }},
      {"Footstep2", [] { return Footstep(1); }},
      {"Footstep3", [] { return Footstep(2); }},
      {"PowerUp", PowerUp},
      {"Pickup", Pickup},
      {"GrenadeThrow", [] { return Whoosh(0.3, 1200, 3500, 201); }},
      {"GrenadeBounce", GrenadeBounce},
      {"MeleeSwing", [] { return Whoosh(0.22, 4500, 1500, 202); }},
      {"MeleeHit", MeleeHit},
      {"CrateHit", CrateHit},
      {"CrateBreak", CrateBreak},
      {"Portal", Portal},
      {"ZoneWarning", ZoneWarning},
      {"EmotePop", EmotePop},
      {"Kill", Kill},
      {"Die", Die},
      {"CountdownBeep", CountdownBeep},
      {"CountdownGo", CountdownGo},
      {"UIClick", UiClick},
      {"UIConfirm", UiConfirm},
      {"UIBack", UiBack},
      {"UIBoop", UiBoop},
      {"UICollect", UiCollect},
      {"UINewCharacter", UiNewCharacter},
      {"UIFloaterArrive", UiFloaterArrive},
      {"Bling", Bling},
      {"Dig", Dig},
      {"Coin", Coin},
  };
  std::vector<Effect> effects;
  // Every sound is synthesised here, on each call to AllEffects, and the result keeps the table's
  // order.
  for (const auto& [name, make] : table) effects.push_back({name, make()});
  return effects;
}

}  // namespace sound
