#include "engine/prefs/SqlitePreferenceStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <system_error>

namespace engine {
namespace {
constexpr int kBusyTimeoutMs = 2000;

// Resets a statement and drops its bindings when a call leaves, on every path.
class StatementUse {
 public:
  explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
  ~StatementUse() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;

 private:
  sqlite3_stmt* statement_;
};

// sqlite3_bind_text with a null pointer binds SQL NULL, which an empty string_view may carry.
int BindKey(sqlite3_stmt* statement, std::string_view key) {
  const char* bytes = key.data() != nullptr ? key.data() : "";
  return sqlite3_bind_text(statement, 1, bytes, static_cast<int>(key.size()), SQLITE_STATIC);
}

bool IsDamaged(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}
}  // namespace

void SqlitePreferenceStore::DatabaseCloser::operator()(sqlite3* db) const { sqlite3_close(db); }

void SqlitePreferenceStore::StatementFinalizer::operator()(sqlite3_stmt* statement) const {
  sqlite3_finalize(statement);
}

SqlitePreferenceStore::SqlitePreferenceStore(const DataDirectory& directory, WarningSink warn)
    : SqlitePreferenceStore(directory.File(kFileName), std::move(warn)) {}

// An absolute path also keeps SQLite from reading a name that starts with "file:" as a URI.
SqlitePreferenceStore::SqlitePreferenceStore(const std::filesystem::path& file, WarningSink warn)
    : PreferenceStore(std::move(warn)), file_(std::filesystem::absolute(file)) {
  try {
    OpenForWriting();
    return;
  } catch (const Damaged& damage) {
    SetAside(damage);
  } catch (const Error& failure) {
    ReadIntoMemory(failure);
    return;
  }
  if (InMemoryOnly()) return;
  try {
    OpenForWriting();
  } catch (const Error& failure) {
    ReadIntoMemory(failure);
  }
}

SqlitePreferenceStore::~SqlitePreferenceStore() = default;

void SqlitePreferenceStore::OpenForWriting() {
  Open(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  // SQLite opens a file it may not write read-only without a word; writes would fail later.
  if (sqlite3_db_readonly(db_.get(), "main") == 1) {
    throw Error("preference store '" + file_.string() + "': cannot open it for writing (the file is read-only)");
  }
  CheckReadable();
  // An existing table must fit the statements before Configure writes anything to the file.
  const bool existing = HasTable();
  if (existing) PrepareStatements();
  Configure();
  if (!existing) PrepareStatements();
}

// The damaged file, and the log and index that belong with it, move aside under one name: nothing
// of the player's is deleted, and a leftover log cannot be replayed into the fresh store.
void SqlitePreferenceStore::SetAside(const Damaged& damage) {
  Close();
  char stamp[32];
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
  std::filesystem::path aside = file_;
  aside += std::string(kDamagedSuffix) + stamp;
  std::error_code ec;
  for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(aside, ec)); ++n) {
    aside = file_;
    aside += std::string(kDamagedSuffix) + stamp + "-" + std::to_string(n);
  }
  if (std::rename(file_.c_str(), aside.c_str()) != 0) {
    KeepInMemory({}, std::string(damage.what()) + "; it could not be set aside (" + std::strerror(errno) +
                         ") and was left untouched");
    return;
  }
  for (const char* companion : {"-wal", "-shm"}) {
    std::filesystem::path from = file_;
    from += companion;
    std::filesystem::path to = aside;
    to += companion;
    std::rename(from.c_str(), to.c_str());  // usually absent
  }
  Warn(std::string(damage.what()) + "; it was kept as '" + aside.string() + "' and a fresh store started");
}

