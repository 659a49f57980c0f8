#pragma once
// One cell of the board: knows its solution, shows what was revealed, plays
// the right and wrong effects, and turns pointer events into calls on the
// board, classifying a press by how close it landed to the square's edges.
#include <cstdint>

#include "core/level_state.h"
#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/pointer_events.h"
#include "engine/routine.h"
#include "engine/texture.h"
#include "helpers/game_types.h"

class GameBoard;

namespace engine {
class Image;
}

// Edge zones of a press, as a bit set. At most one of Left/Right and one of Top/Bottom.
enum class BoardSquareSafeSpace : int32_t { None = 0, Top = 1, Bottom = 2, Left = 4, Right = 8 };

constexpr BoardSquareSafeSpace operator|(BoardSquareSafeSpace a, BoardSquareSafeSpace b) {
  return static_cast<BoardSquareSafeSpace>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
constexpr bool HasSafeSpace(BoardSquareSafeSpace set, BoardSquareSafeSpace s) {
  return (static_cast<int32_t>(set) & static_cast<int32_t>(s)) != 0;
}

class BoardSquare : public engine::Component, public engine::IPointerDownHandler, public engine::IPointerEnterHandler {
 public:
  static constexpr float WRONG_GUESS_TIME = 2.f;
  static constexpr float SQUARE_ANIMATION_TIME = 0.25f;
  static constexpr engine::Color WRONG_COLOR{1, 0, 0, 1};

  // The cell's solution, set by the board.
  SquareFill fill = SquareFill::Square;
  bool guessed = false;
  bool locked = false;
  engine::Vector2Int position;
  engine::Ref<GameBoard> gameBoard;

  // Set while authoring.
  engine::Color squareColor = engine::Color::Black();
  engine::Color squareAnimColor = engine::Color::White();
  engine::Color crossColor{0.5f, 0.5f, 0.5f, 1};
  // A wrong guess starts in this colour and fades to the revealed one.
  engine::Color wrongColor = WRONG_COLOR;
  // Optional picture under the mark: a wrong guess lights it in
  // wrongWashColor, fading out with the mark's red.
  engine::Ref<engine::Image> wrongWash;
  engine::Color wrongWashColor = engine::Color::Clear();
  float safeSpacePercentage = 0.2f;
  engine::Ref<engine::Image> image;
  engine::SpritePtr squareMark;
  engine::SpritePtr crossMark;

  engine::Image* Image() const { return image.Get(); }
  engine::Color Color() const { return crossColor; }

  void OnPointerDown(const engine::PointerEventData& e) override;
  void OnPointerEnter(const engine::PointerEventData& e) override;
  // Classifies the press position against the edge zones.
  void IsInputInsideSafeSpace(const engine::PointerEventData& e, BoardSquareSafeSpace& safeSpace) const;
  // The same for a point given as fractions of the square (0 left/bottom, 1 right/top).
  static BoardSquareSafeSpace SafeSpaceAt(float u, float v, float p);

  void SetSquareFill(SquareFill value) { fill = value; }
  // Reveals the square (it always shows its solution); true when the guess matched.
  bool GuessSquareFill(SquareFill guess);
  void ClearSquare();
  // Draws a mark of the level's state. Animated, a right fill fades in and a
  // wrong guess fades from red; otherwise the square shows its final look at
  // once (a resumed level). Unknown leaves the square unrevealed.
  void ShowMark(SquareMark mark, bool animate);
  SquareMark Mark() const { return mark_; }

  engine::Routine WrongGuessAnimation();
  engine::Routine SquareAnimation();

  // The colour the picture shows now.
  engine::Color CurrentColor() const;

 private:
  void SetImageColor(engine::Color c);
  SquareMark mark_ = SquareMark::Unknown;
  void SetWashColor(engine::Color c);
  engine::Color RevealedColor() const { return fill == SquareFill::Cross ? crossColor : squareColor; }
};
