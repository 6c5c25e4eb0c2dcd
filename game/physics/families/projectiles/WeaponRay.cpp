#include "game/physics/families/projectiles/WeaponRay.h"

#include <bit>
#include <cmath>
#include <cstring>

#include "engine/collision/CollisionPrimRef.h"
#include "engine/collision/CollisionWorld.h"
#include "engine/core/math/Matrix.h"
#include "engine/instance/Instance.h"
#include "game/physics/families/projectiles/WeaponRayParts.h"

namespace zyn {

namespace {

/// A direction this close to zero on every axis has no usable heading.
constexpr float kDirectionEpsilon = 6.1e-5f;
/// Row of the world matrix along the instance's back (its forward is the negation).
constexpr int kBackRow = 1;
/// Kind of a struck shape that has an owner record (the body ray's hits and static collision).
constexpr int32_t kShapeHit = RayQuery::kStatic;

Vector3 PointAlong(const Vector3& start, const Vector3& d, float scale) {
  return {start.x + d.x * scale, start.y + d.y * scale, start.z + d.z * scale, 0.0f};
}

/// Bit for bit the same point (a repeated cast to it finds what the first found).
bool SameEnd(const Vector3& a, const Vector3& b) {
  return std::bit_cast<uint32_t>(a.x) == std::bit_cast<uint32_t>(b.x) &&
         std::bit_cast<uint32_t>(a.y) == std::bit_cast<uint32_t>(b.y) &&
         std::bit_cast<uint32_t>(a.z) == std::bit_cast<uint32_t>(b.z);
}

/// The cast that counted: its kind, where it ended and what it struck.
struct LastCast {
  int32_t kind = RayQuery::kNothing;
  Vector3 end = {};
  const void* shape = nullptr;
  const CollisionPrimRef* primitive = nullptr;
  Instance* instance = nullptr;
  const CollisionGeomEntry* entry = nullptr;
};

LastCast CastCollisionWorld(uint32_t mask, const Vector3& start, const Vector3& end, Instance* shooter) {
  RayQuery ray{};
  ray.start = start;
  ray.end = end;
  GetCollisionWorld().RayCastQuery(mask, &ray, shooter);
  LastCast cast;
  cast.kind = ray.kind;
  cast.end = ray.end;
  cast.instance = ray.instance;
  cast.entry = ray.entry;
  if (ray.kind == kShapeHit) {
    cast.shape = ray.staticItem;
  } else {
    cast.primitive = static_cast<const CollisionPrimRef*>(ray.primitive);
  }
  return cast;
}

Vector3 ShooterForward(Instance* shooter) {
  if (shooter == nullptr) return {};
  Matrix world;
  shooter->GetWorldMatrix(world);
  return {-world.m[kBackRow][0], -world.m[kBackRow][1], -world.m[kBackRow][2], 0.0f};
}

Vector3 RayDirection(const Vector3& start, const Vector3& hitPoint, Instance* shooter) {
  Vector3 direction = {hitPoint.x - start.x, hitPoint.y - start.y, hitPoint.z - start.z, 0.0f};
  direction.NormalizeOrZero();
  const bool unusable = std::fabs(direction.x) <= kDirectionEpsilon && std::fabs(direction.y) <= kDirectionEpsilon &&
                        std::fabs(direction.z) <= kDirectionEpsilon;
  return unusable ? ShooterForward(shooter) : direction;
}

void TakePrimitive(const CollisionPrimRef& primitive, Instance& struck, WeaponRayQuery* query) {
  query->group = CollisionPrimRef::GetGroup(primitive);
  query->subGroup = static_cast<uint8_t>(CollisionPrimRef::GetSubGroup(primitive));
  query->primKind = primitive.Kind();
  struck.GetVelocity(query->hitVelocity);
}

void ClassifyStruck(const LastCast& cast, WeaponRayQuery* query, WeaponRayParts& parts) {
  switch (cast.kind) {
    case kShapeHit: {
      const ShapeOwnerInfo info = parts.DescribeShape(cast.shape);
      query->hitShape = cast.shape;
      query->surface = info.surface;
      query->hitOwner = info.owner;
      query->ownerFlags = info.ownerFlags;
      query->hitInstance = {0, 0};
      return;
    }
    case RayQuery::kBox:
    case RayQuery::kSphere:
      if (cast.instance == nullptr) return;
      if (cast.primitive != nullptr) {
        TakePrimitive(*cast.primitive, *cast.instance, query);
        query->surface = CollisionPrimRef::GetSurfaceType(*cast.primitive);
      } else if (RagdollPartHit part; cast.kind == RayQuery::kSphere &&
                                      parts.FindRagdollPart(*cast.instance, cast.entry, &part)) {
        query->group = kWeaponRayRagdollGroup;
        query->subGroup = part.partIndex;
        std::memcpy(query->partRecord, part.partRecord, sizeof query->partRecord);
        query->hitVelocity = part.velocity;
      }
      query->hitInstance = cast.instance->handle;
      return;
    case RayQuery::kCapsule:
      if (cast.instance == nullptr) return;
      if (cast.primitive != nullptr) {
        TakePrimitive(*cast.primitive, *cast.instance, query);
        query->surface = CollisionPrimRef::GetUserValue(*cast.primitive);
      } else {
        query->surface = parts.ObjectSurface(*cast.instance);
      }
      query->hitInstance = cast.instance->handle;
      return;
    default:
      return;
  }
}

void ClearOutputs(WeaponRayQuery* query) {
  query->hitInstance = {0, 0};
  query->hitShape = nullptr;
  query->hitOwner = nullptr;
  query->ownerFlags = -1;
  query->group = kWeaponRayNoPrimitive;
  query->subGroup = kWeaponRayNoPrimitive;
  query->primKind = kWeaponRayNoPrimitive;
  query->surface = 0;
  std::memset(query->partRecord, 0, sizeof query->partRecord);
  query->hitVelocity = {};
}

}  // namespace

uint32_t CastWeaponRay(Instance* shooter, WeaponRayQuery* query) {
  ClearOutputs(query);
  const Vector3 d = {query->end.x - query->start.x, query->end.y - query->start.y, query->end.z - query->start.z,
                     0.0f};
  const float length = d.Length();
  const bool limited = query->maxLength > 0.0f;
  const bool clamped = limited && length > query->maxLength;
  const float reachRatio = limited && !clamped ? length / query->maxLength : 1.0f;
  // A ray of no length (or too short for its reach ratio to be told from 0) has no reach to
  // extend to: cast nothing.
  if (length == 0.0f || reachRatio == 0.0f) {
    query->hitPoint = query->start;
    query->direction = ShooterForward(shooter);
    query->hitRecord = {query->start.x, query->start.y, query->start.z, 0};
    return 0;
  }
  const Vector3 castEnd = clamped ? PointAlong(query->start, d, query->maxLength / length) : query->end;

  WeaponRayParts& parts = WeaponRayPartsSlot().Get();
  LastCast cast;
  BodyRayHit body{};
  if (query->firstPass != 0 &&
      parts.CastBodyRay(query->mask | kBodyRayClass, query->start, castEnd, shooter, &body)) {
    cast.kind = kShapeHit;
    cast.end = body.point;
    cast.shape = body.shape;
  } else {
    cast = CastCollisionWorld(query->mask, query->start, castEnd, shooter);
  }
  if (!clamped && cast.kind == RayQuery::kNothing) {
    query->extendedEnd = query->end;
    const Vector3 extendedEnd = PointAlong(query->start, d, 1.0f / reachRatio);
    // The first cast went through the collision world and found nothing: the very same cast
    // again (a ray already under the extended mask, to the same end) would find the same.
    if (query->mask != kWeaponRayExtendedMask || !SameEnd(extendedEnd, castEnd))
      cast = CastCollisionWorld(kWeaponRayExtendedMask, query->start, extendedEnd, shooter);
  }

  query->hitPoint = cast.end;
  query->direction = RayDirection(query->start, cast.end, shooter);
  query->hitRecord = {cast.end.x, cast.end.y, cast.end.z, static_cast<uint32_t>(cast.kind)};
  ClassifyStruck(cast, query, parts);
  return cast.kind != RayQuery::kNothing ? kWeaponRayHit : 0;
}

}  // namespace zyn
