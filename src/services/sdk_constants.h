#pragma once
// Configuration values of the outside services that the game code names.
// Service keys are not here: they are build or run-time settings
// (AdNetworkInitializer::GetKey), never text in the sources.
#include <string>
#include <string_view>

struct SDKConstants {
  // Names of the extra data given to the ad network.
  struct AdNetworkExtraData {
    static constexpr std::string_view ATTRIBUTION_ID = "attribution_id";
    static constexpr std::string_view ABTEST_NAME = "keywords";
  };

  struct Ads {
    // The ad network's format mask: interstitial (3), banner (4), rewarded video (128).
    static constexpr int ADS_TYPE = 135;
    // How long a rewarded request waits for an advert to load, in seconds of frame time.
    static constexpr float ADS_WAIT_TIMEOUT = 3.0f;
  };

  struct RemoteConfig {
    static constexpr std::string_view ABTEST_NAME = "cohort_name";
  };

  struct Analytics {
    struct Events {
      static constexpr std::string_view SESSION_TIME = "session_time";
      static constexpr std::string_view RATEUS_CLICKED = "rateus_clicked";
      // Retention event of a day bucket: "D{0}".
      static std::string Retension(int days) { return "D" + std::to_string(days); }
    };
    struct Parameters {
      static constexpr std::string_view TIME = "Time";
    };
  };

  // Log line prefixes.
  struct LogID {
    static constexpr std::string_view SIGNAL = ">: ";
    static constexpr std::string_view ADS = "ADS>: ";
  };
};
