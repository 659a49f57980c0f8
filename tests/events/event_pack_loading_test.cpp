// Loading the events pack from its three places: the file host, the cache
// and the shipped copy; refusals of damaged or hostile packs; the cache's
// whole-or-nothing writes.
#include <gtest/gtest.h>

#include <filesystem>

#include "economy/fresh_store.h"
#include "engine/log.h"
#include "engine/main_thread_dispatcher.h"
#include "events/event_pack_cache.h"
#include "events/event_pack_reader.h"
#include "events/nonogram_events_loader.h"
#include "pack_fixture.h"
#include "support/http_test_server.h"
#include "temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Gives each test a temporary folder with the cache and the shipped packs inside it. Neither place
// holds a pack until a test writes one, so a test decides which sources exist.
class EventPackLoadingTest : public FreshStoreTest {
 protected:
  void SetUp() override {
    FreshStoreTest::SetUp();
    dir_ = test_support::MakeTempDir("event-pack");
    scratch_ = dir_ / "scratch";
    fs::create_directories(scratch_);
    settings_.cacheFolder = (dir_ / "data" / "remote-cache").string();
    settings_.builtInFolder = (dir_ / "assets").string();
    // The manager is global. It is reset before the test, and again before the folder its settings
    // may point to is removed.
    RemoteAssetsManager::Reset();
  }
  void TearDown() override {
    RemoteAssetsManager::Reset();
    fs::remove_all(dir_);
    FreshStoreTest::TearDown();
  }
  fs::path BuiltIn() const { return fs::path(settings_.builtInFolder) / "NonogramEventsPack"; }
  // Loads directly and returns the pack, without the manager's readiness or the main thread queue.
  NonogramEventsPackPtr Load() { return RemoteAssetLoader<NonogramEventsPack>::Load(settings_, "NonogramEventsPack"); }

  // The pack fixture makes its pictures in scratch_, away from the folders under test.
  fs::path dir_, scratch_;
  RemoteStoreSettings settings_;
};

TEST_F(EventPackLoadingTest, BuiltInPackGivesEventsWithTheirPictures) {
  pack_fixture::Write(BuiltIn(), pack_fixture::Files(scratch_));
  // The capture has to exist before the load, because the log is what tells which source the pack
  // came from.
  engine::Log::Capture capture;
  auto pack = Load();
  ASSERT_TRUE(pack);
  ASSERT_EQ(pack->events.size(), 1u);
  const auto& evt = *pack->events[0];
  EXPECT_EQ(evt.eventId, 7);
  ASSERT_EQ(evt.eventStages.size(), 1u);
  ASSERT_EQ(evt.eventStages[0].levels.size(), 2u);
  EXPECT_EQ(evt.eventStages[0].levels[1].level->width(), 5);
  // 32 is the cover width in the fixture's good pack; other tests use other widths to tell packs
  // apart.
  EXPECT_EQ(evt.eventStages[0].coverImage->width(), 32);
  EXPECT_TRUE(capture.Contains("loaded from the built-in pack"));
}

TEST_F(EventPackLoadingTest, DamagedFilesAreRefusedWithOneReason) {
  auto good = pack_fixture::Files(scratch_);
  struct Case {
    const char* what;
    std::string key, bytes;
    const char* reason;
  };
  const std::string png = good["e/l1.png"];
  // Each case swaps one file of a good pack. The huge level is a sound PNG of 64 by 64, so it
  // passes decoding and is refused for its size.
  const Case cases[] = {
      {"truncated picture", "e/l1.png", png.substr(0, png.size() / 2), "could not be decoded"},
      {"not a PNG", "e/h1.png", "GIF89a this is not a png at all, not at all", "is not a PNG picture"},
      {"huge level", "e/l2.png", pack_fixture::PngBytes(64, 64, engine::Color::White(), scratch_), "outside 5 to 30"},
      {"truncated manifest", "NonogramEventsPack.json", good["NonogramEventsPack.json"].substr(0, 40), "not JSON"},
      {"key leaving the folder", "NonogramEventsPack.json", pack_fixture::ManifestText("../../prefs.db"),
       "not a plain relative file name"},
  };
  for (const auto& c : cases) {
    auto files = good;
    files[c.key] = c.bytes;
    const fs::path folder = dir_ / "case";
    // Starting from an empty folder keeps files of the previous case out of this one.
    fs::remove_all(folder);
    pack_fixture::Write(folder, files);
    FolderPackSource source(folder.string(), "the case");
    EventPackReadResult r = ReadEventPack(source);
    EXPECT_FALSE(r.pack) << c.what;
    // The reason is checked too, so a case cannot pass by being refused for some other fault.
    EXPECT_NE(r.error.find(c.reason), std::string::npos) << c.what << ": " << r.error;
  }
}

