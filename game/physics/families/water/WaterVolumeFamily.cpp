#include "game/physics/families/water/WaterVolumeFamily.h"

#include <cmath>

#include "engine/core/log/Log.h"
#include "engine/instance/FrameTimeScale.h"
#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/objects/ObjectRegistry.h"
#include "engine/instance/componentcore/UserDataComponent.h"
#include "engine/script/natives/instances/InstanceScriptEvents.h"
#include "game/physics/FamilyState.h"
#include "game/physics/families/water/WaterVolume.h"

namespace zyn {

namespace {

bool BeingRemoved(const Instance& instance) {
  const ObjectComponent* object = GetObjectComponent(&instance);
  return object != nullptr && (object->stateFlags & ObjectComponent::kBeingRemoved) != 0;
}

}  // namespace

bool MoveWaterLevel(WaterVolume& volume, float seconds) {
  const float diff = volume.targetLevel - volume.level;
  // Only a finite step toward the target moves the level: a NaN or infinite level, target,
  // rate or time leaves it where it is.
  if (!std::isfinite(diff) || !(volume.levelRate * diff > 0.0f)) return false;
  const float step = volume.levelRate * seconds;
  if (!std::isfinite(step)) return false;
  // Past or onto the target: stop there, and the level rests until a new change sets a rate.
  if (diff > 0.0f ? step >= diff : step <= diff) {
    volume.level = volume.targetLevel;
    volume.levelRate = 0.0f;
    return true;
  }
  volume.level += step;
  return false;
}

namespace WaterVolumeFamily {

void Init(Instance* instance, void*) {
  if (instance == nullptr) return;
  if (BeingRemoved(*instance)) {
    RemoveWaterVolume(*instance);
    return;
  }
  if (FindWaterVolume(instance) != nullptr) return;
  if (!std::isfinite(instance->position.z)) {
    Log("water volume %u: its position is not finite", instance->uniqueId);
    return;
  }
  if (AddWaterVolume(*instance, instance->position.z) == nullptr) {
    Log("water volume %u: no room in the water volume array", instance->uniqueId);
    return;
  }
  auto* state = new FamilyState();  // owned by the instance's user data
  state->stateFlags = kInitialFlags;
  GetOrCreateUserDataComponent(*instance).Push(state);
  SetUpWaterVolume(*instance);
}

void Process(Instance* instance, void*) {
  WaterVolume* volume = FindWaterVolume(instance);
  if (volume == nullptr) return;
  if (MoveWaterLevel(*volume, GetFrameTimeScale().Seconds())) RaiseInstanceScriptEvent(*instance, kWaterLevelReachedEvent);
}

}  // namespace WaterVolumeFamily

void RegisterWaterVolumeFamily() {
  ObjectFamilyHandlers handlers;
  handlers.birth = &WaterVolumeFamily::Init;
  handlers.removal = &WaterVolumeFamily::Init;
  handlers.update = &WaterVolumeFamily::Process;
  handlers.query = &WaterVolumeQuery;
  handlers.message = &WaterVolumeMessage;
  RegisterObjectFamily(kWaterVolumeFamily, handlers);
}

}  // namespace zyn
