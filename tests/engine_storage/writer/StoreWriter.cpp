// A child process for the store tests, writing through PlayerPrefs into $BURROW_DATA_DIR.
//   bb_store_writer set KEY VALUE    sets a string, saves, exits normally
//   bb_store_writer set-nosave KEY VALUE   sets a string and exits normally without calling Save
//   bb_store_writer loop KEYS FIRST  forever, from generation FIRST up: sets keys k0..k(KEYS-1) to
//                                    "g<generation>", saves, then prints the generation once Save has returned
//   bb_store_writer past-limit LIMIT SIZE  saves a small key, lowers the file-size limit to LIMIT bytes, tries
//                                    twice to save SIZE bytes, raises the limit again and saves once more; prints
//                                    what it saw after each step ("memory ok", "store errors N") and the errors
#include <cstdio>
#include <cstdlib>
#include <string>

#include <sys/resource.h>

#include "engine/log/Log.h"
#include "engine/storage/PlayerPrefs.h"

int main(int argc, char** argv) {
  engine::Log::SetConsoleOutput(false);
  if (argc < 2) return 2;
  std::string mode = argv[1];
  if ((mode == "set" || mode == "set-nosave") && argc == 4) {
    engine::PlayerPrefs::SetString(argv[2], argv[3]);
    if (mode == "set") engine::PlayerPrefs::Save();
    return 0;
  }
  if (mode == "past-limit" && argc == 4) {
    auto storeErrors = [] {
      int count = 0;
      for (const auto& entry : engine::Log::Snapshot()) count += entry.level == engine::LogLevel::Error && entry.module == "Store";
      return count;
    };
    const std::string big(std::strtoul(argv[3], nullptr, 10), 'x');
    engine::PlayerPrefs::SetString("small", "before");
    engine::PlayerPrefs::Save();
    rlimit original{};
    getrlimit(RLIMIT_FSIZE, &original);
    rlimit lowered = original;
    lowered.rlim_cur = std::strtoul(argv[2], nullptr, 10);
    if (setrlimit(RLIMIT_FSIZE, &lowered) != 0) return 3;
    engine::PlayerPrefs::SetString("big", big);
    engine::PlayerPrefs::SetString("small", "after");
    engine::PlayerPrefs::Save();
    engine::PlayerPrefs::Save();  // still no room: fails the same way
    const bool kept = engine::PlayerPrefs::GetString("big") == big && engine::PlayerPrefs::GetString("small") == "after";
    std::printf("limited: memory %s, store errors %d\n", kept ? "ok" : "lost", storeErrors());
    if (setrlimit(RLIMIT_FSIZE, &original) != 0) return 3;
    engine::PlayerPrefs::Save();
    std::printf("raised: store errors %d\n", storeErrors());
    for (const auto& entry : engine::Log::Snapshot()) {
      if (entry.level == engine::LogLevel::Error) std::printf("error: %s\n", entry.text.c_str());
    }
    return 0;
  }
  if (mode == "loop" && argc == 4) {
    int keys = std::atoi(argv[2]);
    for (long generation = std::atol(argv[3]);; ++generation) {
      std::string value = "g" + std::to_string(generation);
      for (int k = 0; k < keys; ++k) engine::PlayerPrefs::SetString("k" + std::to_string(k), value);
      engine::PlayerPrefs::Save();
      std::printf("%ld\n", generation);
      std::fflush(stdout);
    }
  }
  return 2;
}
