/*
 * Tests PlayerPrefs, a process-wide store that keeps values in memory and writes them out on Save,
 * along with the PlayerPrefsBool helper on top of it. After Close the next access loads the file
 * again, which is how the tests tell saved values from merely remembered ones. The fixture empties
 * the store before each test and closes it afterwards.
 */
#include "engine/storage/PlayerPrefs.h"

#include <cstdlib>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/storage/KeyValueStore.h"
#include "engine/storage/PlayerPrefsBool.h"
#include "support/TempDir.h"

namespace {

using engine::PlayerPrefs;
using engine::PlayerPrefsBool;

// Each test starts from an empty store in this process's data folder.
class PlayerPrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PlayerPrefs::DeleteAll();
    // Saved at once so that the file holds no old keys either, not just the memory.
    PlayerPrefs::Save();
  }
  void TearDown() override { PlayerPrefs::Close(); }
};

TEST_F(PlayerPrefsTest, TypedValuesWithDefaults) {
  PlayerPrefs::SetString("name", "Digger");
  PlayerPrefs::SetInt("Vibrate", 1);
  PlayerPrefs::SetFloat("volume", 0.75f);

  EXPECT_EQ(PlayerPrefs::GetString("name"), "Digger");
  EXPECT_EQ(PlayerPrefs::GetInt("Vibrate"), 1);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("volume"), 0.75f);
  // Missing keys and keys of another kind give the default.
  EXPECT_EQ(PlayerPrefs::GetString("missing", "fallback"), "fallback");
  EXPECT_EQ(PlayerPrefs::GetInt("missing", -1), -1);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("missing", 2.5f), 2.5f);
  // No conversion takes place between kinds: the string "Digger" is not parsed, and below the int
  // 1 does not become 1.0f.
  EXPECT_EQ(PlayerPrefs::GetInt("name", 9), 9);
  EXPECT_EQ(PlayerPrefs::GetString("Vibrate", "x"), "x");
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Vibrate", 3.0f), 3.0f);
}

TEST_F(PlayerPrefsTest, SavedChangesAndDeletionsReachTheFile) {
  PlayerPrefs::SetString("PM", "{\"Coins\":10}");
  PlayerPrefs::SetInt("Music", 0);
  PlayerPrefs::SetInt("gone", 1);
  PlayerPrefs::Save();
  // The deletion and the new "PM" touch keys already in the file, so the second Save has to remove
  // one row and replace another while leaving "Music" alone.
  PlayerPrefs::DeleteKey("gone");
  PlayerPrefs::SetString("PM", "{\"Coins\":25}");
  PlayerPrefs::Save();
  PlayerPrefs::Close();

  // Reads the file through KeyValueStore directly, so values held by PlayerPrefs cannot hide a
  // failed write.
  engine::KeyValueStore file(PlayerPrefs::FilePath());
  EXPECT_EQ(file.Get("PM"), engine::StoreValue(std::string("{\"Coins\":25}")));
  EXPECT_EQ(file.Get("Music"), engine::StoreValue(0));
  EXPECT_FALSE(file.Get("gone").has_value());
}

TEST_F(PlayerPrefsTest, DeleteAllThenSetKeepsOnlyTheNewKeys) {
  PlayerPrefs::SetInt("a", 1);
  PlayerPrefs::SetInt("b", 2);
  PlayerPrefs::Save();
  // Not saved by itself: the one Save below must apply the clearing first and then "c". In the
  // other order "c" would be lost as well.
  PlayerPrefs::DeleteAll();
  EXPECT_FALSE(PlayerPrefs::HasKey("a"));
  PlayerPrefs::SetInt("c", 3);
  PlayerPrefs::Save();
  PlayerPrefs::Close();

  EXPECT_FALSE(PlayerPrefs::HasKey("a"));
  EXPECT_FALSE(PlayerPrefs::HasKey("b"));
  EXPECT_EQ(PlayerPrefs::GetInt("c"), 3);
}

TEST_F(PlayerPrefsTest, BoolIsAnIntAboveZero) {
  struct Case {
    const char* key;
    int stored;
    bool expected;
  };
  for (const Case& c : {Case{"zero", 0, false}, Case{"five", 5, true}, Case{"one", 1, true},
                        Case{"negative", -1, false}}) {
    PlayerPrefs::SetInt(c.key, c.stored);
    // The default is the opposite of the expected answer, so falling back to it would fail the
    // check.
    EXPECT_EQ(PlayerPrefsBool::Get(c.key, !c.expected), c.expected) << c.key;
  }
  EXPECT_TRUE(PlayerPrefsBool::Get("missing", true));
  EXPECT_FALSE(PlayerPrefsBool::Get("missing", false));

  PlayerPrefsBool::Set("Sfx", true);
  PlayerPrefsBool::Set("Music", false);
  EXPECT_EQ(PlayerPrefs::GetInt("Sfx", -1), 1);
  // The default -1 tells a stored 0 from a missing key.
  EXPECT_EQ(PlayerPrefs::GetInt("Music", -1), 0);
}

TEST_F(PlayerPrefsTest, DamagedFileInTheDataFolderGivesAWorkingStore) {
  // Closed first so that the garbage is written while no store has the file open.
  PlayerPrefs::Close();
  std::ofstream(PlayerPrefs::FilePath(), std::ios::binary) << std::string(4096, '\x5A');

  // This first access opens the damaged file and goes on with an empty store, hence the default 7.
  EXPECT_EQ(PlayerPrefs::GetInt("Music", 7), 7);
  PlayerPrefs::SetInt("Music", 1);
  PlayerPrefs::Save();
  PlayerPrefs::Close();
  EXPECT_EQ(PlayerPrefs::GetInt("Music"), 1);

  int movedAside = 0;
  for (const auto& entry : std::filesystem::directory_iterator(PlayerPrefs::FilePath().parent_path())) {
    movedAside += entry.path().filename().string().rfind("prefs.db.damaged-", 0) == 0;
  }
  // Exactly one: the reopening after the second Close must not move the good file too.
  EXPECT_EQ(movedAside, 1);
}

TEST_F(PlayerPrefsTest, UnopenableStoreKeepsValuesInMemory) {
  PlayerPrefs::Close();
  testing_support::TempDir dir;
  // The variable must be set for this process, since a std::string cannot be built from null.
  const std::string saved = std::getenv("BURROW_DATA_DIR");
  // A data folder that is a plain file can hold no store.
  const std::filesystem::path notAFolder = dir.Path() / "file";
  std::ofstream(notAFolder) << "x";
  setenv("BURROW_DATA_DIR", notAFolder.c_str(), 1);

  PlayerPrefs::SetString("name", "Mole");
  PlayerPrefs::Save();
  EXPECT_EQ(PlayerPrefs::GetString("name"), "Mole");

  // Closed before the variable is restored, so the next access opens the store in the usual
  // folder.
  PlayerPrefs::Close();
  setenv("BURROW_DATA_DIR", saved.c_str(), 1);
}

}  // namespace
