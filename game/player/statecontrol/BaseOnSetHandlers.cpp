/*
 * Carries out the reactions to a property value being set: each handler checks the value's type,
 * finds its target through the control's owner or current layer, and writes there. A missing
 * owner, layer, health or proxy generally just drops that write. Truth values often act as
 * switches, where false may mean "ignore", "reset" or "clear" depending on the handler, so check
 * each one before changing the shared helpers. The speed handlers also leave pendingAnimSpeed and
 * wantedDuration in the control's work data, which outlast the call.
 */
#include <algorithm>

#include "engine/core/hash/NameHash.h"
#include "engine/instance/Instance.h"
#include "game/physics/ProxyComponent.h"
#include "game/physics/ProxyComponentArray.h"
#include "game/player/services/presentation/PlayerHudService.h"
#include "game/player/services/network/PlayerNetwork.h"
#include "game/player/services/presentation/PlayerSoundService.h"
#include "game/player/services/StateScriptService.h"
#include "game/player/services/input/StateControlOwner.h"
#include "game/player/statecontrol/BaseEntries.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn::base_entries {

namespace {

using Value = const StateControlValue*;

constexpr int16_t kEntryAnimSpeed = 26;
constexpr int16_t kEntryAnimSpeedForDuration = 43;
constexpr float kMinimumSpeed = 0.001f;
constexpr float kMinimumDuration = 0.001f;
// The layer's length is in hundredths of a frame: a length of 3000 is 30 frames.
constexpr float kLengthToFrames = 0.01f;
// SetAnimDuration changes the layer's speed only within these two bounds, both included.
constexpr float kSlowestDurationSpeed = 0.5f;
constexpr float kFastestDurationSpeed = 2.0f;
constexpr uint32_t kHealthMarkerFlag = 4;
constexpr int32_t kMarkerShown = 1;
constexpr int32_t kNoSoundEntry = -1;
constexpr int16_t kEntryRemoteHeld = 544;
constexpr uint16_t kStoredOnlyType = 54;
constexpr uint16_t kTextType = 89;
constexpr uint32_t kHeldMaskBit = 2;
// Value types of the goal reactions.
constexpr uint16_t kClusterGoal = 6, kMoveSetGoal = 7, kStateGoal = 8, kOverlayGoal = 9, kPortableGoal = 10,
                   kSecondPortableGoal = 11, kClusterGoalAlt = 13, kMoveSetGoalAlt = 14, kStateGoalAlt = 15,
                   kMoveSetFromTarget = 16, kSoundRecord = 18;
// Markup type bytes of the target move sets.
constexpr int32_t kBeamMarkup = 1, kBeamMarkupAlt = 15, kRopeMarkup = 7;
// Hashed from the two strings, so changing a letter in either of them asks the graph for a
// different goal.
constexpr NameHash kBalanceBeamGoal("animgoalmoveset", "BalanceBeam");
constexpr NameHash kTightRopeGoal("animgoalmoveset", "TightRope");

// Only the low byte of the payload holds the truth. Neither this test nor IsTrueTruth accepts a
// value of another type, so "not false" does not imply "true": a number is neither.
bool IsFalseTruth(Value v) { return v->type == StateControlValue::kBool && (v->payload & 0xFF) == 0; }
bool IsTrueTruth(Value v) { return v->type == StateControlValue::kBool && (v->payload & 0xFF) != 0; }
bool IsTruth(Value v) { return v->type == StateControlValue::kBool; }

// An entry without a value counts as not having any of the types.
bool EntryHasType(const StateControl* ctx, int16_t id, std::initializer_list<uint16_t> types) {
  const StateControlValue* v = ctx->Entry(id).value;
  return v != nullptr && std::find(types.begin(), types.end(), v->type) != types.end();
}

void SetGoal(StateControl* ctx, StateControlOwner::GoalSlot slot, uint32_t goal) {
  if (ctx->owner != nullptr) GetStateControlOwner().SetAnimGoal(*ctx->owner, slot, goal);
}

// The goal is in payload2, not in payload. Slots with a single value type pass that type twice.
void GoalOf(StateControl* ctx, Value v, StateControlOwner::GoalSlot slot, uint16_t type, uint16_t alt) {
  if (v->type == type || v->type == alt) SetGoal(ctx, slot, v->payload2);
}

// Truth values are ignored here, since converting them would overwrite the parameter with a number
// that was not meant as one.
void SetParameter(StateControl* ctx, Value v, uint32_t which) {
  if (IsTruth(v)) return;
  if (StateAnimLayer* layer = ctx->Layer()) layer->SetParameter(which, StateControlValue::ToFloat(v, ctx));
}

// Sets a speed on the layer now and for the next state animation.
void ApplySpeed(StateControl* ctx, float speed) {
  if (StateAnimLayer* layer = ctx->Layer()) layer->SetChannelSpeed(speed);
  // Written even when there is no layer at the moment, so the speed is not lost for the animation
  // that follows.
  ctx->work.pendingAnimSpeed = speed;
}

ProxyComponent* OwnerProxy(const StateControl* ctx) { return FindProxyComponent(ctx->owner); }

// True on a station that does not hold the master of the owner's replicated object (false
// without a replicated object).
bool OnRemoteCopy(const StateControl* ctx) {
  // The test of netHandle comes first so that an owner that is not replicated counts as local
  // whatever IsNetMaster says.
  return ctx->owner != nullptr && ctx->owner->netHandle != 0 && !ctx->owner->IsNetMaster();
}

void SetProxyWord(StateControl* ctx, Value v, uint32_t entry) {
  if (v->type == StateControlValue::kKeep) return;
  ProxyComponent* proxy = OwnerProxy(ctx);
  if (proxy == nullptr) return;
  // The load check saw an attach point's payload inside the section (or 0); the proxy keeps
  // it only for the attach-point types.
  proxy->SetAttachChoice(entry, v->type, Ptr32<const ProxyAttachPoint>::FromWord(v->payload).Get());
}

void SetHeldMaskBit(StateControl* ctx, bool held) {
  if (ProxyComponent* proxy = OwnerProxy(ctx)) proxy->SetMaskBit(held, kHeldMaskBit);
}

}  // namespace

