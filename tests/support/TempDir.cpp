/*
 * Creates a uniquely named temporary folder and removes it again, and looks up the data folder in
 * the environment.
 */
#include "support/TempDir.h"

#include <cstdlib>
#include <stdexcept>
#include <system_error>

namespace testing_support {

TempDir::TempDir(const std::string& prefix) {
  std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create a temporary folder");
  // mkdtemp has replaced the X's in place, so pattern now holds the real path.
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path DataDir() {
  const char* dir = std::getenv("BURROW_DATA_DIR");
  return dir ? std::filesystem::path(dir) : std::filesystem::path();
}

}  // namespace testing_support
