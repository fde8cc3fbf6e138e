// Every test process gets a data folder of its own (ctest runs each test as its own process, in parallel),
// and SDL runs with its dummy drivers so no display or sound card is needed.
#include <cstdlib>
#include <memory>

#include <gtest/gtest.h>

#include "support/TempDir.h"

int main(int argc, char** argv) {
  auto dataDir = std::make_unique<testing_support::TempDir>("bb-data");
  setenv("BURROW_DATA_DIR", dataDir->Path().c_str(), 1);
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  ::testing::InitGoogleTest(&argc, argv);
  int result = RUN_ALL_TESTS();
  dataDir.reset();
  return result;
}
