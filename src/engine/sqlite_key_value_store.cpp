#include "engine/sqlite_key_value_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <climits>
#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "engine/log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// The value column has no declared type on purpose: without a type affinity
// SQLite keeps each value's own kind (integer, real, text), which is the
// kind we hand back. A text such as "12" stays a text.
constexpr const char* CREATE_TABLE =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";
constexpr const char* UPSERT =
    "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
    "ON CONFLICT(key) DO UPDATE SET value = excluded.value";
constexpr const char* DELETE_ONE = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* DELETE_ALL = "DELETE FROM prefs";
constexpr const char* SELECT_ALL = "SELECT key, value FROM prefs ORDER BY key";
constexpr const char* SELECT_ALL_BACKWARDS = "SELECT key, value FROM prefs ORDER BY key DESC";

bool IsDamageCode(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}


std::int64_t SteadyNowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Waits for another connection's write lock up to BUSY_TIMEOUT_MS. Short
// naps first: the usual holder is this game's own checkpointer for a
// few ms, and SQLite's own timeout sleeps 1, 2, 5, 10 ms in turn, which
// would turn a wait of 3 ms into one of 8.
int WaitForTheWriteLock(void*, int tries) {
  constexpr int SHORT_TRIES = 200;
  constexpr auto SHORT = std::chrono::microseconds(50);
  constexpr auto LONG = std::chrono::milliseconds(1);
  const auto waited = tries < SHORT_TRIES ? SHORT * tries : SHORT * SHORT_TRIES + LONG * (tries - SHORT_TRIES);
  if (waited >= std::chrono::milliseconds(SqliteKeyValueStore::BUSY_TIMEOUT_MS)) return 0;
  std::this_thread::sleep_for(tries < SHORT_TRIES ? std::chrono::microseconds(SHORT) : std::chrono::microseconds(LONG));
  return 1;
}

// Runs one statement that returns no rows we need (pragmas that echo a value
// are fine). Returns the SQLite code; `firstText` gets the first column of
// the first row, if any.
int Exec(sqlite3* db, const char* sql, std::string* firstText = nullptr) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    if (firstText && firstText->empty()) {
      const unsigned char* t = sqlite3_column_text(stmt, 0);
      if (t) *firstText = reinterpret_cast<const char*>(t);
    }
  }
  sqlite3_finalize(stmt);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string Timestamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

// Moves a damaged database (and its WAL files, which may hold the newest
// data) out of the way. Nothing is ever deleted: the player or support may
// still recover it. Returns the new name, or empty when it could not move.
std::string MoveAside(const fs::path& file, std::string& error) {
  std::string base = file.string() + ".damaged-" + Timestamp();
  std::string target = base;
  std::error_code ec;
  for (int n = 1; fs::exists(target, ec) || fs::exists(target + "-wal", ec); ++n)
    target = base + "-" + std::to_string(n);
  fs::rename(file, target, ec);
  if (ec) {
    error = ec.message();
    return {};
  }
  for (const char* suffix : {"-wal", "-shm"}) {
    fs::path side = file.string() + suffix;
    if (fs::exists(side, ec)) fs::rename(side, target + suffix, ec);
  }
  return target;
}

void CopyInto(const KeyValueStore& from, KeyValueStore& to) {
  for (const auto& key : from.Keys()) {
    switch (from.KindOf(key)) {
      case KeyValueStore::Kind::Int: to.SetInt(key, from.GetInt(key)); break;
      case KeyValueStore::Kind::Float: to.SetFloat(key, from.GetFloat(key)); break;
      case KeyValueStore::Kind::String: to.SetString(key, from.GetString(key)); break;
    }
  }
}

std::unique_ptr<KeyValueStore> CopyToMemory(const KeyValueStore& from) {
  auto memory = KeyValueStore::CreateInMemory();
  CopyInto(from, *memory);
  return memory;
}

}  // namespace

SqliteKeyValueStore::SqliteKeyValueStore(sqlite3* db, std::string path) : db_(db), path_(std::move(path)) {}

SqliteKeyValueStore::~SqliteKeyValueStore() {
  // A batch still open here belongs to a caller that went away first; what
  // it wrote is kept rather than dropped.
  if (batchDepth_ > 0 && db_) WritePending();
  StopCheckpointer();
  FinalizeStatements();
  sqlite3_close(db_);
}

