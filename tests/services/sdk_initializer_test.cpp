// The start-up order of the services and its dependency rules: the
// attribution service and then the ad network start only once the consent
// question is settled and the remote configuration has loaded.
#include "services/sdk_initializer.h"

#include <gtest/gtest.h>

#include "helpers/game_clock.h"
#include "services/ad_network_initializer.h"
#include "services/consent_screen.h"
#include "services/services_fixture.h"

namespace {

using Lines = std::vector<std::string>;

// StartUpLines picks log lines by prefix and returns their whole text, so these strings must match
// the logged wording exactly. One more line starting with "SDKS: Initialized" would turn up in the
// lists compared below.
const std::string SOCIAL = "SDKS: Initialized Social SDK";
const std::string CLOUD = "SDKS: Initialized Cloud platform";
const std::string CONFIG = "Remote Config Data Fetched";
const std::string ATTRIBUTION = "SDKS: Initialized Attribution";
const std::string AD_NETWORK = "SDKS: Initialized Ad network";

class SDKInitializerTest : public ServicesFixture {
 protected:
  void SetUp() override {
    ServicesFixture::SetUp();
    // Fixed so that the first_open_date written during start-up can be compared as an exact
    // string.
    GameClock::SetFixedDate(std::chrono::year{2026} / 3 / 1);
  }
  void TearDown() override {
    GameClock::Reset();
    ServicesFixture::TearDown();
  }
};

// Each row runs a start-up from reset services, then replays its steps and compares the logged
// lines twice. With the answer before the configuration, Initialize logs SOCIAL and CLOUD, the
// consent adds nothing, and the fetch's answer brings the other three.
TEST_F(SDKInitializerTest, ServicesStartInTheirOrderWhateverComesFirst) {
  struct Case {
    const char* name;
    // Chooses between the two Initialize overloads: the one given the consent event, or the one
    // without arguments.
    bool consentGate;         // the intro's sequence, else the one without a gate
    bool configHeld;          // the configuration arrives when the test says
    std::vector<const char*> steps;  // "consent" and "config", in the order they happen
    // What is logged by the time Initialize returns, before any step.
    Lines afterInitialize;
    // The whole log of the row, so it repeats the lines of afterInitialize.
    Lines atEnd;
  } cases[] = {
      {"intro, local configuration", true, false, {"consent"}, {SOCIAL, CLOUD, CONFIG},
       {SOCIAL, CLOUD, CONFIG, ATTRIBUTION, AD_NETWORK}},
      {"intro, configuration before the answer", true, true, {"config", "consent"}, {SOCIAL, CLOUD},
       {SOCIAL, CLOUD, CONFIG, ATTRIBUTION, AD_NETWORK}},
      // The announcement's handlers run before its log line.
      {"intro, answer before the configuration", true, true, {"consent", "config"}, {SOCIAL, CLOUD},
       {SOCIAL, CLOUD, ATTRIBUTION, AD_NETWORK, CONFIG}},
      {"no gate, local configuration", false, false, {}, {SOCIAL, CLOUD, CONFIG, ATTRIBUTION, AD_NETWORK},
       {SOCIAL, CLOUD, CONFIG, ATTRIBUTION, AD_NETWORK}},
      {"no gate, configuration later", false, true, {"config"}, {SOCIAL, CLOUD},
       {SOCIAL, CLOUD, ATTRIBUTION, AD_NETWORK, CONFIG}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The fixture's SetUp runs once per test, not per row, and the services keep their state
    // between rows.
    ResetServices();
    // AnswerFetch answers the oldest entry, so a leftover would be answered in place of this row's
    // fetch.
    pendingFetches.clear();
    unsetenv("NONOGRAM_REMOTE_CONFIG_URL");
    // Has to come before Initialize, which starts the fetch that AnswerFetch later expects to find
    // waiting.
    if (c.configHeld) HoldFetches();
    engine::Event<> onConsentGiven;
    // One capture per row, opened before Initialize: the lists hold this row's lines only.
    engine::Log::Capture log;
    if (c.consentGate)
      SDKInitializer::Initialize(onConsentGiven);
    else
      SDKInitializer::Initialize();
    EXPECT_EQ(StartUpLines(log), c.afterInitialize);
    // Binds only the gated rows, where nobody has answered yet. Without a gate the start-up may
    // already be over, as in the row that has no steps.
    EXPECT_FALSE(SDKInitializer::InitializationFinished() && c.consentGate);
    for (const char* step : c.steps) {
      if (std::string(step) == "consent") {
        onConsentGiven.Raise();
        // Only once both have happened.
        if (!RemoteConfigManager::ConfigLoaded()) {
          // Matters when the answer comes while the fetch is still held: consent alone must not
          // start the attribution service.
          EXPECT_FALSE(SDKInitializer::AttributionInitializationStatus().done);
        }
      } else {
        // Runs the held callback at once with a successful, empty configuration, so no frame has
        // to pass before the log is read.
        AnswerFetch();
      }
    }
    EXPECT_EQ(StartUpLines(log), c.atEnd);
    EXPECT_TRUE(SDKInitializer::InitializationFinished());
    EXPECT_FALSE(log.Contains("must only start after"));
    // The ad network got this install's id from the attribution service.
    EXPECT_EQ(network->ExtraData("attribution_id"), AttributionService::GetInstallId());
  }
}

// Mixes both overloads before a single Raise. Comparing the full list shows that repeated calls
// add neither a second start nor a second line.
TEST_F(SDKInitializerTest, InitializeTwiceStartsEveryServiceOnce) {
  engine::Event<> onConsentGiven;
  engine::Log::Capture log;
  SDKInitializer::Initialize(onConsentGiven);
  SDKInitializer::Initialize(onConsentGiven);
  SDKInitializer::Initialize();
  onConsentGiven.Raise();
  EXPECT_EQ(StartUpLines(log), (Lines{SOCIAL, CLOUD, CONFIG, ATTRIBUTION, AD_NETWORK}));
  EXPECT_EQ(engine::KeyValueStore::Current().GetString("first_open_date"), "2026-03-01T00:00:00");
}

TEST_F(SDKInitializerTest, TheAdNetworkBeforeTheAttributionServiceLogsTheRuleAndStartsAnyway) {
  engine::Log::Capture log;
  // Initialized directly, without SDKInitializer, so that nothing has started the attribution
  // service first.
  AdNetworkInitializer adNetwork;
  adNetwork.Init();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "SDKS: the ad network must only start after the attribution service"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "the A/B test name may not reach the ad network"));
  // The order rule is reported, not enforced.
  EXPECT_TRUE(adNetwork.initializationStatus.initialized);
}

