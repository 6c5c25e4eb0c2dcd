/*
 * Turns the entry into a reaction state into effects on the instance. OnStateEntered reads the
 * active state record and runs the Apply helpers in a fixed order: model and animation, markup,
 * game flags, attachment, collision, then burn messages, mirror, engagement prop and sound. The
 * helpers look components up at the time of the call and skip their work when one is missing.
 * Attachment and collision also compare with the previous record, so the caller has to pass the
 * state that was really left. The remaining overrides serve the reaction code directly, such as
 * playing an animation or waking the body.
 */
#include "game/components/ModifiableStateCore.h"

#include <algorithm>

#include "engine/collision/CollisionPrimRef.h"
#include "engine/collision/CollisionSet.h"
#include "engine/collision/components/CollideComponentArray.h"
#include "engine/instance/componentcore/GameFlagComponent.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/componentcore/MeshComponent.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "engine/instance/Instance.h"
#include "engine/instance/lifecycle/SpawnerIntroLink.h"
#include "engine/script/natives/instances/InstanceMethods.h"
#include "engine/script/natives/instances/NsInstance.h"
#include "engine/world/markup/MarkupManager.h"
#include "game/components/families/FamilyAnimPlayer.h"
#include "game/components/KillUnlessQueued.h"
#include "game/components/ModifiableStateQuery.h"
#include "game/components/neighbours/SoundNeighbour.h"
#include "game/physics/FamilyState.h"
#include "game/physics/families/reactions/ReactionCore.h"
#include "game/physics/families/reactions/ReactionState.h"
#include "game/physics/multibody/MultibodySystem.h"
#include "game/physics/RigidbodyComponent.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "engine/physics/PhysicsBody.h"