TEST_F(EventPackLoadingTest, CacheKeepsWholeVersionsOnly) {
  EventPackCache cache(settings_.cacheFolder + "/NonogramEventsPack");
  EXPECT_FALSE(cache.CurrentFolder());
  auto files = pack_fixture::Files(scratch_);
  ASSERT_TRUE(cache.Commit(files));
  auto first = cache.CurrentFolder();
  ASSERT_TRUE(first);
  FolderPackSource source(*first, "cache");
  // A committed version is read back through the same reader as any other folder, so this proves
  // that the files on disk form a full pack.
  EXPECT_TRUE(ReadEventPack(source).pack);

  // A second version replaces the first; no temporary file stays behind.
  files["e/cover.png"] = pack_fixture::PngBytes(40, 40, engine::Color::White(), scratch_);
  ASSERT_TRUE(cache.Commit(files));
  auto second = cache.CurrentFolder();
  ASSERT_TRUE(second);
  // Versions have folders of their own: the new one gets a different path and the old one is gone
  // afterwards.
  EXPECT_NE(*first, *second);
  EXPECT_FALSE(fs::exists(*first));
  for (const auto& entry : fs::recursive_directory_iterator(cache.folder()))
    EXPECT_EQ(entry.path().string().find(".partial"), std::string::npos) << entry.path();
}

TEST_F(EventPackLoadingTest, HostileKeysWriteNothingOutsideTheCache) {
  EventPackCache cache(settings_.cacheFolder + "/NonogramEventsPack");
  engine::Log::Capture capture;
  // The second key is harmless by itself, yet nothing of the set may be kept: one bad key refuses
  // the whole commit.
  EXPECT_FALSE(cache.Commit({{"../../prefs.db", "overwritten"}, {"NonogramEventsPack.json", "{}"}}));
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "refused to write"));
  // The key climbs two folders. From the pack's cache folder that ends in data, and from a version
  // folder inside it in remote-cache, so both places are checked.
  EXPECT_FALSE(fs::exists(dir_ / "data" / "prefs.db"));
  EXPECT_FALSE(fs::exists(fs::path(settings_.cacheFolder) / "prefs.db"));
  EXPECT_FALSE(cache.CurrentFolder());
}

TEST_F(EventPackLoadingTest, NoHostThenCachedCopyThenBuiltIn) {
  pack_fixture::Write(BuiltIn(), pack_fixture::Files(scratch_));
  // A cached copy with a different cover tells the two apart.
  auto cached = pack_fixture::Files(scratch_);
  // The cached cover is 48 wide and the built-in one 32, so the width shows which copy was loaded.
  cached["e/cover.png"] = pack_fixture::PngBytes(48, 48, engine::Color::White(), scratch_);
  // The cache object can be dropped at once, since what it commits is on disk and a new object on
  // the same folder finds it.
  EventPackCache(settings_.cacheFolder + "/NonogramEventsPack").Commit(cached);
  test_support::ClosedPort down;
  settings_.baseUrl = down.Url("/");
  // A short retry time, as the host will not answer and the load has to give up before it tries
  // the cache.
  settings_.maxRetryTime = 0.2f;
  {
    // The block ends this capture, so the later checks see the messages of the second load alone.
    engine::Log::Capture capture;
    auto pack = Load();
    ASSERT_TRUE(pack);
    EXPECT_EQ(pack->events[0]->eventStages[0].coverImage->width(), 48);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "gave no good pack"));
  }
  // A damaged cached copy: the built-in pack.
  auto folder = EventPackCache(settings_.cacheFolder + "/NonogramEventsPack").CurrentFolder();
  ASSERT_TRUE(folder);
  // The file is cut down to one word inside the committed version. The stream is a temporary and
  // closes at the end of the statement, so the bytes are on disk before Load reads them.
  std::ofstream(fs::path(*folder) / "e" / "l1.png", std::ios::binary) << "broken";
  engine::Log::Capture capture;
  auto pack = Load();
  ASSERT_TRUE(pack);
  // A width of 48 would mean that the damaged copy had been used.
  EXPECT_EQ(pack->events[0]->eventStages[0].coverImage->width(), 32);
  EXPECT_TRUE(capture.Contains("using the built-in pack"));
}

