#pragma once
// The clue of one row or column beside the board: one number per run, in
// clue order. Finished runs grey out; a completed line pulses its background.
// Rows and columns share the class; the template decides the stacking.
#include <cstdint>
#include <vector>

#include "core/square_sequence.h"
#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/template.h"

namespace engine {
class Image;
class Label;
}  // namespace engine

enum class GameBoardSize : int32_t { s10x10 = 0, s15x15 = 1 };

class RowHint : public engine::Component {
 public:
  // Set while authoring.
  engine::Template<engine::Label> numberTemplate;
  engine::Ref<engine::Image> background;
  float animationTime = 1.f;
  engine::Color completedTextColor{0.5f, 0.5f, 0.5f, 1};
  // Finished numbers also drop to the regular weight, so they differ from open
  // ones by more than colour. Off unless the template asks for it.
  bool completedTextRegular = false;
  engine::Color animationColor{0, 1, 1, 1};
  engine::Vector2 textSize10x10{40, 40};
  engine::Vector2 textSize15x15{30, 30};
  // The background's colour, taken when the widget starts.
  engine::Color defaultColor = engine::Color::Clear();

  void SetNumbers(const SquareSequence& sequence, GameBoardSize boardSize);
  void SetHintFinished(int index);
  void ClearHint();
  void PlayCompletedAnimation();
  // Every run finished; true for a line without runs.
  bool IsCompleted() const;

  engine::Routine CompletedAnimation();

  const std::vector<engine::Ref<engine::Label>>& hints() const { return hints_; }
  const std::vector<bool>& finishedHints() const { return finishedHints_; }
  int RunCount() const { return static_cast<int>(finishedHints_.size()); }
  bool IsFinished(int index) const {
    return index >= 0 && index < RunCount() && finishedHints_[static_cast<size_t>(index)];
  }

 protected:
  void Start() override;

 private:
  std::vector<engine::Ref<engine::Label>> hints_;
  std::vector<bool> finishedHints_;
  engine::Color openTextColor_ = engine::Color::Black();
  bool openTextBold_ = false;
  engine::RoutineHandle pulse_;
};
