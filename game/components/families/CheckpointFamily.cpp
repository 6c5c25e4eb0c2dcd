/*
 * Runs checkpoints as objects of family 5, from birth through zone checks and activation to
 * removal. The family's state sits at the head of the instance's user data, and the update, query
 * and message routines find it through StateOf. The per-frame update looks for a player in the
 * zone and hands that player to the message handler as an evObjectSet, the same event
 * ActivateCheckpoint sends. Activating one checkpoint sends a deactivation to the one the player's
 * record named before, so handling one message can send another to a different instance. Players,
 * saved order and scripts are reached through CheckpointParts.
 */
#include "game/components/families/CheckpointFamily.h"

#include <cstring>
#include <strings.h>

#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/lifecycle/IntroIds.h"
#include "engine/instance/objects/ObjectRegistry.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "game/components/families/CheckpointParts.h"
#include "game/components/families/FamilyAnimCommands.h"
#include "game/components/families/FamilyAnimPlayer.h"
#include "game/components/families/FamilyMessages.h"
#include "game/components/families/PlacedFamilyParts.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "game/physics/ObjectFamilyBaseQuery.h"
#include "game/physics/families/FamilyEvents.h"

namespace zyn {
namespace checkpoint_family {

/// The family data record's animation bytes.
constexpr size_t kIdleAnimation = 8;
constexpr size_t kActivationAnimation = 9;
constexpr size_t kLoopAnimation = 10;
// Stands for "no animation" both as a byte in the record and as AnimationByte's answer when the
// record is missing or too short.
constexpr uint8_t kNoAnimation = 255;
constexpr uint32_t kChannel = 0;
/// Channel modes of the keyframe player.
constexpr uint32_t kHold = 0;
constexpr uint32_t kOnce = 1;
constexpr uint32_t kLoop = 2;
constexpr uint32_t kQueryIsCheckpoint = 98;

constexpr EventId kIconReset = MakeEventId("evObjectDIDResetIcon");
constexpr EventId kIconSet = MakeEventId("evObjectDIDSetIcon");
constexpr EventId kIconsResetAll = MakeEventId("evObjectDIDResetAllIcons");
constexpr EventId kAnimationSwitch = MakeEventId("evAnimationInstanceSwitch");
constexpr EventId kAnimationSetMode = MakeEventId("evAnimationSetMode");
// The asserts tie the event names to their numeric ids, so a mistyped name or a changed hash stops
// the build instead of leaving messages that match no case.
static_assert(kIconReset == 0x45B2C662u && kIconSet == 0x51C2663Cu && kIconsResetAll == 0xA98A1911u);
static_assert(kAnimationSwitch == 0x65187F84u && kAnimationSetMode == 0xEB47A105u);

CheckpointState* StateOf(const Instance* instance) {
  // Looks at the head of the user data alone, and the cast gives null when a state of another type
  // sits there. Callers must handle null.
  return instance != nullptr && instance->userData != nullptr ? dynamic_cast<CheckpointState*>(instance->userData->head)
                                                              : nullptr;
}

uint8_t AnimationByte(const Instance& instance, size_t at) {
  const ObjectData* data = instance.objectData;
  // The size test covers records that end early. A record of 9 bytes still gives its idle
  // animation at offset 8, while offsets 9 and 10 both answer kNoAnimation.
  if (data == nullptr || data->familyRecord == nullptr || data->familyRecordSize <= at) return kNoAnimation;
  return static_cast<const uint8_t*>(data->familyRecord)[at];
}

void Play(Instance& instance, CheckpointState& state, uint8_t animation, uint32_t mode) {
  FamilyAnimPlayer& anim = GetFamilyAnimPlayer();
  // The mode is set and remembered even when there is no animation to start. In that case the
  // earlier animation stays in state.playing, which is what the snapshot and the animation-done
  // message read.
  anim.SetChannelMode(instance, kChannel, mode);
  state.channelMode = mode;
  if (animation == kNoAnimation) return;
  anim.PlayAnim(instance, kChannel, animation);
  state.playing = animation;
}

// The unit the checkpoint stands in: its name (empty when not loaded) and id.
const char* UnitName(const Instance& checkpoint, uint32_t* unitId) {
  // Without a stream component the id written is 0 and no unit is looked up.
  const StreamComponent* stream = GetStreamComponent(&checkpoint);
  *unitId = stream != nullptr ? stream->currentUnitId : 0;
  const StreamUnit* unit = stream != nullptr ? FindStreamUnit(static_cast<int32_t>(stream->currentUnitId)) : nullptr;
  return unit != nullptr ? unit->name : "";
}

void Deactivate(Instance& checkpoint, CheckpointState& state) {
  // state.reached and the player's record stay as they are, so activating this checkpoint again
  // later does not count as the first time.
  state.stateFlags &= ~CheckpointState::kActivated;
  Play(checkpoint, state, AnimationByte(checkpoint, kIdleAnimation), kLoop);
}

void Activate(Instance& checkpoint, CheckpointState& state, const CheckpointActivation& set) {
  CheckpointParts& parts = GetCheckpointParts();
  // The script hears of the activation before anything else is decided, even when there is no
  // activator. Without an activator nothing further happens: no flag, record or saved order
  // changes.
  parts.CallScript(checkpoint, CheckpointScript::kActivated, set.activator);
  uint32_t unitId = 0;
  const char* unitName = UnitName(checkpoint, &unitId);
  if (set.activator == nullptr) return;
  if (PlayerCheckpointRecord* record = parts.CheckpointRecord(*set.activator)) {
    bool left = false;
    // The record must still hold the old id here, since it is overwritten further down. Id 0 means
    // the player had no checkpoint, and the checkpoint's own id means it is being activated again;
    // neither leaves another one behind.
    if (record->introId != 0 && record->introId != checkpoint.uniqueId) {
      parts.CallScript(checkpoint, CheckpointScript::kSuperseded, set.activator);
      if (Instance* previous = FindInstanceByIntroID(record->introId)) {
        // Sent with activate false, so the earlier checkpoint runs Deactivate, which sends no
        // messages to other checkpoints, and the chain ends there. If the earlier checkpoint
        // cannot be found, left stays false and no metric is sent.
        ActivateCheckpoint(*previous, set.activator, false, false);
        left = true;
      }
    }
    // The name field keeps a terminator whatever the unit's name holds.
    std::strncpy(record->unitName, unitName, PlayerCheckpointRecord::kNameBytes - 1);
    record->unitName[PlayerCheckpointRecord::kNameBytes - 1] = '\0';
    record->unitId = unitId;
    record->introId = checkpoint.uniqueId;
    // Must run before state.reached is set below, because the first-time argument is taken from
    // its old value.
    if (left) parts.SendMetric(*set.activator, *record, state.reached == 0);
  }
  state.stateFlags |= CheckpointState::kActivated;
  state.stateWord |= CheckpointState::kActivatedThisFrame;
  state.reached = 1;
  // The saved order only rises here. With 5 saved, activating a checkpoint of order 3 leaves 5,
  // and one of order 7 makes it 7.
  if (state.order > parts.SavedOrder()) parts.SetSavedOrder(state.order);
  // A quiet activation has by now updated the record, flags and saved order and made the earlier
  // script calls. It skips just the effects and the final notice.
  if (set.quiet != 0) return;
  CheckpointActivationEffects(checkpoint, true, false);
  parts.CallScript(checkpoint, CheckpointScript::kNotify, set.activator);
}

// The saved data comes back as the message's payload, its size the event manager's; fewer
// bytes than a snapshot change nothing.
void Restore(Instance& checkpoint, CheckpointState& state, const void* saved) {
  const EventManager* events = GetEventManager();
  const int32_t size = events != nullptr ? events->CurrentPayloadSize() : 0;
  if (saved == nullptr || size < static_cast<int32_t>(sizeof(CheckpointSnapshot))) return;
  CheckpointSnapshot snapshot;
  // Copied out rather than read through a cast pointer, so the payload needs no particular
  // alignment.
  std::memcpy(&snapshot, saved, sizeof snapshot);
  state.stateFlags = snapshot.flags;
  state.reached = snapshot.reached;
  if (state.activator == nullptr) return;
  const PlayerCheckpointRecord* record = GetCheckpointParts().CheckpointRecord(*state.activator);
  if (record == nullptr) return;
  uint32_t unitId = 0;
  const char* unitName = UnitName(checkpoint, &unitId);
  const bool sameUnit = strncasecmp(record->unitName, unitName, PlayerCheckpointRecord::kNameBytes) == 0;
  // Saved values are checked before they reach the player. An animation of -1, which means nothing
  // was playing, and 255 are both turned away, as is a mode above 2. The idle animation is not
  // replayed, and the player's recorded unit must match this one, ignoring case.
  const bool knownMode = snapshot.channelMode <= kLoop;
  if (snapshot.animation != AnimationByte(checkpoint, kIdleAnimation) && sameUnit && knownMode &&
      snapshot.animation >= 0 && snapshot.animation < kNoAnimation)
    Play(checkpoint, state, static_cast<uint8_t>(snapshot.animation), snapshot.channelMode);
  // Quiet, so that a restore neither asks for a new save nor plays the activation animation over
  // the one just restored.
  if (record->introId != checkpoint.uniqueId) ActivateCheckpoint(checkpoint, state.activator, true, true);
}

void AnnounceRegistered(Instance& checkpoint, CheckpointState& state) {
  CheckpointParts& parts = GetCheckpointParts();
  for (uint32_t i = 0; i < state.notifyCount; ++i) {
    // Handles are looked up now rather than at registration, so a player that has gone since is
    // skipped. The list is emptied afterwards either way, and no entry is announced twice.
    if (Instance* player = GetInstance(state.notify[i])) parts.CallScript(checkpoint, CheckpointScript::kAnnounce, player);
  }
  state.notifyCount = 0;
}

// The first player that may use the checkpoint and stands in its zone; none once a player whose
// record already names it comes up.
Instance* FindActivator(Instance& checkpoint) {
  CheckpointParts& parts = GetCheckpointParts();
  for (uint32_t i = 0; i < parts.PlayerCount(); ++i) {
    Instance* player = parts.Player(i);
    if (player == nullptr) continue;
    const PlayerCheckpointRecord* record = parts.CheckpointRecord(*player);
    // Ends the whole search, not just this player's turn. If player 0 is outside the zone and
    // player 1 already holds this checkpoint, player 2 is not looked at. It also keeps a player
    // who stays in the zone from activating the checkpoint again on the next update.
    if (record != nullptr && record->introId == checkpoint.uniqueId) return nullptr;
    if (parts.MayUseCheckpoint(*player) && IsInCheckpointZone(checkpoint, *player)) return player;
  }
  return nullptr;
}

}  // namespace checkpoint_family

bool ReadCheckpointIntroRecord(std::span<const std::byte> bytes, CheckpointIntroRecord* out) {
  if (bytes.size() < CheckpointIntroRecord::kSize) return false;
  uint32_t kind = 0;
  std::memcpy(&kind, bytes.data(), sizeof kind);
  if (kind != CheckpointIntroRecord::kKind) return false;
  // Fields are copied from byte offsets into a local record. Both refusals come before out is
  // written, so a caller's record keeps its values on failure.
  CheckpointIntroRecord read;
  std::memcpy(&read.radius, bytes.data() + CheckpointIntroRecord::kRadius, sizeof read.radius);
  std::memcpy(&read.halfHeight, bytes.data() + CheckpointIntroRecord::kHalfHeight, sizeof read.halfHeight);
  std::memcpy(&read.order, bytes.data() + CheckpointIntroRecord::kOrder, sizeof read.order);
  std::memcpy(&read.ordered, bytes.data() + CheckpointIntroRecord::kOrdered, sizeof read.ordered);
  *out = read;
  return true;
}

void Family5Init(Instance* instance, void*) {
  using namespace checkpoint_family;
  if (instance == nullptr) return;
  const ObjectComponent* object = GetObjectComponent(instance);
  // The same routine serves birth and removal, and this flag alone chooses the teardown branch.
  if (object != nullptr && (object->stateFlags & ObjectComponent::kBeingRemoved) != 0) {
    if (CheckpointState* state = StateOf(instance)) {
      // Unlinked before the delete, so the user data is not left pointing at freed memory.
      GetOrCreateUserDataComponent(*instance).Unlink(state);
      delete state;
    }
    return;
  }
  auto* state = new CheckpointState();
  state->stateFlags = CheckpointState::kInitialFlags;
  // The state has to be in the user data before the end of this function, where
  // RegisterCheckpointPlayer finds it through StateOf and does nothing without it.
  GetOrCreateUserDataComponent(*instance).Push(state);
  FamilyAnimPlayer& anim = GetFamilyAnimPlayer();
  if (!anim.HasPlayer(*instance)) anim.CreatePlayer(*instance, 1);
  CheckpointParts& parts = GetCheckpointParts();
  // The zero test matters because CurrentObjectId answers 0 for "none", which would otherwise
  // match an instance that has no id.
  if (instance->uniqueId != 0 && instance->uniqueId == parts.CurrentObjectId()) {
    state->stateFlags |= CheckpointState::kActivated;
    Play(*instance, *state, AnimationByte(*instance, kActivationAnimation), kLoop);
  } else {
    Play(*instance, *state, AnimationByte(*instance, kIdleAnimation), kOnce);
  }
  CheckpointIntroRecord intro;
  if (ReadCheckpointIntroRecord(GetPlacedFamilyParts().IntroFamilyRecord(*instance), &intro)) {
    // A zero radius or half-height keeps the default of 500, while order and ordered are taken as
    // they are. Without a readable record all four keep their defaults.
    if (intro.radius != 0) state->radius = intro.radius;
    if (intro.halfHeight != 0) state->halfHeight = intro.halfHeight;
    state->order = intro.order;
    state->ordered = intro.ordered;
  }
  SetStateHandler(*instance, &Family5MessageHandler, 0);
  InstallFamilyAnimCommands(*instance);
  // Players whose record already names this checkpoint are queued here and announced to the script
  // by the next Family5Process.
  for (uint32_t i = 0; i < parts.PlayerCount(); ++i) {
    Instance* player = parts.Player(i);
    const PlayerCheckpointRecord* record = player != nullptr ? parts.CheckpointRecord(*player) : nullptr;
    if (record != nullptr && record->introId == instance->uniqueId) RegisterCheckpointPlayer(*instance, *player);
  }
}

void Family5Process(Instance* instance, void*) {
  using namespace checkpoint_family;
  CheckpointState* state = StateOf(instance);
  if (state == nullptr || instance->IsDying()) return;
  bool enabled = (state->stateFlags & FamilyState::kDisabled) == 0;
  const bool passed = IsCheckpointPassed(*instance);
  // Only ordered checkpoints are switched, and only when their state disagrees with the saved
  // order. The local flag is changed by hand so that the rest of this update acts on the new
  // state.
  if (enabled && state->ordered != 0 && !passed) {
    Instance::SendMessage(instance, kObjectDisable, nullptr);
    enabled = false;
  } else if (!enabled && state->ordered != 0 && passed) {
    Instance::SendMessage(instance, kObjectEnable, nullptr);
    enabled = true;
  }
  AnnounceRegistered(*instance, *state);
  // The activation bit lasts for one enabled update: a word of 1 becomes 4 and then 0 on the
  // update after. kLoopStarted is cleared by the same assignment. A disabled checkpoint keeps its
  // word.
  if (enabled)
    state->stateWord = (state->stateWord & CheckpointState::kActivatedThisFrame) != 0 ? CheckpointState::kSettledWord : 0;
  if ((state->stateFlags & FamilyState::kAnimationFinished) != 0) {
    // Cleared before the handler runs, so that a finish flagged while the handler starts the next
    // animation is not wiped out.
    state->stateFlags &= ~FamilyState::kAnimationFinished;
    state->stateHandler(instance, StateMessage{kEventAnimationDone, 0});
  }
  if (!enabled || !GetCheckpointParts().UnitInFocus(*instance)) return;
  Instance* found = FindActivator(*instance);
  if (found == nullptr) return;
  state->activator = found;
  // The data can live on the stack because the handler is called directly and is done with it on
  // return. The activator is set just around this call, so no player pointer is kept between
  // updates.
  const CheckpointActivation set = {found, 1, 0};
  Family5MessageHandler(instance, StateMessage{kEventObjectSet, reinterpret_cast<uintptr_t>(&set)});
  state->activator = nullptr;
}

uintptr_t Family5Query(Instance* instance, uint32_t queryId) {
  const CheckpointState* state = checkpoint_family::StateOf(instance);
  if (state == nullptr) return ObjectFamilyBaseQuery(instance, queryId);
  if (queryId == checkpoint_family::kQueryIsCheckpoint) return 1;
  if (queryId != kQueryStateBlob) return ObjectFamilyBaseQuery(instance, queryId);
  // The answer is read before the next query.
  static CheckpointSnapshot snapshot;
  static StateBlob blob;
  // Zeroed first, so the frame and the unused bytes, which are not filled in below, have fixed
  // values in the saved data.
  snapshot = {};
  snapshot.flags = state->stateFlags;
  snapshot.animation = state->playing;
  // Any mode other than hold or loop is saved as 1, so the mode written here passes Restore's
  // range check.
  snapshot.channelMode = state->channelMode == checkpoint_family::kHold   ? checkpoint_family::kHold
                         : state->channelMode == checkpoint_family::kLoop ? checkpoint_family::kLoop
                                                                          : checkpoint_family::kOnce;
  snapshot.reached = state->reached;
  blob = StateBlob{sizeof snapshot, &snapshot};
  return reinterpret_cast<uintptr_t>(&blob);
}

uintptr_t Family5MessageHandler(Instance* instance, const StateMessage& message) {
  using namespace checkpoint_family;
  CheckpointState* state = StateOf(instance);
  if (state == nullptr) return instance != nullptr ? HandleStandardMessage(*instance, message) : 0;
  const auto* data = reinterpret_cast<const void*>(message.argument);
  switch (message.id) {
    // The icon events end here and do not reach the standard message handler.
    case kIconReset:
    case kIconSet:
    case kIconsResetAll:
      return 0;
    case kAnimationSwitch:
      if (data != nullptr) {
        uint32_t words[5];
        std::memcpy(words, data, sizeof words);
        // Of the five words, word 1 is the animation and word 4 the channel mode. Words 1 and 4
        // holding 12 and 2 play animation 12 in a loop; an animation of 255 or more, or a mode
        // above 2, is ignored.
        if (words[1] < kNoAnimation && words[4] <= kLoop) Play(*instance, *state, static_cast<uint8_t>(words[1]), words[4]);
      }
      return 0;
    case kEventAnimationDone:
      // Only the end of the activation animation leads on to the loop. If the record has no
      // activation byte, the comparison is with 255, a value Play does not store.
      if (state->playing == AnimationByte(*instance, kActivationAnimation)) {
        Play(*instance, *state, AnimationByte(*instance, kLoopAnimation), kLoop);
        state->stateWord |= CheckpointState::kLoopStarted;
      }
      return 0;
    case kControlSaveDataEvent:
      Restore(*instance, *state, data);
      return 0;
    case kEventObjectSetDistance:
      // Replaces the horizontal radius alone; the half-height stays as it was.
      if (data != nullptr) std::memcpy(&state->radius, data, sizeof state->radius);
      return 0;
    case kEventObjectSet:
      if (data != nullptr) {
        const auto& set = *static_cast<const CheckpointActivation*>(data);
        if (set.activate != 0) {
          Activate(*instance, *state, set);
        } else {
          Deactivate(*instance, *state);
        }
      }
      return 0;
    case kAnimationSetMode:
      if (data != nullptr) {
        uint32_t mode = 0;
        std::memcpy(&mode, data, sizeof mode);
        // An unknown mode changes neither the channel nor the remembered mode, so the two stay in
        // step.
        if (mode <= kLoop) {
          GetFamilyAnimPlayer().SetChannelMode(*instance, kChannel, mode);
          state->channelMode = mode;
        }
      }
      return 0;
    default:
      return HandleStandardMessage(*instance, message);
  }
}

void ActivateCheckpoint(Instance& checkpoint, Instance* activator, bool activate, bool quiet) {
  const CheckpointActivation set = {activator, static_cast<uint8_t>(activate ? 1 : 0), static_cast<uint8_t>(quiet ? 1 : 0)};
  Instance::SendMessage(&checkpoint, kEventObjectSet, &set);
}

bool IsCheckpointPassed(const Instance& checkpoint) {
  const CheckpointState* state = checkpoint_family::StateOf(&checkpoint);
  // An instance without checkpoint state and an unordered checkpoint both count as passed. For an
  // ordered one of order 3, a saved order of 2 gives false and 3 gives true.
  return state == nullptr || state->ordered == 0 || state->order <= GetCheckpointParts().SavedOrder();
}

Instance* GetPlayerCheckpoint(Instance& player) {
  const PlayerCheckpointRecord* record = GetCheckpointParts().CheckpointRecord(player);
  if (record == nullptr || record->introId == 0) return nullptr;
  Instance* checkpoint = FindInstanceByIntroID(record->introId);
  // A checkpoint that is being destroyed is answered as none, so callers do not receive an
  // instance on its way out.
  return checkpoint != nullptr && !checkpoint->IsDying() ? checkpoint : nullptr;
}

void RegisterCheckpointPlayer(Instance& checkpoint, Instance& other) {
  CheckpointState* state = checkpoint_family::StateOf(&checkpoint);
  // Instances that are not players are ignored, and once 8 are waiting further ones are dropped
  // until the next update empties the list. Duplicates are not filtered out.
  if (state == nullptr || (other.flags & Instance::kPlayerFlag) == 0 || state->notifyCount == CheckpointState::kNotifyCapacity)
    return;
  state->notify[state->notifyCount++] = other.handle;
}

bool IsInCheckpointZone(const Instance& checkpoint, const Instance& player) {
  const CheckpointState* state = checkpoint_family::StateOf(&checkpoint);
  if (state == nullptr) return false;
  const float dx = checkpoint.position.x - player.position.x;
  const float dy = checkpoint.position.y - player.position.y;
  const float dz = checkpoint.position.z - player.position.z;
  const float radius = state->radius;
  // Compares squares, which avoids a square root. With a radius of 500, a player 300 and 400 away
  // on the two axes gives 250000 against 250000 and is outside; 300 and 399 gives 249201 and is
  // inside. Height counts the same above and below.
  return dx * dx + dy * dy < radius * radius && (dz < 0.0f ? -dz : dz) < static_cast<float>(state->halfHeight);
}

void CheckpointActivationEffects(Instance& checkpoint, bool activate, bool keepStart) {
  using namespace checkpoint_family;
  CheckpointState* state = StateOf(&checkpoint);
  if (!activate || state == nullptr) return;
  Play(checkpoint, *state, AnimationByte(checkpoint, kActivationAnimation), kOnce);
  if (!keepStart) GetCheckpointParts().RegisterStartEntry(checkpoint);
  // Asked for last. When Activate calls this, the player's record and the saved order are already
  // written, so a save made on this request can include them.
  GetShellNeighbour().RequestGameSave();
}

void RegisterCheckpointFamily() {
  ObjectFamilyHandlers handlers;
  // Starts from the handlers already registered, so that entries not set below keep their current
  // values.
  if (const ObjectFamilyHandlers* current = FindObjectFamily(kCheckpointFamily)) handlers = *current;
  handlers.birth = &Family5Init;
  handlers.removal = &Family5Init;
  handlers.update = &Family5Process;
  handlers.query = &Family5Query;
  handlers.message = &ForwardFamilyEvent;
  RegisterObjectFamily(kCheckpointFamily, handlers);
}

ServiceSlot<CheckpointParts>& CheckpointPartsSlot() {
  // Declared before the slot that refers to it. Statics are destroyed in reverse order, so the
  // fallback outlives the slot.
  static LeastCheckpointParts least;
  static ServiceSlot<CheckpointParts> slot(least);
  return slot;
}

}  // namespace zyn
