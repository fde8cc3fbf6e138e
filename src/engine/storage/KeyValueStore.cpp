#include "engine/storage/KeyValueStore.h"

#include <csignal>
#include <fstream>
#include <system_error>

#include <sqlite3.h>

#include "engine/log/Log.h"

namespace engine {
namespace {

// Resets a statement on every way out, so a failed step never leaves it holding a read lock.
struct ResetOnExit {
  sqlite3_stmt* statement;
  ~ResetOnExit() {
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
  }
};

// True for a missing or empty file (SQLite makes a new store there) and for a file that starts like one.
bool HasDatabaseHeader(const std::filesystem::path& file) {
  static constexpr std::string_view Magic("SQLite format 3\0", 16);
  std::error_code error;
  auto size = std::filesystem::file_size(file, error);
  if (error || size == 0) return true;
  std::ifstream in(file, std::ios::binary);
  if (!in) return true;  // unreadable is not damaged: SQLite reports why it cannot open it
  char header[16] = {};
  in.read(header, sizeof header);
  return in.gcount() == static_cast<std::streamsize>(Magic.size()) && std::string_view(header, 16) == Magic;
}

bool IsDamage(int code) {
  int primary = code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
  sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

StoreValue ReadValue(sqlite3_stmt* statement, int column) {
  switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER: return static_cast<int>(sqlite3_column_int64(statement, column));
    case SQLITE_FLOAT: return static_cast<float>(sqlite3_column_double(statement, column));
    default: {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
      int size = sqlite3_column_bytes(statement, column);
      return text ? std::string(text, static_cast<std::size_t>(size)) : std::string();
    }
  }
}

// Past the file-size limit (RLIMIT_FSIZE) the kernel kills the writer with SIGXFSZ unless the signal is
// ignored; ignored, the write fails with EFBIG, the save reports the error and the values stay in memory.
// A handler the program installed itself is left alone.
void IgnoreFileSizeSignal() {
  struct sigaction current {};
  if (sigaction(SIGXFSZ, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) return;
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGXFSZ, &ignore, nullptr);
}

}  // namespace

KeyValueStore::KeyValueStore(std::filesystem::path file) : file_(std::move(file)) {
  IgnoreFileSizeSignal();
  try {
    Open();
  } catch (const StoreError& error) {
    Close();
    if (!IsDamage(error.code())) throw;
    MoveAside();
    Log::Error("Store", "The store {} could not be read ({}); it was moved to {} and a new store was made",
               file_.string(), error.what(), movedAside_.string());
    try {
      Open();
    } catch (...) {
      Close();
      throw;
    }
  }
}

KeyValueStore::~KeyValueStore() { Close(); }

void KeyValueStore::Open() {
  // Garbage is recognised before SQLite opens the file: SQLite would clean up the journal files beside it,
  // which belong to the damaged file and are kept with it.
  if (!HasDatabaseHeader(file_)) throw StoreError("not an SQLite database", SQLITE_NOTADB);
  int rc = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                           nullptr);
  if (rc != SQLITE_OK) {
    std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    throw StoreError("Cannot open " + file_.string() + ": " + message, rc);
  }
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, 5000);

  // Reading the journal mode is the first touch of the file's header: garbage fails here as "not a database".
  sqlite3_stmt* mode = Prepare("PRAGMA journal_mode=WAL");
  {
    ResetOnExit reset{mode};
    if (Step(mode, "set the journal mode") == SQLITE_ROW && sqlite3_column_type(mode, 0) == SQLITE_TEXT) {
      std::string_view name(reinterpret_cast<const char*>(sqlite3_column_text(mode, 0)));
      if (name != "wal") Log::Warning("Store", "{} runs in journal mode {} instead of WAL", file_.string(), name);
    }
  }
  sqlite3_finalize(mode);

  // A file with a sound header can still have damaged pages; the store is small, so check it all.
  sqlite3_stmt* check = Prepare("PRAGMA quick_check");
  std::string verdict;
  {
    ResetOnExit reset{check};
    if (Step(check, "check the file") == SQLITE_ROW) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
      verdict = text ? text : "";
    }
  }
  sqlite3_finalize(check);
  if (verdict != "ok") throw StoreError("Damaged store: " + verdict, SQLITE_CORRUPT);

  Execute("PRAGMA synchronous=FULL");
  Execute("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID");
  get_ = Prepare("SELECT value FROM prefs WHERE key = ?1");
  set_ = Prepare(
      "INSERT INTO prefs (key, value) VALUES (?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value");
  delete_ = Prepare("DELETE FROM prefs WHERE key = ?1");
  deleteAll_ = Prepare("DELETE FROM prefs");
  readAll_ = Prepare("SELECT key, value FROM prefs ORDER BY key");
}