// The file host: a folder served over loopback HTTP, with `changed` files
// replacing the good ones.
class EventPackHostTest : public EventPackLoadingTest {
 protected:
  // Without arguments the host serves the good pack. Call it before Load, because it also points
  // the settings at the server, whose address is known once it has started.
  void Serve(const std::map<std::string, std::string>& changed = {}) {
    auto files = pack_fixture::Files(scratch_);
    for (const auto& [k, v] : changed) files[k] = v;
    pack_fixture::Write(dir_ / "host" / "NonogramEventsPack", files);
    server_.ServeFolder((dir_ / "host").string(), "/packs");
    server_.Start();
    settings_.baseUrl = server_.Url("/packs/");
    settings_.maxRetryTime = 5;
  }
  // A new cache object each time, so the answer comes from the disk and not from something
  // remembered.
  std::optional<std::string> Cached() {
    return EventPackCache(settings_.cacheFolder + "/NonogramEventsPack").CurrentFolder();
  }
  test_support::HttpTestServer server_;
};

TEST_F(EventPackHostTest, GoodPackFromTheHostIsCachedWhole) {
  Serve();
  engine::Log::Capture capture;
  auto pack = Load();
  ASSERT_TRUE(pack);
  EXPECT_TRUE(capture.Contains("loaded from the file host"));
  auto cached = Cached();
  ASSERT_TRUE(cached);
  FolderPackSource source(*cached, "cache");
  EXPECT_TRUE(ReadEventPack(source).pack);

  // Then the host goes: the cached copy serves.
  server_.Stop();
  // A second capture keeps this load's messages apart from those of the first.
  engine::Log::Capture later;
  settings_.maxRetryTime = 0.2f;
  EXPECT_TRUE(Load());
  EXPECT_TRUE(later.Contains("loaded from the cached copy"));
}

TEST_F(EventPackHostTest, BadPacksFromTheHostAreNotCached) {
  // 5 by 5 is within the allowed level size, so being cut in half is the one fault of this
  // picture.
  const std::string png = pack_fixture::PngBytes(5, 5, engine::Color::Clear(), scratch_);
  const std::pair<const char*, std::map<std::string, std::string>> cases[] = {
      {"a truncated picture", {{"e/l2.png", png.substr(0, png.size() / 2)}}},
      {"a picture that is not a PNG", {{"e/h2.png", "<html>not found</html>"}}},
      {"a key leaving the cache", {{"NonogramEventsPack.json", pack_fixture::ManifestText("../../prefs.db")}}},
  };
  pack_fixture::Write(BuiltIn(), pack_fixture::Files(scratch_));
  for (const auto& [what, changed] : cases) {
    // A server and an emptied folder for each case, so files of an earlier case cannot be served
    // again.
    test_support::HttpTestServer server;
    auto files = pack_fixture::Files(scratch_);
    for (const auto& [k, v] : changed) files[k] = v;
    const fs::path host = dir_ / "bad-host";
    fs::remove_all(host);
    pack_fixture::Write(host / "NonogramEventsPack", files);
    server.ServeFolder(host.string(), "/");
    server.Start();
    settings_.baseUrl = server.Url("/");
    engine::Log::Capture capture;
    auto pack = Load();
    ASSERT_TRUE(pack) << what;  // the built-in pack
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "gave no good pack")) << what;
    EXPECT_TRUE(capture.Contains("loaded from the built-in pack")) << what;
    // A bad pack in the cache would harm the next case as well, since the load looks there before
    // the built-in pack.
    EXPECT_FALSE(Cached()) << what;
    // The key with two parent steps could land in data or one level higher, depending on the
    // folder it is joined to.
    EXPECT_FALSE(fs::exists(dir_ / "data" / "prefs.db")) << what;
    EXPECT_FALSE(fs::exists(dir_ / "prefs.db")) << what;
  }
}

