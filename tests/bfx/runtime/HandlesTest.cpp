// Handles and their blocks: counted and owning modes, targets that go while handles stay,
// the 24-bit count, identity assignment, area handles and their blocks, and releases
// after the context is gone.
#include <gtest/gtest.h>

#include "tests/support/MiddlewareSystemFixture.h"
#include "bfx/runtime/handles/AreaHandle.h"
#include "bfx/runtime/handles/HandleBlock.h"
#include "bfx/runtime/handles/HandleTargetBase.h"
#include "bfx/runtime/handles/ResourceHandle.h"
#include "bfx/runtime/memory/MemoryCategory.h"
#include "bfx/runtime/memory/MemoryManager.h"
#include "bfx/runtime/system/Simulation.h"
#include "bfx/runtime/system/Space.h"
#include "bfx/runtime/system/World.h"

namespace {

using bfx::HandleBlock;
using bfx::ResourceHandle;

// Runs handles against a live middleware context that the fixture builds for each test. A handle
// points to a reference-counted block, and the block points to the target, so a target can go
// while its handles stay and read as invalid. The tests follow the block's count and state through
// binding, copying, release and loss of the target. This counter and the live-block statistics
// then show what was really destroyed or freed.
int g_destroyed = 0;

class Target final : public bfx::HandleTargetBase {
 public:
  ~Target() override { ++g_destroyed; }
};

class HandlesTest : public test::MiddlewareSystemFixture {
 protected:
  void SetUp() override {
    bfx::SystemParams params;
    params.collectMemoryStats = true;
    Create(params);
    // The counter is global and outlives each fixture, so it starts again from zero here.
    g_destroyed = 0;
  }
  // Targets are allocated in this category, so a return to an earlier figure shows that none was
  // left behind. It needs the statistics switched on in SetUp.
  uint32_t LiveSystemBlocks() { return bfx::g_system->memoryManager->GetStats(bfx::kCategorySystem).liveBlocks; }
};

TEST_F(HandlesTest, AHandleToALiveTargetCountsTheTargetAndTheCaller) {
  Target* target = new (bfx::kCategorySystem) Target();
  ResourceHandle handle = ResourceHandle::To(target);
  ASSERT_NE(handle.GetBlock(), nullptr);
  // In counted mode a bound target holds one reference itself, so one handle gives 2 and a copy
  // gives 3.
  EXPECT_EQ(handle.GetBlock()->GetCount(), 2u);
  EXPECT_EQ(handle.GetState(), HandleBlock::kBound);
  EXPECT_TRUE(handle.IsValid());
  EXPECT_EQ(handle.Resolve(), target);
  ResourceHandle copy = handle;
  EXPECT_EQ(handle.GetBlock()->GetCount(), 3u);
  EXPECT_TRUE(copy.SameTarget(handle));
  EXPECT_FALSE(copy.SameTarget(ResourceHandle()));
  // Assigning a handle its own block changes nothing.
  copy = handle;
  copy = copy;
  EXPECT_EQ(handle.GetBlock()->GetCount(), 3u);
  delete target;
}

TEST_F(HandlesTest, ATargetThatGoesLeavesItsHandlesInvalidUntilTheyAreReleased) {
  const uint32_t before = LiveSystemBlocks();
  Target* target = new (bfx::kCategorySystem) Target();
  ResourceHandle first = ResourceHandle::To(target);
  ResourceHandle second = first;
  // Kept as a raw pointer because the count is read after `first` has let go. It stays usable only
  // while `second` still holds a reference.
  HandleBlock* block = first.GetBlock();
  delete target;
  EXPECT_FALSE(first.IsValid());
  EXPECT_FALSE(second.IsValid());
  EXPECT_EQ(first.GetState(), HandleBlock::kGone);
  // The count was 3 with the target and two handles. The dying target drops its own reference, and
  // the two resets take 2 to 1 and then to 0, which frees the block.
  EXPECT_EQ(block->GetCount(), 2u);
  first.Reset();
  EXPECT_EQ(block->GetCount(), 1u);
  second.Reset();
  EXPECT_EQ(LiveSystemBlocks(), before);
}

TEST_F(HandlesTest, AHandleMadeBeforeItsTargetBecomesValidWhenTheBlockIsBound) {
  HandleBlock* block = HandleBlock::Create();
  // A new block starts at 0. The task makes 1, the host 2 and the bound target 3, and the task's
  // release brings it back to 2.
  block->AddRef();  // the creating task's reference
  block->MarkPending();
  ResourceHandle host = ResourceHandle::Adopt(block);
  // Adopt takes the pointer without counting it, so the host's reference is added by hand.
  block->AddRef();
  EXPECT_FALSE(host.IsValid());
  EXPECT_EQ(host.GetState(), HandleBlock::kPending);
  Target* made = new (bfx::kCategorySystem) Target();
  block->Bind(made);
  block->Release();  // the task is done
  EXPECT_TRUE(host.IsValid());
  EXPECT_EQ(block->GetCount(), 2u);  // the target's and the host's
  // A second bind keeps the first target.
  Target other;
  block->Bind(&other);
  EXPECT_EQ(host.Resolve(), made);
  host.Reset();
  // The counted mode does not destroy the target with the last handle, so the test deletes it,
  // which also drops the target's reference.
  delete made;
}

TEST_F(HandlesTest, InOwningModeTheLastReleaseDestroysTheTarget) {
  const uint32_t before = LiveSystemBlocks();
  HandleBlock* block = HandleBlock::Create(HandleBlock::kOwning);
  Target* target = new (bfx::kCategorySystem) Target();
  block->Bind(target);
  EXPECT_EQ(block->GetCount(), 0u);  // the target holds no reference
  ResourceHandle handle = ResourceHandle::Adopt(block);
  // The handle makes 1 and its copy 2. The first reset leaves 1 and the target alive; the second
  // reaches 0 and destroys both target and block.
  block->AddRef();
  ResourceHandle copy = handle;
  handle.Reset();
  EXPECT_EQ(g_destroyed, 0);
  copy.Reset();
  EXPECT_EQ(g_destroyed, 1);
  EXPECT_EQ(LiveSystemBlocks(), before);
}

TEST_F(HandlesTest, StatesAndTheCountKeepToTheirBits) {
  HandleBlock* block = HandleBlock::Create();
  struct Case {
    HandleBlock::State from;
    HandleBlock::State pending;
  };
  // Marking pending keeps the fact that a block is bound, cannot revive one whose target is gone,
  // and changes nothing when repeated.
  const Case cases[] = {{HandleBlock::kUnbound, HandleBlock::kPending},
                        {HandleBlock::kBound, HandleBlock::kBoundPending},
                        {HandleBlock::kGone, HandleBlock::kGone},
                        {HandleBlock::kPending, HandleBlock::kPending}};
  for (const Case& c : cases) {
    block->SetState(c.from);
    block->MarkPending();
    EXPECT_EQ(block->GetState(), c.pending) << c.from;
  }
  block->SetState(HandleBlock::kBound);
  // With all 24 count bits set, one more reference wraps 16777215 to 0. The carry must not spill
  // into the state and mode bits of the same word.
  block->SetCount(HandleBlock::kCountMask);
  block->AddRef();
  EXPECT_EQ(block->GetCount(), 0u);
  EXPECT_EQ(block->GetState(), HandleBlock::kBound);
  EXPECT_EQ(block->GetMode(), HandleBlock::kCounted);
  // Takes the wrapped count from 0 to 1 and back to 0, so that the block goes by an ordinary last
  // release.
  block->AddRef();
  block->Release();
}

TEST_F(HandlesTest, TheWorldHoldsACountedHandleToItsDefaultSpace) {
  bfx::Start();
  // Bound by reference, since a copy would add a third reference to the space's and the world's.
  const ResourceHandle& handle = bfx::g_system->world->defaultSpaceHandle;
  EXPECT_TRUE(handle.IsValid());
  EXPECT_EQ(handle.Resolve(), bfx::GetDefaultSpace());
  EXPECT_EQ(handle.GetBlock()->GetCount(), 2u);
}

// Stands in for an area. Its `backWord` is nonzero while a handle block belongs to it and 0 again
// once the block lets it go.
struct FakeArea {
  uint32_t backWord = 0;
  int32_t payload = 0;
};

TEST_F(HandlesTest, AreaHandlesShareTheAreasBlockAndFreeItWithTheLastHandle) {
  const uint32_t before = bfx::g_system->memoryManager->GetStats(bfx::kCategoryPlanner).liveBlocks;
  FakeArea area;
  bfx::AreaHandle first = bfx::AreaHandle::To(&area, nullptr);
  EXPECT_NE(area.backWord, 0u);
  bfx::AreaHandle second = bfx::AreaHandle::To(&area, nullptr);
  EXPECT_EQ(first.GetBlock(), second.GetBlock());
  // Unlike a resource target, the area holds no reference of its own, so two handles count exactly
  // 2.
  EXPECT_EQ(first.GetBlock()->GetCount(), 2);
  bfx::AreaHandle copied;
  copied = first;
  EXPECT_EQ(first.GetBlock()->GetCount(), 3);
  EXPECT_EQ(copied.GetArea(), &area);
  first.Reset();
  second.Reset();
  EXPECT_TRUE(copied.IsValid());
  copied.Reset();
  EXPECT_EQ(area.backWord, 0u);
  EXPECT_EQ(bfx::g_system->memoryManager->GetStats(bfx::kCategoryPlanner).liveBlocks, before);
}

TEST_F(HandlesTest, AnAreaThatGoesLeavesItsHandlesInvalid) {
  FakeArea area;
  bfx::AreaHandle handle = bfx::AreaHandle::To(&area, nullptr);
  // Losing the area clears its back word at once, though the handle still holds the block.
  handle.GetBlock()->LoseArea();
  EXPECT_FALSE(handle.IsValid());
  EXPECT_EQ(area.backWord, 0u);
  EXPECT_FALSE(bfx::AreaHandle().IsValid());
}

TEST_F(HandlesTest, ReleasesAfterTheContextIsGoneDoNothing) {
  Target* target = new (bfx::kCategorySystem) Target();
  ResourceHandle resource = ResourceHandle::To(target);
  FakeArea area;
  bfx::AreaHandle handle = bfx::AreaHandle::To(&area, nullptr);
  bfx::DestroySystem();
  resource.Release();
  handle.Reset();
  // Without a context, Release leaves the stored pointer as it was. Only the pointer is compared;
  // the block is not read.
  EXPECT_NE(resource.GetBlock(), nullptr);
  SUCCEED();
}

}  // namespace
