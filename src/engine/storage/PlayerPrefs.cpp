#include "engine/storage/PlayerPrefs.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <set>

#include "engine/log/Log.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/KeyValueStore.h"

namespace engine {
namespace {

struct State {
  std::timed_mutex mutex;
  bool opened = false;
  std::unique_ptr<KeyValueStore> store;
  std::map<std::string, StoreValue, std::less<>> values;
  // Keys changed or deleted since the last Save; `cleared` when DeleteAll came first.
  std::set<std::string, std::less<>> dirty;
  bool cleared = false;
  // Set by the exit handler once it has closed the store; nothing opens it again in this process.
  bool closedAtExit = false;
};

// Never destroyed: the exit handler below still needs it after static objects start going away.
State& Prefs() {
  static State* state = new State;
  return *state;
}

enum class Report { Log, Stderr };

void SaveLocked(State& state, Report report) {
  if (state.dirty.empty() && !state.cleared) return;
  if (!state.store) {
    // Later in the exit than the handler below (a static object's destructor): too late to write, and the
    // log may already be gone.
    if (state.closedAtExit) std::fprintf(stderr, "[Store] Not saved: the store was closed at exit\n");
    return;
  }
  try {
    state.store->Begin();
    if (state.cleared) state.store->DeleteAll();
    for (const std::string& key : state.dirty) {
      auto found = state.values.find(key);
      if (found != state.values.end()) {
        state.store->Set(key, found->second);
      } else {
        state.store->Delete(key);
      }
    }
    state.store->Commit();
    state.dirty.clear();
    state.cleared = false;
  } catch (const std::exception& error) {
    try {
      state.store->Rollback();
    } catch (const std::exception&) {
      // The failed commit already ended the transaction.
    }
    if (report == Report::Log) {
      Log::Error("Store", "Saving failed; the changes are kept for the next save: {}", error.what());
    } else {
      std::fprintf(stderr, "[Store] Saving at exit failed: %s\n", error.what());
    }
  }
}

// Runs after main returns, when the log's own objects may already be gone: reports on stderr, and gives up
// rather than hang when another thread still holds the lock. The state itself is never destroyed, so the
// store is closed here: closing the last connection moves the journal into the file and removes the
// -wal and -shm files, leaving only prefs.db in the data folder.
void SaveAtExit() {
  State& state = Prefs();
  std::unique_lock lock(state.mutex, std::defer_lock);
  if (!lock.try_lock_for(std::chrono::seconds(1))) {
    std::fprintf(stderr, "[Store] Not saved at exit: the store is busy\n");
    return;
  }
  SaveLocked(state, Report::Stderr);
  state.store.reset();
  state.closedAtExit = true;
}

void OpenLocked(State& state) {
  if (state.opened) return;
  state.opened = true;
  try {
    std::filesystem::path file = PlayerPrefs::FilePath();
    state.store = std::make_unique<KeyValueStore>(file);
    for (auto& [key, value] : state.store->ReadAll()) state.values.insert_or_assign(key, std::move(value));
    Log::Info("Store", "Opened {} ({} keys)", file.string(), state.values.size());
  } catch (const std::exception& error) {
    state.store.reset();
    Log::Error("Store", "The store cannot be opened; settings are kept in memory only: {}", error.what());
  }
  static const bool registered = std::atexit(SaveAtExit) == 0;
  (void)registered;
}

std::unique_lock<std::timed_mutex> Locked() {
  State& state = Prefs();
  std::unique_lock lock(state.mutex);
  OpenLocked(state);
  return lock;
}

void Write(std::string_view key, StoreValue value) {
  auto lock = Locked();
  State& state = Prefs();
  state.values.insert_or_assign(std::string(key), std::move(value));
  state.dirty.emplace(key);
}

template <class T>
T Read(std::string_view key, T defaultValue) {
  auto lock = Locked();
  State& state = Prefs();
  auto found = state.values.find(key);
  if (found == state.values.end()) return defaultValue;
  const T* value = std::get_if<T>(&found->second);
  return value ? *value : defaultValue;
}

}  // namespace

void PlayerPrefs::SetString(std::string_view key, std::string_view value) { Write(key, std::string(value)); }

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
  return Read<std::string>(key, std::string(defaultValue));
}

void PlayerPrefs::SetInt(std::string_view key, int value) { Write(key, value); }

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) { return Read<int>(key, defaultValue); }

void PlayerPrefs::SetFloat(std::string_view key, float value) { Write(key, value); }

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) { return Read<float>(key, defaultValue); }

bool PlayerPrefs::HasKey(std::string_view key) {
  auto lock = Locked();
  return Prefs().values.contains(key);
}

void PlayerPrefs::DeleteKey(std::string_view key) {
  auto lock = Locked();
  State& state = Prefs();
  auto found = state.values.find(key);
  if (found == state.values.end()) return;
  state.values.erase(found);
  state.dirty.emplace(key);
}

void PlayerPrefs::DeleteAll() {
  auto lock = Locked();
  State& state = Prefs();
  state.values.clear();
  state.dirty.clear();
  state.cleared = true;
}

void PlayerPrefs::Save() {
  auto lock = Locked();
  SaveLocked(Prefs(), Report::Log);
}

void PlayerPrefs::Close() {
  State& state = Prefs();
  std::unique_lock lock(state.mutex);
  if (!state.opened) return;
  SaveLocked(state, Report::Log);
  state.store.reset();
  state.values.clear();
  state.dirty.clear();
  state.cleared = false;
  state.opened = false;
}

std::filesystem::path PlayerPrefs::FilePath() { return DataFolder() / "prefs.db"; }

}  // namespace engine
