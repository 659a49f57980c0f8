// Writes that belong together reach the disk in one commit: a process that
// dies inside a transaction leaves none of it, one that dies after leaves
// all of it; reads see the writes at once either way.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/key_value_store.h"
#include "engine/log.h"
#include "engine/sqlite_key_value_store.h"
#include "temp_dir.h"

namespace fs = std::filesystem;
using engine::KeyValueStore;
using engine::Log;
using engine::LogLevel;

namespace {

class StoreTransaction : public ::testing::Test {
 protected:
  void SetUp() override { dir = test_support::MakeTempDir("nonogram-transaction"); }
  void TearDown() override {
    std::error_code ec;
    fs::permissions(dir, fs::perms::owner_all, ec);
    fs::remove_all(dir, ec);
  }
  std::unique_ptr<KeyValueStore> Open() { return KeyValueStore::OpenFile(dir.string()); }

  // The changes of one win: three keys changed, one deleted.
  static void WriteWin(KeyValueStore& store) {
    store.SetInt("coins", 600);
    store.SetString("completed-levels", "{\"list\":[1]}");
    store.SetFloat("ratio", 0.5f);
    store.DeleteKey("levels-in-play");
  }
  static void ExpectBefore(const KeyValueStore& store) {
    EXPECT_EQ(store.GetInt("coins"), 400);
    EXPECT_FALSE(store.HasKey("completed-levels"));
    EXPECT_FALSE(store.HasKey("ratio"));
    EXPECT_EQ(store.GetString("levels-in-play"), "board");
  }
  static void ExpectAfter(const KeyValueStore& store) {
    EXPECT_EQ(store.GetInt("coins"), 600);
    EXPECT_EQ(store.GetString("completed-levels"), "{\"list\":[1]}");
    EXPECT_EQ(store.GetFloat("ratio"), 0.5f);
    EXPECT_FALSE(store.HasKey("levels-in-play"));
  }
  void WriteBefore() {
    auto store = Open();
    store->SetInt("coins", 400);
    store->SetString("levels-in-play", "board");
  }

  fs::path dir;
};

TEST_F(StoreTransaction, ReadsSeeTheWritesAtOnceAndTheDiskOnlyAtTheCommit) {
  WriteBefore();
  auto store = Open();
  {
    KeyValueStore::Transaction transaction(*store);
    EXPECT_TRUE(store->InBatch());
    WriteWin(*store);
    ExpectAfter(*store);
    ExpectBefore(*Open());  // another reader of the file sees nothing yet
  }
  EXPECT_FALSE(store->InBatch());
  ExpectAfter(*Open());
}

TEST_F(StoreTransaction, NestedTransactionsCommitOnlyWithTheOutermost) {
  WriteBefore();
  auto store = Open();
  KeyValueStore::Transaction outer(*store);
  {
    KeyValueStore::Transaction inner(*store);
    WriteWin(*store);
    EXPECT_TRUE(inner.Commit());
    EXPECT_TRUE(inner.Commit()) << "a second commit does nothing";
  }
  EXPECT_TRUE(store->InBatch());
  ExpectBefore(*Open());
  EXPECT_TRUE(outer.Commit());
  ExpectAfter(*Open());
}

// A delete of everything inside a batch drops the writes before it, keeps the ones after.
TEST_F(StoreTransaction, DeleteAllInsideABatchKeepsOnlyTheLaterWrites) {
  WriteBefore();
  auto store = Open();
  {
    KeyValueStore::Transaction transaction(*store);
    store->SetInt("early", 1);
    store->DeleteAll();
    store->SetInt("late", 2);
    store->SetInt("late", 3);  // the last write of a key wins
  }
  EXPECT_EQ(Open()->Keys(), (std::vector<std::string>{"late"}));
  EXPECT_EQ(Open()->GetInt("late"), 3);
}

// The process dies at each point of a transaction: the file has all of it or none.
TEST_F(StoreTransaction, AProcessKilledInsideATransactionLeavesNoneOfIt) {
  struct Case {
    const char* name;
    bool commitFirst;
  } cases[] = {{"killed before the commit", false}, {"killed after the commit", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::error_code ec;
    fs::remove_all(dir / "prefs.db", ec);
    fs::remove_all(dir / "prefs.db-wal", ec);
    fs::remove_all(dir / "prefs.db-shm", ec);
    WriteBefore();
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      auto store = Open();
      auto* transaction = new KeyValueStore::Transaction(*store);  // never ends: the kill comes first
      WriteWin(*store);
      if (c.commitFirst) transaction->Commit();
      raise(SIGKILL);
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status));
    if (c.commitFirst) {
      ExpectAfter(*Open());
    } else {
      ExpectBefore(*Open());
    }
  }
}

TEST_F(StoreTransaction, AMemoryStoreTracksItsBatchDepth) {
  auto store = KeyValueStore::CreateInMemory();
  {
    KeyValueStore::Transaction outer(*store);
    KeyValueStore::Transaction inner(*store);
    store->SetInt("k", 1);
    EXPECT_EQ(store->GetInt("k"), 1);
    inner.Commit();
    EXPECT_TRUE(store->InBatch());
  }
  EXPECT_FALSE(store->InBatch());
}

// A batch on a file the game cannot write: logged once, nothing half done,
// the values kept for the run.
TEST_F(StoreTransaction, ABatchOnAReadOnlyFileIsRefusedWithOneLine) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes read-only files";
  WriteBefore();
  {
    auto store = Open();  // folds the log back: a read-only open finds everything in the main file
  }
  engine::SqliteKeyValueStore::OpenResult result;
  std::string error;
  fs::permissions(dir / "prefs.db", fs::perms::owner_read);
  auto store = engine::SqliteKeyValueStore::Open((dir / "prefs.db").string(), result, error);
  ASSERT_TRUE(store);
  ASSERT_TRUE(store->IsReadOnly());
  Log::Capture capture;
  {
    KeyValueStore::Transaction transaction(*store);
    WriteWin(*store);
    EXPECT_FALSE(transaction.Commit());
  }
  EXPECT_EQ(capture.Count(LogLevel::Error), 1u);
  ExpectAfter(*store);
  fs::permissions(dir / "prefs.db", fs::perms::owner_read | fs::perms::owner_write);
  ExpectBefore(*Open());
}

}  // namespace
