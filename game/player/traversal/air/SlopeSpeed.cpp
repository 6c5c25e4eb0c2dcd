#include "game/player/traversal/air/SlopeSpeed.h"

#include <cmath>

#include "engine/anim/graph/components/AnimatedComponentArray.h"
#include "engine/core/math/Angles.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Scalar.h"
#include "engine/instance/Instance.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/physics/multibody/MultibodySystem.h"
#include "game/player/Player.h"
#include "game/player/services/input/PlayerControlState.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/activities/movement/PlayerSlope.h"
#include "game/player/services/input/PlayerControlState.h"
#include "game/player/services/world/PlayerLocomotionWorld.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn {

namespace slope_speed {

using namespace activity;

/// Controller 0's entries read each frame.
constexpr int16_t kEntryDeadZone = 207, kStickControl = 182, kStickMode = 206;
constexpr int16_t kBandLowAngle = 114, kBandMiddleAngle = 115, kBandHighAngle = 116;
constexpr int16_t kFlatSpeeds = 197, kLowBandSpeeds = 199, kHighBandSpeeds = 201, kStickSpeeds = 203;
constexpr int16_t kAccel = 186, kDecel = 187;
constexpr int16_t kSideSpeedMax = 193, kSideAccel = 194, kSideDecel = 195;
constexpr float kSideSpeedMaxDefault = 9.5f, kSideAccelDefault = 1.6f, kSideDecelDefault = 1.6f;
/// The control whose direction is the stick without entry 182. Its magnitude is the control
/// state's stick magnitude (205), the one every other reader takes.
constexpr int32_t kStickControlDefault = 208;

/// Tuning: the two band angles (16-bit, degrees) and the factors of ground contact class 1.
constexpr uint32_t kTuningLowAngle = 6592, kTuningHighAngle = 6594;
constexpr uint32_t kTuningSpeedFactor = 6596, kTuningAccelFactor = 6600;
constexpr uint8_t kFactoredContactClass = 1;

/// Slopes flatter than this (degrees) are flat ground.
constexpr float kFlatAngle = 1.0f;
constexpr float kQuarterTurn = 1.5707964f;
/// A component within this of zero counts as none.
constexpr float kNearZero = 6.103515625e-05f;

constexpr const char* kNotMovingReason = "Adjust Slope Speed: Not moving!";
constexpr const char* kApplyReason = "Adjust Slope Speed: Apply Slope Movement";
constexpr const char* kNoGravityReason = "Adjust Slope Speed: No Gravity Needed";

bool NearZero(const Vector3& v) {
  return std::fabs(v.x) < kNearZero && std::fabs(v.y) < kNearZero && std::fabs(v.z) < kNearZero;
}

/// The owner's override variables: `above` takes one greater than 0, else one less than 0.
float Override(const Instance& owner, const char* name, float value, bool above) {
  const float o = OwnerFloat(owner, name);
  return (above ? o > 0.0f : o < 0.0f) ? o : value;
}

/// The support up vector turned by the world's gravity rotation (identity without a world).
Vector3 GravityUp(const StateControl* ctx) {
  const Vector3 n = PlayerSlope::GroundNormal(ctx);
  const PhysicsWorld* world = GetMultibodyClient().World();
  if (world == nullptr) return n;
  Quaternion q;
  world->GetGravityRotation(&q);
  return QuaternionRotate(q, n);
}

/// The speed pair (entry at fraction 0, entry + 1 at fraction 1) of a mode; none for another.
bool SpeedPair(int32_t mode, int16_t* first) {
  switch (mode) {
    case kModeFlat: *first = kFlatSpeeds; return true;
    case kModeLowBand: *first = kLowBandSpeeds; return true;
    case kModeHighBand: *first = kHighBandSpeeds; return true;
    case kModeStick: *first = kStickSpeeds; return true;
    default: return false;
  }
}

float TargetSpeed(const StateControl* ctx, int32_t mode, float fraction) {
  int16_t first = 0;
  if (!SpeedPair(mode, &first)) return 0.0f;
  const float a = ReadFloat(ctx, first, 0.0f);
  const float b = ReadFloat(ctx, static_cast<int16_t>(first + 1), 0.0f);
  return a + (b - a) * fraction;
}

/// The force toward the velocity error `e` (step 16): the part along the fall line `g` within
/// [down, up], the part across it within `side`. A limit of 0 along the line is no limit, as
/// in the speed step, so that such a step's speed is reached.
Vector3 LimitedForce(const Vector3& e, const Vector3& g, float up, float down, float side) {
  const Vector3 a = Scale(e, 1.0f / FrameStep());
  const float j = Dot3(a, g);
  Vector3 along = Scale(g, j);
  Vector3 across = Sub(a, along);
  const float r = across.Length();
  if (j < down && down != 0.0f) {
    along = Scale(along, down / j);
  } else if (j > up && up != 0.0f) {
    along = Scale(along, up / j);
  }
  if (r > side) across = Scale(across, side / r);
  return {along.x + across.x, along.y + across.y, along.z + across.z, 0.0f};
}

}  // namespace slope_speed

