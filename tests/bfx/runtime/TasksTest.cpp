// Tasks on the calling thread: drains in queue order, a drain ended by a task queued while
// it runs, cancelling, turning multicore off, the frame on the caller, and tasks deleted
// unrun with the multicore system.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bfx/runtime/handles/HandleBlock.h"
#include "bfx/runtime/handles/HandleTargetBase.h"
#include "bfx/runtime/handles/ResourceHandle.h"
#include "bfx/runtime/memory/MemoryCategory.h"
#include "bfx/runtime/system/Simulation.h"
#include "bfx/runtime/system/SystemContext.h"
#include "bfx/runtime/tasks/SystemMCore.h"
#include "bfx/runtime/tasks/Task.h"
#include "tests/support/MiddlewareSystemFixture.h"

namespace {

using bfx::HandleBlock;

// Drives the task queue on the test's own thread and checks which tasks ran, in which order, and
// which were deleted. A test task appends its name to one static list when it runs and raises a
// global counter in its destructor, so a task that was cancelled or discarded shows in the counter
// but not in the list. The fixture clears both before each test and turns multicore on; queued
// tasks then wait until a drain, a cancel or the end of the system takes them.
std::vector<std::string>& Ran() {
  static std::vector<std::string> ran;
  return ran;
}
int g_deleted = 0;

class NamedTask : public bfx::Task {
 public:
  NamedTask(HandleBlock* block, std::string name) : Task(block), name_(std::move(name)) {}
  ~NamedTask() override { ++g_deleted; }
  void Run() override { Ran().push_back(name_); }

 private:
  std::string name_;
};

/// Queues a follower when it runs.
class ChainTask final : public NamedTask {
 public:
  using NamedTask::NamedTask;
  void Run() override {
    NamedTask::Run();
    // Queued from inside the drain, the follower becomes the new tail, so the drain that runs this
    // task stops after it.
    bfx::g_system->multicore->QueueTask(new (bfx::kCategorySystem) NamedTask(HandleBlock::Create(), "follower"));
  }
};

class TasksTest : public test::MiddlewareSystemFixture {
 protected:
  void SetUp() override {
    // The base has to go first: it provides the system whose multicore object is switched on
    // below.
    MiddlewareSystemFixture::SetUp();
    Ran().clear();
    g_deleted = 0;
    bfx::g_system->multicore->SetMulticore(true);
  }
  bfx::SystemMCoreImpl& Mcore() { return static_cast<bfx::SystemMCoreImpl&>(*bfx::g_system->multicore); }
  void Queue(const char* name, HandleBlock* block = nullptr) {
    Mcore().QueueTask(new (bfx::kCategorySystem) NamedTask(block != nullptr ? block : HandleBlock::Create(), name));
  }
};

TEST_F(TasksTest, ADrainRunsTheQueuedTasksInOrderAndDeletesThem) {
  Queue("a");
  Queue("b");
  Queue("c");
  EXPECT_EQ(Mcore().GetQueuedCount(), 3);
  Mcore().RunQueuedTasks();
  EXPECT_EQ(Ran(), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(g_deleted, 3);
  EXPECT_EQ(Mcore().GetQueuedCount(), 0);
}

TEST_F(TasksTest, ATaskQueuedDuringADrainEndsItAndWaitsForTheNext) {
  Mcore().QueueTask(new (bfx::kCategorySystem) ChainTask(HandleBlock::Create(), "chain"));
  Queue("after");
  Mcore().RunQueuedTasks();
  // "after" was the noted tail, but the follower queued behind it changed the tail.
  EXPECT_EQ(Ran(), (std::vector<std::string>{"chain"}));
  Mcore().RunQueuedTasks();
  EXPECT_EQ(Ran(), (std::vector<std::string>{"chain", "after", "follower"}));
}

TEST_F(TasksTest, ATaskMarksItsBlockPendingAndHoldsAReference) {
  HandleBlock* block = HandleBlock::Create();
  bfx::ResourceHandle host = bfx::ResourceHandle::Adopt(block);
  // One reference is the handle's and this one is for the task: the count stays at 2 while the
  // task waits and falls to 1 once the drain is done with it.
  block->AddRef();
  Queue("make", block);
  EXPECT_EQ(block->GetState(), HandleBlock::kPending);
  EXPECT_EQ(block->GetCount(), 2u);
  Mcore().RunQueuedTasks();
  EXPECT_EQ(block->GetCount(), 1u);
}

TEST_F(TasksTest, CancellingRemovesOnlyTheFirstTaskOfTheBlock) {
  HandleBlock* shared = HandleBlock::Create();
  bfx::ResourceHandle keep = bfx::ResourceHandle::Adopt(shared);
  shared->AddRef();
  // A task of another block stands in front, so the cancel has to search past it; of the two tasks
  // on the shared block only the earlier one goes.
  Queue("other");
  Queue("first", shared);
  Queue("second", shared);
  Mcore().CancelTasksFor(shared);
  EXPECT_EQ(g_deleted, 1);
  Mcore().CancelTasksFor(HandleBlock::Create());  // held by none: nothing
  Mcore().RunQueuedTasks();
  EXPECT_EQ(Ran(), (std::vector<std::string>{"other", "second"}));
}

TEST_F(TasksTest, ReleasingTheLastHandleOfAnOwningBlockCancelsItsCreatingTask) {
  HandleBlock* block = HandleBlock::Create(HandleBlock::kOwning);
  bfx::ResourceHandle host = bfx::ResourceHandle::Adopt(block);
  block->AddRef();
  Queue("create", block);
  EXPECT_EQ(block->GetCount(), 1u);  // tasks add no reference to an owning block
  // The count was 1, so dropping the handle ends the block's use and takes the task off the queue:
  // deleted once, not run.
  host.Reset();
  EXPECT_EQ(g_deleted, 1);
  Mcore().RunQueuedTasks();
  EXPECT_TRUE(Ran().empty());
}

TEST_F(TasksTest, TurningMulticoreOffRunsTheQueueOnTheCallerAndLaterStepsThere) {
  bfx::Start();
  Queue("a");
  Queue("b");
  Queue("c");
  // The names are compared straight after, so this call must drain the queue before it returns.
  bfx::SetMulticore(false);
  EXPECT_EQ(Ran(), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_FALSE(Mcore().IsMulticore());
  bfx::Simulate(0.5f, nullptr);
  EXPECT_EQ(bfx::GetSimulatedTime(), 0.5f);
  EXPECT_EQ(Mcore().GetWorker(), nullptr);
}

TEST_F(TasksTest, AFrameOnTheCallerQueuesItsStepBehindEarlierTasks) {
  bfx::Start();
  int frames = 0;
  // A lambda without captures can use a static local but not frames itself. The pointer is
  // assigned on its own line because a static's initialiser would run only once.
  static int* framesSeen;
  framesSeen = &frames;
  Mcore().SetFrameDoneCallback([] { ++*framesSeen; });
  Queue("earlier");
  bfx::RunSimulation(0.25f);
  EXPECT_EQ(Ran(), (std::vector<std::string>{"earlier"}));
  EXPECT_EQ(bfx::GetSimulatedTime(), 0.25f);
  EXPECT_EQ(frames, 1);
}

TEST_F(TasksTest, EndingTheMulticoreSystemDeletesQueuedTasksUnrun) {
  Queue("a");
  Queue("b");
  // The counter is global, so it can still be read once the system and its queue are gone.
  bfx::DestroySystem();
  EXPECT_EQ(g_deleted, 2);
  EXPECT_TRUE(Ran().empty());
}

}  // namespace
