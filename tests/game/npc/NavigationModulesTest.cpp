// The game's registration of the navigation modules: the planner, the movement module and the
// navigator in their slots, the 3D modules of later subsystems not yet there.
#include <gtest/gtest.h>

#include "bfx/mover/core/MoverSpaceComponent.h"
#include "bfx/runtime/system/ModuleRegistry.h"
#include "bfx/runtime/system/Simulation.h"
#include "bfx/runtime/system/SystemContext.h"
#include "engine/navigation/host/NavHost.h"
#include "game/npc/NpcLayer.h"

namespace {

TEST(NavigationModulesTest, RegistersThePlannerTheMoversAndTheNavigatorThroughTheHost) {
  bfx::DestroySystem();
  zyn::NavHost::Create(&zyn::RegisterNavigationModules);
  zyn::NavHost::FinishStartup();
  const bfx::ModuleRegistry& modules = *bfx::g_system->modules;
  EXPECT_NE(modules.GetInstance(bfx::kPlannerSlot), nullptr);
  EXPECT_NE(modules.GetInstance(bfx::kNavigatorSlot), nullptr);
  EXPECT_NE(modules.GetInstance(bfx::kMovementSlot), nullptr);
  EXPECT_NE(bfx::GetMoverSpaceComponent(bfx::GetDefaultSpace()), nullptr) << "the default space steps movers";
  for (uint32_t slot : {bfx::kPlanner3DSlot, bfx::kMovement3DSlot})
    EXPECT_EQ(modules.GetInstance(slot), nullptr) << "slot " << slot;
  zyn::NavHost::Step(1.0f / 30.0f);
  zyn::NavHost::Step(1.0f / 30.0f);
  bfx::DestroySystem();
}

}  // namespace
