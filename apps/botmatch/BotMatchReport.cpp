/*
 * Formats match results as text: one line per match, and a summary that adds up a whole run. Both
 * take ranking order as finishing order, so the entry at the front is the winner, but only if the
 * match finished and wasn't a draw. Nothing is printed here; the caller gets strings.
 */
#include "BotMatchReport.h"

#include <fmt/format.h>

#include <map>

namespace bb {

// An unfinished match is reported as such before a draw is considered, and its ranking is still
// listed after the bar.
std::string BotMatchLine(const BotMatchResult& result) {
  std::string line = fmt::format("match {} {} {:.1f} s", result.index + 1, result.map, result.matchSeconds);
  if (!result.finished) {
    line += " unfinished";
  } else if (result.draw || result.ranking.empty()) {
    line += " draw";
  } else {
    const BotMatchFighter& w = result.ranking.front();
    line += fmt::format(" winner {} p{} ({}) {} kills", w.hero, w.profile, w.name, w.kills);
  }
  line += " |";
  for (std::size_t i = 0; i < result.ranking.size(); ++i) {
    const BotMatchFighter& f = result.ranking[i];
    // The first entry gets an empty separator and later ones a comma, giving "| 1 A ..., 2 B ...".
    line += fmt::format("{} {} {} {} p{} {}k", i == 0 ? "" : ",", i + 1, f.name, f.hero, f.profile, f.kills);
  }
  return line;
}

namespace {

// Counts fighters, not matches: three fighters with the same hero in one match add 3 to played and
// at most 1 to wins.
struct Tally {
  int played = 0;
  int wins = 0;
};

// Keys come out in the map's text order, so p10 stands before p2. One win in four played prints as
// "1/4 (25%)".
std::string TallyLine(const char* what, const std::map<std::string, Tally>& tallies) {
  std::string line = what;
  for (const auto& [key, t] : tallies)
    line += fmt::format(" {} {}/{} ({:.0f}%)", key, t.wins, t.played, t.played ? 100.0 * t.wins / t.played : 0.0);
  return line;
}

}  // namespace

std::string BotMatchSummary(const std::vector<BotMatchResult>& results, const BotMatchSpeed& speed) {
  std::map<std::string, Tally> heroes, profiles;
  double matchSeconds = 0;
  int finished = 0, draws = 0;
  for (const BotMatchResult& r : results) {
    matchSeconds += r.matchSeconds;
    if (r.finished) ++finished;
    if (r.finished && r.draw) ++draws;
    // Fighters of a drawn or unfinished match still count as played, which lowers the win rates.
    const bool won = r.finished && !r.draw && !r.ranking.empty();
    for (std::size_t i = 0; i < r.ranking.size(); ++i) {
      const BotMatchFighter& f = r.ranking[i];
      const bool winner = won && i == 0;
      Tally& h = heroes[f.hero];
      ++h.played;
      h.wins += winner ? 1 : 0;
      Tally& p = profiles[fmt::format("p{}", f.profile)];
      ++p.played;
      p.wins += winner ? 1 : 0;
    }
  }
  // Dividing by 1 for an empty run gives a mean of 0.0 instead of 0/0.
  const double count = results.empty() ? 1 : static_cast<double>(results.size());
  std::string out = fmt::format("summary: {} matches, {} finished, {} draws, mean length {:.1f} s\n", results.size(),
                                finished, draws, matchSeconds / count);
  out += TallyLine("wins by hero (won/played):", heroes) + "\n";
  out += TallyLine("wins by profile (won/played):", profiles) + "\n";
  // 600 s of match in 2 s of wall time gives 300x; a time of zero gives 0 rather than a division
  // by zero.
  const double perWall = speed.wallSeconds > 0 ? matchSeconds / speed.wallSeconds : 0;
  const double perCpu = speed.cpuSeconds > 0 ? matchSeconds / speed.cpuSeconds : 0;
  out += fmt::format(
      "speed: {:.1f} s of match in {:.2f} s wall, {:.2f} s CPU: {:.0f}x real time ({:.0f}x per CPU second)\n",
      matchSeconds, speed.wallSeconds, speed.cpuSeconds, perWall, perCpu);
  return out;
}

}  // namespace bb
