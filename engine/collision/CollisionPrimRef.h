#pragma once
// An 8-byte reference to one collision primitive of an instance's model (sphere, box,
// capsule, marker or convex geometry record), as primitive tables, ray hits and contacts
// carry it. A reference reads its record's surface type, group, sub-group and user value,
// and may own a private, writable copy of the record (bit 7 of the kind byte).
//
//   zyn::CollisionPrimRef ref = table[i];
//   uint8_t surface = zyn::CollisionPrimRef::GetSurfaceType(ref);
//   if (zyn::CollisionPrimRef::MakeOwned(ref)) zyn::CollisionPrimRef::SetUserValue(ref, 7);
//   zyn::CollisionPrimRef::ReleaseOwned(ref);

#include <cstddef>
#include <cstdint>

#include "engine/core/Ptr32.h"

namespace zyn {

class Geom;
struct GeomDesc;

enum PrimKind : uint8_t {
  kPrimSphere = 1,
  kPrimStaticWorld = 3,
  kPrimBox = 5,
  kPrimMarker = 8,
  kPrimCapsule = 10,
  kPrimConvex = 13,
};

/// Stored sizes of the primitive records.
inline constexpr uint32_t kSphereRecordSize = 40;
inline constexpr uint32_t kBoxRecordSize = 80;
inline constexpr uint32_t kCapsuleRecordSize = 64;
inline constexpr uint32_t kConvexRecordSize = 128;
inline constexpr uint32_t kMarkerRecordSize = 32;
/// In a convex (kind-13) record: the root description and the geometry built from it.
inline constexpr uint32_t kConvexRecordDescOffset = 108;
inline constexpr uint32_t kConvexRecordGeomOffset = 112;
/// In a marker record: its id and its key (16-bit each).
inline constexpr uint32_t kMarkerIdOffset = 4;
inline constexpr uint32_t kMarkerKeyOffset = 6;

struct CollisionPrimRef {
  uint8_t tag0;
  uint8_t tag1;
  /// Bits 0-6 the primitive kind; bit 7 set when `data` is an owned copy.
  uint8_t kindAndOwned;
  /// The model segment the primitive belongs to.
  uint8_t segment;
  Ptr32<uint8_t> data;

  static constexpr uint8_t kOwnedBit = 0x80;
  static constexpr uint8_t kKindMask = 0x7f;

  /// Bit 0 of the first tag byte: the primitive takes part in contacts.
  static constexpr uint8_t kEnabledBit = 0x01;

  uint8_t Kind() const { return kindAndOwned & kKindMask; }
  bool IsEnabled() const { return (tag0 & kEnabledBit) != 0; }
  void SetEnabled(bool enable) {
    tag0 = static_cast<uint8_t>(enable ? tag0 | kEnabledBit : tag0 & ~kEnabledBit);
  }
  bool IsOwned() const { return (kindAndOwned & kOwnedBit) != 0; }

  /// The surface type byte; 0 for kinds without one.
  static uint8_t GetSurfaceType(const CollisionPrimRef& ref);
  /// The group byte; 0 for kinds without one.
  static uint8_t GetGroup(const CollisionPrimRef& ref);
  /// The sub-group byte; -1 for kinds without one.
  static int32_t GetSubGroup(const CollisionPrimRef& ref);
  /// The 32-bit user value; 0 for kinds without one.
  static uint32_t GetUserValue(const CollisionPrimRef& ref);
  /// The user value's address; null for kinds without one.
  static uint8_t* GetUserValueAddress(const CollisionPrimRef& ref);
  /// Mode byte 0 or 1 (read by the dynamic ray filter); 0 for kinds without one.
  static uint8_t GetMode(const CollisionPrimRef& ref, int index);
  /// Write the third / fourth mode byte or the user value of an owned copy; false (nothing
  /// written) for a shared record or a kind without the field.
  static bool SetModeA(CollisionPrimRef& ref, uint8_t value);
  static bool SetModeB(CollisionPrimRef& ref, uint8_t value);
  static bool SetUserValue(CollisionPrimRef& ref, uint32_t value);
  /// Points a shared reference of the four kinds at a new copy of its record and sets bit 7;
  /// true when the reference is owned afterwards. When the copy cannot be had the reference
  /// keeps the shared record and bit 7 stays clear.
  static bool MakeOwned(CollisionPrimRef& ref);
  /// Frees an owned copy and clears bit 7 (the pointer is left as it is).
  static void ReleaseOwned(CollisionPrimRef& ref);
  /// True when kind is 1, 5, 10 or 13 and equals wanted.
  static bool IsKind(uint8_t kind, uint8_t wanted);
};

static_assert(sizeof(CollisionPrimRef) == 8);
static_assert(offsetof(CollisionPrimRef, data) == 4);

/// The description root of a convex (kind-13) record.
GeomDesc* ConvexRecordDesc(const uint8_t* record);
/// The geometry a convex record keeps; null before it is built.
Geom* ConvexRecordGeom(const uint8_t* record);
void SetConvexRecordGeom(uint8_t* record, Geom* geom);

}  // namespace zyn
