/*
 * Small callbacks that the state controls run at the start, during or at the end of an activity,
 * or when a property value arrives. They share no state of their own: each works on the player,
 * the layer or the world service it reaches through the control. Player flags raised by a Begin
 * stay up until the matching End lowers them, so the two must run as a pair. The property handlers
 * act on boolean values alone and leave everything as it is for other types.
 */
#include "game/player/handlers/locomotion/FlightAndModeActivities.h"

#include "engine/instance/Instance.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/activities/movement/PlayerFall.h"
#include "game/player/motion/PlayerForceTable.h"
#include "game/player/services/world/PlayerActivityWorld.h"
#include "game/player/services/reads/PlayerGraphWorld.h"
#include "game/player/services/input/StateControlOwner.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn {

namespace flight_and_mode {

constexpr uint32_t kFirstLayer = 0;
constexpr uint32_t kFirstBlendParameter = 1;
constexpr int16_t kEntryCornerSpeed = 39;
constexpr float kNormalSpeed = 1.0f;
constexpr int16_t kEntryResetHeights = 243;
// The body-velocity frame the last in-air velocity is read in.
constexpr uint32_t kVelocityFrame = 1;
constexpr int32_t kVisionModeOne = 1;
constexpr uint32_t kVisionIdle = 0;

// Null without an owner, so callers test the layer before they touch it.
StateAnimLayer* FirstLayer(const StateControl* ctx) {
  return ctx->owner != nullptr ? GetStateControlOwner().Layer(*ctx->owner, kFirstLayer) : nullptr;
}

/// The truth value a property handler acts on; false in `*acts` for any other value.
bool TruthOf(const StateControlValue* value, bool* acts) {
  *acts = value != nullptr && value->type == StateControlValue::kBool;
  // With the boolean type a payload of 7 counts as true; with another type the result is false and
  // `*acts` tells the caller to ignore it.
  return *acts && value->payload != 0;
}

// `flag` indexes the vision flags without a range check; the handlers below pass 0, 1 and 2.
void SetVisionFlag(StateControl* ctx, const StateControlValue* value, uint32_t flag) {
  Player* player = activity::PlayerOf(ctx);
  bool acts = false;
  const bool on = TruthOf(value, &acts);
  if (player != nullptr && acts) player->visionFlags[flag] = on ? 1 : 0;
}

}  // namespace flight_and_mode

namespace fam = flight_and_mode;

void Corner_ScaleLayerSpeed(StateControl* ctx) {
  const float f = activity::ReadFloat(ctx, fam::kEntryCornerSpeed, fam::kNormalSpeed);
  StateAnimLayer* layer = fam::FirstLayer(ctx);
  // An operand below 1 leaves the channel speed as it was; it isn't set back to normal.
  if (f < fam::kNormalSpeed || layer == nullptr) return;
  const float b = layer->Parameter(fam::kFirstBlendParameter);
  // The blend fades the extra speed out: f = 1.5 with b = 0.25 gives 0.75 x 0.5 + 1 = 1.375, and b
  // = 1 gives normal speed whatever f is.
  layer->SetChannelSpeed((1.0f - b) * (f - 1.0f) + 1.0f);
}

void Jump_End(StateControl* ctx) {
  // The layer is handled before the player is looked up, so its flag is cleared even when there is
  // no player.
  if (StateAnimLayer* layer = fam::FirstLayer(ctx)) layer->SetChannelFlag8(false);
  Player* player = activity::PlayerOf(ctx);
  if (player == nullptr) return;
  player->EndLethalFallEffect();
  player->lastInAirVelocity = player->forceTable.GetBodyVelocity(fam::kVelocityFrame);
}

void InAir_ResetOnEntry243(StateControl* ctx) {
  if (activity::ReadBool(ctx, fam::kEntryResetHeights, false)) PlayerFall::ResetHeights(ctx);
}

void InAir_End(StateControl* ctx) {
  if (Player* player = activity::PlayerOf(ctx)) player->EndLethalFallEffect();
}


void HitFilterMode_Begin(StateControl* ctx) {
  if (Player* player = activity::PlayerOf(ctx)) player->hitFilterFlag = 1;
}

void HitFilterMode_End(StateControl* ctx) {
  // The end time is stamped on the control itself, ahead of the player test, so it is kept without
  // a player too.
  ctx->hitFilterEndMs = static_cast<float>(GetPlayerGraphWorld().TertiaryClockMs());
  if (Player* player = activity::PlayerOf(ctx)) player->hitFilterFlag = 0;
}

void VisionMode_Begin(StateControl* ctx) {
  if (ctx->owner != nullptr) GetPlayerActivityWorld().StartVision(*ctx->owner, fam::kVisionModeOne);
}

void VisionMode_End(StateControl* ctx) {
  if (ctx->owner == nullptr) return;
  GetPlayerActivityWorld().StopVision(*ctx->owner);
  Player* player = activity::PlayerOf(ctx);
  // On an instance that isn't the net master the vision still stops, but the facing is left alone.
  if (player != nullptr && ctx->owner->IsNetMaster()) player->facing.FacePoint(player->facing.point);
}

void VisionFlag1_Set(StateControl* ctx, const StateControlValue* value) { fam::SetVisionFlag(ctx, value, 0); }
void VisionFlag2_Set(StateControl* ctx, const StateControlValue* value) { fam::SetVisionFlag(ctx, value, 1); }
void VisionFlag3_Set(StateControl* ctx, const StateControlValue* value) { fam::SetVisionFlag(ctx, value, 2); }

void VisionMode_StopOnTrue(StateControl* ctx, const StateControlValue* value) {
  bool acts = false;
  if (!fam::TruthOf(value, &acts) || activity::PlayerOf(ctx) == nullptr) return;
  PlayerActivityWorld& world = GetPlayerActivityWorld();
  // An idle vision mode is not stopped a second time.
  if (world.VisionState() != fam::kVisionIdle) world.StopVision(*ctx->owner);
}

}  // namespace zyn
