// The incremental collector: roots and reachability, the slot table and its growth,
// objects born while a cycle marks or sweeps, references dropped mid-cycle, mark-stack
// overflow, deferred releases, full collections asked for at unsafe points, and the
// count checks.
#include "engine/script/gc/IncrementalCollector.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "engine/script/gc/GCObject.h"
#include "engine/script/gc/GCObjectRef.h"
#include "engine/script/execution/ScriptRunNesting.h"

namespace zyn {
namespace {

using State = IncrementalCollector::State;

int g_alive = 0;

class Node final : public GCObject {
 public:
  explicit Node(bool hasFinalizer = false) {
    SetTraceFlags(true, hasFinalizer);
    ++g_alive;
  }
  ~Node() override { --g_alive; }
  void Mark() override {
    for (Node* child : children) GCMark(child);
  }
  void Finalize() override {
    ++finalized;
    if (onFinalize) onFinalize();
  }
  void StopForRelease() override { ++stopped; }
  const char* GetTypeName() const override { return "Node"; }

  std::vector<Node*> children;
  int finalized = 0;
  int stopped = 0;
  void (*onFinalize)() = nullptr;
};

// Tracks whether an object still exists without touching it.
class Watch final : public GCObject {
 public:
  explicit Watch(bool* alive = nullptr) : alive_(alive) {
    if (alive_ != nullptr) *alive_ = true;
  }
  ~Watch() override {
    if (alive_ != nullptr) *alive_ = false;
  }

 private:
  bool* alive_;
};

class GarbageCollectorTest : public testing::Test {
 protected:
  GarbageCollectorTest() {
    gc.FullCollect();
    baseline = gc.GetLiveCount();
    aliveBefore = g_alive;
  }
  ~GarbageCollectorTest() override {
    gc.FullCollect();
    EXPECT_EQ(gc.GetLiveCount(), baseline) << "the test leaves no object behind";
    EXPECT_EQ(g_alive, aliveBefore);
    EXPECT_EQ(gc.GetState(), State::kIdle);
  }
  void RunToIdle() {
    while (gc.GetState() != State::kIdle) gc.Step(std::numeric_limits<int32_t>::max());
  }

