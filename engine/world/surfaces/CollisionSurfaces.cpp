/*
 * Reduces collision records to surface bits and to the class numbers 0, 1 and 2. The kind field
 * decides how the untyped data pointer is cast, so the two must agree. A triangle or body carries
 * a flags word that is masked directly, while a primitive or shape goes through TestSurfaceFlags
 * and yields just 0 or 1. No state is kept between calls.
 */
#include "engine/world/surfaces/CollisionSurfaces.h"

#include <cstring>

#include "engine/world/surfaces/SurfaceFlags.h"

namespace zyn {

namespace {

constexpr uint32_t kTriangleFirstClass = 1u << 6;
constexpr uint32_t kTriangleSecondClass = 1u << 2;
constexpr uint32_t kTriangleBit7 = 1u << 7;
constexpr uint32_t kClassQueryMask = 0x44;
constexpr uint32_t kClassQueryRequest = 0xA00;
constexpr uint32_t kFirstClassBits = 0x840;
constexpr uint32_t kSecondClassBits = 0x204;

/// The offset of the surface word in a shape's material entry by shape kind; -1: none.
int32_t SurfaceWordOffset(int32_t shapeKind) {
  // The offset counts bytes from the start of the material entry; -1 makes QueryFlags answer 0
  // without reading the entry.
  switch (shapeKind) {
    case 0: return 48;
    case 1: return 32;
    case 3: return 0;
    default: return -1;
  }
}

}  // namespace

// `mask` counts for triangles alone and `request` for primitives alone. Triangle flags 0x45 with
// mask 0x44 give 0x44; surface word 0x0400 answers request bit 0x800, so request 0xA00 gives 1.
uint32_t HitFlags(const CollisionHitRecord& hit, uint32_t mask, uint32_t request) {
  if (hit.data == nullptr) return 0;
  if (hit.kind == CollisionHitRecord::kTriangle) return mask & static_cast<const HitTriangle*>(hit.data)->flags;
  if (hit.kind == CollisionHitRecord::kPrimitive)
    return TestSurfaceFlags(static_cast<const HitMaterial*>(hit.data)->surfaceFlags, request) ? 1u : 0u;
  return 0;
}

uint32_t QueryFlags(const CollisionQueryRecord& query, uint32_t mask, uint32_t request) {
  if (query.data == nullptr) return 0;
  if (query.kind == CollisionQueryRecord::kBody) return mask & static_cast<const QueryBody*>(query.data)->flags;
  if (query.kind != CollisionQueryRecord::kShape) return 0;
  const auto& shape = *static_cast<const QueryShape*>(query.data);
  const int32_t offset = SurfaceWordOffset(shape.kind);
  if (offset < 0 || shape.materialEntry == nullptr) return 0;
  uint16_t surface;
  // The copy reads the 16-bit word without needing the byte pointer to be aligned for it.
  std::memcpy(&surface, shape.materialEntry + offset, sizeof surface);
  return TestSurfaceFlags(surface, request) ? 1u : 0u;
}

uint32_t HitSurfaceClass(const CollisionHitRecord& hit) {
  if (hit.kind != CollisionHitRecord::kTriangle || hit.data == nullptr) return 0;
  const uint32_t flags = static_cast<const HitTriangle*>(hit.data)->flags;
  if ((flags & kTriangleFirstClass) != 0) return 1;
  return (flags & kTriangleSecondClass) != 0 ? 2 : 0;
}

// Bit 6 is tested first, so a body with flags 0x44 is class 1 and one with 0x04 is class 2.
uint32_t QuerySurfaceClass(const CollisionQueryRecord& query) {
  const uint32_t a = QueryFlags(query, kClassQueryMask, kClassQueryRequest);
  if ((a & kFirstClassBits) != 0) return 1;
  return (a & kSecondClassBits) != 0 ? 2 : 0;
}

bool HitSurfaceBit7Clear(const CollisionHitRecord& hit) {
  if (hit.kind != CollisionHitRecord::kTriangle || hit.data == nullptr) return true;
  return (static_cast<const HitTriangle*>(hit.data)->flags & kTriangleBit7) == 0;
}

}  // namespace zyn
