/*
 * Turns stick, buttons and water into swim movement, and handles her tilt, her air, the pose she
 * leaves the water in and her distance from walls. SwimSpeedAdjustProcess picks a wanted speed,
 * lets the animation supply what it can and sends the rest as a velocity and a force on the
 * movement slot. Lean_SurfaceTilt maintains the tilt that DesiredVelocity steers by when the stick
 * does not steer directly. The Swim_Breath functions share airLeft, which runs below zero while
 * she drowns, and publish it to the meter. Each entry point returns without effect when there is
 * no player.
 */
#include "game/player/handlers/locomotion/Swimming.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Scalar.h"
#include "engine/instance/Instance.h"
#include "engine/instance/components/health/DamageInfo.h"
#include "engine/instance/components/health/HealthComponent.h"
#include "engine/instance/components/health/HealthComponentArray.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerRecord.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/handlers/attach/AttachPointTarget.h"
#include "game/player/handlers/LayerBlend.h"
#include "game/player/handlers/PlayerHelpers.h"
#include "game/player/handlers/markup/SharedTraversal.h"
#include "game/player/motion/PlayerMotionState.h"
#include "game/player/services/world/PlayerSwimWorld.h"
#include "game/player/services/input/StateControlOwner.h"
#include "game/player/statecontrol/StateControl.h"
#include "game/player/statecontrol/StateControlRecords.h"
#include "platform/processor/PortableMath.h"

