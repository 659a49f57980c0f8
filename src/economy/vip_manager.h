#pragma once
// The daily coin reward: on the first start of the component on a calendar
// day of the device clock it waits a second, opens the reward popup, adds
// IAPCoinsOpt1Amount coins and tells the achievements. The day is stored
// under "VIP_FIRST_TIME_OPEN" as a date text ("0:0 5 3 2021" for 5 March
// 2021); any other stored text means another day.
#include <functional>
#include <string>
#include <string_view>

#include "economy/economy_keys.h"
#include "engine/component.h"
#include "engine/routine.h"
#include "engine/template.h"
#include "ui/close_button_popup_screen.h"

class VIPManager : public engine::Component {
 public:
  static constexpr std::string_view TODAY_PREFS = VIPManagerKeys::TODAY_PREFS;
  static constexpr float REWARD_DELAY = 1.0f;

  struct LocalDate {
    int day = 1;
    int month = 1;  // 1 to 12
    int year = 2020;
  };
  // Today on the device clock, local time. Tests and the developer's date
  // change replace it; null goes back to the device clock.
  static inline std::function<LocalDate()> today;

  // Reports the reward to the achievements (DailyRewardReceived). The
  // achievements own that, so they set this when they start.
  static inline std::function<void()> onVIP;

  engine::Template<CloseButtonPopupScreen> rewardPopUp;

  void GiveDailyReward();

  static bool IsFirstTimeOpen();
  static void UpdateFirstTimeOpen();
  static std::string GetTodayString();
  static LocalDate Today();

 protected:
  void Start() override;

 private:
  engine::Routine DailyReward();
};
