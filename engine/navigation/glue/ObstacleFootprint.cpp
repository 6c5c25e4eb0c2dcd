/*
 * Measures an instance's collision shapes into one box and picks a world centre to go with it.
 * ComputeFootprint tries its sources in a fixed order and stops at the first that has something to
 * offer: body shapes, then collected primitives, then the current collision set. Each source has
 * its own adder, because its shapes are placed in a frame of their own, and the adders share the
 * corner and extent helpers at the top. The box gathers corners from shape to shape, so it is
 * emptied before the first one is added.
 */
#include "engine/navigation/glue/ObstacleFootprint.h"

#include <cmath>

#include "engine/collision/CollisionGeomEntry.h"
#include "engine/collision/CollisionPrimRef.h"
#include "engine/collision/CollisionSet.h"
#include "engine/collision/components/CollideBodies.h"
#include "engine/collision/components/CollideComponentArray.h"
#include "engine/collision/components/CollideComponent.h"
#include "engine/collision/geometry/Geom.h"
#include "engine/core/math/MatrixInverse.h"
#include "engine/core/math/Quaternion.h"
#include "engine/instance/Instance.h"
#include "engine/instance/components/NavAgentGlue.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/shapes/PhysicsShape.h"
#include "game/physics/RigidbodyComponent.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "game/physics/collision/CollisionSet.h"

