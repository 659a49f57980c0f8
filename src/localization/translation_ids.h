/*
 * Gives each text id a compile-time name, so that a misspelt id is a compile error rather than a
 * label left untranslated. The constants are grouped by area of the game, and ALL lists them again
 * in declaration order for code that has to walk through every id. Nothing here holds or loads a
 * text: the strings are only keys, and TextTranslation passes such a key to
 * TranslationManager::GetText.
 */
#pragma once
// Every text id the game looks up. The texts themselves live only in the
// translation table (assets/TranslationFile.tsv).
#include <array>
#include <string_view>

// Adding an id takes three steps: declare the constant above ALL, whose initializer can only use
// members declared before it; insert it in ALL at the matching place; raise the array's size. A
// size too small does not compile, but one too large does, and leaves empty views at the end. A
// constant forgotten in ALL also goes unnoticed by the compiler. The groups hold 22, 4, 20, 6, 12,
// 4, 6, 8, 19, 19, 15, 21 and 42 ids, 198 together.
struct TranslationIds {
  // Menus and navigation
  static constexpr std::string_view ARTG = "artg";
  // The constants are string_views over literals, so they stay valid for the whole run and can be
  // kept without copying. TextTranslation::SetId takes a std::string, to which a view does not
  // convert by itself: pass std::string(TranslationIds::BACK).
  static constexpr std::string_view NWGAME = "nwgame";
  // The value, not the constant's name, is the key. Renaming a constant touches only code, while
  // changing its string also needs the same change in the table's row.
  static constexpr std::string_view CONTINUE_GAME = "continue_game";
  static constexpr std::string_view DCHALLENGE = "dchallenge";
  static constexpr std::string_view SPECIAL_EVENT = "special_event";
  static constexpr std::string_view BACK = "back";
  static constexpr std::string_view MENU = "menu";
  static constexpr std::string_view HOME = "home";
  static constexpr std::string_view SETTINGS = "settings";
  static constexpr std::string_view CLOSE = "close";
  static constexpr std::string_view OK = "ok";
  static constexpr std::string_view PLAY = "play";
  // A different id from CONTINUE_GAME above, so the two can be worded separately in each language.
  static constexpr std::string_view CONTINUE = "continue";
  static constexpr std::string_view NEXT = "next";
  static constexpr std::string_view DONE = "done";
  static constexpr std::string_view SKIP = "skip";
  static constexpr std::string_view AGAIN = "again";
  static constexpr std::string_view GET = "get";
  static constexpr std::string_view COLLECT = "collect";
  static constexpr std::string_view CLAIM = "claim";
  static constexpr std::string_view COMPLETE = "complete";
  // The onboarding group has its own "onboarding-welcome"; changing this text does not change that
  // one.
  static constexpr std::string_view WELCOME = "welcome";

  // Difficulty
  static constexpr std::string_view DIFFICULTY = "difficulty";
  // The three levels are separate ids with no number or common prefix, so code has to map a
  // difficulty to its constant explicitly. In ALL they sit at 23, 24 and 25, after DIFFICULTY at
  // 22.
  static constexpr std::string_view EASY = "easy";
  static constexpr std::string_view MEDIUM = "medium";
  static constexpr std::string_view HARD = "hard";

