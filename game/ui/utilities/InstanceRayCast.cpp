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
#include "game/physics/collision/CollisionSet.h"

namespace zyn {
namespace {

/// The world matrix of a primitive's segment: the pose's segment, else the root; identity
/// without matrices.
Matrix SegmentWorld(const Instance& instance, uint8_t segment) {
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
  Vector3 centre = TransformPoint(PrimitiveCentre(prim), segment);
  switch (prim.Kind()) {
    case kPrimSphere:
      return RaySphere(t, normal, start, direction, centre, PrimitiveRadius(prim)) != kRayMiss;
    case kPrimBox: {
      Quaternion placed, frame;
      frame.FromMatrix(segment);
      QuaternionMultiply(&placed, frame, PrimitiveOrientation(prim));
      const Vector3 size = PrimitiveBoxDimensions(prim);
      const RotatedBox box{centre, Vector3{size.x * 0.5f, size.y * 0.5f, size.z * 0.5f, 0.0f}, placed};
      return RayOrientedBox(t, normal, start, direction, box) != kRayMiss;
    }
    case kPrimCapsule: {
      // A segment of the stored length along the primitive's z axis, with its radius.
      Matrix axes;
      axes.FromQuaternion(PrimitiveOrientation(prim));
      const Vector3 along = TransformVector(Vector3{axes.m[2][0], axes.m[2][1], axes.m[2][2], 0.0f}, segment);
      const float half = PrimitiveLength(prim) * 0.5f;
      return RayCapsule(t, normal, start, direction, ScaledAdd(centre, along, -half), ScaledAdd(centre, along, half),
                        PrimitiveRadius(prim)) != kRayMiss;
    }
    default:
      return false;
  }
}

}  // namespace

uint32_t RayCastInstanceCollision(InstanceRayHit* hits, uint32_t maximum, const Vector3& start, const Vector3& end,
                                  Instance& instance, bool surfaceFilter) {
  const Vector3 span{end.x - start.x, end.y - start.y, end.z - start.z, 0.0f};
  const float length = span.Length();
  const CollideComponent* collide = FindCollideComponent(&instance);
  const CollisionSet* set = collide != nullptr ? collide->GetCurrentCollisionSet() : nullptr;
  if (set == nullptr || !(length > 0.0f) || hits == nullptr) return 0;
  const Vector3 direction{span.x / length, span.y / length, span.z / length, 0.0f};
  uint32_t count = 0;
  for (uint32_t i = 0; i < set->count && count < maximum; ++i) {
    const CollisionPrimRef& prim = set->entries[i];
    if (prim.data.Get() == nullptr) continue;
    if (surfaceFilter) {
      const uint8_t surface = CollisionPrimRef::GetSurfaceType(prim);
      if (surface != kRaySurfaceA && surface != kRaySurfaceB) continue;
    }
    float t = length;
    Vector3 normal{};
    if (!HitPrimitive(prim, SegmentWorld(instance, prim.segment), start, direction, &t, &normal)) continue;
    hits[count++] = InstanceRayHit{ScaledAdd(start, direction, t), normal, t, &prim, InstanceRayHit::kPrimitiveHit};
  }
  return count;
}

}  // namespace zyn
