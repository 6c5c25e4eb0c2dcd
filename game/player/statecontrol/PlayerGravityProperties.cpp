// The player's gravity properties (controller 0): the gravity switch and its forced and probe
// forms, the reset of her physics, the touch-down, and the force table's active flag. Her
// force table's slot 0 is her gravity.

#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/GameFlagComponent.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "game/player/PlayerFamily.h"
#include "game/player/statecontrol/PlayerProperties.h"
#include "game/player/statecontrol/PlayerPropertyValues.h"

namespace zyn::player_properties {

namespace {

namespace pv = player_values;

constexpr int16_t kEntryNoGravity = 537;
constexpr int16_t kEntryTouchDown = 572;
// Entry 537's enumerated forms: forced off, probe gravity, forced-gravity mode.
constexpr uint32_t kGravityForcedOff = 1301;
constexpr uint32_t kGravityProbe = 1302;
// NoGravity does nothing for this form beyond clearing gravityForcedOff. It lets entries 569 and
// 570 act, which are ignored under any other form.
constexpr uint32_t kGravityForcedMode = 1303;
// Entry 570's enumerated requests.
constexpr uint32_t kGravityDefaultRequested = 1351;
constexpr uint32_t kGravityOffRequested = 1352;
// The game flag the physics reset clears.
constexpr uint32_t kResetGameFlag = 0x2;

// The force table's gravity slot: set to (0, 0, g) (off for a g within 1/16384 of 0), or cleared.
void SetGravitySlot(Player& player, float g) {
  player.forceTable.SetForce(PlayerForceTable::kGravitySlot, PlayerForceTable::kFrameWorld, 0.0f, 0.0f, g,
                             "SC Property Gravity", 1.0f);
}
void ClearGravitySlot(Player& player) {
  player.forceTable.ClearSlot(PlayerForceTable::kGravitySlot, "SC Property No Gravity");
}
// The physics reset: no velocity, gravity (0, 0, g).
void ResetPhysics(Player& player, float g) {
  player.forceTable.SetGravityAndBodyVelocity(PlayerForceTable::kFrameWorld, g, 0.0f, 0.0f, 0.0f,
                                              "SC Property Reset Gravity");
}

// A missing entry or another type never matches. A bool is compared by its low byte alone, so
// payload 0x0301 equals 1, while other types compare the whole word.
bool EntryIs(const StateControl* ctx, int16_t id, uint16_t type, uint32_t payload) {
  const StateControlValue* v = ctx->Entry(id).value;
  return v != nullptr && v->type == type && (type == StateControlValue::kBool ? (v->payload & 0xFF) : v->payload) == payload;
}
bool NoGravityIs(const StateControl* ctx, uint32_t enumerated) {
  return EntryIs(ctx, kEntryNoGravity, StateControlValue::kEnum, enumerated);
}

void TouchDownStep(StateControl* ctx, Player& player) {
  // A replica that is not the master keeps no velocity.
  const bool master = player.instance == nullptr || player.instance->IsNetMaster();
  // A player without an instance counts as master and keeps her velocity.
  player.keptVelocity = master ? player.forceTable.GetBodyVelocity(PlayerForceTable::kFrameWorld) : Vector3{};
  // Stamps only the first touch-down after a lift-off: with touch-down at 100 and lift-off at 250
  // the clock is taken, and later calls leave it until she lifts off again.
  if (ctx->touchDownTime < ctx->liftOffTime) ctx->touchDownTime = GetShellNeighbour().GameClockMs();
}

}  // namespace

// The sense is inverted: true removes gravity and false restores it. The gravity flag, the force
// slot and supportStick are written together, because each form is a different combination of the
// three.
void NoGravity(StateControl* ctx, Value value) {
  Player* player = pv::PlayerOf(ctx);
  if (player == nullptr) return;
  // Cleared for every form first, so that only the forced-off branch leaves it set.
  ctx->gravityForcedOff = 0;
  const bool enumerated = value->type == StateControlValue::kEnum;
  if (pv::IsTrue(value)) {
    player->flagWord &= ~Player::kFlagGravity;
    ClearGravitySlot(*player);
    player->supportStick = 0;
  } else if (pv::IsFalse(value)) {
    player->flagWord |= Player::kFlagGravity;
    SetGravitySlot(*player, kDefaultGravity);
    player->forceTable.SetGravityEnabled(1);
    player->supportStick = 1;
  } else if (enumerated && value->payload == kGravityForcedOff) {
    // Only the force goes: the flag and supportStick stay as they are under normal gravity, and
    // gravityForcedOff records the difference.
    ClearGravitySlot(*player);
    player->supportStick = 1;
    ctx->gravityForcedOff = 1;
    player->flagWord |= Player::kFlagGravity;
  } else if (enumerated && value->payload == kGravityProbe) {
    // The reverse of forced off: the force pulls, but the flag and supportStick read as without
    // gravity.
    SetGravitySlot(*player, kDefaultGravity);
    player->supportStick = 0;
    player->flagWord &= ~Player::kFlagGravity;
  }
}

void ResetGravity(StateControl* ctx, Value value) {
  Player* player = pv::PlayerOf(ctx);
  if (player == nullptr || (value->payload & 0xFF) == 0) return;
  // Gravity returns only if entry 537 is false or in its probe form; any other state, a missing
  // entry included, resets to zero gravity.
  const bool gravityOn = EntryIs(ctx, kEntryNoGravity, StateControlValue::kBool, 0) || NoGravityIs(ctx, kGravityProbe);
  ResetPhysics(*player, gravityOn ? kDefaultGravity : 0.0f);
  // Comes after the reset, so the touch-down step reads the body velocity the reset has left.
  if (EntryIs(ctx, kEntryTouchDown, StateControlValue::kBool, 1)) TouchDownStep(ctx, *player);
  if (ctx->owner->gameFlags != nullptr) ctx->owner->gameFlags->gameFlags &= ~kResetGameFlag;
}

void TouchDown(StateControl* ctx, Value value) {
  Player* player = pv::PlayerOf(ctx);
  if (player != nullptr && (value->payload & 0xFF) != 0) TouchDownStep(ctx, *player);
}

void GravityForceSwitch(StateControl* ctx, Value value) {
  Player* player = pv::PlayerOf(ctx);
  if (player == nullptr || !NoGravityIs(ctx, kGravityForcedMode) || !pv::IsTruth(value)) return;
  // True writes the same pair as NoGravity's forced-off form, both set. The force slot is left to
  // GravityForce.
  ctx->gravityForcedOff = pv::Truth(value) ? 1 : 0;
  pv::SetBit(player->flagWord, Player::kFlagGravity, pv::Truth(value));
}

// Changes the force slot alone, and only in forced-gravity mode. A value that is neither a truth
// value nor one of the two requests leaves the slot as it was.
void GravityForce(StateControl* ctx, Value value) {
  Player* player = pv::PlayerOf(ctx);
  if (player == nullptr || !NoGravityIs(ctx, kGravityForcedMode)) return;
  const bool enumerated = value->type == StateControlValue::kEnum;
  if (pv::IsFalse(value) || (enumerated && value->payload == kGravityOffRequested)) {
    ClearGravitySlot(*player);
  } else if (pv::IsTrue(value) || (enumerated && value->payload == kGravityDefaultRequested)) {
    SetGravitySlot(*player, kDefaultGravity);
  }
}

void ForceTableActive(StateControl* ctx, Value value) {
  if (Player* player = pv::PlayerOf(ctx)) player->forceTable.SetGravityEnabled(value->payload & 0xFF);
}

void ForceTableTuning(StateControl* ctx, Value value) {
  Player* player = pv::PlayerOf(ctx);
  const float v = StateControlValue::ToFloat(value, ctx);
  // The slots run against entry order: 251 fills index 0 and 250 index 1. Negative values are
  // ignored.
  if (player != nullptr && v >= 0.0f) player->forceTableTuning[value->entryId == 251 ? 0 : 1] = v;
}

// Overrides the supportStick that NoGravity chose without touching gravity itself; whichever of
// the two runs last wins.
void SupportStick(StateControl* ctx, Value value) {
  Player* player = pv::PlayerOf(ctx);
  if (player != nullptr && pv::IsTruth(value)) player->supportStick = pv::Truth(value) ? 1 : 0;
}

}  // namespace zyn::player_properties
