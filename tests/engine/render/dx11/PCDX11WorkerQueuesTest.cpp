/*
 * Runs creations and releases through the device manager's worker thread and checks their order,
 * cancellation, promotion, pauses and draining at shutdown. The worker is real, so a test that
 * needs a known queue state first parks it inside a gated creation and queues the rest behind
 * that. The worker appends names to order_ under orderLock_. The tests read order_ without the
 * lock, which holds because they first wait until the worker has nothing left to do.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <mutex>
#include <vector>

#include "engine/render/dx11/PCDX11DeviceManager.h"
#include "engine/render/dx11/PCDX11InternalResource.h"
#include "platform/d3d/D3DSystem.h"
#include "platform/threads/Event.h"
#include "platform/threads/Thread.h"

namespace zyn {
namespace {

/// A resource whose creation records its name and thread, and can be held on the worker
/// until the test opens its gate.
class GatedResource : public PCDX11AsyncCreateResource {
 public:
  // The order list, its lock and the gate are borrowed, so they must outlive the creation on the
  // worker. With a null gate the creation runs straight through.
  GatedResource(PCDX11DeviceManager* manager, int name, std::vector<int>* order, std::mutex* orderLock,
                platform::Event* gate = nullptr)
      : PCDX11AsyncCreateResource(manager), name_(name), order_(order), orderLock_(orderLock), gate_(gate) {}
  // Signals entered before it waits at the gate. The other way round, a test that waits for
  // entered before it opens the gate would deadlock with the worker. The name is added last, so
  // order_ shows the order in which creations finished.
  void ASyncCreate(uintptr_t argument) override {
    entered.Signal();
    if (gate_ != nullptr) gate_->Wait();
    thread = platform::GetCurrentThreadId();
    this->argument = argument;
    std::lock_guard<std::mutex> lock(*orderLock_);
    order_->push_back(name_);
  }
  platform::Event entered{platform::EventReset::Manual, false};
  std::atomic<uint32_t> thread{0};
  // Not atomic, so it may be read only after WaitForCreate has returned.
  uintptr_t argument = 0;

 private:
  int name_;
  std::vector<int>* order_;
  std::mutex* orderLock_;
  platform::Event* gate_;
};

/// An object whose final release the test can see.
class CountedObject : public platform::d3d::RecordedObject {
 public:
  // The counter is borrowed and must outlive the object. It is atomic because the last reference
  // may be dropped on the worker while the test thread goes on.
  explicit CountedObject(std::atomic<int>* freed) : freed_(freed) {}

 protected:
  ~CountedObject() override { freed_->fetch_add(1); }

 private:
  std::atomic<int>* freed_;
};

class PCDX11WorkerQueuesTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::d3d::ResetD3DSystem(); }
  void TearDown() override { platform::d3d::ResetD3DSystem(); }

  // WaitForCreate covers one resource and a queued release has no wait of its own, so tests poll
  // here before they compare counters or order_.
  static void WaitIdle(const PCDX11DeviceManager& manager) {
    while (!manager.GetWorker().IsIdle()) platform::SleepMs(1);
  }

  std::vector<int> order_;
  std::mutex orderLock_;
};

TEST_F(PCDX11WorkerQueuesTest, CreationsRunOnTheWorkerWithTheirArgument) {
  PCDX11DeviceManager manager(RenderDeviceSettings{});
  GatedResource resource(&manager, 1, &order_, &orderLock_);
  resource.RequestCreate(42);
  resource.WaitForCreate();
  EXPECT_FALSE(resource.IsCreatePending());
  EXPECT_NE(resource.thread.load(), platform::GetCurrentThreadId());
  EXPECT_EQ(resource.argument, 42u);
  EXPECT_EQ(resource.queueIndex, kNotQueued);
  EXPECT_EQ(manager.GetWorker().GetCreationCount(), 1u);
}

TEST_F(PCDX11WorkerQueuesTest, CancelBeforeTheWorkerTookItSkipsItAfterwardsItIsTooLate) {
  PCDX11DeviceManager manager(RenderDeviceSettings{});
  platform::Event gate(platform::EventReset::Manual, false);
  GatedResource held(&manager, 1, &order_, &orderLock_, &gate);
  GatedResource waiting(&manager, 2, &order_, &orderLock_);
  held.RequestCreate(0);
  held.entered.Wait();  // the worker took it and waits at the gate
  waiting.RequestCreate(0);
  EXPECT_TRUE(manager.CancelCreate(&waiting));
  EXPECT_FALSE(waiting.IsCreatePending()) << "nothing would ever clear it";
  EXPECT_FALSE(manager.CancelCreate(&waiting)) << "a second cancel finds nothing";
  EXPECT_FALSE(manager.CancelCreate(&held)) << "taken already";
  gate.Signal();
  held.WaitForCreate();
  WaitIdle(manager);
  EXPECT_EQ(order_, std::vector<int>{1});
  EXPECT_EQ(manager.GetWorker().GetCreationCount(), 1u);
}

TEST_F(PCDX11WorkerQueuesTest, PromotionMovesARequestToTheFront) {
  PCDX11DeviceManager manager(RenderDeviceSettings{});
  // Declared after the manager, the gate and the resources are destroyed before it, so a test must
  // open the gate and let held finish before its scope ends.
  platform::Event gate(platform::EventReset::Manual, false);
  GatedResource held(&manager, 0, &order_, &orderLock_, &gate);
  GatedResource first(&manager, 1, &order_, &orderLock_);
  GatedResource second(&manager, 2, &order_, &orderLock_);
  GatedResource third(&manager, 3, &order_, &orderLock_);
  held.RequestCreate(0);
  held.entered.Wait();
  first.RequestCreate(0);
  second.RequestCreate(0);
  third.RequestCreate(0);
  // With 0 held on the worker the queue is 1, 2, 3. Promotion puts 3 in front and cancelling 1
  // leaves 3, 2, so the finished order is 0, 3, 2.
  manager.PromoteCreate(&third);
  EXPECT_TRUE(manager.CancelCreate(&first)) << "the displaced request is still found at its new place";
  gate.Signal();
  third.WaitForCreate();
  second.WaitForCreate();
  WaitIdle(manager);
  EXPECT_EQ(order_, (std::vector<int>{0, 3, 2}));
}

TEST_F(PCDX11WorkerQueuesTest, TheWorkerPausesAfterEvery51stReleaseInARow) {
  PCDX11DeviceManager manager(RenderDeviceSettings{});
  std::atomic<int> freed{0};
  // Fifty releases are one short of a pause.
  for (int i = 0; i < 50; ++i) manager.QueueRelease(new CountedObject(&freed));
  WaitIdle(manager);
  EXPECT_EQ(manager.GetWorker().GetPauseCount(), 0u);
  GatedResource between(&manager, 1, &order_, &orderLock_);
  between.RequestCreate(0);
  between.WaitForCreate();
  WaitIdle(manager);
  for (int i = 0; i < 50; ++i) manager.QueueRelease(new CountedObject(&freed));
  WaitIdle(manager);
  EXPECT_EQ(manager.GetWorker().GetPauseCount(), 0u) << "the creation reset the run";
  // This is the 51st release since the creation. The worker went idle just before it and the pause
  // still comes, so idling does not restart the run; a creation does.
  manager.QueueRelease(new CountedObject(&freed));
  WaitIdle(manager);
  EXPECT_EQ(manager.GetWorker().GetPauseCount(), 1u);
  EXPECT_EQ(freed.load(), 101);
  EXPECT_EQ(manager.GetWorker().GetReleaseCount(), 101u);
}

TEST_F(PCDX11WorkerQueuesTest, ANullReleaseIsIgnoredAndTheWorkerGoesOn) {
  PCDX11DeviceManager manager(RenderDeviceSettings{});
  std::atomic<int> freed{0};
  manager.QueueRelease(nullptr);
  manager.QueueRelease(new CountedObject(&freed));
  GatedResource later(&manager, 1, &order_, &orderLock_);
  later.RequestCreate(0);
  later.WaitForCreate();
  WaitIdle(manager);
  EXPECT_EQ(freed.load(), 1);
  EXPECT_EQ(order_, std::vector<int>{1});
}

TEST_F(PCDX11WorkerQueuesTest, ShutdownReleasesWhatWasQueuedBeforeIt) {
  std::atomic<int> freed{0};
  {
    // The inner scope destroys the manager before freed is read. There is no WaitIdle, so the
    // destructor itself has to drain the queue.
    PCDX11DeviceManager manager(RenderDeviceSettings{});
    for (int i = 0; i < 200; ++i) manager.QueueRelease(new CountedObject(&freed));
  }
  EXPECT_EQ(freed.load(), 200);
}

TEST_F(PCDX11WorkerQueuesTest, ManyThreadsQueueCreationsAndReleasesAtOnce) {
  PCDX11DeviceManager manager(RenderDeviceSettings{});
  constexpr int kThreads = 4;
  constexpr int kEach = 300;
  std::atomic<int> freed{0};
  std::vector<std::unique_ptr<GatedResource>> resources;
  // All resources exist before the threads start, so the vector does not reallocate while they
  // index it. Each thread has its own slice: thread 2 uses 600 to 899.
  for (int i = 0; i < kThreads * kEach; ++i) {
    resources.push_back(std::make_unique<GatedResource>(&manager, i, &order_, &orderLock_));
  }
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i) {
        resources[t * kEach + i]->RequestCreate(0);
        manager.QueueRelease(new CountedObject(&freed));
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (auto& resource : resources) resource->WaitForCreate();
  WaitIdle(manager);
  // Just the total of 1200 is checked, since the order between the four threads is not fixed.
  EXPECT_EQ(order_.size(), static_cast<size_t>(kThreads * kEach));
  EXPECT_EQ(freed.load(), kThreads * kEach);
}

}  // namespace
}  // namespace zyn
