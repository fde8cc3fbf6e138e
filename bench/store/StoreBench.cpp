// Store writes per second: in memory only, durable one by one (Save after each write), saved in batches,
// and the store's own one-commit-per-write path. Each durable write syncs the disk, so the figures depend
// on the file system: the store goes to $BURROW_DATA_DIR when set, else to a new folder in the system's
// temporary folder (point BURROW_DATA_DIR at a real disk where that is a tmpfs).
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/log/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/PlayerPrefs.h"

namespace {

const std::string Profile(2000, 'p');  // about the size of the player's profile record

// Key names made once, so the figures are the store's and not the string building's.
const std::vector<std::string>& Keys(const char* prefix, int count) {
  static std::map<std::string, std::vector<std::string>> made;
  auto& keys = made[prefix];
  while (static_cast<int>(keys.size()) < count) keys.push_back(prefix + std::to_string(keys.size()));
  return keys;
}

void SetInMemory(benchmark::State& state) {
  const auto& keys = Keys("k", 64);
  int i = 0;
  for (auto _ : state) {
    engine::PlayerPrefs::SetInt(keys[static_cast<std::size_t>(i % 64)], i);
    ++i;
  }
  engine::PlayerPrefs::Save();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(SetInMemory);

void SetAndSaveEach(benchmark::State& state) {
  int i = 0;
  for (auto _ : state) {
    engine::PlayerPrefs::SetString("PM", Profile);
    engine::PlayerPrefs::SetInt("Matches", i++);
    engine::PlayerPrefs::Save();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(SetAndSaveEach)->UseRealTime();

void SaveBatches(benchmark::State& state) {
  const int batch = static_cast<int>(state.range(0));
  const auto& keys = Keys("batch", batch);
  int i = 0;
  for (auto _ : state) {
    for (const std::string& key : keys) engine::PlayerPrefs::SetInt(key, i++);
    engine::PlayerPrefs::Save();
  }
  state.SetItemsProcessed(state.iterations() * batch);
}
BENCHMARK(SaveBatches)->Arg(10)->Arg(100)->UseRealTime();

void StoreCommitEach(benchmark::State& state) {
  engine::KeyValueStore store(engine::PlayerPrefs::FilePath().parent_path() / "direct.db");
  const auto& keys = Keys("k", 64);
  int i = 0;
  for (auto _ : state) {
    store.Set(keys[static_cast<std::size_t>(i % 64)], i);
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(StoreCommitEach)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  engine::Log::SetConsoleOutput(false);
  std::filesystem::path scratch;
  if (const char* dir = std::getenv("BURROW_DATA_DIR"); dir == nullptr || *dir == '\0') {
    std::string pattern = (std::filesystem::temp_directory_path() / "bench-store-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return 1;
    scratch = pattern;
    setenv("BURROW_DATA_DIR", pattern.c_str(), 1);
  }
  std::printf("store file: %s\n", engine::PlayerPrefs::FilePath().c_str());
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  engine::PlayerPrefs::Close();
  if (!scratch.empty()) std::filesystem::remove_all(scratch);
  return 0;
}