// Divides the animation's frames by the wanted frames. A length of 3000 and a value of 60 give 30
// / 60 = 0.5, half speed. Without a layer the length counts as 0, and so does the resulting speed.
float AnimSpeedForDuration(StateControl* ctx, Value v) {
  if (!StateControlValue::IsNumberType(v->type)) return 0.0f;
  StateAnimLayer* layer = ctx->Layer();
  const float frames = (layer != nullptr ? layer->Length() : 0.0f) * kLengthToFrames;
  const float duration = StateControlValue::ToFloat(v, ctx);
  // Durations under 0.001, negative ones included, are replaced by 0.001, which avoids a division
  // by zero; 30 frames then give a speed of 30000.
  return duration < kMinimumDuration ? frames / kMinimumDuration : frames / duration;
}

void SetLayerFlag(StateControl* ctx, Value v) {
  if (IsFalseTruth(v)) return;
  if (StateAnimLayer* layer = ctx->Layer()) layer->SetFlag20(true);
}

void ClearLayerFlag(StateControl* ctx, Value v) {
  if (IsFalseTruth(v)) return;
  if (StateAnimLayer* layer = ctx->Layer()) layer->SetFlag20(false);
}

void SetChannelFlag8(StateControl* ctx, Value v) {
  if (ctx->owner == nullptr) return;
  if (StateAnimLayer* layer = GetStateControlOwner().Layer(*ctx->owner, 0)) layer->SetChannelFlag8(IsTrueTruth(v));
}

