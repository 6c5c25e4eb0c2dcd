// The game's registration of the navigation modules: the planner, the movement module, the
// navigator, the 3D planner with its volume chunk handler and the 3D movement module in their slots.
#include <gtest/gtest.h>

#include "bfx/mover/core/MoverSpaceComponent.h"
#include "bfx/mover/mover3d/Movement3DInstance.h"
#include "bfx/planner3d/planner/Planner3D.h"
#include "bfx/runtime/resources/ImageLayout.h"
#include "bfx/runtime/resources/ResourceRegistry.h"
#include "bfx/runtime/system/ModuleRegistry.h"
#include "bfx/runtime/system/Simulation.h"
#include "bfx/runtime/system/SystemContext.h"
#include "engine/navigation/host/NavHost.h"
#include "game/npc/NpcLayer.h"

namespace {

// The checks are EXPECT, not ASSERT, so one empty slot does not return early and skip the
// DestroySystem at the end.
TEST(NavigationModulesTest, RegistersThePlannersTheMoversAndTheNavigatorThroughTheHost) {
  // Clears a system left by an earlier test, so its modules cannot satisfy the lookups below.
  bfx::DestroySystem();
  zyn::NavHost::Create(&zyn::RegisterNavigationModules);
  zyn::NavHost::FinishStartup();
  // A reference into the global system: it can be taken once Create has run and must not be used
  // after the DestroySystem at the end.
  const bfx::ModuleRegistry& modules = *bfx::g_system->modules;
  EXPECT_NE(modules.GetInstance(bfx::kPlannerSlot), nullptr);
  EXPECT_NE(modules.GetInstance(bfx::kNavigatorSlot), nullptr);
  EXPECT_NE(modules.GetInstance(bfx::kMovementSlot), nullptr);
  EXPECT_NE(bfx::GetMoverSpaceComponent(bfx::GetDefaultSpace()), nullptr) << "the default space steps movers";
  EXPECT_NE(modules.GetInstance(bfx::kPlanner3DSlot), nullptr);
  EXPECT_NE(modules.GetInstance(bfx::kMovement3DSlot), nullptr);
  EXPECT_NE(bfx::GetPlanner3D(bfx::GetDefaultSpace()), nullptr) << "the default space plans flights";
  EXPECT_NE(bfx::GetMover3DSpaceComponent(bfx::GetDefaultSpace()), nullptr) << "the default space steps flyers";
  EXPECT_NE(bfx::g_system->resources->FindHandler(bfx::kPlanner3DChunkId), nullptr);
  // Two frames of a thirtieth of a second with no expectation after them: they check that the
  // registered modules can be stepped together without a crash.
  zyn::NavHost::Step(1.0f / 30.0f);
  zyn::NavHost::Step(1.0f / 30.0f);
  bfx::DestroySystem();
}

}  // namespace
