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
    CountingStore& ref = *store;
    engine::KeyValueStore::SetCurrent(std::move(store));
    return ref;
  }

  int Writes(std::string_view key) const {
    auto it = writes_.find(std::string(key));
    return it == writes_.end() ? 0 : it->second;
  }
  int Flushes() const { return flushes_; }
  void ResetCounts() {
    writes_.clear();
    flushes_ = 0;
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
    ++writes_[std::string(key)];
    inner_->SetInt(key, value);
  }
  void SetFloat(std::string_view key, float value) override {
    ++writes_[std::string(key)];
    inner_->SetFloat(key, value);
  }
  void SetString(std::string_view key, std::string_view value) override {
    ++writes_[std::string(key)];
    inner_->SetString(key, value);
  }
  void DeleteKey(std::string_view key) override {
    ++writes_[std::string(key)];
    inner_->DeleteKey(key);
  }
  void DeleteAll() override { inner_->DeleteAll(); }
  void Save() override {
    ++flushes_;
    inner_->Save();
  }
  std::vector<std::string> Keys() const override { return inner_->Keys(); }
  Kind KindOf(std::string_view key) const override { return inner_->KindOf(key); }

 private:
  std::unique_ptr<engine::KeyValueStore> inner_;
  std::map<std::string, int> writes_;
  int flushes_ = 0;
};
