#include "engine/navigation/glue/ObstacleFootprint.h"

#include <cmath>

#include "engine/collision/CollisionGeomEntry.h"
#include "engine/core/math/Quaternion.h"
#include "engine/instance/Instance.h"
#include "engine/instance/components/NavAgentGlue.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/shapes/PhysicsShape.h"
#include "game/physics/RigidbodyComponent.h"
#include "game/physics/RigidbodyComponentArray.h"

namespace zyn {
namespace {

Vector3 Offset(const Vector3& p, const Vector3& d, float sign) {
  return {p.x + sign * d.x, p.y + sign * d.y, p.z + sign * d.z, 0.0f};
}

Vector3 Half(const Vector3& v) { return {v.x * 0.5f, v.y * 0.5f, v.z * 0.5f, 0.0f}; }

// Adds position +- d: two opposite corners only.
void AddOpposite(FootprintBox* box, const Vector3& position, const Vector3& d) {
  box->Add(Offset(position, d, 1.0f));
  box->Add(Offset(position, d, -1.0f));
}

// A capsule of half length along its rotated z: the axis' absolute extent plus the radius.
Vector3 CapsuleExtent(const Quaternion& rotation, float halfLength, float radius) {
  const Vector3 axis = QuaternionRotate(rotation, Vector3{0.0f, 0.0f, halfLength, 0.0f});
  return {std::fabs(axis.x) + radius, std::fabs(axis.y) + radius, std::fabs(axis.z) + radius, 0.0f};
}

}  // namespace

void AddBodyShapeBounds(FootprintBox* box, const PhysicsShape& shape) {
  const CollisionGeomEntry* entry = shape.collisionEntry;
  if (entry == nullptr) return;
  const Vector3& position = shape.localPosition;
  switch (entry->type) {
    case kEntryBox:
      AddOpposite(box, position, QuaternionRotate(shape.localOrientation, Half(entry->size)));
      return;
    case kEntryCapsule:
      AddOpposite(box, position, CapsuleExtent(shape.localOrientation, entry->length * 0.5f, entry->radius));
      return;
    case kEntrySphere:
      AddOpposite(box, position, Vector3{entry->radius, entry->radius, entry->radius, 0.0f});
      return;
    default:
      return;
  }
}

bool NavAgentGlue::ComputeFootprint(FootprintBox* box, Vector3* centre, Instance& instance) {
  *box = FootprintBox::Empty();
  const RigidbodyComponent* rigid = FindRigidbodyComponent(&instance);
  const PhysicsBody* body = rigid != nullptr ? rigid->body : nullptr;
  if (body != nullptr && body->shapes != nullptr) {
    body->GetPosition(centre);
    for (const PhysicsShape* shape = body->shapes; shape != nullptr; shape = shape->nextOnBody) {
      AddBodyShapeBounds(box, *shape);
    }
    return true;
  }
  return false;
}

}  // namespace zyn
