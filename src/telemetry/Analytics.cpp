/*
 * Turns code names into snake_case wire names and merges event parameters. ToSnakeCase makes one
 * pass, and its state records what the previous character was, which decides whether a separator
 * goes before the next one.
 */
#include "telemetry/Analytics.h"

#include <stdexcept>

namespace bb {
namespace {

enum class SnakeState { Start, Lower, Upper, NewWord };

bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
char ToLower(char c) { return IsUpper(c) ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::string Analytics::ToSnakeCase(std::string_view name) {
  constexpr char separator = '_';
  std::string result;
  result.reserve(name.size() + 4);
  SnakeState state = SnakeState::Start;
  for (std::size_t i = 0; i < name.size(); ++i) {
    char c = name[i];
    if (c == ' ') {
      // Spaces are only remembered, so a run of them gives one separator and leading ones give
      // none.
      if (state != SnakeState::Start) state = SnakeState::NewWord;
    } else if (IsUpper(c)) {
      if (state == SnakeState::Lower || state == SnakeState::NewWord) {
        result += separator;
      } else if (state == SnakeState::Upper) {
        // The last capital of an acronym run starts the next word: "AIProfile" -> ai_profile.
        bool hasNext = i + 1 < name.size();
        if (i > 0 && hasNext && !IsUpper(name[i + 1]) && name[i + 1] != separator) result += separator;
      }
      result += ToLower(c);
      state = SnakeState::Upper;
    } else if (c == separator) {
      result += separator;
      // Back to Start, so a capital after an underscore adds no second one: "Match_Start" becomes
      // match_start.
      state = SnakeState::Start;
    } else {
      if (state == SnakeState::NewWord) result += separator;
      result += c;
      // Digits count as lower case here: "Level2Up" becomes level2_up.
      state = SnakeState::Lower;
    }
  }
  return result;
}

void Analytics::AddEntries(nlohmann::ordered_json& parameters, const nlohmann::ordered_json& extra) {
  for (const auto& [key, value] : extra.items()) {
    // Entries added before the duplicate stay in parameters when this throws.
    if (parameters.contains(key)) throw std::invalid_argument("An item with the same key has already been added: " + key);
    parameters[key] = value;
  }
}

}  // namespace bb
