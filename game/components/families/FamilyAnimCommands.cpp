/*
 * Selects entries of an instance's command list by key and turns each into a packed 24-bit word
 * for a command handler. Undelayed entries run at once. Delayed ones wait in the family state's
 * timer table as a list index and argument, and the per-frame tick later looks the entry up again
 * by that index. The play functions clear the finished flag that the handler sets when an
 * animation ends, so that flag links starting an animation to noticing its end. Without a keyframe
 * player no list entry runs.
 */
#include "game/components/families/FamilyAnimCommands.h"

#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/componentcore/MeshComponent.h"
#include "engine/instance/events/FragmentCommandParts.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "engine/instance/objects/ObjectSectionData.h"
#include "engine/instance/events/FragmentCommands.h"
#include "engine/instance/Instance.h"
#include "game/components/families/FamilyAnimPlayer.h"
#include "game/components/families/GameInstanceAnimSetup.h"
#include "game/physics/FamilyState.h"
#include "game/physics/families/FamilyEvents.h"
#include "game/physics/families/reactions/ReactionMessages.h"

namespace zyn {

namespace {

constexpr uint32_t kSubIdShift = 8;
constexpr uint32_t kArgumentShift = 16;
// Cuts the word to 24 bits, so only the low 8 bits of an argument survive the shift by 16.
constexpr uint32_t kCommandWordMask = 0xFFFFFF;
// Header bits 10-11: the kind RunAnimCommandsOfKind selects by.
constexpr uint16_t kKindSelectBits = 0x0C00;
// The low four bits of a command word: its kind; kind 2 carries an instruction.
constexpr uint32_t kCommandKindBits = 0xF;
constexpr uint32_t kInstructionKind = 2;
constexpr uint32_t kInstructionBits = 0xFF00;
// The instruction (instance action) that re-attaches the instance to its parent at the
// segment its value a names (the action's first word: type, then a, both 16 bits).
constexpr uint16_t kReattachOpcode = 111;
constexpr uint32_t kActionValueShift = 16;
/// The object header's flag of an object without animation.
constexpr uint32_t kObjectNotAnimated = 0x10000000;

// The layers the object's animation flags give its keyframe player.
uint32_t ObjectLayerCount(const Instance& instance) {
  return KeyframeLayerCount(instance.objectData != nullptr ? instance.objectData->animationFlags : 0);
}

// An instance without an object component counts as having the flag clear.
bool ObjectFlagSet(const Instance& instance, uint32_t flag) {
  const ObjectComponent* object = GetObjectComponent(&instance);
  return object != nullptr && (object->stateFlags & flag) != 0;
}

// The first layer's queue and (for the finished class) request byte let the entry run.
bool LayerAccepts(FamilyAnimPlayer& player, Instance& instance, const FragmentCommandHead& entry) {
  // Tested afresh for each entry, so a command that sets the queue running also holds back the
  // entries after it in the same walk.
  if (player.QueueRunning(instance, 0)) return false;
  return entry.Kind() != kAnimCommandClassFinished || player.RequestByte(instance) >= 0;
}

// The delay of an entry in 30 Hz frames (the head's second word, unsigned).
uint32_t EntryDelay(const FragmentCommandHead& entry) { return static_cast<uint16_t>(entry.frame); }

void MarkFinished(Instance& instance, bool finished) {
  if (FamilyState* state = FindFamilyState(&instance)) {
    state->stateFlags = finished ? state->stateFlags | FamilyState::kAnimationFinished
                                 : state->stateFlags & ~FamilyState::kAnimationFinished;
  }
}

// True when the entry carries the re-attach instruction; `segment` its parent segment. An entry
// without body words carries no instruction.
bool IsReattach(const FragmentCommandHead* entry, int16_t& segment) {
  // The body is read only after its word count is known to be above 0, since an entry may be a
  // bare head.
  if (entry == nullptr || entry->BodyWords() == 0) return false;
  const uint32_t action = entry->Body()[0];
  // Written even when the answer is false, so callers use it only on true. Example: action
  // 0x0005006F has low half 0x6F = 111, the re-attach opcode, and high half 5, the segment. The
  // cast keeps negative segments negative.
  segment = static_cast<int16_t>(action >> kActionValueShift);
  return static_cast<uint16_t>(action) == kReattachOpcode;
}

// Detaches the instance and attaches it again to the same parent, snapped to the segment.
void ReattachToParent(Instance& instance, int16_t segment) {
  HierarchyComponent* links = HierarchyComponent::Of(&instance);
  if (links == nullptr || links->parent == nullptr) return;
  Instance* parent = links->parent;
  // The parent and the instance's own side of the link are copied out before Detach, so the new
  // attachment does not depend on what Detach leaves in the links. Only the parent's segment
  // changes.
  const uint8_t ownKind = links->ownSegmentKind;
  const int16_t ownSegment = links->ownSegment;
  links->Detach();
  links->AttachTo(parent, kSegmentBone, segment, ownKind, ownSegment);
}

uint32_t HandleCommand(Instance& instance, uint32_t commandClass, uint32_t commandWord,
                       const FragmentCommandHead* entry) {
  if (commandClass == kAnimCommandClassFinished) {
    // The flag is set before the message goes out, so a receiver finds the animation already
    // marked as finished.
    MarkFinished(instance, true);
    Instance::SendMessage(&instance, kEventAnimationDone, nullptr);
    return commandWord;
  }
  // The kind is the low four bits of the word. Both conditions must hold before the entry's body
  // is looked at as an instruction.
  if (commandClass == kAnimCommandClassInstance && (commandWord & kCommandKindBits) == kInstructionKind) {
    int16_t segment = kNoSegment;
    if (IsReattach(entry, segment)) {
      ReattachToParent(instance, segment);
      return commandWord;
    }
    // An instruction's own bits in the word are the player's to ignore for the family objects.
    commandWord &= ~kInstructionBits;
  }
  return GetFamilyAnimPlayer().RunDefaultCommand(instance, commandClass, commandWord, entry);
}

}  // namespace

// Example: kind 2, sub-id filter 5 and argument 0x103 give 0x1030502 before the mask and 0x030502
// after it, so the argument arrives as 3.
uint32_t AnimCommandWord(const FragmentCommandHead& entry, uint32_t argument) {
  return (entry.Kind() | entry.SubTypeFilter() << kSubIdShift | argument << kArgumentShift) & kCommandWordMask;
}

const FragmentCommandHead* FindAnimCommand(const FragmentCommandList& list, uint32_t index) {
  const FragmentCommandHead* found = nullptr;
  uint32_t at = 0;
  ForEachFragmentCommand(list, [&](const FragmentCommandHead& entry) {
    // Returning true continues the walk and false ends it. Every entry counts towards the index,
    // disabled ones included.
    if (at++ != index) return true;
    found = &entry;
    return false;
  });
  return found;
}

void RunAnimCommandsByKey(Instance& instance, uint32_t key, uint32_t argument, uint32_t subId) {
  if (key == kNoAnimCommandKey) return;
  FamilyAnimPlayer& player = GetFamilyAnimPlayer();
  const bool onDemand = ObjectFlagSet(instance, kObjectPlayerOnDemand);
  // Only an object flagged for an on-demand player gets one made here; for others a missing player
  // ends the call.
  if (!player.HasPlayer(instance) && !(onDemand && player.CreatePlayer(instance, ObjectLayerCount(instance)))) return;
  const FragmentCommandList list = FragmentCommandPartsSlot().Get().InstanceList(instance);
  uint32_t index = 0;
  ForEachFragmentCommand(list, [&](const FragmentCommandHead& entry) {
    // Counted before any filter, so the number kept for a delayed entry is its position in the
    // whole list, which is how FindAnimCommand counts.
    const uint32_t at = index++;
    if (entry.eventType != key || entry.IsDisabled()) return true;
    // An entry with filter 0 runs for every sub-id; any other filter must equal the caller's.
    if (entry.SubTypeFilter() != subId && entry.SubTypeFilter() != 0) return true;
    if (!LayerAccepts(player, instance, entry)) return true;
    if (EntryDelay(entry) == 0) {
      player.RunLayerCommand(instance, kAnimCommandClassInstance, AnimCommandWord(entry, argument), &entry);
    } else if (!onDemand) {
      AddDelayedAnimCommand(instance, at, EntryDelay(entry), argument);
    }
    return true;
  });
}

void RunAnimCommandsOfKind(Instance& instance, uint32_t key, uint32_t argument, uint32_t classBits) {
  FamilyAnimPlayer& player = GetFamilyAnimPlayer();
  if (!player.HasPlayer(instance)) return;
  const FragmentCommandList list = FragmentCommandPartsSlot().Get().InstanceList(instance);
  ForEachFragmentCommand(list, [&](const FragmentCommandHead& entry) {
    if (entry.eventType != key || entry.IsDisabled()) return true;
    if ((entry.header & kKindSelectBits) != (classBits & kKindSelectBits)) return true;
    if (!LayerAccepts(player, instance, entry)) return true;
    // Calls the handler directly instead of through the layer, so a different handler installed
    // there is bypassed. Entry delays are not looked at either.
    FamilyAnimCommandHandler(instance, kAnimCommandClassInstance, AnimCommandWord(entry, argument & 0xFF), &entry);
    return true;
  });
}

bool AddDelayedAnimCommand(Instance& instance, uint32_t index, uint32_t delay, uint32_t argument) {
  FamilyState* state = FindFamilyState(&instance);
  if (state == nullptr) return false;
  // Takes the first free slot without looking for the same index elsewhere, so one entry can be
  // waiting several times.
  for (FamilyCommandTimer& timer : state->commandTimers) {
    if (timer.index != FamilyCommandTimer::kFree) continue;
    timer.index = static_cast<int16_t>(index);
    timer.argument = static_cast<uint16_t>(argument);
    timer.remaining = static_cast<float>(delay);
    return true;
  }
  return false;
}

void TickDelayedAnimCommands(Instance& instance, float frameTime) {
  FamilyState* state = FindFamilyState(&instance);
  if (state == nullptr) return;
  for (FamilyCommandTimer& timer : state->commandTimers) {
    if (timer.index == FamilyCommandTimer::kFree) continue;
    // Example: a delay of 2 with a frame time of 1 leaves 1 after the first tick and 0 after the
    // second, when the command runs.
    timer.remaining -= frameTime;
    if (timer.remaining > 0.0f) continue;
    // Freed before it runs: the command may keep a new delayed one in its place.
    const uint32_t index = static_cast<uint16_t>(timer.index);
    const uint32_t argument = timer.argument;
    timer.index = FamilyCommandTimer::kFree;
    RunAnimCommand(instance, index, argument);
  }
}

// Key, sub-id, disabled and queue filters are not applied again here; a delayed command passed
// them when it was stored. An index past the list's end does nothing.
void RunAnimCommand(Instance& instance, uint32_t index, uint32_t argument) {
  FamilyAnimPlayer& player = GetFamilyAnimPlayer();
  if (!player.HasPlayer(instance)) return;
  const FragmentCommandHead* entry = FindAnimCommand(FragmentCommandPartsSlot().Get().InstanceList(instance), index);
  if (entry == nullptr) return;
  player.RunLayerCommand(instance, kAnimCommandClassInstance, AnimCommandWord(*entry, argument), entry);
}

uint32_t FamilyAnimCommandHandler(Instance& instance, uint32_t commandClass, uint32_t commandWord,
                                  const FragmentCommandHead* entry) {
  return HandleCommand(instance, commandClass, commandWord, entry);
}

uint32_t FamilyAnimCommandHandlerSignal(Instance& instance, uint32_t commandClass, uint32_t commandWord,
                                        const FragmentCommandHead* entry) {
  // The roll-over is used up here, whereas FamilyAnimCommandHandler passes it on to the player's
  // default handling.
  if (commandClass == kAnimCommandClassRollOver) {
    Instance::SendMessage(&instance, kEventAnimationRollOver, nullptr);
    return commandWord;
  }
  return HandleCommand(instance, commandClass, commandWord, entry);
}

bool IsAnimatedObject(const Instance& instance) {
  return instance.objectData == nullptr || (instance.objectData->headerFlags & kObjectNotAnimated) == 0;
}

void InstallFamilyAnimCommands(Instance& instance) {
  FamilyAnimPlayer& player = GetFamilyAnimPlayer();
  if (player.HasPlayer(instance)) player.SetCommandHandler(instance, &FamilyAnimCommandHandler);
}

void SetUpObjectAnimation(Instance& instance) {
  FamilyAnimPlayer& player = GetFamilyAnimPlayer();
  if (!player.HasPlayer(instance) && !player.CreatePlayer(instance, 1)) return;
  const ObjectModel* model = CurrentModelRecord(instance);
  // The range is inclusive, so 20 bones give 0 to 19. The zero test keeps an empty model from
  // producing a last segment below the first.
  if (model != nullptr && model->boneCount != 0) player.SetChannelRange(instance, 0, 0, model->boneCount - 1);
  InstallFamilyAnimCommands(instance);
}

void PlayAnimOnce(Instance& instance, uint32_t anim) {
  // No animation will end later, so the flag is set now for code that waits on it. No done message
  // is sent on this path.
  if (anim == kNoFamilyAnim) {
    MarkFinished(instance, true);
    return;
  }
  FamilyAnimPlayer& player = GetFamilyAnimPlayer();
  player.PlayAnim(instance, 0, anim);
  player.SetChannelMode(instance, 0, kChannelModeOnce);
  MarkFinished(instance, false);
}

void PlayAnimLooping(Instance& instance, uint32_t anim) {
  // Leaves the current animation and the finished flag as they were.
  if (anim == kNoFamilyAnim) return;
  FamilyAnimPlayer& player = GetFamilyAnimPlayer();
  player.PlayAnim(instance, 0, anim);
  player.SetChannelMode(instance, 0, kChannelModeLoop);
  MarkFinished(instance, false);
}

// Changes only the mode; the animation on the channel and the finished flag stay untouched.
void SetAnimModeByType(Instance& instance, uint32_t type) {
  const uint32_t mode = type == 1 || type == 3 ? kChannelModeOnce : type == 2 ? kChannelModeHold : kChannelModeLoop;
  GetFamilyAnimPlayer().SetChannelMode(instance, 0, mode);
}

}  // namespace zyn
