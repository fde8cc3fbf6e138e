#pragma once
// A key-value file on SQLite: one table of (key, value), where a value is an int, a float or a string.
// The file runs in WAL mode with synchronous=FULL, so a committed write survives a killed process and a power
// cut, and a process killed in the middle of a write leaves the file as it was before that write.
// Keys and values only ever reach SQLite as bound parameters.
// A write that finds no room (disk full, past the process's file-size limit) throws StoreError and changes
// nothing; opening a store ignores SIGXFSZ, unless the program handles it itself, so that such a write fails
// instead of killing the process.
// One thread at a time: the owner (PlayerPrefs) serialises its calls.
#include <ctime>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

using StoreValue = std::variant<int, float, std::string>;

// A store operation failed; `code` is SQLite's extended result code.
class StoreError : public std::runtime_error {
 public:
  StoreError(const std::string& message, int code) : std::runtime_error(message), code_(code) {}
  int code() const { return code_; }

 private:
  int code_;
};

class KeyValueStore {
 public:
  // Opens the store at `file`, creating it (but not its folder) when missing. A file that is not a readable
  // database is moved aside, with its journal files, as "<file>.damaged-YYYYMMDD-HHMMSS" (UTC), an error is
  // logged and a new empty store is made in its place. Other failures (no permission, disk full) leave the
  // file alone and throw StoreError.
  explicit KeyValueStore(std::filesystem::path file);
  ~KeyValueStore();
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  std::optional<StoreValue> Get(std::string_view key);
  void Set(std::string_view key, const StoreValue& value);
  // Returns whether the key was there.
  bool Delete(std::string_view key);
  void DeleteAll();
  // Every entry, ordered by key.
  std::vector<std::pair<std::string, StoreValue>> ReadAll();

  // Writes between Begin and Commit land together or not at all; outside a transaction every write is
  // committed (and synced) on its own. Rollback drops the writes since Begin.
  void Begin();
  void Commit();
  void Rollback();
  bool InTransaction() const;

  const std::filesystem::path& File() const { return file_; }
  // Where a damaged file found at open was moved; empty when the file opened cleanly.
  const std::filesystem::path& MovedAside() const { return movedAside_; }

  // "<file>.damaged-YYYYMMDD-HHMMSS" for the UTC time `when`.
  static std::filesystem::path DamagedName(const std::filesystem::path& file, std::time_t when);

 private:
  void Open();
  void Close();
  void MoveAside();
  void Execute(const char* sql);
  sqlite3_stmt* Prepare(const char* sql);
  int Step(sqlite3_stmt* statement, const char* what);

  std::filesystem::path file_;
  std::filesystem::path movedAside_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* get_ = nullptr;
  sqlite3_stmt* set_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;
  sqlite3_stmt* readAll_ = nullptr;
};

}  // namespace engine
