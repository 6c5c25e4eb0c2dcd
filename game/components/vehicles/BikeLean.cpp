// The bike's per-step lean joint: the upright it is held to, its lean about its forward axis,
// and the angular motor that turns that lean towards the asked one.

#include <cmath>

#include "engine/core/math/Scalar.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsJoint.h"
#include "engine/physics/PhysicsMath.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/components/vehicles/Bike.h"
#include "game/components/vehicles/BikeTuning.h"

namespace zyn {

namespace {

// Each frame the lean joint turns the chassis this share of the way to its asked lean.
constexpr float kLeanShareEachFrame = 0.1f;
constexpr uint32_t kBothWheels = 2;

}  // namespace

Vector3 Bike::UprightTarget(uint32_t touching, float leanShare) const {
  const Vector3 worldUp = phys::Vec(0, 0, 1);
  if (touching != kBothWheels || std::fabs(SteerRatio()) <= T(bike_tuning::kLeanTiltSteer)) return worldUp;
  Vector3 ground = phys::Vec(0, 0, 0);
  for (uint32_t i = 0; i < WheelsInUse(); ++i) {
    if (wheels[i].touching != 0) ground = phys::Add(ground, wheels[i].contactNormal);
  }
  ground = MulScalarVector(1.0f / static_cast<float>(touching), ground);
  return phys::Add(MulScalarVector(1.0f - leanShare, worldUp), MulScalarVector(leanShare, ground));
}

float Bike::CurrentLean(const Vector3& targetUp) const {
  const Vector3 forward = QuaternionRotate(chassis->orientation, forwardAxis);
  const Vector3 up = QuaternionRotate(chassis->orientation, upAxis);
  return FastAtan2(Dot3(Cross(targetUp, up), forward), Dot3(targetUp, up));
}

void Bike::HoldLean(const Vector3& targetUp, float torqueBound, float step) {
  if (world == nullptr) return;
  if (leanJoint == nullptr) {
    leanJoint = world->AllocJoint();
    if (leanJoint == nullptr) return;  // no lean held this step
  }
  leanJoint->SetupAngularMotor(nullptr, chassis, QuaternionRotate(chassis->orientation, forwardAxis));
  leanJoint->user = this;
  leanJoint->removalCallback = &LeanJointRemoved;
  // The drive is a turn rate per frame, the physics world's unit of time; a step of 0 or less
  // would divide by it and drives nothing.
  const float drive = step > 0.0f ? kLeanShareEachFrame / step * (leanTarget - CurrentLean(targetUp)) : 0.0f;
  leanJoint->SetMotor(0, drive, torqueBound);
}

void Bike::FreeLeanJoint() {
  if (leanJoint == nullptr) return;
  leanJoint->removalCallback = nullptr;  // the bike lets its own joint go
  if (world != nullptr) world->FreeJoint(leanJoint);
  leanJoint = nullptr;
}

void Bike::LeanJointRemoved(void* user, PhysicsJoint*) { static_cast<Bike*>(user)->leanJoint = nullptr; }

}  // namespace zyn
