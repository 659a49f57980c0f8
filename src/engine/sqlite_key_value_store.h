#pragma once
// The player's key-value storage on disk: one SQLite database in WAL mode.
// All values are read into memory when the file is opened; every write goes
// straight to disk as its own transaction, so a crash or a killed process
// loses nothing that a setter already returned from.
//
// A second copy of the game on the same file waits for the other's write
// lock (busy timeout) instead of failing. Writes touch only their own key,
// so neither copy clobbers keys the other one wrote (each keeps its own
// in-memory view, read at open).
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <variant>
#include <vector>

#include "engine/key_value_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqliteKeyValueStore final : public KeyValueStore {
 public:
  // How long a write waits for another process holding the lock.
  static constexpr int BUSY_TIMEOUT_MS = 3000;
  static constexpr const char* FILE_NAME = "prefs.db";
  // WAL size (pages) at which a background checkpoint folds it back into
  // the main file. Checkpoints sync the disk (tens of ms), so they never run
  // on the game's thread.
  static constexpr int CHECKPOINT_PAGES = 500;
  // The log is started again from its beginning by the checkpointer, in a
  // pause of the game's writes this long: that commit syncs the log's new
  // header, and a game's write in the same moment would wait for it.
  static constexpr int RESTART_PAUSE_MS = 2;
  // It starts only when the game's recent pauses leave time for it, or
  // once the game has not written for this long.
  static constexpr int RESTING_PAUSE_MS = 250;
  // Without such a pause for this many pages the checkpointer stops holding
  // the log back: a checkpoint that holds the game's writes copies it whole
  // and the game's next commit restarts it (a wait), so that the log cannot
  // grow without end.
  static constexpr int FORCE_RESTART_PAGES = 8 * CHECKPOINT_PAGES;

  enum class OpenResult {
    Ok,
    Damaged,    // the file is not a readable database (it was not touched)
    ReadOnly,   // opened, but writes would not reach the disk
    CannotOpen  // no file could be opened or created there
  };

  // Opens or creates the database at `path`, reads every value and runs the
  // quick check. Returns the store for Ok and ReadOnly (then its writes fail
  // and are logged); for Damaged, when anything could be read, a store that
  // holds the readable rows (to copy into a fresh file; never written);
  // null otherwise. `error` gets SQLite's message. A damaged file is left as
  // it is: the caller decides what to do with it.
  static std::unique_ptr<SqliteKeyValueStore> Open(const std::string& path, OpenResult& result,
                                                   std::string& error);

  ~SqliteKeyValueStore() override;
  SqliteKeyValueStore(const SqliteKeyValueStore&) = delete;
  SqliteKeyValueStore& operator=(const SqliteKeyValueStore&) = delete;

  bool HasKey(std::string_view key) const override;
  int GetInt(std::string_view key, int defaultValue = 0) const override;
  float GetFloat(std::string_view key, float defaultValue = 0) const override;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
  void SetInt(std::string_view key, int value) override;
  void SetFloat(std::string_view key, float value) override;
  void SetString(std::string_view key, std::string_view value) override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;
  void Save() override;
  std::vector<std::string> Keys() const override;
  Kind KindOf(std::string_view key) const override;
  void BeginBatch() override;
  bool CommitBatch() override;
  bool InBatch() const override { return batchDepth_ > 0; }

  const std::string& Path() const { return path_; }
  // SQLite's quick check of the whole file: empty when sound, else what it found.
  std::string QuickCheck() const;
  bool IsReadOnly() const;
  // Checkpoints finished by the background thread (tests, benchmarks).
  int CheckpointsDone() const;
  // Times the background thread started the log again from its beginning,
  // and how many of those a write of the game's came in and waited for.
  int LogRestartsDone() const;
  int LogRestartsAWriteWaitedFor() const;
  // Restarts made by the game's own commits (each waited for a sync).
  int LogRestartsByTheGame() const;

 private:
  using Value = std::variant<int, float, std::string>;

  SqliteKeyValueStore(sqlite3* db, std::string path);
  // Opens and sets up a connection; falls back to reading a file that cannot
  // be written (readOnly set). An SQLite result code; `error` on failure.
  static int Connect(const std::string& path, sqlite3*& db, bool& readOnly, std::string& error);
  // Both return an SQLite result code.
  int Prepare();
  void FinalizeStatements();
  // Reads every readable row into values_; on damage, what it could read
  // stays there and the damage code is returned.
  int LoadAll();
  void ReadRow(sqlite3_stmt* stmt, const std::string& key);
  void Write(std::string_view key, const Value& value);
  // Writes the pending batch in one transaction; false (logged) when it failed.
  bool WritePending();
  // Runs a prepared statement to completion; logs and returns false on error.
  bool Step(sqlite3_stmt* stmt, std::string_view what, std::string_view key);

  // A write met a damaged file: it moves aside and everything the game holds
  // goes to a fresh one (logged). False when no fresh file could be made.
  bool Recover(const std::string& why);
  void StopCheckpointer();

  static int OnWalCommit(void* self, sqlite3* db, const char* dbName, int pages);
  void RequestCheckpoint();
  void CheckpointLoop();
  // One round: checkpoint, then restart the log in a pause. False when stopped.
  bool CheckpointRound(sqlite3* db, sqlite3* const pins[2]);
  // Waits for a pause of the game's writes (or a log too long to wait); false when stopped.
  bool WaitForWritePause();
  // After a checkpoint that caught up: true when the restart may go now,
  // false when the game wrote meanwhile or the thread is stopped.
  bool RestartMomentCame(std::uint64_t seen, std::int64_t restartNs);
  bool StopRequested() const;

  // The game's commits, counted around each one, for the checkpointer to see.
  class WriteScope {
   public:
    explicit WriteScope(SqliteKeyValueStore& store);
    ~WriteScope();
    WriteScope(const WriteScope&) = delete;
    WriteScope& operator=(const WriteScope&) = delete;

   private:
    SqliteKeyValueStore& store_;
  };

  sqlite3* db_ = nullptr;
  std::string path_;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;
  std::map<std::string, Value, std::less<>> values_;

  // The open batch: the last write of each key (none = deleted), after an
  // optional delete of everything.
  int batchDepth_ = 0;
  bool recovering_ = false;
  bool pendingDeleteAll_ = false;
  std::map<std::string, std::optional<Value>, std::less<>> pending_;

  // Background checkpointer: its own connection, started on first need.
  std::thread checkpointThread_;
  mutable std::mutex checkpointMutex_;
  std::condition_variable checkpointWake_;
  bool checkpointRequested_ = false;
  bool checkpointStop_ = false;
  int checkpointsDone_ = 0;
  int restartsDone_ = 0;
  int savesAsked_ = 0;
  int restartsWaitedFor_ = 0;
  std::atomic<std::uint64_t> writesBegun_{0};
  std::atomic<std::uint64_t> writesEnded_{0};
  std::atomic<std::int64_t> lastWriteEndNs_{0};
  std::atomic<int> walPages_{0};
  std::atomic<int> restartsByGame_{0};
  // The game's last pauses between writes (ns), and the checkpointer's last
  // restarts' times (ns; their middle one is the guess for the next, 5 ms
  // until measured).
  std::atomic<std::int64_t> pauses_[8] = {};
  std::atomic<unsigned> pauseSlot_{0};
  std::array<std::int64_t, 5> restartNs_ = {5000000, 5000000, 5000000, 5000000, 5000000};
  unsigned restartSlot_ = 0;
};

}  // namespace engine
