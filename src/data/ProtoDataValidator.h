#pragma once
// Checks, before a document ships, that every lookup the game makes on the data will succeed: a profile
// set at threshold 0, non-empty id lists naming existing profiles, a trophy road, reward brackets with a
// gain for each of the eight places, a hero row per hero type, an upgrade cost row for every level below
// the highest, configuration values that convert, and enumeration numbers the game knows.
#include <string>
#include <vector>

#include "data/ProtoData.h"

namespace bb {

struct ProtoDataReport {
  std::vector<std::string> errors;    // the game would fail on these
  std::vector<std::string> warnings;  // the game runs, but probably not as meant
  std::vector<std::string> summary;   // what the data holds, one line per table

  bool Ok() const { return errors.empty(); }
};

class ProtoDataValidator {
 public:
  // The most players a room seats, and so the places a reward bracket must cover.
  static constexpr int RoomSeats = 8;

  static ProtoDataReport Validate(const ProtoData& data);
};

}  // namespace bb
