// The character's state record on its own: what survives the trip, what each state costs, which groups a
// record leaves out and how a reader that lost packets catches up, and the records a reader refuses.
#include <cmath>
#include <random>

#include <gtest/gtest.h>

#include "match/sync/CharacterState.h"

namespace {

using bb::CharacterState;
using bb::CharacterStateEncoder;
using bb::CharacterStateGroup;
using bb::GroupBit;

constexpr float kHalfStep = 0.5f / 64;

CharacterState Running() {
  CharacterState s;
  s.position = {12.3456f, -3.21f};
  s.velocity = {5.9f, -0.01f};
  s.aimPoint = {13.1f, -2.4f};
  s.moving = true;
  s.xInput = 0.83f;
  s.facing = 1;
  s.aimDirection = {0.6f, 0.8f};
  s.powerUpsPickedUp = 2;
  s.hp = 388;
  s.maxHealth = 504;
  return s;
}

CharacterState Decoded(const std::string& record) {
  CharacterState held;
  bb::DecodeCharacterState(record, held);
  return held;
}

TEST(CharacterState, EveryValueComesBackWithinHalfItsStep) {
  CharacterState falling = Running();
  falling.position = {-511.0f, 510.99f};
  falling.velocity = {-63.9f, -22.0f};
  falling.aimPoint = falling.position + engine::Vec2{2.3f, -1.7f};
  falling.isFalling = true;
  falling.jumpPressed = true;
  falling.facing = -1;
  falling.xInput = -1;
  falling.aimDirection = {-1, 0};
  falling.hp = -12;
  CharacterState idle;
  idle.facing = -1;
  for (const CharacterState& sent : {Running(), falling, idle}) {
    const CharacterState got = Decoded(CharacterStateEncoder().Encode(sent));
    EXPECT_NEAR(got.position.x, sent.position.x, kHalfStep);
    EXPECT_NEAR(got.position.y, sent.position.y, kHalfStep);
    EXPECT_NEAR(got.velocity.x, sent.velocity.x, kHalfStep);
    EXPECT_NEAR(got.velocity.y, sent.velocity.y, kHalfStep);
    // The aim point rides on the position's code, so it is as exact as a position.
    EXPECT_NEAR(got.aimPoint.x, sent.aimPoint.x, kHalfStep);
    EXPECT_NEAR(got.aimPoint.y, sent.aimPoint.y, kHalfStep);
    EXPECT_NEAR(got.xInput, sent.xInput, kHalfStep);
    EXPECT_NEAR(got.aimDirection.x, sent.aimDirection.x, kHalfStep);
    EXPECT_NEAR(got.aimDirection.y, sent.aimDirection.y, kHalfStep);
    EXPECT_EQ(got.moving, sent.moving);
    EXPECT_EQ(got.isFalling, sent.isFalling);
    EXPECT_EQ(got.jumpPressed, sent.jumpPressed);
    EXPECT_EQ(got.facing, sent.facing);
    EXPECT_EQ(got.powerUpsPickedUp, sent.powerUpsPickedUp);
    EXPECT_EQ(got.hp, sent.hp);
    EXPECT_EQ(got.maxHealth, sent.maxHealth);
    EXPECT_EQ(got, bb::QuantiseCharacterState(sent));
  }
}

TEST(CharacterState, ValuesOutsideTheirFieldsAreClampedAndAFarAimKeepsItsDirection) {
  CharacterState sent;
  sent.position = {900, -2000};
  sent.velocity = {150, std::nanf("")};
  sent.xInput = 7;
  sent.hp = 1 << 20;
  CharacterState got = Decoded(CharacterStateEncoder().Encode(sent));
  EXPECT_EQ(got.position, (engine::Vec2{bb::CharacterStateFields::Position.Max(), -512}));
  EXPECT_EQ(got.velocity, (engine::Vec2{bb::CharacterStateFields::Velocity.Max(), 0}));
  EXPECT_EQ(got.xInput, 1);
  EXPECT_EQ(got.hp, bb::CharacterStateFields::Hp.max);

  // An aim point past the 64 m an offset may reach is pulled in along its own direction.
  sent = CharacterState{};
  sent.position = {10, 5};
  sent.aimPoint = sent.position + engine::Vec2{300, 100};
  got = Decoded(CharacterStateEncoder().Encode(sent));
  const engine::Vec2 offset = got.aimPoint - got.position;
  EXPECT_NEAR(offset.x, 64, 0.05f);
  EXPECT_NEAR(std::atan2(offset.y, offset.x), std::atan2(100.0f, 300.0f), 0.002f);
}

TEST(CharacterState, AStillCharacterCostsSixBytesAndAFullRecordTwenty) {
  CharacterStateEncoder encoder;
  const CharacterState sent = Running();
  EXPECT_EQ(encoder.Encode(sent).size(), 20u) << "the first record carries everything";
  for (int i = 1; i < CharacterStateEncoder::kRepeats; ++i) encoder.Encode(sent);
  EXPECT_EQ(encoder.Encode(sent).size(), 6u) << "position and flags only, once nothing else moves";
  EXPECT_EQ(encoder.LastGroups(), 0);
}

// Which groups records carry while one value changes once: the change rides on kRepeats records, and every
// kFullEvery-th record carries every group.
TEST(CharacterState, AChangeIsRepeatedThenLeftOutUntilTheNextFullRecord) {
  CharacterStateEncoder encoder;
  CharacterState sent = Running();
  std::vector<std::uint8_t> groups;
  for (int tick = 0; tick < 2 * CharacterStateEncoder::kFullEvery; ++tick) {
    if (tick == 5) sent.hp -= 40;
    encoder.Encode(sent);
    groups.push_back(encoder.LastGroups());
  }
  const std::uint8_t all = bb::kAllCharacterStateGroups;
  const std::uint8_t vitals = GroupBit(CharacterStateGroup::Vitals);
  for (int tick = 0; tick < static_cast<int>(groups.size()); ++tick) {
    std::uint8_t expected = 0;
    if (tick % CharacterStateEncoder::kFullEvery == 0 || tick < CharacterStateEncoder::kRepeats) expected = all;
    if (tick >= 5 && tick < 5 + CharacterStateEncoder::kRepeats) expected |= vitals;
    EXPECT_EQ(groups[tick], expected) << "tick " << tick;
  }
}

// A reader that loses records: whatever it lost is back with the next full record, and a reader that got
// any of the records after a change has it. Checked over a long run of a moving, turning, hurt character
// with a quarter of the records lost.
TEST(CharacterState, AReaderThatLosesRecordsIsRightAgainByTheNextFullRecord) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> unit(-1, 1);
  CharacterStateEncoder encoder;
  CharacterState sent = Running();
  CharacterState held;
  int fullRecordsSeen = 0;
  std::vector<CharacterState> history;
  std::vector<bool> received;
  for (int tick = 0; tick < 600; ++tick) {
    sent.position += sent.velocity * (1.0f / 30);
    if (tick % 7 == 0) sent.velocity = {6 * unit(random), 4 * unit(random)};
    if (tick % 11 == 0) sent.facing = -sent.facing;
    if (tick % 13 == 0) sent.hp -= 5;
    if (tick % 17 == 0) sent.aimDirection = engine::Vec2{unit(random), unit(random)}.Normalized();
    if (tick % 5 == 0) sent.aimPoint = sent.position + engine::Vec2{3 * unit(random), 3 * unit(random)};
    const std::string record = encoder.Encode(sent);
    const bool arrives = std::uniform_real_distribution<float>(0, 1)(random) > 0.25f;
    history.push_back(bb::QuantiseCharacterState(sent));
    received.push_back(arrives);
    if (!arrives) continue;
    bb::DecodeCharacterState(record, held);
    if (tick % CharacterStateEncoder::kFullEvery == 0) {
      ++fullRecordsSeen;
      EXPECT_EQ(held, history.back()) << "tick " << tick;
    }
    // Without loss in the last kRepeats ticks the reader has everything.
    bool recentAllArrived = true;
    for (int back = 0; back < CharacterStateEncoder::kRepeats && back <= tick; ++back)
      recentAllArrived = recentAllArrived && received[tick - back];
    if (recentAllArrived) {
      EXPECT_EQ(held, history.back()) << "tick " << tick;
    }
    // The always-sent values are right on every record that arrives.
    EXPECT_EQ(held.position, history.back().position);
    EXPECT_EQ(held.facing, history.back().facing);
  }
  EXPECT_GT(fullRecordsSeen, 20);
}

