/*
 * Builds two looping songs by adding notes into one mono buffer per instrument. Each song function
 * walks the bars, takes the bar's chord from a table and turns beats into seconds for the voices
 * and drum helpers. Once every note is in, it filters and echoes whole buffers, and MixDown then
 * pans, sums and levels them into the song's two channels. A song's tracks share one length, fixed
 * before the first note.
 */
#include "Music.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace sound {
namespace {

struct Chord {
  int root;   // MIDI note of the root in the bass octave
  bool minor;
  int Third() const { return root + (minor ? 3 : 4); }
  int Fifth() const { return root + 7; }
  // Chord tone i counted upwards: root, third, fifth, octave, ...
  int Tone(int i) const {
    // Tone(5) on C is 48 + 12 + 7 = 67. The index must not be negative, so callers skip the -1
    // rests first.
    const int steps[3] = {0, minor ? 3 : 4, 7};
    return root + 12 * (i / 3) + steps[i % 3];
  }
};

// Chords by name, rooted in the octave below middle C.
constexpr Chord C{48, false}, G{43, false}, Am{45, true}, F{41, false}, Dm{50, true}, E{40, false};

class Track {
 public:
  // A non-empty track keeps this length: both adders pass wrap = true, so a note running past the
  // end lands at the start.
  explicit Track(size_t samples) : buffer(samples, 0.0f) {}
  void Note(const Tone& t) { Add(buffer, t, true); }
  void Noise(const Hiss& h) { Add(buffer, h, true); }
  Buffer buffer;
};

// Leaves Tone::to at 0, so the pitch holds. The note number may be fractional, which the pad's
// detuning uses.
Tone Voice(Wave wave, double start, double duration, double midi, double volume, Envelope e) {
  Tone t;
  t.wave = wave;
  t.start = start;
  t.duration = duration;
  t.from = Midi(midi);
  t.volume = volume;
  t.envelope = e;
  return t;
}

// The thump is a sine sliding from 150 to 42 Hz; the click's fixed seed makes it identical on
// every hit.
void Kick(Track& t, double at, double volume) {
  Tone body;
  body.start = at;
  body.duration = 0.2;
  body.from = 150;
  body.to = 42;
  body.volume = volume;
  body.envelope = {0.001, 0.07, 0.02};
  t.Note(body);
  Hiss click;
  click.start = at;
  click.duration = 0.01;
  click.volume = volume * 0.3;
  click.envelope = {0.0005, 0.003, 0.003};
  click.lowFrom = 6000;
  click.seed = 7;
  t.Noise(click);
}

void Snare(Track& t, double at, double volume, uint32_t seed) {
  Hiss h;
  h.start = at;
  h.duration = 0.18;
  h.volume = volume;
  h.envelope = {0.001, 0.05, 0.03};
  h.lowFrom = 7000;
  h.high = 900;
  h.seed = seed;
  t.Noise(h);
  t.Note(Voice(Wave::Triangle, at, 0.08, 54, volume * 0.5, {0.001, 0.03, 0.02}));
}

void Hat(Track& t, double at, double volume, bool open, uint32_t seed) {
  Hiss h;
  h.start = at;
  h.duration = open ? 0.14 : 0.045;
  h.volume = volume;
  h.envelope = {0.001, open ? 0.05 : 0.012, 0.01};
  h.lowFrom = 14000;
  h.high = 7000;
  h.seed = seed;
  t.Noise(h);
}

struct Send {
  const Track* track;
  double gain;
  double pan;  // -1 left ... 1 right
};

// Mixes the tracks into a stereo pair.
void MixDown(Song& song, const std::vector<Send>& tracks) {
  // The first track sets the length, so every other track must hold at least as many samples.
  const size_t n = tracks.empty() ? 0 : tracks.front().track->buffer.size();
  song.left.assign(n, 0.0f);
  song.right.assign(n, 0.0f);
  for (const auto& [track, gain, pan] : tracks) {
    // Equal-power panning: the squares of l and r add up to gain squared. Centre gives each side
    // 0.707 of the gain. Outside -1 to 1 a square root would go negative.
    const double l = gain * std::sqrt((1 - pan) / 2);
    const double r = gain * std::sqrt((1 + pan) / 2);
    for (size_t i = 0; i < n; ++i) {
      song.left[i] += static_cast<float>(track->buffer[i] * l);
      song.right[i] += static_cast<float>(track->buffer[i] * r);
    }
  }
  // Both channels share one gain, so the stereo picture stays as mixed.
  const double peak = std::max(Peak(song.left), Peak(song.right));
  // A silent mix is skipped, as it would divide by zero. Otherwise the louder channel peaks at
  // 0.85.
  if (peak > 0) {
    for (size_t i = 0; i < n; ++i) {
      song.left[i] = static_cast<float>(song.left[i] * 0.85 / peak);
      song.right[i] = static_cast<float>(song.right[i] * 0.85 / peak);
    }
  }
}

// Four beats to a bar: 16 bars at 120 give 32 s, or 1411200 samples. Callers multiply the rounded
// count, so every repeat is equally long.
size_t LoopSamples(double bpm, int bars) {
  return static_cast<size_t>(std::lround(bars * 4 * 60.0 / bpm * kRate));
}

}  // namespace

