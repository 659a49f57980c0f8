/*
 * Forwards reads and writes to an inner in-memory store and tallies them on the way. A static
 * installer hands ownership to KeyValueStore::SetCurrent and returns a reference, which the test
 * queries while that store stays installed. Batches only move a depth counter: writes inside one
 * reach the inner store at once, and committing does not flush it.
 */
#pragma once
// An in-memory store that counts its writes and flushes, to show when a value
// is stored (and that nothing flushes behind the caller's back).
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/key_value_store.h"

class CountingStore : public engine::KeyValueStore {
 public:
  CountingStore() : inner_(engine::KeyValueStore::CreateInMemory()) {}

  // Installs a fresh counting store as the current one and returns it.
  static CountingStore& Install() {
    auto store = std::make_unique<CountingStore>();
    // Taken before the move, which leaves the unique_ptr empty.
    CountingStore& ref = *store;
    engine::KeyValueStore::SetCurrent(std::move(store));
    return ref;
  }

  // The same, starting with a copy of what the current store holds.
  static CountingStore& InstallOverCurrent() {
    auto store = std::make_unique<CountingStore>();
    const engine::KeyValueStore& from = engine::KeyValueStore::Current();
    // Copies straight into inner_, so the copied values do not show up in the counts. This has to
    // finish before SetCurrent replaces the store that from refers to.
    for (const std::string& key : from.Keys()) {
      switch (from.KindOf(key)) {
        case Kind::Int: store->inner_->SetInt(key, from.GetInt(key)); break;
        case Kind::Float: store->inner_->SetFloat(key, from.GetFloat(key)); break;
        case Kind::String: store->inner_->SetString(key, from.GetString(key)); break;
      }
    }
    CountingStore& ref = *store;
    engine::KeyValueStore::SetCurrent(std::move(store));
    return ref;
  }

  // Writes made outside any batch, and outermost batches committed.
  int UnbatchedWrites() const { return unbatched_; }
  int Commits() const { return commits_; }

  // Counts writes to one key, batched or not; a DeleteKey counts as well, and a key never touched
  // gives 0.
  int Writes(std::string_view key) const {
    auto it = writes_.find(std::string(key));
    return it == writes_.end() ? 0 : it->second;
  }
  int Flushes() const { return flushes_; }
  // Leaves depth_ alone, so a batch open at this point stays open and its commit is still counted.
  void ResetCounts() {
    writes_.clear();
    flushes_ = 0;
    unbatched_ = 0;
    commits_ = 0;
  }

  bool HasKey(std::string_view key) const override { return inner_->HasKey(key); }
  int GetInt(std::string_view key, int defaultValue = 0) const override { return inner_->GetInt(key, defaultValue); }
  float GetFloat(std::string_view key, float defaultValue = 0) const override {
    return inner_->GetFloat(key, defaultValue);
  }
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override {
    return inner_->GetString(key, defaultValue);
  }
  void SetInt(std::string_view key, int value) override {
    Count(key);
    inner_->SetInt(key, value);
  }
  void SetFloat(std::string_view key, float value) override {
    Count(key);
    inner_->SetFloat(key, value);
  }
  void SetString(std::string_view key, std::string_view value) override {
    Count(key);
    inner_->SetString(key, value);
  }
  void DeleteKey(std::string_view key) override {
    Count(key);
    inner_->DeleteKey(key);
  }
  void DeleteAll() override { inner_->DeleteAll(); }
  void Save() override {
    ++flushes_;
    inner_->Save();
  }
  std::vector<std::string> Keys() const override { return inner_->Keys(); }
  void BeginBatch() override { ++depth_; }
  bool CommitBatch() override {
    // Begin, Begin, Commit, Commit takes the depth through 1, 2, 1, 0 and counts one commit. A
    // commit without an open batch changes nothing, so the depth cannot go negative.
    if (depth_ > 0 && --depth_ == 0) ++commits_;
    return true;
  }
  bool InBatch() const override { return depth_ > 0; }
  Kind KindOf(std::string_view key) const override { return inner_->KindOf(key); }

 private:
  // Runs before the write is forwarded and looks at the depth at that moment, so a write after the
  // outermost commit counts as unbatched again.
  void Count(std::string_view key) {
    ++writes_[std::string(key)];
    if (depth_ == 0) ++unbatched_;
  }

  std::unique_ptr<engine::KeyValueStore> inner_;
  int depth_ = 0;
  int unbatched_ = 0;
  int commits_ = 0;
  std::map<std::string, int> writes_;
  int flushes_ = 0;
};
