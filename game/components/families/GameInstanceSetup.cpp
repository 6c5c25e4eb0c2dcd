#include "game/components/families/GameInstanceSetup.h"

#include "engine/instance/componentcore/GameFlagComponent.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/Instance.h"
#include "game/physics/FamilyState.h"

namespace zyn {

namespace {

uint32_t g_instancesSetUp = 0;  // main thread only

}  // namespace

GameInstanceData* FindGameInstanceData(const Instance& instance) {
  return static_cast<GameInstanceData*>(instance.gameData);
}

void InstanceSetupHookEarly(Instance& instance) {
  if (instance.gameFlags == nullptr) CreateGameFlagComponent(instance);
}

ObjectComponent* InstanceSetupHookLate(Instance& instance) {
  if (instance.gameData == nullptr) instance.gameData = new GameInstanceData();
  if (FamilyState* state = FindFamilyState(&instance)) {
    for (FamilyCommandTimer& timer : state->commandTimers) timer.index = FamilyCommandTimer::kFree;
  }
  const uint32_t objectFlags = instance.objectData != nullptr ? instance.objectData->headerFlags : 0;
  if ((objectFlags & kObjectSetsGameFlag8) != 0 && instance.gameFlags != nullptr)
    instance.gameFlags->gameFlags |= kGameFlag8;
  ObjectComponent* object = GetObjectComponent(&instance);
  if (object != nullptr) object->stateFlags |= ObjectComponent::kRunsOnRemove;
  ++g_instancesSetUp;
  return object;
}

void GameInstanceBirthStart(Instance* instance, void*) {
  if (instance != nullptr) InstanceSetupHookEarly(*instance);
}

void GameInstanceBirthEnd(Instance* instance, void*) {
  if (instance != nullptr) InstanceSetupHookLate(*instance);
}

uint32_t TakeInstancesSetUp() {
  const uint32_t count = g_instancesSetUp;
  g_instancesSetUp = 0;
  return count;
}

}  // namespace zyn
