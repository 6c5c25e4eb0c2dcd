// The keep-alive thread: while the main thread is held it dispatches every 500 ms, at most
// ten times after the last tick, and the next tick starts its count again. The time the main
// thread is held is the test's wait, which hands the thread its time-outs at once and tells
// the test when the held time is used up; the thread and its dispatches are real.

#include <gtest/gtest.h>

#include <cstdint>
#include <mutex>

#include "game/net/session/KeepAliveWait.h"
#include "game/net/session/NetComLayer.h"
#include "platform/threads/Event.h"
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
  NetSessionWorld world;
  HeldMainThread held;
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
  NetSessionWorld world;
  HeldMainThread held;
  zyn::ScopedService<zyn::KeepAliveWait> use(zyn::KeepAliveWaitSlot(), held);
  held.HoldFor(60000);
  ASSERT_TRUE(world.Start());
  ASSERT_TRUE(held.WaitUntilUsedUp());
  EXPECT_EQ(world.Layer().GetKeepAliveDispatchCount(), zyn::NetComLayer::kMostKeepAliveDispatches);
  world.manager.StopComLayer();
  EXPECT_FALSE(world.Layer().HasKeepAliveThread()) << "joined";
  EXPECT_EQ(world.Layer().GetState(), zyn::NetComLayer::kStateStopRequested);
}

}  // namespace
}  // namespace session_test
