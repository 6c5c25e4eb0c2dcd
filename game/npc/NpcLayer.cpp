/*
 * Holds the NPC layer's shared objects as function-local statics, built on first use, and
 * implements the parts of the least layer that reach into NPC components.
 */
#include "game/npc/NpcLayer.h"

#include "bfx/mover/core/MovementInstance.h"
#include "bfx/mover/mover3d/Movement3DInstance.h"
#include "bfx/navigator/components/NavigatorInstance.h"
#include "bfx/planner/planner/PlannerInstance.h"
#include "bfx/planner3d/planner/Planner3D.h"
#include "game/npc/LeastNpcLayer.h"
#include "game/npc/NpcComponent.h"

namespace zyn {

// True means that a mover exists, not that it stands in a valid area; on false, out is untouched.
bool LeastNpcLayer::GetMoverArea(const Instance& npc, bfx::AreaHandle* out) {
  const NpcComponent* component = GetInstanceNpcComponent(&npc);
  if (component == nullptr || component->locomotion.mover == nullptr) return false;
  component->locomotion.mover->GetCurrentArea(out);
  return true;
}

// Every phase but these two is ignored.
void LeastNpcLayer::MarkPhase(const char* name, int32_t phase) {
  if (phase == kNpcPhaseAnimation || phase == kNpcPhaseInstancesFromBodies)
    NpcComponent::AttributeStageMotion(static_cast<uint32_t>(phase), name);
}

ServiceSlot<NpcLayer>& NpcLayerSlot() {
  // Declared before the slot that refers to it, so it is built first and destroyed last.
  static LeastNpcLayer least;
  static ServiceSlot<NpcLayer> slot(least);
  return slot;
}

NpcLayer& GetNpcLayer() { return NpcLayerSlot().Get(); }

NpcLayerState& GetNpcLayerState() {
  static NpcLayerState state;  // main thread only
  return state;
}

void RegisterNavigationModules() {
  bfx::RegisterPlanner();
  bfx::RegisterMovementModule();
  bfx::RegisterNavigator();
  bfx::RegisterPlanner3D();
  bfx::RegisterMovement3DModule();
}
void ClearNpcGlobalCounter() { GetNpcLayerState().globalCounter = 0; }

AiAreaTable& GetAiAreaTable() {
  static AiAreaTable table;  // main thread only
  return table;
}

}  // namespace zyn
