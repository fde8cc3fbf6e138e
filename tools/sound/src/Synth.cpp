/*
 * Renders tones and noise bursts sample by sample into float buffers and processes whole buffers
 * in place. Both Add functions compute a pitch or cut-off for each sample, shape the result with
 * the envelope and pass it to Put, which alone decides whether a sample is dropped, wrapped or
 * makes the buffer grow. Filters, echo and level functions work on what is already there, so they
 * belong after the adding.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sound {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// Band-limited step correction, so square and saw waves do not alias into a fizz at high notes.
double PolyBlep(double t, double dt) {
  // t is the phase in cycles and dt the phase step per sample. Only the samples within one step of
  // the jump are changed: at t = 0 this gives -1, which moves a saw from -1 to 0, the middle of
  // its jump.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1;
  }
  if (t > 1 - dt) {
    t = (t - 1) / dt;
    return t * t + t + t + 1;
  }
  return 0;
}

double Oscillator(Wave wave, double phase, double dt, double width) {
  switch (wave) {
    case Wave::Sine:
      return std::sin(kTwoPi * phase);
    case Wave::Triangle:
      return 1 - 4 * std::fabs(phase - 0.5);
    case Wave::Saw:
      return 2 * phase - 1 - PolyBlep(phase, dt);
    case Wave::Square: {
      double v = phase < width ? 1 : -1;
      v += PolyBlep(phase, dt);
      // The falling edge sits at phase == width, so the phase is shifted to put that edge at 0.
      // Adding 1 first keeps fmod's argument from going negative.
      v -= PolyBlep(std::fmod(phase + 1 - width, 1.0), dt);
      return v;
    }
  }
  return 0;
}

// The three stages multiply, so the release fades from whatever level the decay has reached. With
// 0.005 s left of a 0.01 s release, the level is halved.
double Level(const Envelope& e, double t, double duration) {
  double a = e.attack > 0 && t < e.attack ? t / e.attack : 1;
  if (e.decay > 0 && t > e.attack) a *= std::exp(-(t - e.attack) / e.decay);
  const double left = duration - t;
  if (e.release > 0 && left < e.release) a *= std::max(0.0, left / e.release);
  return a;
}

// Equal times give equal ratios: halfway from 150 to 42 Hz it is at about 79 Hz, not 96.
double Glide(double from, double to, double t, double duration) {
  if (to <= 0 || duration <= 0) return from;
  return from * std::pow(to / from, std::min(1.0, t / duration));
}

// Adds to what is there, so overlapping sounds sum. Negative indexes are dropped even with wrap;
// in a buffer of 100, index 103 wraps to 3.
void Put(Buffer& out, long index, double value, bool wrap) {
  if (index < 0) return;
  if (wrap && !out.empty()) {
    index %= static_cast<long>(out.size());
  } else if (index >= static_cast<long>(out.size())) {
    out.resize(static_cast<size_t>(index) + 1, 0.0f);
  }
  out[static_cast<size_t>(index)] += static_cast<float>(value);
}

double OnePoleCoefficient(double cutoff) { return 1 - std::exp(-kTwoPi * cutoff / kRate); }

}  // namespace

float Noise::Next() {
  // Unsigned overflow is the modulus here. The low 8 bits are dropped because they repeat soonest
  // in such a generator.
  state = state * 1664525u + 1013904223u;
  return static_cast<float>((state >> 8) / 8388608.0 - 1.0);
}

Buffer Silence(double seconds) { return Buffer(static_cast<size_t>(std::lround(seconds * kRate)), 0.0f); }

double Seconds(const Buffer& b) { return static_cast<double>(b.size()) / kRate; }

double Midi(double note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

void Add(Buffer& out, const Tone& tone, bool wrap) {
  const long first = std::lround(tone.start * kRate);
  const long count = std::lround(tone.duration * kRate);
  double phase = 0;
  for (long i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kRate;
    double f = Glide(tone.from, tone.to, t, tone.duration);
    if (tone.vibratoDepth > 0) f *= std::pow(2.0, tone.vibratoDepth * std::sin(kTwoPi * tone.vibratoRate * t) / 12);
    const double dt = f / kRate;
    const double v = Oscillator(tone.wave, phase, dt, tone.pulseWidth) * Level(tone.envelope, t, tone.duration);
    Put(out, first + i, v * tone.volume, wrap);
    // Summing steps keeps the wave continuous while f changes. Dropping whole cycles holds the
    // phase in [0, 1), as Oscillator expects.
    phase += dt;
    phase -= std::floor(phase);
  }
}

void Add(Buffer& out, const Hiss& hiss, bool wrap) {
  Noise noise(hiss.seed);
  const long first = std::lround(hiss.start * kRate);
  const long count = std::lround(hiss.duration * kRate);
  double low = 0;
  double highState = 0;
  double previous = 0;
  const double highK = hiss.high > 0 ? std::exp(-kTwoPi * hiss.high / kRate) : 0;
  for (long i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double n = noise.Next();
    // The coefficient is worked out anew for each sample because the cut-off may be gliding.
    low += OnePoleCoefficient(Glide(hiss.lowFrom, hiss.lowTo, t, hiss.duration)) * (n - low);
    double v = low;
    if (hiss.high > 0) {
      highState = highK * (highState + v - previous);
      previous = v;
      v = highState;
    }
    Put(out, first + i, v * hiss.volume * Level(hiss.envelope, t, hiss.duration), wrap);
  }
}

// `in` must not be `out` itself, since Put can grow `out` while this loop is reading.
void Mix(Buffer& out, const Buffer& in, double at, double gain, bool wrap) {
  const long first = std::lround(at * kRate);
  for (size_t i = 0; i < in.size(); ++i) Put(out, first + static_cast<long>(i), in[i] * gain, wrap);
}

void LowPass(Buffer& b, double cutoff, bool circular) {
  const double k = OnePoleCoefficient(cutoff);
  double y = 0;
  if (circular) {
    // A dry run that changes only y, leaving it as the end of the buffer would.
    for (float s : b) y += k * (s - y);
  }
  for (float& s : b) {
    y += k * (s - y);
    s = static_cast<float>(y);
  }
}

void HighPass(Buffer& b, double cutoff, bool circular) {
  const double k = std::exp(-kTwoPi * cutoff / kRate);
  double y = 0;
  double previous = 0;
  if (circular) {
    for (float s : b) {
      y = k * (y + s - previous);
      previous = s;
    }
  }
  for (float& s : b) {
    y = k * (y + s - previous);
    previous = s;
    s = static_cast<float>(y);
  }
}

void Echo(Buffer& b, double delaySeconds, double feedback, double mix, bool circular) {
  const size_t delay = static_cast<size_t>(std::lround(delaySeconds * kRate));
  if (delay == 0 || b.empty()) return;
  const Buffer dry = b;
  Buffer wet(b.size(), 0.0f);
  // A loop's echo is its steady state: run the delay line round the loop until the old tail has died away.
  const int passes = circular ? 1 + static_cast<int>(std::ceil(std::log(1e-4) / std::log(feedback) * delay /
                                                               static_cast<double>(b.size())))
                              : 1;
  // Circular echo needs feedback below 1 and a delay no longer than the buffer. The pass count
  // lets old echoes fall below 1e-4: a 0.375 s delay at 0.3 in a 32 s loop takes 2 passes.
  for (int pass = 0; pass < passes; ++pass) {
    for (size_t i = 0; i < b.size(); ++i) {
      double back = 0;
      if (i >= delay) {
        back = wet[i - delay];
      } else if (circular) {
        // Still holds the previous pass's value, or 0 on the first pass.
        back = wet[i + b.size() - delay];
      }
      wet[i] = static_cast<float>(dry[i] + feedback * back);
    }
  }
  // wet contains the dry signal too, so subtracting it leaves just the repeats for mix to scale.
  for (size_t i = 0; i < b.size(); ++i) b[i] = static_cast<float>(dry[i] + mix * (wet[i] - dry[i]));
}

void SoftClip(Buffer& b, double drive) {
  // Dividing by this keeps a full-scale sample at full scale; drive must not be 0.
  const double norm = std::tanh(drive);
  for (float& s : b) s = static_cast<float>(std::tanh(drive * s) / norm);
}

double Peak(const Buffer& b) {
  double peak = 0;
  for (float s : b) peak = std::max(peak, static_cast<double>(std::fabs(s)));
  return peak;
}

void Normalize(Buffer& b, double peak) {
  const double current = Peak(b);
  if (current <= 0) return;
  const double gain = peak / current;
  for (float& s : b) s = static_cast<float>(s * gain);
}

}  // namespace sound
