#include "engine/sqlite_key_value_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <thread>

#include "engine/log.h"
#include "support/read_file.h"

namespace fs = std::filesystem;
using engine::KeyValueStore;
using engine::Log;
using engine::LogLevel;

namespace {

// Polls the background checkpointer's counters until `done`, for at most `limit`.
bool WaitUntil(const std::function<bool()>& done, std::chrono::seconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done() && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return done();
}

void WriteFile(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

class SqliteStore : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "nonogram-store-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir = tmpl;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  std::unique_ptr<KeyValueStore> Open() { return KeyValueStore::OpenFile(dir.string()); }
  fs::path DbFile() const { return dir / "prefs.db"; }
  std::vector<fs::path> MovedAside() const {
    std::vector<fs::path> found;
    for (auto& e : fs::directory_iterator(dir))
      if (e.path().filename().string().rfind("prefs.db.damaged-", 0) == 0 &&
          e.path().filename().string().find("-wal") == std::string::npos &&
          e.path().filename().string().find("-shm") == std::string::npos)
        found.push_back(e.path());
    return found;
  }

  fs::path dir;
};

TEST_F(SqliteStore, EachKindSurvivesAReopenWithItsKind) {
  {
    auto store = Open();
    store->SetInt("coins", -42);
    store->SetInt("max", INT_MAX);
    store->SetFloat("volume", 0.1f);
    store->SetString("game-settings", "{\"coins\":5}");
    store->SetString("empty", "");
    store->SetString("digits", "12");  // must stay a text, not become a number
    store->SetString("nested", std::string("{\"list\":[]}\x1f", 13));
    store->SetString("unicode", "\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82");
  }
  auto store = Open();
  EXPECT_EQ(store->GetInt("coins"), -42);
  EXPECT_EQ(store->GetInt("max"), INT_MAX);
  EXPECT_EQ(store->GetFloat("volume"), 0.1f);
  EXPECT_EQ(store->GetString("game-settings"), "{\"coins\":5}");
  EXPECT_TRUE(store->HasKey("empty"));
  EXPECT_EQ(store->KindOf("empty"), KeyValueStore::Kind::String);
  EXPECT_EQ(store->KindOf("digits"), KeyValueStore::Kind::String);
  EXPECT_EQ(store->GetInt("digits", 7), 7);
  EXPECT_EQ(store->GetString("nested"), std::string("{\"list\":[]}\x1f", 13));
  EXPECT_EQ(store->GetString("unicode"), "\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82");
  EXPECT_EQ(store->Keys(), (std::vector<std::string>{"coins", "digits", "empty", "game-settings", "max",
                                                     "nested", "unicode", "volume"}));
}

TEST_F(SqliteStore, ReadingAnotherKindGivesTheDefault) {
  {
    auto store = Open();
    store->SetInt("i", 3);
    store->SetFloat("f", 2.5f);
    store->SetString("s", "text");
  }
  auto store = Open();
  EXPECT_EQ(store->GetInt("s", -1), -1);
  EXPECT_EQ(store->GetInt("f", -1), -1);
  EXPECT_EQ(store->GetFloat("i", -1.f), -1.f);
  EXPECT_EQ(store->GetFloat("s", -1.f), -1.f);
  EXPECT_EQ(store->GetString("i", "d"), "d");
  EXPECT_EQ(store->GetString("f", "d"), "d");
  EXPECT_EQ(store->GetInt("absent", 9), 9);
  EXPECT_EQ(store->GetString("absent"), "");
}

TEST_F(SqliteStore, AKeyChangesKindWhenWrittenWithAnother) {
  {
    auto store = Open();
    store->SetInt("k", 1);
    store->SetString("k", "now text");
  }
  auto store = Open();
  EXPECT_EQ(store->KindOf("k"), KeyValueStore::Kind::String);
  EXPECT_EQ(store->GetString("k"), "now text");
  EXPECT_EQ(store->GetInt("k", -1), -1);
}

TEST_F(SqliteStore, DeletesReachTheDisk) {
  {
    auto store = Open();
    store->SetInt("a", 1);
    store->SetInt("b", 2);
    store->SetInt("c", 3);
    store->DeleteKey("b");
    store->DeleteKey("never-there");
  }
  {
    auto store = Open();
    EXPECT_EQ(store->Keys(), (std::vector<std::string>{"a", "c"}));
    store->DeleteAll();
    EXPECT_TRUE(store->Keys().empty());
    store->SetInt("after", 1);
    store->Save();
  }
  EXPECT_EQ(Open()->Keys(), (std::vector<std::string>{"after"}));
}

// Every setter that returned is on disk, however the process ends.
TEST_F(SqliteStore, CommittedWritesSurviveAProcessThatDiesWithoutClosing) {
  constexpr int N = 200;
  for (bool kill : {true, false}) {
    SCOPED_TRACE(kill ? "SIGKILL" : "_exit");
    std::error_code ec;
    fs::remove_all(dir, ec);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      auto store = Open();
      for (int i = 0; i < N; ++i) store->SetInt("key-" + std::to_string(i), i);
      store->SetString("last", "written");
      if (kill) raise(SIGKILL);
      _exit(0);  // no destructors: the database is never closed
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    if (kill) {
      EXPECT_TRUE(WIFSIGNALED(status));
    }
    auto store = Open();
    EXPECT_EQ(store->Keys().size(), static_cast<size_t>(N + 1));
    for (int i = 0; i < N; ++i) {
      ASSERT_EQ(store->GetInt("key-" + std::to_string(i), -1), i);
    }
    EXPECT_EQ(store->GetString("last"), "written");
  }
}

// Two copies of the game on one data folder: both write at the same time;
// none fails, and neither undoes a key only the other one wrote.
TEST_F(SqliteStore, TwoProcessesWritingAtOnceKeepEachOthersKeys) {
  constexpr int N = 300;
  Open()->SetInt("shared", 1);
  int go[2];
  ASSERT_EQ(pipe(go), 0);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    close(go[1]);
    auto store = Open();
    char c;
    if (read(go[0], &c, 1) != 1) _exit(3);
    for (int i = 0; i < N; ++i) store->SetInt("child-" + std::to_string(i), i);
    store->SetInt("shared", 2);
    _exit(store->GetInt("child-" + std::to_string(N - 1), -1) == N - 1 ? 0 : 4);
  }
  close(go[0]);
  Log::Capture capture;
  auto store = Open();  // reads "shared" = 1 and never writes it
  ASSERT_EQ(write(go[1], "x", 1), 1);
  close(go[1]);
  for (int i = 0; i < N; ++i) store->SetString("parent-" + std::to_string(i), std::to_string(i));
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(capture.Count(LogLevel::Error), 0u);
  store.reset();

