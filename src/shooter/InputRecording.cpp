/*
 * Records a character's per-step input, replays it, and converts a recording to text and back. The
 * recorder and the player both answer TakeStepInput, so either can stand where a character expects
 * its input source. Writer and reader share one flag table, which keeps the letters the same in
 * both directions.
 */
#include "shooter/InputRecording.h"

#include <fmt/format.h>
#include <charconv>
#include <cmath>
#include <sstream>

namespace shooter {
namespace {

struct Flag {
  char letter;
  bool CharacterInput::*field;
};

// The table's order is the order the letters are written in; reading accepts them in any order.
// Each letter must stay unique, and changing one makes older recordings read differently or fail.
constexpr Flag Flags[] = {
    {'a', &CharacterInput::aimHeld},        {'s', &CharacterInput::shootPressed}, {'S', &CharacterInput::shootHeld},
    {'t', &CharacterInput::autoAim},        {'j', &CharacterInput::jumpPressed},  {'J', &CharacterInput::jumpHeld},
    {'g', &CharacterInput::grenadePressed}, {'m', &CharacterInput::meleePressed}, {'d', &CharacterInput::dig},
};

bool ReadFloat(std::string_view word, float& out) {
  const char* end = word.data() + word.size();
  auto [at, error] = std::from_chars(word.data(), end, out);
  // The whole word has to be used up, so "1.5x" fails, and the finite check turns away "inf" and
  // "nan", which from_chars itself accepts.
  return error == std::errc() && at == end && std::isfinite(out);
}

}  // namespace

CharacterInput InputRecorder::TakeStepInput() {
  CharacterInput record = source ? source->TakeStepInput() : CharacterInput{};
  records_.push_back(record);
  return record;
}

CharacterInput InputPlayer::TakeStepInput() {
  // The index stops at the end of the list, so further steps keep giving idle records until
  // Rewind.
  if (next_ >= records.size()) return {};
  return records[next_++];
}

std::string RecordsToText(const std::vector<CharacterInput>& records) {
  std::string text;
  for (const CharacterInput& r : records) {
    // fmt writes the shortest form that reads back as the same float.
    text += fmt::format("{} {} {} {} {} ", r.walk, r.move.x, r.move.y, r.aim.x, r.aim.y);
    std::string letters;
    for (const Flag& flag : Flags)
      if (r.*flag.field) letters += flag.letter;
    // The reader insists on six words a line, so a record without flags still needs a mark. Walk
    // 0.5, move (0.5, 0.25), aim (0.25, 0.75) with jump pressed and held becomes "0.5 0.5 0.25
    // 0.25 0.75 jJ".
    text += letters.empty() ? "-" : letters;
    text += '\n';
  }
  return text;
}

std::optional<std::vector<CharacterInput>> RecordsFromText(std::string_view text, std::string* error) {
  std::vector<CharacterInput> records;
  std::istringstream lines{std::string(text)};
  std::string line;
  int number = 0;
  // One bad line discards the whole recording; no partial list is returned.
  auto fail = [&](const char* why) -> std::optional<std::vector<CharacterInput>> {
    if (error) *error = fmt::format("line {}: {}", number, why);
    return std::nullopt;
  };
  while (std::getline(lines, line)) {
    // Counted before the empty-line check, so reported numbers match the text even when it has
    // blank lines.
    ++number;
    if (line.empty()) continue;
    std::istringstream words(line);
    std::string word[6];
    std::string extra;
    for (auto& w : word)
      if (!(words >> w)) return fail("expected five numbers and the flags");
    if (words >> extra) return fail("more than five numbers and the flags");
    CharacterInput r;
    float* numbers[] = {&r.walk, &r.move.x, &r.move.y, &r.aim.x, &r.aim.y};
    for (int i = 0; i < 5; ++i)
      if (!ReadFloat(word[i], *numbers[i])) return fail("not a number");
    if (word[5] != "-") {
      for (char letter : word[5]) {
        bool known = false;
        for (const Flag& flag : Flags)
          if (flag.letter == letter) {
            r.*flag.field = true;
            known = true;
          }
        if (!known) return fail("unknown flag letter");
      }
    }
    records.push_back(r);
  }
  return records;
}

}  // namespace shooter
