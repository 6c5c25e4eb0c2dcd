#include "engine/physics/contacts/ContinuousPushOut.h"

#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsMath.h"
#include "engine/physics/shapes/PhysicsShape.h"
#include "engine/physics/shapes/ShapeSweeps.h"

namespace zyn {

ServiceSlot<ShapeSweeper>& ShapeSweeperSlot() {
  static WorldShapeSweeps world;
  static ServiceSlot<ShapeSweeper> slot(world, ServiceDefault::kReal);
  return slot;
}

namespace {

/// Half the entry's radius is how far a swept shape may sink before it is pushed out.
constexpr float kSinkAllowance = 0.5f;

bool AnyShapeBeyondMargin(const PhysicsBody& body, const Vector3& position, const Quaternion& orientation) {
  for (const PhysicsShape* shape = body.shapes; shape != nullptr; shape = shape->nextOnBody) {
    if (shape->MovedBeyondMargin(position, orientation)) return true;
  }
  return false;
}

}  // namespace

void PushOutFastShapes(PhysicsBody& body, Vector3* position, const Quaternion& orientation) {
  if ((body.flags & PhysicsBody::kFastMoving) == 0 && AnyShapeBeyondMargin(body, *position, orientation)) {
    body.flags |= PhysicsBody::kFastMoving;
  }
  if ((body.flags & PhysicsBody::kFastMoving) == 0) return;
  body.flags &= ~PhysicsBody::kFastMoving;
  const bool alongVelocity = (body.flags & PhysicsBody::kPushAlongVelocity) != 0;
  // A body at rest has no direction to go back along: it is pushed along the surface normal.
  const bool backAlongVelocity = alongVelocity && !phys::NearZero(body.linearVelocity);
  const Vector3 back = backAlongVelocity ? phys::Scale(phys::FastNormal(body.linearVelocity), -1.0f) : Vector3{};
  ShapeSweeper& sweeper = GetShapeSweeper();
  for (PhysicsShape* shape = body.shapes; shape != nullptr; shape = shape->nextOnBody) {
    if (shape->collisionEntry == nullptr) continue;
    // Each push leaves the centre the allowance in front of the surface crossed; the
    // allowance stays the same for the next sweep, so a push never overshoots.
    const float allowance = kSinkAllowance * shape->collisionEntry->radius;
    int pushes = 0;
    while (pushes < kMaxPushesPerShape) {
      ShapeSweepResult result;
      if (!sweeper.SweepShape(*body.world, &result, *shape, *position, orientation, allowance, alongVelocity)) break;
      if (allowance < result.distance) break;
      *position = phys::MulAdd(*position, backAlongVelocity ? back : result.normal, allowance - result.distance);
      ++pushes;
    }
    if (pushes == kMaxPushesPerShape) return;
  }
}

}  // namespace zyn