namespace zyn {

namespace swimming {

using namespace activity;

/// Controller 0's swim properties.
constexpr int16_t kEntryMode = 206, kEntryAcceleration = 186, kEntryDeceleration = 187, kEntryBoostSpeed = 223,
                  kEntrySteerByStick = 227, kEntryFacingPush = 228, kEntryNoAnimSpeed = 9, kEntryRate = 26,
                  kEntryDuration = 43, kEntryFollowSurface = 63, kEntryLeanRate = 42, kEntryHeadUnder = 374,
                  kEntryAirUse = 389;
/// The stick band limits 207-212 (entry ids).
constexpr int16_t kBand207 = 207, kBand208 = 208, kBand209 = 209, kBand210 = 210, kBand211 = 211, kBand212 = 212;
/// A swim mode's speed band: the entries of its minimum and maximum speed.
struct SwimMode {
  int32_t mode;
  // These are entry ids, not speeds; BandSpeed reads the actual speeds from the controller at call
  // time.
  int16_t minimum, maximum;
};
constexpr SwimMode kModes[] = {{402, 197, 198}, {403, 199, 200}, {404, 201, 202}, {405, 203, 204}};
constexpr int32_t kModeBoost = 402, kModeMiddle = 403;
/// The bit of either button word that boosts.
constexpr uint32_t kBoostButton = 1u << 2;
/// Band speeds up to this count as an animation rate.
constexpr float kRateSpeedLimit = 2.0f;
// The first two bound only a rate derived from a speed; the third is the floor for the multiplier
// read from kEntryRate.
constexpr float kMinimumRate = 0.5f, kMaximumRate = 2.0f, kMinimumRateValue = 0.001f;
/// Player tuning (byte offsets).
constexpr uint32_t kSoundAfterDrowning = 724, kSoundSurfacing = 728, kAirCapacity = PlayerRecordField::kSwimAir,
                   kRefillFrames = kAirCapacity + 2, kDrowningDamage = kAirCapacity + 4,
                   kDrowningInterval = kAirCapacity + 6, kExitOut = 858, kExitHeight = 860,
                   kFastWaterFactor = 876, kSlopeTiltGain = 884, kTiltCorrection = 888, kMaxTiltRate = 892,
                   kProbeAngle1 = 916, kProbeAngle2 = 920, kProbeStart = 924, kProbeLength = 928, kPushStrength = 932,
                   kPushRange = 936, kProbeBone = 940, kWaterFriction = PlayerRecordField::kSwimWaterFriction,
                   kDrowningReaction = 4264;
/// The waves push less the deeper she is: nothing at this depth below the surface.
constexpr float kWaveDepthRange = 4000.0f;
/// The surface slope is measured this far ahead of and behind her.
constexpr float kSlopeReach = 100.0f;
constexpr float kDamagePercent = 0.01f;
constexpr uint32_t kDrowningDamageKind = 7;
/// The layer a drowning reaction plays on, and the playback mode it is given.
constexpr uint32_t kReactionLayer = 4;
constexpr uint8_t kReactionPlaybackMode = 2;
constexpr uint32_t kClearanceMask = 0x361087;
// Lanes smaller than about 0.00006 count as zero, so rounding residue does not produce a force or
// a push.
constexpr float kNearZeroLane = 1.0f / 16384.0f;
/// Her motion sources: the swim velocity she asks for, and what the water adds to it.
constexpr uint32_t kSwimSource = 0, kWaterSource = 1;
constexpr const char* kNoMovementReason = "SwimSpeedAdjustProcess: No Movement Desired";
constexpr const char* kMovementReason = "SwimSpeedAdjustProcess: Apply Desired Movement, with Water Friction";

float Tuning16(const Player& player, uint32_t offset) { return static_cast<float>(TuningI16(player, offset)); }

bool IsNearZero(const Vector3& v) {
  return std::fabs(v.x) < kNearZeroLane && std::fabs(v.y) < kNearZeroLane && std::fabs(v.z) < kNearZeroLane;
}

// The w lane comes from the first operand alone, so the order of the operands matters for it.
Vector3 Add(const Vector3& a, const Vector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w}; }

// The band fraction of her stick and the speed it asks for (step 2).
float BandSpeed(StateControl* ctx, float stick, float boost) {
  const int32_t mode = ReadInt(ctx, kEntryMode, 0);
  const SwimMode* found = nullptr;
  for (const SwimMode& m : kModes) {
    if (m.mode == mode) found = &m;
  }
  // An unknown mode asks for speed 0, which AnimationRate reads as "swim at the animation's own
  // speed", not as "stop".
  if (found == nullptr) return 0.0f;
  auto p = [ctx](int16_t id) { return ReadFloat(ctx, id, 0.0f); };
  // Neighbouring bands overlap around their shared limit by the margin on each side. With 0.5 in
  // entry 208 and a margin of 0.1 in entry 211, the kModeBoost band ends at 0.6 while the
  // kModeMiddle band already starts at 0.4. The remaining modes keep this low limit and run up to
  // a full stick of 1.
  float low = p(kBand209) - p(kBand212), high = 1.0f;
  if (mode == kModeBoost) {
    low = p(kBand207) - p(kBand210);
    high = p(kBand211) + p(kBand208);
  } else if (mode == kModeMiddle) {
    low = p(kBand208) - p(kBand211);
    high = p(kBand212) + p(kBand209);
  }
  const bool byButton = mode == kModeBoost && ReadBool(ctx, kEntryBoostSpeed, false);
  return RemapFromRange(low, high, stick, boost, byButton, p(found->minimum), p(found->maximum));
}

bool IsFastWater(const Player& player, Instance* volume) {
  // The override decides in both directions: it can also switch fast water off in a volume that is
  // flagged for it.
  if (player.swim.fastWaterOverridden != 0) return player.swim.fastWater != 0;
  return volume != nullptr && (GetPlayerSwimWorld().WaterFlags(*volume) & PlayerSwimWorld::kFastWaterFlag) != 0;
}

// The numeric value of an entry; false for none or a value of another type.
bool NumericValue(const StateControl* ctx, int16_t id, float* out) {
  const StateControlValue* value = ctx->Entry(id).value;
  // Leaves out untouched on failure, so a caller can go on to try another entry with the same
  // variable.
  if (value == nullptr || !StateControlValue::IsNumberType(value->type)) return false;
  *out = StateControlValue::ToFloat(value, ctx);
  return true;
}

// Step 4: the rate of layer 0's channels; S may become a speed from a rate. N is the natural speed.
float AnimationRate(StateControl* ctx, StateAnimLayer* layer, float& speed, float natural) {
  // A band speed has three readings. Zero means the natural speed at rate 1. Up to 2 it is a rate:
  // 1.5 with a natural speed of 150 plays at 1.5 and becomes speed 225. Above 2 it is a real
  // speed: 450 over 150 would be rate 3, is held at 2, and speed stays 450, so the caller makes up
  // the missing 150 as extra speed.
  float rate = 1.0f;
  if (speed == 0.0f) {
    speed = natural;
  } else if (std::fabs(speed) > 0.0f && speed <= kRateSpeedLimit) {
    rate = speed;
    speed *= natural;
  } else if (speed > kRateSpeedLimit && natural > 0.0f) {
    rate = std::clamp(speed / natural, kMinimumRate, kMaximumRate);
  }
  float value = 0.0f;
  // A numeric duration replaces the rate found above, and its mere presence keeps kEntryRate from
  // being read, even when the duration is zero or negative. The speed is not adjusted to the new
  // rate here; the caller's difference between speed and animated speed absorbs it.
  if (NumericValue(ctx, kEntryDuration, &value)) {
    // The rate that plays the rest of the animation in the wanted duration (frames).
    if (layer != nullptr && value > 0.0f) rate = (layer->Length() - layer->CurrentFrame()) * activity::kLayerLengthToFrames / value;
  } else if (NumericValue(ctx, kEntryRate, &value)) {
    // The floor keeps a zero or negative entry from stopping the animation or playing it
    // backwards.
    rate *= std::max(value, kMinimumRateValue);
  }
  return rate;
}

// Step 5: the extra speed follows its target at the acceleration or deceleration.
void FollowExtraSpeed(StateControl* ctx, PlayerSwimState& swim, float target) {
  swim.extraSpeedTarget = target;
  const float delta = target - swim.extraSpeed;
  float change = 0.0f;
  if (delta > 0.0f) {
    const float step = FrameStep() * ReadFloat(ctx, kEntryAcceleration, 0.0f);
    // The last step is cut to the remaining gap so the speed lands on its target without
    // overshooting: a gap of 10 with step 3 moves 3, a gap of 2 moves 2. A step of 0 means no
    // limit, and the target is reached at once.
    change = delta < step || step == 0.0f ? delta : step;
  } else if (delta < 0.0f) {
    float deceleration = ReadFloat(ctx, kEntryDeceleration, 0.0f);
    // Accepts the deceleration with either sign, because the comparison below needs a negative
    // step.
    if (deceleration > 0.0f) deceleration = -deceleration;
    const float step = FrameStep() * deceleration;
    change = delta > step || step == 0.0f ? delta : step;
  }
  swim.extraSpeed += change;
}

// Step 6: the velocity she wants.
Vector3 DesiredVelocity(StateControl* ctx, Player& player, float vertical) {
  PlayerSwimState& swim = player.swim;
  if (ReadBool(ctx, kEntrySteerByStick, false)) {
    // Without a stick there is no heading to steer by, so the result is zero even if extraSpeed
    // has not yet run down.
    if (player.stickMagnitude == 0.0f) {
      swim.desiredVelocity = {};
      return {};
    }
    const float h = player.stickHeading;
    // Heading 0 points along negative y. A vertical input of 1 adds -1 in z before normalising, so
    // full stick plus full vertical dives at 45 degrees instead of moving faster.
    const Vector3 d = NormalOrZero({Sin(h), -Cos(h), -Sin(vertical * kHalfPi), 0.0f});
    swim.desiredVelocity = Scale(d, swim.extraSpeed);
    return swim.desiredVelocity;
  }
  const Instance& owner = *ctx->owner;
  const float c = Cos(swim.tilt), s = Sin(swim.tilt);
  // (0, -cos p, -sin p) in her frame: minus cos p along her backward row, minus sin p along up.
  const Vector3 back = Negate(ForwardOf(owner));
  // A tilt of 0 swims straight along her forward axis; a positive tilt turns the direction below
  // it and a negative one above it.
  const Vector3 d = Add(Scale(back, -c), Scale(UpOf(owner), -s));
  // This branch stores the unit direction, while the stick branch stores the velocity already
  // scaled by extraSpeed. A reader of desiredVelocity must know which one ran.
  swim.desiredVelocity = d;
  return Scale(d, swim.extraSpeed);
}

// The surface height of the volume's water at a point; false without a water component.
bool SurfaceHeight(Instance& volume, const Vector3& point, float* height, float* rise) {
  WaterSurfaceSample sample;
  // A failed sample leaves both outputs as they were, so callers must test the result before using
  // the height.
  if (!GetPlayerSwimWorld().SurfaceAt(volume, point, &sample)) return false;
  *height = sample.baseHeight + sample.waveHeight;
  if (rise != nullptr) *rise = sample.waveRise;
  return true;
}

}  // namespace swimming