Song MenuMusic(int repeats) {
  Song song{"MenuMusic", 120, 16, {}, {}};
  const double beat = 60.0 / song.bpm;
  const double bar = 4 * beat;
  const size_t n = LoopSamples(song.bpm, song.bars) * static_cast<size_t>(repeats);
  const Chord chords[16] = {C, G, Am, F, C, G, F, G, Am, F, C, G, Am, F, G, G};

  Track pad(n), bass(n), bells(n), drums(n), sparkle(n);
  for (int played = 0; played < song.bars * repeats; ++played) {
    // Chord, tune and drum seeds follow b, not played, so each repeat gets the same notes and the
    // same noise.
    const int b = played % song.bars;
    const Chord& c = chords[b];
    const double t0 = played * bar;
    for (int i = 0; i < 3; ++i) {
      // Two saws 0.16 semitones apart beat slowly against each other. Each outlasts the bar by 0.2
      // s, so chords overlap as they change.
      for (double detune : {-0.08, 0.08}) {
        pad.Note(Voice(Wave::Saw, t0, bar + 0.2, c.Tone(i) + 12 + detune, 0.12, {0.35, 0, 0.35}));
      }
    }
    // Bass: a bouncy root-fifth figure in eighths.
    const int figure[8] = {0, -1, 0, 7, 0, -1, 12, 7};
    for (int e = 0; e < 8; ++e) {
      if (figure[e] < 0) continue;
      bass.Note(Voice(Wave::Square, t0 + e * beat / 2, beat * 0.45, c.root + figure[e], 0.5, {0.004, 0.12, 0.03}));
    }
    // Bells: the tune, in chord tones over two octaves; the second half of the loop answers the first.
    const int verse[8] = {5, -1, 4, 3, 4, -1, 5, 6};
    const int answer[8] = {6, 5, 4, -1, 3, 4, 5, -1};
    const int* tune = b < 8 ? verse : answer;
    if (b == 15) {
      // Must be static: tune still points at it after this block has closed.
      static const int lead_in[8] = {3, 4, 5, 6, 7, 6, 5, 4};
      tune = lead_in;
    }
    for (int e = 0; e < 8; ++e) {
      if (tune[e] < 0) continue;
      const double at = t0 + e * beat / 2;
      const int note = c.Tone(tune[e]) + 12;
      bells.Note(Voice(Wave::Sine, at, 0.6, note, 0.5, {0.002, 0.18, 0.05}));
      bells.Note(Voice(Wave::Triangle, at, 0.25, note + 12, 0.12, {0.002, 0.05, 0.03}));
    }
    for (int q = 0; q < 4; ++q) {
      const double at = t0 + q * beat;
      if (q % 2 == 0) Kick(drums, at, 0.8);
      else Snare(drums, at, 0.35, static_cast<uint32_t>(1000 + b * 4 + q));
      // The seed bases lie further apart than the largest offset, 63, so snare and hat hits within
      // a loop never share a seed.
      Hat(drums, at + beat / 2, 0.18, false, static_cast<uint32_t>(2000 + b * 4 + q));
      Hat(drums, at, 0.1, false, static_cast<uint32_t>(3000 + b * 4 + q));
    }
    // Starts half a beat before the bar line and rings over it; in the last bar played, the tail
    // wraps to the buffer's start.
    if (b % 4 == 3) {
      sparkle.Note(Voice(Wave::Sine, t0 + 3.5 * beat, 0.8, c.Tone(6) + 24, 0.15, {0.01, 0.3, 0.1}));
    }
  }
  // These must follow the last note: circular filters and echoes take their starting state from
  // the end of the finished buffer. Echo times follow the beat, 0.375 s for the bells.
  LowPass(pad.buffer, 1600, true);
  LowPass(bass.buffer, 900, true);
  Echo(bells.buffer, beat * 0.75, 0.3, 0.3, true);
  Echo(sparkle.buffer, beat * 0.5, 0.45, 0.5, true);
  MixDown(song, {{&pad, 0.55, -0.3}, {&bass, 0.8, 0}, {&bells, 0.75, 0.25}, {&drums, 0.7, 0}, {&sparkle, 0.6, 0.5}});
  return song;
}

