#pragma once
// The player's key-value storage: integer, float and text values.
// Every write is committed at once (each its own transaction in the SQLite
// backend), so nothing is lost when the process dies between writes. Writes
// that belong together (a win and its reward, a price and what it bought) go
// inside one Transaction: they reach the disk in one commit, all or none.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class KeyValueStore {
 public:
  enum class Kind { Int, Float, String };
  virtual ~KeyValueStore() = default;

  virtual bool HasKey(std::string_view key) const = 0;
  // A key holding another kind of value reads as the default.
  virtual int GetInt(std::string_view key, int defaultValue = 0) const = 0;
  virtual float GetFloat(std::string_view key, float defaultValue = 0) const = 0;
  virtual std::string GetString(std::string_view key, std::string_view defaultValue = {}) const = 0;
  virtual void SetInt(std::string_view key, int value) = 0;
  virtual void SetFloat(std::string_view key, float value) = 0;
  virtual void SetString(std::string_view key, std::string_view value) = 0;
  virtual void DeleteKey(std::string_view key) = 0;
  virtual void DeleteAll() = 0;
  // Writes are already durable; Save makes sure (checkpoint) and is cheap.
  virtual void Save() = 0;
  // Every key, sorted; for state dumps and tests.
  virtual std::vector<std::string> Keys() const = 0;
  virtual Kind KindOf(std::string_view key) const = 0;

  // Batches: between BeginBatch and its CommitBatch reads see every write at
  // once, but the disk gets them together in one commit when the outermost
  // batch ends. Batches nest; an inner commit only closes its level. Use
  // Transaction rather than calling these by hand.
  virtual void BeginBatch() {}
  // False when the commit did not reach the disk (logged; the values stay
  // in memory, as with a single write that fails).
  virtual bool CommitBatch() { return true; }
  virtual bool InBatch() const { return false; }

  // One scope of writes that belong together; commits when it ends (or at
  // Commit). The game never needs to know how the store makes it atomic.
  class Transaction {
   public:
    explicit Transaction(KeyValueStore& store = Current()) : store_(&store) { store_->BeginBatch(); }
    ~Transaction() { Commit(); }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    // Ends the scope early; later calls do nothing and return true.
    bool Commit() {
      if (!store_) return true;
      KeyValueStore* store = store_;
      store_ = nullptr;
      return store->CommitBatch();
    }

   private:
    KeyValueStore* store_;
  };

  // The store the game uses. Defaults to an in-memory store until the app
  // opens the player's database.
  static KeyValueStore& Current();
  static void SetCurrent(std::unique_ptr<KeyValueStore> store);

  static std::unique_ptr<KeyValueStore> CreateInMemory();
  // Opens (or creates) "<dataDir>/prefs.db". A damaged file is moved aside and
  // a fresh one made; a folder that cannot be written gives an in-memory store.
  // Both cases are logged.
  static std::unique_ptr<KeyValueStore> OpenFile(const std::string& dataDir);
};

}  // namespace engine
