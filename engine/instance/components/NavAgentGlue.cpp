/*
 * Holds the parts of the navigation glue that read no object shapes: the clock, the obstacle
 * parameters, the idle state and the release of navigation objects. The clock reads 0 until one is
 * installed, and installing null brings that back.
 */
#include "engine/instance/components/NavAgentGlue.h"

#include "bfx/navigator/repulsors/Repulsor.h"
#include "bfx/planner/obstacles/ObstacleCalls.h"
#include "bfx/runtime/system/SystemContext.h"
#include "engine/instance/components/BoxObstacles.h"

namespace zyn {
namespace {

constexpr uint32_t kLayerIndexMask = 31;

uint64_t NoGameTime() { return 0; }
NavGlueClock g_clock = &NoGameTime;

}  // namespace

void SetNavGlueClock(NavGlueClock clock) { g_clock = clock != nullptr ? clock : &NoGameTime; }
uint64_t NavGlueNow() { return g_clock(); }

void ApplyObstacleSetup(bfx::ObstacleDat* dat, const NavObstacleSetup* setup, uint32_t classMask) {
  if (setup != nullptr) {
    uint32_t layers = kAllObstacleLayers;
    for (uint32_t i = 0; i < setup->layerCount; ++i) {
      // Clears one bit per listed layer: layers 0 and 3 take away mask 0x9. The index is held to
      // 0..31 because a wider shift is undefined, so 33 acts as 1.
      layers &= ~(1u << (static_cast<uint32_t>(setup->layers[i]) & kLayerIndexMask));
    }
    dat->m_layers = layers;
    dat->m_penaltyMult = static_cast<float>(setup->penalty);
  } else {
    *dat = DefaultObstacleDat();
  }
  // Written last because the default branch replaces the whole struct, mask included.
  dat->m_mask = classMask;
}

NavAgentGlue::NavAgentGlue() : obstacleDat(DefaultObstacleDat()) {
  const float scale = bfx::GetWorldScale();
  repulsorShape[0] = scale * kRepulsorRadiusShare;
  repulsorShape[1] = scale * kRepulsorExtentShare;
  repulsorShape[2] = scale * kRepulsorExtentShare;
}

void NavAgentGlue::ReleaseNavObjects() {
  if (repulsor != nullptr) {
    bfx::DestroyRepulsor(repulsor);
    repulsor = nullptr;
  }
  // Destruction needs the block the handle refers to, so the handle is released only afterwards.
  if (obstacle.GetBlock() != nullptr) bfx::DestroyObstacle(obstacle);
  obstacle.Release();
}

}  // namespace zyn
