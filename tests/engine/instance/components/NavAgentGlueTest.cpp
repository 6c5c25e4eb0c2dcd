// A new navigation glue: idle, with the default obstacle parameters and a repulsor shape from
// the middleware's world scale; releasing an idle glue does nothing.
#include <gtest/gtest.h>

#include "bfx/runtime/system/SystemContext.h"
#include "engine/instance/components/BoxObstacles.h"
#include "engine/instance/components/NavAgentGlue.h"

namespace zyn {
namespace {

TEST(NavAgentGlueTest, ANewGlueIsIdleWithItsStartingValues) {
  NavAgentGlue glue;
  EXPECT_EQ(glue.active, 0);
  EXPECT_EQ(glue.flags & NavAgentGlue::kObstacleMode, 0u);
  EXPECT_EQ(glue.obstacle.GetBlock(), nullptr);
  EXPECT_EQ(glue.repulsor, nullptr);
  EXPECT_EQ(glue.obstacleDat.m_layers, 0xFFFFFFFFu);
  EXPECT_EQ(glue.obstacleDat.m_penaltyMult, 15.0f);
  EXPECT_EQ(glue.obstacleDat.m_mask, 0xFFFFu);
  const float scale = bfx::GetWorldScale();
  // A world scale of 1.0 would give the shape 0.25, 0.05 and 0.05.
  EXPECT_EQ(glue.repulsorShape[0], scale / 4.0f);
  EXPECT_EQ(glue.repulsorShape[1], scale * 0.05f);
  EXPECT_EQ(glue.repulsorShape[2], scale * 0.05f);
  glue.ReleaseNavObjects();
  EXPECT_EQ(glue.obstacle.GetBlock(), nullptr);
}

TEST(NavAgentGlueTest, ASetUpClearsTheListedLayersAndTakesThePenaltyAndMask) {
  const int32_t layers[] = {1, 33, 4};  // 33 names layer 1 again
  const NavObstacleSetup setup{-20, 3, layers};
  bfx::ObstacleDat dat = DefaultObstacleDat();
  // A value other than the default 0, so that the two calls can be told apart: a set-up leaves the
  // 7 alone, a null set-up writes 0.
  dat.carriedWords[0] = 7;
  ApplyObstacleSetup(&dat, &setup, 0x00F0);
  // Layers 1 and 4 clear bits 0x2 and 0x10, together 0x12. Layer numbers wrap at 32, so 33 means
  // bit 1 again, and clearing it twice leaves it clear where a toggle would set it back.
  EXPECT_EQ(dat.m_layers, 0xFFFFFFFFu & ~0x12u);
  EXPECT_EQ(dat.m_penaltyMult, -20.0f);
  EXPECT_EQ(dat.m_mask, 0x00F0u);
  EXPECT_EQ(dat.carriedWords[0], 7u) << "the other words keep their values";
  // The mask is a separate argument, so it is taken even when the set-up is null.
  ApplyObstacleSetup(&dat, nullptr, 0x3);
  EXPECT_EQ(dat.m_layers, 0xFFFFFFFFu);
  EXPECT_EQ(dat.m_penaltyMult, 15.0f);
  EXPECT_EQ(dat.m_mask, 0x3u);
  EXPECT_EQ(dat.carriedWords[0], 0u) << "without a set-up the whole block takes the defaults";
}

}  // namespace
}  // namespace zyn