  auto reopened = Open();
  EXPECT_EQ(reopened->Keys().size(), static_cast<size_t>(2 * N + 1));
  EXPECT_EQ(reopened->GetInt("shared"), 2);
  EXPECT_EQ(reopened->GetInt("child-7"), 7);
  EXPECT_EQ(reopened->GetString("parent-7"), "7");
}

// Checkpoints run off the game's thread, started by the log's size alone;
// once one has caught up, the log is reused from its start instead of growing.
TEST_F(SqliteStore, TheWriteAheadLogIsFoldedBackInTheBackground) {
  using engine::SqliteKeyValueStore;
  SqliteKeyValueStore::OpenResult result;
  std::string error;
  auto store = SqliteKeyValueStore::Open(DbFile().string(), result, error);
  ASSERT_EQ(result, SqliteKeyValueStore::OpenResult::Ok);
  auto waitForCheckpoints = [&](int count) {
    return WaitUntil([&] { return store->CheckpointsDone() >= count; }, std::chrono::seconds(5));
  };
  constexpr int WRITES = 2 * SqliteKeyValueStore::CHECKPOINT_PAGES;
  auto mainSize = fs::file_size(DbFile());
  for (int i = 0; i < WRITES; ++i) store->SetString("key-" + std::to_string(i), std::string(100, 'x'));
  ASSERT_TRUE(waitForCheckpoints(1)) << "no checkpoint without Save";
  // Let the round started during the burst finish, so that the next one
  // starts after the last write.
  for (int seen = -1; seen != store->CheckpointsDone();) {
    seen = store->CheckpointsDone();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  int done = store->CheckpointsDone();
  const int restarts = store->LogRestartsDone();
  store->Save();
  ASSERT_TRUE(waitForCheckpoints(done + 1)) << "Save asks for one";
  // The log is started again from its beginning once that round ends.
  WaitUntil([&] { return store->LogRestartsDone() != restarts; }, std::chrono::seconds(5));
  ASSERT_GT(store->LogRestartsDone(), restarts);
  EXPECT_GT(fs::file_size(DbFile()), mainSize) << "the data reached the main file";

  auto walSize = fs::file_size(dir / "prefs.db-wal");
  for (int i = 0; i < 100; ++i) store->SetInt("more-" + std::to_string(i), i);
  EXPECT_LE(fs::file_size(dir / "prefs.db-wal"), walSize);
  store.reset();
  auto reopened = Open();
  EXPECT_EQ(reopened->Keys().size(), static_cast<size_t>(WRITES + 100));
}

// The first commit into a fresh log syncs the log's header, a wait of
// milliseconds: the checkpointer makes that commit, at open and after each
// checkpoint, and the game's writes only ever append. Each burst here is
// longer than a checkpoint's trigger; between bursts the game pauses.
TEST_F(SqliteStore, TheLogIsStartedAgainByTheCheckpointerNeverByAWrite) {
  using engine::SqliteKeyValueStore;
  SqliteKeyValueStore::OpenResult result;
  std::string error;
  auto store = SqliteKeyValueStore::Open(DbFile().string(), result, error);
  ASSERT_EQ(result, SqliteKeyValueStore::OpenResult::Ok);
  auto waitForRestarts = [&](int count) {
    return WaitUntil([&] { return store->LogRestartsDone() >= count; }, std::chrono::seconds(10));
  };
  ASSERT_TRUE(waitForRestarts(1)) << "the log is not made at open";
  constexpr int BURSTS = 3;
  int value = 0;
  for (int burst = 1; burst <= BURSTS; ++burst) {
    for (int i = 0; i < SqliteKeyValueStore::CHECKPOINT_PAGES + 100; ++i) store->SetInt("key-" + std::to_string(i % 50), ++value);
    ASSERT_TRUE(waitForRestarts(1 + burst)) << "burst " << burst;
  }
  store->SetInt("last", 1);
  EXPECT_EQ(store->LogRestartsByTheGame(), 0);
  store.reset();
  auto reopened = Open();
  EXPECT_EQ(reopened->GetInt("last"), 1);
  EXPECT_EQ(reopened->GetInt("key-49"), value);
}

struct DamageCase {
  const char* name;
  // Turns the finished database file into a damaged one.
  void (*damage)(const fs::path& db);
};

class SqliteStoreDamage : public SqliteStore, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(SqliteStoreDamage, IsMovedAsideLoggedAndReplacedByAnEmptyStore) {
  {
    auto store = Open();
    for (int i = 0; i < 500; ++i) store->SetString("key-" + std::to_string(i), std::string(40, 'v'));
  }
  GetParam().damage(DbFile());
  std::string damagedBytes = test_support::ReadFile(DbFile());

  Log::Capture capture;
  auto store = Open();
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "is damaged")) << (capture.Lines().empty() ? "" : capture.Lines()[0].text);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "prefs.db.damaged-"));
  EXPECT_TRUE(store->Keys().empty());

  auto aside = MovedAside();
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(test_support::ReadFile(aside[0]), damagedBytes);  // kept byte for byte

  store->SetInt("fresh", 1);
  store.reset();
  EXPECT_EQ(Open()->GetInt("fresh"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Files, SqliteStoreDamage,
    ::testing::Values(
        DamageCase{"NotADatabase",
                   [](const fs::path& db) { WriteFile(db, "this is not a database, just some text\n"); }},
        DamageCase{"BrokenPages",
                   [](const fs::path& db) {
                     // Keep the valid header page, trash the table's pages.
                     std::string bytes = test_support::ReadFile(db);
                     ASSERT_GT(bytes.size(), 3u * 4096);
                     for (size_t i = 4096; i < bytes.size(); ++i) bytes[i] = static_cast<char>(0xA5 ^ i);
                     WriteFile(db, bytes);
                   }},
        DamageCase{"Truncated",
                   [](const fs::path& db) {
                     std::string bytes = test_support::ReadFile(db);
                     WriteFile(db, bytes.substr(0, 4096 + 100));
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

// "key-00042": keys that sort in the order they were made, over many pages.
std::string PagedKey(int i) {
  char k[16];
  std::snprintf(k, sizeof k, "key-%05d", i);
  return std::string(k);
}

// One damaged page in the middle of the table: the file is noticed at open
// (a scan alone would skip or stop), moved aside, and every row on the
// other pages is kept in the fresh file with its value.
TEST_F(SqliteStore, ADamagedPageIsNoticedAndTheReadableRowsAreKept) {
  constexpr int N = 2000;
  {
    auto store = Open();
    KeyValueStore::Transaction transaction(*store);
    for (int i = 0; i < N; ++i) store->SetString(PagedKey(i), "value-" + std::to_string(i));
  }
  std::string bytes = test_support::ReadFile(DbFile());
  const size_t pages = bytes.size() / 4096;
  ASSERT_GT(pages, 10u);
  const size_t page = pages / 2;  // a leaf in the middle of the keys
  for (size_t i = page * 4096; i < (page + 1) * 4096; ++i) bytes[i] = static_cast<char>(0x5A ^ (i * 7));
  WriteFile(DbFile(), bytes);

  Log::Capture capture;
  auto store = Open();
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "is damaged")) << (capture.Lines().empty() ? "" : capture.Lines()[0].text);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "values that could still be read"));
  ASSERT_EQ(MovedAside().size(), 1u);
  const size_t kept = store->Keys().size();
  EXPECT_GT(kept, static_cast<size_t>(N * 8 / 10));
  EXPECT_LT(kept, static_cast<size_t>(N));
  for (const std::string& k : store->Keys()) ASSERT_EQ(store->GetString(k), "value-" + std::to_string(std::stoi(k.substr(4)))) << k;
  store.reset();
  EXPECT_EQ(Open()->Keys().size(), kept) << "the kept rows are on disk";
}

// The file is damaged behind the game's back while it runs: the next write
// that meets the damage moves it aside and stores everything the game holds,
// that write too, in a fresh file.
TEST_F(SqliteStore, DamageMetByAWriteMovesTheFileAsideAndKeepsEveryValue) {
  constexpr int N = 4000;  // larger than the page cache, so early pages are read again
  {
    auto store = Open();
    KeyValueStore::Transaction transaction(*store);
    for (int i = 0; i < N; ++i) store->SetString(PagedKey(i), std::string(600, 'v'));
  }
  auto store = Open();
  ASSERT_EQ(store->Keys().size(), static_cast<size_t>(N));
  std::string bytes = test_support::ReadFile(DbFile());
  for (size_t i = 2 * 4096; i < bytes.size() / 2; ++i) bytes[i] = static_cast<char>(0xA5 ^ i);
  WriteFile(DbFile(), bytes);

  Log::Capture capture;
  for (int i = 0; i < 50 && MovedAside().empty(); ++i) store->SetString(PagedKey(i), "new");
  ASSERT_EQ(MovedAside().size(), 1u) << "no write met the damage";
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "turned out damaged"));
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "in a fresh file"));
  store->SetInt("after", 7);
  store.reset();
  auto reopened = Open();
  EXPECT_EQ(reopened->Keys().size(), static_cast<size_t>(N + 1));
  EXPECT_EQ(reopened->GetString(PagedKey(0)), "new");
  EXPECT_EQ(reopened->GetString(PagedKey(N - 1)), std::string(600, 'v'));
  EXPECT_EQ(reopened->GetInt("after"), 7);
}