namespace {

// "file:" URI of a path, for SQLite's read-only and immutable opens.
std::string FileUri(const std::string& path, const char* query) {
  std::string uri = "file:";
  for (unsigned char c : path) {
    if (c == '?' || c == '#' || c == '%' || c < 0x20) {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      uri += hex;
    } else {
      uri += static_cast<char>(c);
    }
  }
  return uri + "?" + query;
}

bool IsReadOnlyCode(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN || primary == SQLITE_PERM ||
         primary == SQLITE_AUTH || primary == SQLITE_IOERR;
}

}  // namespace

int SqliteKeyValueStore::Connect(const std::string& path, sqlite3*& db, bool& readOnly, std::string& error) {
  auto failWith = [&](int code) {
    error = db ? sqlite3_errmsg(db) : "";
    if (error.empty() || error == "not an error") error = sqlite3_errstr(code);
    sqlite3_close(db);
    db = nullptr;
    return code;
  };
  readOnly = false;
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) return failWith(rc);
  sqlite3_extended_result_codes(db, 1);
  // A second copy of the game on the same file waits for the lock.
  sqlite3_busy_handler(db, &WaitForTheWriteLock, nullptr);
  // WAL: a commit is one append to the log, and readers never block the
  // writer. NORMAL sync keeps every commit across a process crash; only a
  // power cut can lose the last few, never corrupt the file.
  std::string mode;
  rc = Exec(db, "PRAGMA journal_mode=WAL", &mode);
  if (rc == SQLITE_OK) rc = Exec(db, "PRAGMA synchronous=NORMAL");
  if (rc == SQLITE_OK) {
    // No journal_size_limit here: the connection that restarts the log cuts
    // it back, inside the commit, and a truncation waits for the disk. The
    // checkpointer's connection keeps the limit instead (below).
    readOnly = sqlite3_db_readonly(db, "main") == 1;
    if (!readOnly) {
      rc = Exec(db, CREATE_TABLE);
      if (IsReadOnlyCode(rc)) {
        readOnly = true;
        rc = SQLITE_OK;
      }
    }
    if (rc == SQLITE_OK && !readOnly && mode != "wal")
      Log::Warning("Preference file " + Log::Quoted(path) + " could not switch to WAL (journal mode " + mode + ")");
    if (rc == SQLITE_OK) return SQLITE_OK;
  }
  if (!IsReadOnlyCode(rc)) return failWith(rc);
  // A file the game may read but not write (a read-only folder: no WAL or
  // lock files can be made beside it). Read it as it is rather than lose the
  // progress in it; immutable is the last resort for a WAL file whose index
  // cannot be created.
  std::error_code ec;
  if (!fs::exists(path, ec)) return failWith(rc);
  sqlite3_close(db);
  db = nullptr;
  for (const char* query : {"mode=ro", "immutable=1"}) {
    rc = sqlite3_open_v2(FileUri(path, query).c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    if (rc == SQLITE_OK) {
      sqlite3_extended_result_codes(db, 1);
      sqlite3_busy_handler(db, &WaitForTheWriteLock, nullptr);
      // Reading the schema shows whether this way works.
      rc = Exec(db, "SELECT count(*) FROM sqlite_schema");
    }
    if (rc == SQLITE_OK) {
      readOnly = true;
      return SQLITE_OK;
    }
    if (!IsReadOnlyCode(rc)) return failWith(rc);
    sqlite3_close(db);
    db = nullptr;
  }
  return failWith(rc);
}

std::unique_ptr<SqliteKeyValueStore> SqliteKeyValueStore::Open(const std::string& path, OpenResult& result,
                                                               std::string& error) {
  sqlite3* db = nullptr;
  bool readOnly = false;
  int rc = Connect(path, db, readOnly, error);
  if (rc != SQLITE_OK) {
    result = IsDamageCode(rc) ? OpenResult::Damaged : OpenResult::CannotOpen;
    return nullptr;
  }
  std::unique_ptr<SqliteKeyValueStore> store(new SqliteKeyValueStore(db, path));  // closes db on every path
  auto damaged = [&](std::string why) {
    error = std::move(why);
    result = OpenResult::Damaged;
    return std::move(store);  // with whatever could be read, for the caller to keep
  };

  rc = store->LoadAll();
  if (rc != SQLITE_OK) {
    std::string why = sqlite3_errmsg(db);
    if (why.empty() || why == "not an error") why = sqlite3_errstr(rc);
    if (IsDamageCode(rc)) return damaged(why);
    error = why;
    result = OpenResult::CannotOpen;
    return nullptr;
  }
  // Damaged pages can read without an error (rows skipped, a key twice);
  // SQLite's quick check finds them at a fraction of a millisecond for a
  // store of this size.
  if (std::string problem = store->QuickCheck(); !problem.empty()) return damaged("quick check: " + problem);
  if (readOnly) {
    result = OpenResult::ReadOnly;
    return store;
  }
  rc = store->Prepare();
  if (rc != SQLITE_OK) {
    error = sqlite3_errmsg(db);
    // SQLITE_ERROR here means the table exists with another layout: not ours.
    if (IsDamageCode(rc) || (rc & 0xff) == SQLITE_ERROR) {
      store->values_.clear();
      return damaged(error);
    }
    result = OpenResult::CannotOpen;
    return nullptr;
  }
  // Replaces SQLite's own auto-checkpoint, which would run (and sync) inside
  // whichever write happens to cross the limit.
  sqlite3_wal_hook(db, &SqliteKeyValueStore::OnWalCommit, store.get());
  // The first commit into a new log syncs its header: the checkpointer makes
  // that commit now, so that the game's first write does not.
  store->RequestCheckpoint();
  result = OpenResult::Ok;
  return store;
}

