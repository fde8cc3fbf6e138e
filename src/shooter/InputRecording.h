#pragma once
// Recording and playing back a character's records, one per fixed step: for tests, scripted runs and
// reproducing a run. A recorder sits between a character and its real source and keeps what the character
// took; a player hands back a list of records in order. Played back on the same fixed step from the same
// start, a character does exactly what it did when recorded.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "platform/CharacterInput.h"

namespace shooter {

// Passes the source's records through and keeps a copy of each. Without a source it records idle steps.
class InputRecorder : public engine::Cloneable<InputRecorder, InputSource> {
 public:
  engine::Ref<InputSource> source;
  const std::vector<CharacterInput>& records() const { return records_; }
  CharacterInput TakeStepInput() override;

 private:
  std::vector<CharacterInput> records_;
};

// Gives the records in order, one per step; past the end, idle records (nothing held, nothing pressed).
class InputPlayer : public engine::Cloneable<InputPlayer, InputSource> {
 public:
  std::vector<CharacterInput> records;
  std::size_t played() const { return next_; }
  bool finished() const { return next_ >= records.size(); }
  void Rewind() { next_ = 0; }
  CharacterInput TakeStepInput() override;

 private:
  std::size_t next_ = 0;
};

// A recording as text, one step a line: walk, move x and y, aim x and y, then the set flags as letters
// (a aim held, s shoot pressed, S shoot held, t auto-aim, j jump pressed, J jump held, g grenade, m melee,
// d dig; "-" for none). Numbers are written so that they read back as the same floats.
std::string RecordsToText(const std::vector<CharacterInput>& records);
// Reads RecordsToText's form back; nullopt (with the line in `error`) when a line does not fit it.
std::optional<std::vector<CharacterInput>> RecordsFromText(std::string_view text, std::string* error = nullptr);

}  // namespace shooter
