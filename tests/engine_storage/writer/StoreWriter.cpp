// A child process for the store tests, writing through PlayerPrefs into $BURROW_DATA_DIR.
//   bb_store_writer set KEY VALUE    sets a string, saves, exits normally
//   bb_store_writer set-nosave KEY VALUE   sets a string and exits normally without calling Save
//   bb_store_writer loop KEYS FIRST  forever, from generation FIRST up: sets keys k0..k(KEYS-1) to
//                                    "g<generation>", saves, then prints the generation once Save has returned
#include <cstdio>
#include <cstdlib>
#include <string>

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
