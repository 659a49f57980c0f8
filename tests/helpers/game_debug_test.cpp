/*
 * Checks the debug helper in three parts: log calls reach the engine log with the right level and
 * context, message builders name a type without its namespace, and the Show functions write
 * nothing. Log::Capture collects the lines written while it is alive, so it is created before the
 * calls under test.
 */
#include "helpers/game_debug.h"

#include <gtest/gtest.h>

#include "engine/component.h"
#include "engine/frame_loop.h"
#include "engine/log.h"
#include "engine/node.h"

using engine::LogLevel;

namespace game_debug_test {
struct GameBoard : engine::Component {};
struct SpecialBoard : GameBoard {};
template <typename T>
struct Box {};

TEST(GameDebug, WritesEachLevelWithItsContext) {
  engine::FrameLoop::InitForTests();
  engine::Node* node = engine::Node::Create("Services");
  engine::Log::Capture log;
  GameDebug::Log("one");
  GameDebug::LogWarning("two", node);
  GameDebug::LogError("three");
  GameDebug::LogGreen(42);
  // Stops the test here if a line is missing, because the checks below index into the list.
  ASSERT_EQ(log.Lines().size(), 4u);
  EXPECT_EQ(log.Lines()[0].level, LogLevel::Info);
  EXPECT_EQ(log.Lines()[1].level, LogLevel::Warning);
  EXPECT_EQ(log.Lines()[1].context, "Services");
  EXPECT_EQ(log.Lines()[2].level, LogLevel::Error);
  EXPECT_EQ(log.Lines()[3].level, LogLevel::Info);
  EXPECT_EQ(log.Lines()[3].text, "42");
}

TEST(GameDebug, MessagesNameThePlainTypeName) {
  GameBoard* board = nullptr;
  EXPECT_EQ(GameDebug::ComponentNotFoundMessage(GameBoard{}), "GameBoard component not found.");
  EXPECT_EQ(GameDebug::InstanceNotFoundMessage(GameBoard{}), "GameBoard instance was not found in the scene.");
  // The name comes from the pointer's declared type, so a null pointer is fine.
  EXPECT_EQ(GameDebug::NullReferenceError(board), "GameBoard is null.");
  // Only the outer namespace is dropped. Cutting at the last "::" instead would leave
  // "GameBoard>".
  EXPECT_EQ(GameDebug::TypeName(typeid(game_debug_test::Box<GameBoard>)), "Box<game_debug_test::GameBoard>");

  game_debug_test::SpecialBoard special;
  const GameBoard* script = &special;
  // Here the name comes from the object's actual type, SpecialBoard, and not from the declared
  // GameBoard.
  EXPECT_EQ(GameDebug::ScriptWillNotWorkMessage(script), "<b>SpecialBoard will not work.</b>");
  // The type is spelled out because nullptr gives nothing to deduce it from; with no object the
  // message is empty.
  EXPECT_EQ(GameDebug::ScriptWillNotWorkMessage<GameBoard>(nullptr), "");
}

TEST(GameDebug, ShowErrorsReportNothing) {
  engine::Log::Capture log;
  GameDebug::ShowComponentNotFoundError(GameBoard{});
  GameDebug::ShowInstanceNotFoundError(GameBoard{}, "message", nullptr);
  GameDebug::ShowNullReferenceError(GameBoard{}, 1);
  EXPECT_TRUE(log.Lines().empty());
}

}  // namespace game_debug_test
