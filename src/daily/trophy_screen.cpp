/*
 * Lists the won trophies in month order and plays an entrance for those not seen yet. UpdateScreen
 * walks the months up to today and has CreateTrophyItem add the ones missing from the list, so it
 * can run again on each opening. Pictures beyond the first screenful wait in a queue that Update
 * empties a few at a time. A trophy's new mark is read before TrophyItem::Init, because Init
 * clears it.
 */
#include "daily/trophy_screen.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "daily/daily_challenges_menu_ui.h"
#include "daily/trophy_resoruces.h"
#include "engine/application.h"
#include "engine/node.h"
#include "engine/platform.h"
#include "engine/time.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "galleries/main_menu_ui.h"
#include "helpers/easing_function.h"
#include "helpers/game_clock.h"
#include "localization/translation_manager.h"
#include "ui/sfx.h"

// --- TrophyItem ---------------------------------------------------------------

std::string TrophyItem::MonthText(DailyChallenges::DateTime month) {
  return TranslationManager::GetText("month-" + std::to_string(static_cast<unsigned>(month.month()))) + " " +
         std::to_string(static_cast<int>(month.year()));
}

void TrophyItem::Init(DailyChallenges::DateTime month, bool showPicture) {
  month_ = month;
  // Kept in a local because the mark is cleared a few lines below, while the chip and the entrance
  // both depend on its earlier value.
  const bool isNew = DailyChallenges::IsNewTrophy(month);
  if (engine::Node* chip = newChip.Get()) chip->SetActive(isNew);
  if (isNew) {
    // Seen from now on, whatever happens to the animation.
    DailyChallenges::SetNewTrophy(month, false);
    playedEntrance = true;
    StartRoutine(NewTrophyAnimation());
  }
  if (showPicture) ShowPicture();
  const std::string text = MonthText(month);
  if (engine::Label* label = monthText.Get()) label->text = text;
  node()->SetName(text);
}

void TrophyItem::ShowPicture() {
  if (engine::Image* image = trophyImage.Get()) image->sprite = TrophyResoruces::GetTrophySprite(month_, true);
}

// Hides the picture for 0.4 seconds, then shrinks the whole item from the screen's centre at five
// times its size into its place over 0.3 seconds.
engine::Routine TrophyItem::NewTrophyAnimation() {
  if (engine::Image* image = trophyImage.Get()) image->node()->SetActive(false);
  co_await engine::Seconds{0.4f};
  if (engine::Image* image = trophyImage.Get()) image->node()->SetActive(true);

  engine::Node* n = node();
  // Read after the wait, so the flight ends where the item stands by then, not where it was
  // created.
  const engine::Vector2 rememberedPosition = n->rect.anchoredPosition;
  const engine::Vector2 rememberedScale = n->rect.scale;
  // The screen's centre, in the item's parent's units.
  engine::Vector2 centre = rememberedPosition;
  if (engine::Platform* platform = engine::Application::PlatformImpl()) {
    const engine::Vector2Int screen = platform->ScreenSize();
    const engine::Vector2 half{static_cast<float>(screen.x / 2), static_cast<float>(screen.y / 2)};
    const engine::Vector2 world = n->WorldPosition();
    const engine::Vector2 scale = n->parent() ? n->parent()->WorldTransform().scale : engine::Vector2{1, 1};
    // The offset is measured in world units and divided by the parent's scale: 300 units away
    // under a scale of 2 is 150 in anchoredPosition. A scale of 0 counts as 1 to avoid dividing by
    // zero.
    centre = rememberedPosition + engine::Vector2{(half.x - world.x) / (scale.x == 0 ? 1 : scale.x),
                                                  (half.y - world.y) / (scale.y == 0 ? 1 : scale.y)};
  }
  const engine::Vector2 startScale = rememberedScale * 5.f;
  constexpr float DURATION = 0.3f;
  bool burst = false;
  float counter = 0;
  while (counter < DURATION) {
    counter += engine::Time::deltaTime();
    // The last frame usually passes DURATION: 0.32 / 0.3 cubed is about 1.21, and without the
    // clamp the item would overshoot its place.
    const float e = std::clamp(EasingFunction::EaseInCubic(0, 1, counter / DURATION), 0.f, 1.f);
    n->rect.anchoredPosition = centre + (rememberedPosition - centre) * e;
    n->rect.scale = startScale + (rememberedScale - startScale) * e;
    // The cubic curve passes 0.85 at about 95% of the time, so particles and sounds come just
    // before the landing. The last step has e = 1, so even one long frame triggers them, and the
    // flag keeps them to one time.
    if (!burst && e > 0.85f) {
      burst = true;
      if (newTrophyParticles) ParticleImage::Instantiate(newTrophyParticles, n->WorldPosition(), n);
      SFX::Play("unlock-trophy");
      SFX::Play("add-painting-hit");
    }
    co_await engine::NextFrame{};
  }
  n->rect.anchoredPosition = rememberedPosition;
  n->rect.scale = rememberedScale;
}

