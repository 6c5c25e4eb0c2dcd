#include <algorithm>
#include <cmath>

#include "engine/collision/CollisionWorld.h"
#include "engine/core/random/RuntimeRand.h"
#include "engine/instance/FrameTimeScale.h"
#include "engine/physics/PhysicsBody.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "game/components/vehicles/Bike.h"
#include "game/components/vehicles/BikeTuning.h"

namespace zyn {

namespace {

using namespace bike_tuning;

constexpr float kSteerRadiansPerDegree = 0.017453292f;
constexpr float kSteeringActive = 0.0001f;
constexpr float kManoeuvreSteer = 0.5f;
constexpr float kTorqueScale = 87.11111f;
constexpr float kForceScale = 0.31111112f;
constexpr uint32_t kIdleVariants = 5;
constexpr uint32_t kSkidOnHandbrake = 4;
// The rays that find the wheels' ground: the static world and bodies.
constexpr uint32_t kWheelRayFilter = 0x0024108B;
constexpr float kSpringFrequency = 0.20943951f;  // 2 pi / 30

// Further tuning offsets of the update.
constexpr uint32_t kMaxSteerHigh = 20;
constexpr uint32_t kSteerRateLow = 24;
constexpr uint32_t kSteerBlendStart = 28;
constexpr uint32_t kSuspensionFrequency = 168;
constexpr uint32_t kSuspensionDamping = 172;
constexpr uint32_t kMaxLean = 180;
constexpr uint32_t kLeanSpeedShare = 188;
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
  frameForce = {};
  float steer = controls.steer;
  if ((flags & kWobbling) != 0 && T(kWobbleSteerLock) < wobbleValue) steer = 0.0f;
  bool accelerate = controls.accelerate != 0.0f;
  bool brake = controls.brake;
  bool handbrake = controls.handbrake;
  constexpr uint32_t kForcedBraking = 0x10;
  constexpr uint32_t kHandbrakeHeld = 0x20;
  constexpr uint32_t kSkidding = 0x2000000;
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
  const auto allowed = static_cast<uint8_t>(activeTuning != nullptr ? TuningInt(*activeTuning, kAllowedStates) : 0);
  if ((flags & kDonutAnchored) == 0 && ((handbrake && (allowed & kSkidOnHandbrake) != 0) || (brake && state == 7))) {
    flags |= kSkidding;
  }

  // Launch: brake and throttle together rev the engine; letting the brake go launches.
  const bool pedal = brake || handbrake;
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
    if (boostTimer >= T(kBoostTime)) flags &= ~kLaunchBoost;
  } else if (pedal && accelerate) {
    flags |= kRevving;
    revTimer = 0.0f;
    launchValue = 0.0f;
    revStartEngine = std::max(engineSpeed, T(kRevStartEngine));
  }

  RunStateMachine(accelerate, brake, handbrake, std::fabs(steer) >= kSteeringActive, frameTime);
  Vector3 aero = {};
  GetAeroForce(&aero);
  chassis->AddForce(aero);

  float drive = ComputeDriveForce(controls.upshift);
  if (state == 4) {
    if (coastTimer == -1.0f) {
      drive = 0.0f;
    } else {
      const float limit = T(kCoastLimit);
      coastTimer = std::min(coastTimer + stepSeconds, limit);
      drive *= limit > 0.0f ? 1.0f - coastTimer / limit : 0.0f;
    }
  } else if (state != kReverse) {
    drive *= controls.throttle;
    coastTimer = 0.0f;
  }

  // Steering: the low-speed lock and rate blend into the high-speed ones towards top speed.
  const float top = T(kTopSpeed);
  const float blendStart = T(kSteerBlendStart) * top;
  float maxDegrees = T(kMaxSteerLow);
  float rate = T(kSteerRateLow);
  if (forwardSpeed >= blendStart) {
    const float t = top > blendStart ? ClampUnit((forwardSpeed - blendStart) / (top - blendStart)) : 0.0f;
    maxDegrees = T(kMaxSteerLow) * (1.0f - t) + T(kMaxSteerHigh) * t;
    rate = T(kSteerRateHigh) * t + T(kSteerRateLow) * (1.0f - t);
  }
  maxSteeringAngle = maxDegrees * kSteerRadiansPerDegree;
  const float target = steer * maxSteeringAngle;
  const float reach = rate * stepSeconds * kSteerRadiansPerDegree;
  steeringAngle += std::clamp(target - steeringAngle, -std::fabs(reach), std::fabs(reach));
  steeringAngle = std::clamp(steeringAngle, -std::fabs(maxSteeringAngle), std::fabs(maxSteeringAngle));

  if ((flags & kLaunchBoost) != 0) {
    boostTimer = std::min(boostTimer + stepSeconds, T(kBoostTime));
  } else if ((flags & kRevving) != 0) {
    revTimer = std::min(revTimer + stepSeconds, T(kRevTime));
  } else if (state == 8) {
    revTimer = std::max(revTimer - stepSeconds, 0.0f);
  }

  const uint32_t touching = UpdateWheels(step, up, drive);
  if (touching == 0 && top != 0.0f) {
    const float r = SteerRatio() * forwardSpeed / top;
    chassis->AddTorque(MulScalarVector(r * kTorqueScale * T(kAirTorque), up));
    chassis->AddForce(MulScalarVector(-r * kForceScale * T(kAirForce), side));
  }

