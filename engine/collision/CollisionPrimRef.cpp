/*
 * Reads and writes fields of primitive records through byte offsets chosen by the reference's
 * kind. The accessors go through ReadableLayout, which yields null for null data or a kind without
 * these fields, and the setters through WritableLayout, which also demands an owned copy.
 * MakeOwned therefore has to succeed before a setter can change anything, and ReleaseOwned ends
 * that state.
 */
#include "engine/collision/CollisionPrimRef.h"

#include <cstring>
#include <new>

#include "engine/collision/geometry/Geom.h"

namespace zyn {
namespace {

/// Where the fields sit in the four kinds of record that have them.
struct PrimLayout {
  uint32_t size;
  uint32_t surfaceType;
  uint32_t group;
  uint32_t subGroup;
  uint32_t modes;
  uint32_t userValue;
};

// The kind must come without the owned bit. A kind byte of 0x85 is an owned box: Kind() gives 5,
// which finds the box layout, while 0x85 itself finds none.
const PrimLayout* LayoutOf(uint8_t kind) {
  static constexpr PrimLayout kSphere = {kSphereRecordSize, 2, 3, 4, 36, 28};
  static constexpr PrimLayout kBox = {kBoxRecordSize, 50, 51, 52, 68, 60};
  static constexpr PrimLayout kCapsule = {kCapsuleRecordSize, 34, 35, 36, 56, 48};
  static constexpr PrimLayout kConvex = {kConvexRecordSize, 86, 87, 88, 104, 96};
  switch (kind) {
    case kPrimSphere:
      return &kSphere;
    case kPrimBox:
      return &kBox;
    case kPrimCapsule:
      return &kCapsule;
    case kPrimConvex:
      return &kConvex;
    default:
      return nullptr;
  }
}

const PrimLayout* ReadableLayout(const CollisionPrimRef& ref) {
  return ref.data.Get() != nullptr ? LayoutOf(ref.Kind()) : nullptr;
}

// Shared records may be seen through other references, so only an owned copy is writable.
const PrimLayout* WritableLayout(const CollisionPrimRef& ref) { return ref.IsOwned() ? ReadableLayout(ref) : nullptr; }

}  // namespace

uint8_t CollisionPrimRef::GetSurfaceType(const CollisionPrimRef& ref) {
  const PrimLayout* layout = ReadableLayout(ref);
  return layout ? ref.data.Get()[layout->surfaceType] : 0;
}

uint8_t CollisionPrimRef::GetGroup(const CollisionPrimRef& ref) {
  const PrimLayout* layout = ReadableLayout(ref);
  return layout ? ref.data.Get()[layout->group] : 0;
}

int32_t CollisionPrimRef::GetSubGroup(const CollisionPrimRef& ref) {
  const PrimLayout* layout = ReadableLayout(ref);
  return layout ? ref.data.Get()[layout->subGroup] : -1;
}

// The four bytes are copied out, so the record address needs no particular alignment.
uint32_t CollisionPrimRef::GetUserValue(const CollisionPrimRef& ref) {
  const uint8_t* at = GetUserValueAddress(ref);
  uint32_t value = 0;
  if (at != nullptr) std::memcpy(&value, at, sizeof value);
  return value;
}

uint8_t* CollisionPrimRef::GetUserValueAddress(const CollisionPrimRef& ref) {
  const PrimLayout* layout = ReadableLayout(ref);
  return layout ? ref.data.Get() + layout->userValue : nullptr;
}

// The index is added to the offset unchecked, so callers must keep to the mode bytes. A sphere's
// lie at 36 to 39, the last four of its 40 bytes.
uint8_t CollisionPrimRef::GetMode(const CollisionPrimRef& ref, int index) {
  const PrimLayout* layout = ReadableLayout(ref);
  return layout ? ref.data.Get()[layout->modes + index] : 0;
}

bool CollisionPrimRef::SetModeA(CollisionPrimRef& ref, uint8_t value) {
  const PrimLayout* layout = WritableLayout(ref);
  if (layout == nullptr) return false;
  ref.data.Get()[layout->modes + 2] = value;
  return true;
}

bool CollisionPrimRef::SetModeB(CollisionPrimRef& ref, uint8_t value) {
  const PrimLayout* layout = WritableLayout(ref);
  if (layout == nullptr) return false;
  ref.data.Get()[layout->modes + 3] = value;
  return true;
}

bool CollisionPrimRef::SetUserValue(CollisionPrimRef& ref, uint32_t value) {
  const PrimLayout* layout = WritableLayout(ref);
  if (layout == nullptr) return false;
  std::memcpy(ref.data.Get() + layout->userValue, &value, sizeof value);
  return true;
}

// The copy is byte for byte. A convex copy thus carries the same description and geometry words as
// the shared record, and both refer to the same objects. The reference changes only after the
// allocation has succeeded.
bool CollisionPrimRef::MakeOwned(CollisionPrimRef& ref) {
  if (ref.IsOwned()) return true;
  const PrimLayout* layout = ReadableLayout(ref);
  if (layout == nullptr) return false;
  auto* copy = new (std::nothrow) uint8_t[layout->size];
  if (copy == nullptr) return false;
  std::memcpy(copy, ref.data.Get(), layout->size);
  ref.data = copy;
  ref.kindAndOwned |= kOwnedBit;
  return true;
}

// Copying an owned reference also copies its bit, so just one of the copies may be released. Give
// the reference a new record before reading through it again.
void CollisionPrimRef::ReleaseOwned(CollisionPrimRef& ref) {
  if (!ref.IsOwned() || LayoutOf(ref.Kind()) == nullptr) return;
  delete[] ref.data.Get();
  ref.kindAndOwned &= kKindMask;
}

// Not a plain comparison: two marker kinds (8 and 8) give false, because markers have no layout
// here.
bool CollisionPrimRef::IsKind(uint8_t kind, uint8_t wanted) { return LayoutOf(kind) != nullptr && kind == wanted; }

// Neither kind nor length is checked; the caller must pass a whole convex record.
GeomDesc* ConvexRecordDesc(const uint8_t* record) {
  uint32_t word;
  std::memcpy(&word, record + kConvexRecordDescOffset, sizeof word);
  return Ptr32<GeomDesc>::FromWord(word).Get();
}

Geom* ConvexRecordGeom(const uint8_t* record) {
  uint32_t word;
  std::memcpy(&word, record + kConvexRecordGeomOffset, sizeof word);
  return Ptr32<Geom>::FromWord(word).Get();
}

// Replaces the word alone; a geometry stored there before is not freed.
void SetConvexRecordGeom(uint8_t* record, Geom* geom) {
  const uint32_t word = Ptr32<Geom>(geom).Word();
  std::memcpy(record + kConvexRecordGeomOffset, &word, sizeof word);
}

}  // namespace zyn