// Read-only access still lets the player start where they were; whatever cannot be read starts
// from the defaults, and the warning says so.
//
// A plain read-only open of a WAL store needs the -shm index: in a read-only directory it cannot
// be made and the open fails, and in a writable one it leaves -shm and -wal files behind that the
// owner of the store did not ask for. An immutable open needs neither. It does not see a log
// left by a writer, so when a log is there (its companions exist already) it is read through.
void SqlitePreferenceStore::ReadIntoMemory(const Error& why) {
  Close();
  std::error_code ec;
  std::filesystem::path log = file_;
  log += "-wal";
  const bool hasLog = std::filesystem::file_size(log, ec) > 0 && !ec;
  Values values;
  std::string unread;
  for (const bool immutable : {false, true}) {
    if (!immutable && !hasLog) continue;
    values.clear();
    try {
      if (immutable) {
        OpenImmutable();
      } else {
        Open(SQLITE_OPEN_READONLY);
      }
      Statement rows = Prepare("SELECT key, value FROM prefs");
      int rc;
      while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(rows.get(), 0));
        const sqlite3_int64 value = sqlite3_column_int64(rows.get(), 1);
        if (text == nullptr || value < INT_MIN || value > INT_MAX) continue;
        values.emplace(std::string(text, static_cast<size_t>(sqlite3_column_bytes(rows.get(), 0))),
                       static_cast<int>(value));
      }
      if (rc != SQLITE_DONE) Fail("cannot read the keys");
      unread.clear();
      break;
    } catch (const Error& failure) {
      unread = failure.what();
    }
    Close();
  }
  Close();
  std::string message = why.what();
  // A file that is not there has nothing to lose; one that is there but unreadable does.
  if (!unread.empty() && std::filesystem::exists(std::filesystem::symlink_status(file_, ec))) {
    message += "; nothing could be read from it (" + unread + "), so every preference starts from its default";
    values.clear();
  }
  KeepInMemory(std::move(values), message);
}

void SqlitePreferenceStore::Close() {
  known_.clear();
  knowsEveryKey_ = false;
  get_.reset();
  set_.reset();
  delete_.reset();
  deleteAll_.reset();
  keys_.reset();
  db_.reset();
}

// The path goes into a URI, so every byte that could end or change the path is escaped.
void SqlitePreferenceStore::OpenImmutable() {
  std::string uri = "file:";
  for (unsigned char c : file_.string()) {
    if (std::isalnum(c) != 0 || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      uri += static_cast<char>(c);
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      uri += hex;
    }
  }
  uri += "?immutable=1";
  OpenPath(uri.c_str(), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
}

void SqlitePreferenceStore::Open(int flags) { OpenPath(file_.c_str(), flags); }

void SqlitePreferenceStore::OpenPath(const char* name, int flags) {
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(name, &raw, flags | SQLITE_OPEN_EXRESCODE, nullptr);
  db_.reset(raw);
  if (rc != SQLITE_OK) {
    const char* why = raw != nullptr ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
    throw Error("preference store '" + file_.string() + "': cannot open: " + why);
  }
  sqlite3_busy_timeout(db_.get(), kBusyTimeoutMs);
}

// Read-only, so it runs before anything that could write to the file (switching to WAL writes
// the header). quick_check reads every page: cheap for a store of a few keys.
void SqlitePreferenceStore::CheckReadable() {
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db_.get(), "PRAGMA quick_check(1)", -1, &raw, nullptr);
  Statement check(raw);
  std::string verdict;
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(check.get());
    if (rc == SQLITE_ROW) {
      const auto* text = sqlite3_column_text(check.get(), 0);
      verdict = text != nullptr ? reinterpret_cast<const char*>(text) : "";
      rc = SQLITE_OK;
    }
  }
  if (rc == SQLITE_OK && verdict == "ok") return;
  std::string why = rc == SQLITE_OK ? verdict : sqlite3_errmsg(db_.get());
  std::replace(why.begin(), why.end(), '\n', ' ');
  if (rc == SQLITE_OK || IsDamaged(rc)) {
    throw Damaged("preference store '" + file_.string() +
                  "': the file is damaged or is not a preference database (" + why + ")");
  }
  throw Error("preference store '" + file_.string() + "': cannot read: " + why);
}

void SqlitePreferenceStore::Configure() {
  // synchronous is per connection, so it is set on every open; the journal mode is kept in the
  // file. STRICT keeps anything but integers out of `value`.
  const char* sql =
      "PRAGMA journal_mode = WAL;"
      "PRAGMA synchronous = NORMAL;"
      "CREATE TABLE IF NOT EXISTS prefs ("
      "  key TEXT PRIMARY KEY NOT NULL,"
      "  value INTEGER NOT NULL"
      ") STRICT, WITHOUT ROWID;";
  char* message = nullptr;
  const int rc = sqlite3_exec(db_.get(), sql, nullptr, nullptr, &message);
  if (rc == SQLITE_OK) return;
  const std::string why = message != nullptr ? message : sqlite3_errstr(rc);
  sqlite3_free(message);
  throw Error("preference store '" + file_.string() + "': cannot set up: " + why);
}