TEST_F(EventPackHostTest, SlowHostPastTheRetryTimeFallsBack) {
  // The handler holds its answer until the gate opens, so the host accepts the connection but
  // sends nothing within the retry time of 0.3.
  server_.server().Get("/slow/.*", [this](const httplib::Request&, httplib::Response& res) {
    server_.WaitAtGate();
    res.set_content("late", "text/plain");
  });
  server_.Start();
  pack_fixture::Write(BuiltIn(), pack_fixture::Files(scratch_));
  settings_.baseUrl = server_.Url("/slow/");
  settings_.maxRetryTime = 0.3f;
  engine::Log::Capture capture;
  auto pack = Load();
  // Opened before the assertions: a failed ASSERT leaves the test at once, and the handler would
  // still be waiting at the gate.
  server_.OpenGate();
  ASSERT_TRUE(pack);
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "gave no good pack"));
  EXPECT_TRUE(capture.Contains("loaded from the built-in pack"));
}

TEST_F(EventPackLoadingTest, AsyncLoadDeliversOnTheMainThreadAfterReadiness) {
  pack_fixture::Write(BuiltIn(), pack_fixture::Files(scratch_));
  // This sets where to load from but does not make the manager ready; Init does that further down.
  RemoteAssetsManager::UseSettings(settings_);
  NonogramEventsLoader loader;
  int loaded = 0, failed = 0;
  // The first callback counts packs that are not null, so an empty delivery would leave loaded at
  // 0.
  loader.LoadEventsPackAsync(
      "NonogramEventsPack", [&](NonogramEventsPackPtr p) { loaded += p != nullptr; }, [&] { ++failed; }, true);
  // Background work is finished and queued callbacks are run before the check, so a count of 0
  // means the request is held back and not merely slow.
  RemoteAssetsManager::WaitIdle();
  engine::MainThreadDispatcher::RunPending();
  EXPECT_EQ(loaded + failed, 0);  // waits for the store
  RemoteAssetsManager::Init();
  RemoteAssetsManager::WaitIdle();
  EXPECT_EQ(loaded, 0);  // delivered only at the start of a frame
  engine::MainThreadDispatcher::RunPending();
  EXPECT_EQ(loaded, 1);
  // The loader keeps the pack as well as passing it to the callback.
  EXPECT_TRUE(loader.eventsPack);
}

TEST_F(EventPackLoadingTest, LoadBeforeReadinessCompletesWithNothing) {
  engine::Log::Capture capture;
  bool called = false;
  // Starts as a real pack, so a null afterwards can come only from the callback.
  NonogramEventsPackPtr result = std::make_shared<NonogramEventsPack>();
  RemoteAssetsManager::LoadAsset<NonogramEventsPack>("NonogramEventsPack", [&](NonogramEventsPackPtr p) {
    called = true;
    result = p;
  });
  // The callback has run by the time LoadAsset returns; no dispatcher call is needed for this
  // refusal.
  EXPECT_TRUE(called);
  EXPECT_FALSE(result);
  EXPECT_EQ(capture.Count(engine::LogLevel::Error), 1u);
  EXPECT_TRUE(capture.Contains(RemoteAssetsManager::REMOTE_STORE_NOT_READY));
}

}  // namespace