int SqliteKeyValueStore::Prepare() {
  int rc = sqlite3_prepare_v3(db_, UPSERT, -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_prepare_v3(db_, DELETE_ONE, -1, SQLITE_PREPARE_PERSISTENT, &delete_, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_prepare_v3(db_, DELETE_ALL, -1, SQLITE_PREPARE_PERSISTENT, &deleteAll_, nullptr);
  if (rc != SQLITE_OK) FinalizeStatements();
  return rc;
}

void SqliteKeyValueStore::FinalizeStatements() {
  sqlite3_finalize(upsert_);
  sqlite3_finalize(delete_);
  sqlite3_finalize(deleteAll_);
  upsert_ = delete_ = deleteAll_ = nullptr;
}

int SqliteKeyValueStore::LoadAll() {
  values_.clear();
  // From the first key on; after a damaged page, from the last key back, so
  // that rows on both sides of it are kept. A key met twice is damage too.
  int firstError = SQLITE_OK;
  for (const char* sql : {SELECT_ALL, SELECT_ALL_BACKWARDS}) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) {
      // A read-only file without our table is simply empty.
      if (sqlite3_db_readonly(db_, "main") == 1 && (rc & 0xff) == SQLITE_ERROR) return SQLITE_OK;
      return rc;
    }
    const bool backwards = sql == SELECT_ALL_BACKWARDS;
    std::string previous;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
      const unsigned char* k = sqlite3_column_text(stmt, 0);
      if (!k) continue;
      std::string key(reinterpret_cast<const char*>(k), static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
      if (!previous.empty() && !backwards && key <= previous && firstError == SQLITE_OK) firstError = SQLITE_CORRUPT;
      previous = key;
      if (values_.count(key)) {
        if (!backwards && firstError == SQLITE_OK) firstError = SQLITE_CORRUPT;
        if (backwards) break;  // met the rows the forward pass already has
        continue;
      }
      ReadRow(stmt, key);
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW && firstError == SQLITE_OK) firstError = rc;
    if (firstError == SQLITE_OK) break;  // read whole: no need to come back
  }
  return firstError;
}

void SqliteKeyValueStore::ReadRow(sqlite3_stmt* stmt, const std::string& key) {
  switch (sqlite3_column_type(stmt, 1)) {
    case SQLITE_INTEGER: {
      sqlite3_int64 v = sqlite3_column_int64(stmt, 1);
      if (v < INT_MIN || v > INT_MAX) {
        Log::Warning("Preference " + Log::Quoted(key) + " holds an integer out of range; ignored");
        break;
      }
      values_[key] = static_cast<int>(v);
      break;
    }
    case SQLITE_FLOAT: values_[key] = static_cast<float>(sqlite3_column_double(stmt, 1)); break;
    case SQLITE_TEXT: {
      const unsigned char* t = sqlite3_column_text(stmt, 1);
      values_[key] = std::string(reinterpret_cast<const char*>(t), static_cast<size_t>(sqlite3_column_bytes(stmt, 1)));
      break;
    }
    default: Log::Warning("Preference " + Log::Quoted(key) + " holds no integer, float or text; ignored"); break;
  }
}

std::string SqliteKeyValueStore::QuickCheck() const {
  std::string first;
  const int rc = Exec(db_, "PRAGMA quick_check", &first);
  if (rc != SQLITE_OK) return sqlite3_errmsg(db_);
  return first == "ok" ? std::string() : first;
}

bool SqliteKeyValueStore::IsReadOnly() const { return upsert_ == nullptr; }

