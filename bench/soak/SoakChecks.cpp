/*
 * Turns what a soak run gathers into verdicts. A printed line becomes a MatchReportLine, the
 * reports of one match are compared with each other, and a client's store is read and then held
 * against the report that announced it. ReadStoredProfile does the file and SQLite work, so
 * CheckProfile judges plain data and touches no disk. The functions share no state; the caller
 * groups the reports by match before JudgeMatch, which does not look at room or start itself.
 */
#include "SoakChecks.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>
#include <stdexcept>

#include <sqlite3.h>

#include "meta/PlayerModel.h"

namespace soak {

// The prefix may stand anywhere, so text before it is ignored. What follows is read as name and
// value pairs split at white space: their order is free, a repeated name keeps its last value, and
// a value holding a space would shift the pairs after it.
std::optional<MatchReportLine> ParseMatchReport(std::string_view line) {
  constexpr std::string_view prefix = "match-report:";
  const auto at = line.find(prefix);
  if (at == std::string_view::npos) return std::nullopt;
  std::istringstream in(std::string(line.substr(at + prefix.size())));
  std::map<std::string, std::string> fields;
  std::string name, value;
  while (in >> name >> value) fields[name] = value;
  static const char* required[] = {"room",   "start",    "actor", "rank",   "trophies",
                                   "played", "rankings", "cuts",  "terrain"};
  for (const char* key : required)
    if (!fields.contains(key)) return std::nullopt;
  MatchReportLine report;
  // std::stoi and std::stod throw on text without a leading number and on overflow, and one bad
  // field drops the whole line.
  try {
    report.room = fields["room"];
    report.start = fields["start"];
    report.actor = std::stoi(fields["actor"]);
    report.rank = std::stoi(fields["rank"]);
    report.trophies = std::stoi(fields["trophies"]);
    report.played = std::stoi(fields["played"]);
    report.rankings = fields["rankings"];
    report.cuts = std::stoi(fields["cuts"]);
    report.terrain = fields["terrain"];
    if (fields.contains("ping")) report.ping = std::stoi(fields["ping"]);
    if (fields.contains("seconds")) report.seconds = std::stod(fields["seconds"]);
  } catch (const std::exception&) {
    return std::nullopt;
  }
  return report;
}

MatchVerdict JudgeMatch(const std::vector<MatchReportLine>& reports) {
  MatchVerdict verdict;
  verdict.clients = static_cast<int>(reports.size());
  std::map<int, int> actorsByRank;
  std::string firstRankings;
  for (const MatchReportLine& r : reports) {
    if (r.rank > 0) {
      // emplace keeps the first actor seen at a rank, so actors 4, 7 and 9 all at rank 2 give two
      // entries, "4 and 7" and "4 and 9".
      auto [it, fresh] = actorsByRank.emplace(r.rank, r.actor);
      if (!fresh)
        verdict.rankCollisions.push_back("actors " + std::to_string(it->second) + " and " + std::to_string(r.actor) +
                                         " both finished " + std::to_string(r.rank));
    }
    if (r.rankings != "-") {
      if (firstRankings.empty()) {
        firstRankings = r.rankings;
      } else if (r.rankings != firstRankings) {
        verdict.disagreements.push_back("rankings " + firstRankings + " and " + r.rankings);
      }
    }
  }
  for (std::size_t i = 0; i < reports.size(); ++i) {
    for (std::size_t j = i + 1; j < reports.size(); ++j) {
      const MatchReportLine& a = reports[i];
      const MatchReportLine& b = reports[j];
      // Each pair is visited once. Testing a.cuts alone for the unset -1 is enough, since b.cuts
      // must equal it; cuts of 12, 12 and 15 give one comparison.
      if (a.cuts < 0 || a.cuts != b.cuts) continue;
      ++verdict.terrainComparisons;
      if (a.terrain != b.terrain)
        verdict.disagreements.push_back("terrain after " + std::to_string(a.cuts) + " cuts: actor " +
                                        std::to_string(a.actor) + " " + a.terrain + ", actor " +
                                        std::to_string(b.actor) + " " + b.terrain);
    }
  }
  return verdict;
}

std::string CheckProfile(const StoredProfile& stored, const MatchReportLine& report, int lastPlayed) {
  // These two checks come first because they name the cause; a store set aside could otherwise
  // show up merely as a missing profile.
  for (const std::string& key : stored.keys)
    if (key.rfind("PM.unreadable", 0) == 0) return "the store set an unreadable profile aside (" + key + ")";
  for (const std::string& file : stored.files)
    if (file.find(".damaged-") != std::string::npos) return "the store file was damaged (" + file + ")";
  if (!stored.storedJson) return "no profile stored";
  bb::PlayerModel profile;
  try {
    profile = bb::PlayerModel::FromJson(*stored.storedJson);
  } catch (const std::exception& e) {
    return std::string("the stored profile cannot be read: ") + e.what();
  }
  if (profile.MatchesPlayed < lastPlayed)
    return "matches played went back from " + std::to_string(lastPlayed) + " to " +
           std::to_string(profile.MatchesPlayed);
  // With 7 reported, 7 and 8 pass while 6 and 9 are returned as problems.
  if (profile.MatchesPlayed < report.played || profile.MatchesPlayed > report.played + 1)
    return "stored matches played " + std::to_string(profile.MatchesPlayed) + ", the match reported " +
           std::to_string(report.played);
  if (profile.MatchesPlayed == report.played && profile.Trophies != report.trophies)
    return "stored trophies " + std::to_string(profile.Trophies) + ", the match reported " +
           std::to_string(report.trophies);
  return {};
}

StoredProfile ReadStoredProfile(const std::string& dataFolder) {
  StoredProfile stored;
  // Names are gathered before the store is opened, so CheckProfile can see a damaged file's name
  // even when prefs.db is gone.
  for (const auto& entry : std::filesystem::directory_iterator(dataFolder))
    stored.files.push_back(entry.path().filename().string());
  const std::string file = (std::filesystem::path(dataFolder) / "prefs.db").string();
  if (!std::filesystem::exists(file)) return stored;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    // SQLite usually hands back a connection even when opening fails, so the message is copied
    // first and the connection still closed.
    const std::string why = db ? sqlite3_errmsg(db) : "out of memory";
    sqlite3_close(db);
    throw std::runtime_error("cannot open " + file + ": " + why);
  }
  // The game may be writing its store at this moment; wait up to two seconds for its lock.
  sqlite3_busy_timeout(db, 2000);
  sqlite3_stmt* statement = nullptr;
  std::string error;
  if (sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &statement, nullptr) != SQLITE_OK) {
    error = sqlite3_errmsg(db);
  } else {
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
      const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
      const std::string name = key ? key : "";
      stored.keys.push_back(name);
      if (name == bb::PlayerModel::StoreKey) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
        stored.storedJson = text ? text : "";
      }
    }
    // Anything but SQLITE_DONE means the rows were cut short.
    if (rc != SQLITE_DONE) error = sqlite3_errmsg(db);
  }
  // The statement must be finalized before its connection can close.
  sqlite3_finalize(statement);
  sqlite3_close(db);
  if (!error.empty()) throw std::runtime_error("cannot read " + file + ": " + error);
  return stored;
}

// 200 to 210 gives 5, shrinking gives a negative number, and a baseline of 0 or less gives 0
// instead of a division by zero.
double GrowthPercent(std::int64_t baseline, std::int64_t now) {
  if (baseline <= 0) return 0;
  return 100.0 * static_cast<double>(now - baseline) / static_cast<double>(baseline);
}

}  // namespace soak
