#pragma once
// Reading a whole events pack from one place: the manifest by its key, then
// every picture it names, each checked (a PNG of a sane size that decodes).
// Either the whole pack is good or it is refused with one reason; a pack is
// never half used. Runs on a worker thread: it touches no scene, no store.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "events/event_pack_manifest.h"
#include "events/nonogram_events_pack.h"

// Where the files of a pack come from, by key.
class EventPackSource {
 public:
  struct Result {
    std::optional<std::string> bytes;
    std::string error;  // when there are no bytes
  };
  virtual ~EventPackSource() = default;
  // For log lines: "the file host http://…", "the cache", "the built-in pack".
  virtual std::string Describe() const = 0;
  // At most EventPackLimits::MAX_FILE_BYTES; anything longer is an error.
  virtual Result Read(const std::string& key) = 0;
};

// A pack folder on disk (the shipped one, or the download cache).
class FolderPackSource : public EventPackSource {
 public:
  FolderPackSource(std::string folder, std::string description);
  std::string Describe() const override { return description_; }
  Result Read(const std::string& key) override;
  const std::string& folder() const { return folder_; }

 private:
  std::string folder_;
  std::string description_;
};

struct EventPackReadResult {
  NonogramEventsPackPtr pack;
  // Every file read, manifest included, by key: what a cache keeps.
  std::map<std::string, std::string> files;
  std::string error;  // why the pack was refused; empty when it is good
};

EventPackReadResult ReadEventPack(EventPackSource& source);

// The pack from a manifest and its files already read (keys as in the manifest).
EventPackReadResult BuildEventPack(const EventPackManifest& manifest,
                                   const std::function<EventPackSource::Result(const std::string&)>& read);
