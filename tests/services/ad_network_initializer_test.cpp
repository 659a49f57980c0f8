// Starting the ad network: the key from the settings, the consent and the
// test group handed over, and a missing key keeping the network off.
#include "services/ad_network_initializer.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "economy/fresh_store.h"
#include "engine/log.h"
#include "services/ad_network.h"
#include "services/house_ad_network.h"
#include "services/service_keys.h"

namespace {

// The key comes from an environment variable, which belongs to the whole process, so it is removed
// both before and after each test to keep one test's key out of the next.
class AdNetworkInitializerTest : public FreshStoreTest {
 protected:
  void SetUp() override {
    FreshStoreTest::SetUp();
    unsetenv("NONOGRAM_AD_NETWORK_KEY");
    auto house = std::make_unique<HouseAdNetwork>();
    // The plain pointer is taken before the move, since ownership then passes to AdNetwork; it is
    // usable only while this network stays the current one.
    network = house.get();
    AdNetwork::SetCurrent(std::move(house));
  }
  void TearDown() override {
    unsetenv("NONOGRAM_AD_NETWORK_KEY");
    AdNetwork::SetCurrent(nullptr);
    FreshStoreTest::TearDown();
  }
  HouseAdNetwork* network = nullptr;
};

TEST_F(AdNetworkInitializerTest, KeySettingWinsOverTheTestKey) {
  // With the variable unset, the key falls back to the house network's test key.
  EXPECT_EQ(AdNetworkInitializer::GetKey(), HouseAdNetwork::TEST_APP_KEY);
  setenv("NONOGRAM_AD_NETWORK_KEY", "0123456789abcdef", 1);
  EXPECT_EQ(AdNetworkInitializer::GetKey(), "0123456789abcdef");
}

TEST_F(AdNetworkInitializerTest, HandsOverConsentAndTestGroupThenInitializesWithoutLoggingTheKey) {
  setenv("NONOGRAM_AD_NETWORK_KEY", "secret-key-value", 1);
  // Consent and keywords are stored before Init(), which reads them and hands them to the network.
  Store().SetInt(ConsentScreenKeys::CONSENT_PREF_KEY, 1);
  Store().SetString(LocalSavedKeys::KEYWORDS, "cohort-7");
  engine::Log::Capture log;
  AdNetworkInitializer initializer;
  initializer.Init();
  EXPECT_TRUE(initializer.initializationStatus.initialized);
  EXPECT_TRUE(initializer.initializationStatus.done);
  EXPECT_TRUE(network->IsInitialized(AdNetwork::REWARDED_VIDEO));
  EXPECT_TRUE(network->HasConsent());
  EXPECT_EQ(network->ExtraData("keywords"), "cohort-7");
  EXPECT_TRUE(log.Contains("SDKS: Initialized Ad network"));
  // The capture began before the initializer was created, so this searches everything logged
  // during the start.
  for (auto& line : log.Lines()) EXPECT_EQ(line.text.find("secret-key-value"), std::string::npos) << line.text;
}

TEST_F(AdNetworkInitializerTest, ConsentIsOnlyAStoredOne) {
  struct Case {
    int stored;  // -1: nothing stored
    bool consent;
  } cases[] = {{-1, false}, {0, false}, {1, true}, {2, false}};
  for (auto c : cases) {
    // Emptied in each round, so that the -1 case really finds nothing stored.
    Store().DeleteAll();
    if (c.stored >= 0) Store().SetInt(ConsentScreenKeys::CONSENT_PREF_KEY, c.stored);
    EXPECT_EQ(AdNetworkInitializer::HasConsent(), c.consent) << c.stored;
  }
  // The last round left a 2 and no keywords in the store, so Init() must pass on a refusal and the
  // group "default".
  AdNetworkInitializer().Init();
  EXPECT_FALSE(network->HasConsent());
  EXPECT_EQ(network->ExtraData("keywords"), "default");
}

// A network without a test mode, like a real SDK binding.
class KeylessNetwork : public HouseAdNetwork {
 public:
  std::string TestAppKey() const override { return {}; }
};

TEST_F(AdNetworkInitializerTest, NoKeyAnywhereLeavesTheNetworkOffAndUnreported) {
  AdNetwork::SetCurrent(std::make_unique<KeylessNetwork>());
  // The fixture's network is no longer the current one here, so the test reads the replacement and
  // leaves the network member alone.
  auto& keyless = static_cast<HouseAdNetwork&>(AdNetwork::Current());
  engine::Log::Capture log;
  AdNetworkInitializer initializer;
  initializer.Init();
  EXPECT_FALSE(initializer.initializationStatus.done);
  EXPECT_FALSE(keyless.IsInitialized(AdNetwork::REWARDED_VIDEO));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "NONOGRAM_AD_NETWORK_KEY"));
}

}  // namespace
