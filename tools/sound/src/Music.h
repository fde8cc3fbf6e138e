#pragma once
// The two music loops. Each is a whole number of bars long and every note, echo and filter wraps round the
// loop's end, so the last sample runs into the first as if the song went on.
#include <string>
#include <vector>

#include "Synth.h"

namespace sound {

struct Song {
  std::string name;
  double bpm = 120;
  int bars = 16;
  Buffer left;
  Buffer right;
};

// Cheerful, unhurried: the menus. C major, 120 beats a minute, 16 bars (32 s).
// With `repeats` above 1 the loop is written out that many times in one buffer, as a player looping it would
// play it; the shipped file is one repeat.
Song MenuMusic(int repeats = 1);
// Driving: the match. A minor, 140 beats a minute, 20 bars (about 34 s).
Song MatchMusic(int repeats = 1);

}  // namespace sound