bool SqlitePreferenceStore::HasTable() {
  Statement query = Prepare("SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'");
  const int rc = sqlite3_step(query.get());
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) Fail("cannot read the schema");
  return rc == SQLITE_ROW;
}

void SqlitePreferenceStore::PrepareStatements() {
  get_ = Prepare("SELECT value FROM prefs WHERE key = ?1");
  set_ = Prepare(
      "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
      "ON CONFLICT (key) DO UPDATE SET value = excluded.value");
  delete_ = Prepare("DELETE FROM prefs WHERE key = ?1");
  deleteAll_ = Prepare("DELETE FROM prefs");
  keys_ = Prepare("SELECT key FROM prefs ORDER BY key");
}

// A failure here means the file holds a table named prefs of another shape (or none).
SqlitePreferenceStore::Statement SqlitePreferenceStore::Prepare(const char* sql) {
  sqlite3_stmt* raw = nullptr;
  const int rc =
      sqlite3_prepare_v3(db_.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
  Statement statement(raw);
  if (rc != SQLITE_OK) {
    throw Damaged("preference store '" + file_.string() + "': not a preference database (" +
                  sqlite3_errmsg(db_.get()) + ")");
  }
  return statement;
}

void SqlitePreferenceStore::Fail(const std::string& what) const {
  throw Error("preference store '" + file_.string() + "': " + what + ": " +
              sqlite3_errmsg(db_.get()));
}

// STRICT keeps the column an integer, so only its width can be wrong.
std::optional<int64_t> SqlitePreferenceStore::Load(std::string_view key) const {
  if (auto it = known_.find(key); it != known_.end()) return it->second;
  if (knowsEveryKey_) return std::nullopt;
  std::optional<int64_t> stored;
  {
    StatementUse use(get_.get());
    if (BindKey(get_.get(), key) != SQLITE_OK) Fail("cannot read key " + Quoted(key));
    const int rc = sqlite3_step(get_.get());
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) Fail("cannot read key " + Quoted(key));
    if (rc == SQLITE_ROW) stored = sqlite3_column_int64(get_.get(), 0);
  }
  known_.emplace(key, stored);
  return stored;
}

// Each write is an autocommit statement: SQLITE_DONE means committed, anything else rolled back,
// so memory changes only after SQLITE_DONE.
void SqlitePreferenceStore::Store(std::string_view key, int value) {
  {
    StatementUse use(set_.get());
    if (BindKey(set_.get(), key) != SQLITE_OK || sqlite3_bind_int(set_.get(), 2, value) != SQLITE_OK ||
        sqlite3_step(set_.get()) != SQLITE_DONE) {
      Fail("cannot write key " + Quoted(key));
    }
  }
  known_.insert_or_assign(std::string(key), value);
}

void SqlitePreferenceStore::Erase(std::string_view key) {
  {
    StatementUse use(delete_.get());
    if (BindKey(delete_.get(), key) != SQLITE_OK || sqlite3_step(delete_.get()) != SQLITE_DONE) {
      Fail("cannot delete key " + Quoted(key));
    }
  }
  known_.insert_or_assign(std::string(key), std::nullopt);
}

void SqlitePreferenceStore::EraseAll() {
  {
    StatementUse use(deleteAll_.get());
    if (sqlite3_step(deleteAll_.get()) != SQLITE_DONE) Fail("cannot delete all keys");
  }
  known_.clear();
  knowsEveryKey_ = true;
}

std::vector<std::string> SqlitePreferenceStore::LoadKeys() const {
  StatementUse use(keys_.get());
  std::vector<std::string> keys;
  int rc;
  while ((rc = sqlite3_step(keys_.get())) == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(keys_.get(), 0));
    const int size = sqlite3_column_bytes(keys_.get(), 0);
    keys.emplace_back(text != nullptr ? text : "", static_cast<size_t>(size));
  }
  if (rc != SQLITE_DONE) Fail("cannot list keys");
  return keys;
}

}  // namespace engine
