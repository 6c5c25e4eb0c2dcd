// The game's registration of the navigation modules: the planner and the navigator in their
// slots, the modules of later subsystems not yet there.
#include <gtest/gtest.h>

#include "bfx/runtime/system/ModuleRegistry.h"
#include "bfx/runtime/system/SystemContext.h"
#include "engine/navigation/host/NavHost.h"
#include "game/npc/NpcLayer.h"

namespace {

TEST(NavigationModulesTest, RegistersThePlannerAndTheNavigatorThroughTheHost) {
  bfx::DestroySystem();
  zyn::NavHost::Create(&zyn::RegisterNavigationModules);
  zyn::NavHost::FinishStartup();
  const bfx::ModuleRegistry& modules = *bfx::g_system->modules;
  EXPECT_NE(modules.GetInstance(bfx::kPlannerSlot), nullptr);
  EXPECT_NE(modules.GetInstance(bfx::kNavigatorSlot), nullptr);
  for (uint32_t slot : {bfx::kPlanner3DSlot, bfx::kMovementSlot, bfx::kMovement3DSlot})
    EXPECT_EQ(modules.GetInstance(slot), nullptr) << "slot " << slot;
  zyn::NavHost::Step(1.0f / 30.0f);
  zyn::NavHost::Step(1.0f / 30.0f);
  bfx::DestroySystem();
}

}  // namespace