  // Jumps and landings, a step late: the contacts counted last step decide.
  if (owner != nullptr && state != kIdle) {
    const float height = chassis->position.z;
    const float fall = jumpStartHeight - height;
    const bool airborne = (flags & kAirborne) != 0;
    if (previousContacts == 0 && !airborne) {
      flags |= kAirborne;
      jumpStartHeight = height;
    } else if (previousContacts > 0 && airborne) {
      const bool both = previousContacts >= 2;
      if (fall > T(both ? kLandingFallTwo : kLandingFallOne)) {
        AccumulateImpact(landingImpact, 0.0f);
        AccumulateImpact(landingImpact, 180.0f);
        ++hardLandings;
      }
      jumpStartHeight = 0.0f;
      if (both) flags &= ~kAirborne;
    }
  }
  previousContacts = touching;
  if (state == kReverse) engineSpeed = T(kReverseEngine);
  if (state == kReset) return;

  // The chassis leans into the turn as the speed builds (not in the air); a manoeuvre asks
  // for its own lean instead.
  const float leanRamp = T(kLeanSpeedShare) == 0.0f || top == 0.0f
                             ? 1.0f
                             : std::min(std::fabs(forwardSpeed) / (T(kLeanSpeedShare) * top), 1.0f);
  leanTarget = touching == 0 ? 0.0f : -SteerRatio() * leanRamp * T(kMaxLean) * kSteerRadiansPerDegree;
  if (state != kIdle) {
    UpdateDonut(steer);
    UpdateSlide(steer, up);
    if ((flags & (kDonutAnchored | kSlideFlag)) == 0) {
      UpdateWobble(touching);
    } else {
      flags &= ~kWobbling;
      const float lean = T((flags & kDonutAnchored) != 0 ? kDonutLean : kSlideLean) * kSteerRadiansPerDegree;
      leanTarget = touching == 0 ? 0.0f : (manoeuvreSide == 2 ? lean : -lean);
    }
  }
  if ((flags & kRevving) != 0) {
    const float spinTime = T(kRevSpinTime);
    const float share = spinTime > 0.0f ? ClampUnit(revTimer / spinTime) : 1.0f;
    wheelSpinSpeed = T(kWheelSpinScale) / kWheelToEngineSpeed * share;
  }
  previousChassisPosition = chassis->position;

  if (state == kMounted) {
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
  if ((flags & kBlending) != 0) UpdateTuningBlend(step);
  if (!accelerate) {
    tractionOutput = 0.0f;
  } else if (drive > 0.0f) {
    tractionOutput = frameForce.Length();
  }
}

uint32_t Bike::WheelsInUse() const {
  return static_cast<uint32_t>(std::clamp(wheelCount, 0, static_cast<int32_t>(kMaxWheels)));
}

uint32_t Bike::UpdateWheels(float step, const Vector3& up, float drive) {
  (void)step;
  const bool driven = state == kReverse || state == 4 || state == 6;
  const uint32_t count = WheelsInUse();
  if (count == 0) return 0;
  const float omega = T(kSuspensionFrequency) * kSpringFrequency;
  const float spring = omega * omega * chassis->mass / static_cast<float>(count);
  const float damper = 2.0f * T(kSuspensionDamping) * omega * chassis->mass / static_cast<float>(count);
  uint32_t touching = 0;
  for (uint32_t i = 0; i < count; ++i) {
    VehicleWheel& wheel = wheels[i];
    const WheelDefinition* definition = wheelDefinitions[i];
    if (definition == nullptr) continue;
    Vector3 attach = {};
    chassis->LocalToWorldPoint(&attach, wheel.position);
    const float reach = definition->suspensionLength + wheel.radius;
    const Vector3 end = {attach.x - up.x * reach, attach.y - up.y * reach, attach.z - up.z * reach, 0.0f};
    SimpleRayHit hit = {};
    wheel.previousContactPoint = wheel.contactPoint;
    const bool touches = RayCastGameWorld(kWheelRayFilter, attach, end, &hit, owner);
    wheel.touching = touches ? 1 : 0;
    if (!touches) {
      wheel.contactPoint = end;
      wheel.suspensionLength = definition->suspensionLength;
      wheel.suspensionLoad = 0.0f;
      wheel.verticalSpeed = 0.0f;
      wheel.holdTimer = 0.0f;
      continue;
    }
    ++touching;
    wheel.contactPoint = hit.hit.point;
    wheel.contactNormal = hit.hit.normal;
    const float h = hit.hit.fraction * reach;
    wheel.suspensionLength = h - wheel.radius;
    // Compressed below its rest length the spring pushes the chassis up; the damper resists
    // the speed along the spring.
    const float compression = definition->suspensionLength - wheel.suspensionLength;
    Vector3 velocity = {};
    chassis->GetPointVelocity(&velocity, attach);
    const float along = Dot3(velocity, up);
    const float d6 = definition->suspensionFrequency;
    const float push = d6 * d6 * spring * compression - d6 * damper * along;
    wheel.suspensionLoad = std::max(push, 0.0f);
    wheel.verticalSpeed = along;
    if (wheel.suspensionLoad > 0.0f) chassis->AddForceAtPoint(MulScalarVector(wheel.suspensionLoad, up), attach);
    if (!driven || wheel.radius == 0.0f) continue;
    // A steered wheel turns about the chassis up by the steering angle (its sign from the data).
    const bool steered = (definition->flags & WheelDefinition::kSteered) != 0;
    const float turn = (definition->flags & WheelDefinition::kSteerSign) != 0 ? steeringAngle : -steeringAngle;
    wheel.orientation = chassis->orientation;
    if (steered) QuaternionMultiply(&wheel.orientation, Quaternion::FromAxisAngle(up, turn), chassis->orientation);
    const Vector3 driveForce = MulScalarVector(definition->driveFactor * drive / wheel.radius,
                                               QuaternionRotate(wheel.orientation, forwardAxis));
    chassis->AddForceAtPoint(driveForce, wheel.contactPoint);
    frameForce += driveForce;
  }
  return touching;
}

}  // namespace zyn
