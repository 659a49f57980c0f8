#pragma once
// The playing field: builds the level and its squares and clue widgets from
// a picture, turns presses and drags on the squares into guesses, judges each
// guess, and reports it through onGuessSquare.
#include <memory>
#include <vector>

#include "core/level.h"
#include "core/level_state.h"
#include "core/square_sequence.h"
#include "engine/component.h"
#include "engine/event.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/template.h"
#include "engine/texture.h"
#include "helpers/game_types.h"
#include "helpers/object_pool.h"

class BoardSquare;
class RowHint;
class GameboardBackImage;
class GameBoardFullScreenTransitioner;
enum class BoardSquareSafeSpace : int32_t;

namespace engine {
class Image;
class Node;
}  // namespace engine

enum class PointerDirection : int32_t { stationary = 0, vertical = 1, horizontal = 2 };

class GameBoard : public engine::Component {
 public:
  using SquareGridRefs = std::vector<std::vector<engine::Ref<BoardSquare>>>;
  // isCorrectGuess, isGameFinished, completedLine, squareType (the square's solution).
  using GuessEvent = engine::Event<bool, bool, bool, SquareFill>;

  static constexpr int INITIAL_POOL_SIZE = 100;

  // Shared state: one board at a time.
  inline static engine::Ref<GameBoard> instance;
  inline static SquareFill squareFillActiveMode = SquareFill::Square;
  inline static engine::Vector2Int selectedSquarePosition;
  inline static engine::Vector2Int size;
  inline static engine::Vector2 squareSize;
  inline static Level level;

  static GameBoard* Instance() { return instance.Get(); }
  static engine::Image* BoardImage();
  // The event of the current board; a board must exist.
  static GuessEvent& OnGuessSquare();

  // Set while authoring, before the board's node is first activated.
  engine::SpritePtr background5;
  engine::SpritePtr background10;
  engine::SpritePtr background15;
  float hintSize = 0.1f;
  engine::Template<BoardSquare> squareTemplate;
  engine::Ref<engine::Node> squaresParent;
  engine::Ref<engine::Image> boardImage;
  engine::Ref<GameboardBackImage> backImage;
  engine::Template<RowHint> columnHintTemplate;
  engine::Ref<engine::Node> columnHintsParent;
  engine::Template<RowHint> rowHintTemplate;
  engine::Ref<engine::Node> rowHintsParent;
  engine::Ref<GameBoardFullScreenTransitioner> fullScreenTransitioner;

  GuessEvent onGuessSquare;

  void CreateLevel(const engine::TexturePtr& picture, PortraitSection section, bool addCrosses = false,
                   bool autoComplete = false, int randomKey = 0);
  void CreateLevel(const engine::TexturePtr& picture, bool addCrosses = false, bool autoComplete = false,
                   int randomKey = 0);
  void AddInitialMarkedCrosses(int levelIndex, float percentage);
  void SetBoard(const Level& level);
  void SetColumnsHints(const Level& level);
  void SetRowsHints(const Level& level);
  enum class HintAxis { Columns, Rows };
  void SetHints(const Level& level, HintAxis axis);
  void ResetBoard();
  void ClearBoard();

  // The level in play as a plain value; the board judges through it and draws from it.
  const LevelState& State() const { return state; }
  // For the level play controller: the level's identity, lives and hint mode.
  LevelState& EditState() { return state; }
  // Takes the marks, crosses, lives and hints of a stored state of this very
  // level (same size and solution) and draws them, without effects. False,
  // with the board as it was, when the state belongs to another level.
  bool RestoreState(const LevelState& saved);

  void OnPointerDown(BoardSquare* boardSquare, BoardSquareSafeSpace safeSpace);
  // From a square's press handler: the press of `pointerId` is what is being
  // dispatched, so pointer 0 went down this very frame.
  void OnPointerDown(BoardSquare* boardSquare, BoardSquareSafeSpace safeSpace, int pointerId);
  void OnPointerEnter(BoardSquare* boardSquare);
  BoardSquare* GetAutocorrectedSquare(BoardSquare* boardSquare, BoardSquareSafeSpace safeSpace);
  void GuessSquare(BoardSquare* boardSquare);
  void CancelDrag() { mouseDown = false; }

  const SquareGridRefs& Squares() const { return squares; }
  BoardSquare* SquareAt(int x, int y) const;
  const std::vector<SquareSequence>& RowSquareSequences() const { return rowSquareSequences; }
  const std::vector<SquareSequence>& ColumnSquareSequences() const { return columnSquareSequences; }
  const std::vector<engine::Ref<RowHint>>& RowHints() const { return rowHints; }
  const std::vector<engine::Ref<RowHint>>& ColumnHints() const { return columnHints; }
  int LevelSquareCount() const { return state.LevelSquareCount(); }
  int GuessedSquares() const { return state.GuessedSquares(); }
  bool AutoComplete() const { return state.autoComplete; }
  bool MouseDown() const { return mouseDown; }
  PointerDirection GetPointerDirection() const { return pointerDirection; }
  ObjectPool<BoardSquare>* SquarePool() const { return squarePool.get(); }

 protected:
  void Awake() override;
  void Update() override;
  void OnDisable() override;

 private:
  void BuildLevel(Level newLevel, bool addCrosses, bool autoComplete, int randomKey);
  void EnsurePool();
  void LeaveFullScreen();
  static void DestroyHints(std::vector<engine::Ref<RowHint>>& hints);
  // Shows what one guess did on the clue widgets, the back image and the squares.
  void ShowLine(const GuessOutcome::Line& line, engine::Vector2Int guessed);
  // Every square and clue as the state says, without effects.
  void DrawState();
  void Press(BoardSquare* boardSquare, BoardSquareSafeSpace safeSpace);

  SquareGridRefs squares;
  std::vector<SquareSequence> rowSquareSequences;
  std::vector<SquareSequence> columnSquareSequences;
  std::vector<engine::Ref<RowHint>> rowHints;
  std::vector<engine::Ref<RowHint>> columnHints;
  LevelState state;
  bool mouseDown = false;
  PointerDirection pointerDirection = PointerDirection::stationary;
  engine::Vector2 inputPosOnClick;
  std::unique_ptr<ObjectPool<BoardSquare>> squarePool;
};
