/*
 * Exercises KeyValueStore on real files in a TempDir: round trips, overwriting and deleting,
 * transactions, and files that are damaged or cannot be opened. The persistence checks write
 * through a store in an inner block, let its destructor close it and open the same path again, so
 * what they read comes from the file and not from the first object.
 */
#include "engine/storage/KeyValueStore.h"

#include <fstream>
#include <iterator>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "support/TempDir.h"

namespace {

using engine::KeyValueStore;
using engine::StoreValue;

std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

TEST(KeyValueStore, ValuesOfEveryKindSurviveReopening) {
  testing_support::TempDir dir;
  const std::filesystem::path file = dir.Path() / "prefs.db";
  // Keys that would break a statement built from text, and values at the edges of their kinds.
  const std::vector<std::pair<std::string, StoreValue>> entries = {
      {"PM", std::string(R"({"Trophies":12,"Name":"O'Hara"})")},
      {"'; DROP TABLE prefs; --", 7},
      {"Music", 0},
      {"int-min", std::numeric_limits<int>::min()},
      {"int-max", std::numeric_limits<int>::max()},
      {"float", 0.1f},
      {"negative-float", -1234.5f},
      {"empty", std::string()},
      {"", std::string("empty key")},
      {"name", std::string("Zoë \xF0\x9F\x90\xB0")},
      {std::string("nul\0inside", 10), std::string("a\0b", 3)},
  };
  {
    KeyValueStore store(file);
    for (const auto& [key, value] : entries) store.Set(key, value);
  }
  KeyValueStore store(file);
  for (const auto& [key, value] : entries) {
    auto read = store.Get(key);
    // An assertion that stops the test, because the next line dereferences the optional.
    ASSERT_TRUE(read.has_value()) << key;
    EXPECT_EQ(*read, value) << key;
  }
  // Eleven entries went in, so eleven must come out: no two keys merged and no extra row appeared.
  EXPECT_EQ(store.ReadAll().size(), entries.size());
  EXPECT_FALSE(store.Get("missing").has_value());
}

TEST(KeyValueStore, OverwriteChangesKindAndDeleteRemoves) {
  testing_support::TempDir dir;
  KeyValueStore store(dir.Path() / "prefs.db");
  store.Set("k", 5);
  store.Set("k", std::string("five"));
  // StoreValue equality needs the same kind as well as the same value, so this also shows that the
  // int 5 was replaced by a string.
  EXPECT_EQ(store.Get("k"), StoreValue(std::string("five")));
  EXPECT_TRUE(store.Delete("k"));
  // Delete reports whether the key was there, so the second call gives false.
  EXPECT_FALSE(store.Delete("k"));
  store.Set("a", 1);
  store.Set("b", 2.5f);
  store.DeleteAll();
  EXPECT_TRUE(store.ReadAll().empty());
}

TEST(KeyValueStore, TransactionLandsWholeOrNotAtAll) {
  testing_support::TempDir dir;
  const std::filesystem::path file = dir.Path() / "prefs.db";
  {
    KeyValueStore store(file);
    store.Set("kept", 1);
    store.Begin();
    store.Set("kept", 2);
    store.Set("dropped", 3);
    store.Rollback();
    EXPECT_FALSE(store.InTransaction());
    store.Begin();
    store.Set("committed", 4);
    store.Commit();
    // A transaction still open when the store goes away is not committed.
    store.Begin();
    store.Set("never", 5);
  }
  KeyValueStore store(file);
  EXPECT_EQ(store.Get("kept"), StoreValue(1));
  EXPECT_FALSE(store.Get("dropped").has_value());
  EXPECT_EQ(store.Get("committed"), StoreValue(4));
  EXPECT_FALSE(store.Get("never").has_value());
}

TEST(KeyValueStore, DamagedFileIsMovedAsideAndANewStoreWorks) {
  testing_support::TempDir dir;
  const std::filesystem::path file = dir.Path() / "prefs.db";
  std::string garbage(8192, '\0');
  // The formula gives the same bytes on each run, starting 13, 151, so the moved file can be
  // compared with them exactly.
  for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<char>((i * 7919 + 13) % 251);
  WriteBytes(file, garbage);
  WriteBytes(file.string() + "-wal", "stale journal of the damaged file");
  auto before = engine::Log::Snapshot();
  // The log is shared by the whole process. Remembering the last sequence number keeps errors from
  // earlier tests out of the search below; 0 stands for an empty log.
  const std::uint64_t lastSeen = before.empty() ? 0 : before.back().sequence;

  std::filesystem::path movedTo;
  {
    KeyValueStore store(file);
    movedTo = store.MovedAside();
    // Shows that the replacement store accepts writes. The block then closes it before the files
    // are inspected.
    store.Set("fresh", 1);
  }

  ASSERT_FALSE(movedTo.empty());
  EXPECT_EQ(movedTo.parent_path(), dir.Path());
  // rfind with position 0 matches only at the start, so this is a prefix test that leaves the time
  // suffix open.
  EXPECT_EQ(movedTo.filename().string().rfind("prefs.db.damaged-", 0), 0u) << movedTo;
  EXPECT_EQ(ReadBytes(movedTo), garbage);
  // The journal has to move along under the matching name, or the new prefs.db would sit beside
  // the journal of the old one.
  EXPECT_EQ(ReadBytes(movedTo.string() + "-wal"), "stale journal of the damaged file");
  bool logged = false;
  for (const auto& entry : engine::Log::Since(lastSeen)) {
    logged |= entry.level == engine::LogLevel::Error && entry.module == "Store" &&
              entry.text.find(movedTo.string()) != std::string::npos;
  }
  EXPECT_TRUE(logged);

  KeyValueStore reopened(file);
  // The replacement file is sound, so opening it again moves nothing.
  EXPECT_TRUE(reopened.MovedAside().empty());
  EXPECT_EQ(reopened.Get("fresh"), StoreValue(1));
}

// The time is passed in and formatted in UTC, so the expected name holds in whatever time zone the
// test runs.
TEST(KeyValueStore, DamagedNameCarriesTheUtcTime) {
  // 2026-12-22 23:15:00 UTC
  EXPECT_EQ(KeyValueStore::DamagedName("/data/prefs.db", 1797981300).string(),
            "/data/prefs.db.damaged-20261222-231500");
}

TEST(KeyValueStore, FailureThatIsNotDamageThrowsAndMovesNothing) {
  testing_support::TempDir dir;
  // The parent folder does not exist, and the store neither creates it nor treats the failure as
  // damage.
  EXPECT_THROW(KeyValueStore(dir.Path() / "missing-folder" / "prefs.db"), engine::StoreError);
  EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

}  // namespace
