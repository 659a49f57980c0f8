/*
 * Waits for a game to start and, on a daily puzzle with no stored flag, pauses it and fades the
 * introduction in. Play resumes the game, stores the flag and fades out. Since only Play writes
 * the flag, leaving before the button is pressed means the introduction can show again.
 */
#include "daily/daily_challenge_introduction.h"

#include <algorithm>

#include "core/level_manager.h"
#include "engine/key_value_store.h"
#include "engine/time.h"
#include "engine/ui/button.h"
#include "engine/ui/fade_group.h"
#include "helpers/game_types.h"

void DailyChallengeIntroduction::Start() {
  startToken_ = LevelManager::onStartGame.Add([this] { ShowIntroductionIfNeeded(); });
  subscribed_ = true;
  if (engine::Button* b = playButton.Get()) playToken_ = b->onClick.Add([this] { Play(); });
}

void DailyChallengeIntroduction::OnDestroy() {
  Unsubscribe();
  if (engine::Button* b = playButton.Get()) b->onClick.Remove(playToken_);
}

void DailyChallengeIntroduction::Unsubscribe() {
  if (subscribed_) LevelManager::onStartGame.Remove(startToken_);
  subscribed_ = false;
}

void DailyChallengeIntroduction::ShowIntroductionIfNeeded() {
  if (engine::KeyValueStore::Current().GetInt(SHOWN, 0) == 1) return;
  if (LevelManager::currentGameMode != GameMode::DailyChallenge) return;
  LevelManager::PauseGame();
  // One showing per component: later game starts no longer reach it.
  Unsubscribe();
  // Two running fades would both write alpha, so the old one is stopped first.
  fade_.Stop();
  fade_ = StartRoutine(Fade(1, true));
}

void DailyChallengeIntroduction::Play() {
  LevelManager::ResumeGame();
  auto& store = engine::KeyValueStore::Current();
  store.SetInt(SHOWN, 1);
  store.Save();
  fade_.Stop();
  fade_ = StartRoutine(Fade(0, false));
}

engine::Routine DailyChallengeIntroduction::Fade(float endAlpha, bool interactable) {
  engine::FadeGroup* g = group.Get();
  if (!g) co_return;
  g->interactable = interactable;
  g->blocksRaycasts = interactable;
  // Starting from the current alpha lets a fade take over from an interrupted one: stopped at 0.4,
  // it goes from 0.4 to 0 without a jump.
  const float start = g->alpha;
  float t = 0;
  while (t < 1) {
    co_await engine::EndOfFrame{};
    // The group may be destroyed during the wait, so it is tested again each frame.
    if (!group) co_return;
    // With fadeTime 0.5 and frames of 0.125 s, t grows by 0.25 and the fade takes four frames. A
    // fadeTime of 0 finishes in one.
    t += fadeTime > 0 ? engine::Time::deltaTime() / fadeTime : 1;
    group->alpha = start + (endAlpha - start) * std::min(t, 1.f);
  }
}

void DailyChallengeIntroduction::DeleteShownFlag() { engine::KeyValueStore::Current().DeleteKey(SHOWN); }