// Yields to entry 43 while that holds one of the listed number types, because both would write the
// same speed.
void SetAnimSpeed(StateControl* ctx, Value v) {
  if (EntryHasType(ctx, kEntryAnimSpeedForDuration, {32, 33, 36, 84})) return;
  // False resets only the pending speed; the layer keeps the speed it is playing at. True falls
  // through both branches and changes nothing.
  if (IsFalseTruth(v)) {
    ctx->work.pendingAnimSpeed = 0.0f;
  } else if (!IsTruth(v)) {
    // The minimum applies to float types only. Any other type that gets this far applies a speed
    // of exactly 0.
    ApplySpeed(ctx, StateControlValue::IsFloatType(v->type) ? std::max(StateControlValue::ToFloat(v, ctx), kMinimumSpeed)
                                                            : 0.0f);
  }
}

// Fits the animation to n frames: a length of 3000 and n = 20 give 3000 / 2000 = 1.5, which is
// applied.
void SetAnimDuration(StateControl* ctx, Value v) {
  if (IsFalseTruth(v)) {
    ctx->work.wantedDuration = 0;
    return;
  }
  if (IsTruth(v)) return;
  const int32_t n = StateControlValue::ToInt(v, ctx);
  if (n <= 0) return;
  if (StateAnimLayer* layer = ctx->Layer()) {
    const float s = static_cast<float>(StateControlValue::Truncate(layer->Length())) / (static_cast<float>(n) * 100.0f);
    if (s >= kSlowestDurationSpeed && s <= kFastestDurationSpeed) layer->SetChannelSpeed(s);
  }
  // Stored even when the speed was out of bounds or no layer exists. With a length of 3000 and n =
  // 10 the speed would be 3.0, so the layer is left alone but the wanted duration still becomes
  // 10.
  ctx->work.wantedDuration = n;
}

void SetAnimSpeedForDuration(StateControl* ctx, Value v) {
  if (EntryHasType(ctx, kEntryAnimSpeed, {32, 33, 84})) return;
  if (IsFalseTruth(v)) {
    ctx->work.pendingAnimSpeed = 0.0f;
  } else if (!IsTruth(v)) {
    ApplySpeed(ctx, AnimSpeedForDuration(ctx, v));
  }
}

void SetLayerParameter1(StateControl* ctx, Value v) { SetParameter(ctx, v, 1); }
void SetLayerParameter2(StateControl* ctx, Value v) { SetParameter(ctx, v, 2); }
void SetLayerParameter3(StateControl* ctx, Value v) { SetParameter(ctx, v, 3); }

void SetMoveSetGoal(StateControl* ctx, Value v) {
  GoalOf(ctx, v, StateControlOwner::kMoveSet, kMoveSetGoal, kMoveSetGoalAlt);
  // Type 16 names no goal itself; it is derived from the markup type of the owner's target. Markup
  // types other than the three tested keep the present goal.
  if (v->type != kMoveSetFromTarget || ctx->owner == nullptr) return;
  const int32_t markup = GetStateControlOwner().TargetMarkupType(*ctx->owner);
  if (markup == kBeamMarkup || markup == kBeamMarkupAlt) {
    SetGoal(ctx, StateControlOwner::kMoveSet, kBalanceBeamGoal.Value());
  } else if (markup == kRopeMarkup) {
    SetGoal(ctx, StateControlOwner::kMoveSet, kTightRopeGoal.Value());
  }
}

void SetClusterGoal(StateControl* ctx, Value v) { GoalOf(ctx, v, StateControlOwner::kCluster, kClusterGoal, kClusterGoalAlt); }
void SetStateGoal(StateControl* ctx, Value v) { GoalOf(ctx, v, StateControlOwner::kState, kStateGoal, kStateGoalAlt); }
void SetOverlayGoal(StateControl* ctx, Value v) { GoalOf(ctx, v, StateControlOwner::kOverlay, kOverlayGoal, kOverlayGoal); }
void SetPortableGoal(StateControl* ctx, Value v) { GoalOf(ctx, v, StateControlOwner::kPortable, kPortableGoal, kPortableGoal); }
void SetSecondPortableGoal(StateControl* ctx, Value v) {
  GoalOf(ctx, v, StateControlOwner::kSecondPortable, kSecondPortableGoal, kSecondPortableGoal);
}

