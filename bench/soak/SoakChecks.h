#pragma once
// What the soak run judges, apart from the processes it runs: the game's per-match report lines, the
// agreement of the clients of one match, a client's stored profile after a match, memory growth.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace soak {

// One "match-report:" line of a game run with --match-report.
struct MatchReportLine {
  std::string room;
  std::string start;  // the room's countdown end as printed: with room, it names one match
  int actor = 0;
  int rank = -1;
  int trophies = 0;
  int played = 0;
  std::string rankings;  // "-" when none reached that client
  int cuts = -1;
  std::string terrain;
  int ping = -1;       // the client's smoothed round trip, ms
  double seconds = 0;  // the match clock when the client left
  std::string Key() const { return room + " @" + start; }
};

// The line's fields, or nothing when it is not a complete report line.
std::optional<MatchReportLine> ParseMatchReport(std::string_view line);

// How the clients of one match disagree: published rankings must be alike wherever they arrived, and two
// clients whose masks hold as many terrain cuts must hold the same terrain (cuts only clear, so their order
// does not matter). Each client fixes its own rank at its death from what it sees then, so under delay two
// may fix the same one: those are counted apart, as rank collisions, not as disagreements.
struct MatchVerdict {
  int clients = 0;
  int terrainComparisons = 0;
  std::vector<std::string> disagreements;
  std::vector<std::string> rankCollisions;
};
MatchVerdict JudgeMatch(const std::vector<MatchReportLine>& reports);

// A client's profile as its store holds it right after a report: `storedJson` the "PM" text (nothing when
// missing), `keys` every key of the store, `files` the names in its data folder.
struct StoredProfile {
  std::optional<std::string> storedJson;
  std::vector<std::string> keys;
  std::vector<std::string> files;
};
// Empty when the store kept the profile the report describes; otherwise what is lost or damaged. The next
// match may already have begun (it counts as played when it starts), so one more played match is allowed,
// and then the trophies may have moved on too. `lastPlayed` is the count the previous check saw.
std::string CheckProfile(const StoredProfile& stored, const MatchReportLine& report, int lastPlayed);

// Reads a store file read-only (never creating or repairing it). Throws std::runtime_error when SQLite
// cannot read it.
StoredProfile ReadStoredProfile(const std::string& dataFolder);

// Growth from `baseline` to `now`, in percent of the baseline.
double GrowthPercent(std::int64_t baseline, std::int64_t now);

}  // namespace soak