  // Level play and results
  static constexpr std::string_view NOLIVES = "nolives";
  static constexpr std::string_view REVIVE = "revive";
  static constexpr std::string_view RESTART = "restart";
  static constexpr std::string_view HINT = "hint";
  // Written as one word in the table too. The short forms in this group are keys like the others
  // and have to match letter for letter.
  static constexpr std::string_view PICOMPLETE = "picomplete";
  static constexpr std::string_view NICE = "nice";
  static constexpr std::string_view NWPART = "nwpart";
  static constexpr std::string_view KEEP = "keep";
  static constexpr std::string_view CONGRATS = "congrats";
  static constexpr std::string_view NWPIECE = "nwpiece";
  static constexpr std::string_view ADDPAINT = "addpaint";
  static constexpr std::string_view VIEWPAINT = "viewpaint";
  // From here on some ids use hyphens. A C++ name cannot contain one, so the constant has
  // underscores where the string has "-", and the string cannot be worked out from the name.
  // TextTranslation::Id() changes only the case of letters: "add_to_gallery" would be looked up as
  // it stands, as a different id from "add-to-gallery".
  static constexpr std::string_view ADD_TO_GALLERY = "add-to-gallery";
  static constexpr std::string_view GOOD_JOB = "good-job";
  static constexpr std::string_view WELL_DONE = "well-done";
  static constexpr std::string_view GO_FOR_IT = "go-for-it";
  static constexpr std::string_view XTRA = "xtra";
  static constexpr std::string_view GAME_END = "game_end";
  // The first tip carries no number, and the second has its 2 directly after "tip", without a
  // hyphen. Code that builds ids by counting from 1 would miss the first, so use the two
  // constants.
  static constexpr std::string_view AUTO_COMPLETE_TIP = "auto-complete-tip";
  static constexpr std::string_view AUTO_COMPLETE_TIP2 = "auto-complete-tip2";

  // Galleries and unlocking
  static constexpr std::string_view UNLOCK = "unlock";
  // Underscore here, although the four ids after it use hyphens. Copy the separator from the
  // string and not from its neighbours.
  static constexpr std::string_view UNLOCK_NOCOINS = "unlock_nocoins";
  static constexpr std::string_view GALLERY_FULL_WARNING = "gallery-full-warning";
  static constexpr std::string_view UNLOCK_NEW_VALUE = "unlock-new-value";
  static constexpr std::string_view UNLOCK_WITH_AD = "unlock-with-ad";
  static constexpr std::string_view COST_WIN = "cost-win";

  // Coins, hints and lives
  static constexpr std::string_view COINS = "coins";
  // Not interchangeable with NOT_ENOUGH_COINS on the next line: "no_coins" and "not-enough-coins"
  // are two rows, each with its own separator.
  static constexpr std::string_view NO_COINS = "no_coins";
  static constexpr std::string_view NOT_ENOUGH_COINS = "not-enough-coins";
  static constexpr std::string_view GET_COINS_AMOUNT = "get-coins-amount";
  static constexpr std::string_view OUT_OF_HINTS = "out-of-hints";
  static constexpr std::string_view GET_ONE_HINT = "get-one-hint";
  static constexpr std::string_view GET_ONE_LIFE = "get-one-life";
  // The 3 is part of the key and nothing computes with it. Giving another number of hints does not
  // change which row is read; the wording in the table has to be changed separately.
  static constexpr std::string_view BUY_3_HINTS = "buy-3-hints";
  static constexpr std::string_view STORED = "stored";
  // The words are turned round because a C++ name cannot begin with a digit; the key itself starts
  // with the number.
  static constexpr std::string_view HOURS_48 = "48_hours";
  static constexpr std::string_view NUM_COINS = "num-coins";
  static constexpr std::string_view DAILY_REWARD = "daily-reward";

  // Settings switches
  static constexpr std::string_view SOUND = "sound";
  static constexpr std::string_view HAPTIC = "haptic";
  // Exists beside HAPTIC as a second row. A label set to one is not affected by a change to the
  // other's text.
  static constexpr std::string_view HAPTIC_FEEDBACK = "haptic-feedback";
  static constexpr std::string_view NOTIF = "notif";

  // Rating prompt
  static constexpr std::string_view RATETEXT = "ratetext";
  // The five ids from here to RATE_BODY begin with "rate_", but "ratetext" above them does not: a
  // search of the table for "rate_" finds five of the group's six rows.
  static constexpr std::string_view RATE_YES = "rate_yes";
  static constexpr std::string_view RATE_MAYBE = "rate_maybe";
  static constexpr std::string_view RATE_NO = "rate_no";
  static constexpr std::string_view RATE_TITLE = "rate_title";
  static constexpr std::string_view RATE_BODY = "rate_body";

