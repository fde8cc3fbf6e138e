#pragma once
// The character's state stream: the twelve values its owner writes 30 times a second, as one declared
// record, and how that record is packed.
//
// Every field with its range and precision (bits on the wire):
//   position       2 × [-512, 512) m in steps of 1/64 m                 2 × 16   always sent
//   velocity       2 × [-64, 64) m/s in steps of 1/64 m/s               2 × 13   group
//   aimPoint       2 × the position's step, within [-64, 64) m of it    2 × 13   group
//   moving, isFalling, jumpPressed, facing (left or right)              4 × 1    always sent
//   xInput         [-1, 1] in steps of 1/64                                 8    group
//   aimDirection   2 × [-1, 1] in steps of 1/64 (about half a degree)   2 × 8    group
//   powerUpsPickedUp [0, 1023], hp [-65536, 65535], maxHealth [0, 65535] 10 + 17 + 16   group ("vitals")
// A record starts with 5 bits that say which groups it carries: 41 bits (6 bytes) for a character that
// stands still, up to 160 bits (20 bytes) with every group.
//
// Streams are unreliable, so a group is never sent "against" a state the reader may have missed. Every
// value in a record is absolute; a group is left out only when it has not changed for the last kRepeats
// records, and every kFullEvery-th record carries every group. A left-out group means "as before": a reader
// that lost a change still gets it with one of the next kRepeats records, and in any case with the next
// full one, so a lost packet leaves a copy wrong for at most kFullEvery ticks (half a second at 30 a second).
//
// Values outside their field are clamped by the writer (the aim point is pulled toward the position along
// its own direction, so it keeps pointing the same way). A reader refuses a record with a code outside its
// field, cut short, or with bytes left over (RecordError), and keeps its state as it was.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Vec.h"
#include "match/sync/StreamRecord.h"

namespace bb {

struct CharacterState {
  engine::Vec2 position;  // of the movement component (zero without one; where it stands once its body is gone)
  engine::Vec2 velocity;  // of the movement component (zero when it is gone)
  engine::Vec2 aimPoint;  // mousePos, x and y, in world space
  bool moving = false;
  bool isFalling = false;
  float xInput = 0;  // -1 .. 1
  bool jumpPressed = false;
  float facing = 1;           // the horizontal scale: 1 right, -1 left
  engine::Vec2 aimDirection;  // lastAimPos, x and y (a unit vector, or zero)
  int powerUpsPickedUp = 0;
  int hp = 0;
  int maxHealth = 0;

  bool operator==(const CharacterState&) const = default;
};

struct CharacterStateFields {
  static constexpr QuantisedFloat Position{"position", -512.0f, 1.0f / 64};
  static constexpr QuantisedFloat Velocity{"velocity", -64.0f, 1.0f / 64};
  // The aim point travels as its offset from the position, in the position's steps.
  static constexpr IntField AimOffsetSteps{"aim point", -64 * 64, 64 * 64 - 1};
  static constexpr UnitFloat XInput{"xInput", 64};
  static constexpr UnitFloat AimDirection{"aim direction", 64};
  static constexpr IntField PowerUpsPickedUp{"powerUpsPickedUp", 0, 1023};
  static constexpr IntField Hp{"hp", -65536, 65535};
  static constexpr IntField MaxHealth{"maxHealth", 0, 65535};
};

// What a state looks like after a trip through the stream (every field on its step and in its range).
CharacterState QuantiseCharacterState(const CharacterState& state);

// The groups a record may leave out, in the order of its header bits.
enum class CharacterStateGroup : std::uint8_t { Velocity, AimPoint, XInput, AimDirection, Vitals };
inline constexpr int kCharacterStateGroups = 5;
constexpr std::uint8_t GroupBit(CharacterStateGroup group) {
  return static_cast<std::uint8_t>(1u << static_cast<int>(group));
}
inline constexpr std::uint8_t kAllCharacterStateGroups = (1u << kCharacterStateGroups) - 1;

// The owner's side: packs one record per tick, remembering what it sent so it can leave out what stands
// still. One encoder per streaming character.
class CharacterStateEncoder {
 public:
  static constexpr int kRepeats = 3;
  static constexpr int kFullEvery = 15;

  // The record of this tick. The first record, and every kFullEvery-th after it, carries every group.
  std::string Encode(const CharacterState& state);
  // The groups the last record carried (GroupBit flags).
  std::uint8_t LastGroups() const { return lastGroups_; }

 private:
  using GroupCodes = std::array<std::int32_t, 5>;
  std::array<GroupCodes, kCharacterStateGroups> sent_{};
  std::array<int, kCharacterStateGroups> unchangedFor_{};
  int tick_ = 0;
  std::uint8_t lastGroups_ = 0;
};

// The reader's side: applies a record to the state held for a copy. Groups the record leaves out keep
// their held values. Raises RecordError (and leaves `held` as it was) when the record does not fit its
// declaration. Returns the groups the record carried.
std::uint8_t DecodeCharacterState(std::string_view record, CharacterState& held);

}  // namespace bb
