#include "game/components/projectiles/ProjectileSurface.h"

#include "engine/collision/CollisionPrimRef.h"

namespace zyn {

namespace {

// Offset of the rope byte in each kind's record (the tough-pull byte follows); every offset
// lies inside its kind's record size.
constexpr uint32_t kSphereRopeByte = 38;
constexpr uint32_t kBoxRopeByte = 70;
constexpr uint32_t kCapsuleRopeByte = 58;
constexpr uint32_t kConvexRopeByte = 106;
static_assert(kSphereRopeByte + 1 < kSphereRecordSize && kBoxRopeByte + 1 < kBoxRecordSize &&
              kCapsuleRopeByte + 1 < kCapsuleRecordSize && kConvexRopeByte + 1 < kConvexRecordSize);

}  // namespace

PrimitiveSurface PrimitiveSurfaceOf(const CollisionPrimRef* primitive) {
  if (primitive == nullptr || primitive->data.Get() == nullptr) return {};
  uint32_t at = 0;
  switch (primitive->Kind()) {
    case kPrimSphere: at = kSphereRopeByte; break;
    case kPrimBox: at = kBoxRopeByte; break;
    case kPrimCapsule: at = kCapsuleRopeByte; break;
    case kPrimConvex: at = kConvexRopeByte; break;
    default: return {};
  }
  const uint8_t* record = primitive->data.Get();
  return {record[at], record[at + 1]};
}

}  // namespace zyn