namespace zyn {

namespace modifiable_core {

// Every animation started here goes to this one channel, so reaction, near-miss and state
// animations share it.
constexpr uint32_t kAnimChannel = 0;
/// Every markup record of the model.
constexpr uint32_t kAllMarkups = 0xFFFFFFFFu;

/// The burn messages a state's flags ask for, in the order they are sent.
struct BurnMessage {
  uint16_t flag;
  // Sent by address; the constant table keeps the value in place for the whole call.
  uint32_t argument;
};
// One message goes out per flag set, in table order. A state with kBurnMessage8 and kBurnMessage10
// sends 10 first and then 8.
constexpr BurnMessage kBurnMessages[] = {
    {ReactionStateDef::kBurnMessage2, 2},  {ReactionStateDef::kBurnMessage4, 4},
    {ReactionStateDef::kBurnMessage6, 6},  {ReactionStateDef::kBurnMessage10, 10},
    {ReactionStateDef::kBurnMessage8, 8},
};

void PlayAnimation(Instance& instance, uint8_t animation, uint32_t mode) {
  // No call reaches the player in this case, so the channel keeps its present animation and mode.
  if (animation == ReactionStateDef::kNoAnimation) return;
  FamilyAnimPlayer& player = GetFamilyAnimPlayer();
  player.PlayAnim(instance, kAnimChannel, animation);
  player.SetChannelMode(instance, kAnimChannel, mode);
}

void SetGameFlagBits(Instance& instance, uint32_t bits, bool set) {
  if (instance.gameFlags == nullptr) return;
  uint32_t& word = instance.gameFlags->gameFlags;
  // Bits outside the argument keep their value: with word 0b0101 and bits 0b0100, clearing gives
  // 0b0001 and setting gives 0b0101 again.
  word = set ? word | bits : word & ~bits;
}

void SetModel(Instance& instance, uint8_t model) {
  if (MeshComponent* mesh = MeshComponent::Of(&instance)) mesh->SetModel(model);
}

/// Every group of the mesh hidden.
void HideMeshMasks(Instance& instance) {
  if (MeshComponent* mesh = MeshComponent::Of(&instance)) {
    mesh->hiddenGroupsLowA = ~0u;
    mesh->hiddenGroupsHigh = ~0u;
  }
}

/// Switches the current variant's primitives that `pick` chooses on or off; wakes the
/// instance's geometries when any changed.
template <typename Pick>
void SwitchPrimitives(Instance& instance, bool enable, Pick pick) {
  CollideComponent* collide = FindCollideComponent(&instance);
  const CollisionSet* set = collide != nullptr ? collide->GetCurrentCollisionSet() : nullptr;
  // Covers a missing collide component too, since set is null then; the Wake at the end relies on
  // collide being non-null past this point.
  if (set == nullptr || set->entries == nullptr) return;
  bool changed = false;
  for (uint32_t i = 0; i < set->count; ++i) {
    CollisionPrimRef& primitive = set->entries[i];
    // Primitives already in the wanted state are passed over, so repeating the same switch does
    // not wake the geometries again.
    if (!pick(primitive) || primitive.IsEnabled() == enable) continue;
    primitive.SetEnabled(enable);
    changed = true;
  }
  if (changed) collide->Wake();
}

/// Group-0 primitives of the leave-play surfaces off, and the physics released.
void LeavePhysics(Instance& instance) {
  // Both tests have to hold: a primitive with a leave-play surface stays on when it belongs to a
  // group other than 0.
  SwitchPrimitives(instance, false, [](const CollisionPrimRef& primitive) {
    const uint8_t surface = CollisionPrimRef::GetSurfaceType(primitive);
    return CollisionPrimRef::GetGroup(primitive) == 0 &&
           std::find(std::begin(kLeavePlaySurfaces), std::end(kLeavePlaySurfaces), surface) !=
               std::end(kLeavePlaySurfaces);
  });
  RemoveInstancePhysics(instance);
}

/// The state's model and animation, or leaving play.
void ApplyModelAndAnimation(Instance& instance, const ReactionStateDef& state, const ReactionStateDef& first) {
  const bool firstKills = (first.flags & ReactionStateDef::kKillsObject) != 0;
  // This path returns early and does not read the entered state's own model and animation. The
  // first record's model and looped animation are put on instead, unless that record kills the
  // object.
  if ((state.flags & ReactionStateDef::kRemoveFromPlay) != 0) {
    if (ObjectComponent* object = GetObjectComponent(&instance)) object->SetDisabled(true);
    if (!firstKills) {
      SetModel(instance, first.modelIndex);
      PlayAnimation(instance, first.animation, kChannelModeLoop);
    }
    HideMeshMasks(instance);
    LeavePhysics(instance);
    return;
  }
  SetModel(instance, state.modelIndex);
  // The loop flag is tested first, so a looping state without an animation ends in PlayAnimation's
  // early return and does not raise the finished flag.
  if ((state.flags & ReactionStateDef::kLoopAnimation) != 0) {
    PlayAnimation(instance, state.animation, kChannelModeLoop);
  } else if (state.animation != ReactionStateDef::kNoAnimation) {
    PlayAnimation(instance, state.animation, kChannelModeOnce);
  } else if (FamilyState* family = FindFamilyState(&instance)) {
    // There is no animation whose end could raise this flag, so it is set at once.
    family->stateFlags |= FamilyState::kAnimationFinished;
  }
}

void ApplyMarkup(Instance& instance, const ReactionStateDef& state) {
  MarkupManager* markups = GetMarkupManager();
  if (markups == nullptr) return;
  if ((state.flags & ReactionStateDef::kUnregisterMarkup) != 0) markups->RemoveInstanceMarkups(instance);
  // Runs for every state entered, so a state without kMarkupFlag switches the markups off instead
  // of leaving them as the previous state had them.
  markups->SetInstanceMarkupsEnabled(&instance, (state.flags & ReactionStateDef::kMarkupFlag) != 0);
}

void ApplyGameFlags(Instance& instance, const ReactionStateDef& state) {
  SetGameFlagBits(instance, kStateGameFlag10, (state.flags & ReactionStateDef::kSetsGameFlag10) != 0);
  // Unlike flag 10, which is written either way on each entry, flag 8 has three outcomes: the
  // state clears it, else the object data's bit sets it, else it keeps its value. The state's
  // clear wins over the object data.
  if ((state.flags & ReactionStateDef::kClearsGameFlag8) != 0) {
    SetGameFlagBits(instance, kStateGameFlag8, false);
  } else if (instance.objectData != nullptr && (instance.objectData->flagWord & kObjectKeepsGameFlag8) != 0) {
    SetGameFlagBits(instance, kStateGameFlag8, true);
  }
}

/// Re-hangs the instance when the state's segments differ from the previous one's (no
/// previous state: both -1). The parent is the one it hangs from now.
void ApplyAttachment(Instance& instance, const ReactionStateDef& state, const ReactionStateDef* previous) {
  const int16_t previousParent = previous != nullptr ? previous->parentSegment : ReactionStateDef::kNoSegment;
  const int16_t previousOwn = previous != nullptr ? previous->ownSegment : ReactionStateDef::kNoSegment;
  // Going from segments 3 and 1 to 3 and 1 changes nothing, while 5 and 1 hangs the instance anew
  // on segment 5. A first state with -1 for both leaves an existing attachment alone.
  if (state.parentSegment == previousParent && state.ownSegment == previousOwn) return;
  HierarchyComponent* links = HierarchyComponent::Of(&instance);
  if (links == nullptr) return;
  // Saved before Detach, which ends the link that the parent is read from.
  Instance* parent = links->parent;
  links->Detach();
  // The instance is already detached here, so a state with a negative parent segment leaves it
  // hanging from nothing.
  if (state.parentSegment < 0 || parent == nullptr) return;
  // An own segment of -1 is the hierarchy's own "none".
  links->AttachTo(parent, kSegmentBone, state.parentSegment, kSegmentBone, state.ownSegment);
}

void ApplyCollision(Instance& instance, const ReactionTable& table, const ReactionStateDef& state,
                    const ReactionStateDef* previous) {
  // The previous list is undone by switching every primitive of the current set on, before the new
  // list is applied. If the previous state disabled subgroups 2 and 3 and the new one disables 3,
  // all come on, then 3 goes off, and 2 is back in play.
  if (previous != nullptr && !table.DisabledSubgroups(*previous).empty()) {
    SwitchPrimitives(instance, true, [](const CollisionPrimRef&) { return true; });
  }
  const std::span<const uint8_t> subgroups = table.DisabledSubgroups(state);
  if (subgroups.empty()) return;
  SwitchPrimitives(instance, false, [subgroups](const CollisionPrimRef& primitive) {
    // The list holds bytes, so a negative subgroup or one above 255 matches no entry and the
    // primitive stays on.
    const int32_t subgroup = CollisionPrimRef::GetSubGroup(primitive);
    return std::find(subgroups.begin(), subgroups.end(), subgroup) != subgroups.end();
  });
}

/// Bits 14-15 set the layer's mirror: bit 15 alone mirrors, bit 14 does not.
void ApplyMirror(Instance& instance, const ReactionStateDef& state) {
  // With neither bit set the layer keeps the mirror it had; with both set, kMirrorClear wins and
  // the layer is not mirrored.
  if ((state.flags & ReactionStateDef::kMirrorBits) == 0) return;
  GetFamilyAnimPlayer().SetLayerMirror(instance, (state.flags & ReactionStateDef::kMirrorClear) == 0);
}

class GameReactionCore final : public ReactionCore {
 public:
  void OnStateEntered(Instance& instance, const ReactionState& reaction, const ReactionStateDef* previous) override {
    const ReactionStateDef* state = reaction.ActiveState();
    if (state == nullptr) return;
    const ReactionStateDef* listed = reaction.stateList.empty() ? nullptr : reaction.table.State(reaction.stateList.front());
    // Falls back from the head of the state list to the base state and then to the active state,
    // so the reference is valid even with an empty list or a head that the table does not resolve.
    const ReactionStateDef& first = listed != nullptr ? *listed : reaction.baseState != nullptr ? *reaction.baseState : *state;
    // An object whose first record kills dies here when the entered state has no animation to wait
    // for; otherwise the kill is left to RunAnimationEndHook. The steps below still run on the
    // instance after the kill.
    if ((first.flags & ReactionStateDef::kKillsObject) != 0 && state->animation == ReactionStateDef::kNoAnimation) {
      KillUnlessQueued(instance);
    }
    ApplyModelAndAnimation(instance, *state, first);
    ApplyMarkup(instance, *state);
    ApplyGameFlags(instance, *state);
    ApplyAttachment(instance, *state, previous);
    ApplyCollision(instance, reaction.table, *state, previous);
    // Comes after ApplyCollision, which may switch every primitive on; in the other order the
    // leave-play surfaces would be enabled again.
    if ((state->flags & ReactionStateDef::kCollisionOff) != 0) LeavePhysics(instance);
    for (const BurnMessage& burn : kBurnMessages) {
      if ((state->flags & burn.flag) != 0) Instance::SendMessage(&instance, kObjectBurnMessage, &burn.argument);
    }
    ApplyMirror(instance, *state);
    // The message carries the address of this local, so a handler has to read the word during the
    // call and not keep the pointer.
    const uint32_t dataWord = state->dataWord;
    Instance::SendMessage(&instance, kSetEngagementPropMessage, &dataWord);
    GetSoundNeighbour().SetEmitterState(instance, state->id);
  }

