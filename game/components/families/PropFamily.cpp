#include "game/components/families/PropFamily.h"

#include <cstring>

#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/GameFlagComponent.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/objects/ObjectRegistry.h"
#include "game/components/KillUnlessQueued.h"
#include "game/components/families/FamilyAnimPlayer.h"
#include "game/components/families/FamilyMessages.h"
#include "game/physics/ObjectFamilyBaseQuery.h"
#include "game/physics/families/FamilyEvents.h"
#include "game/physics/families/FamilySharedProcess.h"

namespace zyn {
namespace prop_family {

constexpr uint8_t kNoAnimation = 255;
constexpr uint32_t kChannel = 0;
constexpr uint32_t kLoop = 2;
/// The object header's flag of an object without animation.
constexpr uint32_t kNotAnimated = 0x10000000;

PropState* StateOf(const Instance* instance) {
  return instance != nullptr && instance->userData != nullptr ? dynamic_cast<PropState*>(instance->userData->head)
                                                              : nullptr;
}

template <typename T>
T Field(const Instance& instance, size_t at, T missing) {
  const ObjectData* data = instance.objectData;
  if (data == nullptr || data->familyRecord == nullptr || data->familyRecordSize < at + sizeof(T)) return missing;
  T value;
  std::memcpy(&value, static_cast<const std::byte*>(data->familyRecord) + at, sizeof value);
  return value;
}

bool Animated(const Instance& instance) {
  return instance.objectData == nullptr || (instance.objectData->headerFlags & kNotAnimated) == 0;
}

void PlayIdleLooped(Instance& instance, uint8_t idle) {
  if (idle == kNoAnimation) return;
  FamilyAnimPlayer& anim = GetFamilyAnimPlayer();
  anim.PlayAnim(instance, kChannel, idle);
  anim.SetChannelMode(instance, kChannel, kLoop);
}

void AfterAnimationDone(Instance& instance, PropState& state) {
  state.stateFlags &= ~FamilyState::kAnimationFinished;
  Instance::SendMessage(&instance, kEventAnimationDone, nullptr);
  if (Field<uint8_t>(instance, PropRecord::kMode, 0) == PropRecord::kRemoveWhenDone) KillUnlessQueued(instance);
  const uint8_t idle = Field<uint8_t>(instance, PropRecord::kIdleAnim, kNoAnimation);
  if (Field<uint32_t>(instance, PropRecord::kIdleOnFinish, 0) != 0) {
    PlayIdleLooped(instance, idle);
  } else if ((state.stateBits & PropState::kIdlePending) != 0 && idle != kNoAnimation) {
    state.stateBits &= ~PropState::kIdlePending;
    PlayIdleLooped(instance, idle);
  }
}

// Carried off more than the reach from its placement, a prop's flag 0x40 goes.
void DropNearFlag(Instance& instance, const PropState& state) {
  if (instance.gameFlags == nullptr || (instance.gameFlags->gameFlags & kPropNearPlacementFlag) == 0) return;
  const float dx = instance.position.x - state.startPosition.x;
  const float dy = instance.position.y - state.startPosition.y;
  const float dz = instance.position.z - state.startPosition.z;
  if (dx * dx + dy * dy + dz * dz > kPropPlacementReach * kPropPlacementReach)
    instance.gameFlags->gameFlags &= ~kPropNearPlacementFlag;
}

}  // namespace prop_family

void Family6Init(Instance* instance, void*) {
  using namespace prop_family;
  if (instance == nullptr) return;
  const ObjectComponent* object = GetObjectComponent(instance);
  if (object != nullptr && (object->stateFlags & ObjectComponent::kBeingRemoved) != 0) return;
  auto* state = new PropState();
  state->stateFlags = PropState::kInitialFlags;
  state->startPosition = state->lastPosition = instance->position;
  GetOrCreateUserDataComponent(*instance).Push(state);
  if (Animated(*instance)) {
    FamilyAnimPlayer& anim = GetFamilyAnimPlayer();
    if (anim.HasPlayer(*instance) || anim.CreatePlayer(*instance, 1)) {
      anim.PlayAnim(*instance, kChannel, 0);
      const uint8_t alternative = Field<uint8_t>(*instance, PropRecord::kAlternativeAnim, kNoAnimation);
      if (alternative != kNoAnimation) anim.PlayAnim(*instance, kChannel, alternative);
    }
  }
  SetStateHandler(*instance, &Family6StateHandler, 0);
}

void Family6Process(Instance* instance, void*) {
  using namespace prop_family;
  PropState* state = StateOf(instance);
  if (state == nullptr || instance->IsDying()) return;
  state->lastPosition = instance->position;
  if ((state->stateFlags & FamilyState::kAnimationFinished) != 0) AfterAnimationDone(*instance, *state);
  DropNearFlag(*instance, *state);
  FamilySharedProcess(*instance);
}

uintptr_t Family6StateHandler(Instance* instance, const StateMessage& message) {
  return instance != nullptr ? HandleStandardMessage(*instance, message) : 0;
}

void RegisterPropFamily() {
  ObjectFamilyHandlers handlers;
  if (const ObjectFamilyHandlers* current = FindObjectFamily(kPropFamily)) handlers = *current;
  handlers.birth = &Family6Init;
  handlers.removal = &Family6Init;
  handlers.update = &Family6Process;
  if (handlers.query == nullptr) handlers.query = &ObjectFamilyBaseQuery;
  handlers.message = &ForwardFamilyEvent;
  RegisterObjectFamily(kPropFamily, handlers);
}

}  // namespace zyn