bool SqliteKeyValueStore::Step(sqlite3_stmt* stmt, std::string_view what, std::string_view key) {
  if (!stmt) {
    Log::Error("Preference file " + Log::Quoted(path_) + " is read-only; " + std::string(what) + " " + Log::Quoted(key) +
               " kept in memory only");
    return false;
  }
  int rc;
  {
    WriteScope scope(*this);
    rc = sqlite3_step(stmt);
  }
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  if (rc == SQLITE_DONE) return true;
  const std::string error = sqlite3_errmsg(db_);
  if (IsDamageCode(rc)) {
    // The in-memory values already hold this write: they go to a fresh file.
    Recover(error);
    return true;
  }
  Log::Error("Could not " + std::string(what) + " " + Log::Quoted(key) + " in " + Log::Quoted(path_) + ": " + error);
  return false;
}

void SqliteKeyValueStore::Write(std::string_view key, const Value& value) {
  // The game keeps running on what it wrote even if the disk refused it.
  auto it = values_.find(key);
  if (it != values_.end()) it->second = value;
  else values_.emplace(std::string(key), value);
  if (batchDepth_ > 0) {
    pending_[std::string(key)] = value;
    return;
  }
  if (upsert_) {
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (auto* i = std::get_if<int>(&value)) {
      sqlite3_bind_int(upsert_, 2, *i);
    } else if (auto* f = std::get_if<float>(&value)) {
      sqlite3_bind_double(upsert_, 2, static_cast<double>(*f));
    } else {
      const auto& text = std::get<std::string>(value);
      sqlite3_bind_text(upsert_, 2, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    }
  }
  Step(upsert_, "store", key);
}

bool SqliteKeyValueStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

int SqliteKeyValueStore::GetInt(std::string_view key, int defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  auto* v = std::get_if<int>(&it->second);
  return v ? *v : defaultValue;
}

float SqliteKeyValueStore::GetFloat(std::string_view key, float defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  auto* v = std::get_if<float>(&it->second);
  return v ? *v : defaultValue;
}

std::string SqliteKeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::string(defaultValue);
  auto* v = std::get_if<std::string>(&it->second);
  return v ? *v : std::string(defaultValue);
}

void SqliteKeyValueStore::SetInt(std::string_view key, int value) { Write(key, value); }
void SqliteKeyValueStore::SetFloat(std::string_view key, float value) { Write(key, value); }
void SqliteKeyValueStore::SetString(std::string_view key, std::string_view value) {
  Write(key, std::string(value));
}

void SqliteKeyValueStore::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it != values_.end()) values_.erase(it);
  if (batchDepth_ > 0) {
    pending_[std::string(key)] = std::nullopt;
    return;
  }
  if (delete_) sqlite3_bind_text(delete_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  Step(delete_, "delete", key);
}

void SqliteKeyValueStore::DeleteAll() {
  values_.clear();
  if (batchDepth_ > 0) {
    pending_.clear();
    pendingDeleteAll_ = true;
    return;
  }
  Step(deleteAll_, "delete", "all keys");
}

void SqliteKeyValueStore::BeginBatch() { ++batchDepth_; }

bool SqliteKeyValueStore::CommitBatch() {
  if (batchDepth_ == 0) {
    Log::Warning("Preference file " + Log::Quoted(path_) + ": a batch was committed that was never begun");
    return false;
  }
  if (--batchDepth_ > 0) return true;
  const bool ok = WritePending();
  pending_.clear();
  pendingDeleteAll_ = false;
  return ok;
}

bool SqliteKeyValueStore::WritePending() {
  if (pending_.empty() && !pendingDeleteAll_) return true;
  const std::string what = std::to_string(pending_.size()) + " values written together";
  if (!upsert_) {
    Log::Error("Preference file " + Log::Quoted(path_) + " is read-only; " + what + " kept in memory only");
    return false;
  }
  std::optional<WriteScope> scope(std::in_place, *this);
  // IMMEDIATE takes the write lock first (waiting out another copy of the
  // game), so the commit cannot fail half way for want of it.
  int rc = Exec(db_, "BEGIN IMMEDIATE");
  auto bind = [](sqlite3_stmt* stmt, int index, std::string_view text) {
    sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
  };
  auto run = [&](sqlite3_stmt* stmt) {
    int step = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return step == SQLITE_DONE ? SQLITE_OK : step;
  };
  if (rc == SQLITE_OK && pendingDeleteAll_) rc = run(deleteAll_);
  for (auto it = pending_.begin(); rc == SQLITE_OK && it != pending_.end(); ++it) {
    const auto& [key, value] = *it;
    if (!value) {
      bind(delete_, 1, key);
      rc = run(delete_);
      continue;
    }
    bind(upsert_, 1, key);
    if (auto* i = std::get_if<int>(&*value)) {
      sqlite3_bind_int(upsert_, 2, *i);
    } else if (auto* f = std::get_if<float>(&*value)) {
      sqlite3_bind_double(upsert_, 2, static_cast<double>(*f));
    } else {
      bind(upsert_, 2, std::get<std::string>(*value));
    }
    rc = run(upsert_);
  }
  if (rc == SQLITE_OK) rc = Exec(db_, "COMMIT");
  if (rc == SQLITE_OK) return true;
  const std::string error = sqlite3_errmsg(db_);
  // Nothing of the batch may stay half written.
  if (!sqlite3_get_autocommit(db_)) Exec(db_, "ROLLBACK");
  scope.reset();
  if (IsDamageCode(rc)) {
    // The in-memory values hold the whole batch: they go to a fresh file.
    pending_.clear();
    pendingDeleteAll_ = false;
    return Recover(error);
  }
  Log::Error("Could not store " + what + " in " + Log::Quoted(path_) + ": " + error + "; none of them was stored");
  return false;
}

