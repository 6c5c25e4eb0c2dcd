#include "game/npc/NpcSteps.h"

#include "engine/instance/Instance.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/cover/NpcCoverSteps.h"
#include "game/npc/NpcDeathSteps.h"
#include "game/npc/NpcMovementSteps.h"
#include "game/npc/senses/NpcPerceptionSteps.h"

zyn::ServiceSlot<NpcSteps>& NpcStepsSlot() {
  static LeastNpcSteps least;
  static zyn::ServiceSlot<NpcSteps> slot(least);
  return slot;
}

// Attackable objects among the sensed instances belong to the object-throwing steps; the
// least choice weighs only the hostile instances the NPC has seen.
zyn::Instance* LeastNpcSteps::ChooseSensedTarget(NpcComponent& npc, bool) { return npc.ChooseSensedTarget(); }

// The movement steps are the navigation's own, which sits below the NPCs.
zyn::ServiceSlot<NpcMovementSteps>& NpcMovementStepsSlot() {
  static NavigationNpcMovementSteps steps;
  static zyn::ServiceSlot<NpcMovementSteps> slot(steps, zyn::ServiceDefault::kReal);
  return slot;
}

zyn::ServiceSlot<NpcPerceptionSteps>& NpcPerceptionStepsSlot() {
  static LeastNpcPerceptionSteps least;
  static zyn::ServiceSlot<NpcPerceptionSteps> slot(least);
  return slot;
}

zyn::ServiceSlot<NpcDeathSteps>& NpcDeathStepsSlot() {
  static LeastNpcDeathSteps least;
  static zyn::ServiceSlot<NpcDeathSteps> slot(least);
  return slot;
}

zyn::Vector3 LeastNpcPerceptionSteps::SightStartPoint(NpcComponent& npc) {
  return npc.instance != nullptr ? npc.instance->position : zyn::Vector3{};
}

zyn::ServiceSlot<NpcCoverSteps>& NpcCoverStepsSlot() {
  static LeastNpcCoverSteps least;
  static zyn::ServiceSlot<NpcCoverSteps> slot(least);
  return slot;
}

zyn::Vector3 LeastNpcCoverSteps::AimPoint(zyn::Instance& target) { return target.position; }
