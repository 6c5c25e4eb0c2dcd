// The keep-alive thread: while the main thread is held it dispatches every 500 ms, at most
// ten times after the last tick, and the next tick starts its count again. The time the main
// thread is held is the test's wait, which hands the thread its time-outs at once and tells
// the test when the held time is used up; the thread and its dispatches are real.

#include <gtest/gtest.h>

#include <cstdint>
#include <mutex>
#include <vector>

#include "engine/core/callbacks/Callback.h"
#include "game/net/objects/NetObject.h"
#include "game/net/session/KeepAliveWait.h"
#include "game/net/session/NetDeferredCalls.h"
#include "game/net/session/NetRMCContext.h"
#include "game/net/session/NetComLayer.h"
#include "net/kit/calls/CallContext.h"
#include "net/kit/core/Core.h"
#include "net/kit/errors/Result.h"
#include "net/kit/jobs/Job.h"
#include "net/kit/jobs/Scheduler.h"
#include "platform/threads/Event.h"
#include "platform/threads/Thread.h"
#include "tests/game/net/session/NetSessionWorld.h"

namespace session_test {
namespace {

/// Stands for the main thread being held: the thread's waits time out at once until the held
/// time is used up; then the test is told and the thread waits for the layer's events.
class HeldMainThread final : public zyn::KeepAliveWait {
 public:
  /// The most a test waits for the thread, in real time.
  static constexpr uint32_t kDeadlineMs = 60000;

  /// The main thread is held this long after the thread's next wake-up by a tick.
  void HoldFor(uint64_t ms) {
    std::lock_guard<std::mutex> hold(mutex_);
    budgetMs_ = ms;
  }
  Outcome Wait(platform::Event& exit, platform::Event& sync, uint32_t timeoutMs) override {
    {
      std::lock_guard<std::mutex> hold(mutex_);
      if (heldMs_ + timeoutMs <= budgetMs_) {
        heldMs_ += timeoutMs;
        return Outcome::kTimedOut;
      }
    }
    usedUp_.Signal();
    const Outcome outcome = events_.Wait(exit, sync, platform::kWaitForever);
    std::lock_guard<std::mutex> hold(mutex_);
    heldMs_ = 0;
    return outcome;
  }
  /// True once the thread has spent the held time.
  bool WaitUntilUsedUp() { return usedUp_.Wait(kDeadlineMs); }

 private:
  std::mutex mutex_;  // the held time, between the test and the thread
  uint64_t budgetMs_ = 0;
  uint64_t heldMs_ = 0;
  platform::Event usedUp_{platform::EventReset::Auto};
  zyn::EventKeepAliveWait events_;
};

TEST(KeepAliveThreadTest, TheThreadDispatchesWhileTheMainThreadIsHeldAtMostTenTimes) {
  HeldMainThread held;  // outlives the world, whose end joins the thread that waits with it
  NetSessionWorld world;
  zyn::ScopedService<zyn::KeepAliveWait> use(zyn::KeepAliveWaitSlot(), held);
  zyn::NetComLayer& layer = world.Layer();

  held.HoldFor(2800);
  ASSERT_TRUE(world.Host());
  ASSERT_TRUE(layer.HasKeepAliveThread());
  ASSERT_TRUE(held.WaitUntilUsedUp());
  EXPECT_EQ(layer.GetKeepAliveDispatchCount(), 5u) << "held 2.8 s: at 0.5, 1, 1.5, 2 and 2.5 s";

  held.HoldFor(8000);
  layer.Tick();
  ASSERT_TRUE(held.WaitUntilUsedUp());
  EXPECT_EQ(layer.GetKeepAliveDispatchCount(), 15u) << "held 8 s after a tick: ten more, then none";

  held.HoldFor(2800);
  layer.Tick();
  ASSERT_TRUE(held.WaitUntilUsedUp());
  EXPECT_EQ(layer.GetKeepAliveDispatchCount(), 20u) << "the tick started the count again";

  ASSERT_TRUE(world.Stop());
  EXPECT_FALSE(layer.HasKeepAliveThread());
  EXPECT_EQ(layer.GetKeepAliveDispatchCount(), 20u) << "no thread dispatches during the termination";
}

TEST(KeepAliveThreadTest, AThreadThatMetItsLimitWaitsForTheExitOfAStop) {
  HeldMainThread held;  // outlives the world, whose end joins the thread that waits with it
  NetSessionWorld world;
  zyn::ScopedService<zyn::KeepAliveWait> use(zyn::KeepAliveWaitSlot(), held);
  held.HoldFor(60000);
  ASSERT_TRUE(world.Start());
  ASSERT_TRUE(held.WaitUntilUsedUp());
  EXPECT_EQ(world.Layer().GetKeepAliveDispatchCount(), zyn::NetComLayer::kMostKeepAliveDispatches);
  world.manager.StopComLayer();
  EXPECT_FALSE(world.Layer().HasKeepAliveThread()) << "joined";
  EXPECT_EQ(world.Layer().GetState(), zyn::NetComLayer::kStateStopRequested);
}

/// A kit job that waits for a keep-alive dispatch and completes the call there.
class CompleteOnKeepAlive final : public Corvane::Job {
 public:
  explicit CompleteOnKeepAlive(Corvane::CallContext& call) : Job(u"CompleteOnKeepAlive"), call_(call) {}
  void Poll() override {
    if (zyn::NetComLayer::OnKeepAliveThread()) MakeReady();
  }
  void Execute() override {
    if (!zyn::NetComLayer::OnKeepAliveThread()) {
      Suspend();
      return;
    }
    call_.SetState(Corvane::CallContext::kSucceeded, Corvane::Result(0), true);
    Complete();
  }

