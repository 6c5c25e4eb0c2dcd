#pragma once
// Surface tests of the physics client's collision results, for the traversal and player code:
// a hit is a mesh triangle with a flags word or a primitive with a material record; a query
// result is a body with a flags word or a shape whose material entry holds its surface word at
// an offset chosen by the shape's kind. The records are the physics client's; only the words
// read here are modelled.
//
//   if (zyn::HitFlags(hit, 0x40, 0xA00) != 0) ...
//   const uint32_t surface = zyn::QuerySurfaceClass(query);   // 0 plain, 1 or 2

#include <cstdint>

namespace zyn {

struct HitTriangle {
  uint32_t flags;
};
struct HitMaterial {
  uint16_t surfaceFlags;
};
struct CollisionHitRecord {
  static constexpr int32_t kTriangle = 3;  ///< data: HitTriangle
  static constexpr int32_t kPrimitive = 5;  ///< data: HitMaterial
  int32_t kind;
  const void* data;
};

struct QueryBody {
  uint32_t flags;
};
struct QueryShape {
  int32_t kind;                 ///< picks the surface word's offset in the material entry
  const uint8_t* materialEntry;
};
struct CollisionQueryRecord {
  static constexpr int32_t kBody = 1;   ///< data: QueryBody
  static constexpr int32_t kShape = 2;  ///< data: QueryShape
  int32_t kind;
  const void* data;
};

/// Kind 3: mask AND the triangle's flags; kind 5: TestSurfaceFlags of the material's surface
/// word with `request`; else 0.
uint32_t HitFlags(const CollisionHitRecord& hit, uint32_t mask, uint32_t request);
/// Kind 1: mask AND the body's flags; kind 2: TestSurfaceFlags of the shape's surface word with
/// `request` (0 for a shape kind without one); else 0.
uint32_t QueryFlags(const CollisionQueryRecord& query, uint32_t mask, uint32_t request);
/// A triangle's class: 1 with its bit 6, else 2 with its bit 2, else 0; other hits 0.
uint32_t HitSurfaceClass(const CollisionHitRecord& hit);
/// 1 when QueryFlags(query, 0x44, 0xA00) has any of 0x840, 2 when any of 0x204, else 0.
uint32_t QuerySurfaceClass(const CollisionQueryRecord& query);
/// A triangle: its bit 7 is clear; any other hit: true.
bool HitSurfaceBit7Clear(const CollisionHitRecord& hit);

}  // namespace zyn