// A data folder the game may read but not write (no WAL or lock file can be
// made there): the progress loads, the log says nothing will be saved.
TEST_F(SqliteStore, AReadOnlyFolderLoadsTheProgressAndSaysNothingWillBeSaved) {
  {
    auto store = Open();
    store->SetInt("coins", 900);
    store->SetString("completed-levels", "{\"list\":[]}");
  }
  ASSERT_FALSE(fs::exists(dir / "prefs.db-wal")) << "a clean close folds the log back";
  // Root ignores permissions, but not the immutable attribute.
  const bool root = ::geteuid() == 0;
  const std::string lock = "chattr +i '" + dir.string() + "' 2>/dev/null";
  if (root ? std::system(lock.c_str()) != 0 : (fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec), false))
    GTEST_SKIP() << "cannot make a folder read-only here";
  Log::Capture capture;
  auto store = Open();
  if (root) std::system(("chattr -i '" + dir.string() + "'").c_str());
  else fs::permissions(dir, fs::perms::owner_all);
  EXPECT_EQ(store->GetInt("coins"), 900);
  EXPECT_EQ(store->GetString("completed-levels"), "{\"list\":[]}");
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "nothing will be saved"));
  EXPECT_TRUE(MovedAside().empty());
  store->SetInt("coins", 1);
  EXPECT_EQ(store->GetInt("coins"), 1) << "the run goes on in memory";
  EXPECT_EQ(Open()->GetInt("coins"), 900) << "the file is as it was";
}