void SqliteKeyValueStore::Save() {
  // Commits are already in the WAL and survive a crash; a checkpoint also
  // syncs them into the main file, which guards the latest against a power cut.
  if (IsReadOnly()) return;
  {
    std::lock_guard lock(checkpointMutex_);
    ++savesAsked_;
  }
  RequestCheckpoint();
}

bool SqliteKeyValueStore::Recover(const std::string& why) {
  if (recovering_) return false;
  recovering_ = true;
  // The checkpointer's connection would follow the old file; it goes first.
  StopCheckpointer();
  FinalizeStatements();
  sqlite3_close(db_);
  db_ = nullptr;
  const std::string lead = "Preference file " + Log::Quoted(path_) + " turned out damaged (" + why + ")";
  std::string moveError;
  const std::string aside = MoveAside(path_, moveError);
  if (aside.empty()) {
    Log::Error(lead + " and could not be moved aside (" + moveError +
               "); progress is kept in memory only and will be lost when the game closes");
    recovering_ = false;
    return false;
  }
  bool readOnly = false;
  std::string error;
  int rc = Connect(path_, db_, readOnly, error);
  if (rc == SQLITE_OK && !readOnly) rc = Prepare();
  if (rc != SQLITE_OK || readOnly) {
    if (error.empty() && db_) error = sqlite3_errmsg(db_);
    FinalizeStatements();
    Log::Error(lead + "; moved it to " + Log::Quoted(aside) + " but no fresh file could be made (" + error +
               "); progress is kept in memory only and will be lost when the game closes");
    recovering_ = false;
    return false;
  }
  sqlite3_wal_hook(db_, &SqliteKeyValueStore::OnWalCommit, this);
  RequestCheckpoint();
  // Everything of this run, as the game sees it, in one commit.
  pending_.clear();
  pendingDeleteAll_ = false;
  for (const auto& [key, value] : values_) pending_[key] = value;
  const bool ok = WritePending();
  pending_.clear();
  Log::Error(lead + "; moved it to " + Log::Quoted(aside) + " and stored the " + std::to_string(values_.size()) +
             " values of this run in a fresh file");
  recovering_ = false;
  return ok;
}

void SqliteKeyValueStore::StopCheckpointer() {
  if (!checkpointThread_.joinable()) return;
  {
    std::lock_guard lock(checkpointMutex_);
    checkpointStop_ = true;
  }
  checkpointWake_.notify_one();
  checkpointThread_.join();
  std::lock_guard lock(checkpointMutex_);
  checkpointStop_ = false;
  checkpointRequested_ = false;
}

SqliteKeyValueStore::WriteScope::WriteScope(SqliteKeyValueStore& store) : store_(store) {
  // A write after a pause: how long the game paused, for the checkpointer.
  const std::int64_t pause = SteadyNowNs() - store_.lastWriteEndNs_.load();
  if (store_.lastWriteEndNs_.load() > 0 && pause >= std::int64_t{RESTART_PAUSE_MS} * 1000000) {
    const unsigned slot = store_.pauseSlot_++ % std::size(store_.pauses_);
    store_.pauses_[slot].store(pause);
  }
  store_.writesBegun_.fetch_add(1);
}

SqliteKeyValueStore::WriteScope::~WriteScope() {
  store_.lastWriteEndNs_.store(SteadyNowNs());
  store_.writesEnded_.fetch_add(1);
}

