#pragma once
// The player's local settings and progress: ints, floats and strings by key, kept in "prefs.db" in the data
// folder. Reads come from memory. Writes change memory at once and reach the disk when Save returns (and at a
// normal exit); a process killed before Save keeps the values of the last Save. Each Save lands whole or not
// at all, so a store never holds half of a Save. A key holds one kind of value: GetInt of a key that holds a
// string returns the default. Safe to call from any thread.
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class PlayerPrefs {
 public:
  static void SetString(std::string_view key, std::string_view value);
  static std::string GetString(std::string_view key, std::string_view defaultValue = {});
  static void SetInt(std::string_view key, int value);
  static int GetInt(std::string_view key, int defaultValue = 0);
  static void SetFloat(std::string_view key, float value);
  static float GetFloat(std::string_view key, float defaultValue = 0.0f);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();

  // Writes every change since the last Save to disk; when it returns they survive a crash. A failed write
  // (disk full, past the file-size limit) is logged once and kept in memory for the next Save. When the store
  // could not be opened, values live in memory only.
  static void Save();

  // Saves and closes the store; the next call opens it again from the data folder (tests, a changed
  // BURROW_DATA_DIR, tools that hand the file to another process).
  static void Close();

  // The store's file: DataFolder()/prefs.db.
  static std::filesystem::path FilePath();
};

}  // namespace engine
