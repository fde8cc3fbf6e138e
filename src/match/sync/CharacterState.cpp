/*
 * Packs a character's state into a compact bit record and unpacks it again. ToCodes turns the
 * values into whole steps; Encode writes the position and flags in every record, but a group only
 * when it changed lately or a full record is due. DecodeCharacterState starts from the state the
 * receiver already holds and replaces what the record carries. An encoder remembers what it sent,
 * so each stream of records needs its own. Writer and reader must agree on field order and ranges,
 * as the record carries no labels beyond the group bits.
 */
#include "match/sync/CharacterState.h"

#include <algorithm>
#include <cmath>

namespace bb {
namespace {

using F = CharacterStateFields;

// Changes are compared in this form, so a movement too small to alter a step does not count as
// one. Unused slots of a group stay zero, which lets whole arrays be compared.
struct Codes {
  std::int32_t positionX, positionY;
  std::array<std::array<std::int32_t, 5>, kCharacterStateGroups> groups{};
  bool moving, isFalling, jumpPressed, facingLeft;
};

// The aim point's offset from the position in position steps. One that would not fit is shortened along
// its own direction, so the copy still aims the same way.
std::array<std::int32_t, 2> AimOffset(engine::Vec2 aim, std::int32_t positionX, std::int32_t positionY) {
  const float step = F::Position.step;
  // A non-finite aim cannot be rounded to a step, so it becomes the character's own position.
  if (!std::isfinite(aim.x) || !std::isfinite(aim.y)) return {0, 0};
  double dx = static_cast<double>(aim.x) / step - positionX;
  double dy = static_cast<double>(aim.y) / step - positionY;
  const double limit = F::AimOffsetSteps.max;
  const double largest = std::max(std::fabs(dx), std::fabs(dy));
  // If the limit were 1000, an offset of (2000, 500) would be halved to (1000, 250).
  if (largest > limit) {
    dx *= limit / largest;
    dy *= limit / largest;
  }
  return {F::AimOffsetSteps.Clamp(std::llround(dx)), F::AimOffsetSteps.Clamp(std::llround(dy))};
}

Codes ToCodes(const CharacterState& s) {
  Codes c{};
  c.positionX = F::Position.ToSteps(s.position.x);
  c.positionY = F::Position.ToSteps(s.position.y);
  using G = CharacterStateGroup;
  c.groups[static_cast<int>(G::Velocity)] = {F::Velocity.ToSteps(s.velocity.x), F::Velocity.ToSteps(s.velocity.y)};
  // Measured from the rounded position, not the exact one, because the decoder adds the offset to
  // that same rounded position. The position codes must therefore be set first.
  const auto aim = AimOffset(s.aimPoint, c.positionX, c.positionY);
  c.groups[static_cast<int>(G::AimPoint)] = {aim[0], aim[1]};
  c.groups[static_cast<int>(G::XInput)] = {F::XInput.ToSteps(s.xInput)};
  c.groups[static_cast<int>(G::AimDirection)] = {F::AimDirection.ToSteps(s.aimDirection.x),
                                                 F::AimDirection.ToSteps(s.aimDirection.y)};
  c.groups[static_cast<int>(G::Vitals)] = {F::PowerUpsPickedUp.Clamp(s.powerUpsPickedUp), F::Hp.Clamp(s.hp),
                                           F::MaxHealth.Clamp(s.maxHealth)};
  c.moving = s.moving;
  c.isFalling = s.isFalling;
  c.jumpPressed = s.jumpPressed;
  // Only the sign travels: a facing of 0 comes back as 1, and any negative one as -1.
  c.facingLeft = s.facing < 0;
  return c;
}

// The order and ranges here have to match the reads in DecodeCharacterState, or every field after
// the mismatch is misread.
void WriteGroup(BitWriter& out, CharacterStateGroup group, const std::array<std::int32_t, 5>& codes) {
  switch (group) {
    case CharacterStateGroup::Velocity:
      out.Int(F::Velocity.Steps(), codes[0]);
      out.Int(F::Velocity.Steps(), codes[1]);
      break;
    case CharacterStateGroup::AimPoint:
      out.Int(F::AimOffsetSteps, codes[0]);
      out.Int(F::AimOffsetSteps, codes[1]);
      break;
    case CharacterStateGroup::XInput: out.Int(F::XInput.Steps(), codes[0]); break;
    case CharacterStateGroup::AimDirection:
      out.Int(F::AimDirection.Steps(), codes[0]);
      out.Int(F::AimDirection.Steps(), codes[1]);
      break;
    case CharacterStateGroup::Vitals:
      out.Int(F::PowerUpsPickedUp, codes[0]);
      out.Int(F::Hp, codes[1]);
      out.Int(F::MaxHealth, codes[2]);
      break;
  }
}

}  // namespace

CharacterState QuantiseCharacterState(const CharacterState& state) {
  CharacterState held;
  // A new encoder is at tick 0 and writes every group, so nothing in the result comes from the
  // default held state.
  DecodeCharacterState(CharacterStateEncoder().Encode(state), held);
  return held;
}

std::string CharacterStateEncoder::Encode(const CharacterState& state) {
  const Codes codes = ToCodes(state);
  // A periodic full record lets a receiver that missed earlier ones catch up on every group.
  const bool full = tick_ % kFullEvery == 0;
  std::uint8_t groups = 0;
  for (int g = 0; g < kCharacterStateGroups; ++g) {
    // A change resets the counter, and the group is then sent in kRepeats records in a row. If
    // that were 3, a change at tick 10 would go out at 10, 11 and 12, so losing one or two of them
    // does no harm. The cap below keeps the counter from growing without end.
    if (tick_ == 0 || codes.groups[g] != sent_[g]) unchangedFor_[g] = 0;
    if (full || unchangedFor_[g] < kRepeats) groups |= static_cast<std::uint8_t>(1u << g);
    unchangedFor_[g] = std::min(unchangedFor_[g] + 1, kRepeats);
    sent_[g] = codes.groups[g];
  }
  ++tick_;
  lastGroups_ = groups;

  BitWriter out;
  out.Raw(groups, kCharacterStateGroups);
  out.Int(F::Position.Steps(), codes.positionX);
  out.Int(F::Position.Steps(), codes.positionY);
  out.Bit(codes.moving);
  out.Bit(codes.isFalling);
  out.Bit(codes.jumpPressed);
  out.Bit(codes.facingLeft);
  for (int g = 0; g < kCharacterStateGroups; ++g)
    if (groups & (1u << g)) WriteGroup(out, static_cast<CharacterStateGroup>(g), codes.groups[g]);
  return out.Take();
}

std::uint8_t DecodeCharacterState(std::string_view record, CharacterState& held) {
  BitReader in(record);
  // Reads go into a copy that replaces held only after Finish, so a record that makes the reader
  // throw leaves held untouched.
  CharacterState next = held;
  const auto groups = static_cast<std::uint8_t>(in.Raw(kCharacterStateGroups, "the group header"));
  const std::int32_t positionX = in.Int(F::Position.Steps());
  const std::int32_t positionY = in.Int(F::Position.Steps());
  next.position = {F::Position.FromSteps(positionX), F::Position.FromSteps(positionY)};
  next.moving = in.Bit();
  next.isFalling = in.Bit();
  next.jumpPressed = in.Bit();
  next.facing = in.Bit() ? -1.0f : 1.0f;
  auto has = [groups](CharacterStateGroup g) { return (groups & GroupBit(g)) != 0; };
  if (has(CharacterStateGroup::Velocity)) {
    const std::int32_t x = in.Int(F::Velocity.Steps());
    next.velocity = {F::Velocity.FromSteps(x), F::Velocity.FromSteps(in.Int(F::Velocity.Steps()))};
  }
  if (has(CharacterStateGroup::AimPoint)) {
    const std::int32_t x = in.Int(F::AimOffsetSteps);
    const std::int32_t y = in.Int(F::AimOffsetSteps);
    next.aimPoint = {F::Position.FromSteps(positionX + x), F::Position.FromSteps(positionY + y)};
  } else {
    // The offset stood still: the aim point moves with the position, as the owner's did.
    const float step = F::Position.step;
    // With a step of 0.25, a held aim of 3.0 and position of 1.0 are 8 steps apart; a new position
    // of 1.5 puts the aim at 3.5. Rounding to whole steps keeps float errors from adding up over
    // many records.
    const engine::Vec2 offset{std::round(held.aimPoint.x / step - held.position.x / step) * step,
                              std::round(held.aimPoint.y / step - held.position.y / step) * step};
    next.aimPoint = next.position + offset;
  }
  if (has(CharacterStateGroup::XInput)) next.xInput = F::XInput.FromSteps(in.Int(F::XInput.Steps()));
  if (has(CharacterStateGroup::AimDirection)) {
    const std::int32_t x = in.Int(F::AimDirection.Steps());
    next.aimDirection = {F::AimDirection.FromSteps(x), F::AimDirection.FromSteps(in.Int(F::AimDirection.Steps()))};
  }
  if (has(CharacterStateGroup::Vitals)) {
    next.powerUpsPickedUp = in.Int(F::PowerUpsPickedUp);
    next.hp = in.Int(F::Hp);
    next.maxHealth = in.Int(F::MaxHealth);
  }
  in.Finish();
  held = next;
  return groups;
}

}  // namespace bb