int SqliteKeyValueStore::OnWalCommit(void* self, sqlite3*, const char*, int pages) {
  auto* store = static_cast<SqliteKeyValueStore*>(self);
  // A log shorter than before: this commit started it again (the
  // checkpointer's own restarts set the count to 0 before they commit).
  if (pages < store->walPages_.exchange(pages)) store->restartsByGame_.fetch_add(1);
  if (pages >= CHECKPOINT_PAGES) store->RequestCheckpoint();
  return SQLITE_OK;
}

void SqliteKeyValueStore::RequestCheckpoint() {
  {
    std::lock_guard lock(checkpointMutex_);
    checkpointRequested_ = true;
  }
  if (checkpointThread_.joinable()) {
    checkpointWake_.notify_one();
    return;
  }
  try {
    checkpointThread_ = std::thread([this] { CheckpointLoop(); });
  } catch (const std::system_error& e) {
    // No thread to spare: do it here, as SQLite itself would.
    Log::Warning(std::string("Preference file checkpoint runs on the game thread: ") + e.what());
    sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  }
}

int SqliteKeyValueStore::CheckpointsDone() const {
  std::lock_guard lock(checkpointMutex_);
  return checkpointsDone_;
}

int SqliteKeyValueStore::LogRestartsDone() const {
  std::lock_guard lock(checkpointMutex_);
  return restartsDone_;
}

int SqliteKeyValueStore::LogRestartsByTheGame() const { return restartsByGame_.load(); }

int SqliteKeyValueStore::LogRestartsAWriteWaitedFor() const {
  std::lock_guard lock(checkpointMutex_);
  return restartsWaitedFor_;
}

