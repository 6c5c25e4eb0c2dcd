/*
 * Turns a start and end into a unit direction and a length, then tests that ray against an
 * instance's collision primitives, and against its rigid body's shapes if those gave no hit and no
 * surface filter is set. Primitives are stored relative to a segment and are first placed with its
 * matrix, while body shapes supply their own world pose. Both routes fill the same caller-owned
 * array in the order the shapes are met, not by distance, so a caller wanting the nearest hit must
 * compare distances.
 */
#include "game/ui/utilities/InstanceRayCast.h"

#include <cmath>

#include "engine/collision/CollisionPrimRef.h"
#include "engine/collision/CollisionSet.h"
#include "engine/collision/components/CollideComponent.h"
#include "engine/collision/components/CollideComponentArray.h"
#include "engine/collision/rays/RayTests.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/math/Quaternion.h"
#include "engine/instance/componentcore/TransformComponent.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/shapes/PhysicsShape.h"
#include "game/physics/RigidbodyComponent.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "game/physics/collision/CollisionSet.h"

namespace zyn {
namespace {

/// The world matrix of a primitive's segment: the pose's segment, else the root; identity
/// without matrices.
Matrix SegmentWorld(const Instance& instance, uint8_t segment) {
  // Identity stays when there are no matrices, so segment coordinates are then used as world
  // coordinates. With a matrixCount of 20, segment 19 uses its own matrix and segment 20 falls
  // back to the root.
  Matrix world;
  world.SetIdentity();
  const TransformComponent* transform = TransformComponent::Of(&instance);
  if (transform == nullptr || transform->current == nullptr) return world;
  if (segment < transform->matrixCount)
    world = transform->current[segment];
  else if (const Matrix* root = transform->RootMatrix())
    world = *root;
  return world;
}

Vector3 ScaledAdd(const Vector3& a, const Vector3& d, float s) {
  return Vector3{a.x + d.x * s, a.y + d.y * s, a.z + d.z * s, 0.0f};
}

/// The ray's hit parameter against one primitive (placed by the segment matrix), with its normal.
bool HitPrimitive(const CollisionPrimRef& prim, const Matrix& segment, const Vector3& start, const Vector3& direction,
                  float* t, Vector3* normal) {
  // The stored centre is in segment space and must be brought into world space, where the ray is.
  Vector3 centre = TransformPoint(PrimitiveCentre(prim), segment);
  switch (prim.Kind()) {
    case kPrimSphere:
      return RaySphere(t, normal, start, direction, centre, PrimitiveRadius(prim)) != kRayMiss;
    case kPrimBox: {
      Quaternion placed, frame;
      frame.FromMatrix(segment);
      QuaternionMultiply(&placed, frame, PrimitiveOrientation(prim));
      const Vector3 size = PrimitiveBoxDimensions(prim);
      // RotatedBox is given half extents: stored dimensions of 2, 4 and 6 become 1, 2 and 3.
      const RotatedBox box{centre, Vector3{size.x * 0.5f, size.y * 0.5f, size.z * 0.5f, 0.0f}, placed};
      return RayOrientedBox(t, normal, start, direction, box) != kRayMiss;
    }
    case kPrimCapsule: {
      // A segment of the stored length along the primitive's z axis, with its radius.
      Matrix axes;
      axes.FromQuaternion(PrimitiveOrientation(prim));
      // The third row of the rotation is the primitive's z axis. It is a direction, so it goes
      // through TransformVector; a point transform would add the segment's translation.
      const Vector3 along = TransformVector(Vector3{axes.m[2][0], axes.m[2][1], axes.m[2][2], 0.0f}, segment);
      // The end points lie half the length either side of the centre: a length of 6 puts them at
      // -3 and +3 along the axis.
      const float half = PrimitiveLength(prim) * 0.5f;
      return RayCapsule(t, normal, start, direction, ScaledAdd(centre, along, -half), ScaledAdd(centre, along, half),
                        PrimitiveRadius(prim)) != kRayMiss;
    }
    default:
      return false;
  }
}

/// The ray's hit parameter against one shape of a body, at its world pose, with its normal.
bool HitBodyShape(const PhysicsShape& shape, const Vector3& start, const Vector3& direction, float* t, Vector3* normal) {
  const CollisionGeomEntry* entry = shape.collisionEntry;
  if (entry == nullptr) return false;
  Vector3 centre;
  Quaternion orientation;
  shape.GetWorldPose(&centre, &orientation);
  switch (entry->type) {
    case kEntrySphere:
      return RaySphere(t, normal, start, direction, centre, entry->radius) != kRayMiss;
    case kEntryBox: {
      const Vector3 half{entry->size.x * 0.5f, entry->size.y * 0.5f, entry->size.z * 0.5f, 0.0f};
      return RayOrientedBox(t, normal, start, direction, RotatedBox{centre, half, orientation}) != kRayMiss;
    }
    case kEntryCapsule: {
      // The half length is already part of this vector, so the ends are the centre plus and minus
      // it, with factors of 1.
      const Vector3 along = QuaternionRotate(orientation, Vector3{0.0f, 0.0f, entry->length * 0.5f, 0.0f});
      return RayCapsule(t, normal, start, direction, ScaledAdd(centre, along, -1.0f), ScaledAdd(centre, along, 1.0f),
                        entry->radius) != kRayMiss;
    }
    default:
      return false;
  }
}

/// The shapes of the instance's rigid body, for an instance whose collide component gave no hit.
uint32_t RayCastBodyShapes(InstanceRayHit* hits, uint32_t maximum, const Vector3& start, const Vector3& direction,
                           float length, Instance& instance) {
  const RigidbodyComponent* rigid = FindRigidbodyComponent(&instance);
  if (rigid == nullptr || rigid->body == nullptr) return 0;
  uint32_t count = 0;
  for (const PhysicsShape* shape = rigid->body->shapes; shape != nullptr && count < maximum; shape = shape->nextOnBody) {
    float t = length;
    Vector3 normal{};
    if (!HitBodyShape(*shape, start, direction, &t, &normal)) continue;
    // A body shape has no collision primitive behind it, so the pointer is null and readers must
    // test it before use.
    hits[count++] = InstanceRayHit{ScaledAdd(start, direction, t), normal, t, nullptr, InstanceRayHit::kPrimitiveHit};
  }
  return count;
}

}  // namespace

uint32_t RayCastInstanceCollision(InstanceRayHit* hits, uint32_t maximum, const Vector3& start, const Vector3& end,
                                  Instance& instance, bool surfaceFilter) {
  const Vector3 span{end.x - start.x, end.y - start.y, end.z - start.z, 0.0f};
  const float length = span.Length();
  // The negated comparison also rejects a NaN length, and a length of zero would divide by zero
  // below.
  if (!(length > 0.0f) || hits == nullptr || maximum == 0) return 0;
  const Vector3 direction{span.x / length, span.y / length, span.z / length, 0.0f};
  const CollideComponent* collide = FindCollideComponent(&instance);
  const CollisionSet* set = collide != nullptr ? collide->GetCurrentCollisionSet() : nullptr;
  uint32_t count = 0;
  for (uint32_t i = 0; set != nullptr && i < set->count && count < maximum; ++i) {
    const CollisionPrimRef& prim = set->entries[i];
    // An entry without data is skipped before its surface type or shape is read.
    if (prim.data.Get() == nullptr) continue;
    if (surfaceFilter) {
      const uint8_t surface = CollisionPrimRef::GetSurfaceType(prim);
      if (surface != kRaySurfaceA && surface != kRaySurfaceB) continue;
    }
    // With a unit direction, t is a distance: from (0, 0, 0) to (0, 0, 10) the length is 10, and a
    // t of 4 gives the point (0, 0, 4).
    float t = length;
    Vector3 normal{};
    if (!HitPrimitive(prim, SegmentWorld(instance, prim.segment), start, direction, &t, &normal)) continue;
    // The hit points at the entry in the collision set and does not own it, so it must not be used
    // after the set is gone.
    hits[count++] = InstanceRayHit{ScaledAdd(start, direction, t), normal, t, &prim, InstanceRayHit::kPrimitiveHit};
  }
  // A body's shapes carry no surface type, so a filtered ray does not see them.
  if (count == 0 && !surfaceFilter) count = RayCastBodyShapes(hits, maximum, start, direction, length, instance);
  return count;
}

}  // namespace zyn
