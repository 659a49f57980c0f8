/*
 * Checks how a RowHint shows its clue numbers, marks them finished, reopens them and pulses its
 * background. Tests build their hints through Make, which fills a column template and runs one
 * frame so that the hint has started before it is examined. Finished runs are addressed by their
 * index in clue order and read back through colour, weight and completion. The frame loop is
 * initialised before and after each test, so none inherits a running animation.
 */
#include <gtest/gtest.h>

#include "board_test_support.h"
#include "engine/log.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"

namespace board_test {
namespace {

using engine::Color;
using engine::FrameLoop;

class RowHintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FrameLoop::InitForTests();
    parent = engine::Node::Create("Clues");
  }
  void TearDown() override { FrameLoop::InitForTests(); }

  RowHint* Make(std::vector<SquareSequence::Sequence> runs, GameBoardSize size = GameBoardSize::s10x10) {
    RowHint* hint = board_templates::ColumnClueTemplate().Instantiate(parent);
    SquareSequence sequence;
    for (auto r : runs) sequence.Add(r);
    hint->SetNumbers(sequence, size);
    FrameLoop::RunFrame();  // starts: takes the background's colour
    return hint;
  }
  static std::vector<std::string> Texts(const RowHint* hint) {
    std::vector<std::string> out;
    for (const auto& ref : hint->hints()) out.push_back(ref->text);
    return out;
  }

  engine::Node* parent = nullptr;
};

TEST_F(RowHintTest, NumbersInClueOrderInTheOpenColour) {
  // The second value of each pair is the run length, the number shown. The starts are out of order
  // here, so the result shows that numbers keep the order in which they were added.
  RowHint* hint = Make({{3, 1}, {0, 2}});
  EXPECT_EQ(Texts(hint), (std::vector<std::string>{"1", "2"}));
  const Color open = hint->hints()[0]->color;
  EXPECT_EQ(hint->hints()[1]->color, open);
  EXPECT_EQ(hint->hints()[0]->node()->parent(), hint->node());
  EXPECT_EQ(hint->hints()[1]->node()->SiblingIndex(), hint->hints()[0]->node()->SiblingIndex() + 1);
  EXPECT_EQ(hint->hints()[0]->node()->rect.sizeDelta, hint->textSize10x10);
  EXPECT_FALSE(hint->IsCompleted());
  RowHint* wide = Make({{0, 12}}, GameBoardSize::s15x15);
  EXPECT_EQ(Texts(wide), (std::vector<std::string>{"12"}));
  EXPECT_EQ(wide->hints()[0]->node()->rect.sizeDelta, wide->textSize15x15);
}

TEST_F(RowHintTest, FinishingARunGreysOnlyItsNumberOnce) {
  RowHint* hint = Make({{0, 1}, {2, 3}, {6, 2}});
  const Color open = hint->hints()[0]->color;
  hint->SetHintFinished(1);
  EXPECT_EQ(hint->hints()[0]->color, open);
  EXPECT_EQ(hint->hints()[1]->color, hint->completedTextColor);
  EXPECT_EQ(hint->hints()[2]->color, open);
  // Finishing the same run twice must leave the flags as they are.
  hint->SetHintFinished(1);
  EXPECT_EQ(hint->finishedHints(), (std::vector<bool>{false, true, false}));
  hint->SetHintFinished(0);
  hint->SetHintFinished(2);
  EXPECT_TRUE(hint->IsCompleted());
}

TEST_F(RowHintTest, FinishedNumbersDropToTheRegularWeightWhenTheTemplateAsks) {
  RowHint* hint = Make({{0, 1}, {2, 3}});
  ASSERT_TRUE(hint->completedTextRegular);
  ASSERT_TRUE(hint->hints()[0]->bold) << "open numbers are bold";
  hint->SetHintFinished(0);
  EXPECT_FALSE(hint->hints()[0]->bold);
  EXPECT_TRUE(hint->hints()[1]->bold);
  hint->ClearHint();
  EXPECT_TRUE(hint->hints()[0]->bold);

  RowHint* plain = Make({{0, 1}});
  // Changed after Make and still effective, because the setting is read when a run is finished.
  plain->completedTextRegular = false;
  plain->SetHintFinished(0);
  EXPECT_TRUE(plain->hints()[0]->bold) << "otherwise only the colour changes";
  EXPECT_EQ(plain->hints()[0]->color, plain->completedTextColor);
}

TEST_F(RowHintTest, ClearHintReopensEveryRun) {
  RowHint* hint = Make({{0, 1}, {2, 3}});
  const Color open = hint->hints()[0]->color;
  hint->SetHintFinished(0);
  hint->SetHintFinished(1);
  ASSERT_TRUE(hint->IsCompleted());
  hint->ClearHint();
  EXPECT_FALSE(hint->IsCompleted());
  EXPECT_EQ(hint->hints()[0]->color, open);
  EXPECT_EQ(hint->hints()[1]->color, open);
}

TEST_F(RowHintTest, ALineWithoutRunsShowsNothingAndIsComplete) {
  RowHint* hint = Make({});
  EXPECT_TRUE(hint->hints().empty());
  EXPECT_TRUE(hint->IsCompleted());
  // The hint's node may have other children, such as a background, so only labels are ruled out.
  for (const auto& child : hint->node()->children()) EXPECT_EQ(child->GetComponent<engine::Label>(), nullptr);
}

TEST_F(RowHintTest, IndexOutsideTheRunsIsAnErrorAndChangesNothing) {
  RowHint* hint = Make({{0, 1}});
  engine::Log::Capture log;
  // With one run the only valid index is 0, so these probe just past the end and just below the
  // start.
  hint->SetHintFinished(1);
  hint->SetHintFinished(-1);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "index outside of bounds: 1"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "index outside of bounds: -1"));
  EXPECT_FALSE(hint->IsCompleted());
}

TEST_F(RowHintTest, PulsePeaksHalfWayAndEndsOnTheDefaultColour) {
  RowHint* hint = Make({{0, 1}});
  hint->animationTime = 1;
  // The two colours differ only in red, so red shows the progress while green must stay at 1.
  hint->animationColor = {0, 1, 1, 1};
  hint->defaultColor = {1, 1, 1, 1};
  hint->PlayCompletedAnimation();  // first step: 1/60 s
  FrameLoop::RunFrames(29);        // 0.5 s
  const Color mid = hint->background->color;
  EXPECT_NEAR(mid.r, 0, 1e-3f);
  EXPECT_NEAR(mid.g, 1, 1e-3f);
  // Step 45 of 60 is half of the way back, so red has risen from 0 to 0.5. Twenty more frames make
  // 65 steps, safely past the end.
  FrameLoop::RunFrames(15);  // 0.75 s: on the way back
  EXPECT_NEAR(hint->background->color.r, 0.5f, 1e-2f);
  FrameLoop::RunFrames(20);
  EXPECT_EQ(hint->background->color, hint->defaultColor);
}

}  // namespace
}  // namespace board_test