// Why the log is restarted here and not by the game's commits: the first
// commit into a log that a checkpoint has emptied writes the log's header
// again and syncs it before its frames (otherwise a power cut could mix
// frames of the old log into the new one). That sync takes milliseconds,
// and whichever connection commits first pays it. So after a checkpoint
// this thread holds a read of the last snapshot (a "pin"): while it is held
// no commit may restart the log, and the game's commits append to it as
// before, each still durable the moment it returns. In a pause of the
// game's writes this thread then takes the write lock, lets go of the pin
// and makes a commit of its own that changes nothing (the user_version
// cookie written with its value), which restarts the log and pays the sync.
void SqliteKeyValueStore::CheckpointLoop() {
  sqlite3* db = nullptr;
  sqlite3* pins[2] = {nullptr, nullptr};
  auto close = [&] {
    for (sqlite3* pin : pins) sqlite3_close(pin);
    sqlite3_close(db);
  };
  bool opened = sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
  for (sqlite3*& pin : pins) opened = opened && sqlite3_open_v2(path_.c_str(), &pin, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
  if (!opened) {
    Log::Warning("Preference file " + Log::Quoted(path_) + ": no checkpoint connection (" +
                 (db ? sqlite3_errmsg(db) : "out of memory") + ")");
    close();
    return;
  }
  for (sqlite3* c : {db, pins[0], pins[1]}) {
    sqlite3_extended_result_codes(c, 1);
    sqlite3_busy_handler(c, &WaitForTheWriteLock, nullptr);
  }
  // A fresh connection only learns that the file is in WAL mode when it
  // first reads it; before that a checkpoint does nothing.
  Exec(db, "PRAGMA journal_mode=WAL");
  // Its own one-frame commits never checkpoint inside them, and sync only
  // what a restart must (the header), as the game's commits do.
  sqlite3_wal_autocheckpoint(db, 0);
  Exec(db, "PRAGMA synchronous=NORMAL");
  // A burst of writes may leave a long log behind; cut it back when this
  // connection restarts it.
  Exec(db, "PRAGMA journal_size_limit=4194304");
  std::unique_lock lock(checkpointMutex_);
  for (;;) {
    checkpointWake_.wait(lock, [this] { return checkpointRequested_ || checkpointStop_; });
    if (checkpointStop_) break;
    checkpointRequested_ = false;
    const int saves = savesAsked_;
    lock.unlock();
    const bool stopped = !CheckpointRound(db, pins);
    lock.lock();
    if (stopped) break;
    // The round answered the log's size; a Save made while it ran may have
    // come after its checkpoint and gets one of its own.
    checkpointRequested_ = savesAsked_ != saves;
  }
  lock.unlock();
  close();
}

bool SqliteKeyValueStore::WaitForWritePause() {
  using namespace std::chrono;
  constexpr auto PAUSE = milliseconds(RESTART_PAUSE_MS);
  std::unique_lock lock(checkpointMutex_);
  for (;;) {
    if (checkpointStop_) return false;
    if (walPages_.load() >= FORCE_RESTART_PAGES) return true;
    const auto quiet = nanoseconds(SteadyNowNs() - lastWriteEndNs_.load());
    const bool writing = writesBegun_.load() != writesEnded_.load();
    if (!writing && quiet >= PAUSE) return true;
    checkpointWake_.wait_for(lock, writing || quiet >= PAUSE ? duration_cast<nanoseconds>(PAUSE) : PAUSE - quiet);
  }
}

bool SqliteKeyValueStore::StopRequested() const {
  std::lock_guard lock(checkpointMutex_);
  return checkpointStop_;
}

bool SqliteKeyValueStore::RestartMomentCame(std::uint64_t seen, std::int64_t restartNs) {
  // The restart holds the write lock for one sync. It goes when what is
  // left of this pause, judged by the game's shortest recent pause, is
  // longer than a restart takes here, or once the game is at rest.
  using namespace std::chrono;
  const std::int64_t rest = duration_cast<nanoseconds>(milliseconds(RESTING_PAUSE_MS)).count();
  std::unique_lock lock(checkpointMutex_);
  for (;;) {
    if (checkpointStop_ || writesBegun_.load() != seen) return false;
    std::int64_t shortest = rest;
    for (const auto& pause : pauses_) {
      const std::int64_t p = pause.load();
      if (p > 0) shortest = std::min(shortest, p);
    }
    const std::int64_t quiet = SteadyNowNs() - lastWriteEndNs_.load();
    if (quiet + restartNs < shortest || quiet >= rest) return true;
    checkpointWake_.wait_for(lock, milliseconds(1));
  }
}

bool SqliteKeyValueStore::CheckpointRound(sqlite3* db, sqlite3* const pins[2]) {
  // pinned[i]: pins[i] holds a read; `at`: the game's commits begun when it started.
  bool pinned[2] = {false, false};
  int held = 0;
  std::uint64_t pinnedAt = 0;
  bool anyPin = false;
  auto unpinAll = [&] {
    for (int i = 0; i < 2; ++i)
      if (pinned[i]) Exec(pins[i], "COMMIT");
    pinned[0] = pinned[1] = false;
    anyPin = false;
  };
  // A new pin on the newest snapshot is taken before the old one goes, so
  // that there is no moment without one.
  auto pin = [&](std::uint64_t at) {
    const int next = pinned[held] ? 1 - held : held;
    if (Exec(pins[next], "BEGIN") == SQLITE_OK && Exec(pins[next], "SELECT count(*) FROM sqlite_schema") == SQLITE_OK) {
      pinned[next] = true;
    } else if (!sqlite3_get_autocommit(pins[next])) {
      Exec(pins[next], "ROLLBACK");
    }
    if (next != held && pinned[held]) {
      Exec(pins[held], "COMMIT");
      pinned[held] = false;
    }
    held = next;
    pinnedAt = at;
    anyPin = true;
  };
  auto checkpoint = [&](int& log, int& copied) {
    // PASSIVE never blocks the game's writes; what it cannot copy now waits
    // for the next round.
    const int rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &log, &copied);
    if (rc != SQLITE_OK && rc != SQLITE_BUSY)
      Log::Warning("Preference file " + Log::Quoted(path_) + " checkpoint failed: " + sqlite3_errmsg(db));
    std::lock_guard lock(checkpointMutex_);
    ++checkpointsDone_;
    return rc;
  };
  for (;;) {
    if (!WaitForWritePause()) {
      unpinAll();
      return false;
    }
    int log = 0, copied = 0;
    if (walPages_.load() >= FORCE_RESTART_PAGES) {
      // No pause came: a checkpoint that holds the game's writes until it
      // has copied everything, after which the game's next commit restarts
      // the log itself. The game waits for it, once in all these pages.
      unpinAll();
      if (sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_RESTART, &log, &copied) != SQLITE_OK)
        Log::Warning("Preference file " + Log::Quoted(path_) + " checkpoint failed: " + sqlite3_errmsg(db));
      std::lock_guard lock(checkpointMutex_);
      ++checkpointsDone_;
      return true;
    }
    const std::uint64_t seen = writesBegun_.load();
    if (writesEnded_.load() != seen) continue;  // one began just now
    if (!anyPin || seen != pinnedAt) pin(seen);
    const int rc = checkpoint(log, copied);
    if (rc != SQLITE_OK || log < 0 || log != copied) {
      if (writesBegun_.load() != seen) continue;  // the game wrote meanwhile: copy that too
      // Held back by something else (another copy of the game reading, or
      // checkpointing): the next request tries again.
      unpinAll();
      return true;
    }
    auto recent = restartNs_;
    std::nth_element(recent.begin(), recent.begin() + recent.size() / 2, recent.end());
    if (!RestartMomentCame(seen, recent[recent.size() / 2])) {
      if (StopRequested()) {
        unpinAll();
        return false;
      }
      continue;  // the game wrote again: its frames need copying first
    }
    // Nothing of the game's may come in between from here on.
    if (Exec(db, "BEGIN IMMEDIATE") != SQLITE_OK) {
      if (!sqlite3_get_autocommit(db)) Exec(db, "ROLLBACK");
      continue;
    }
    if (writesBegun_.load() != seen) {
      // A commit of the game's began after the checkpoint: the log may hold it.
      Exec(db, "ROLLBACK");
      continue;
    }
    unpinAll();
    const std::int64_t restartStart = SteadyNowNs();
    walPages_.store(0);
    std::string version;
    int written = Exec(db, "PRAGMA user_version", &version);
    if (written == SQLITE_OK)
      written = Exec(db, ("PRAGMA user_version=" + std::to_string(std::atoi(version.c_str()))).c_str());
    if (written == SQLITE_OK) written = Exec(db, "COMMIT");
    if (written != SQLITE_OK) {
      Log::Warning("Preference file " + Log::Quoted(path_) + ": the log could not be restarted: " + sqlite3_errmsg(db));
      if (!sqlite3_get_autocommit(db)) Exec(db, "ROLLBACK");
      return true;
    }
    restartNs_[restartSlot_++ % restartNs_.size()] = SteadyNowNs() - restartStart;
    std::lock_guard lock(checkpointMutex_);
    ++restartsDone_;
    if (writesBegun_.load() != seen) ++restartsWaitedFor_;
    return true;
  }
}

