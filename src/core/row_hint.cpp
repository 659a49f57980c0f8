/*
 * Shows the run lengths of one clue as a row of labels and tracks which runs are finished.
 * SetNumbers builds the labels and resets the flags, SetHintFinished marks one run, and ClearHint
 * returns all of them to the open look. The finished flags are kept apart from the labels, so
 * IsCompleted does not depend on what is drawn. A separate routine pulses the background colour.
 */
#include "core/row_hint.h"

#include <algorithm>
#include <string>

#include "engine/log.h"
#include "engine/node.h"
#include "engine/time.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"

void RowHint::Start() {
  // The pulse starts from this colour and returns to it.
  if (const engine::Image* bg = background.Get()) defaultColor = bg->color;
}

void RowHint::SetNumbers(const SquareSequence& sequence, GameBoardSize boardSize) {
  // A widget is filled once per level; numbers left from an earlier call go first.
  for (auto& ref : hints_)
    if (engine::Label* label = ref.Get()) engine::Node::Destroy(label->node());
  hints_.clear();
  // Sized by the clue, not by the labels made, so runs can still be tracked when the template
  // yields no label.
  finishedHints_.assign(sequence.sequences.size(), false);
  hints_.reserve(sequence.sequences.size());
  // Any size other than 10x10 gets the 15x15 text size.
  const engine::Vector2 textSize = boardSize == GameBoardSize::s10x10 ? textSize10x10 : textSize15x15;
  bool first = true;
  for (const SquareSequence::Sequence& run : sequence.sequences) {
    engine::Label* label = numberTemplate.Instantiate(node());
    if (!label) {
      engine::Log::Error("RowHint has no number template", this);
      break;
    }
    // Taken from the first label before anything restyles it; ClearHint puts this colour and
    // weight back.
    if (first) {
      openTextColor_ = label->color;
      openTextBold_ = label->bold;
    }
    first = false;
    label->text = std::to_string(run.count);
    label->node()->rect.sizeDelta = textSize;
    label->node()->SetActive(true);
    hints_.emplace_back(label);
  }
}

void RowHint::SetHintFinished(int index) {
  if (index < 0 || index >= RunCount()) {
    engine::Log::Error("index outside of bounds: " + std::to_string(index), this);
    return;
  }
  // A run already marked keeps its look, so repeated calls are harmless.
  if (finishedHints_[static_cast<size_t>(index)]) return;
  // hints_ can be shorter than finishedHints_ when SetNumbers stopped early; the flag below is set
  // all the same.
  if (static_cast<size_t>(index) < hints_.size())
    if (engine::Label* label = hints_[static_cast<size_t>(index)].Get()) {
      label->color = completedTextColor;
      if (completedTextRegular) label->bold = false;
    }
  finishedHints_[static_cast<size_t>(index)] = true;
}

void RowHint::ClearHint() {
  std::fill(finishedHints_.begin(), finishedHints_.end(), false);
  for (auto& ref : hints_)
    if (engine::Label* label = ref.Get()) {
      label->color = openTextColor_;
      label->bold = openTextBold_;
    }
}

bool RowHint::IsCompleted() const {
  // With no runs this is true, so an empty clue counts as completed from the start.
  return std::all_of(finishedHints_.begin(), finishedHints_.end(), [](bool f) { return f; });
}

void RowHint::PlayCompletedAnimation() {
  // A second pulse takes over from one still running, so they never fight over the colour.
  pulse_.Stop();
  pulse_ = StartRoutine(CompletedAnimation());
}

engine::Routine RowHint::CompletedAnimation() {
  float elapsed = 0;
  while (elapsed < animationTime) {
    elapsed += engine::Time::deltaTime();
    // At t = 0.25 the colour is halfway to animationColor, at 0.75 halfway back. The cap at 1
    // makes the last step land exactly on defaultColor.
    const float t = animationTime > 0 ? std::min(1.f, elapsed / animationTime) : 1.f;
    const engine::Color c = t < 0.5f ? engine::Color::Lerp(defaultColor, animationColor, t / 0.5f)
                                     : engine::Color::Lerp(animationColor, defaultColor, (t - 0.5f) / 0.5f);
    if (engine::Image* bg = background.Get()) bg->color = c;
    co_await engine::NextFrame{};
  }
}
