#pragma once
// How a press of "play" turns into a match, by the player's trophies: strictly above the threshold
// ("MatchMakingTrophyTreshold" of the game data) the player searches for other players; at or below it the
// player gets an eight-seat room of their own that bots fill at once. The matchmaking screen and a quick
// match from the command line both decide through this one rule, for the search and for what follows the
// join, so that a player exactly at the threshold is treated alike at both steps (a room of their own,
// started at once: nobody else can join it, so there is nobody to wait for).
#include <cstdint>

namespace bb {

class ProtoData;

enum class MatchSearch {
  SearchForPlayers,  // random join of an open matchmaking room; a new matchmaking room when none is free
  OwnRoomWithBots,   // a room of one's own, not in matchmaking, every free seat a bot
};

class MatchmakingRule {
 public:
  static constexpr const char* ThresholdKey = "MatchMakingTrophyTreshold";
  // Used when the game data has no such value (the shipped data says 30).
  static constexpr std::int32_t DefaultThreshold = 30;

  // The threshold of the current game data, or DefaultThreshold when there is no data or no value.
  static std::int32_t TrophyThreshold();
  static std::int32_t TrophyThreshold(const ProtoData& data);

  static MatchSearch For(std::int32_t trophies, std::int32_t threshold) {
    return trophies > threshold ? MatchSearch::SearchForPlayers : MatchSearch::OwnRoomWithBots;
  }
  static MatchSearch For(std::int32_t trophies) { return For(trophies, TrophyThreshold()); }

  // What the screen does once the room is joined: true when it waits for other players before the bots
  // are seated (a searching player past the tutorial), false when it seats the bots at once.
  static bool WaitsForPlayers(std::int32_t trophies, bool tutorialDone, std::int32_t threshold) {
    return tutorialDone && For(trophies, threshold) == MatchSearch::SearchForPlayers;
  }
};

}  // namespace bb
