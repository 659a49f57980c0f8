/*
 * Checks how the object pool fills, hands out, takes back and loses its copies. The fixture's
 * template counts the copies it makes, which shows whether the pool reused one or created another.
 * Get hands out copies from the pool index onwards, and Reset switches the copies off and sets the
 * index back to 0. Destroyed copies drop out after a frame has run, and the index has to follow.
 */
#include "helpers/object_pool.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/component.h"
#include "engine/frame_loop.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/object.h"
#include "engine/template.h"

using engine::FrameLoop;
using engine::Node;

namespace {

struct PooledSquare : engine::Component {};

class ObjectPoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FrameLoop::InitForTests();
    parent = Node::Create("Board");
    // The template holds the fixture's this pointer, so it must not be used after the test has
    // ended.
    squareTemplate = engine::Template<PooledSquare>([this](Node* p) {
      ++made;
      return Node::Create("Square", p)->AddComponent<PooledSquare>();
    });
  }

  Node* parent = nullptr;
  int made = 0;
  engine::Template<PooledSquare> squareTemplate;
};

}  // namespace

TEST_F(ObjectPoolTest, GrowsOnlyWhenAPuzzleNeedsMoreCopies) {
  ObjectPool<PooledSquare> pool(100, squareTemplate, parent);
  EXPECT_EQ(made, 100);
  EXPECT_EQ(parent->childCount(), 100u);

  auto big = pool.Get(225);  // a 15 x 15 board
  // 100 copies existed already, so the request for 225 makes just the missing 125.
  EXPECT_EQ(made, 225);
  ASSERT_EQ(big.size(), 225u);
  // A set drops duplicates, so its size proves that no copy was handed out twice.
  EXPECT_EQ(std::set<PooledSquare*>(big.begin(), big.end()).size(), 225u);
  for (auto* s : big) EXPECT_FALSE(s->node()->activeSelf());

  pool.Reset();
  auto small = pool.Get(100);
  EXPECT_EQ(made, 225);
  // After the reset the same copies come back in the same order, from the front.
  EXPECT_EQ(std::vector<PooledSquare*>(big.begin(), big.begin() + 100), small);
}

TEST_F(ObjectPoolTest, ConsecutiveGetsHandOutTheFollowingCopies) {
  ObjectPool<PooledSquare> pool(10, squareTemplate, parent);
  auto first = pool.Get(3);
  auto second = pool.Get(3);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(first[i], pool.At(i));
    EXPECT_EQ(second[i], pool.At(i + 3));
  }
  EXPECT_EQ(pool.PoolIndex(), 6);
}

TEST_F(ObjectPoolTest, ResetDeactivatesEveryCopy) {
  ObjectPool<PooledSquare> pool(6, squareTemplate, parent);
  for (auto* s : pool.Get(2)) s->node()->SetActive(true);
  pool.At(5)->node()->SetActive(true);  // never handed out, switched on by someone
  pool.Reset();
  for (size_t i = 0; i < pool.Count(); ++i) EXPECT_FALSE(pool.At(i)->node()->activeSelf()) << i;
  EXPECT_EQ(pool.PoolIndex(), 0);
}

TEST_F(ObjectPoolTest, DestroyedCopiesLeaveThePool) {
  ObjectPool<PooledSquare> pool(10, squareTemplate, parent);
  auto handed = pool.Get(4);
  for (auto* s : handed) s->node()->SetActive(true);

  Node::Destroy(handed[1]->node());  // handed out
  FrameLoop::RunFrame();
  // Losing a handed-out copy moves the index from 4 to 3 along with the count. With the index left
  // at 4, the next Get would skip a free copy.
  EXPECT_EQ(pool.PoolIndex(), 3);
  EXPECT_EQ(pool.Count(), 9u);
  EXPECT_EQ(pool.At(1), handed[2]);

  Node::Destroy(pool.At(6)->node());  // free, never switched on
  FrameLoop::RunFrame();
  // Asking for zero copies hands out nothing and leaves the index alone. The destroyed copy lay
  // behind the index, so just the count drops, from 9 to 8.
  EXPECT_TRUE(pool.Get(0).empty());
  EXPECT_EQ(pool.PoolIndex(), 3);
  EXPECT_EQ(pool.Count(), 8u);

  // The rest are still there and usable.
  pool.Reset();
  auto all = pool.Get(8);
  for (auto* s : all) ASSERT_NE(s, nullptr);
  // The eight survivors covered the request, so the template was not called again.
  EXPECT_EQ(made, 10);
}

TEST_F(ObjectPoolTest, CopiesMayOutliveThePool) {
  // Refs turn empty when their object is destroyed, so they can be checked after the parent takes
  // the copies with it.
  std::vector<engine::Ref<PooledSquare>> handed;
  {
    ObjectPool<PooledSquare> pool(3, squareTemplate, parent);
    for (auto* s : pool.Get(3)) {
      s->node()->SetActive(true);
      handed.emplace_back(s);
    }
  }
  engine::Log::Capture log;
  for (const auto& s : handed) EXPECT_TRUE(s.Get()) << "a copy stays in the scene without its pool";
  Node::Destroy(parent);
  FrameLoop::RunFrame();  // the copies' destroy handlers find no pool and leave it alone
  for (const auto& s : handed) EXPECT_FALSE(s.Get());
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
  EXPECT_EQ(made, 3);
}

TEST_F(ObjectPoolTest, ATemplateThatMakesNothingIsLoggedNotFatal) {
  engine::Log::Capture log;
  ObjectPool<PooledSquare> pool(2, engine::Template<PooledSquare>(), parent);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "template made no copy"));
  // The result is an empty list, not five null entries.
  EXPECT_TRUE(pool.Get(5).empty());
}