using namespace swimming;

// The order matters: the animation rate has to be settled before the extra speed, which is only
// what the animation does not cover, and the water's contributions have to be in v before the
// force is derived from it.
void SwimSpeedAdjustProcess(StateControl* ctx) {
  Player* player = PlayerOf(ctx);
  if (player == nullptr) return;
  Instance& owner = *ctx->owner;
  PlayerSwimWorld& water = GetPlayerSwimWorld();
  uint32_t buttons[2] = {};
  float vertical = 0.0f;
  if (!water.SwimInput(owner, buttons, &vertical)) buttons[0] = buttons[1] = 0;
  const bool pressed = ((buttons[0] | buttons[1]) & kBoostButton) != 0;
  const float boost = ReadBool(ctx, kEntryBoostSpeed, false) && pressed ? 1.0f : 0.0f;
  float speed = BandSpeed(ctx, player->stickMagnitude, boost);
  Instance* volume = water.WaterVolumeOf(owner);
  // Applied ahead of AnimationRate, so the factor also influences whether the result is read as a
  // rate or as a speed.
  if (IsFastWater(*player, volume)) speed *= TuningFloat(*player, kFastWaterFactor);

  StateAnimLayer* layer = GetStateControlOwner().Layer(owner, 0);
  const float natural = layer != nullptr ? GetCurrentAnimForwardRate(*layer) : 0.0f;
  // Passes speed by reference: on return it is a real speed whenever the band gave zero or a rate,
  // which the subtraction below relies on.
  const float rate = AnimationRate(ctx, layer, speed, natural);
  if (layer != nullptr) layer->SetChannelSpeed(rate);

  // With kEntryNoAnimSpeed set the animation counts as contributing nothing, and the whole wanted
  // speed becomes extra speed.
  const float animated = ReadBool(ctx, kEntryNoAnimSpeed, false) ? 0.0f : rate * natural;
  FollowExtraSpeed(ctx, player->swim, speed - animated);
  Vector3 v = DesiredVelocity(ctx, *player, vertical);
  const float push = ReadFloat(ctx, kEntryFacingPush, 0.0f);
  if (push != 0.0f) v = AddScaled(v, ctx->work.activity.storedForward, push);
  PlayerHelpers::BoostSwimForward(ctx);
  // Recorded before the current and the waves are added to v, so the swim source holds her own
  // effort and the water source holds the rest.
  player->AddSourceVector(v, kSwimSource);

  if (volume != nullptr) {
    const Vector3 current = water.CurrentAt(*volume, owner.position);
    if (!IsNearZero(current)) {
      v = Add(v, current);
      player->AddSourceVector(current, kWaterSource);
    }
    float surface = 0.0f, rise = 0.0f;
    if (SurfaceHeight(*volume, owner.position, &surface, &rise)) {
      // Fades the wave push with depth: 1000 below the surface leaves 0.75 of it, 4000 or more
      // leaves none, and a position above the surface is held at 1.
      const float depthShare = std::clamp(1.0f - (surface - owner.position.z) / kWaveDepthRange, 0.0f, 1.0f);
      const float r = rise * FrameStep() * depthShare;
      v.z += r;
      player->AddSourceVector({0.0f, 0.0f, r, 0.0f}, kWaterSource);
    }
  }

  // The force works on the gap between the wanted and the present body velocity, so it shrinks as
  // she nears v. With a friction of 0.2, a gap of 50 on one axis gives a force of 10 on it.
  const Vector3 change = Sub(v, player->forceTable.GetBodyVelocity(PlayerForceTable::kFrameWorld));
  if (IsNearZero(change)) {
    // The slot has to be emptied here, since returning alone would skip SetForce and leave the
    // slot's earlier entry unreplaced.
    player->forceTable.ClearSlot(PlayerForceTable::kMovementSlot, kNoMovementReason);
    return;
  }
  const float friction = TuningFloat(*player, kWaterFriction);
  player->forceTable.SetForce(PlayerForceTable::kMovementSlot, PlayerForceTable::kFrameWorld, change.x * friction,
                              change.y * friction, change.z * friction, kMovementReason, friction);
}