namespace zyn {
namespace {

// The sign picks the side of p; the centre average also uses this as a plain sum, with sign 1.
Vector3 Offset(const Vector3& p, const Vector3& d, float sign) {
  return {p.x + sign * d.x, p.y + sign * d.y, p.z + sign * d.z, 0.0f};
}

Vector3 Grown(const Vector3& v, float by) { return {v.x + by, v.y + by, v.z + by, 0.0f}; }

Vector3 Half(const Vector3& v) { return {v.x * 0.5f, v.y * 0.5f, v.z * 0.5f, 0.0f}; }

// Adds position +- d: two opposite corners only.
void AddOpposite(FootprintBox* box, const Vector3& position, const Vector3& d) {
  // Position (10, 0, 0) with d (2, 3, 4) gives (12, 3, 4) and (8, -3, -4). A rotated d may have
  // negative lanes; adding both signs makes that a mere swap between the two corners.
  box->Add(Offset(position, d, 1.0f));
  box->Add(Offset(position, d, -1.0f));
}

// The rotation's lane-wise absolute value applied to v: the half extents of a turned box.
Vector3 AbsoluteRotate(const Quaternion& rotation, const Vector3& v) {
  Matrix m;
  m.FromQuaternion(rotation);
  Vector3 out{};
  float* lanes[3] = {&out.x, &out.y, &out.z};
  const float in[3] = {v.x, v.y, v.z};
  for (uint32_t column = 0; column < 3; ++column) {
    // Row by column, as the vector is multiplied from the left. The absolute values stop lanes
    // from cancelling: half extents (4, 1, 2) turned 90 degrees about z give (1, 4, 2), and at 45
    // degrees x and y both become about 3.54.
    for (uint32_t row = 0; row < 3; ++row) *lanes[column] += std::fabs(m.m[row][column]) * in[row];
  }
  return out;
}

// A capsule of half length along its rotated z: the axis' absolute extent plus the radius.
Vector3 CapsuleExtent(const Quaternion& rotation, float halfLength, float radius) {
  // With half length 50 and radius 20, an upright capsule gives (20, 20, 70) and one lying along x
  // gives (70, 20, 20).
  const Vector3 axis = QuaternionRotate(rotation, Vector3{0.0f, 0.0f, halfLength, 0.0f});
  return {std::fabs(axis.x) + radius, std::fabs(axis.y) + radius, std::fabs(axis.z) + radius, 0.0f};
}

}  // namespace

void AddBodyShapeBounds(FootprintBox* box, const PhysicsShape& shape) {
  const CollisionGeomEntry* entry = shape.collisionEntry;
  // A shape without a collision entry has no dimensions to read, so it leaves the box as it was.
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

void AddPrimitiveBounds(FootprintBox* box, const CollisionGeomEntry& primitive, const Matrix& worldToLocal) {
  const Vector3& position = primitive.position;
  switch (primitive.type) {
    case kEntryBox: {
      const Vector3 h = QuaternionRotate(primitive.orientation, Half(primitive.size));
      // The corners are built in the world, where the primitive is placed, and only then taken
      // into the local frame; the offset already carries the primitive's own rotation.
      box->Add(TransformPoint(Offset(position, h, 1.0f), worldToLocal));
      box->Add(TransformPoint(Offset(position, h, -1.0f), worldToLocal));
      return;
    }
    case kEntryCapsule:
      AddOpposite(box, TransformPoint(position, worldToLocal),
                  CapsuleExtent(primitive.orientation, primitive.length * 0.5f, primitive.radius));
      return;
    case kEntrySphere:
      AddOpposite(box, TransformPoint(position, worldToLocal),
                  Vector3{primitive.radius, primitive.radius, primitive.radius, 0.0f});
      return;
    default:
      return;
  }
}

void AddGeomBounds(FootprintBox* box, const CollisionPrimRef& geom, float margin) {
  // Tested before the accessors below, which read the geom's data.
  if (geom.data.Get() == nullptr) return;
  const Vector3 centre = PrimitiveCentre(geom);
  const Quaternion rotation = PrimitiveOrientation(geom);
  switch (geom.Kind()) {
    case kPrimSphere: {
      const float r = PrimitiveRadius(geom) + margin;
      AddOpposite(box, centre, Vector3{r, r, r, 0.0f});
      return;
    }
    case kPrimBox:
      AddOpposite(box, centre, Grown(AbsoluteRotate(rotation, Half(PrimitiveBoxDimensions(geom))), margin));
      return;
    case kPrimCapsule: {
      const float r = PrimitiveRadius(geom) + margin;
      const float halfLength = PrimitiveLength(geom) * 0.5f + margin;
      AddOpposite(box, centre, CapsuleExtent(rotation, halfLength, r));
      return;
    }
    case kPrimConvex: {
      const Geom* mesh = ConvexRecordGeom(geom.data.Get());
      if (mesh == nullptr) return;
      Vector3 low, high;
      mesh->GetBounds(&low, &high);
      // A mesh need not be centred on its origin, so its bounds are split into a middle and a half
      // size: x from -10 to 30 gives 10 and 20. The middle turns with the geom as a point, the
      // half size as an extent.
      const Vector3 middle{(low.x + high.x) * 0.5f, (low.y + high.y) * 0.5f, (low.z + high.z) * 0.5f, 0.0f};
      const Vector3 half{(high.x - low.x) * 0.5f, (high.y - low.y) * 0.5f, (high.z - low.z) * 0.5f, 0.0f};
      const Vector3 turned = QuaternionRotate(rotation, middle);
      AddOpposite(box, Offset(centre, turned, 1.0f), AbsoluteRotate(rotation, half));
      return;
    }
    default:
      return;
  }
}

// True means a source was found; shapes of other kinds may still have added nothing. On false the
// box has been emptied and the centre is not written.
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
  CollideComponent* collide = FindCollideComponent(&instance);
  if (collide == nullptr) return false;
  CollisionGeomEntry* primitives[kMaxFootprintPrimitives];
  const uint32_t count =
      GetCollideBodies().CollectGeometries(instance, *collide, primitives, kMaxFootprintPrimitives);
  Matrix world;
  instance.GetWorldMatrix(world);
  if (count != 0) {
    Vector3 sum{};
    // The centre is the plain mean of the primitive positions, whatever their sizes: x at 100, 200
    // and 300 gives 200. The division needs the count test above.
    for (uint32_t i = 0; i < count; ++i) sum = Offset(sum, primitives[i]->position, 1.0f);
    const float share = 1.0f / static_cast<float>(count);
    *centre = {sum.x * share, sum.y * share, sum.z * share, 0.0f};
    Matrix worldToLocal;
    MatrixOrthoInverse(&worldToLocal, world);
    for (uint32_t i = 0; i < count; ++i) AddPrimitiveBounds(box, *primitives[i], worldToLocal);
    return true;
  }
  const CollisionSet* geoms = collide->GetCurrentCollisionSet();
  if (geoms == nullptr || geoms->count == 0) return false;
  *centre = world.GetTranslation();
  // These geoms are in the model's frame already, so no inverse matrix is needed.
  for (uint32_t i = 0; i < geoms->count; ++i) AddGeomBounds(box, geoms->entries[i], 0.0f);
  return true;
}

}  // namespace zyn
