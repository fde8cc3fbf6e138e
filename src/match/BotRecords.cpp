/*
 * Turns the room's parallel bot arrays into player records and back into the score array the
 * master publishes. MakeBotRecords builds the records once, RefreshBotStats later overwrites only
 * their scores, and both round the published floats in the same way. The position in the arrays is
 * the bot's identity throughout, so the order of the records must not change between the calls.
 */
#include "match/BotRecords.h"

#include <cmath>
#include <limits>

namespace bb {

namespace {

template <typename T>
T EntryOr(const std::vector<T>& values, std::size_t i, T fallback) {
  return i < values.size() ? values[i] : fallback;
}

}  // namespace

int RoundHalfToEven(float value) {
  if (std::isnan(value)) return 0;
  // Work in double: every float and every int bound is exact there.
  double v = value;
  // For 2.5 the floor of 3.0 is 3, exactly 0.5 above the value and odd, so it steps back to 2; for
  // 3.5 it is 4, which is even and stays. For -3.5 it is -3, which steps down to -4.
  double rounded = std::floor(v + 0.5);
  if (rounded - v == 0.5 && std::fmod(rounded, 2.0) != 0.0) rounded -= 1.0;
  // The bounds are tested before the cast because casting a double beyond the int range is
  // undefined; infinities end here too.
  if (rounded >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (rounded <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(rounded);
}

std::vector<PlayerInstance> MakeBotRecords(const BotArrays& arrays, int seatCount) {
  std::vector<PlayerInstance> bots;
  bots.reserve(arrays.names.size());
  for (std::size_t i = 0; i < arrays.names.size(); ++i) {
    PlayerInstance bot;
    // Ids continue after the seats: with 4 seats the first bot is 4 and the second 5. The spawning
    // code counts the same way.
    bot.playerID = seatCount + static_cast<int>(i);
    bot.playerName = arrays.names[i];
    bot.isBot = true;
    bot.isMine = false;
    bot.heroType = static_cast<HeroType>(EntryOr(arrays.heroTypes, i, static_cast<int>(HeroType::ShotGunner)));
    bot.level = EntryOr(arrays.levels, i, 1);
    bot.aiProfileId = EntryOr(arrays.aiProfiles, i, -1);
    bot.cosmeticItems = {EntryOr(arrays.hats, i, -1), -1};
    engine::Vec3 score = EntryOr(arrays.scores, i, engine::Vec3{});
    bot.SetStats(RoundHalfToEven(score.x), RoundHalfToEven(score.y), RoundHalfToEven(score.z));
    bots.push_back(std::move(bot));
  }
  return bots;
}

void RefreshBotStats(std::span<PlayerInstance> bots, std::span<const engine::Vec3> scores) {
  // Stops at the shorter of the two lists.
  for (std::size_t i = 0; i < bots.size() && i < scores.size(); ++i) {
    bots[i].SetStats(RoundHalfToEven(scores[i].x), RoundHalfToEven(scores[i].y), RoundHalfToEven(scores[i].z));
  }
}

std::vector<engine::Vec3> BotScores(std::span<const PlayerInstance> bots) {
  std::vector<engine::Vec3> scores;
  scores.reserve(bots.size());
  for (const PlayerInstance& bot : bots) {
    scores.emplace_back(static_cast<float>(bot.kills), static_cast<float>(bot.deaths),
                        static_cast<float>(bot.otherScore));
  }
  return scores;
}

}  // namespace bb