void Lean_SurfaceTilt(StateControl* ctx) {
  Player* player = PlayerOf(ctx);
  if (player == nullptr) return;
  Instance& owner = *ctx->owner;
  if (StateAnimLayer* layer = GetStateControlOwner().Layer(owner, 0)) {
    const float c = LeanStickInput(ctx, nullptr);
    layer->SetParameter(kFirstBlendParameter,
                        StateControl::ApproachAtPropertyRate(ctx, layer->Parameter(kFirstBlendParameter), kEntryLeanRate, c));
  }
  PlayerSwimWorld& water = GetPlayerSwimWorld();
  // Stays 0 without the entry or a volume, so a tilt left from following waves works its way back
  // to level.
  float target = 0.0f;
  Instance* volume = water.WaterVolumeOf(owner);
  if (ReadBool(ctx, kEntryFollowSurface, false) && volume != nullptr) {
    const Vector3 d = Scale(NormalOrZero(ForwardOf(owner)), kSlopeReach);
    Vector3 ahead = Add(owner.position, d), behind = Sub(owner.position, d);
    const float reference = water.ReferenceHeight(owner);
    WaterSurfaceSample sample;
    // Replaces the z of both points by the same reference height plus the local wave, so her own
    // pitch and the reference drop out and only the difference in wave height remains. A failed
    // sample counts as a flat surface.
    ahead.z = reference + (water.SurfaceAt(*volume, ahead, &sample) ? sample.waveHeight : 0.0f);
    behind.z = reference + (water.SurfaceAt(*volume, behind, &sample) ? sample.waveHeight : 0.0f);
    const Vector3 u = NormalOrZero(Sub(ahead, behind));
    // The minus sign matches DesiredVelocity, where a negative tilt points upward: a surface that
    // rises ahead gives a positive u.z and so, with a positive gain, a negative target.
    target = -std::atan(u.z) * TuningFloat(*player, kSlopeTiltGain);
  }
  PlayerSwimState& swim = player->swim;
  // The tuned rate is in degrees per frame while the tilt is in radians.
  const float limit = TuningFloat(*player, kMaxTiltRate) * kRadiansPerDegree * FrameStep();
  // Takes a share of the remaining gap, so the movement eases out: a gap of 0.2 with a correction
  // of 0.1 gives 0.02, unless the limit is smaller.
  const float step = std::min((target - swim.tilt) * TuningFloat(*player, kTiltCorrection), limit);
  swim.tiltTarget = target;
  swim.tiltStep = step;
  swim.tilt += step;
}

