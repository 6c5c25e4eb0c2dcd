// The player script's natives of her body and state: health, the script meter, focus, the
// water-test override, messages she is sent, the idle-animation mask, the animations her
// script asks her to play, the paired instance, her input lock, interaction, the flag table,
// the marks her script keeps, her skin overlays and her pending calm.

#include "game/player/script/PlayerBaseNatives.h"

#include <algorithm>
#include <cmath>

#include "engine/collision/components/CollideComponent.h"
#include "engine/collision/components/CollideComponentArray.h"
#include "engine/core/Ptr32.h"
#include "engine/core/events/EventId.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/FrameTimeScale.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/components/health/HealthComponent.h"
#include "engine/instance/components/health/HealthComponentArray.h"
#include "engine/instance/hierarchy/InstanceAnchor.h"
#include "engine/script/execution/ScriptAddress.h"
#include "engine/script/natives/NativeArguments.h"
#include "engine/script/natives/instances/AnimationValues.h"
#include "engine/script/natives/instances/NsInstance.h"
#include "engine/script/natives/world/TerrainGroupValues.h"
#include "engine/world/terrain/TerrainGroups.h"
#include "engine/script/values/ScriptValue.h"
#include "game/components/families/GameInstanceSetup.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "game/player/Player.h"
#include "game/player/combat/PlayerCombat.h"
#include "game/player/statecontrol/PlayerActivityData.h"
#include "game/player/statecontrol/PlayerStateControl.h"
#include "game/player/statecontrol/StateControl.h"
#include "game/player/script/PlayerNativeAccess.h"

