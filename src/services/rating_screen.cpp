/*
 * Decides after won levels whether to ask for a rating, and fades the panel in and out. A win
 * raises the stored play count and marks a check as pending; the next menu event clears that mark
 * and tests the count against the stored settings. Showing the panel raises a second stored count,
 * which switches the prompt off at its maximum. CountPlays has to be called for this chain to run.
 */
#include "services/rating_screen.h"

#include <algorithm>

#include "engine/application.h"
#include "engine/key_value_store.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/time.h"
#include "engine/ui/fade_group.h"
#include "services/local_saved.h"
#include "services/service_settings.h"

namespace {
engine::KeyValueStore& Store() { return engine::KeyValueStore::Current(); }
}  // namespace

void RatingScreen::Awake() {
  instance_ = this;
  visible_ = false;
  if (!group) group = GetComponent<engine::FadeGroup>();
  if (auto* g = group.Get()) {
    g->alpha = 0;
    g->interactable = false;
    g->blocksRaycasts = false;
  }
}

// Only the currently registered panel clears the flag, so an older one destroyed after its
// successor's Awake leaves the newer state alone.
void RatingScreen::OnDestroy() {
  if (instance_.Get() == this) visible_ = false;
}

int RatingScreen::First() { return Store().GetInt(FIRST_KEY, DEFAULT_FIRST); }
int RatingScreen::Frequency() { return Store().GetInt(FREQUENCY_KEY, DEFAULT_FREQUENCY); }
int RatingScreen::Max() { return Store().GetInt(MAX_KEY, DEFAULT_MAX); }
int RatingScreen::NumberOfTimesShown() { return Store().GetInt(TIMES_SHOWN_KEY, 0); }
bool RatingScreen::ShowRatingScreen() { return Store().GetInt(SHOW_RATING_SCREEN, 1) == 1; }
void RatingScreen::SetShowRatingScreen(bool show) { Store().SetInt(SHOW_RATING_SCREEN, show ? 1 : 0); }
int RatingScreen::NumberOfPlays() { return LocalSaved::NumberOfPlays(); }

// With first 2 and frequency 5 the prompt is due at plays 2, 7 and 12: at 7, (7 - 2) % 5 is 0. The
// zero test must stay ahead of the remainder, which would otherwise divide by zero.
bool RatingScreen::IsDue(int plays, int first, int frequency) {
  if (plays == first) return true;
  if (plays <= first) return false;
  if (frequency == 0) return false;
  if (frequency == -1) return true;
  // A stored frequency below -1 would make every remainder meaningless: never.
  if (frequency < 0) return false;
  return (plays - first) % frequency == 0;
}

void RatingScreen::CheckIfToShowScreen() {
  RatingScreen* screen = Instance();
  if (!screen) return;
  if (IsDue(NumberOfPlays(), First(), Frequency())) screen->ShowScreen();
}

void RatingScreen::ShowScreen() {
  if (!ShowRatingScreen()) return;
  Fade(1, true);
  visible_ = true;
  UpdateNumberOfTimeShown();
}

void RatingScreen::Hide() {
  Fade(0, false);
  visible_ = false;
}

// The count is compared after it is raised: with a maximum of 5, the fifth showing still appears
// and turns the switch off for later ones.
void RatingScreen::UpdateNumberOfTimeShown() {
  const int shown = NumberOfTimesShown() + 1;
  Store().SetInt(TIMES_SHOWN_KEY, shown);
  if (shown >= Max()) SetShowRatingScreen(false);
}

void RatingScreen::UpdateValues(int first, int frequency, int max) {
  Store().SetInt(FIRST_KEY, first);
  Store().SetInt(FREQUENCY_KEY, frequency);
  Store().SetInt(MAX_KEY, max);
}

void RatingScreen::ResetNumberOfPlay() { LocalSaved::SetNumberOfPlays(0); }
// Clears the count only; a switch already turned off stays off until SetShowRatingScreen(true).
void RatingScreen::ResetNumberOfTimeShown() { Store().DeleteKey(TIMES_SHOWN_KEY); }

void RatingScreen::OnClicked_RateUs() {
  SetShowRatingScreen(false);
  const std::string page = ServiceSettings::Get(ServiceSettings::STORE_PAGE_URL);
  if (page.empty())
    engine::Log::Warning("No address set for the store page");
  else
    engine::Application::OpenURL(page);
  Hide();
}

void RatingScreen::OnClicked_Exit() { Hide(); }

void RatingScreen::CountPlays(engine::Event<bool>& levelEnded, engine::Event<>& menuShown) {
  levelEnded_ = levelEnded.Subscribe([this](bool won) {
    if (!won) return;
    LocalSaved::SetNumberOfPlays(LocalSaved::NumberOfPlays() + 1);
    // Several wins before the menu lead to one check, made on the latest count.
    checkPending_ = true;
  });
  menuShown_ = menuShown.Subscribe([this] {
    if (!checkPending_) return;
    checkPending_ = false;
    CheckIfToShowScreen();
  });
}

// Input switches at once, ahead of the alpha, so a panel fading out no longer takes clicks. The
// running fade is stopped first, or two routines would write the same alpha. An inactive panel
// takes its end value directly.
void RatingScreen::Fade(float endAlpha, bool interactable) {
  if (auto* g = group.Get()) {
    g->interactable = interactable;
    g->blocksRaycasts = interactable;
  }
  StopAllRoutines();
  if (isActiveAndEnabled()) {
    StartRoutine(FadeRoutine(endAlpha));
  } else if (auto* g = group.Get()) {
    g->alpha = endAlpha;
  }
}

// Starts from the current alpha, so a fade interrupted halfway turns back without a jump. The
// clamp makes the last step land on endAlpha even when a long frame pushes t past 1; a fadeTime of
// 0 finishes in one step.
engine::Routine RatingScreen::FadeRoutine(float endAlpha) {
  const float start = group ? group->alpha : endAlpha;
  float t = 0;
  while (t < 1) {
    t += fadeTime > 0 ? engine::Time::deltaTime() / fadeTime : 1;
    if (auto* g = group.Get()) g->alpha = start + (endAlpha - start) * std::min(t, 1.0f);
    co_await engine::EndOfFrame{};
  }
}