namespace swimming {

float AirCapacity(const Player& player) { return Tuning16(player, kAirCapacity); }

void PublishAir(const Player& player) {
  const float capacity = AirCapacity(player);
  // Without a capacity there is no meter to fill.
  const float percent = capacity > 0.0f ? player.swim.airLeft * kPercent / capacity : 0.0f;
  GetPlayerSwimWorld().SetGlobalValue(PlayerSwimWorld::kAirMeterSlot, percent);
}

// One drowning step: damage by a share of her maximum health, and the reaction while she lives.
void DrowningStep(StateControl* ctx, Player& player) {
  Instance& owner = *ctx->owner;
  HealthComponent* health = FindHealthComponent(&owner);
  if (health == nullptr) return;
  DamageInfo damage;
  // The tuning is a percentage and the result is truncated: 15 percent of a maximum of 150 is 22.5
  // and deals 22.
  damage.amount = static_cast<int32_t>(Tuning16(player, kDrowningDamage) * kDamagePercent *
                                       static_cast<float>(health->maximumHealth));
  damage.kind = kDrowningDamageKind;
  damage.hitPosition = owner.position;
  health->ReceiveDamage(damage);
  // Read after ReceiveDamage, so the step that kills her plays no drowning reaction.
  if (health->currentHealth <= 0) return;
  StateControl* controller0 = GetStateControlOwner().Controller(owner, 0);
  if (controller0 == nullptr || controller0->fallbackAnimation == 0) return;
  StateAnimLayer* layer = GetStateControlOwner().Layer(owner, kReactionLayer);
  if (layer == nullptr) return;
  const auto kind = static_cast<uint16_t>(TuningI16(player, kDrowningReaction));
  // The command and its argument are two 16-bit halves stored side by side in one tuning word.
  const int16_t argument = TuningI16(player, kDrowningReaction + 2);
  layer->ExecuteCommand(kind, argument, nullptr);
  GetPlayerSwimWorld().SetLayerPlaybackMode(owner, kReactionLayer, kReactionPlaybackMode);
}

}  // namespace swimming