std::vector<std::string> SqliteKeyValueStore::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(values_.size());
  for (const auto& [k, v] : values_) keys.push_back(k);
  return keys;
}

KeyValueStore::Kind SqliteKeyValueStore::KindOf(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return Kind::String;
  if (std::holds_alternative<int>(it->second)) return Kind::Int;
  if (std::holds_alternative<float>(it->second)) return Kind::Float;
  return Kind::String;
}

std::unique_ptr<KeyValueStore> KeyValueStore::OpenFile(const std::string& dataDir) {
  const std::string memoryOnly = "; progress is kept in memory only and will be lost when the game closes";
  std::error_code ec;
  if (dataDir.empty() || (!fs::create_directories(dataDir, ec) && ec) || !fs::is_directory(dataDir, ec)) {
    Log::Error("Cannot create the data folder " + Log::Quoted(dataDir) + " (" +
               (ec ? ec.message() : std::string("not a folder")) + ")" + memoryOnly);
    return CreateInMemory();
  }
  fs::path file = fs::path(dataDir) / SqliteKeyValueStore::FILE_NAME;

  using OpenResult = SqliteKeyValueStore::OpenResult;
  OpenResult result = OpenResult::Ok;
  std::string error;
  auto store = SqliteKeyValueStore::Open(file.string(), result, error);
  if (result == OpenResult::Damaged) {
    // What can still be read is kept; the damaged file itself is closed
    // before it moves, and never deleted.
    std::unique_ptr<KeyValueStore> salvaged = store ? CopyToMemory(*store) : CreateInMemory();
    store.reset();
    const size_t kept = salvaged->Keys().size();
    std::string moveError;
    std::string aside = MoveAside(file, moveError);
    if (aside.empty()) {
      Log::Error("Preference file " + Log::Quoted(file.string()) + " is damaged (" + error +
                 ") and could not be moved aside (" + moveError + "); the " + std::to_string(kept) +
                 " values that could still be read are kept in memory only and will be lost when the game closes");
      return salvaged;
    }
    store = SqliteKeyValueStore::Open(file.string(), result, error);
    if (result == OpenResult::Ok) {
      KeyValueStore::Transaction transaction(*store);
      CopyInto(*salvaged, *store);
    }
    Log::Error("Preference file " + Log::Quoted(file.string()) + " is damaged (" + error + "); moved it to " +
               Log::Quoted(aside) + " and kept the " + std::to_string(kept) + " values that could still be read");
  }
  switch (result) {
    case OpenResult::Ok: return store;
    case OpenResult::ReadOnly:
      Log::Error("Cannot write the data folder " + Log::Quoted(dataDir) + " (" + Log::Quoted(file.string()) +
                 " is read-only): its progress is loaded, but nothing will be saved");
      return CopyToMemory(*store);
    case OpenResult::Damaged:
    case OpenResult::CannotOpen: break;
  }
  Log::Error("Cannot open " + Log::Quoted(file.string()) + " (" + error + ")" + memoryOnly);
  return CreateInMemory();
}

}  // namespace engine