slope_speed::SlopeBand slope_speed::ChooseSlopeBand(float angle, float low, float middle, float high) {
  if (angle < kFlatAngle) return {kModeFlat, 0.0f};
  const bool lower = angle < middle;
  const float from = lower ? low : middle;
  const float to = lower ? middle : high;
  // A band of no width has no inside: its fraction is 0 rather than a division by zero.
  const float width = to - from;
  return {lower ? kModeLowBand : kModeHighBand, width != 0.0f ? (angle - from) / width : 0.0f};
}

float slope_speed::StickShare(float magnitude, float deadZone) {
  const float room = 1.0f - deadZone;
  if (!(room > 0.0f)) return 0.0f;
  return std::fmin(std::fmax((magnitude - deadZone) / room, 0.0f), 1.0f);
}

float slope_speed::StepSpeed(float c, float t, float accel, float decel) {
  const float d = t - c;
  float step = 0.0f;
  if (d > 0.0f) {
    step = (d < accel || accel == 0.0f) ? d : accel;
  } else if (d < 0.0f) {
    step = (d > decel || decel == 0.0f) ? d : decel;
  }
  return c + step;
}

void AdjustSlopeSpeed(StateControl* ctx) {
  using namespace slope_speed;
  Player* player = PlayerOf(ctx);
  if (player == nullptr) return;
  Instance& owner = *ctx->owner;

  // Step 1: entries and the sideways overrides.
  const float deadZone = ReadFloat(ctx, kEntryDeadZone, 0.0f);
  const int32_t control = ReadInt(ctx, kStickControl, kStickControlDefault);
  const int32_t stickMode = ReadInt(ctx, kStickMode, 0);
  const float tuningLow = TuningI16(*player, kTuningLowAngle);
  const float tuningHigh = TuningI16(*player, kTuningHighAngle);
  const float low = ReadFloat(ctx, kBandLowAngle, tuningLow);
  const float high = ReadFloat(ctx, kBandHighAngle, tuningHigh);
  const float middle = ReadFloat(ctx, kBandMiddleAngle, (tuningLow + tuningHigh) * 0.5f);
  float accel = ReadFloat(ctx, kAccel, 0.0f);
  float decel = ReadFloat(ctx, kDecel, 0.0f);
  if (decel > 0.0f) decel = -decel;
  const float sideMax =
      Override(owner, "Slope_SpeedMax_Lateral_Override", ReadFloat(ctx, kSideSpeedMax, kSideSpeedMaxDefault), true);
  const float sideAccel =
      Override(owner, "Slope_Accel_Lateral_Override", ReadFloat(ctx, kSideAccel, kSideAccelDefault), true);
  const float sideDecel =
      Override(owner, "Slope_Decel_Lateral_Override", ReadFloat(ctx, kSideDecel, kSideDecelDefault), false);

  // Step 2: the factors of ground contact class 1.
  const bool factored = player->surfaceKind == kFactoredContactClass;
  const float ks = factored ? TuningFloat(*player, kTuningSpeedFactor) : 1.0f;
  const float ka = factored ? TuningFloat(*player, kTuningAccelFactor) : 1.0f;

  // Steps 3-6: the slope angle, her axes, the stick and the band.
  const float angle = SafeAcos(GravityUp(ctx).z) * kDegreesPerRadian;
  const Vector3 facing = DirectionFromHeading(owner.rotation.z);
  const Vector3 side = DirectionFromHeading(owner.rotation.z + kQuarterTurn);
  const Vector3 stick = ReadControl(owner, control).direction;
  const float magnitude = ReadControl(owner, kControlStickMagnitude).value;
  const float f = Dot3(facing, stick);
  const float l = Dot3(side, stick);
  SlopeBand band = ChooseSlopeBand(angle, low, middle, high);

  // Steps 7-8: the stick's mode and sideways velocity.
  Vector3 sideways = {};
  if (magnitude >= deadZone) {
    const float s = StickShare(magnitude, deadZone);
    if (stickMode == kModeStick) {
      band = {kModeStick, s * f};
    } else if (stickMode == kModeFlat) {
      band = {kModeFlat, 1.0f + s * f};
    }
    sideways = Scale(side, s * l * sideMax);
  }

  // Step 9: the ground's tilt for the animation graph.
  if (FindAnimatedComponent(owner) != nullptr) {
    const Vector3& n = player->contactNormal;
    const Vector3 backward = Negate(ForwardOf(owner));
    SetOwnerFloat(owner, "groundslope_frontback", SafeAsin(Dot3(n, backward)) * kDegreesPerRadian);
    SetOwnerFloat(owner, "groundslope_leftright", SafeAsin(Dot3(n, RightOf(owner))) * kDegreesPerRadian);
  }

  // Steps 10-11: the target speed and the acceleration overrides.
  const float fraction = std::fmin(std::fmax(band.fraction, 0.0f), 1.0f);
  const float target = Override(owner, "Slope_Speed_Override", TargetSpeed(ctx, band.mode, fraction), true);
  accel = Override(owner, "Slope_Accel_Override", accel, true);
  decel = Override(owner, "Slope_Decel_Override", decel, false);

  // Steps 12-14: the speed along the fall line and its step.
  PlayerForceTable& table = player->forceTable;
  const Vector3 v = table.GetBodyVelocity(PlayerForceTable::kFrameWorld);
  const Vector3 g = PlayerSlope::DownhillDirection(ctx);
  const float c = Dot3(v, g);
  const float frame = FrameStep();
  const float u = StepSpeed(c, target * ks, ka * accel * frame, ka * decel * frame);
  GetPlayerLocomotionWorld().SetSpeedSoundVariable(owner, c);

  // Step 15: nothing to change.
  const Vector3 e = Sub(AddScaled(sideways, g, u), v);
  if (NearZero(e)) {
    table.ClearSlot(PlayerForceTable::kMovementSlot, kNotMovingReason);
    return;
  }

  // Step 16: the limited force; facing up the slope both ways share the smaller limit.
  float up = ka * accel;
  float down = ka * decel;
  const float sideLimit = std::fabs(NearZero(sideways) ? sideDecel : sideAccel) * ka;
  if (Dot3(g, facing) <= 0.0f) {
    const float k = std::fmin(std::fabs(accel), std::fabs(decel));
    up = ka * k;
    down = -ka * k;
  }
  const Vector3 force = LimitedForce(e, g, up, down, sideLimit);
  table.SetForce(PlayerForceTable::kMovementSlot, PlayerForceTable::kFrameWorld, force.x, force.y, force.z,
                 kApplyReason, 1.0f);
  table.ClearSlot(PlayerForceTable::kGravitySlot, kNoGravityReason);
}

}  // namespace zyn