void Swim_BreathEnter(StateControl* ctx) {
  Player* player = PlayerOf(ctx);
  if (player == nullptr) return;
  player->swim.airLeft = AirCapacity(*player);
  PublishAir(*player);
}

void Swim_Breath(StateControl* ctx) {
  Player* player = PlayerOf(ctx);
  if (player == nullptr) return;
  PlayerSwimState& swim = player->swim;
  const float capacity = AirCapacity(*player);
  if (ReadBool(ctx, kEntryHeadUnder, false)) {
    swim.airLeft -= FrameStep() * ReadFloat(ctx, kEntryAirUse, 1.0f);
    const float interval = Tuning16(*player, kDrowningInterval);
    // Damage starts one full interval after the air runs out, then repeats. Adding the interval
    // back, rather than resetting to 0, keeps the remainder: with an interval of 60, -60.5 becomes
    // -0.5 and the next step comes that much sooner.
    if (swim.airLeft <= -interval) {
      swim.airLeft += interval;
      DrowningStep(ctx, *player);
    }
  } else if (swim.airLeft < capacity) {
    // Refill is a fixed amount per frame, not a fixed total time: a capacity of 900 over 90 refill
    // frames gives 10 per frame, so air that has gone below zero takes longer than 90 frames.
    const float refill = Tuning16(*player, kRefillFrames);
    // Without refill frames the air comes back at once.
    swim.airLeft = refill > 0.0f ? std::min(swim.airLeft + FrameStep() * capacity / refill, capacity) : capacity;
  } else {
    swim.airLeft = capacity;
  }
  PublishAir(*player);
}

// The sound she surfaces with: the after-drowning one when her air ran out (which leaves it at
// 0), else the plain one.
uint32_t SurfacingSound(Player& player) {
  // Choosing the sound also clears the overdraft, so a second call would give the plain sound.
  // Call it once per surfacing, and before PublishAir so the meter does not show a negative value.
  if (player.swim.airLeft >= 0.0f) return static_cast<uint32_t>(TuningInt(player, kSoundSurfacing));
  player.swim.airLeft = 0.0f;
  return static_cast<uint32_t>(TuningInt(player, kSoundAfterDrowning));
}

void Swim_BreathContinue(StateControl* ctx) {
  Player* player = PlayerOf(ctx);
  if (player == nullptr) return;
  PlayerSwimState& swim = player->swim;
  const float capacity = AirCapacity(*player);
  if (ReadBool(ctx, kEntryHeadUnder, false)) {
    // Forgives an overdraft without a sound, as her head is still under. The inner max keeps the
    // upper bound from falling below the lower one, which std::clamp does not allow.
    swim.airLeft = std::clamp(swim.airLeft, 0.0f, std::max(capacity, 0.0f));
  } else if (swim.airLeft < capacity) {
    // Reached only with some air spent; a full supply surfaces silently here, unlike in
    // Swim_BreathExit.
    GetPlayerSwimWorld().PlaySound(*ctx->owner, SurfacingSound(*player));
  } else if (swim.airLeft > capacity) {
    swim.airLeft = capacity;
  }
  PublishAir(*player);
}