TEST_F(SqliteStore, AFolderThatCannotBeMadeGivesAWorkingMemoryStore) {
  WriteFile(dir / "a-file", "x");
  struct Case {
    std::string dataDir;
    const char* logged;
  } cases[] = {
      {(dir / "a-file" / "save").string(), "Cannot create the data folder"},
      {(dir / "a-file").string(), "Cannot create the data folder"},
      {"", "Cannot create the data folder"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.dataDir);
    Log::Capture capture;
    auto store = KeyValueStore::OpenFile(c.dataDir);
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, c.logged));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "memory only"));
    store->SetInt("coins", 5);
    EXPECT_EQ(store->GetInt("coins"), 5);
  }
  EXPECT_EQ(test_support::ReadFile(dir / "a-file"), "x");
}

TEST_F(SqliteStore, ADatabasePathTakenByAFolderGivesAMemoryStore) {
  fs::create_directories(DbFile() / "inside");
  Log::Capture capture;
  auto store = Open();
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "memory only"));
  store->SetString("k", "v");
  EXPECT_EQ(store->GetString("k"), "v");
  EXPECT_TRUE(fs::is_directory(DbFile() / "inside"));
}

TEST(KeyValueStoreCurrent, FallsBackToMemoryWhenCleared) {
  KeyValueStore::SetCurrent(nullptr);
  KeyValueStore::Current().SetInt("k", 1);
  EXPECT_EQ(KeyValueStore::Current().GetInt("k"), 1);
  KeyValueStore::SetCurrent(KeyValueStore::CreateInMemory());
  EXPECT_FALSE(KeyValueStore::Current().HasKey("k"));
}

}  // namespace
