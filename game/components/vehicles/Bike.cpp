/*
 * Turns the rider's pedals and steering into a drive state, and that state with the wheels' motion
 * into an engine speed, a gear and a drive force. RunStateMachine stores the step time and
 * refreshes the speeds before it picks a state; ComputeDriveForce reads the state and leaves a
 * gear change for its next call. Grip answers wheel queries from the slide and donut bits and the
 * stored step time. Tuning values come through T from `activeTuning`, which points at the bike's
 * own copy while a blend to another record runs.
 */
#include "game/components/vehicles/Bike.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Ptr32.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/shapes/PhysicsShape.h"
#include "engine/physics/solver/MassProperties.h"
#include "game/components/vehicles/BikeTuning.h"

namespace zyn {

namespace {

using namespace bike_tuning;

// Forward speeds in the units the tuning gives its speeds in.
constexpr float kSpeedScale = 0.23967858f;
// Wheel angular speed (radians per second) to engine speed.
constexpr float kWheelToEngine = 286.47888f;
constexpr float kDriveForceScale = 87.11111f;
constexpr float kTopSpeedToWheel = 4.1722546f;
constexpr float kThousandth = 1000.0f;
constexpr int32_t kMaxGears = 6;
constexpr char kDonutAnchorName[] = "Donut Anchor PhysicsBody";
// The base word after the wheel count that a ready bike shows.
constexpr int32_t kReadyWord = 2;
constexpr uint32_t kContactValueOffset = 8;

float RoundToThousandth(float value) { return std::round(value * kThousandth) / kThousandth; }

/// The quadratic through three points, at x; the middle value when two points share an x.
float TorqueCurve(float x, float x0, float y0, float x1, float y1, float x2, float y2) {
  if (x0 == x1 || x1 == x2 || x0 == x2) return y1;
  // Lagrange form: at x0 the last two terms vanish and the first is y0, so the curve meets all
  // three points.
  return y0 * (x - x1) * (x - x2) / ((x0 - x1) * (x0 - x2)) + y1 * (x - x0) * (x - x2) / ((x1 - x0) * (x1 - x2)) +
         y2 * (x - x0) * (x - x1) / ((x2 - x0) * (x2 - x1));
}

float LerpValue(float a, float b, float t) { return a + t * (b - a); }

}  // namespace

// Tells which words of a tuning record may be interpolated as floats. Interpolating an integer's
// bits as a float would scramble it, so the listed integers are refused. Past 380 only listed
// offsets pass: 384 does, 392 does not, and 382 fails because no word starts there.
bool IsBlendedTuningOffset(uint32_t offset) {
  constexpr uint32_t kLastPlainOffset = 380;
  constexpr uint32_t kIntegers[] = {kAllowedStates, kGearCount, kShiftMode};
  constexpr uint32_t kLaterBlended[] = {384, 388, 404, 412, 416, 420, 424, 428, 432, 436, 440, 444, 452, 456, 464,
                                        468, 472, 476, 480, 484, 488, 492, 496, 500, 504, 508};
  if (offset % 4 != 0) return false;
  if (offset <= kLastPlainOffset) return std::find(std::begin(kIntegers), std::end(kIntegers), offset) == std::end(kIntegers);
  return std::find(std::begin(kLaterBlended), std::end(kLaterBlended), offset) != std::end(kLaterBlended);
}

Bike::Bike(Instance* ownerInstance, PhysicsWorld* physicsWorld, const VehicleTuning* tuningRecord,
           PhysicsBody* chassisBody, const Vector3& up, const Vector3& forward)
    : GameVehicle(ownerInstance, physicsWorld, tuningRecord, chassisBody, up, forward), activeTuning(tuningRecord) {
  engineSpeed = T(kIdleEngine);
  shiftMode = tuningRecord != nullptr ? TuningInt(*tuningRecord, kShiftMode) : 0;
  // Without this the first UpdateSpeeds would take the way from the origin to the chassis as its
  // movement.
  if (chassis != nullptr) previousChassisPosition = chassis->position;
}

Bike::~Bike() {
  FreeLeanJoint();
  FreeDonutAnchor();
}

float Bike::T(uint32_t offset) const { return activeTuning != nullptr ? TuningValue(*activeTuning, offset) : 0.0f; }

void Bike::MountDriver(Instance* rider) {
  GameVehicle::MountDriver(rider);
  flags &= ~kAirborne;
  jumpStartHeight = 0.0f;
}

void Bike::DismountDriver() {
  GameVehicle::DismountDriver();
  flags &= ~kAirborne;
  jumpStartHeight = 0.0f;
}

void Bike::Reset() {
  GameVehicle::Reset();
  FreeLeanJoint();
}

bool Bike::IsReady() const { return T(kReadyThreshold) < launchValue && wheelWords[0] == kReadyWord; }

void Bike::OnContactValue(const void* record) {
  if ((flags & kAirborne) == 0 || record == nullptr) return;
  float value = 0.0f;
  std::memcpy(&value, static_cast<const uint8_t*>(record) + kContactValueOffset, sizeof value);
  jumpStartHeight += value;
}

// Blends the wheel's own grip towards the tuning's override for a slide or an anchored donut; the
// slide wins when both bits are set. Halfway through the blend time a grip of 1.0 and an override
// of 0.4 give 0.7.
float Bike::Grip(const WheelDefinition& wheel, bool longitudinal) const {
  const bool steered = (wheel.flags & WheelDefinition::kSteered) != 0;
  uint32_t blendTime = 0;
  uint32_t grips = 0;
  if ((flags & kSlideFlag) != 0) {
    blendTime = kSlideBlendTime;
    grips = kSlideGrips;
  } else if ((flags & kDonutAnchored) != 0) {
    blendTime = kDonutBlendTime;
    grips = kDonutGrips;
  } else {
    return longitudinal ? wheel.longitudinalGrip : wheel.lateralGrip;
  }
  const float duration = T(blendTime);
  // Advanced by one kind of query only, so asking for the lateral grip too does not run the timer
  // twice. A second longitudinal query of a steered wheel in the same step would.
  if (longitudinal && steered) gripBlendTimer = std::min(gripBlendTimer + frameTime, duration);
  const float t = duration > 0.0f ? gripBlendTimer / duration : 1.0f;
  // Steered longitudinal, steered lateral, other longitudinal, other lateral.
  const uint32_t slot = (steered ? 0u : 2u) + (longitudinal ? 0u : 1u);
  return LerpValue(longitudinal ? wheel.longitudinalGrip : wheel.lateralGrip, T(grips + 4 * slot), t);
}

float Bike::GetLongitudinalGrip(const WheelDefinition& wheel) const { return Grip(wheel, true); }
float Bike::GetLateralGrip(const WheelDefinition& wheel) const { return Grip(wheel, false); }

void Bike::UpdateSpeeds() {
  if (chassis == nullptr) return;
  const Vector3 forward = QuaternionRotate(chassis->orientation, forwardAxis);
  Vector3 ground = {};
  uint32_t grounded = 0;
  for (int32_t i = 0; i < wheelCount && i < static_cast<int32_t>(kMaxWheels); ++i) {
    const PhysicsBody* body = wheels[i].contactBody;
    // Wheels without a contact body are left out of the mean: one wheel on a body moving at 4 and
    // one on none give 4, not 2.
    if (body == nullptr) continue;
    ground = {ground.x + body->linearVelocity.x, ground.y + body->linearVelocity.y, ground.z + body->linearVelocity.z, 0.0f};
    ++grounded;
  }
  if (grounded > 0) {
    const float share = 1.0f / static_cast<float>(grounded);
    ground = {ground.x * share, ground.y * share, ground.z * share, 0.0f};
  }
  const Vector3& v = chassis->linearVelocity;
  const Vector3 relative = {v.x - ground.x, v.y - ground.y, v.z - ground.z, 0.0f};
  forwardSpeed = Dot3(relative, forward) * kSpeedScale;
  roundedSpeed = RoundToThousandth(Dot3(v, forward) * kSpeedScale);
  Vector3 moved = {chassis->position.x - previousChassisPosition.x, chassis->position.y - previousChassisPosition.y,
                   chassis->position.z - previousChassisPosition.z, 0.0f};
  // `outputSpeed` is the velocity along the way actually travelled, so a sideways slide still
  // counts. A chassis that has not moved has no direction to normalize and gets 0.
  if (moved.IsNormalizable()) {
    const float length = moved.Length();
    moved = {moved.x / length, moved.y / length, moved.z / length, 0.0f};
    outputSpeed = RoundToThousandth(Dot3(moved, v) * kSpeedScale);
  } else {
    outputSpeed = 0.0f;
  }
  // Comes last because the movement above is measured from the old position.
  previousChassisPosition = chassis->position;
}

// Picks the next state without entering it; returning the present state means no change. `a` is
// the accelerator, `b` the brake, `h` the handbrake and `s` the steering. Many tests overlap, so
// their order decides the result. Apart from the brake hold timer it changes nothing.
int32_t Bike::NextState(bool a, bool b, bool h, bool s, float step) {
  const bool pedal = b || h;
  const bool air = (flags & kAirborne) != 0;
  const bool f26 = (flags & kFlag26) != 0;
  const bool f27 = (flags & kSteepGround) != 0;
  const float v = forwardSpeed;
  const float m = std::fabs(forwardSpeed);
  const float g = std::fabs(outputSpeed);
  const float t4 = T(kSpeedThreshold);
  const float lower = T(kWindowLower);
  const float upper = T(kWindowUpper);
  const bool inWindow = lower < g && g < upper;
  constexpr int32_t kStopped = kMounted;
  const int32_t stay = state;
  switch (state) {
    case kReverse:
      if (!air) {
        if (h && !a) return 5;
        // A bike still rolling back fast passes through 5 first: with a threshold of 1, v = -3
        // gives 5 and v = -0.5 gives 6.
        if (!pedal && a) return v <= -t4 ? 5 : 6;
        if (pedal && a) return 7;
        if (pedal) return v > t4 ? 5 : stay;
      }
      return m >= t4 ? 4 : kStopped;
    case kStopped:
      // Must precede the test for 7, which the same inputs also pass on the ground.
      if (!f27 && pedal && a && s) return air ? stay : kDonut;
      if (pedal && a && !air) return 7;
      if (a && !air) return 6;
      if (b && !h) {
        // A negative timer means no hold has begun. With a hold time of 0.5 and steps of 0.25 it
        // reads 0.25, 0.5 and 0.75 after three steps; the fourth enters reverse and sets it back
        // to -1.
        if (brakeHoldTimer <= T(kBrakeHoldTime)) {
          brakeHoldTimer = (brakeHoldTimer < 0.0f ? 0.0f : brakeHoldTimer) + step;
          return stay;
        }
        brakeHoldTimer = -1.0f;
        return kReverse;
      }
      if (m <= t4) return s ? 9 : stay;
      return 4;
    case 4:
      if (!air) {
        if (pedal && s && m > lower) return kSlide;
        if (pedal && a) return 7;
        if (h) return 5;
        if (b) return v < t4 ? kReverse : 5;
        if (a) return v <= t4 ? 5 : 6;
      }
      return m < t4 ? kStopped : stay;
    case 5:
      if (pedal) {
        if (s && m > lower && !air) return kSlide;
        if (a && !air) return 7;
        return m < t4 ? kStopped : stay;
      }
      if (a && !air) return v > -t4 ? 6 : stay;
      return m >= t4 ? 4 : kStopped;
    case 6:
      if (!air) {
        if (!f27 && pedal && a && s) return kDonut;
        // With the steering held, a speed outside the window keeps the bike in 6 instead of
        // sending it to 5.
        if (pedal && s) return inWindow ? kSlide : stay;
        if (pedal && a) return 7;
        if (pedal) return 5;
        if (a) return v < -t4 ? 5 : stay;
      }
      return m >= t4 ? 4 : kStopped;
    case 7:
      // The slide is tried first: with a window of 20 to 60 an output speed of 40 slides, while 10
      // or 70 goes on to the donut test.
      if (pedal && s && inWindow) return kSlide;
      if (!f27 && pedal && a && s && !air) return kDonut;
      return a ? stay : 8;
    case 8:
      return a && !air ? 7 : kStopped;
    case 9:
      if (h && !air) return 5;
      if (a && !air) return 6;
      if (b) return kReverse;
      if (s) return stay;
      return m > t4 ? 4 : kStopped;
    case kDonut:
      if (!f26) {
        if (!pedal || f27) return 6;
        if (!s) return kStopped;
        if (a) return stay;
        return kStopped;
      }
      return m > t4 ? 4 : kStopped;
    case kSlide:
      if (!f26 && s && pedal) {
        // The accelerator and a speed under both limits turn a slide into a donut; a slower slide
        // without the accelerator ends once it drops below the threshold.
        if (g < T(kDonutSpeedLimit) && g < lower && a) return kDonut;
        return g < t4 ? kStopped : stay;
      }
      if (!f26 && !s && pedal) return kStopped;
      return g > t4 ? 4 : kStopped;
    default:
      return stay;
  }
}

void Bike::RunStateMachine(bool accelerate, bool brake, bool handbrake, bool steering, float step) {
  frameTime = step;
  UpdateSpeeds();
  const int32_t previous = state;
  const int32_t next = NextState(accelerate, brake, handbrake, steering, step);
  if (next == previous) return;
  const auto allowed = static_cast<uint8_t>(activeTuning != nullptr ? TuningInt(*activeTuning, kAllowedStates) : 0);
  constexpr uint8_t kAllowsState7 = 1;
  constexpr uint8_t kAllowsState9 = 2;
  // A refused state leaves the bike in its present one; no second choice is made. Without a tuning
  // record `allowed` is 0, so 7 and 9 are both refused.
  if (next == 7 && (allowed & kAllowsState7) == 0) return;
  if (next == 9 && (allowed & kAllowsState9) == 0) return;
  if (next == 4 && previous == kReverse) coastTimer = -1.0f;
  if (next == kDonut && T(kDonutMassLimit) > 0.0f) donutMass = T(kDonutMassLimit);
  state = next;
  OnStateChanged(next);
}

// Scales wheel speed so that top speed in the top gear lands on kMaxEngine: if that speed gives a
// raw value of 20000 and the maximum is 10000, the factor is 0.5. Reverse is scaled by its own
// speed and ratio.
float Bike::GetGearFactor() const {
  float wheelTerm = 0.0f;
  for (int32_t i = 0; i < wheelCount && i < static_cast<int32_t>(kMaxWheels); ++i) {
    if (wheelDefinitions[i] != nullptr) wheelTerm += wheelDefinitions[i]->driveFactor * wheels[i].radius;
  }
  float reference = 0.0f;
  float ratio = 0.0f;
  if (state == kReverse) {
    reference = T(kReverseSpeed) * kTopSpeedToWheel;
    ratio = T(kReverseRatio);
  } else {
    const int32_t gears = activeTuning != nullptr ? TuningInt(*activeTuning, kGearCount) : 0;
    // A gear count outside the table leaves no top gear: no factor.
    if (gears < 1 || gears > kMaxGears) return 0.0f;
    reference = T(kTopSpeed) * kTopSpeedToWheel;
    ratio = T(kGearRatios + 4 * static_cast<uint32_t>(gears - 1));
  }
  // Without wheels (or a reference or ratio) the engine has nothing to turn.
  const float denominator = wheelTerm != 0.0f ? kWheelToEngine * reference / wheelTerm * ratio : 0.0f;
  return denominator != 0.0f ? T(kMaxEngine) / denominator : 0.0f;
}

// Works from wheel spin to engine speed, torque, force and last the shift. The force uses the gear
// held on entry, so a shift made here counts from the next call.
float Bike::ComputeDriveForce(bool upshiftRequested) {
  if (state == kIdle || chassis == nullptr) return 0.0f;
  flags &= ~kGearChanged;
  float sum = 0.0f;
  for (int32_t i = 0; i < wheelCount && i < static_cast<int32_t>(kMaxWheels); ++i) {
    VehicleWheel& wheel = wheels[i];
    const Vector3 forward = QuaternionRotate(wheel.orientation, forwardAxis);
    Vector3 at = {};
    chassis->GetPointVelocity(&at, wheel.contactPoint);
    if (wheel.contactBody != nullptr) {
      Vector3 ground = {};
      wheel.contactBody->GetPointVelocity(&ground, wheel.contactPoint);
      at = {at.x - ground.x, at.y - ground.y, at.z - ground.z, 0.0f};
    }
    wheel.angularSpeed = wheel.radius != 0.0f ? Dot3(at, forward) / wheel.radius : 0.0f;
    if (wheelDefinitions[i] != nullptr) sum += wheelDefinitions[i]->driveFactor * kWheelToEngine * wheel.angularSpeed;
  }
  // The gear table holds six: a count from the data beyond it shifts no higher.
  const int32_t gears = std::clamp(activeTuning != nullptr ? TuningInt(*activeTuning, kGearCount) : 0, 0, kMaxGears);
  const int32_t current = state == kReverse ? 0 : std::clamp(gear, 0, kMaxGears - 1);
  const float ratio = T(kGearRatios + 4 * static_cast<uint32_t>(current));
  const float factor = GetGearFactor();
  // Kept apart from `engineSpeed`, whose cap at the maximum would hide from the limiter that the
  // wheels turn too fast.
  const float unclamped = std::fabs(sum) * ratio * factor;
  const float idle = T(kIdleEngine);
  const float maximum = T(kMaxEngine);
  engineSpeed = std::max(idle, std::min(unclamped, maximum));
  const float revTime = T(kRevTime);
  const float revShare = revTime > 0.0f ? revTimer / revTime : 1.0f;
  if ((flags & kRevving) != 0) {
    const float target = T(kRevTargetEngine);
    // Revving moves the engine from start to target by the share of the rev time: from 2000 to
    // 8000 at half time gives 5000. `launchEngine` keeps the result for the launch boost.
    engineSpeed = std::max(std::min((1.0f - revShare) * T(kRevStartEngine) + revShare * target, target), revStartEngine);
    launchEngine = engineSpeed;
  }
  if ((flags & kLaunchBoost) != 0) engineSpeed = launchEngine;
  float scale = 1.0f;
  if ((flags & (kRevving | kLaunchBoost)) != 0) scale = T(kRevTorqueScale) * std::max(0.0f, std::min(revShare, 1.0f));
  float torque = state == kReverse ? T(kReverseTorque)
                                   : TorqueCurve(engineSpeed, idle, T(kIdleTorque) * scale, T(kPeakEngine),
                                               T(kPeakTorque) * scale, maximum, T(kMaxTorque) * scale);
  float force = kDriveForceScale * torque * ratio * factor;
  if (state == kReverse) force = -force;
  if (unclamped > maximum) force = 0.0f;  // the limiter

  const int32_t before = gear;
  if (state == kReverse) {
    gear = 0;
  } else if (engineSpeed < T(kDownshiftEngine)) {
    if (gear > 0 && shiftMode >= 0 && shiftMode <= 2) {
      --gear;
      // Remembered so that shift mode 2 may shift back up without a request from the rider.
      if (state != 5) flags |= kDownshifted;
    }
  } else if (engineSpeed > T(kUpshiftEngine) && gear < gears - 1) {
    // Mode 0 shifts up by itself, mode 1 only on request, and mode 2 on request or after a
    // remembered downshift.
    const bool shifts = shiftMode == 0 || (shiftMode == 1 && upshiftRequested) ||
                        (shiftMode == 2 && (upshiftRequested || (flags & kDownshifted) != 0));
    if (shifts) {
      ++gear;
      flags &= ~kDownshifted;
    }
  }
  if (gear != before) flags |= kGearChanged;
  return force;
}

// Sets up a blend that UpdateTuningBlend then carries out. `target` is kept by pointer and becomes
// the active record at the end, so it must outlive that use.
void Bike::BlendToTuning(const VehicleTuning* target, float duration) {
  if (target == nullptr) return;
  const bool running = (flags & kBlending) != 0;
  // Taken before `activeTuning` is pointed at the copy. While a blend already runs this is the
  // copy itself, so the new blend sets out from the half-blended values and the copy is not
  // refilled.
  blendSource = activeTuning;
  if (!running && activeTuning != nullptr) tuningCopy = *activeTuning;
  blendElapsed = 0.0f;
  activeTuning = &tuningCopy;
  blendDuration = duration;
  blendTarget = target;
  for (uint32_t i = 0; i < kMaxWheels; ++i) {
    blendSources[i] = wheelDefinitions[i];
    if (wheelDefinitions[i] != nullptr) {
      if (!running) wheelCopies[i] = *wheelDefinitions[i];
      wheelDefinitions[i] = &wheelCopies[i];
    }
    const auto word = static_cast<uint32_t>(TuningInt(*target, kWheelReplacements + 4 * i));
    const WheelDefinition* replacement = Ptr32<const WheelDefinition>::FromWord(word).Get();
    if (replacement != nullptr) blendTargets[i] = replacement;
  }
  flags |= kBlending;
}

void Bike::UpdateTuningBlend(float step) {
  if ((flags & kBlending) == 0 || blendTarget == nullptr) return;
  // A blend of no duration has nothing to pass through: it ends now.
  if (blendDuration > 0.0f && blendSource != nullptr) {
    // Uses the time elapsed before this step, so the first update writes the source values. With a
    // duration of 2 and steps of 0.5, `a` runs 0, 0.25, 0.5, 0.75, 1, and the fifth update ends
    // the blend.
    const float a = blendElapsed / blendDuration;
    auto* copy = reinterpret_cast<uint8_t*>(&tuningCopy);
    for (uint32_t offset = 0; offset + sizeof(float) <= sizeof(VehicleTuning); offset += sizeof(float)) {
      if (!IsBlendedTuningOffset(offset)) continue;
      const float value = LerpValue(TuningValue(*blendSource, offset), TuningValue(*blendTarget, offset), a);
      std::memcpy(copy + offset, &value, sizeof value);
    }
    for (uint32_t i = 0; i < kMaxWheels; ++i) {
      if (blendSources[i] == nullptr || blendTargets[i] == nullptr || wheelDefinitions[i] != &wheelCopies[i]) continue;
      // Walks the floats from `suspensionLength` on as an array, so their order in WheelDefinition
      // has to match what Value(k) returns.
      float* values = &wheelCopies[i].suspensionLength;
      for (uint32_t k = 0; k < WheelDefinition::kBlendedValues; ++k) {
        values[k] = LerpValue(blendSources[i]->Value(k), blendTargets[i]->Value(k), a);
      }
    }
    blendElapsed += step;
    if (blendElapsed <= blendDuration) return;
  }
  flags &= ~kBlending;
  blendElapsed = 0.0f;
  // Only now do the words that were not blended, such as the gear count, take the target's values.
  activeTuning = blendTarget;
  for (uint32_t i = 0; i < kMaxWheels; ++i) {
    // A wheel without a target stays on its copy, which still holds the values it started with.
    if (blendTargets[i] != nullptr) wheelDefinitions[i] = blendTargets[i];
  }
}

bool Bike::CreateDonutAnchor(PhysicsBody* chassisBody, const Vector3& position) {
  if (world == nullptr || chassisBody == nullptr || donutBody != nullptr) return donutBody != nullptr;
  PhysicsBody* body = world->AllocBody();
  PhysicsShape* shape = body != nullptr ? world->AllocShape() : nullptr;
  PhysicsJoint* joint = shape != nullptr ? world->AllocJoint() : nullptr;
  // Each allocation is tried only if the one before succeeded, so a null joint stands for any
  // failure. The shape is not attached yet and has to be freed by itself.
  if (joint == nullptr) {
    if (shape != nullptr) world->FreeShape(shape);
    if (body != nullptr) world->RemoveBody(body);
    return false;
  }
  shape->SetSphere(kDonutAnchorRadius, {});
  body->AttachShape(shape);
  body->SetName(kDonutAnchorName);
  MassProperties mass = {};
  mass.SetSphere(donutMass, kDonutAnchorRadius);
  body->SetMassProperties(mass);
  body->SetPosition(position);
  joint->SetupRope(body, chassisBody, position, position, kDonutAnchorRadius);
  // Cleared after SetupRope, so nothing the setup writes to the flags can leave this bit set.
  joint->flags &= ~kJointActiveFlag;
  donutBody = body;
  donutShape = shape;
  donutJoint = joint;
  return true;
}

// The joint goes first because it refers to the body, and a body's removal can take its joints
// along. Clearing the pointers makes a second call do nothing and lets CreateDonutAnchor build a
// new anchor.
void Bike::FreeDonutAnchor() {
  if (world == nullptr) return;
  if (donutJoint != nullptr) world->FreeJoint(donutJoint);
  if (donutBody != nullptr) world->RemoveBody(donutBody);
  donutJoint = nullptr;
  donutBody = nullptr;
  donutShape = nullptr;
}

}  // namespace zyn
