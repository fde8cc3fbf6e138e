#pragma once
// The display names given to bot seats: the tags of the resource "BotNames" (assets/data/BotNames.json),
//   {"randomNames": ["FalconWind", "pillowfort", "hotchocolate7", ...]}
// read once, on first use, in file order. Frame thread only (the list is built without locking).
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace bb {

class NameDataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class RandomNameGenerator {
 public:
  // The longest player name the game shows: the naming view's own generator makes names of up to 16
  // characters ("Whimsical Weasel"), and bot tags stay within the same width on the HUD's name tags.
  static constexpr std::size_t MaxNameLength = 16;

  // Every tag, in file order. Raises NameDataError when the resource is missing or malformed.
  static const std::vector<std::string>& randomNames();
  // A uniformly random tag of randomNames(), drawn with engine::Random.
  static std::string GetRandomName();

  // Reads a name list; raises NameDataError naming the entry at fault when an entry is not a non-empty
  // string or the list is empty.
  static std::vector<std::string> Parse(std::string_view text, std::string_view source = "BotNames");
};

}  // namespace bb