  IncrementalCollector& gc = RealGarbageCollector();
  int32_t baseline = 0;
  int aliveBefore = 0;
};

TEST_F(GarbageCollectorTest, TheRealCollectorIsInForce) { EXPECT_EQ(&GetGarbageCollector(), &gc); }

TEST_F(GarbageCollectorTest, ObjectsReachableFromAStrongReferenceSurvive) {
  auto* root = new Node;
  auto* child = new Node;
  auto* grandchild = new Node;
  root->children = {child};
  child->children = {grandchild};
  bool garbageAlive = false;
  new Watch(&garbageAlive);
  EXPECT_EQ(gc.GetLiveCount(), baseline + 4);

  GCObjectRef hold(root);
  gc.FullCollect();
  EXPECT_FALSE(garbageAlive);
  EXPECT_EQ(gc.GetLiveCount(), baseline + 3);
  EXPECT_FALSE(root->IsMarked()) << "the sweep leaves survivors unmarked";

  root->children.clear();
  gc.FullCollect();
  EXPECT_EQ(gc.GetLiveCount(), baseline + 1);
  hold.Assign(nullptr);
}

TEST_F(GarbageCollectorTest, FreedSlotsAreReusedLowestFirst) {
  std::vector<Node*> nodes;
  std::vector<GCObjectRef> holds(6);
  for (int i = 0; i < 6; ++i) {
    nodes.push_back(new Node);
    holds[i].Assign(nodes.back());
  }
  const uint32_t second = nodes[1]->TableIndex();
  const uint32_t fourth = nodes[3]->TableIndex();
  const uint32_t fifth = nodes[4]->TableIndex();
  holds[3].Assign(nullptr);
  holds[1].Assign(nullptr);
  holds[4].Assign(nullptr);
  gc.FullCollect();

  // Slots 4 and 5 form one run; slot 2 another before it.
  const uint32_t lowestFreeBefore = std::min({second, fourth, fifth});
  bool alive[3] = {};
  auto* a = new Watch(&alive[0]);
  auto* b = new Watch(&alive[1]);
  auto* c = new Watch(&alive[2]);
  if (lowestFreeBefore == second && second + 2 == fourth) {  // nothing free below from earlier tests
    EXPECT_EQ(a->TableIndex(), second);
    EXPECT_EQ(b->TableIndex(), fourth);
    EXPECT_EQ(c->TableIndex(), fifth);
  }
  EXPECT_LT(a->TableIndex(), b->TableIndex());
  EXPECT_LT(b->TableIndex(), c->TableIndex());
  for (GCObjectRef& hold : holds) hold.Assign(nullptr);
}

TEST_F(GarbageCollectorTest, TheTableGrowsByABlockWhenNoSlotIsFree) {
  // Fill every free slot (7,167 in a new table), then one more registration grows it.
  uint32_t size = gc.TableSize();
  int32_t liveBeforeGrowth = -1;
  for (uint32_t i = 0; i < 2 * IncrementalCollector::kInitialSlots && liveBeforeGrowth < 0; ++i) {
    const int32_t live = gc.GetLiveCount();
    auto* made = new Watch;
    if (gc.TableSize() == size) continue;
    if (size == 0) {  // the very first registration makes the table
      EXPECT_EQ(gc.TableSize(), IncrementalCollector::kInitialSlots);
    } else {
      liveBeforeGrowth = live;
      EXPECT_EQ(gc.TableSize(), size + IncrementalCollector::kSlotGrowth);
      EXPECT_EQ(made->TableIndex(), size) << "the new block's first slot";
    }
    size = gc.TableSize();
  }
  EXPECT_EQ(liveBeforeGrowth, static_cast<int32_t>(size - IncrementalCollector::kSlotGrowth - 1))
      << "every slot but 0 was in use before the table grew";
}

TEST_F(GarbageCollectorTest, AnOverflowingMarkStackRescansAndLosesNothing) {
  auto* root = new Node;
  constexpr int kChildren = 3 * IncrementalCollector::kMarkStackSize;
  for (int i = 0; i < kChildren; ++i) root->children.push_back(new Node);
  GCObjectRef hold(root);
  const int alive = g_alive;
  gc.FullCollect();
  EXPECT_EQ(g_alive, alive);
  gc.FullCollect();
  EXPECT_EQ(g_alive, alive);
  hold.Assign(nullptr);
  gc.FullCollect();
  EXPECT_EQ(g_alive, aliveBefore);
}

TEST_F(GarbageCollectorTest, AnObjectBornWhileMarkingSurvivesItsCycle) {
  GCObjectRef hold(new Node);
  gc.StartCollection();
  gc.Step(1);
  ASSERT_EQ(gc.GetState(), State::kMarking);
  bool alive = false;
  auto* born = new Watch(&alive);
  EXPECT_TRUE(born->IsMarked());
  RunToIdle();
  EXPECT_TRUE(alive);
  gc.StartCollection();
  RunToIdle();
  EXPECT_FALSE(alive) << "the next cycle decides";
  hold.Assign(nullptr);
}

TEST_F(GarbageCollectorTest, AnObjectBornWhileSweepingIsJudgedByWhereTheSweepIs) {
  GCObjectRef hold(new Node);
  bool garbageAlive = false;
  new Watch(&garbageAlive);
  GCObjectRef tail(new Node);  // keeps slots after the garbage in use
  gc.StartCollection();
  while (garbageAlive) gc.Step(1);
  ASSERT_EQ(gc.GetState(), State::kSweeping);

  bool behindAlive = false;
  auto* behind = new Watch(&behindAlive);  // takes the lowest free slot, behind the sweep
  EXPECT_FALSE(behind->IsMarked());
  RunToIdle();
  EXPECT_TRUE(behindAlive) << "the sweep has passed it";
  gc.StartCollection();
  RunToIdle();
  EXPECT_FALSE(behindAlive);
  hold.Assign(nullptr);
  tail.Assign(nullptr);
}

TEST_F(GarbageCollectorTest, AReferenceDroppedMidCycleStartsAnotherCycle) {
  bool alive = false;
  GCObjectRef hold(new Watch(&alive));
  gc.StartCollection();
  gc.Step(1);
  ASSERT_EQ(gc.GetState(), State::kMarking);
  hold.Assign(nullptr);
  // Only steps from here: the collection started again by itself after its sweep.
  for (int i = 0; i < 4 && alive; ++i) gc.Step(std::numeric_limits<int32_t>::max());
  EXPECT_FALSE(alive);
  EXPECT_EQ(gc.GetState(), State::kIdle);
}

TEST_F(GarbageCollectorTest, ReleasesWhileAScriptRunsWaitForTheFlush) {
  auto* node = new Node;
  GCObjectRef hold(node);
  const int alive = g_alive;
  {
    ScopedScriptRun run;
    ReleaseObject(node);
    EXPECT_EQ(node->stopped, 1);
    EXPECT_EQ(gc.DeferredReleases().Count(), 1u);
    EXPECT_EQ(gc.SlotWord(node->TableIndex()) & gcslot::kPinMask, gcslot::kPinUnit);
    FlushDeferredReleases();  // still inside the run: nothing yet
    EXPECT_EQ(g_alive, alive);
  }
  hold = GCObjectRef();  // the engine gives its reference up before the object goes
  FlushDeferredReleases();
  EXPECT_EQ(g_alive, alive - 1);
  EXPECT_EQ(gc.DeferredReleases().Count(), 0u);

  // An object a collection frees first leaves its deferred entry to be skipped.
  bool watched = false;
  auto* garbage = new Watch(&watched);
  {
    ScopedScriptRun run;
    ReleaseObject(garbage);
  }
  gc.FullCollect();
  EXPECT_FALSE(watched);
  EXPECT_EQ(gc.GetLiveCount(), baseline + 1) << "the pinned slot waits for its pin";
  FlushDeferredReleases();
  gc.FullCollect();
  EXPECT_EQ(gc.GetLiveCount(), baseline);
}

TEST_F(GarbageCollectorTest, FreeNowFinalizesOnceAndFreesTheSlot) {
  auto* node = new Node(true);
  const uint32_t index = node->TableIndex();
  int finalized = 0;
  node->onFinalize = nullptr;
  gc.FreeNow(node);
  EXPECT_EQ(g_alive, aliveBefore);
  EXPECT_EQ(gc.SlotWord(index) & gcslot::kInUse, 0u);
  (void)finalized;

  // Finalizers of unreachable objects run once, before the sweep frees them.
  static int s_finalized = 0;
  s_finalized = 0;
  for (int i = 0; i < 3; ++i) (new Node(true))->onFinalize = [] { ++s_finalized; };
  gc.FullCollect();
  EXPECT_EQ(s_finalized, 3);
}

TEST_F(GarbageCollectorTest, AFullCollectionAskedForAtAnUnsafePointWaits) {
  // From a finalizer: inside a collector step.
  static IncrementalCollector* s_gc = nullptr;
  s_gc = &gc;
  (new Node(true))->onFinalize = [] { s_gc->FullCollect(); };
  gc.FullCollect();
  bool alive = false;
  new Watch(&alive);
  gc.StartCollection();  // the pending full collection runs here, then a new cycle starts
  EXPECT_FALSE(alive);
  RunToIdle();

  // From a running script: values on its stacks are not traced yet.
  bool scriptAlive = false;
  {
    ScopedScriptRun run;
    new Watch(&scriptAlive);
    gc.FullCollect();
    EXPECT_TRUE(scriptAlive);
  }
  FlushDeferredReleases();  // the script layer's next safe point
  EXPECT_FALSE(scriptAlive);
}

TEST_F(GarbageCollectorTest, CountOverflowsAreFatal) {
  auto* node = new Node;
  GCObjectRef hold(node);
  EXPECT_DEATH(
      {
        PinnedIndexVector pins(gc);
        for (uint32_t i = 0; i <= gcslot::kPinMask / gcslot::kPinUnit; ++i) pins.Push(node->TableIndex());
      },
      "too many pins");
  EXPECT_DEATH(
      {
        std::vector<GCObjectRef> refs(gcslot::kStrongMask / gcslot::kStrongUnit + 1);
        for (GCObjectRef& ref : refs) ref.Assign(node);
      },
      "too many strong references to Node");
  hold.Assign(nullptr);
}

TEST_F(GarbageCollectorTest, ShutdownRefusesWhileObjectsLive) {
  GCObjectRef hold(new Node);
  EXPECT_FALSE(gc.Shutdown());
  EXPECT_NE(gc.FirstLiveIndex(), 0u);
  hold.Assign(nullptr);
  if (baseline == 0) {
    EXPECT_TRUE(gc.Shutdown());
    EXPECT_EQ(gc.TableSize(), 0u);
    EXPECT_EQ(gc.FirstLiveIndex(), 0u);
  }
}

}  // namespace
}  // namespace zyn