void SetHealthMarker(StateControl* ctx, Value v) {
  if (v->type == StateControlValue::kKeep || ctx->owner == nullptr) return;
  StateHealth* health = GetStateControlOwner().Health(*ctx->owner);
  if (health == nullptr) return;
  const bool on = StateControlValue::ToBool(v, ctx);
  health->SetFlag(kHealthMarkerFlag, on);
  // The HUD is told only when the marker turns on in a game that is not offline. Turning it off
  // clears the health flag and sends nothing to the HUD from here.
  if (on && !GetPlayerNetwork().IsOffline()) GetPlayerHudService().SetPlayerMarkerState(*ctx->owner, kMarkerShown);
}

void LevelOwner(StateControl* ctx, Value v) {
  if (!IsTrueTruth(v) || ctx->owner == nullptr) return;
  // Works on a copy and hands it back through SetRotation. Only x and y are zeroed: (10, -5, 90)
  // becomes (0, 0, 90), so z is kept.
  Euler level = ctx->owner->rotation;
  level.x = 0.0f;
  level.y = 0.0f;
  ctx->owner->SetRotation(level);
}

void PlaySoundEntry(StateControl* ctx, Value v) {
  if (v->type != kSoundRecord || ctx->owner == nullptr) return;
  // The load check saw the record inside the section: {word, sound-list index}.
  const auto* record = Ptr32<const int32_t>::FromWord(v->payload).Get();
  // The second word of the record is the index; -1 means that there is nothing to play.
  const int32_t index = record[1];
  if (index != kNoSoundEntry) GetPlayerSoundService().PlaySoundListEntry(*ctx->owner, index);
}

void SetProxyWord1(StateControl* ctx, Value v) { SetProxyWord(ctx, v, ProxyComponent::kDefaultChoiceProperty); }
void SetProxyWord2(StateControl* ctx, Value v) { SetProxyWord(ctx, v, ProxyComponent::kStanceChoiceProperty); }
void SetProxyWord3(StateControl* ctx, Value v) { SetProxyWord(ctx, v, ProxyComponent::kNpcChoiceProperty); }

void SetHeld(StateControl* ctx, Value v) {
  bool held = IsTrueTruth(v);
  uint8_t remoteHeld = 0;
  // On a remote copy, entry 544 can supply the held state when this value is not true. A true
  // value wins without that lookup, and if the property cannot be read the result stays false.
  if (!held && OnRemoteCopy(ctx) && ctx->GetPropertyBool(kEntryRemoteHeld, &remoteHeld)) held = remoteHeld != 0;
  SetHeldMaskBit(ctx, held);
}

void SetRemoteHeld(StateControl* ctx, Value v) {
  // Writes the same mask bit as SetHeld, so on a remote copy the later of the two calls decides; a
  // false value here clears a bit that SetHeld has set.
  if (OnRemoteCopy(ctx)) SetHeldMaskBit(ctx, IsTrueTruth(v));
}

void StoreOnlyType54(StateControl* ctx, Value v) {
  if (v->type != kStoredOnlyType) ctx->RefuseStore();
}

void PassText(StateControl* ctx, Value v) {
  if (v->type != kTextType || ctx->owner == nullptr) return;
  // The load check saw the text end inside the section (or the payload 0: no text).
  const char* text = Ptr32<const char>::FromWord(v->payload).Get();
  // The null test must come before the first character is read, since a payload of 0 gives a null
  // pointer. Empty text is not passed on either.
  if (text != nullptr && text[0] != '\0') GetStateScriptService().PassStateText(*ctx->owner, text);
}

}  // namespace zyn::base_entries
