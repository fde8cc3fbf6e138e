#pragma once
// A small additive/subtractive synthesiser for the game's sounds. Everything is a pure function of its
// arguments and a seeded noise source, so the same sources always give the same samples.
#include <cstdint>
#include <vector>

namespace sound {

inline constexpr int kRate = 44100;

using Buffer = std::vector<float>;

// Fixed linear-congruential noise: the same seed gives the same hiss on every machine.
class Noise {
 public:
  explicit Noise(uint32_t seed) : state(seed) {}
  float Next();  // uniform in [-1, 1)

 private:
  uint32_t state;
};

enum class Wave { Sine, Triangle, Square, Saw };

// Amplitude shape: a linear attack, then an exponential fall with time constant `decay` (seconds; 0 holds
// the level), and always a short fade at the very end so nothing clicks.
struct Envelope {
  double attack = 0.002;
  double decay = 0;
  double release = 0.01;
};

struct Tone {
  Wave wave = Wave::Sine;
  double start = 0;      // seconds into the buffer
  double duration = 0.1;
  double from = 440;     // Hz at the start
  double to = 0;         // Hz at the end (exponential glide); 0 keeps `from`
  double volume = 0.5;
  Envelope envelope;
  double vibratoDepth = 0;  // semitones
  double vibratoRate = 5;   // Hz
  double pulseWidth = 0.5;  // for Square
};

struct Hiss {
  double start = 0;
  double duration = 0.1;
  double volume = 0.5;
  Envelope envelope;
  double lowFrom = 8000, lowTo = 0;  // one-pole low-pass cut-off, gliding; 0 keeps lowFrom
  double high = 0;                   // one-pole high-pass cut-off, 0 for none
  uint32_t seed = 1;
};

Buffer Silence(double seconds);
double Seconds(const Buffer& b);
double Midi(double note);  // note number to Hz, 69 = A 440

// Adds into `out`, which grows as needed. With `wrap`, samples past the end fold back to the start, which is
// how the music loops without a seam.
void Add(Buffer& out, const Tone& tone, bool wrap = false);
void Add(Buffer& out, const Hiss& hiss, bool wrap = false);
void Mix(Buffer& out, const Buffer& in, double at, double gain, bool wrap = false);

// One-pole filters. With `circular`, the filter starts in the state the end of the buffer leaves it in, so a
// loop stays seamless.
void LowPass(Buffer& b, double cutoff, bool circular = false);
void HighPass(Buffer& b, double cutoff, bool circular = false);
// Echo with feedback. With `circular`, the echo of the end carries into the start, as in a loop.
void Echo(Buffer& b, double delaySeconds, double feedback, double mix, bool circular = false);
void SoftClip(Buffer& b, double drive);
// Scales to the given peak (linear, e.g. 0.89 for -1 dBFS). A silent buffer is left silent.
void Normalize(Buffer& b, double peak);
double Peak(const Buffer& b);

}  // namespace sound