TEST_F(SDKInitializerTest, AFailedCloudPlatformIsDoneWithItsErrorAndItsSubscribersHearFalse) {
  // A non-empty result makes the cloud start fail and becomes the end of its error text. The hook
  // is static; the fixture's TearDown clears it.
  CloudInitializer::dependencyCheck = [] { return std::string("missing"); };
  std::vector<bool> heard;
  engine::Log::Capture log;
  // Subscribed before Initialize, because the cloud platform reports its result during that call.
  SDKInitializer::OnCloudInitialized().Add([&](bool ok) { heard.push_back(ok); });
  SDKInitializer::Initialize();
  const InitializationStatus& cloud = SDKInitializer::CloudInitializationStatus();
  // done says that the attempt has ended, initialized that it succeeded; a failure sets only the
  // first.
  EXPECT_TRUE(cloud.done);
  EXPECT_FALSE(cloud.initialized);
  EXPECT_EQ(cloud.error, "Could not resolve all dependencies: missing");
  EXPECT_EQ(heard, std::vector<bool>{false});
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                           "SDKS: Failed to initialize Cloud platform: Could not resolve all dependencies: missing"));
}

TEST_F(SDKInitializerTest, AFailureWithoutAMessageIsAnUnknownError) {
  BaseInitializer initializer;
  engine::Log::Capture log;
  // No message is passed, so the fallback text must reach both the status and the log.
  initializer.InitializedSDK("Thing", false);
  EXPECT_EQ(initializer.initializationStatus.error, "Unknown error");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "SDKS: Failed to initialize Thing: Unknown error"));
}

TEST_F(SDKInitializerTest, TheAttributionServiceAnonymizesExactlyInAProtectedRegionWithoutConsent) {
  struct Case {
    const char* region;
    // 0 stores a refusal and 1 an agreement; -1 stores nothing.
    int consent;  // -1 never asked
    bool anonymized;
    const char* logged;
  } cases[] = {{"PT", -1, true, "PT"}, {"pt", 0, true, "PT"}, {"DE", 1, false, "DE"}, {"US", -1, false, "US"},
               {"US", 0, false, "US"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.region) + " " + std::to_string(c.consent));
    ResetServices();
    // Clears the previous row's answer: "US" with -1 follows "DE" with 1 and must start as never
    // asked.
    engine::KeyValueStore::Current().DeleteAll();
    setenv("NONOGRAM_REGION", c.region, 1);
    if (c.consent >= 0) ConsentScreen::SetHasConsent(c.consent == 1);
    engine::Log::Capture log;
    // The overload without a gate starts the attribution service within the call, so even the
    // never-asked rows can be checked straight away.
    SDKInitializer::Initialize();
    EXPECT_EQ(AttributionService::AnonymizeUser(), c.anonymized);
    EXPECT_TRUE(log.Contains(std::string("My Region : ") + c.logged));
  }
}

}  // namespace