  // Consent and connectivity
  static constexpr std::string_view GDPR_ACCEPT = "gdpr_accept";
  static constexpr std::string_view GDPR_REJECT = "gdpr_reject";
  // The digit follows "title" directly, unlike "dc_explanation_1" or "month-1", where a separator
  // stands before it.
  static constexpr std::string_view GDPR_TITLE1 = "gdpr_title1";
  static constexpr std::string_view GDPR_TITLE2 = "gdpr_title2";
  static constexpr std::string_view GDPR_TERMS = "gdpr_terms";
  static constexpr std::string_view GDPR_POLICY = "gdpr_policy";
  // Has no "gdpr_" prefix although it belongs to this group, so a search by that prefix does not
  // find it.
  static constexpr std::string_view PRIVACY = "privacy";
  static constexpr std::string_view INTERNET_WARNING = "internet_warning";

  // Daily challenges
  static constexpr std::string_view DC_JAN = "dc_jan";
  // These twelve are keyed by three-letter English month names whatever the player's language is;
  // only the text behind them is translated. They are separate rows from MONTH_1 to MONTH_12 in
  // the calendar group. In ALL, month m (1 to 12) is at 81 + m: March is 81 + 3 = 84.
  static constexpr std::string_view DC_FEB = "dc_feb";
  static constexpr std::string_view DC_MAR = "dc_mar";
  static constexpr std::string_view DC_APR = "dc_apr";
  static constexpr std::string_view DC_MAY = "dc_may";
  static constexpr std::string_view DC_JUN = "dc_jun";
  static constexpr std::string_view DC_JUL = "dc_jul";
  static constexpr std::string_view DC_AUG = "dc_aug";
  static constexpr std::string_view DC_SEP = "dc_sep";
  static constexpr std::string_view DC_OCT = "dc_oct";
  static constexpr std::string_view DC_NOV = "dc_nov";
  static constexpr std::string_view DC_DEC = "dc_dec";
  static constexpr std::string_view DC_EXPLANATION_1 = "dc_explanation_1";
  // The second explanation is split into three ids, and there is no plain "dc_explanation_2". Code
  // that counts 1, 2 would ask for an id that is not in this list.
  static constexpr std::string_view DC_EXPLANATION_2_1 = "dc_explanation_2_1";
  static constexpr std::string_view DC_EXPLANATION_2_2 = "dc_explanation_2_2";
  static constexpr std::string_view DC_EXPLANATION_2_3 = "dc_explanation_2_3";
  static constexpr std::string_view TROPHY = "trophy";
  // Hyphens from here to the end of the group, after underscores in the "dc_" ids.
  static constexpr std::string_view GOT_NEW_TROPHY = "got-new-trophy";
  static constexpr std::string_view CHECK_FOR_CHALLENGES = "check-for-challenges";

