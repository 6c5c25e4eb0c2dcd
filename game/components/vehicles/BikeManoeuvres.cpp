/*
 * Turns the bike's special states into forces and lean for one step. Drive calls the donut first,
 * then the slide, and runs the wobble only when neither has set its flag, because each would ask
 * for a different lean. The donut and the slide share manoeuvreSide and push the chassis at its
 * wheels, while the wobble applies no force and only overwrites leanTarget. They read the
 * steep-ground flag and wheel contacts found earlier in the same step, so they must run after
 * UpdateWheels.
 */
#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsMath.h"
#include "engine/physics/solver/MassProperties.h"
#include "game/components/vehicles/Bike.h"
#include "game/components/vehicles/BikeTuning.h"

namespace zyn {

namespace bike_manoeuvres {

using namespace bike_tuning;

constexpr float kManoeuvreSteer = 0.5f;
constexpr float kDegreesToRadians = 0.017453292f;
constexpr int32_t kLeftSide = 1;
constexpr int32_t kRightSide = 2;

/// A ramp up over `rise` seconds, held for `hold`, then down to 0 over `fade`.
float SlideRamp(float time, float rise, float hold, float fade) {
  // With rise 0.5, hold 1 and fade 0.5, a time of 0.25 gives 0.5, the value stays 1 until 1.5, and
  // 1.75 gives 0.5 again. A rise of 0 starts at full and a fade of 0 drops straight to 0.
  const float up = rise > 0.0f ? std::min(time / rise, 1.0f) : 1.0f;
  const float fadeStart = rise + hold;
  if (time <= fadeStart) return up;
  return fade > 0.0f ? up * std::max(0.0f, 1.0f - (time - fadeStart) / fade) : 0.0f;
}

/// The direction along the plane of `normal`, normalised; zero when it stands on the plane.
Vector3 Flatten(const Vector3& direction, const Vector3& normal) {
  // Taking away the part along the normal leaves the part in the plane, which holds only for a
  // normal of unit length.
  const Vector3 flat = phys::Sub(direction, phys::Scale(normal, Dot3(direction, normal)));
  const float length = flat.Length();
  return length > 0.0f ? phys::Scale(flat, 1.0f / length) : Vector3{};
}

}  // namespace bike_manoeuvres

void Bike::UpdateDonut(float steer) {
  namespace bm = bike_manoeuvres;
  using namespace bike_tuning;
  // Clearing the side lets the next donut start either way, since a side already chosen blocks the
  // other one below.
  const auto release = [this] {
    flags &= ~(kDonutAnchored | kDonutFlag);
    FreeDonutAnchor();
    state = kMounted;
    manoeuvreSide = 0;
  };
  if (state != kDonut || (flags & kSteepGround) != 0) {
    if ((flags & kDonutAnchored) != 0) release();
    return;
  }
  // Until the anchor is set this runs again each step, so the timers restart. An engine above its
  // peak fills them at once and the pushes begin at full strength; otherwise they build up from 0.
  if ((flags & kDonutAnchored) == 0) {
    if (engineSpeed > T(kPeakEngine)) {
      gripBlendTimer = T(kDonutBlendTime);
      donutFrontTimer = T(kDonutFrontTime);
      donutRearTimer = T(kDonutRearTime);
    } else {
      gripBlendTimer = donutFrontTimer = donutRearTimer = 0.0f;
    }
    if (roundedSpeed <= T(kDonutSpeedLimit)) {
      flags |= kDonutAnchored;
      PlayOwnerAnimation(animations.donut);
    }
  }
  flags |= kDonutFlag;
  // The side is latched: after a left donut begins, steer must stay above 0.5. Both 0.3 and -0.6
  // then fall through to the release, so changing direction means ending one donut and starting
  // another.
  if (steer > bm::kManoeuvreSteer && manoeuvreSide != bm::kRightSide) {
    manoeuvreSide = bm::kLeftSide;
  } else if (steer < -bm::kManoeuvreSteer && manoeuvreSide != bm::kLeftSide) {
    manoeuvreSide = bm::kRightSide;
  } else {
    release();
    return;
  }
  if ((flags & kDonutAnchored) == 0) return;
  donutFrontTimer = std::min(donutFrontTimer + frameTime, T(kDonutFrontTime));
  donutRearTimer = std::min(donutRearTimer + frameTime, T(kDonutRearTime));
  // The anchor rides beside the chassis on the side away from the turn.
  const float across = manoeuvreSide == bm::kRightSide ? T(kDonutAnchorOffset) : -T(kDonutAnchorOffset);
  donutAnchorOffset = {across, T(kDonutAnchorOffset + 4), T(kDonutAnchorOffset + 8), 0.0f};
  // The growth is added once per call and is not scaled by the frame time.
  donutMass = std::min(donutMass + T(kDonutMassGrowth), T(kDonutMassLimit));
  Vector3 anchor = {};
  chassis->LocalToWorldPoint(&anchor, donutAnchorOffset);
  if (donutBody == nullptr) {
    CreateDonutAnchor(chassis, anchor);
  } else if (donutMass > 0.0f) {
    // The anchor body is made once and then moved, and its mass properties are rebuilt because the
    // mass may have grown.
    donutBody->SetPosition(anchor);
    MassProperties mass = {};
    mass.SetSphere(donutMass, kDonutAnchorRadius);
    donutBody->SetMassProperties(mass);
  }
  // Each wheel is pushed sideways, the rear ones spinning on as they go.
  const float sign = manoeuvreSide == bm::kRightSide ? -1.0f : 1.0f;
  const Vector3 side = QuaternionRotate(chassis->orientation, sideAxis);
  // A timer at 0.1 of a 0.4 second build-up gives a quarter of the force. A time of 0 gives no
  // force at all.
  const float frontShare = T(kDonutFrontTime) > 0.0f ? donutFrontTimer / T(kDonutFrontTime) : 0.0f;
  const float rearShare = T(kDonutRearTime) > 0.0f ? donutRearTimer / T(kDonutRearTime) : 0.0f;
  for (uint32_t i = 0; i < WheelsInUse(); ++i) {
    const WheelDefinition* definition = wheelDefinitions[i];
    if (definition == nullptr) continue;
    VehicleWheel& wheel = wheels[i];
    const bool front = (definition->flags & WheelDefinition::kSteered) != 0;
    const float amount = front ? frontShare * T(kDonutFrontForce) : rearShare * T(kDonutRearForce);
    if (!front) wheel.spinPhase += wheelSpinSpeed * frameTime;
    Vector3 at = {};
    chassis->LocalToWorldPoint(&at, wheel.position);
    chassis->AddForceAtPoint(phys::Scale(side, sign * amount), at);
  }
}

void Bike::UpdateSlide(float steer, const Vector3& up) {
  namespace bm = bike_manoeuvres;
  using namespace bike_tuning;
  if (state != kSlide) {
    flags &= ~kSlideFlag;
    return;
  }
  // Steering between -0.5 and 0.5 keeps the side already chosen, so a slide carries on when the
  // stick is centred.
  if (steer > bm::kManoeuvreSteer) {
    manoeuvreSide = bm::kLeftSide;
  } else if (steer < -bm::kManoeuvreSteer) {
    manoeuvreSide = bm::kRightSide;
  }
  // The flag marks the first step of a slide: the timer restarts and the animation plays once.
  // Leaving the state clears it, which readies the next slide.
  if ((flags & kSlideFlag) == 0) {
    flags |= kSlideFlag;
    slideTimer = 0.0f;
    PlayOwnerAnimation(animations.slide);
  } else {
    slideTimer += frameTime;
  }
  const float sign = manoeuvreSide == bm::kRightSide ? -1.0f : 1.0f;
  const Vector3 forward = QuaternionRotate(chassis->orientation, forwardAxis);
  const Vector3 side = QuaternionRotate(chassis->orientation, sideAxis);
  for (uint32_t i = 0; i < WheelsInUse(); ++i) {
    const WheelDefinition* definition = wheelDefinitions[i];
    if (definition == nullptr) continue;
    const VehicleWheel& wheel = wheels[i];
    // A wheel off the ground has no fresh normal, so the chassis up stands in for it.
    const Vector3 ground = wheel.touching != 0 ? wheel.contactNormal : up;
    const Vector3 along = bm::Flatten(forward, ground);
    const Vector3 across = bm::Flatten(side, ground);
    Vector3 force = {};
    if ((definition->flags & WheelDefinition::kSteerSign) != 0) {
      const float r = bm::SlideRamp(slideTimer, T(kSlideFrontRamp), T(kSlideFrontHold), T(kSlideFrontFade));
      force = phys::Add(phys::Scale(along, T(kSlideFrontForward) * r), phys::Scale(up, T(kSlideFrontUp) * r));
    } else {
      const float r = bm::SlideRamp(slideTimer, T(kSlideRearRamp), T(kSlideRearHold), T(kSlideRearFade));
      force = phys::Add(phys::Scale(across, sign * T(kSlideRearSide) * r), phys::Scale(along, T(kSlideRearForward) * r));
      // The rear lift is outside the ramp, so it still acts after the fade has brought the other
      // forces to 0.
      force = phys::Add(force, phys::Scale(up, T(kSlideRearUp) * r + T(kSlideRearLift)));
    }
    Vector3 at = {};
    chassis->LocalToWorldPoint(&at, wheel.position);
    chassis->AddForceAtPoint(force, at);
  }
}

void Bike::UpdateWobble(uint32_t touching) {
  namespace bm = bike_manoeuvres;
  using namespace bike_tuning;
  // A request made below the speed limit stays pending and starts the wobble once the bike is fast
  // enough.
  if ((flags & kWobbleRequested) != 0) {
    if (roundedSpeed > T(kWobbleSpeed)) {
      wobbleCount = T(kWobbleCount);
      wobbleAmplitude = T(kWobbleAmplitude);
      wobbleScale = T(kWobbleScaleDivisor) > 0.0f ? wobbleValue / T(kWobbleScaleDivisor) : 1.0f;
      flags = (flags & ~kWobbleRequested) | kWobbling;
    }
  } else if (wobbleCount <= 0.0f) {
    flags &= ~kWobbling;
  }
  if ((flags & kWobbling) == 0) return;
  wobbleTimer += frameTime;
  // Each half period swaps the side and uses up one count. A count of 4 allows four swaps, and the
  // next call then ends the wobble.
  if (wobbleTimer >= T(kWobbleHalfPeriod)) {
    wobbleTimer = 0.0f;
    flags ^= kWobbleSide;
    wobbleCount -= 1.0f;
  }
  const float sign = (flags & kWobbleSide) != 0 ? -1.0f : 1.0f;
  // This replaces the steering lean that Drive has just set, so it has to come after it.
  leanTarget = touching != 0 ? sign * wobbleScale * wobbleAmplitude * bm::kDegreesToRadians : 0.0f;
}

}  // namespace zyn