// --- TrophyScreen ---------------------------------------------------------------

void TrophyScreen::Start() {
  trophiesEarnedList.clear();
  UpdateScreen();
  started_ = true;
  if (engine::Button* b = closeButton.Get()) {
    closeToken_ = b->onClick.Add([this] {
      // The main menu comes back only when no daily challenges popup is there to return to.
      if (!DailyChallengesMenuUI::ActiveInstance) MainMenuUI::SetVisible(true);
      Close();
    });
  }
}

void TrophyScreen::OnEnable() {
  PopupScreen::OnEnable();
  // Before Start has run, the first fill is left to it. Later openings pick up trophies won in the
  // meantime.
  if (started_) UpdateScreen();
}

void TrophyScreen::OnDestroy() {
  if (engine::Button* b = closeButton.Get()) b->onClick.Remove(closeToken_);
}

void TrophyScreen::UpdateScreen() {
  const DailyChallenges::DateTime today = GameClock::Today();
  // The loop has no fixed length: it ends at the first month that lies after today.
  for (int m = 0;; ++m) {
    const DailyChallenges::DateTime month = DailyChallenges::MonthAt(m);
    if (month > today) break;
    // The contains test keeps a repeated UpdateScreen from listing a month twice.
    if (DailyChallenges::HasWonTrophyForMonth(month) && !trophiesEarnedList.contains(m)) CreateTrophyItem(month);
  }
  if (engine::Node* none = noTrophyImage.Get()) none->SetActive(trophiesEarnedList.empty());
}

void TrophyScreen::CreateTrophyItem(DailyChallenges::DateTime month) {
  engine::Node* parent = trophiesParent.Get();
  TrophyItem* item = trophyPrefab.Instantiate(parent ? parent : node());
  if (!item) return;
  const int index = DailyChallenges::GetMonthsFromStartDate(month);
  // The item enters the map before its position is computed. With months 2 and 9 listed, month 5
  // lands between them and gets sibling index 1.
  trophiesEarnedList[index] = item;
  // The list stays in month order.
  item->node()->SetSiblingIndex(static_cast<int>(std::distance(trophiesEarnedList.begin(), trophiesEarnedList.find(index))));
  // A new trophy's entrance needs its picture; so does the first screenful.
  const bool now = DailyChallenges::IsNewTrophy(month) || static_cast<int>(trophiesEarnedList.size()) <= picturesAtOnce;
  // Init marks a new trophy as seen, so `now` has to be worked out before this call.
  item->Init(month, now);
  if (!now) pendingPictures_.emplace_back(item);
}

void TrophyScreen::Update() {
  int shown = 0;
  while (!pendingPictures_.empty() && shown < picturesPerFrame) {
    // An item destroyed while waiting gives null and is just dropped from the queue. With 30
    // trophies, none new, 15 wait and are served 6, 6 and 3 over three frames.
    if (TrophyItem* item = pendingPictures_.front().Get()) item->ShowPicture();
    pendingPictures_.erase(pendingPictures_.begin());
    ++shown;
  }
}