Song MatchMusic(int repeats) {
  Song song{"MatchMusic", 140, 20, {}, {}};
  const double beat = 60.0 / song.bpm;
  const double bar = 4 * beat;
  const size_t n = LoopSamples(song.bpm, song.bars) * static_cast<size_t>(repeats);
  const Chord chords[20] = {Am, F, C, G, Am, F, C, G, F, G, Am, Am, Dm, F, E, E, Am, F, C, G};

  Track bass(n), arp(n), lead(n), pad(n), drums(n);
  for (int played = 0; played < song.bars * repeats; ++played) {
    const int b = played % song.bars;
    const Chord& c = chords[b];
    const double t0 = played * bar;
    const int drive[8] = {0, 0, 12, 0, 0, 12, 0, 7};
    for (int e = 0; e < 8; ++e) {
      bass.Note(Voice(Wave::Saw, t0 + e * beat / 2, beat * 0.42, c.root - 12 + drive[e] + 12, 0.5,
                      {0.003, 0.1, 0.02}));
    }
    const int rise[4] = {3, 4, 5, 6};
    // Sixteenths repeat a climb of four chord tones, and from s = 8 on the climb starts one tone
    // higher. On Am that is note 69, then 72.
    for (int s = 0; s < 16; ++s) {
      Tone t = Voice(Wave::Square, t0 + s * beat / 4, beat / 4 * 0.9, c.Tone(rise[s % 4] + (s / 8) % 2) + 12, 0.22,
                     {0.002, 0.05, 0.01});
      t.pulseWidth = 0.25;
      arp.Note(t);
    }
    for (int i = 0; i < 3; ++i) {
      pad.Note(Voice(Wave::Saw, t0, bar + 0.1, c.Tone(i) + 12, 0.1, {0.2, 0, 0.2}));
    }
    // The hook comes in on the third and fifth phrases.
    const bool hook = (b >= 8 && b < 12) || b >= 16;
    if (hook) {
      // Start and length are in beats and fill the bar, 1.5 + 0.5 + 2 = 4; tone is an index for
      // Chord::Tone.
      const struct {
        double at, length;
        int tone;
      } phrase[3] = {{0, 1.5, 6}, {1.5, 0.5, 5}, {2, 2, b % 2 == 0 ? 7 : 4}};
      for (const auto& p : phrase) {
        Tone t = Voice(Wave::Square, t0 + p.at * beat, p.length * beat * 0.95, c.Tone(p.tone) + 12, 0.35,
                       {0.01, 0, 0.05});
        t.vibratoDepth = 0.15;
        t.vibratoRate = 5.5;
        t.pulseWidth = 0.4;
        lead.Note(t);
      }
    }
    for (int q = 0; q < 4; ++q) {
      const double at = t0 + q * beat;
      Kick(drums, at, 0.9);
      if (q % 2 == 1) Snare(drums, at, 0.5, static_cast<uint32_t>(4000 + b * 4 + q));
      for (int s = 0; s < 4; ++s) {
        const bool open = s == 2 && q % 2 == 1;
        Hat(drums, at + s * beat / 4, s == 2 ? 0.2 : 0.1, open, static_cast<uint32_t>(5000 + b * 16 + q * 4 + s));
      }
    }
    if (b % 4 == 3) {
      // A snare roll into the next phrase.
      for (int s = 0; s < 4; ++s) {
        // Volume climbs 0.2, 0.28, 0.36, 0.44 through the last beat, on top of that beat's
        // ordinary snare.
        Snare(drums, t0 + 3 * beat + s * beat / 4, 0.2 + 0.08 * s, static_cast<uint32_t>(6000 + b * 4 + s));
      }
    }
  }
  LowPass(bass.buffer, 1200, true);
  LowPass(arp.buffer, 4000, true);
  LowPass(pad.buffer, 1400, true);
  Echo(arp.buffer, beat * 0.75, 0.35, 0.35, true);
  Echo(lead.buffer, beat * 0.5, 0.3, 0.3, true);
  MixDown(song, {{&bass, 0.8, 0}, {&arp, 0.45, 0.35}, {&lead, 0.6, -0.2}, {&pad, 0.4, -0.4}, {&drums, 0.8, 0}});
  return song;
}

}  // namespace sound
