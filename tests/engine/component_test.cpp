/*
 * Checks when the engine calls a component's hooks, when destroyed nodes and components really go,
 * and how scene loads, node paths and the update passes behave. Tests build nodes with
 * Node::Create, attach small components and step time by hand through FrameLoop, so work left to a
 * frame can be looked at both before and after it runs. Recorder writes its hook calls into the
 * shared list g_calls, which the fixture empties after resetting the loop. The later tests use
 * classes with different sets of overrides to check which ones get called, and in what order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/frame_loop.h"
#include "engine/node.h"
#include "engine/scene.h"

using namespace engine;

namespace {

// One list for all recorders of a test; the tag in front of an entry tells whose hook it was.
std::vector<std::string> g_calls;

class Recorder : public Component {
 public:
  explicit Recorder(std::string tag = "r") : tag_(std::move(tag)) {}
  int updates = 0;

 protected:
  void Awake() override { g_calls.push_back(tag_ + ".Awake"); }
  void OnEnable() override { g_calls.push_back(tag_ + ".OnEnable"); }
  void Start() override { g_calls.push_back(tag_ + ".Start"); }
  void Update() override {
    ++updates;
    // Logged on the first update only, so tests that run several frames keep a short list; the
    // full number is in updates.
    if (updates == 1) g_calls.push_back(tag_ + ".Update");
  }
  void LateUpdate() override {
    // Counts on Update having run earlier in the same frame: updates is 1 in the first frame, so
    // this logs, and 2 in the second, so it stays quiet.
    if (updates == 1) g_calls.push_back(tag_ + ".LateUpdate");
  }
  void OnDisable() override { g_calls.push_back(tag_ + ".OnDisable"); }
  void OnDestroy() override { g_calls.push_back(tag_ + ".OnDestroy"); }

 private:
  std::string tag_;
};

class ComponentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FrameLoop::InitForTests();
    // Comes after the reset, so hooks the reset may set off on leftover recorders stay out of this
    // test's list.
    g_calls.clear();
  }
};

TEST_F(ComponentTest, HooksRunInTheDocumentedOrder) {
  Node* n = Node::Create("n");
  auto* r = n->AddComponent<Recorder>();
  // No frame has run yet, so Awake and OnEnable must come from within AddComponent, while Start
  // waits for the frame.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
  FrameLoop::RunFrame();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"}));
  g_calls.clear();
  Component::Destroy(r);
  EXPECT_TRUE(g_calls.empty()) << "destruction waits for the end of the frame";
  FrameLoop::RunFrame();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.OnDisable", "r.OnDestroy"}));
}

TEST_F(ComponentTest, InactiveNodeDefersAwakeUntilActivated) {
  Node* n = Node::Create("n");
  // Has to come before AddComponent, which on an active node runs Awake and OnEnable at once.
  n->SetActive(false);
  n->AddComponent<Recorder>();
  FrameLoop::RunFrame();
  EXPECT_TRUE(g_calls.empty());
  n->SetActive(true);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
  // Off and on again before a frame: OnDisable and OnEnable are called anew, Awake is not, and
  // Start, still due, runs once in the next frame.
  n->SetActive(false);
  n->SetActive(true);
  FrameLoop::RunFrame();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.OnDisable", "r.OnEnable", "r.Start",
                                               "r.Update", "r.LateUpdate"}));
}

TEST_F(ComponentTest, ParentDeactivationDisablesTheSubtreeAndDisabledComponentsDoNotUpdate) {
  Node* parent = Node::Create("p");
  Node* child = Node::Create("c", parent);
  auto* r = child->AddComponent<Recorder>("c");
  FrameLoop::RunFrame();
  parent->SetActive(false);
  EXPECT_FALSE(child->activeInHierarchy());
  // The child's own flag is untouched; only the state worked out through its parent changes.
  EXPECT_TRUE(child->activeSelf());
  EXPECT_EQ(g_calls.back(), "c.OnDisable");
  FrameLoop::RunFrames(3);
  EXPECT_EQ(r->updates, 1);
  parent->SetActive(true);
  // With the parent active again, only the component's own switch holds Update back, so the count
  // of 1 from the first frame must survive this second way of stopping it too.
  r->SetEnabled(false);
  FrameLoop::RunFrames(3);
  EXPECT_EQ(r->updates, 1);
}

TEST_F(ComponentTest, RefEmptiesWhenTheTargetIsDestroyedAtTheEndOfTheFrame) {
  Node* n = Node::Create("n");
  Node* child = Node::Create("child", n);
  Ref<Node> nodeRef(n);
  Ref<Node> childRef(child);
  Ref<Recorder> compRef(child->AddComponent<Recorder>());
  Node::Destroy(n);
  EXPECT_TRUE(nodeRef);
  FrameLoop::RunFrame();
  // Only the parent was destroyed, yet the refs to its child and to the child's component empty in
  // the same frame.
  EXPECT_FALSE(nodeRef);
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(compRef);
  EXPECT_EQ(compRef.Get(), nullptr);
}

TEST_F(ComponentTest, ComponentsCreatedDuringUpdateStartNextFrame) {
  struct Spawner : Component {
    Recorder* spawned = nullptr;
    void Update() override {
      // Adds one recorder, in the middle of the first frame's update pass; without the check there
      // would be another each frame.
      if (!spawned) spawned = node()->AddComponent<Recorder>("s");
    }
  };
  Node* n = Node::Create("n");
  auto* sp = n->AddComponent<Spawner>();
  FrameLoop::RunFrame();
  ASSERT_NE(sp->spawned, nullptr);
  // The frame that created it does not update it: 0 after the first frame, 1 after the second.
  EXPECT_EQ(sp->spawned->updates, 0);
  FrameLoop::RunFrame();
  EXPECT_EQ(sp->spawned->updates, 1);
}

TEST_F(ComponentTest, SceneLoadKeepsPersistentNodes) {
  SceneManager::Register("A", [] { Node::Create("fromA")->AddComponent<Recorder>("a"); });
  SceneManager::Register("B", [] { Node::Create("fromB"); });
  SceneManager::LoadImmediate("A");
  Node* keeper = Node::Create("keeper");
  // Keeper is created while A is the active scene, so without this call it would be expected to go
  // when B replaces A.
  Node::DontDestroyOnLoad(keeper);
  Ref<Node> keeperRef(keeper);
  SceneManager::Load("B");
  EXPECT_NE(Node::Find("fromA"), nullptr) << "loading is deferred to the end of the frame";
  FrameLoop::RunFrame();
  EXPECT_EQ(Node::Find("fromA"), nullptr);
  EXPECT_NE(Node::Find("fromB"), nullptr);
  EXPECT_TRUE(keeperRef);
  EXPECT_EQ(Node::Find("keeper"), keeper);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "B");
  // Unloading runs the hooks of A's components as well; the entry is searched for because other
  // calls are in the list too.
  EXPECT_NE(std::find(g_calls.begin(), g_calls.end(), "a.OnDestroy"), g_calls.end());
}

TEST_F(ComponentTest, FindWalksAPathOfNames) {
  Node* a = Node::Create("Canvas");
  Node* b = Node::Create("Board", a);
  Node* c = Node::Create("Square 3", b);
  EXPECT_EQ(Node::Find("Canvas/Board/Square 3"), c);
  EXPECT_EQ(a->FindChild("Board"), b);
  // The first step matches and the second does not: the result is null, not the last node that was
  // found.
  EXPECT_EQ(Node::Find("Canvas/Nope"), nullptr);
  EXPECT_EQ(c->Path(), "Canvas/Board/Square 3");
}

TEST_F(ComponentTest, AHookThatThrowsIsLoggedAndTheFrameGoesOn) {
  struct Thrower : Component {
    void Update() override { throw std::runtime_error("boom"); }
  };
  Node* n = Node::Create("n");
  // Added ahead of the recorder so that it throws first in both frames; two updates on the
  // recorder show that neither frame was cut short.
  n->AddComponent<Thrower>();
  auto* r = n->AddComponent<Recorder>();
  FrameLoop::RunFrames(2);
  EXPECT_EQ(r->updates, 2);
}

}  // namespace

namespace {

class UpdateHookNone : public Component {};
class UpdateHookPublic : public Component {
 public:
  int updates = 0;
  void Update() override { ++updates; }
};
class UpdateHookLateOnly : public Component {
 public:
  int lates = 0;
  void LateUpdate() override { ++lates; }
};
// Declares nothing itself: an Update taken over from a base class counts as much as one of its
// own.
class UpdateHookInherited : public UpdateHookPublic {};
// An override the frame cannot see from outside the class still runs.
class UpdateHookPrivateLate : public Component {
 public:
  int lates = 0;

 private:
  void LateUpdate() override { ++lates; }
};

}  // namespace

TEST_F(ComponentTest, OnlyClassesWithTheirOwnUpdateAreCalledForIt) {
  static_assert(!Node::DeclaresUpdate<UpdateHookNone>() && !Node::DeclaresLateUpdate<UpdateHookNone>());
  static_assert(Node::DeclaresUpdate<UpdateHookPublic>() && !Node::DeclaresLateUpdate<UpdateHookPublic>());
  static_assert(!Node::DeclaresUpdate<UpdateHookLateOnly>() && Node::DeclaresLateUpdate<UpdateHookLateOnly>());
  static_assert(Node::DeclaresUpdate<UpdateHookInherited>());
  // The hooks named here are private in one class and protected in the other, so detection must
  // not depend on access.
  static_assert(Node::DeclaresLateUpdate<UpdateHookPrivateLate>() && Node::DeclaresUpdate<Recorder>());

  Node* n = Node::Create("n");
  n->AddComponent<UpdateHookNone>();
  auto* update = n->AddComponent<UpdateHookPublic>();
  auto* late = n->AddComponent<UpdateHookLateOnly>();
  auto* inherited = n->AddComponent<UpdateHookInherited>();
  auto* hidden = n->AddComponent<UpdateHookPrivateLate>();
  auto* recorder = n->AddComponent<Recorder>();
  FrameLoop::RunFrames(3);
  EXPECT_EQ(update->updates, 3);
  EXPECT_EQ(late->lates, 3);
  EXPECT_EQ(inherited->updates, 3);
  EXPECT_EQ(hidden->lates, 3);
  EXPECT_EQ(recorder->updates, 3);
}

// The passes keep their own lists of the components with an Update or a
// LateUpdate: components destroyed and added between frames leave them in
// creation order, with nobody called twice or left out.
TEST_F(ComponentTest, UpdatesFollowCreationOrderAcrossDestroysAndAdds) {
  // Update adds the tag and LateUpdate the tag with an apostrophe, so the list shows both passes
  // and that the first ends before the second begins.
  std::vector<std::string> order;
  struct Tagged : Component {
    Tagged(std::vector<std::string>* to, std::string tag) : out(to), name(std::move(tag)) {}
    std::vector<std::string>* out;
    std::string name;
    void Update() override { out->push_back(name); }
    void LateUpdate() override { out->push_back(name + "'"); }
  };
  Node* n = Node::Create("n");
  auto* a = n->AddComponent<Tagged>(&order, "a");
  // Has neither hook and sits between a and b, to show that such a component leaves the order of
  // the others alone.
  n->AddComponent<UpdateHookNone>();
  auto* b = n->AddComponent<Tagged>(&order, "b");
  n->AddComponent<Tagged>(&order, "c");
  FrameLoop::RunFrame();
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c", "a'", "b'", "c'"}));
  Component::Destroy(b);
  FrameLoop::RunFrame();  // b goes at the end of this frame
  // Drops what the last frame wrote, in which b was still present, so that the next comparison
  // covers one frame only.
  order.clear();
  n->AddComponent<Tagged>(&order, "d");
  FrameLoop::RunFrame();
  EXPECT_EQ(order, (std::vector<std::string>{"a", "c", "d", "a'", "c'", "d'"}));
  // Takes out the first entry this time, after one from the middle; c and d must move up without
  // being skipped.
  Component::Destroy(a);
  FrameLoop::RunFrame();
  order.clear();
  FrameLoop::RunFrame();
  EXPECT_EQ(order, (std::vector<std::string>{"c", "d", "c'", "d'"}));
}