void Swim_BreathExit(StateControl* ctx) {
  Player* player = PlayerOf(ctx);
  if (player == nullptr) return;
  Instance& owner = *ctx->owner;
  // Called ahead of the health test because its reset of airLeft must happen even when a dead
  // player plays no sound.
  const uint32_t sound = SurfacingSound(*player);
  const HealthComponent* health = FindHealthComponent(&owner);
  if (health == nullptr || health->currentHealth > 0) GetPlayerSwimWorld().PlaySound(owner, sound);
  PublishAir(*player);
}

void Swim_ExitToMarkupPose(StateControl* ctx) {
  Player* player = PlayerOf(ctx);
  if (player == nullptr) return;
  Instance& owner = *ctx->owner;
  Quaternion rotation;
  Vector3 normal, point;
  // Without an attach point the previous endPosition and endRotation stay in place.
  if (!AttachPoint::Compute(&rotation, &normal, owner, &point)) return;
  const float out = Tuning16(*player, kExitOut);
  // Only the horizontal part of the normal is used, so a sloped surface does not change the
  // height; that comes from kExitHeight alone.
  point = Add(point, {normal.x * out, normal.y * out, Tuning16(*player, kExitHeight), 0.0f});
  if (Instance* volume = GetPlayerSwimWorld().WaterVolumeOf(owner)) {
    float surface = 0.0f;
    // The surface is sampled at the shifted point, not at her position, and only lowers the
    // target: a point at 120 over water at 100 becomes 100, one at 80 stays.
    if (SurfaceHeight(*volume, point, &surface, nullptr)) point.z = std::min(point.z, surface);
  }
  player->endPosition = point;
  player->endRotation = rotation;
}

void Swim_WallClearance(StateControl* ctx) {
  Player* player = PlayerOf(ctx);
  if (player == nullptr) return;
  Instance& owner = *ctx->owner;
  PlayerSwimWorld& world = GetPlayerSwimWorld();
  Matrix bone;
  if (!world.BoneMatrix(owner, TuningInt(*player, kProbeBone), &bone)) return;
  const Vector3 forward = {-bone.m[1][0], -bone.m[1][1], -bone.m[1][2], 0.0f};
  const Vector3 axis = {bone.m[2][0], bone.m[2][1], bone.m[2][2], 0.0f};
  const float a1 = TuningFloat(*player, kProbeAngle1) * kRadiansPerDegree;
  const float a2 = TuningFloat(*player, kProbeAngle2) * kRadiansPerDegree;
  // The negative sign moves the ray origin backwards along the bone's axis from her position by
  // the tuned distance.
  const Vector3 start = AddScaled(owner.position, axis, -TuningFloat(*player, kProbeStart));
  const float length = TuningFloat(*player, kProbeLength);
  Vector3 away = {};
  // The rays fan out in mirrored pairs around the axis, so equal hits on both sides cancel
  // sideways and leave only the part against forward.
  for (const float turn : {a1, -a1, a2, -a2}) {
    const Vector3 direction = QuaternionRotate(Quaternion::FromAxisAngle(axis, turn), forward);
    Vector3 hit;
    if (!world.CastRay(owner, start, AddScaled(start, direction, length), kClearanceMask, &hit)) continue;
    // Each hit subtracts its vector from the origin, so the sum points away from the walls that
    // were struck.
    away = Sub(away, Sub(hit, start));
  }
  if (IsNearZero(away)) return;
  const float strength = TuningFloat(*player, kPushStrength);
  // With strength 8 and range 5 the reach is 40: a sum of length 20 gives a share of 0.5 and a
  // push of 4, and from 40 on the push stays at 8.
  const float reach = strength * TuningFloat(*player, kPushRange);
  // Without a push range every wall in reach pushes at full strength.
  const float share = reach != 0.0f ? std::min(1.0f, away.Length() / reach) : 1.0f;
  const float size = strength * share;
  // Pushes of 1 or less are dropped, and written as a negation the test also rejects a NaN.
  if (!(size > 1.0f)) return;
  const Vector3 push = Scale(NormalOrZero(away), size);
  player->AddSourceVector(push, kSourceGroundSnap);
  player->MoveBy(push, kSourceGroundSnap);
}

}  // namespace zyn
