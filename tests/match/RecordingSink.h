#pragma once
// A stats sink that remembers every upload, for the record and scoring tests.
#include <utility>
#include <vector>

#include "match/PlayerInstance.h"

namespace bb::test {

class RecordingSink : public StatsSink {
 public:
  explicit RecordingSink(bool master) : master(master) {}
  bool IsMasterClient() const override { return master; }
  void UpdateBotStats() override { ++botUploads; }
  void WritePlayerStats(int actorNumber, const StatsUpload& stats) override { writes.emplace_back(actorNumber, stats); }

  bool master;
  int botUploads = 0;
  std::vector<std::pair<int, StatsUpload>> writes;
};

}  // namespace bb::test