  // Calendar
  static constexpr std::string_view MONTH_1 = "month-1";
  // Months count from 1 and have no leading zero: "month-2", not "month-02". A month taken from
  // std::tm counts from 0, so it needs 1 added: tm_mon 1 is February, "month-2". In ALL, month m
  // is at 100 + m, which puts February at 102.
  static constexpr std::string_view MONTH_2 = "month-2";
  static constexpr std::string_view MONTH_3 = "month-3";
  static constexpr std::string_view MONTH_4 = "month-4";
  static constexpr std::string_view MONTH_5 = "month-5";
  static constexpr std::string_view MONTH_6 = "month-6";
  static constexpr std::string_view MONTH_7 = "month-7";
  static constexpr std::string_view MONTH_8 = "month-8";
  static constexpr std::string_view MONTH_9 = "month-9";
  static constexpr std::string_view MONTH_10 = "month-10";
  static constexpr std::string_view MONTH_11 = "month-11";
  static constexpr std::string_view MONTH_12 = "month-12";
  // The week starts on Monday here, while std::tm's tm_wday starts with Sunday as 0. Indexing ALL
  // from this line with tm_wday directly would be one day off; (tm_wday + 6) % 7 gives the offset.
  // Monday, 1, gives 0 and the entry at 113; Sunday, 0, gives 6 and the entry at 119.
  static constexpr std::string_view MONDAY_ABR = "monday-abr";
  static constexpr std::string_view TUESDAY_ABR = "tuesday-abr";
  static constexpr std::string_view WEDNESDAY_ABR = "wednesday-abr";
  static constexpr std::string_view THURSDAY_ABR = "thursday-abr";
  static constexpr std::string_view FRIDAY_ABR = "friday-abr";
  static constexpr std::string_view SATURDAY_ABR = "saturday-abr";
  static constexpr std::string_view SUNDAY_ABR = "sunday-abr";

  // Seasonal events
  static constexpr std::string_view SE_EXPLANATION_1 = "se_explanation_1";
  // The four explanations count from 1 and use underscores; they are at 120 to 123 in ALL.
  static constexpr std::string_view SE_EXPLANATION_2 = "se_explanation_2";
  static constexpr std::string_view SE_EXPLANATION_3 = "se_explanation_3";
  static constexpr std::string_view SE_EXPLANATION_4 = "se_explanation_4";
  // The one id beginning with "event" that goes on with an underscore; "event-completed" and the
  // others after it use a hyphen. Typing "event-end" by analogy would name a row this list does
  // not have.
  static constexpr std::string_view EVENT_END = "event_end";
  static constexpr std::string_view EVENT_COMPLETED = "event-completed";
  static constexpr std::string_view ENTER_EVENT = "enter-event";
  static constexpr std::string_view EVENT_REWARD_HINTS = "event-reward-hints";
  static constexpr std::string_view EVENT_REWARD_COINS = "event-reward-coins";
  static constexpr std::string_view EVENT_TITLE = "event-title";
  static constexpr std::string_view EVENT_COMPLETE_AND_GET = "event-complete-and-get";
  static constexpr std::string_view EVENT_PRIZES = "event-prizes";
  // This and the next two are bare words without an event prefix. Being so general, they are
  // easily reused elsewhere by accident, and a later change of wording would then show in both
  // places.
  static constexpr std::string_view CHRISTMAS = "christmas";
  static constexpr std::string_view PETS = "pets";
  static constexpr std::string_view FOOD = "food";

  // Onboarding
  static constexpr std::string_view ONBOARDING_WELCOME = "onboarding-welcome";
  static constexpr std::string_view ONBOARDING_WELCOME_SUB = "onboarding-welcome-sub";
  static constexpr std::string_view ONBOARDING_BUTTON_START = "onboarding-button-start";
  static constexpr std::string_view HOW_TO_PLAY = "how-to-play";
  // Titles count from 0, unlike the months and achievements, which count from 1: eight titles, 0
  // to 7. Title k is at 139 + k in ALL, so title 7 is at 146.
  static constexpr std::string_view ONBOARDING_TITLE_0 = "onboarding-title-0";
  static constexpr std::string_view ONBOARDING_TITLE_1 = "onboarding-title-1";
  static constexpr std::string_view ONBOARDING_TITLE_2 = "onboarding-title-2";
  static constexpr std::string_view ONBOARDING_TITLE_3 = "onboarding-title-3";
  static constexpr std::string_view ONBOARDING_TITLE_4 = "onboarding-title-4";
  static constexpr std::string_view ONBOARDING_TITLE_5 = "onboarding-title-5";
  static constexpr std::string_view ONBOARDING_TITLE_6 = "onboarding-title-6";
  static constexpr std::string_view ONBOARDING_TITLE_7 = "onboarding-title-7";
  // One sub per title, with the same number: "onboarding-sub-3" goes with "onboarding-title-3".
  // Sub k is at 147 + k in ALL, eight places after its title, so a title added without its sub
  // breaks that distance.
  static constexpr std::string_view ONBOARDING_SUB_0 = "onboarding-sub-0";
  static constexpr std::string_view ONBOARDING_SUB_1 = "onboarding-sub-1";
  static constexpr std::string_view ONBOARDING_SUB_2 = "onboarding-sub-2";
  static constexpr std::string_view ONBOARDING_SUB_3 = "onboarding-sub-3";
  static constexpr std::string_view ONBOARDING_SUB_4 = "onboarding-sub-4";
  static constexpr std::string_view ONBOARDING_SUB_5 = "onboarding-sub-5";
  static constexpr std::string_view ONBOARDING_SUB_6 = "onboarding-sub-6";
  static constexpr std::string_view ONBOARDING_SUB_7 = "onboarding-sub-7";
  static constexpr std::string_view FINISHED_TUTORIAL = "finished-tutorial";

