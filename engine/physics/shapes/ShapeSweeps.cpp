#include "engine/physics/shapes/ShapeSweeps.h"

#include <algorithm>
#include <cmath>

#include "engine/collision/broadphase/BroadPhase.h"
#include "engine/collision/CollisionGeomEntry.h"
#include "engine/collision/CollisionModel.h"
#include "engine/collision/CollisionWorld.h"
#include "engine/collision/rays/RayHit.h"
#include "engine/collision/geometry/SegmentQueries.h"
#include "engine/collision/broadphase/StaticItemCasts.h"
#include "engine/physics/BodiesJoined.h"
#include "engine/physics/contacts/ContactPoint.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsMath.h"
#include "engine/physics/shapes/PhysicsShape.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/contacts/StaticContacts.h"
#include "engine/physics/WorldQueryFilters.h"

namespace zyn {
namespace {

/// Model flag word: the item's collision is switched off.
constexpr uint32_t kSweepModelDisabled = 0x2;
/// Model filter word: the item is left out of sweeps.
constexpr uint32_t kSweepModelSkipped = 0x40;
/// Every triangle layer stops a swept shape.
constexpr uint8_t kSweepLayers = 0xff;

/// The nearest crossing found so far.
struct SweepCrossing {
  Vector3 point{};
  Vector3 normal{};
  float distance = kMaxFloat;
  StaticCollisionItem* item = nullptr;
  const MeshTriangle* triangle = nullptr;
};

/// What one sweep knows: the old and new centres, the direction and the far end.
struct SweepSegment {
  Vector3 start;
  Vector3 end;
  Vector3 direction;
  Vector3 farEnd;
  bool alongVelocity;