 private:
  Corvane::CallContext& call_;
};

struct Owner {
  void OnDone(zyn::BaseNetRMCContext* /*context*/, bool result) {
    ++calls;
    got = result;
    mainThread = !zyn::NetComLayer::OnKeepAliveThread();
  }
  int calls = 0;
  bool got = false;
  bool mainThread = false;
  zyn::Callback2P<Owner, void, zyn::BaseNetRMCContext*, bool> onDone{this, &Owner::OnDone};
};

TEST(KeepAliveThreadTest, ACallCompletedInAKeepAliveDispatchCallsBackOnTheMainThread) {
  HeldMainThread held;  // outlives the world, whose end joins the thread that waits with it
  NetSessionWorld world;
  zyn::ScopedService<zyn::KeepAliveWait> use(zyn::KeepAliveWaitSlot(), held);
  ASSERT_TRUE(world.Host());
  ASSERT_TRUE(held.WaitUntilUsedUp());  // held for no time: the thread waits for a tick

  Owner owner;
  auto* call = new zyn::NetReturnTypeRMCContext<bool>(&owner.onDone);
  call->AddRef();  // the test looks at it after the kit's release
  {
    zyn::ScopedKitLock hold(&world.Layer());
    ASSERT_TRUE(call->Start());
    call->GetResult() = true;
    Corvane::Core::GetInstance()->GetScheduler()->Queue(new CompleteOnKeepAlive(*call));
  }
  held.HoldFor(2800);
  world.Layer().Tick();  // runs the job once on the main thread: it waits
  ASSERT_TRUE(held.WaitUntilUsedUp());
  EXPECT_EQ(call->GetState(), Corvane::CallContext::kSucceeded) << "completed by a keep-alive dispatch";
  EXPECT_EQ(owner.calls, 0) << "the game's part waits for the main thread";
  EXPECT_FALSE(call->IsCompleted());
  EXPECT_EQ(world.manager.GetDeferredCalls().GetPendingCount(), 1u);

  world.manager.PreUpdate();
  EXPECT_EQ(owner.calls, 1);
  EXPECT_TRUE(owner.got);
  EXPECT_TRUE(owner.mainThread);
  EXPECT_TRUE(call->IsCompleted());
  call->Release();
}

TEST(NetDeferredCallsTest, CallsPostedFromAnotherThreadRunOnTheMainThreadAndGoneObjectsAreSkipped) {
  zyn::NetDeferredCalls deferred;
  std::vector<int> ran;
  platform::Thread poster;
  struct Context {
    zyn::NetDeferredCalls* deferred;
    std::vector<int>* ran;
  } context{&deferred, &ran};
  ASSERT_TRUE(poster.Start("Poster", [](void* raw) -> uint32_t {
    auto* c = static_cast<Context*>(raw);
    for (int i = 0; i < 3; ++i) {
      c->deferred->Post([](void* list) { static_cast<std::vector<int>*>(list)->push_back(1); }, c->ran);
    }
    c->deferred->Post(Corvane::DOHandle(0x12345678u), [](zyn::NetObject&, void* list) {
      static_cast<std::vector<int>*>(list)->push_back(2);
    }, c->ran);
    return 0;
  }, &context));
  poster.Join();
  EXPECT_TRUE(ran.empty()) << "nothing runs before the main thread asks";
  EXPECT_EQ(deferred.GetPendingCount(), 4u);
  deferred.Run();
  EXPECT_EQ(ran, (std::vector<int>{1, 1, 1})) << "the handle names no object: skipped";
  EXPECT_EQ(deferred.GetPendingCount(), 0u);
}

}  // namespace
}  // namespace session_test