  // Achievements
  static constexpr std::string_view ACHIEVEMENT_1 = "achievement_1";
  // Titles run from 1 to 21 and are followed by as many descriptions. Title n is at 155 + n in ALL
  // and its description at 176 + n: achievement 5 has 160 and 181. Compare whole ids and never
  // prefixes, since "achievement_1" also begins "achievement_10" to "achievement_19" and
  // "achievement_1_description".
  static constexpr std::string_view ACHIEVEMENT_2 = "achievement_2";
  static constexpr std::string_view ACHIEVEMENT_3 = "achievement_3";
  static constexpr std::string_view ACHIEVEMENT_4 = "achievement_4";
  static constexpr std::string_view ACHIEVEMENT_5 = "achievement_5";
  static constexpr std::string_view ACHIEVEMENT_6 = "achievement_6";
  static constexpr std::string_view ACHIEVEMENT_7 = "achievement_7";
  static constexpr std::string_view ACHIEVEMENT_8 = "achievement_8";
  static constexpr std::string_view ACHIEVEMENT_9 = "achievement_9";
  static constexpr std::string_view ACHIEVEMENT_10 = "achievement_10";
  static constexpr std::string_view ACHIEVEMENT_11 = "achievement_11";
  static constexpr std::string_view ACHIEVEMENT_12 = "achievement_12";
  static constexpr std::string_view ACHIEVEMENT_13 = "achievement_13";
  static constexpr std::string_view ACHIEVEMENT_14 = "achievement_14";
  static constexpr std::string_view ACHIEVEMENT_15 = "achievement_15";
  static constexpr std::string_view ACHIEVEMENT_16 = "achievement_16";
  static constexpr std::string_view ACHIEVEMENT_17 = "achievement_17";
  static constexpr std::string_view ACHIEVEMENT_18 = "achievement_18";
  static constexpr std::string_view ACHIEVEMENT_19 = "achievement_19";
  static constexpr std::string_view ACHIEVEMENT_20 = "achievement_20";
  static constexpr std::string_view ACHIEVEMENT_21 = "achievement_21";
  // A description's id is its title's id plus "_description", so the number stands in the middle
  // and not at the end. Code can build it from the title's id, as long as both rows are kept under
  // the same number.
  static constexpr std::string_view ACHIEVEMENT_1_DESCRIPTION = "achievement_1_description";
  static constexpr std::string_view ACHIEVEMENT_2_DESCRIPTION = "achievement_2_description";
  static constexpr std::string_view ACHIEVEMENT_3_DESCRIPTION = "achievement_3_description";
  static constexpr std::string_view ACHIEVEMENT_4_DESCRIPTION = "achievement_4_description";
  static constexpr std::string_view ACHIEVEMENT_5_DESCRIPTION = "achievement_5_description";
  static constexpr std::string_view ACHIEVEMENT_6_DESCRIPTION = "achievement_6_description";
  static constexpr std::string_view ACHIEVEMENT_7_DESCRIPTION = "achievement_7_description";
  static constexpr std::string_view ACHIEVEMENT_8_DESCRIPTION = "achievement_8_description";
  static constexpr std::string_view ACHIEVEMENT_9_DESCRIPTION = "achievement_9_description";
  static constexpr std::string_view ACHIEVEMENT_10_DESCRIPTION = "achievement_10_description";
  static constexpr std::string_view ACHIEVEMENT_11_DESCRIPTION = "achievement_11_description";
  static constexpr std::string_view ACHIEVEMENT_12_DESCRIPTION = "achievement_12_description";
  static constexpr std::string_view ACHIEVEMENT_13_DESCRIPTION = "achievement_13_description";
  static constexpr std::string_view ACHIEVEMENT_14_DESCRIPTION = "achievement_14_description";
  static constexpr std::string_view ACHIEVEMENT_15_DESCRIPTION = "achievement_15_description";
  static constexpr std::string_view ACHIEVEMENT_16_DESCRIPTION = "achievement_16_description";
  static constexpr std::string_view ACHIEVEMENT_17_DESCRIPTION = "achievement_17_description";
  static constexpr std::string_view ACHIEVEMENT_18_DESCRIPTION = "achievement_18_description";
  static constexpr std::string_view ACHIEVEMENT_19_DESCRIPTION = "achievement_19_description";
  static constexpr std::string_view ACHIEVEMENT_20_DESCRIPTION = "achievement_20_description";
  // A further achievement needs a title after ACHIEVEMENT_21 and a description after this one, and
  // two more in the size of ALL. The descriptions then start one place later, 22 after their
  // titles instead of 21, so code that relies on the distance has to change with it.
  static constexpr std::string_view ACHIEVEMENT_21_DESCRIPTION = "achievement_21_description";

