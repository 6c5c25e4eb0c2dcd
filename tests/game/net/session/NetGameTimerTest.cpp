// The timer on the session's clock: unset when new, 0 offline and outside a session so that
// nothing stored then elapses, the session clock's time while hosting, and 0 again from the
// completion of the layer's termination on, while the kit's clock may still be there.

#include <gtest/gtest.h>

#include <chrono>

#include "game/net/session/NetComLayer.h"
#include "game/net/session/NetGameTimer.h"
#include "net/objects/builtin/SessionClock.h"
#include "tests/game/net/session/NetSessionWorld.h"

namespace session_test {
namespace {

using zyn::NetGameTimer;

TEST(NetGameTimerTest, ANewTimerIsUnsetAndItsTimeIsZeroOutsideASession) {
  NetGameTimer timer;
  EXPECT_FALSE(timer.IsSet());
  EXPECT_EQ(timer.GetValue(), 4294967295ull);
  EXPECT_EQ(timer.GetTime(), 0u) << "no manager";
  EXPECT_FALSE(timer.HasElapsed()) << "0 against 4294967295";
  timer.Set(0);
  EXPECT_TRUE(timer.IsSet());
  EXPECT_TRUE(timer.HasElapsed());
  timer.Reset();
  EXPECT_FALSE(timer.IsSet());

  NetSessionWorld world;
  ASSERT_TRUE(world.Start());
  timer.Set(1);
  EXPECT_EQ(timer.GetTime(), 0u) << "online without a session";
  EXPECT_FALSE(timer.HasElapsed());
}

TEST(NetGameTimerTest, AHostReadsTheSessionClockUntilItsLayerGoesOffline) {
  NetSessionWorld world;
  ASSERT_TRUE(world.Host());
  ASSERT_NE(Corvane::SessionClock::GetCurrent(), nullptr);
  NetGameTimer timer;
  const uint64_t before = Corvane::SessionClock::GetTime().value;
  const uint64_t now = timer.GetTime();
  EXPECT_GE(now, before);
  EXPECT_LE(now, Corvane::SessionClock::GetTime().value);
  timer.Set(now);
  EXPECT_TRUE(timer.HasElapsed());

  world.manager.StopComLayer();
  const auto deadline = std::chrono::steady_clock::now() + NetSessionWorld::kStopDeadline;
  while (world.Layer().GetState() < zyn::NetComLayer::kStateTerminated && std::chrono::steady_clock::now() < deadline) {
    world.Layer().Tick();
  }
  ASSERT_EQ(world.Layer().GetState(), zyn::NetComLayer::kStateTerminated);
  EXPECT_EQ(timer.GetTime(), 0u) << "offline once the termination completed";
}

}  // namespace
}  // namespace session_test
