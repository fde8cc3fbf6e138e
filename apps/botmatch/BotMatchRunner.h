#pragma once
// Plays one bot match in an application of its own: the start-up, the embedded room server, a quick match
// whose local player is driven by the bot brain as one more bot seat, until the master publishes the
// rankings. Fast (virtual clock) and windowless: nothing is drawn.
#include <array>
#include <cstdint>
#include <filesystem>

#include "BotMatchOptions.h"
#include "BotMatchReport.h"
#include "engine/core/Application.h"

namespace bb {

// Seconds per frame phase summed over a match, measured on the system clock.
struct PhaseTotals {
  std::array<double, static_cast<std::size_t>(engine::FramePhase::Count)> seconds{};
  long frames = 0;
};

// Registers the scenes a bot match needs. Call once, before the first RunBotMatch.
void RegisterBotMatchScenes();

// Plays match `index` of the run: its random draws start from MatchSeed(options.seed, index), its profile
// store lives in `dataFolder` (made fresh by the caller). Adds the frame phases' times to `phases`.
BotMatchResult RunBotMatch(const BotMatchOptions& options, int index, const std::filesystem::path& dataFolder,
                           PhaseTotals& phases);

}  // namespace bb
