/*
 * Checks which folder engine::DataFolder picks from the environment and that the folder exists
 * afterwards. Each test points the variables at a fresh TempDir through ScopedEnv, whose
 * destructor puts the earlier values back, so later tests see the environment unchanged.
 */
#include "engine/storage/DataFolder.h"

#include <cstdlib>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "support/TempDir.h"

namespace {

// Sets (or with nullopt unsets) an environment variable for one scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    // Copied into a string because a later setenv may invalidate the pointer that getenv returned.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(DataFolder, SettingWinsAndIsCreated) {
  testing_support::TempDir dir;
  const std::filesystem::path wanted = dir.Path() / "nested" / "data";
  ScopedEnv data("BURROW_DATA_DIR", wanted.string());
  EXPECT_EQ(engine::DataFolder(), wanted);
  EXPECT_TRUE(std::filesystem::is_directory(wanted));
}

TEST(DataFolder, WithoutTheSettingItIsTheUsersDataFolder) {
  testing_support::TempDir home;
  ScopedEnv data("BURROW_DATA_DIR", std::nullopt);
  ScopedEnv xdg("XDG_DATA_HOME", std::nullopt);
  ScopedEnv homeVariable("HOME", home.Path().string());
  const std::filesystem::path expected = home.Path() / ".local/share/Burrow Brawl/burrowbrawl";
  // The returned path ends in a separator, so the strings are compared with a "/" added.
  EXPECT_EQ(engine::DataFolder().lexically_normal().string(), expected.string() + "/");
  EXPECT_TRUE(std::filesystem::is_directory(expected));
}

}  // namespace
