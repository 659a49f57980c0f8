/*
 * Checks the two ways to reach a single shared component. A Singleton has to be added to a node by
 * hand, and the newest one awake is the instance. An AutoInstanstiate creates itself on the first
 * Instance call, on the persistent HelperObject node, which it also remakes when needed.
 */
#include <gtest/gtest.h>

#include "engine/component.h"
#include "engine/frame_loop.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "helpers/auto_instanstiate.h"
#include "helpers/helper_object.h"
#include "helpers/singleton.h"

using engine::FrameLoop;
using engine::Node;
using engine::SceneManager;

namespace {

struct FontCatalog : Singleton<FontCatalog> {};

// Counts its Awake calls, so a test can tell that the instance was woken exactly once.
struct Runner : AutoInstanstiate<Runner> {
  int awakes = 0;

 protected:
  void Awake() override { ++awakes; }
};

class SingletonsTest : public ::testing::Test {
 protected:
  void SetUp() override { FrameLoop::InitForTests(); }
};

}  // namespace

TEST_F(SingletonsTest, TheLastCreatedSingletonIsTheInstance) {
  auto* first = Node::Create("A")->AddComponent<FontCatalog>();
  EXPECT_EQ(FontCatalog::Instance(), first);
  auto* second = Node::Create("B")->AddComponent<FontCatalog>();
  EXPECT_EQ(FontCatalog::Instance(), second);
  // One created on an inactive node counts once it wakes.
  Node* sleeping = Node::Create("C");
  sleeping->SetActive(false);
  auto* third = sleeping->AddComponent<FontCatalog>();
  // Adding the component is not enough: on an inactive node it has not woken yet, so the second
  // one stays the instance.
  EXPECT_EQ(FontCatalog::Instance(), second);
  sleeping->SetActive(true);
  EXPECT_EQ(FontCatalog::Instance(), third);
}

TEST_F(SingletonsTest, HelperObjectIsPersistentAndNamed) {
  Node* helper = HelperObject::MainObject();
  EXPECT_EQ(helper->name(), "HelperObject");
  EXPECT_EQ(helper->parent(), SceneManager::PersistentRoot());
  EXPECT_EQ(HelperObject::MainObject(), helper);
}

TEST_F(SingletonsTest, AutoInstanceSurvivesSceneLoadsAndIsRemadeWhenDestroyed) {
  SceneManager::Register("HelpersTestScene", [] { Node::Create("Thing"); });
  Runner* runner = Runner::Instance();
  ASSERT_NE(runner, nullptr);
  EXPECT_EQ(runner->node(), HelperObject::MainObject());
  EXPECT_EQ(runner->awakes, 1);

  ASSERT_TRUE(SceneManager::LoadImmediate("HelpersTestScene"));
  EXPECT_EQ(Runner::Instance(), runner);

  // Takes effect at once, without a frame, and removes the runner together with its node.
  Node::DestroyImmediate(HelperObject::MainObject());
  Runner* again = Runner::Instance();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->node()->name(), "HelperObject");
  // Exactly one Runner proves that remaking the node and the component did not add a second one.
  EXPECT_EQ(HelperObject::MainObject()->GetComponents<Runner>().size(), 1u);
}

// Destroy waits for the end of the frame, so the old runner still exists when Instance is called,
// yet it must not be returned. Its later removal must not clear the replacement either.
TEST_F(SingletonsTest, AutoInstanceWaitingForDestructionIsReplaced) {
  Runner* runner = Runner::Instance();
  engine::Component::Destroy(runner);
  Runner* replacement = Runner::Instance();
  EXPECT_NE(replacement, runner);
  FrameLoop::RunFrame();
  EXPECT_EQ(Runner::Instance(), replacement);
}
