#pragma once
// A fresh middleware context with the planner and the navigator registered and the world
// started, stepped on the test's thread; spaces can be added and taken away.

#include <gtest/gtest.h>

#include "tests/support/MiddlewareSystemFixture.h"
#include "bfx/navigator/components/NavigatorInstance.h"
#include "bfx/navigator/components/NavigatorSpaceComponent.h"
#include "bfx/navigator/repulsors/Repulsor.h"
#include "bfx/planner/planner/PlannerInstance.h"
#include "bfx/runtime/memory/MemoryCategory.h"
#include "bfx/runtime/system/Simulation.h"
#include "bfx/runtime/system/Space.h"
#include "bfx/runtime/system/SystemContext.h"
#include "bfx/runtime/system/World.h"

namespace test {

class NavigatorFixture : public MiddlewareSystemFixture {
 protected:
  void SetUp() override { StartWith(bfx::SystemParams{}); }

  void StartWith(const bfx::SystemParams& params) {
    Create(params);
    bfx::RegisterPlanner();
    bfx::RegisterNavigator();
    bfx::Start();
  }

  bfx::NavigatorInstance& Navigator() { return *bfx::GetNavigatorInstance(); }
  bfx::NavigatorSpaceComponent& DefaultComponent() { return *bfx::GetNavigatorComponent(bfx::GetDefaultSpace()); }

  bfx::Space* AddSpace() { return bfx::g_system->world->CreateSpace(*bfx::g_system->modules); }
  /// Takes the space out of the world and destroys it with its components.
  void RemoveSpace(bfx::Space* space) {
    bfx::Array<bfx::Space*>& spaces = bfx::g_system->world->spaces;
    for (int32_t i = 0; i < spaces.Count(); ++i) {
      if (spaces[i] != space) continue;
      for (int32_t j = i + 1; j < spaces.Count(); ++j) spaces[j - 1] = spaces[j];
      spaces.PopBack();
      break;
    }
    delete space;
  }

  /// A mover-like repulsor in the space's frame: free to move, weight 1.
  static bfx::RepulsorImpl* FreeRepulsor(bfx::Space* space, const bfx::Vec3& p, float r0, float fullReach,
                                         uint32_t layerMask = 1, uint32_t pushMask = 1) {
    auto* repulsor = new (bfx::kCategoryNavigator) bfx::RepulsorImpl(
        space, p, {0.0f, 0.0f, 0.0f}, {r0, 0.0f, 0.0f}, fullReach, layerMask, pushMask, nullptr,
        bfx::kRepulsorOwnerMover);
    repulsor->SetCallbacks(&LeaveFree, nullptr, nullptr, nullptr);
    return repulsor;
  }

 private:
  static void LeaveFree(void*, bfx::RepulsorPairState*) {}
};

}  // namespace test
