/*
 * Runs an object family's props through handlers for birth and removal, for the update and for the
 * query. Birth pushes a PropState on the instance, and the update does nothing for an instance on
 * which it cannot find that record. Tuning values come straight from the object's data record
 * through Field, which falls back on a default. When the state's finished flag is up, the update
 * sends an event, may ask for removal and picks the next animation.
 */
#include "game/components/families/PropFamily.h"

#include <cstring>

#include "engine/core/Ptr32.h"
#include "engine/core/log/Log.h"
#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/GameFlagComponent.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/objects/ObjectRegistry.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "game/components/KillUnlessQueued.h"
#include "game/components/ModifiableComponent.h"
#include "game/components/families/FamilyAnimCommands.h"
#include "game/components/families/FamilyAnimPlayer.h"
#include "game/components/families/FamilyMessages.h"
#include "game/components/families/FamilyObstacle.h"
#include "game/components/parts/MeshRecords.h"
#include "game/physics/ObjectFamilyBaseQuery.h"
#include "game/physics/families/FamilyEvents.h"
#include "game/physics/families/FamilySharedProcess.h"
#include "game/physics/families/reactions/ReactionDefs.h"
#include "game/physics/families/reactions/ReactionState.h"

namespace zyn {
namespace prop_family {

constexpr uint8_t kNoAnimation = 255;
constexpr uint32_t kChannel = 0;
constexpr uint32_t kLoop = 2;

// Looks no further than the head of the user data; a head of another type reads as no state, so
// one null test serves the caller.
PropState* StateOf(const Instance* instance) {
  return instance != nullptr && instance->userData != nullptr ? dynamic_cast<PropState*>(instance->userData->head)
                                                              : nullptr;
}

template <typename T>
T Field(const Instance& instance, size_t at, T missing) {
  const ObjectData* data = instance.objectData;
  // The whole field must lie inside the record: with 28 bytes the speed factor at 24 can be read
  // (24 + 4 = 28), while the word at 28 would need 32 and gives the default.
  if (data == nullptr || data->familyRecord == nullptr || data->familyRecordSize < at + sizeof(T)) return missing;
  T value;
  std::memcpy(&value, static_cast<const std::byte*>(data->familyRecord) + at, sizeof value);
  return value;
}

void PlayIdleLooped(Instance& instance, uint8_t idle) {
  if (idle == kNoAnimation) return;
  FamilyAnimPlayer& anim = GetFamilyAnimPlayer();
  anim.PlayAnim(instance, kChannel, idle);
  anim.SetChannelMode(instance, kChannel, kLoop);
}

/// The state record the prop's modifiable state is in, or null.
const ReactionStateDef* ModifiableRecord(const Instance& instance) {
  const ModifiableComponent* component = FindModifiableComponent(&instance);
  return component != nullptr && component->state != nullptr ? component->state->currentState : nullptr;
}

void AfterAnimationDone(Instance& instance, PropState& state) {
  // Cleared before anything else, so one finish is handled once and a flag raised by the steps
  // below survives to the next update.
  state.stateFlags &= ~FamilyState::kAnimationFinished;
  Instance::SendMessage(&instance, kEventAnimationDone, nullptr);
  // A record too short for the mode byte reads as mode 0 and asks for no removal. The request does
  // not end the routine.
  if (Field<uint8_t>(instance, PropRecord::kMode, 0) == PropRecord::kRemoveWhenDone) KillUnlessQueued(instance);
  const uint8_t idle = Field<uint8_t>(instance, PropRecord::kIdleAnim, kNoAnimation);
  if (const ReactionStateDef* record = ModifiableRecord(instance)) {
    // The modifiable state's animation takes over when channel 0 plays another. A state
    // without one plays nothing: "playing" none would finish at once, every frame.
    if (record->animation == ReactionStateDef::kNoAnimation ||
        static_cast<int32_t>(record->animation) == GetFamilyAnimPlayer().ChannelAnim(instance, kChannel))
      return;
    if ((record->flags & ReactionStateDef::kLoopAnimation) != 0) {
      PlayAnimLooping(instance, record->animation);
    } else {
      PlayAnimOnce(instance, record->animation);
    }
  } else if (Field<uint32_t>(instance, PropRecord::kIdleOnFinish, 0) != 0) {
    PlayIdleLooped(instance, idle);
  } else if ((state.stateBits & PropState::kIdlePending) != 0 && idle != kNoAnimation) {
    // Spent by this one start. When the idle byte is 255 the branch is not entered and the bit
    // stays set.
    state.stateBits &= ~PropState::kIdlePending;
    PlayIdleLooped(instance, idle);
  }
}

// Carried off more than the reach from its placement, a prop's flag 0x40 goes; a prop with a
// modifiable state loses it only, and at once, when its state removes it from play.
void DropNearFlag(Instance& instance, const PropState& state) {
  // This routine clears the flag and never sets it, so once it is gone there is nothing left to
  // measure.
  if (instance.gameFlags == nullptr || (instance.gameFlags->gameFlags & kPropNearPlacementFlag) == 0) return;
  if (const ModifiableComponent* component = FindModifiableComponent(&instance);
      component != nullptr && component->state != nullptr) {
    const ReactionStateDef* record = ModifiableRecord(instance);
    if (record != nullptr && (record->flags & ReactionStateDef::kRemoveFromPlay) != 0)
      instance.gameFlags->gameFlags &= ~kPropNearPlacementFlag;
    // Leaves even when the flag stays: distance does not count for a prop that has a modifiable
    // state.
    return;
  }
  const float dx = instance.position.x - state.startPosition.x;
  const float dy = instance.position.y - state.startPosition.y;
  const float dz = instance.position.z - state.startPosition.z;
  // Both sides are squares, so the limit is 50 * 50 = 2500. An offset of (30, 40, 0) gives exactly
  // 2500 and keeps the flag; (30, 40, 1) gives 2501 and loses it.
  if (dx * dx + dy * dy + dz * dz > kPropPlacementReach * kPropPlacementReach)
    instance.gameFlags->gameFlags &= ~kPropNearPlacementFlag;
}

// The mesh records its data names, which must lie in the data after its record.
void ApplyPropMeshRecords(Instance& instance) {
  const uint32_t word = Field<uint32_t>(instance, PropRecord::kMeshRecords, 0);
  if (word == 0) return;
  // A non-zero word proves the object data is there, since Field answers 0 without it.
  const ObjectData& data = *instance.objectData;
  if (!ApplyMeshRecords(instance, Ptr32<const MeshRecordList>::FromWord(word).Get(), data.familyRecord,
                        data.familyRecordSize))
    Log("prop %u: its mesh records lie outside its object data; none applied\n", instance.uniqueId);
}

// Carried by a parent, the prop animates at its speed factor times the squared distance it
// moved since the last such frame.
void PaceByMovement(Instance& instance, PropState& state) {
  const float factor = Field<float>(instance, PropRecord::kSpeedFactor, 0.0f);
  // Written as a negation so that a factor that is not a number is turned away along with zero and
  // negative ones.
  if (!(factor > 0.0f) || HierarchyParentOf(&instance) == nullptr) return;
  const float dx = instance.position.x - state.lastPosition.x;
  const float dy = instance.position.y - state.lastPosition.y;
  const float dz = instance.position.z - state.lastPosition.z;
  // With a factor of 0.5, a move of (3, 4, 0) gives a rate of 25 * 0.5 = 12.5. A prop carried
  // without moving gets rate 0.
  GetFamilyAnimPlayer().SetChannelRate(instance, kChannel, (dx * dx + dy * dy + dz * dz) * factor);
  // Updated only on frames that set a rate, so the first frame under a new parent measures from
  // the last carried frame, or from birth.
  state.lastPosition = instance.position;
}

}  // namespace prop_family

// Serves both ends of the prop's life and tells them apart by the being-removed flag. An instance
// without an object component counts as a birth.
void Family6Init(Instance* instance, void*) {
  using namespace prop_family;
  if (instance == nullptr) return;
  const ObjectComponent* object = GetObjectComponent(instance);
  const bool obstacle = Field<uint8_t>(*instance, PropRecord::kObstacle, 0) != 0;
  if (object != nullptr && (object->stateFlags & ObjectComponent::kBeingRemoved) != 0) {
    if (obstacle) SetFamilyObstacle(*instance, false);
    return;
  }
  auto* state = new PropState();
  state->stateFlags = PropState::kInitialFlags;
  state->startPosition = state->lastPosition = instance->position;
  GetOrCreateUserDataComponent(*instance).Push(state);
  if (IsAnimatedObject(*instance)) {
    FamilyAnimPlayer& anim = GetFamilyAnimPlayer();
    if (anim.HasPlayer(*instance) || anim.CreatePlayer(*instance, 1)) {
      // Animation 0 goes on first and the alternative, if named, replaces it on the same channel.
      // A prop whose byte is 255 stays on animation 0.
      anim.PlayAnim(*instance, kChannel, 0);
      anim.ResetChannelMotion(*instance);
      const uint8_t alternative = Field<uint8_t>(*instance, PropRecord::kAlternativeAnim, kNoAnimation);
      if (alternative != kNoAnimation) anim.PlayAnim(*instance, kChannel, alternative);
      SetAnimModeByType(*instance, Field<uint8_t>(*instance, PropRecord::kMode, 0));
    }
    InstallFamilyAnimCommands(*instance);
  }
  SetStateHandler(*instance, &Family6StateHandler, 0);
  ApplyPropMeshRecords(*instance);
  if (obstacle) SetFamilyObstacle(*instance, true);
}

void Family6Process(Instance* instance, void*) {
  using namespace prop_family;
  PropState* state = StateOf(instance);
  if (state == nullptr || instance->IsDying()) return;
  if (IsAnimatedObject(*instance)) PaceByMovement(*instance, *state);
  // Comes before the flag check, so DropNearFlag sees the modifiable state as the event's handlers
  // left it.
  if ((state->stateFlags & FamilyState::kAnimationFinished) != 0) AfterAnimationDone(*instance, *state);
  DropNearFlag(*instance, *state);
  FamilySharedProcess(*instance);
}

uintptr_t Family6StateHandler(Instance* instance, const StateMessage& message) {
  return instance != nullptr ? HandleStandardMessage(*instance, message) : 0;
}

void RegisterPropFamily() {
  ObjectFamilyHandlers handlers;
  // Starts from what is registered already, so handlers not named below are kept.
  if (const ObjectFamilyHandlers* current = FindObjectFamily(kPropFamily)) handlers = *current;
  handlers.birth = &Family6Init;
  handlers.removal = &Family6Init;
  handlers.update = &Family6Process;
  if (handlers.query == nullptr) handlers.query = &ObjectFamilyBaseQuery;
  handlers.message = &ForwardFamilyEvent;
  RegisterObjectFamily(kPropFamily, handlers);
}

}  // namespace zyn
