#pragma once
// The collision part of an object's model data as it is loaded: per model variant its
// segments, and per segment its primitive records of the five kinds (records of one kind
// follow each other at the kind's size). Checked once with ValidateObjectCollisionModels
// before a collide component builds its primitive tables from it.
//
//   const char* why = nullptr;
//   if (!zyn::ValidateObjectCollisionModels(models, section, size, &why)) Log("bad collision: %s\n", why);

#include <cstddef>
#include <cstdint>

#include "engine/core/Ptr32.h"

namespace zyn {

/// Primitive kinds a segment carries, in the order the tables list them.
inline constexpr uint32_t kSegmentPrimKindCount = 5;
inline constexpr uint8_t kSegmentPrimKinds[kSegmentPrimKindCount] = {1, 5, 8, 10, 13};
/// Record size of a kind listed above; 0 for any other kind.
uint32_t SegmentPrimRecordSize(uint8_t kind);

struct CollisionSegmentRecord {
  /// Bit of `flags`: the segment's primitives are not part of the tables.
  static constexpr uint32_t kLeftOut = 0x8;

  uint32_t flags;
  /// Records per kind, in kSegmentPrimKinds order.
  uint16_t counts[kSegmentPrimKindCount];
  uint16_t reserved;
  /// The first record per kind (null when its count is 0).
  Ptr32<uint8_t> records[kSegmentPrimKindCount];
};
static_assert(sizeof(CollisionSegmentRecord) == 36);
static_assert(offsetof(CollisionSegmentRecord, counts) == 4 && offsetof(CollisionSegmentRecord, records) == 16);

struct CollisionModelRecord {
  uint32_t segmentCount;
  Ptr32<CollisionSegmentRecord> segments;
};
static_assert(sizeof(CollisionModelRecord) == 8);

struct ObjectCollisionModels {
  /// The object's model variants (its model count).
  uint32_t modelCount;
  Ptr32<CollisionModelRecord> models;
};
static_assert(sizeof(ObjectCollisionModels) == 8);

/// The most model variants, segments of a model and primitives of one component.
inline constexpr uint32_t kMaxCollisionModels = 16;
inline constexpr uint32_t kMaxCollisionSegments = 256;
inline constexpr uint32_t kMaxComponentPrims = 4096;

/// Objects whose convex geometries are built at one time.
inline constexpr uint32_t kMaxConvexObjects = 512;

/// True when every model, segment and record lies inside the section (`size` bytes from
/// `section`) on a 4-byte boundary, the counts stay within the limits above and every
/// kind-13 record's description tree passes ValidateGeomDesc; until the object's geometries
/// are built its kind-13 records' geometry words must be 0. On false, `reason` (optional)
/// names the first fault.
bool ValidateObjectCollisionModels(const ObjectCollisionModels& models, const void* section, size_t size,
                                   const char** reason);

/// Builds the geometry of every kind-13 record of the object (validated models) into the
/// record, once for all its instances; false (logged) when too many objects hold built
/// geometries (the records then keep none).
bool BuildConvexGeometries(const ObjectCollisionModels& models);
/// Deletes the geometries BuildConvexGeometries put in the object's records and clears their
/// words; for when the object data goes.
void ReleaseConvexGeometries(const ObjectCollisionModels& models);

}  // namespace zyn