  // All of the above, in this order.
  static constexpr std::array<std::string_view, 198> ALL = {
      ARTG, NWGAME, CONTINUE_GAME, DCHALLENGE, SPECIAL_EVENT, BACK, MENU, HOME, SETTINGS, CLOSE, OK, PLAY, CONTINUE,
      NEXT, DONE, SKIP, AGAIN, GET, COLLECT, CLAIM, COMPLETE, WELCOME, DIFFICULTY, EASY, MEDIUM, HARD, NOLIVES,
      REVIVE, RESTART, HINT, PICOMPLETE, NICE, NWPART, KEEP, CONGRATS, NWPIECE, ADDPAINT, VIEWPAINT, ADD_TO_GALLERY,
      GOOD_JOB, WELL_DONE, GO_FOR_IT, XTRA, GAME_END, AUTO_COMPLETE_TIP, AUTO_COMPLETE_TIP2, UNLOCK, UNLOCK_NOCOINS,
      GALLERY_FULL_WARNING, UNLOCK_NEW_VALUE, UNLOCK_WITH_AD, COST_WIN, COINS, NO_COINS, NOT_ENOUGH_COINS,
      GET_COINS_AMOUNT, OUT_OF_HINTS, GET_ONE_HINT, GET_ONE_LIFE, BUY_3_HINTS, STORED, HOURS_48, NUM_COINS,
      DAILY_REWARD, SOUND, HAPTIC, HAPTIC_FEEDBACK, NOTIF, RATETEXT, RATE_YES, RATE_MAYBE, RATE_NO, RATE_TITLE, RATE_BODY, GDPR_ACCEPT,
      GDPR_REJECT, GDPR_TITLE1, GDPR_TITLE2, GDPR_TERMS, GDPR_POLICY, PRIVACY, INTERNET_WARNING, DC_JAN, DC_FEB,
      DC_MAR, DC_APR, DC_MAY, DC_JUN, DC_JUL, DC_AUG, DC_SEP, DC_OCT, DC_NOV, DC_DEC, DC_EXPLANATION_1,
      DC_EXPLANATION_2_1, DC_EXPLANATION_2_2, DC_EXPLANATION_2_3, TROPHY, GOT_NEW_TROPHY, CHECK_FOR_CHALLENGES,
      MONTH_1, MONTH_2, MONTH_3, MONTH_4, MONTH_5, MONTH_6, MONTH_7, MONTH_8, MONTH_9, MONTH_10, MONTH_11, MONTH_12,
      MONDAY_ABR, TUESDAY_ABR, WEDNESDAY_ABR, THURSDAY_ABR, FRIDAY_ABR, SATURDAY_ABR, SUNDAY_ABR, SE_EXPLANATION_1,
      SE_EXPLANATION_2, SE_EXPLANATION_3, SE_EXPLANATION_4, EVENT_END, EVENT_COMPLETED, ENTER_EVENT,
      EVENT_REWARD_HINTS, EVENT_REWARD_COINS, EVENT_TITLE, EVENT_COMPLETE_AND_GET, EVENT_PRIZES, CHRISTMAS, PETS,
      FOOD, ONBOARDING_WELCOME, ONBOARDING_WELCOME_SUB, ONBOARDING_BUTTON_START, HOW_TO_PLAY, ONBOARDING_TITLE_0,
      ONBOARDING_TITLE_1, ONBOARDING_TITLE_2, ONBOARDING_TITLE_3, ONBOARDING_TITLE_4, ONBOARDING_TITLE_5,
      ONBOARDING_TITLE_6, ONBOARDING_TITLE_7, ONBOARDING_SUB_0, ONBOARDING_SUB_1, ONBOARDING_SUB_2, ONBOARDING_SUB_3,
      ONBOARDING_SUB_4, ONBOARDING_SUB_5, ONBOARDING_SUB_6, ONBOARDING_SUB_7, FINISHED_TUTORIAL, ACHIEVEMENT_1,
      ACHIEVEMENT_2, ACHIEVEMENT_3, ACHIEVEMENT_4, ACHIEVEMENT_5, ACHIEVEMENT_6, ACHIEVEMENT_7, ACHIEVEMENT_8,
      ACHIEVEMENT_9, ACHIEVEMENT_10, ACHIEVEMENT_11, ACHIEVEMENT_12, ACHIEVEMENT_13, ACHIEVEMENT_14, ACHIEVEMENT_15,
      ACHIEVEMENT_16, ACHIEVEMENT_17, ACHIEVEMENT_18, ACHIEVEMENT_19, ACHIEVEMENT_20, ACHIEVEMENT_21,
      ACHIEVEMENT_1_DESCRIPTION, ACHIEVEMENT_2_DESCRIPTION, ACHIEVEMENT_3_DESCRIPTION, ACHIEVEMENT_4_DESCRIPTION,
      ACHIEVEMENT_5_DESCRIPTION, ACHIEVEMENT_6_DESCRIPTION, ACHIEVEMENT_7_DESCRIPTION, ACHIEVEMENT_8_DESCRIPTION,
      ACHIEVEMENT_9_DESCRIPTION, ACHIEVEMENT_10_DESCRIPTION, ACHIEVEMENT_11_DESCRIPTION, ACHIEVEMENT_12_DESCRIPTION,
      ACHIEVEMENT_13_DESCRIPTION, ACHIEVEMENT_14_DESCRIPTION, ACHIEVEMENT_15_DESCRIPTION, ACHIEVEMENT_16_DESCRIPTION,
      ACHIEVEMENT_17_DESCRIPTION, ACHIEVEMENT_18_DESCRIPTION, ACHIEVEMENT_19_DESCRIPTION, ACHIEVEMENT_20_DESCRIPTION,
      ACHIEVEMENT_21_DESCRIPTION,
  };
};