  bool PlayReactionAnimation(Instance& instance, uint8_t animation) override {
    // False tells the caller that nothing was started. PlayAnimation returns no result, so the
    // missing player has to be found out before it is called.
    if (animation == ReactionDef::kNoAnimation || !GetFamilyAnimPlayer().HasPlayer(instance)) return false;
    PlayAnimation(instance, animation, kChannelModeOnce);
    return true;
  }
  void PlayNearMiss(Instance& instance, uint8_t animation) override {
    PlayAnimation(instance, animation, kChannelModeOnce);
  }
  // Played as a one-shot on the shared channel; the two integers have no effect on it.
  void PlayLayered(Instance& instance, uint8_t animation, int32_t, int32_t) override {
    PlayAnimation(instance, animation, kChannelModeOnce);
  }
  void PlayLooped(Instance& instance, uint8_t animation) override { PlayAnimation(instance, animation, kChannelModeLoop); }
  // The event is a script event of the instance base named by its number; a negative number
  // names none.
  void RaiseScriptEvent(Instance& instance, int16_t eventId) override {
    // Has to come before the cast, which would turn -1 into 0xFFFFFFFF and send it as an event
    // number.
    if (eventId < 0) return;
    SendInstanceEvent(ScriptObjectOfInstance(&instance), static_cast<uint32_t>(eventId));
  }
  void SetGameFlags(Instance& instance, uint32_t bits, bool set) override { SetGameFlagBits(instance, bits, set); }
  // The animation-end hook of a first state flagged to kill: the object dies at its end.
  void RunAnimationEndHook(Instance& instance) override { KillUnlessQueued(instance); }
  void WakeBody(Instance& instance) override {
    const RigidbodyComponent* rigid = FindRigidbodyComponent(&instance);
    // The component can exist without a body, so both are tested.
    if (rigid != nullptr && rigid->body != nullptr) rigid->body->Wake();
  }
  // The zyn:: prefix reaches the free function; the bare name would call this override again.
  // LinkIntroToSpawner below needs it for the same reason.
  bool IsFlaggedInteractor(Instance& interactor) override { return zyn::IsFlaggedInteractor(interactor); }
  int32_t IntroId(Instance& instance) override {
    // An id above 0x7FFFFFFF comes out negative here, and the unsigned cast in LinkIntroToSpawner
    // restores it: 0xFFFFFFF0 travels as -16.
    return GetIntroComponent(&instance) != nullptr ? static_cast<int32_t>(instance.uniqueId) : ReactionState::kNoIntro;
  }
  void LinkIntroToSpawner(Instance& instance, int32_t spawnerIntroId) override {
    if (spawnerIntroId != ReactionState::kNoIntro) zyn::LinkIntroToSpawner(instance, static_cast<uint32_t>(spawnerIntroId));
  }
  void RegisterMarkup(Instance& instance, bool markupFlag) override {
    MarkupManager* markups = GetMarkupManager();
    if (markups == nullptr) return;
    // Adds markups only when the instance owns none, so a repeated call makes no second set; the
    // enabled flag is written each time.
    if (markups->FindMarkupByOwner(&instance) == nullptr) markups->AddInstanceMarkups(instance, kAllMarkups);
    markups->SetInstanceMarkupsEnabled(&instance, markupFlag);
  }
};

}  // namespace modifiable_core

// GameReactionCore adds no fields of its own and gets the instance with each call, so one shared
// object serves all instances.
ReactionCore& ModifiableStateCore() {
  static modifiable_core::GameReactionCore core;
  return core;
}

void InstallModifiableStateCore() { ReactionCoreSlot().Install(ModifiableStateCore()); }

}  // namespace zyn
