// The player's property handlers that steer her facing goal (its heading, curve, rates, spin,
// delay and turn speed) and her movement goal's heading and remembered stick.

#include <cmath>

#include "engine/core/math/Angles.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/components/health/HealthComponent.h"
#include "engine/instance/components/health/HealthComponentArray.h"
#include "game/player/Player.h"
#include "game/player/services/network/PlayerNetwork.h"
#include "game/player/statecontrol/PlayerProperties.h"
#include "game/player/statecontrol/PlayerPropertyValues.h"

namespace zyn::player_properties {

namespace {

namespace pv = player_values;

// A value of this type carries a curve's number; for other types the payload is passed on as the
// curve itself.
constexpr uint16_t kCurveNumberType = 80;
/// The motion source the levelling turns her through.
constexpr uint32_t kLevelSource = 1;
/// Controller 1's entry 322 overrides the turn speed online.
constexpr uint32_t kTurnSpeedController = 1;
constexpr int16_t kEntryTurnSpeed = 322;
constexpr int16_t kEntryTurnDirection = 323;

/// The turn directions of entry 323.
enum TurnDirection : uint32_t { kShorter = 0, kNegative = 1, kAsGiven = 2, kAwayFromDamage = 3 };

float Degrees(StateControl* ctx, Value value) { return StateControlValue::ToFloat(value, ctx) * pv::kDegreesToRadians; }

/// The heading from her to the source of her last damage less her own heading (0 without a
/// source); false when she has no health component.
bool DamageSourceOffset(const Instance& owner, float* offset) {
  // A false return and a zero offset differ: without a health component the callers fall back to
  // the shorter turn, but with a source that no longer exists they keep a positive speed.
  const HealthComponent* health = FindHealthComponent(&owner);
  if (health == nullptr) return false;
  const Instance* source = GetInstance(health->lastDamage.source);
  *offset = source != nullptr ? AngleDifference(owner.rotation.z, HeadingBetween(owner.position, source->position))
                              : 0.0f;
  return true;
}

}  // namespace

// Drops the whole facing goal, then takes her present heading as the new one. It runs unless the
// value is false, whereas FacingLevel and FacingOffsetClear need it to be true.
void FacingGoalReset(StateControl* ctx, Value value) {
  Player* player = pv::PlayerOf(ctx);
  if (player == nullptr || !pv::UnlessFalse(value)) return;
  player->facing.Reset();
  player->facing.FaceHeading(ctx->owner->rotation.z);
}

void FacingAlignToHeading(StateControl* ctx, Value value) {
  Player* player = pv::PlayerOf(ctx);
  if (player == nullptr || !pv::UnlessFalse(value)) return;
  const float heading = ctx->owner->rotation.z;
  // Both goals get the same captured heading, so movement and facing agree.
  player->AlignMoveGoalToHeading(heading);
  player->facing.FaceHeading(heading);
}

void FacingLevel(StateControl* ctx, Value value) {
  Player* player = pv::PlayerOf(ctx);
  if (player == nullptr || !pv::IsTrue(value)) return;
  // The link would carry her back into its tilt: it is suspended around the turn.
  const bool linked = player->IsLinkedInstanceValid();
  if (linked) player->DetachFromLinkedInstance();
  player->facing.FaceHeading(player->LevelKeepingHeading(kLevelSource));
  // Reattaches only a link that was valid on entry and detached above; the facing goal has taken
  // the levelled heading by then.
  if (linked) player->ReattachToLinkedInstance();
}

void FacingModeWord(StateControl* ctx, Value value) {
  if (Player* player = pv::PlayerOf(ctx)) player->facing.SetModeWord(static_cast<int32_t>(value->payload));
}

void FacingTurnCurve(StateControl* ctx, Value value) {
  Player* player = pv::PlayerOf(ctx);
  if (player == nullptr) return;
  if (value->type == kCurveNumberType) {
    player->facing.SelectTurnCurve(value->payload);
  } else if (value->payload != 0) {
    // A null curve is no curve: the one in force stays.
    player->facing.UseCustomCurve(value->payload);
  }
}

void FacingOffsetClear(StateControl* ctx, Value value) {
  Player* player = pv::PlayerOf(ctx);
  if (player != nullptr && pv::IsTrue(value)) player->facing.turnOffset = {};
}

void FacingDelay(StateControl* ctx, Value value) {
  Player* player = pv::PlayerOf(ctx);
  if (player == nullptr) return;
  player->facing.turnDelay = StateControlValue::ToFloat(value, ctx);
  // A new delay also clears the flag, so nothing recorded for the previous delay carries over.
  player->facing.delayFlag = 0;
}

void FacingRates(StateControl* ctx, Value value) {
  Player* player = pv::PlayerOf(ctx);
  if (player == nullptr) return;
  // Entry 325 sets the first rate; the other entry bound to this handler, 326, sets the second.
  // Both arrive in degrees.
  if (value->entryId == 325) {
    player->facing.SetTurnRate(Degrees(ctx, value));
  } else {
    player->facing.SetSecondTurnRate(Degrees(ctx, value));
  }
}

void FacingSpin(StateControl* ctx, Value value) {
  if (Player* player = pv::PlayerOf(ctx)) player->facing.SetSpinRecord({0.0f, 0.0f, Degrees(ctx, value), 0.0f}, true);
}

// Builds the turn speed from a magnitude and the direction in entry 323. The value's own sign is
// dropped: -90 becomes about 1.57 radians, and kNegative then makes it -1.57. The flag stays 1
// only for the shorter turn, which leaves the side open.
void FacingTurnSpeed(StateControl* ctx, Value value) {
  Player* player = pv::PlayerOf(ctx);
  if (player == nullptr || pv::IsNoValue(value)) return;
  float r = std::fabs(Degrees(ctx, value));
  uint8_t flag = 1;
  // Online, a positive float in controller 1's entry 322 replaces the magnitude; zero, a negative
  // or another type leaves this value's speed in force.
  if (!GetPlayerNetwork().IsOffline()) {
    const StateControlValue* other = player->GetStateControlValue(kEntryTurnSpeed, kTurnSpeedController);
    if (other != nullptr && StateControlValue::IsFloatType(other->type)) {
      const float speed = StateControlValue::ToFloat(other, ctx);
      if (speed > 0.0f) r = std::fabs(speed) * pv::kDegreesToRadians;
    }
  }
  // Direction is read from this same controller, and a missing entry counts as the shorter turn.
  // FacingTurnDirection covers the other order, when the direction is set after the speed.
  const StateControlValue* direction = ctx->Entry(kEntryTurnDirection).value;
  float offset = 0.0f;
  switch (direction != nullptr ? direction->payload : kShorter) {
    case kNegative:
      r = -r;
      flag = 0;
      break;
    case kAsGiven:
      flag = 0;
      break;
    case kAwayFromDamage:
      // Without a health component the flag keeps its 1, so the turn behaves as the shorter one.
      if (DamageSourceOffset(*ctx->owner, &offset)) {
        if (offset < 0.0f) r = -r;
        flag = 0;
      }
      break;
    default:
      break;
  }
  player->facing.turnSpeed = {r, r, r, 0.0f};
  player->facing.turnSpeedFlag = flag;
}

// Applies a new direction to the speed already stored, keeping its size. Payloads above
// kAwayFromDamage are ignored.
void FacingTurnDirection(StateControl* ctx, Value value) {
  Player* player = pv::PlayerOf(ctx);
  if (player == nullptr || value->payload > kAwayFromDamage) return;
  PlayerFacing& facing = player->facing;
  // The stored speed may carry the sign of an earlier direction, so it is stripped first;
  // otherwise two negative directions in a row would cancel out. kAsGiven keeps this positive
  // result with the flag at 0.
  Vector3 s = {std::fabs(facing.turnSpeed.x), std::fabs(facing.turnSpeed.y), std::fabs(facing.turnSpeed.z), 0.0f};
  uint8_t flag = 0;
  float offset = 0.0f;
  if (value->payload == kShorter) {
    flag = 1;
  } else if (value->payload == kNegative) {
    s.z = -s.z;
  } else if (value->payload == kAwayFromDamage) {
    if (!DamageSourceOffset(*ctx->owner, &offset)) {
      flag = 1;
    } else if (offset < 0.0f) {
      s.z = -s.z;
    }
  }
  facing.turnSpeed = s;
  facing.turnSpeedFlag = flag;
}

void RememberStick(StateControl* ctx, Value value) {
  Player* player = pv::PlayerOf(ctx);
  if (player == nullptr || !pv::IsTrue(value)) return;
  // Heading and amount are captured together so that they describe the same stick position; the
  // heading is wrapped before it is kept.
  player->rememberedStickHeading = WrapAnglePi(player->stickHeading);
  player->rememberedStickAmount = player->stickMagnitude;
}

}  // namespace zyn::player_properties
