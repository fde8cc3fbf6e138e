// What an analytics event costs the frame that sends it (delivery happens on the provider's worker), and
// what saving the player profile costs (a store write with its flush).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "engine/log/Log.h"
#include "meta/PlayerModel.h"
#include "telemetry/Analytics.h"

namespace {

std::filesystem::path BenchFolder() {
  auto folder = std::filesystem::temp_directory_path() / "bb-telemetry-bench";
  std::filesystem::create_directories(folder);
  setenv("BURROW_DATA_DIR", folder.c_str(), 1);
  return folder;
}

// Frame-thread cost of Analytics::Send of a match_start event with the file back end.
void BM_AnalyticsSendOnTheFrameThread(benchmark::State& state) {
  auto folder = BenchFolder();
  auto& provider = bb::AnalyticsProvider::Instance();
  bb::AnalyticsSettings settings;
  settings.file = folder / "bench-events.jsonl";
  settings.clientId = "bench";
  provider.Configure(settings);
  provider.Initialize();
  provider.Flush();
  int i = 0;
  for (auto _ : state) {
    bb::Analytics::Send(bb::AnalyticsEvents::MatchStart, bb::MatchStartPayload{++i, 120, "Rifler:2"});
  }
  provider.Flush();
  provider.Shutdown();
  std::filesystem::remove(settings.file);
}
BENCHMARK(BM_AnalyticsSendOnTheFrameThread)->Unit(benchmark::kMicrosecond);

void BM_ProfileSaveWithFlush(benchmark::State& state) {
  BenchFolder();
  bb::PlayerModel::ClearInstance();
  bb::PlayerModel& model = bb::PlayerModel::Instance();
  for (auto _ : state) {
    ++model.Coins;
    bb::PlayerModel::Save();
  }
}
BENCHMARK(BM_ProfileSaveWithFlush)->Unit(benchmark::kMicrosecond);

void BM_ProfileTextRoundTrip(benchmark::State& state) {
  bb::PlayerModel model = bb::PlayerModel::Fresh();
  for (auto _ : state) benchmark::DoNotOptimize(bb::PlayerModel::FromJson(model.ToJson()));
}
BENCHMARK(BM_ProfileTextRoundTrip)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  engine::Log::SetConsoleOutput(false);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
