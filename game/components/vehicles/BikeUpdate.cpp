/*
 * Advances a bike by one step, from rider inputs to forces, joints and drawn values. Drive settles
 * the inputs and launch flags, runs the state machine, works out drive force and steering, and
 * passes both to UpdateWheels, which holds each wheel to the ground through a contact joint. The
 * returned contact count then decides steering in the air, the lean and the next step's jump or
 * landing. Two time units run side by side: step counts frames, while frameTime and stepSeconds
 * are seconds.
 */
#include <algorithm>
#include <cmath>

#include "engine/core/random/RuntimeRand.h"
#include "engine/instance/FrameTimeScale.h"
#include "engine/instance/drawing/InstanceDrawable.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/core/math/Scalar.h"
#include "engine/physics/PhysicsJoint.h"
#include "engine/physics/PhysicsMath.h"
#include "engine/physics/PhysicsWorld.h"
#include "platform/processor/PortableMath.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "game/components/vehicles/Bike.h"
#include "game/components/vehicles/BikeRiderNotices.h"
#include "game/components/vehicles/BikeTuning.h"
#include "game/physics/families/vehicles/VehicleParts.h"

namespace zyn {

namespace {

using namespace bike_tuning;

constexpr float kSteerRadiansPerDegree = 0.017453292f;
constexpr float kSteeringActive = 0.0001f;
constexpr float kManoeuvreSteer = 0.5f;
constexpr float kTorqueScale = 87.11111f;
// Below this squared sine the chassis stands as the upright target asks: no lean joint.
constexpr float kUprightTolerance = 1e-10f;
constexpr float kForceScale = 0.31111112f;
constexpr uint32_t kIdleVariants = 5;
constexpr uint32_t kSkidOnHandbrake = 4;
constexpr float kSpringFrequency = 0.20943951f;  // 2 pi / 30
// Ground speeds as the wheels report them.
constexpr float kWheelSpeedScale = 0.23967858f;
// The front lift pulls towards the front wheel and this far up.
constexpr float kLiftRise3D = 1500.0f;
// Bit of the allowed-states byte: a launch boost lifts the front wheel.
constexpr uint32_t kLiftOnBoost = 8;
constexpr int32_t kSkidState = 5;
constexpr float kYawAssistShare = 0.2f;
// The drawable's parameter vectors the bike feeds: the wheel spin, then the impacts.
constexpr uint32_t kRenderParameters = 2;
constexpr uint32_t kEveryLane = 0xF;

// Further tuning offsets of the update.
constexpr uint32_t kMaxSteerHigh = 20;
constexpr uint32_t kSteerRateLow = 24;
constexpr uint32_t kSteerBlendStart = 28;
constexpr uint32_t kSuspensionFrequency = 168;
constexpr uint32_t kSuspensionDamping = 172;
constexpr uint32_t kForcePointHeight = 40;
constexpr uint32_t kHoldRamp = 48;
constexpr uint32_t kSkidHoldRamp = 56;
constexpr uint32_t kSteepestGround = 60;
constexpr uint32_t kSlideHoldRamp = 444;
constexpr uint32_t kLiftRise = 416;
constexpr uint32_t kLiftFall = 420;
constexpr uint32_t kLiftForce = 424;
constexpr uint32_t kWheelSpinTime = 284;
constexpr uint32_t kFirstWheelCoast = 428;
constexpr uint32_t kGroundSteerTorque = 352;
constexpr uint32_t kGroundSteerForce = 356;
constexpr uint32_t kYawAssist = 384;
constexpr uint32_t kYawSpeedOffset = 388;
constexpr uint32_t kAirTorque = 68;
constexpr uint32_t kAirForce = 72;
constexpr uint32_t kLandingFallTwo = 404;
constexpr uint32_t kLandingFallOne = 412;
constexpr uint32_t kCoastLimit = 436;
constexpr uint32_t kSteerRateHigh = 440;
constexpr uint32_t kBoostTime = 452;
constexpr uint32_t kRevSpinTime = 52;
constexpr uint32_t kWheelSpinScale = 328;
constexpr uint32_t kIdleWait = 336;
constexpr uint32_t kIdleCycle = 340;
constexpr float kWheelToEngineSpeed = 286.47888f;

float ClampUnit(float value) { return std::clamp(value, 0.0f, 1.0f); }

}  // namespace

float Bike::SteerRatio() const {
  // A maximum of 0 leaves no ratio to take: the bike counts as steering straight.
  return maxSteeringAngle != 0.0f ? steeringAngle / maxSteeringAngle : 0.0f;
}

void Bike::Update() { Drive(GetShellNeighbour().FrameTime() * FrameTimeScale::kFramesPerSecond, inputs); }

void Bike::Drive(float step, const BikeInputs& controls) {
  if (chassis == nullptr) return;
  frameTime = step / FrameTimeScale::kFramesPerSecond;
  const float stepSeconds = step / FrameTimeScale::kFramesPerSecond;
  const Vector3 up = QuaternionRotate(chassis->orientation, upAxis);
  const Vector3 side = QuaternionRotate(chassis->orientation, sideAxis);
  // Gathers the wheel drive and front lift forces of this step; its length becomes tractionOutput
  // at the end.
  frameForce = {};
  float steer = controls.steer;
  if ((flags & kWobbling) != 0 && T(kWobbleSteerLock) < wobbleValue) steer = 0.0f;
  bool accelerate = controls.accelerate != 0.0f;
  bool brake = controls.brake;
  bool handbrake = controls.handbrake;
  constexpr uint32_t kForcedBraking = 0x10;
  constexpr uint32_t kHandbrakeHeld = 0x20;
  // Forced braking overrides the rider with straight steering, no throttle and the handbrake,
  // except while the bike is merely mounted.
  if ((flags & kForcedBraking) != 0 && state != kMounted) {
    steer = 0.0f;
    accelerate = false;
    brake = false;
    handbrake = true;
    flags |= kHandbrakeHeld;
  } else if (handbrake) {
    flags |= kHandbrakeHeld;
  } else {
    flags &= ~kHandbrakeHeld;
  }
  flags &= ~kSkidding;
  // Without an active tuning no optional state is allowed.
  const auto allowed = static_cast<uint8_t>(activeTuning != nullptr ? TuningInt(*activeTuning, kAllowedStates) : 0);
  if ((flags & kDonutAnchored) == 0 && ((handbrake && (allowed & kSkidOnHandbrake) != 0) || (brake && state == 7))) {
    flags |= kSkidding;
  }

  // Launch: brake and throttle together rev the engine; letting the brake go launches.
  const bool pedal = brake || handbrake;
  // The branches exclude each other, so revving lasts at least until the next step. Brake with
  // throttle sets kRevving; letting the brake go with the throttle held swaps it for kLaunchBoost
  // and state 6; letting the throttle go cancels back to mounted.
  if ((flags & kRevving) != 0) {
    if (!pedal && accelerate) {
      boostTimer = 0.0f;
      flags = (flags & ~kRevving) | kLaunchBoost;
      state = 6;
    } else if (!accelerate) {
      boostTimer = 0.0f;
      revTimer = 0.0f;
      flags &= ~kRevving;
      state = kMounted;
    }
  } else if ((flags & kLaunchBoost) != 0) {
    // The timer is capped at this same boost time further down, so it lands exactly on the limit
    // and this test is met.
    if (boostTimer >= T(kBoostTime)) flags &= ~kLaunchBoost;
  } else if (pedal && accelerate) {
    flags |= kRevving;
    revTimer = 0.0f;
    launchValue = 0.0f;
    // Revving never starts below the tuning's start speed, but keeps a faster engine as it is.
    revStartEngine = std::max(engineSpeed, T(kRevStartEngine));
  }

  RunStateMachine(accelerate, brake, handbrake, std::fabs(steer) >= kSteeringActive, frameTime);
  Vector3 aero = {};
  GetAeroForce(&aero);
  chassis->AddForce(aero);

  float drive = ComputeDriveForce(controls.upshift);
  if (state == 4) {
    // State 4 fades the drive out: with a limit of 2 seconds and 0.5 passed, three quarters
    // remain. A timer of -1 means no drive at all, and so does a limit of 0.
    if (coastTimer == -1.0f) {
      drive = 0.0f;
    } else {
      const float limit = T(kCoastLimit);
      coastTimer = std::min(coastTimer + stepSeconds, limit);
      drive *= limit > 0.0f ? 1.0f - coastTimer / limit : 0.0f;
    }
  } else if (state != kReverse) {
    // Reverse skips this branch, so its drive is not scaled by the throttle. The other states
    // reset the timer, ready for the next fade.
    drive *= controls.throttle;
    coastTimer = 0.0f;
  }

  // Steering: the low-speed lock and rate blend into the high-speed ones towards top speed.
  const float top = T(kTopSpeed);
  const float blendStart = T(kSteerBlendStart) * top;
  float maxDegrees = T(kMaxSteerLow);
  float rate = T(kSteerRateLow);
  // With a top speed of 100 and a start share of 0.4 the blend begins at 40, and a speed of 70
  // gives t = 0.5, halfway between the low and high values.
  if (forwardSpeed >= blendStart) {
    const float t = top > blendStart ? ClampUnit((forwardSpeed - blendStart) / (top - blendStart)) : 0.0f;
    maxDegrees = T(kMaxSteerLow) * (1.0f - t) + T(kMaxSteerHigh) * t;
    rate = T(kSteerRateHigh) * t + T(kSteerRateLow) * (1.0f - t);
  }
  maxSteeringAngle = maxDegrees * kSteerRadiansPerDegree;
  const float target = steer * maxSteeringAngle;
  // The rate is in degrees per second: 90 over 0.1 seconds lets the angle move at most 9 degrees.
  // The absolute values keep the clamp's bounds in order, which std::clamp requires.
  const float reach = rate * stepSeconds * kSteerRadiansPerDegree;
  steeringAngle += std::clamp(target - steeringAngle, -std::fabs(reach), std::fabs(reach));
  // The lock may shrink as speed rises, so an angle that was allowed last step has to be cut back
  // here.
  steeringAngle = std::clamp(steeringAngle, -std::fabs(maxSteeringAngle), std::fabs(maxSteeringAngle));

  if ((flags & kLaunchBoost) != 0) {
    boostTimer = std::min(boostTimer + stepSeconds, T(kBoostTime));
  } else if ((flags & kRevving) != 0) {
    revTimer = std::min(revTimer + stepSeconds, T(kRevTime));
  } else if (state == 8) {
    revTimer = std::max(revTimer - stepSeconds, 0.0f);
  }

  // Needs the steering angle from above, because the steered wheels are turned by it before their
  // forces are taken. A throttle the forced braking has cancelled is passed as 0.
  const uint32_t touching = UpdateWheels(step, up, accelerate ? controls.accelerate : 0.0f, drive);
  // In the air the turning effect grows with both steering and speed: half lock at half the top
  // speed gives r = 0.25.
  if (touching == 0 && top != 0.0f) {
    const float r = SteerRatio() * forwardSpeed / top;
    chassis->AddTorque(MulScalarVector(r * kTorqueScale * T(kAirTorque), up));
    chassis->AddForce(MulScalarVector(-r * kForceScale * T(kAirForce), side));
  } else if (touching != 0 && (flags & kSteepGround) != 0 && top != 0.0f) {
    // On steep ground the steering turns the chassis as in the air, with the ground's
    // factors, and a yaw assist turns it about its own up while slow.
    const float r = ClampUnit(forwardSpeed / top + T(kYawSpeedOffset)) * SteerRatio();
    chassis->AddTorque(MulScalarVector(r * kTorqueScale * T(kGroundSteerTorque), up));
    chassis->AddForce(MulScalarVector(-r * kForceScale * T(kGroundSteerForce), side));
    if (std::fabs(steer) >= kSteeringActive) {
      const float slowSpeed = T(kSteerBlendStart) * top;
      const float x = (slowSpeed != 0.0f ? forwardSpeed / slowSpeed : 0.0f) + T(kYawSpeedOffset);
      // The assist is strongest at low speed and fades out as x reaches 1. With x = 0.25, full
      // steer, a full assist and a step of 1, the turn is 0.75 * 0.2 = 0.15 radians.
      const float turn = (1.0f - ClampUnit(x)) * steer * kYawAssistShare * ClampUnit(T(kYawAssist)) * step;
      Quaternion turned = {};
      QuaternionMultiply(&turned, Quaternion::FromAxisAngle(up, turn), chassis->orientation);
      chassis->SetOrientation(turned);
    }
  }

  // Jumps and landings, a step late: the contacts counted last step decide.
  if (owner != nullptr && state != kIdle) {
    const float height = chassis->position.z;
    // Positive when the bike is now lower than where it took off: leaving at 12 and landing at 9
    // is a fall of 3.
    const float fall = jumpStartHeight - height;
    const bool airborne = (flags & kAirborne) != 0;
    BikeRiderNotices& rider = BikeRiderNoticesSlot().Get();
    // The flag makes the take-off notice and animation happen once per jump, not on each step in
    // the air.
    if (previousContacts == 0 && !airborne) {
      flags |= kAirborne;
      jumpStartHeight = height;
      if (driver != nullptr) rider.TookOff(*driver, height);
      PlayOwnerAnimation(animations.takeoff);
    } else if (previousContacts > 0 && airborne) {
      const bool both = previousContacts >= 2;
      // A landing on one wheel is judged by its own limit. The airborne flag stays set until two
      // wheels touch, and only then does the landing animation play.
      if (fall > T(both ? kLandingFallTwo : kLandingFallOne)) {
        AccumulateImpact(landingImpact, 0.0f);
        AccumulateImpact(landingImpact, 180.0f);
        ++hardLandings;
        if (driver != nullptr) rider.LandedHard(*driver);
      }
      jumpStartHeight = 0.0f;
      if (both) {
        flags &= ~kAirborne;
        PlayOwnerAnimation(animations.landing);
      }
    }
  }
  // Stored after the jump test, which therefore sees the count of the step before.
  previousContacts = touching;
  if (state == kReverse) engineSpeed = T(kReverseEngine);
  // Freed before the reset check, so a bike in the reset state is left without a lean joint.
  FreeLeanJoint();
  if (state == kReset) return;

  // The chassis is held upright, leaning into the turn as the speed builds (not in the air),
  // by a joint made afresh each step; a manoeuvre asks for its own lean with no bound.
  const float leanRamp = T(kLeanSpeedShare) == 0.0f || top == 0.0f
                             ? 1.0f
                             : std::min(std::fabs(forwardSpeed) / (T(kLeanSpeedShare) * top), 1.0f);
  const Vector3 targetUp = UprightTarget(touching, leanRamp);
  // The lean has the opposite sign to the steering. Half lock at full ramp with a maximum of 40
  // degrees asks for -20.
  leanTarget = touching == 0 ? 0.0f : -SteerRatio() * leanRamp * T(kMaxLean) * kSteerRadiansPerDegree;
  const Vector3 chassisUp = QuaternionRotate(chassis->orientation, upAxis);
  bool holdLean = Cross(targetUp, chassisUp).LengthSquared() > kUprightTolerance;
  // A stiffness that is not above 0 (negative or not a number) holds no lean: its bound would
  // be inverted or not a number.
  const float leanStiffness = T(kLeanStiffness);
  float leanTorque = leanStiffness > 0.0f ? leanStiffness * kTorqueScale * chassis->mass : 0.0f;
  if (state != kIdle) {
    // The donut and the slide go first because the flags they set or clear decide whether the
    // wobble may run.
    UpdateDonut(steer);
    UpdateSlide(steer, up);
    if ((flags & (kDonutAnchored | kSlideFlag)) == 0) {
      UpdateWobble(touching);
    } else {
      // An anchored donut or a slide ends the wobble and sets its own lean, positive for the right
      // side and negative otherwise.
      flags &= ~kWobbling;
      const float lean = T((flags & kDonutAnchored) != 0 ? kDonutLean : kSlideLean) * kSteerRadiansPerDegree;
      leanTarget = touching == 0 ? 0.0f : (manoeuvreSide == 2 ? lean : -lean);
    }
    if ((flags & (kDonutAnchored | kSlideFlag | kWobbling)) != 0) {
      // A manoeuvre needs the joint even when the chassis already stands at its upright target.
      holdLean = true;
      leanTorque = phys::kUnbounded;
    }
  }
  if (holdLean) HoldLean(targetUp, leanTorque, step);
  if ((flags & kRevving) != 0) {
    // The spin builds with the rev timer: 0.5 of a 2 second spin time gives a quarter.
    // UpdateWheels has already run, so the driven wheels show this speed from the next step.
    const float spinTime = T(kRevSpinTime);
    const float share = spinTime > 0.0f ? ClampUnit(revTimer / spinTime) : 1.0f;
    wheelSpinSpeed = T(kWheelSpinScale) / kWheelToEngineSpeed * share;
  }
  FeedRenderParameters(step);
  previousChassisPosition = chassis->position;

  if (state == kMounted) {
    // A variant of -1 means the rider is still waiting. After the wait it becomes 0, and each full
    // cycle then draws a random one, which may repeat the last.
    if (idleVariant == -1) {
      idleWaitTimer += frameTime;
      if (idleWaitTimer >= T(kIdleWait)) idleVariant = 0;
    } else {
      idleCycleTimer += frameTime;
      if (idleCycleTimer >= T(kIdleCycle)) {
        idleCycleTimer = 0.0f;
        idleVariant = RuntimeRand() % static_cast<int32_t>(kIdleVariants);
      }
    }
  } else {
    idleVariant = -1;
    idleWaitTimer = 0.0f;
    idleCycleTimer = 0.0f;
  }
  // Comes after this step's forces are worked out, so they do not see a change made here until the
  // next step.
  if ((flags & kBlending) != 0) UpdateTuningBlend(step);
  if (!accelerate) {
    tractionOutput = 0.0f;
  } else if (drive > 0.0f) {
    tractionOutput = frameForce.Length();
  }
}

void Bike::FeedRenderParameters(float step) {
  InstanceDrawable* drawable = owner != nullptr ? InstanceDrawable::Of(owner) : nullptr;
  if (drawable == nullptr) return;
  // A spin time of 0 or less would divide by it: the wheels' drawn spin stands still.
  if (T(kWheelSpinTime) > 0.0f) {
    wheelSpinPhase += wheelSpinSpeed * step / T(kWheelSpinTime);
    // Taking off the floor keeps the phase from 0 up to 1: 1.3 becomes 0.3, and -0.2 becomes 0.8.
    wheelSpinPhase -= std::floor(wheelSpinPhase);
  }
  const Vector4 parameters[kRenderParameters] = {{0.0f, wheelSpinPhase, 0.0f, 0.0f},
                                                 {impactFront, impactRight, impactBack, impactLeft}};
  drawable->SetParamVectors(parameters, kEveryLane, kRenderParameters);
}

void Bike::PlayOwnerAnimation(uint8_t animation) {
  if (owner != nullptr && animation != kNoVehicleAnimation) VehiclePartsSlot().Get().StartAnimation(*owner, animation, false);
}

uint32_t Bike::WheelsInUse() const {
  // The loops over wheels and wheelDefinitions rely on this clamp to stay inside the arrays,
  // whatever wheelCount holds.
  return static_cast<uint32_t>(std::clamp(wheelCount, 0, static_cast<int32_t>(kMaxWheels)));
}

// Each wheel is turned, matched with the ground below it, and then either released or held by its
// contact joint. The result is the number of touching wheels, steep ones included.
uint32_t Bike::UpdateWheels(float step, const Vector3& up, float accelerate, float drive) {
  flags &= ~kSteepGround;
  const uint32_t count = WheelsInUse();
  if (count == 0) return 0;
  const bool driven = state == kReverse || state == 4 || state == 6;
  const bool skidding = (flags & kSkidding) != 0;
  const float omega = T(kSuspensionFrequency) * kSpringFrequency;
  // The mass is shared evenly between the wheels. For a mass of 200, an omega of 0.5 and two
  // wheels the spring is 0.25 * 200 / 2 = 25, and a damping of 0.5 gives a damper of 50. Each
  // wheel's own frequency then scales the spring by its square and the damper directly.
  const float spring = omega * omega * chassis->mass / static_cast<float>(count);
  const float damper = 2.0f * T(kSuspensionDamping) * omega * chassis->mass / static_cast<float>(count);
  // Kept as a cosine so that a plain dot product can be compared with it: a limit of 60 degrees
  // gives 0.5, and a smaller dot product means steeper ground.
  const float steepest = Cos(T(kSteepestGround) * kSteerRadiansPerDegree);
  const Vector3 vehicleUp = QuaternionRotate(chassis->orientation, upAxis);
  uint32_t touching = 0;
  uint32_t steep = 0;
  for (uint32_t i = 0; i < count; ++i) {
    VehicleWheel& wheel = wheels[i];
    const WheelDefinition* definition = wheelDefinitions[i];
    if (definition == nullptr) continue;
    // A steered wheel turns about the chassis up by the steering angle (its sign from the data).
    wheel.orientation = chassis->orientation;
    if ((definition->flags & WheelDefinition::kSteered) != 0) {
      const float turn = (definition->flags & WheelDefinition::kSteerSign) != 0 ? steeringAngle : -steeringAngle;
      QuaternionMultiply(&wheel.orientation, Quaternion::FromAxisAngle(up, turn), chassis->orientation);
    }
    const Vector3 wheelForward = QuaternionRotate(wheel.orientation, forwardAxis);
    const Vector3 wheelSide = QuaternionRotate(wheel.orientation, sideAxis);
    Vector3 attach = {};
    chassis->LocalToWorldPoint(&attach, wheel.position);
    const float reach = definition->suspensionLength + wheel.radius;
    // Must be saved before the new contact point overwrites it.
    wheel.previousContactPoint = wheel.contactPoint;
    const WheelGround found = FindWheelGround(wheel, *definition, attach, up, reach);
    const bool touches = found.touches;
    wheel.touching = touches ? 1 : 0;
    PhysicsBody* ground = found.body;
    wheel.contactPoint = found.point;
    if (touches) {
      ++touching;
      wheel.contactNormal = found.normal;
    }
    // Ground steeper than the tuning allows does not hold the wheel up.
    const bool steepWheel = touches && Dot3(wheel.contactNormal, vehicleUp) <= steepest;
    if (steepWheel) ++steep;
    const float h = found.height;
    float forwardVelocity = 0.0f;
    // Such a wheel loses its joint and its load. In the air the suspension hangs at full length;
    // on steep ground the measured length is kept.
    if (!touches || steepWheel) {
      FreeWheelJoint(wheel);
      wheel.suspensionLength = touches ? h - wheel.radius : definition->suspensionLength;
      wheel.suspensionLoad = 0.0f;
      wheel.verticalSpeed = 0.0f;
      wheel.holdTimer = 0.0f;
    } else {
      wheel.holdTimer = NextHoldTimer(wheel.holdTimer, step, skidding);
      wheel.suspensionLength = h - wheel.radius;
      // Negative when the suspension is pushed in: a height of 0.9 less a radius of 0.4 leaves
      // 0.5, which against a full length of 0.6 gives -0.1.
      const float compression = wheel.suspensionLength - definition->suspensionLength;
      const Vector3 forcePoint = state == kReset ? wheel.contactPoint
                                                 : phys::Add(wheel.contactPoint, phys::Scale(up, h * T(kForcePointHeight)));
      Vector3 velocity = {};
      chassis->GetPointVelocity(&velocity, attach);
      if (ground != nullptr) {
        Vector3 groundVelocity = {};
        ground->GetPointVelocity(&groundVelocity, wheel.contactPoint);
        // Speeds are taken relative to the ground body, so a bike standing on a moving one does
        // not count as sliding.
        velocity = phys::Sub(velocity, groundVelocity);
      }
      wheel.lateralSpeed = kWheelSpeedScale * Dot3(wheelSide, velocity);
      wheel.verticalSpeed = kWheelSpeedScale * Dot3(up, velocity);
      forwardVelocity = Dot3(wheelForward, velocity);
      if (driven && wheel.radius != 0.0f) {
        // Dividing by the radius turns a torque into a force at the rim: 100 at a radius of 0.5
        // pushes with 200.
        const Vector3 driveForce = phys::Scale(wheelForward, definition->driveFactor * drive / wheel.radius);
        chassis->AddForceAtPoint(driveForce, forcePoint);
        frameForce += driveForce;
        const auto allowed = static_cast<uint8_t>(TuningInt(*activeTuning, kAllowedStates));
        // Only the first wheel starts the lift, and the kFrontLift test stops a lift under way
        // from being restarted.
        if ((allowed & kLiftOnBoost) != 0 && (flags & kLaunchBoost) != 0 && (flags & kFrontLift) == 0 && i == 0) {
          liftLevel = 0.0f;
          liftRate = T(kLiftRise);
          flags |= kFrontLift;
        }
      }
      // The ground holds the wheel through its contact joint: a spring and damper along the
      // up axis, grips along the wheel and across it.
      const WheelContact contact = {forcePoint,       wheelForward, wheelSide, LongitudinalValue(*definition, wheel, i, accelerate),
                                    GetLateralGrip(*definition), up, compression,
                                    definition->suspensionFrequency * definition->suspensionFrequency * spring,
                                    definition->suspensionFrequency * damper};
      HoldWheel(wheel, ground, contact);
    }
    // Runs while the loop is at the first wheel, so the second wheel's contact point used for the
    // direction is still the one from the last step.
    if (i == 0 && (flags & kFrontLift) != 0) LiftFront();
    const bool spinsWithEngine = i != 0 && ((flags & kRevving) != 0 || state == kDonut);
    // While revving or in a donut the other wheels spin with the engine. Otherwise a wheel rolls
    // at its ground speed over its radius, so 10 at a radius of 0.5 gives 20.
    wheel.spinSpeed = spinsWithEngine ? wheelSpinSpeed : (wheel.radius != 0.0f ? forwardVelocity / wheel.radius : 0.0f);
    wheel.spinPhase = std::fmod(wheel.spinPhase + wheel.spinSpeed * step, kTwoPi);
  }
  if (steep > 1) flags |= kSteepGround;
  // With the front lifted and no wheel touching, one contact is still reported, so the lift is not
  // taken for a jump.
  return touching == 0 && (flags & kFrontLift) != 0 ? 1 : touching;
}

// The order of the tests sets the priority: standing states brake, then skidding holds, then the
// first wheel coasts, and what is left uses normal grip.
float Bike::LongitudinalValue(const WheelDefinition& definition, const VehicleWheel& wheel, uint32_t index,
                               float accelerate) const {
  // The held value ramps in over its state's hold time.
  const auto held = [&](float value, uint32_t rampOffset) {
    const float ramp = T(rampOffset);
    // The hold timer counts frames and the ramp is in seconds. At 30 frames a second, a 0.5 second
    // ramp is 15 frames, so a timer of 5 gives a third of the value.
    return ramp > 0.0f ? value * wheel.holdTimer / (ramp * FrameTimeScale::kFramesPerSecond) : value;
  };
  const bool skidding = (flags & kSkidding) != 0;
  if (state == kIdle || state == kMounted) {
    return state == kMounted ? held(definition.brakeValue, kHoldRamp) : definition.brakeValue;
  }
  if (skidding || state == kSkidState) {
    if (state == kSlide) return held(GetLongitudinalGrip(definition), kSlideHoldRamp);
    return skidding ? held(definition.skidValue, kSkidHoldRamp) : held(definition.brakeValue, kHoldRamp);
  }
  // The first wheel's drag fades as the throttle opens: 0.25 leaves three quarters of it, and full
  // throttle none.
  if (index == 0 && state != kReverse) return (1.0f - accelerate) * T(kFirstWheelCoast);
  return GetLongitudinalGrip(definition);
}

void Bike::HoldWheel(VehicleWheel& wheel, PhysicsBody* ground, const WheelContact& contact) {
  // A joint ties the chassis to one particular body, so moving onto another body needs a new
  // joint.
  if (wheel.contactJoint != nullptr && wheel.contactBody != ground) FreeWheelJoint(wheel);
  if (wheel.contactJoint == nullptr) {
    PhysicsJoint* joint = world != nullptr ? world->AllocJoint() : nullptr;
    // With no joint to be had, the wheel goes unheld for this step and the next call tries again.
    if (joint == nullptr) return;
    joint->SetupSoftContact(ground, chassis, contact.point, contact.forward, contact.side, contact.longitudinal,
                            contact.lateral, contact.up, contact.compression, contact.spring, contact.damper);
    // The joint keeps the wheel's address for the removal callback, so the wheel must stay in
    // place while the joint lives.
    joint->user = &wheel;
    joint->removalCallback = &WheelJointRemoved;
    wheel.contactJoint = joint;
    wheel.contactBody = ground;
    wheel.suspensionLoad = 0.0f;
    return;
  }
  // The load comes from the force the joint reported earlier, which is why a newly made joint
  // starts with a load of 0.
  wheel.suspensionLoad = Dot3(contact.up, wheel.contactJoint->feedbackForce);
  wheel.contactJoint->ResetSoftContact(contact.point, contact.forward, contact.side, contact.longitudinal,
                                       contact.lateral, contact.up, contact.compression, contact.spring, contact.damper);
}

void Bike::FreeWheelJoint(VehicleWheel& wheel) {
  if (wheel.contactJoint == nullptr) return;
  wheel.contactJoint->removalCallback = nullptr;  // the bike lets its own joint go
  if (world != nullptr) world->FreeJoint(wheel.contactJoint);
  wheel.contactJoint = nullptr;
  wheel.contactBody = nullptr;
}

// Runs when something other than the bike removes the joint. Clearing the pointers keeps the next
// step from using a joint that is gone.
void Bike::WheelJointRemoved(void* user, PhysicsJoint*) {
  auto* wheel = static_cast<VehicleWheel*>(user);
  wheel->contactJoint = nullptr;
  wheel->contactBody = nullptr;
  wheel->touching = 0;
}

float Bike::NextHoldTimer(float timer, float step, bool skidding) const {
  // The cap matches the ramp LongitudinalValue divides by, so a held value stops at its full
  // amount. The two methods must choose the same ramp for a state.
  const auto ramp = [&](uint32_t offset) { return std::min(timer + step, T(offset) * FrameTimeScale::kFramesPerSecond); };
  if (state == kMounted) return ramp(kHoldRamp);
  if (state == kSlide) return ramp(kSlideHoldRamp);
  if (skidding || state == kSkidState) return ramp(skidding ? kSkidHoldRamp : kHoldRamp);
  return 0.0f;
}

void Bike::LiftFront() {
  // The level climbs to 1, the rate then turns negative, and the flag clears when the level is
  // back at 0. With a rise of 0.25 and a fall of 0.5, four calls reach the top and two more end
  // the lift. The rates apply per call and are not scaled by the step.
  if (liftLevel >= 1.0f && liftRate > 0.0f) liftRate = -T(kLiftFall);
  if (liftRate > 0.0f || liftLevel > 0.0f) {
    liftLevel = std::clamp(liftLevel + liftRate, 0.0f, 1.0f);
    // Up and towards the front wheel, which the lift raises off the ground.
    const Vector3 toFront = phys::Sub(wheels[0].contactPoint, wheels[1].contactPoint);
    Vector3 direction = {toFront.x, toFront.y, toFront.z + kLiftRise3D, 0.0f};
    const float length = direction.Length();
    if (length > 0.0f) direction = phys::Scale(direction, 1.0f / length);
    const Vector3 force = phys::Scale(direction, T(kLiftForce) * liftLevel);
    // Pushing at the front contact point and not at the centre of the chassis is what tips the
    // front up.
    chassis->AddForceAtPoint(force, wheels[0].contactPoint);
    frameForce += force;
  }
  if (liftRate <= 0.0f && liftLevel <= 0.0f) flags &= ~kFrontLift;
}

}  // namespace zyn
