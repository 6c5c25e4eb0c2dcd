// The players' time scale is channel 7 of the time-scale manager: requested in force with the
// two factors, and emptied again on release.

#include "game/shell/timing/GamePlayerTimeScale.h"

#include <gtest/gtest.h>

#include "game/player/services/input/PlayerTimeScale.h"
#include "game/shell/loop/GameFlowState.h"
#include "game/shell/timing/TimeScaleManager.h"

namespace zyn {
namespace {

TEST(GamePlayerTimeScale, RequestsAndReleasesChannelSeven) {
  ResetGameFlowState();
  TimeScaleManager& manager = GetTimeScaleManager();
  manager.Reset();
  PlayerTimeScale& least = PlayerTimeScaleSlot().Get();
  InstallGamePlayerTimeScale();
  GetPlayerTimeScale().SetFactors(0.5f, 2.0f);
  const TimeScaleChannel& channel = manager.channels[7];
  EXPECT_EQ(channel.kind, 7);
  EXPECT_EQ(channel.active, 1);
  EXPECT_EQ(channel.factorA, 0.5f);
  EXPECT_EQ(channel.factorB, 2.0f);
  GetPlayerTimeScale().Release();
  EXPECT_EQ(channel.kind, kTimeScaleKindNone);
  EXPECT_EQ(channel.factorA, 1.0f);
  PlayerTimeScaleSlot().Install(least);
  manager.Reset();
}

}  // namespace
}  // namespace zyn