void KeyValueStore::Close() {
  for (sqlite3_stmt** statement : {&get_, &set_, &delete_, &deleteAll_, &readAll_}) {
    sqlite3_finalize(*statement);
    *statement = nullptr;
  }
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
}

std::filesystem::path KeyValueStore::DamagedName(const std::filesystem::path& file, std::time_t when) {
  std::tm utc{};
  gmtime_r(&when, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
  return file.string() + ".damaged-" + stamp;
}

void KeyValueStore::MoveAside() {
  const std::filesystem::path stamped = DamagedName(file_, std::time(nullptr));
  std::filesystem::path target = stamped;
  // Two damaged files in one second must not overwrite each other.
  for (int n = 2; std::filesystem::exists(target) || std::filesystem::exists(target.string() + "-wal"); ++n) {
    target = stamped.string() + "-" + std::to_string(n);
  }
  // The journal files belong to the damaged file; left behind, they would be replayed into the new store.
  for (const char* suffix : {"", "-wal", "-shm"}) {
    std::filesystem::path from = file_.string() + suffix;
    std::error_code missing;
    if (!std::filesystem::exists(from, missing)) continue;
    std::error_code failed;
    std::filesystem::rename(from, target.string() + suffix, failed);
    if (failed) {
      throw StoreError("Cannot move the damaged store " + from.string() + " aside: " + failed.message(),
                       SQLITE_CANTOPEN);
    }
  }
  movedAside_ = target;
}

void KeyValueStore::Execute(const char* sql) {
  char* message = nullptr;
  int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &message);
  if (rc != SQLITE_OK) {
    std::string text = message ? message : sqlite3_errstr(rc);
    sqlite3_free(message);
    throw StoreError(std::string(sql) + ": " + text, sqlite3_extended_errcode(db_));
  }
}

sqlite3_stmt* KeyValueStore::Prepare(const char* sql) {
  sqlite3_stmt* statement = nullptr;
  int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
  if (rc != SQLITE_OK) {
    throw StoreError(std::string("Cannot prepare ") + sql + ": " + sqlite3_errmsg(db_), sqlite3_extended_errcode(db_));
  }
  return statement;
}

int KeyValueStore::Step(sqlite3_stmt* statement, const char* what) {
  int rc = sqlite3_step(statement);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
    throw StoreError(std::string("Cannot ") + what + " in " + file_.string() + ": " + sqlite3_errmsg(db_),
                     sqlite3_extended_errcode(db_));
  }
  return rc;
}

std::optional<StoreValue> KeyValueStore::Get(std::string_view key) {
  ResetOnExit reset{get_};
  BindText(get_, 1, key);
  if (Step(get_, "read a key") != SQLITE_ROW) return std::nullopt;
  return ReadValue(get_, 0);
}

void KeyValueStore::Set(std::string_view key, const StoreValue& value) {
  ResetOnExit reset{set_};
  BindText(set_, 1, key);
  if (const int* number = std::get_if<int>(&value)) {
    sqlite3_bind_int64(set_, 2, *number);
  } else if (const float* real = std::get_if<float>(&value)) {
    sqlite3_bind_double(set_, 2, *real);
  } else {
    BindText(set_, 2, std::get<std::string>(value));
  }
  Step(set_, "write a key");
}

bool KeyValueStore::Delete(std::string_view key) {
  ResetOnExit reset{delete_};
  BindText(delete_, 1, key);
  Step(delete_, "delete a key");
  return sqlite3_changes(db_) > 0;
}

void KeyValueStore::DeleteAll() {
  ResetOnExit reset{deleteAll_};
  Step(deleteAll_, "delete every key");
}

std::vector<std::pair<std::string, StoreValue>> KeyValueStore::ReadAll() {
  ResetOnExit reset{readAll_};
  std::vector<std::pair<std::string, StoreValue>> entries;
  while (Step(readAll_, "read the keys") == SQLITE_ROW) {
    const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(readAll_, 0));
    int size = sqlite3_column_bytes(readAll_, 0);
    entries.emplace_back(std::string(key ? key : "", static_cast<std::size_t>(size)), ReadValue(readAll_, 1));
  }
  return entries;
}

void KeyValueStore::Begin() { Execute("BEGIN IMMEDIATE"); }

void KeyValueStore::Commit() { Execute("COMMIT"); }

void KeyValueStore::Rollback() {
  if (InTransaction()) Execute("ROLLBACK");
}

bool KeyValueStore::InTransaction() const { return db_ && sqlite3_get_autocommit(db_) == 0; }

}  // namespace engine