namespace zyn {

namespace {

// Nearly every native here works the same way: it finds the player from the script object in self,
// reads its arguments by position, then writes an answer through result or changes a field of the
// player or of a part she owns. Natives that take a script value by its address return with result
// untouched when that address is null, while a missing player gives a stored neutral answer. Work
// for other systems goes out as messages to her instance, her paired instance or a referenced one.
// The table at the end ties each function to its position, and the last function hands that table
// out.
constexpr int32_t kWholePercent = 100;
// Minus one keeps "no player" apart from a real index of 0.
constexpr int32_t kNoCameraIndex = -1;
constexpr float kGroundSpeedScale = 10.0f;
constexpr uint32_t kAboutInstanceQuery = 257;
constexpr uint32_t kGrappleReleaseEvent = 0xB5615E4C;
constexpr uint32_t kGrappleKillEvent = 0x396D3A97;
constexpr uintptr_t kGrappleMessageData = 8;
constexpr uint32_t kActionGotoStateEvent = 0x00316522;
constexpr uint32_t kForceWalkEvent = 0xC03819F9;
constexpr uint32_t kForceStumbleEvent = 0x1E57C145;
constexpr uint32_t kForceSavingGrabEvent = 0x159A275A;
// Both ids are computed from their names at compile time, which lets them serve as template
// arguments of PlayerRequestAnimation.
constexpr EventId kScriptPlayAnimationEvent = MakeEventId("evScriptRequestPlayVeskaAnim");
constexpr EventId kScriptPlayAnimationOverrideEvent = MakeEventId("evScriptRequestPlayVeskaAnimOverride");
/// The state controller that plays the animations her script asks for.
constexpr uint32_t kAnimationRequestController = 1;
/// The bit of her activity record's script flag word native 97 reads.
constexpr uint32_t kScriptFlagBit = 0x2;
constexpr const char* kNonInteractiveVariable = "non_interactive";
constexpr uint8_t kFlagTableBit = 0x2;
/// The skin overlay's types native 94 clears, and the region number meaning every region.
constexpr int32_t kSkinOverlayTypes = 7;
constexpr int32_t kEveryRegion = -1;
constexpr float kPercentToAmount = 0.01f;

// The maximum lives in her instance's object data, not on the player. A missing instance or
// missing data gives 0, which position 7 reads as an empty meter and position 8 turns into a meter
// of 0.
float MeterMaximum(const Player& player) {
  return player.instance != nullptr && player.instance->objectData != nullptr
             ? static_cast<float>(player.instance->objectData->meterMaximum)
             : 0.0f;
}

// 3: her focus is on the referenced instance and still above 0.
void PlayerFocusesOn(void* self, uint32_t n, const uint32_t* a, void* result) {
  if (ScriptAddress(WordArgument(n, a, 0)) == nullptr) return;
  const Player* player = PlayerOfNative(self);
  const Instance* referenced = ReferencedInstance(n, a, 0);
  const Instance* focus = player != nullptr ? GetInstance(player->focusInstance) : nullptr;
  // Both sides are tested for null before they are compared; otherwise no focus and an unresolved
  // reference would be two equal nulls. A focus whose amount has run down to 0 no longer counts,
  // even if the instance is still the same.
  StoreBoolResult(result, focus != nullptr && referenced != nullptr && focus == referenced &&
                              player->focusAmount > 0.0f);
}

// 9: her answer to the query about the referenced instance.
void PlayerAnswerAbout(void* self, uint32_t n, const uint32_t* a, void* result) {
  if (ScriptAddress(WordArgument(n, a, 0)) == nullptr) return;
  Instance* referenced = ReferencedInstance(n, a, 0);
  Instance* instance = PlayerOfNative(self) != nullptr ? BoundInstance(self) : nullptr;
  const uintptr_t answer =
      instance != nullptr && referenced != nullptr ? Instance::QueryWithData(instance, kAboutInstanceQuery, referenced) : 0;
  // The query's answer is pointer wide and is narrowed to the 32 bits of a script integer.
  StoreIntResult(result, static_cast<int32_t>(answer));
}

// Position 4 stores false whatever the arguments, so the script still finds a written result.
void PlayerAlwaysFalse(void*, uint32_t, const uint32_t*, void* result) { StoreBoolResult(result, false); }

// The fraction is scaled to 100 and cut, not rounded: 0.999 reads 99, and 0.004 reads 0 although
// some health is left. Without a health component the answer is 0 too.
void PlayerHealthPercent(void* self, uint32_t, const uint32_t*, void* result) {
  const HealthComponent* health = PlayerOfNative(self) != nullptr ? FindHealthComponent(BoundInstance(self)) : nullptr;
  StoreIntResult(result, health != nullptr ? static_cast<int32_t>(health->HealthFraction() * kWholePercent) : 0);
}

// The state goes to script as its bare number. A missing player or component also reads 0, so
// script can't tell that case from the state numbered 0.
void PlayerHealthState(void* self, uint32_t, const uint32_t*, void* result) {
  const HealthComponent* health = PlayerOfNative(self) != nullptr ? FindHealthComponent(BoundInstance(self)) : nullptr;
  StoreIntResult(result, health != nullptr ? static_cast<int32_t>(health->currentState) : 0);
}

void PlayerMeterPercent(void* self, uint32_t, const uint32_t*, void* result) {
  const Player* player = PlayerOfNative(self);
  // A null player leaves the maximum at 0, and the test on the maximum below is then what keeps
  // player from being read.
  const float maximum = player != nullptr ? MeterMaximum(*player) : 0.0f;
  // A meter without a maximum reads empty rather than dividing by zero.
  StoreIntResult(result, maximum > 0.0f ? static_cast<int32_t>(player->meter * kWholePercent / maximum) : 0);
}

void PlayerSetMeterPercent(void* self, uint32_t n, const uint32_t* a, void* result) {
  Player* player = PlayerOfNative(self);
  if (player == nullptr) {
    StoreIntResult(result, 0);
    return;
  }
  const int32_t percent = std::clamp(IntArgument(n, a, 0), 0, kWholePercent);
  // The product is taken before the division, in whole numbers, so the amount is cut down: 33
  // percent of 150 is 4950 / 100, stored as 49. Position 7 then reads 32 back, not 33. Script is
  // handed the amount of 49, not the percentage.
  const int32_t value = percent * static_cast<int32_t>(MeterMaximum(*player)) / kWholePercent;
  player->meter = static_cast<float>(value);
  StoreIntResult(result, value);
}

// 10: her ground speed over the last frame, times 10; 0 for a frame of no time.
void PlayerGroundSpeed(void* self, uint32_t, const uint32_t*, void* result) {
  const Instance* instance = PlayerOfNative(self) != nullptr ? BoundInstance(self) : nullptr;
  const float frameTime = GetFrameTimeScale().Get();
  if (instance == nullptr || frameTime <= 0.0f) {
    StoreIntResult(result, 0);
    return;
  }
  // Only x and y count, so a straight fall reads as no speed. A move of 0.1 in a frame of 0.05
  // gives 0.1 * (10 / 0.05), which is 20 for a speed of 2.
  const float dx = instance->position.x - instance->previousPosition.x;
  const float dy = instance->position.y - instance->previousPosition.y;
  StoreIntResult(result, static_cast<int32_t>(std::sqrt(dx * dx + dy * dy) * (kGroundSpeedScale / frameTime)));
}

void PlayerCameraIndex(void* self, uint32_t, const uint32_t*, void* result) {
  const Player* player = PlayerOfNative(self);
  StoreIntResult(result, player != nullptr ? player->cameraIndex : kNoCameraIndex);
}

// This writes the enabled byte alone and leaves overrideValue as it was; position 13 does the
// reverse. A script that wants a certain value in force has to set both.
void PlayerSetOverrideEnabled(void* self, uint32_t n, const uint32_t* a, void*) {
  if (Player* player = PlayerOfNative(self)) player->overrideEnabled = BoolArgument(n, a, 0) ? 1 : 0;
}

void PlayerSetOverrideValue(void* self, uint32_t n, const uint32_t* a, void*) {
  if (Player* player = PlayerOfNative(self)) player->overrideValue = BoolArgument(n, a, 0) ? 1 : 0;
}

// Messages to her own instance: one body per message.
template <uint32_t kEvent, uintptr_t kData>
void PlayerSendOwnMessage(void* self, uint32_t, const uint32_t*, void*) {
  // The event and its data word are template arguments, so each row of the table gets its own
  // function with the plain native signature.
  if (PlayerOfNative(self) != nullptr) SendPlayerMessage(BoundInstance(self), kEvent, kData);
}

// Groups count from 1 and bits from 0, so group 3 sets the mask to 4 and group 32 takes the top
// bit. The old mask is replaced; a group outside 1 to 32 leaves it empty.
void PlayerSetOnlyIdleGroup(void* self, uint32_t n, const uint32_t* a, void*) {
  Player* player = PlayerOfNative(self);
  const int32_t group = IntArgument(n, a, 0);
  if (player != nullptr) player->scriptMask = group > 0 && group <= 32 ? 1u << (group - 1) : 0;
}

// Adds one group to those already set. Unlike position 75, a group outside 1 to 32 changes nothing
// here, which also keeps the shift within the word's width.
void PlayerEnableIdleGroup(void* self, uint32_t n, const uint32_t* a, void*) {
  Player* player = PlayerOfNative(self);
  const int32_t group = IntArgument(n, a, 0);
  if (player != nullptr && group > 0 && group <= 32) player->scriptMask |= 1u << (group - 1);
}

void PlayerDisableIdleGroup(void* self, uint32_t n, const uint32_t* a, void*) {
  Player* player = PlayerOfNative(self);
  if (player == nullptr) return;
  const int32_t group = IntArgument(n, a, 0);
  // Group 0 stands for all groups and empties the mask. From a mask of 5, disabling group 3 leaves
  // 1; negative groups and those above 32 are ignored.
  if (group == 0) player->scriptMask = 0;
  else if (group > 0 && group <= 32) player->scriptMask &= ~(1u << (group - 1));
}

// 78, 79: her second state controller takes the animation's id word, then she hears the
// request (plain or overriding).
template <EventId kEvent>
void PlayerRequestAnimation(void* self, uint32_t n, const uint32_t* a, void*) {
  const uint8_t* value = ScriptAddress(WordArgument(n, a, 0));
  const Player* player = PlayerOfNative(self);
  if (value == nullptr || player == nullptr || player->stateControl == nullptr) return;
  StateControl* controller = player->stateControl->Controller(kAnimationRequestController);
  // The script value doesn't hold the id itself: its initialiser is a script address, and the id
  // is the first word found there.
  const uint8_t* record = ScriptAddress(reinterpret_cast<const AnimationValue*>(value)->initialiser);
  if (controller == nullptr || record == nullptr) return;
  // The id has to be stored before the message goes out, because the message carries only the
  // event. If the controller or the record is missing, neither step happens, so no request is sent
  // without an id.
  controller->requestedAnimation = LoadWord(record);
  SendPlayerMessage(BoundInstance(self), kEvent);
}

void PlayerIsPairedWith(void* self, uint32_t n, const uint32_t* a, void* result) {
  if (ScriptAddress(WordArgument(n, a, 0)) == nullptr) return;
  const Player* player = PlayerOfNative(self);
  const Instance* paired = player != nullptr ? GetInstance(player->pairedInstance) : nullptr;
  // An unpaired player and an unresolved reference are both null, so the paired side is tested
  // first to keep them from matching.
  StoreBoolResult(result, paired != nullptr && paired == ReferencedInstance(n, a, 0));
}

// Only the paired instance is told here. Position 82 sends the same event to a referenced instance
// first and then to her own.
void PlayerSendPairedGotoState(void* self, uint32_t, const uint32_t*, void*) {
  const Player* player = PlayerOfNative(self);
  if (player != nullptr) SendPlayerMessage(GetInstance(player->pairedInstance), kActionGotoStateEvent);
}

void PlayerSendGotoStateWith(void* self, uint32_t n, const uint32_t* a, void*) {
  if (ScriptAddress(WordArgument(n, a, 0)) == nullptr || PlayerOfNative(self) == nullptr) return;
  SendPlayerMessage(ReferencedInstance(n, a, 0), kActionGotoStateEvent);
  SendPlayerMessage(BoundInstance(self), kActionGotoStateEvent);
}

// 83: her script locks or unlocks her input unless she is exempt from its lock.
void PlayerLockInput(void* self, uint32_t n, const uint32_t* a, void*) {
  Player* player = PlayerOfNative(self);
  // The exemption covers unlocking as well as locking: a lock taken before she became exempt is
  // not released through this native.
  if (player == nullptr || player->inputLockExempt != 0) return;
  if (BoolArgument(n, a, 0)) player->inputLock.Lock();
  else player->inputLock.Unlock();
}

// The variable holds the opposite of the argument: true, for interactive, writes 0 to
// "non_interactive", and false writes 1.
void PlayerSetInteractive(void* self, uint32_t n, const uint32_t* a, void*) {
  const Instance* instance = PlayerOfNative(self) != nullptr ? BoundInstance(self) : nullptr;
  if (instance != nullptr)
    VariableRef::MakeInstanceVariable(*instance, kNonInteractiveVariable).SetBool(BoolArgument(n, a, 0) ? 0 : 1);
}

void PlayerFlagTableBit(void* self, uint32_t n, const uint32_t* a, void* result) {
  const Player* player = PlayerOfNative(self);
  const int32_t index = IntArgument(n, a, 0);
  // An entry outside the table reads clear.
  const bool inTable = player != nullptr && index >= 0 && static_cast<uint32_t>(index) < Player::kFlagTableEntries;
  // The table is read only once inTable holds, since that test covers both a null player and a bad
  // index. An entry of 3 reads true and an entry of 1 reads false, as just the second bit counts.
  StoreBoolResult(result, inTable && (player->flagTable[index] & kFlagTableBit) != 0);
}

// The flag takes the negation of the argument: true clears it and false sets it.
void PlayerSetSuppressed(void* self, uint32_t n, const uint32_t* a, void*) {
  if (Player* player = PlayerOfNative(self)) player->suppressFlag = BoolArgument(n, a, 0) ? 0 : 1;
}

void PlayerSetScriptFloat(void* self, uint32_t n, const uint32_t* a, void*) {
  if (Player* player = PlayerOfNative(self)) player->scriptFloat = FloatArgument(n, a, 0);
}

// Her activity record, the state control's record of what her activities and her script
// keep; null without a state control.
PlayerActivityData* ActivityRecordOfNative(void* self) {
  // The record itself may be null as well, so callers test only this result, which covers the
  // player, her state control and the record together.
  const Player* player = PlayerOfNative(self);
  return player != nullptr && player->stateControl != nullptr ? player->stateControl->activityData : nullptr;
}

// 91: her first controller's script byte takes the negation of the argument.
void PlayerSetControllerByte(void* self, uint32_t n, const uint32_t* a, void*) {
  if (PlayerActivityData* record = ActivityRecordOfNative(self)) record->scriptByte = BoolArgument(n, a, 0) ? 0 : 1;
}

// 96: the value her script times.
void PlayerSetTimedValue(void* self, uint32_t n, const uint32_t* a, void*) {
  if (PlayerActivityData* record = ActivityRecordOfNative(self))
    record->timedValue.Set(IntArgument(n, a, 0), FloatArgument(n, a, 1), GetShellNeighbour().GameClockMs());
}

// 97: bit 1 of her script flag word.
void PlayerActivityFlag(void* self, uint32_t, const uint32_t*, void* result) {
  const PlayerActivityData* record = ActivityRecordOfNative(self);
  StoreBoolResult(result, record != nullptr && (record->scriptFlags & kScriptFlagBit) != 0);
}

// 0: she stands on the named terrain group: the group of the ground triangle her collide
// component keeps.
void PlayerStandsOnTerrainGroup(void* self, uint32_t n, const uint32_t* a, void* result) {
  const uint8_t* value = ScriptAddress(WordArgument(n, a, 0));
  if (value == nullptr) return;
  const Player* player = PlayerOfNative(self);
  const CollideComponent* collide = player != nullptr ? FindCollideComponent(player->instance) : nullptr;
  const NtTerrainGroupInst* named = TerrainGroupOf(value);
  // The script value names a group that still has to be resolved; one that can't be found leaves
  // this null and the answer false.
  void* group = named != nullptr ? named->Resolve() : nullptr;
  // With no ground primitive kept by the collide component there is no group under her, and the
  // answer is false.
  void* ground = collide != nullptr && collide->groundPrimitive != nullptr
                     ? GetTerrainGroups().GroupOfTriangle(static_cast<const MeshTriangle*>(collide->groundPrimitive))
                     : nullptr;
  // Groups are matched by their numbers rather than by their pointers, and only when both were
  // found.
  StoreBoolResult(result, group != nullptr && ground != nullptr &&
                              GetTerrainGroups().Number(group) == GetTerrainGroups().Number(ground));
}

void PlayerMarkHeight(void* self, uint32_t, const uint32_t*, void*) {
  Player* player = PlayerOfNative(self);
  if (player == nullptr || player->instance == nullptr) return;
  // Both marks start at her present height with no offset, so nothing of an earlier mark carries
  // over.
  player->heightMarks[0] = player->heightMarks[1] = player->instance->position.z;
  player->heightMarkOffset = 0.0f;
}

void PlayerMarkPosition(void* self, uint32_t n, const uint32_t* a, void*) {
  const uint8_t* value = ScriptAddress(WordArgument(n, a, 0));
  Player* player = PlayerOfNative(self);
  if (value == nullptr || player == nullptr) return;
  // The position starts at zero, so a value without an anchor marks the origin rather than keeping
  // the earlier mark. A null address or a missing player, by contrast, leaves the mark alone.
  Vector3 position = {};
  if (IAnchor* anchor = Ptr32<IAnchor>::FromWord(LoadWord(value)).Get()) anchor->GetPosition(&position);
  player->markedPosition = {position.x, position.y, position.z, 0.0f};
}

// The game record of her instance when it carries a skin overlay, or null.
GameInstanceData* SkinOverlayData(void* self) {
  const Instance* instance = PlayerOfNative(self) != nullptr ? BoundInstance(self) : nullptr;
  GameInstanceData* data = instance != nullptr ? FindGameInstanceData(*instance) : nullptr;
  return data != nullptr && data->skinOverlay != nullptr ? data : nullptr;
}

void PlayerClearSkinOverlays(void* self, uint32_t, const uint32_t*, void*) {
  GameInstanceData* data = SkinOverlayData(self);
  // The loop tests data as well, so an instance without an overlay makes no pass. Otherwise types
  // 0 to 6 are each set to 0 over every region.
  for (int32_t type = 0; data != nullptr && type < kSkinOverlayTypes; ++type)
    SetSkinOverlayChannel(*data, static_cast<uint32_t>(type), kEveryRegion, 0.0f);
}

// 95: an overlay type over a boneset at a clamped percentage.
void PlayerSetSkinOverlay(void* self, uint32_t n, const uint32_t* a, void*) {
  int32_t type = 0;
  int32_t boneset = 0;
  // Both enums must be readable before anything is changed; if either fails, the overlay stays as
  // it is.
  if (!ReadEnumArgument(n, a, 0, type) || !ReadEnumArgument(n, a, 1, boneset)) return;
  GameInstanceData* data = SkinOverlayData(self);
  const float percent = std::clamp(FloatArgument(n, a, 2), 0.0f, static_cast<float>(kWholePercent));
  // The channel takes an amount from 0 to 1: 40 percent becomes 0.4, and 250 is first clamped to
  // 100 and becomes 1.
  if (data != nullptr) SetSkinOverlayChannel(*data, static_cast<uint32_t>(type), boneset, percent * kPercentToAmount);
}

// 98: a pending change to calm applies at once.
void PlayerApplyPendingCalm(void* self, uint32_t, const uint32_t*, void* result) {
  Player* player = PlayerOfNative(self);
  // This native acts as well as answers: ApplyNone runs only when she has a combat record, and
  // script receives what it returns. Position 99 looks at the same status without changing it.
  StoreBoolResult(result, player != nullptr && player->combat != nullptr && player->combat->status.ApplyNone());
}

// 99: she is a player character whose combat status is about to turn calm.
void PlayerCalmPending(void* self, uint32_t, const uint32_t*, void* result) {
  const Player* player = PlayerOfNative(self);
  const Instance* instance = player != nullptr ? player->instance : nullptr;
  // Status 0 is calm. A desired status of 0 with a current status of 2 is pending; once both are 0
  // the change is done and this reads false.
  const bool pending = instance != nullptr && (instance->flags & Instance::kPlayerFlag) != 0 && player->combat != nullptr &&
                       player->combat->status.desiredStatus == 0 && player->combat->status.status != 0;
  StoreBoolResult(result, pending);
}

// Each number is the position the script class calls, so changing one ties a script call to
// another function. The rows are not in ascending order, as 9 stands before 5, so code that walks
// this span can't rely on one.
constexpr BuiltNative kBodyNatives[] = {
    {0, &PlayerStandsOnTerrainGroup},
    {3, &PlayerFocusesOn},
    {4, &PlayerAlwaysFalse},
    {9, &PlayerAnswerAbout},
    {5, &PlayerHealthPercent},
    {6, &PlayerHealthState},
    {7, &PlayerMeterPercent},
    {8, &PlayerSetMeterPercent},
    {10, &PlayerGroundSpeed},
    {11, &PlayerCameraIndex},
    {12, &PlayerSetOverrideEnabled},
    {13, &PlayerSetOverrideValue},
    {61, &PlayerSendOwnMessage<kGrappleReleaseEvent, kGrappleMessageData>},
    {62, &PlayerSendOwnMessage<kGrappleKillEvent, kGrappleMessageData>},
    {75, &PlayerSetOnlyIdleGroup},
    {76, &PlayerEnableIdleGroup},
    {77, &PlayerDisableIdleGroup},
    {78, &PlayerRequestAnimation<kScriptPlayAnimationEvent>},
    {79, &PlayerRequestAnimation<kScriptPlayAnimationOverrideEvent>},
    {80, &PlayerIsPairedWith},
    {81, &PlayerSendPairedGotoState},
    {82, &PlayerSendGotoStateWith},
    {83, &PlayerLockInput},
    {84, &PlayerSetInteractive},
    {85, &PlayerFlagTableBit},
    {86, &PlayerSetSuppressed},
    {87, &PlayerSendOwnMessage<kForceWalkEvent, 0>},
    {88, &PlayerSendOwnMessage<kForceStumbleEvent, 0>},
    {89, &PlayerSendOwnMessage<kForceSavingGrabEvent, 0>},
    {90, &PlayerSetScriptFloat},
    {91, &PlayerSetControllerByte},
    {92, &PlayerMarkHeight},
    {93, &PlayerMarkPosition},
    {94, &PlayerClearSkinOverlays},
    {95, &PlayerSetSkinOverlay},
    {96, &PlayerSetTimedValue},
    {97, &PlayerActivityFlag},
    {98, &PlayerApplyPendingCalm},
    {99, &PlayerCalmPending},
};

}  // namespace

// The span views a constant table that lasts for the whole run, so callers may keep it and own
// nothing.
std::span<const BuiltNative> PlayerBaseBodyNatives() { return kBodyNatives; }

}  // namespace zyn