  /// The new centre's distance in front of a surface crossed at `point` with `normal`.
  float DistanceInFront(const Vector3& point, const Vector3& normal) const {
    const Vector3 away = phys::Sub(end, point);
    return alongVelocity ? -Dot3(away, direction) : Dot3(away, normal);
  }
};

bool ItemTakesSweeps(const StaticCollisionItem& item) {
  const CollisionModel* model = item.model;
  return model != nullptr && (model->flags & kSweepModelDisabled) == 0 && (model->filterFlags & kSweepModelSkipped) == 0;
}

void SweepStatic(PhysicsWorld& world, PhysicsShape& shape, const SweepSegment& segment, SweepCrossing* best) {
  Aabb box;
  box.Assign(phys::Vec(std::min(segment.start.x, segment.farEnd.x), std::min(segment.start.y, segment.farEnd.y),
                       std::min(segment.start.z, segment.farEnd.z)),
             phys::Vec(std::max(segment.start.x, segment.farEnd.x), std::max(segment.start.y, segment.farEnd.y),
                       std::max(segment.start.z, segment.farEnd.z)));
  StaticCollisionItem* items[kStaticItemQuery];
  const uint32_t count = world.Collision().GetBroadPhase().QueryStatic(box, items, kStaticItemQuery);
  const PairFilterFunction filter = world.GetPairFilter(0, shape.collisionClass);
  for (uint32_t i = 0; i < count; ++i) {
    StaticCollisionItem& item = *items[i];
    if (!ItemTakesSweeps(item)) continue;
    if (filter != nullptr && !filter(0, nullptr, &shape)) continue;
    Vector3 point, normal;
    const MeshTriangle* triangle =
        StaticCollisionItem::RayCast(item, &point, &normal, nullptr, segment.start, segment.farEnd, kSweepLayers);
    if (triangle == nullptr) continue;
    const float distance = segment.DistanceInFront(point, normal);
    if (distance >= best->distance) continue;
    *best = SweepCrossing{point, normal, distance, &item, triangle};
  }
}

/// The box the shape covers on its way from the old centre to the far end.
Aabb SweptBox(const PhysicsShape& shape, const SweepSegment& segment) {
  const float r = shape.collisionEntry->radius;
  Aabb box;
  box.Assign(phys::Vec(std::min(segment.start.x, segment.farEnd.x) - r, std::min(segment.start.y, segment.farEnd.y) - r,
                       std::min(segment.start.z, segment.farEnd.z) - r),
             phys::Vec(std::max(segment.start.x, segment.farEnd.x) + r, std::max(segment.start.y, segment.farEnd.y) + r,
                       std::max(segment.start.z, segment.farEnd.z) + r));
  return box;
}

/// The shapes across the segment: every shape with `bodilessOnly` clear, else only the
/// body-less shapes of the static world.
bool SweepDynamic(PhysicsWorld& world, PhysicsShape& shape, const SweepSegment& segment, bool bodilessOnly,
                  SweepCrossing* best, PhysicsShape** other) {
  SweepPairContext context{&world, &shape, SweptBox(shape, segment), bodilessOnly};
  CollisionWorld& collision = world.Collision();
  DynamicSegmentFilter filter;
  filter.acceptEntry = collision.GetEntryFilter();
  filter.acceptUser = &SweepPairFilter;
  filter.userWord = &context;
  RayHit hit{};
  if (!QueryDynamicSegment(collision.GetBroadPhase(), collision.Entries(), &hit, segment.start, segment.farEnd, filter,
                           nullptr)) {
    return false;
  }
  const float distance = segment.DistanceInFront(hit.point, hit.normal);
  if (distance >= best->distance) return false;
  *best = SweepCrossing{hit.point, hit.normal, distance, nullptr, nullptr};
  *other = static_cast<PhysicsShape*>(hit.entry->owner);
  return true;
}

/// The crossing as the contact record the class handlers read; the caller names the other side.
ContactPoint CrossingContact(PhysicsShape& shape, const SweepCrossing& crossing) {
  ContactPoint contact{};
  contact.position = crossing.point;
  contact.normal = crossing.normal;
  contact.separation = -std::fabs(crossing.distance);
  contact.feature = kPrimitiveFeature;
  contact.bodyB = shape.body;
  contact.shape2 = &shape;
  contact.solverSlot = -1;
  if (shape.body != nullptr) shape.body->GetPointVelocity(&contact.relativeVelocity, crossing.point);
  return contact;
}

/// Runs the handler with the body marked as reporting a sweep; true when it lets the crossing stand.
bool Report(PairContactHandler handler, PhysicsBody* body, ContactPoint* contact) {
  if (body != nullptr) body->flags |= PhysicsBody::kSweepReporting;
  const bool stands = handler(contact, 1);
  if (body != nullptr) body->flags &= ~PhysicsBody::kSweepReporting;
  return stands;
}

}  // namespace

bool SweepShape(PhysicsWorld& world, ShapeSweepResult* result, PhysicsShape& shape, const Vector3& position,
                const Quaternion& orientation, float radius, bool alongVelocity) {
  const CollisionGeomEntry* entry = shape.collisionEntry;
  if (entry == nullptr) return false;
  SweepSegment segment{};
  segment.start = entry->position;
  segment.end = phys::Add(position, QuaternionRotate(orientation, shape.localPosition));
  segment.direction = phys::Sub(segment.end, segment.start);
  if (!segment.direction.IsNormalizable()) return false;
  segment.direction.NormalizeOrZero();
  segment.farEnd = phys::MulAdd(segment.end, segment.direction, radius);
  segment.alongVelocity = alongVelocity;

  SweepCrossing crossing;
  constexpr uint8_t kStaticSweeps = CollisionGeomEntry::kSweptStatic | CollisionGeomEntry::kSweptStaticToo;
  const bool sweepsStatic = (entry->flags & kStaticSweeps) != 0 && !BodiesJoined(shape.body, nullptr);
  const bool sweepsDynamic = (entry->flags & CollisionGeomEntry::kSweptDynamic) != 0;
  if (sweepsStatic) SweepStatic(world, shape, segment, &crossing);
  // The static world is its items and its body-less shapes (a ground box, an instance's
  // fixed primitives): a shape swept against it meets both, or it tunnels through the latter.
  PhysicsShape* other = nullptr;
  if ((sweepsDynamic || sweepsStatic) && SweepDynamic(world, shape, segment, !sweepsDynamic, &crossing, &other)) {
    result->normal = crossing.normal;
    result->distance = crossing.distance;
    const PairContactHandler handler = world.GetPairContactHandler(other->collisionClass, shape.collisionClass);
    if (handler != nullptr) {
      ContactPoint contact = CrossingContact(shape, crossing);
      contact.bodyA = other->body;
      contact.shape1 = other;
      Report(handler, shape.body, &contact);
    }
    return true;
  }
  if (crossing.item == nullptr) return false;
  result->normal = crossing.normal;
  result->distance = crossing.distance;
  const PairContactHandler handler = world.GetPairContactHandler(0, shape.collisionClass);
  if (handler == nullptr) return true;
  ContactPoint contact = CrossingContact(shape, crossing);
  contact.staticItem = crossing.item;
  contact.feature = static_cast<uint32_t>(crossing.triangle - crossing.item->model->triangles.Get());
  return Report(handler, shape.body, &contact);
}

}  // namespace zyn