TEST(CharacterState, ARecordThatDoesNotFitItsFieldsIsRefusedAndChangesNothing) {
  const std::string good = CharacterStateEncoder().Encode(Running());
  // xInput's 8 bits hold 129 codes; the byte layout puts it after the header, position, flags, velocity
  // and aim point: 5 + 32 + 4 + 26 + 26 = 93 bits in.
  std::string badInput = good;
  for (int bit = 93; bit < 101; ++bit) badInput[bit / 8] = static_cast<char>(badInput[bit / 8] | (1 << (bit % 8)));
  // A record of a still character ends in 7 padding bits.
  CharacterStateEncoder stillEncoder;
  for (int i = 0; i < CharacterStateEncoder::kRepeats; ++i) stillEncoder.Encode(CharacterState{});
  std::string padded = stillEncoder.Encode(CharacterState{});
  ASSERT_EQ(padded.size(), 6u);
  padded.back() = static_cast<char>(padded.back() | 0x80);
  struct Case {
    const char* what;
    std::string record;
  } cases[] = {
      {"xInput", badInput},
      {"cut short", good.substr(0, good.size() - 1)},
      {"left over", good + '\0'},
      {"padding", padded},
      {"empty", ""},
  };
  for (const auto& c : cases) {
    CharacterState held;
    held.hp = 77;
    const CharacterState before = held;
    EXPECT_THROW(bb::DecodeCharacterState(c.record, held), bb::RecordError) << c.what;
    EXPECT_EQ(held, before) << c.what;
  }
  CharacterState held;
  EXPECT_NO_THROW(bb::DecodeCharacterState(good, held));
}

}  // namespace
