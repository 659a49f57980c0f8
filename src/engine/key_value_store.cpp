/*
 * Holds the in-memory store and the slot for the store in use. The slot starts with a memory store
 * and SetCurrent swaps it, so Current has something to return from the first call on. Values sit
 * in a map of variants, where the type held is the key's kind.
 */
#include "engine/key_value_store.h"

#include <algorithm>
#include <map>
#include <variant>

namespace engine {

namespace {

// Used by tests and as the fallback when the data folder cannot be written.
class MemoryStore final : public KeyValueStore {
 public:
  bool HasKey(std::string_view key) const override { return values_.count(std::string(key)) > 0; }
  int GetInt(std::string_view key, int def) const override {
    auto it = values_.find(std::string(key));
    // The kind is checked first because std::get throws on a mismatch.
    if (it == values_.end() || !std::holds_alternative<int>(it->second)) return def;
    return std::get<int>(it->second);
  }
  float GetFloat(std::string_view key, float def) const override {
    auto it = values_.find(std::string(key));
    if (it == values_.end() || !std::holds_alternative<float>(it->second)) return def;
    return std::get<float>(it->second);
  }
  std::string GetString(std::string_view key, std::string_view def) const override {
    auto it = values_.find(std::string(key));
    if (it == values_.end() || !std::holds_alternative<std::string>(it->second)) return std::string(def);
    return std::get<std::string>(it->second);
  }
  // Writing replaces the kind too: after SetInt on a text key, GetString returns its default.
  void SetInt(std::string_view key, int value) override { values_[std::string(key)] = value; }
  void SetFloat(std::string_view key, float value) override { values_[std::string(key)] = value; }
  void SetString(std::string_view key, std::string_view value) override { values_[std::string(key)] = std::string(value); }
  void DeleteKey(std::string_view key) override { values_.erase(std::string(key)); }
  void DeleteAll() override { values_.clear(); }
  void Save() override {}
  // Memory writes are whole at once; a batch only needs its depth.
  void BeginBatch() override { ++batchDepth_; }
  bool CommitBatch() override {
    // A commit without a batch leaves the depth at 0; a negative depth would make the next
    // BeginBatch go unnoticed by InBatch.
    if (batchDepth_ > 0) --batchDepth_;
    return true;
  }
  bool InBatch() const override { return batchDepth_ > 0; }
  std::vector<std::string> Keys() const override {
    std::vector<std::string> keys;
    // The map iterates in key order, which gives the sorted list callers are promised.
    for (auto& [k, v] : values_) keys.push_back(k);
    return keys;
  }
  Kind KindOf(std::string_view key) const override {
    auto it = values_.find(std::string(key));
    // A missing key also reports String; HasKey tells the two apart.
    if (it == values_.end()) return Kind::String;
    if (std::holds_alternative<int>(it->second)) return Kind::Int;
    if (std::holds_alternative<float>(it->second)) return Kind::Float;
    return Kind::String;
  }

 private:
  std::map<std::string, std::variant<int, float, std::string>, std::less<>> values_;
  int batchDepth_ = 0;
};

std::unique_ptr<KeyValueStore>& CurrentSlot() {
  static std::unique_ptr<KeyValueStore> current = KeyValueStore::CreateInMemory();
  return current;
}

}  // namespace

std::unique_ptr<KeyValueStore> KeyValueStore::CreateInMemory() { return std::make_unique<MemoryStore>(); }

KeyValueStore& KeyValueStore::Current() { return *CurrentSlot(); }

void KeyValueStore::SetCurrent(std::unique_ptr<KeyValueStore> store) {
  // Null puts in a new, empty memory store. The old store is destroyed here, so references from
  // Current and open transactions must not outlive the swap.
  CurrentSlot() = store ? std::move(store) : CreateInMemory();
}

}  // namespace engine
