#pragma once
// Plays one bot match in an application of its own: the start-up, the embedded room server, a quick match
// whose local player is driven by the bot brain as one more bot seat, until the master publishes the
// rankings. Fast (virtual clock) and windowless: nothing is drawn.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

#include "BotMatchOptions.h"
#include "BotMatchReport.h"
#include "engine/core/Application.h"

namespace bb {

// Where the real time of the matches went, on the system clock: the frames before the match clock starts
// (start-up, room, map build, countdown) as set-up, and per frame phase the frames of the match itself.
struct PhaseTotals {
  double setupSeconds = 0;
  long setupFrames = 0;
  std::array<double, static_cast<std::size_t>(engine::FramePhase::Count)> seconds{};
  long frames = 0;
};

// "time: set-up 41 ms a match (190 frames); per match second 5.1 ms: Physics 3.0, Updates 1.2, ..."
std::string PhaseLine(const PhaseTotals& phases, int matches, double matchSeconds);

// Registers the scenes a bot match needs. Call once, before the first RunBotMatch.
void RegisterBotMatchScenes();

// Plays match `index` of the run: its random draws start from MatchSeed(options.seed, index), its profile
// store lives in `dataFolder` (made fresh by the caller). Adds the frame phases' times to `phases`.
BotMatchResult RunBotMatch(const BotMatchOptions& options, int index, const std::filesystem::path& dataFolder,
                           PhaseTotals& phases);

}  // namespace bb
