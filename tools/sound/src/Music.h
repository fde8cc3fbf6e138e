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
Song MenuMusic();
// Driving: the match. A minor, 140 beats a minute, 20 bars (about 34 s).
Song MatchMusic();

}  // namespace sound
