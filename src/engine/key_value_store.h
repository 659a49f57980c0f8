#pragma once
// The player's key-value storage: integer, float and text values.
// Every write is committed at once (each its own transaction in the SQLite
// backend), so nothing is lost when the process dies between writes.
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
