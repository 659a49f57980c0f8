/*
 * Fills the achievements list and shows a toast for each new unlock. Both the screen and the toast
 * listen to LocalAchievementsService::onUnlocked: the screen rebuilds its rows from the stored
 * unlocks and the counters, while the toast queues the id and plays the queue one at a time in a
 * routine. Each listener keeps its token and removes its handler in OnDestroy, because the
 * handlers capture this.
 */
#include "galleries/achievements_screen.h"

#include <algorithm>
#include <string>

#include "engine/node.h"
#include "engine/time.h"
#include "engine/ui/button.h"
#include "engine/ui/fade_group.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "galleries/achievements_service.h"
#include "localization/translation_manager.h"

namespace {
// A missing translation shows the fallback instead of a blank label.
std::string TextOr(std::string_view id, std::string_view fallback) {
  std::string text = TranslationManager::GetText(id);
  return text.empty() ? std::string(fallback) : text;
}
// A bar's fill stretches over its share of the track, so its rounded ends stay round.
void SetBar(engine::Image* fill, float share) {
  engine::LayoutRect& rect = fill->node()->rect;
  rect.anchorMin = {0, 0};
  // The fill's right edge is anchored at the share of the track's width: 37 of 50 gives 0.74.
  // Clamping keeps the bar inside the track.
  rect.anchorMax = {std::clamp(share, 0.f, 1.f), 1};
  // With no extra size or offset, the anchors alone decide the fill's extent.
  rect.sizeDelta = {0, 0};
  rect.anchoredPosition = {0, 0};
  // Nothing at all, rather than a sliver of rounded ends.
  fill->SetEnabled(share > 0);
}
}  // namespace

void AchievementRow::Show(const Achievement& achievement, bool unlocked, std::optional<int> value) {
  unlocked_ = unlocked;
  if (auto* d = disc.Get()) d->color = unlocked ? unlockedDisc : lockedDisc;
  if (auto* i = icon.Get()) {
    i->color = unlocked ? unlockedIcon : lockedIcon;
    // The counter's enum value is the index into icons, so the order of the pictures must follow
    // AchievementCounter, with None at 0. A kind without a picture keeps the sprite it has.
    const auto kind = static_cast<size_t>(achievement.counter);
    if (kind < icons.size() && icons[kind]) i->sprite = icons[kind];
  }
  if (auto* n = nameText.Get()) {
    n->text = TextOr(achievement.titleId, achievement.name);
    n->color = unlocked ? unlockedName : lockedName;
  }
  if (auto* d = descriptionText.Get()) {
    d->text = TextOr(achievement.descriptionId, "");
    d->color = unlocked ? unlockedDescription : lockedDescription;
  }
  if (auto* c = check.Get()) c->SetActive(unlocked);
  // Progress is for locked rows with a counter; the daily reward has none and shows no bar.
  const bool counted = !unlocked && value.has_value();
  if (auto* p = progress.Get()) p->SetActive(counted);
  if (counted) {
    // A count past the threshold can belong to a row still locked, for example when its report was
    // refused. 60 of 50 then reads "50 / 50".
    const int shown = std::clamp(*value, 0, achievement.threshold);
    if (auto* f = progressFill.Get())
      SetBar(f, static_cast<float>(shown) / static_cast<float>(std::max(1, achievement.threshold)));
    if (auto* t = progressText.Get()) t->text = std::to_string(shown) + " / " + std::to_string(achievement.threshold);
  }
}

void AchievementsScreen::Start() {
  if (auto* b = closeButton.Get()) closeToken_ = b->onClick.Add([this] { Close(); });
  // An unlock while the screen is open shows in it at once.
  unlockToken_ = LocalAchievementsService::onUnlocked.Add([this](const std::string&) { Refresh(); });
  Refresh();
}

void AchievementsScreen::OnDestroy() {
  if (auto* b = closeButton.Get()) b->onClick.Remove(closeToken_);
  LocalAchievementsService::onUnlocked.Remove(unlockToken_);
}

// Rebuilds the whole list, so it can be called at any time. Unlocks come from the store and not
// from the list AchievementsInterface loaded, so they show even when signed out.
void AchievementsScreen::Refresh() {
  engine::Node* parent = rowsParent.Get();
  if (!parent) return;
  // Only the rows: the list's own pictures stay.
  for (const auto& child : parent->children())
    if (child->GetComponent<AchievementRow>()) engine::Node::Destroy(child.get());
  unlockedCount_ = 0;
  for (const Achievement& a : Achievements::All()) {
    AchievementRow* row = rowTemplate.Instantiate(parent);
    const bool unlocked = LocalAchievementsService::IsUnlocked(a.id);
    unlockedCount_ += unlocked ? 1 : 0;
    if (row) row->Show(a, unlocked, Achievements::CounterValue(a.counter));
  }
  const int total = static_cast<int>(Achievements::COUNT);
  if (auto* s = summaryText.Get()) {
    std::string text = TranslationManager::GetText("achievements-unlocked-count", "$", {unlockedCount_, total});
    // Used when the translation is missing: "3 of 22 unlocked".
    s->text = text.empty() ? std::to_string(unlockedCount_) + " of " + std::to_string(total) + " unlocked" : text;
  }
  if (auto* f = summaryFill.Get()) SetBar(f, static_cast<float>(unlockedCount_) / static_cast<float>(total));
}

void AchievementToast::Awake() {
  token_ = LocalAchievementsService::onUnlocked.Add([this](const std::string& id) { Show(id); });
  if (auto* c = card.Get()) c->SetActive(false);
}

void AchievementToast::OnDestroy() { LocalAchievementsService::onUnlocked.Remove(token_); }

void AchievementToast::Show(const std::string& id) {
  queue_.push_back(id);
  // While a toast is playing, the running loop picks up the new id itself; a second routine would
  // fight over the same card.
  if (!showing_) StartRoutine(Play());
}

engine::Routine AchievementToast::Play() {
  showing_ = true;
  while (!queue_.empty()) {
    // Copied, because pop_front destroys the element it came from.
    const std::string id = queue_.front();
    queue_.pop_front();
    const Achievement* a = Achievements::ById(id);
    if (auto* n = nameText.Get()) n->text = a ? TextOr(a->titleId, a->name) : id;
    engine::Node* c = card.Get();
    engine::FadeGroup* group = c ? c->GetComponent<engine::FadeGroup>() : nullptr;
    if (c) c->SetActive(true);
    // Unscaled: a popup that pauses the game must not hold the toast.
    for (float t = 0; t < FADE_TIME; t += engine::Time::unscaledDeltaTime()) {
      // At 0.06 of the 0.24 seconds the card is a quarter visible.
      if (group) group->alpha = t / FADE_TIME;
      co_await engine::NextFrame{};
    }
    // The loop ends before setting full opacity, so it is set here.
    if (group) group->alpha = 1;
    // With both fades a toast takes about 2.98 seconds, and queued ones wait that long each.
    co_await engine::RealSeconds{SHOW_TIME};
    for (float t = 0; t < FADE_TIME; t += engine::Time::unscaledDeltaTime()) {
      if (group) group->alpha = 1 - t / FADE_TIME;
      co_await engine::NextFrame{};
    }
    if (c) c->SetActive(false);
  }
  showing_ = false;
}
