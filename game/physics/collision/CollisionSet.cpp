/*
 * Reads shape and mass data out of raw collision primitive records, whose layout depends on the
 * primitive's kind. Each record reader first asks Readable, which demands data and one of the four
 * body kinds, then picks the field's byte offset by kind and copies the bytes out. A record that
 * fails the check gives a neutral answer such as zero, false or the identity, so callers can ask
 * about any primitive. Nothing is cached or written back.
 */
#include "game/physics/collision/CollisionSet.h"

#include <cstring>

namespace zyn {

namespace {

// Copying the bytes keeps the read valid for fields that are not aligned for their type and avoids
// aliasing a byte record as T. There is no check here, so the caller must have passed Readable
// first.
template <typename T>
T ReadField(const CollisionPrimRef& prim, uint32_t offset) {
  T value;
  std::memcpy(&value, prim.data.Get() + offset, sizeof(T));
  return value;
}

// Takes 16 bytes but keeps three floats; the fourth lane is replaced by 0, so whatever the record
// holds there never reaches the maths.
Vector3 ReadVector(const CollisionPrimRef& prim, uint32_t offset) {
  float lanes[4];
  std::memcpy(lanes, prim.data.Get() + offset, sizeof(lanes));
  return Vector3{lanes[0], lanes[1], lanes[2], 0.0f};
}

// The marker byte's offset; -1 for kinds the client does not read.
int32_t MarkerOffset(uint8_t kind) {
  switch (kind) {
    case kPrimSphere: return sphere_record::kMarker;
    case kPrimBox: return box_record::kMarker;
    case kPrimCapsule: return capsule_record::kMarker;
    case kPrimConvex: return convex_record::kMarker;
    default: return -1;
  }
}

// The readers below lean on this: after it passes, the kind is one of four, so a default branch
// can stand for the convex mesh.
bool Readable(const CollisionPrimRef& prim) { return prim.data.Get() != nullptr && IsBodyPrimitiveKind(prim.Kind()); }

}  // namespace

bool IsBodyPrimitiveKind(uint8_t kind) {
  return kind == kPrimSphere || kind == kPrimBox || kind == kPrimCapsule || kind == kPrimConvex;
}

bool PrimitiveIsPhysical(const CollisionPrimRef& prim) {
  if (!Readable(prim)) return false;
  // The cast cannot meet the -1 of MarkerOffset, because Readable has already ruled out other
  // kinds. A marker of 0x81 counts as physical, 0x01 does not.
  return (ReadField<uint8_t>(prim, static_cast<uint32_t>(MarkerOffset(prim.Kind()))) & kPrimitivePhysicalBit) != 0;
}

bool PrimitiveNeverShape(const CollisionPrimRef& prim) {
  // The kind is tested before the read, since the byte at this offset has this meaning in sphere
  // records only.
  return Readable(prim) && prim.Kind() == kPrimSphere &&
         ReadField<uint8_t>(prim, sphere_record::kNeverShape) == sphere_record::kNeverShapeValue;
}

uint8_t PrimitiveSolidFlag(const CollisionPrimRef& prim) {
  if (!Readable(prim)) return 0;
  switch (prim.Kind()) {
    case kPrimBox: return ReadField<uint8_t>(prim, box_record::kSolid);
    case kPrimCapsule: return ReadField<uint8_t>(prim, capsule_record::kSolid);
    case kPrimConvex: return ReadField<uint8_t>(prim, convex_record::kSolid);
    default: return 0;
  }
}

uint16_t PrimitiveMass(const CollisionPrimRef& prim) {
  if (!Readable(prim)) return 0;
  switch (prim.Kind()) {
    case kPrimSphere: return ReadField<uint16_t>(prim, sphere_record::kMass);
    case kPrimBox: return ReadField<uint16_t>(prim, box_record::kMass);
    case kPrimCapsule: return ReadField<uint16_t>(prim, capsule_record::kMass);
    // The convex mesh: the only readable kind left.
    default: return ReadField<uint16_t>(prim, convex_record::kMass);
  }
}

Vector3 PrimitiveCentre(const CollisionPrimRef& prim) {
  if (!Readable(prim)) return Vector3{};
  switch (prim.Kind()) {
    case kPrimSphere:
      // Sphere centres are three packed 16-bit integers at bytes 8, 10 and 12, unlike the float
      // vectors of the other kinds.
      return Vector3{static_cast<float>(ReadField<int16_t>(prim, sphere_record::kCentre)),
                     static_cast<float>(ReadField<int16_t>(prim, sphere_record::kCentre + 2)),
                     static_cast<float>(ReadField<int16_t>(prim, sphere_record::kCentre + 4)), 0.0f};
    case kPrimBox: return ReadVector(prim, box_record::kCentre);
    case kPrimCapsule: return ReadVector(prim, capsule_record::kCentre);
    default: return ReadVector(prim, convex_record::kCentre);
  }
}

Quaternion PrimitiveOrientation(const CollisionPrimRef& prim) {
  uint32_t offset = 0;
  // An unreadable record is turned into kind 0, which falls to the default and gives the identity
  // just as a sphere does.
  switch (Readable(prim) ? prim.Kind() : 0) {
    case kPrimBox: offset = box_record::kOrientation; break;
    case kPrimCapsule: offset = capsule_record::kOrientation; break;
    case kPrimConvex: offset = convex_record::kOrientation; break;
    default: return Quaternion{0.0f, 0.0f, 0.0f, 1.0f};
  }
  Quaternion q;
  std::memcpy(&q, prim.data.Get() + offset, sizeof(q));
  return q;
}

float PrimitiveRadius(const CollisionPrimRef& prim) {
  if (!Readable(prim)) return 0.0f;
  if (prim.Kind() == kPrimSphere) return ReadField<uint16_t>(prim, sphere_record::kRadius);
  if (prim.Kind() == kPrimCapsule) return ReadField<uint16_t>(prim, capsule_record::kRadius);
  return 0.0f;
}

float PrimitiveLength(const CollisionPrimRef& prim) {
  return Readable(prim) && prim.Kind() == kPrimCapsule ? ReadField<uint16_t>(prim, capsule_record::kLength) : 0.0f;
}

Vector3 PrimitiveBoxDimensions(const CollisionPrimRef& prim) {
  return Readable(prim) && prim.Kind() == kPrimBox ? ReadVector(prim, box_record::kDimensions) : Vector3{};
}

Vector3 PrimitiveCentreOfMass(const CollisionPrimRef& prim) {
  return Readable(prim) && prim.Kind() == kPrimConvex ? ReadVector(prim, convex_record::kCentreOfMass) : Vector3{};
}

void PrimitiveInertia(const CollisionPrimRef& prim, Matrix* out) {
  // Clearing first gives other kinds a zero matrix and leaves the fourth row and column zero for a
  // convex mesh.
  std::memset(out, 0, sizeof(*out));
  if (!Readable(prim) || prim.Kind() != kPrimConvex) return;
  for (uint32_t row = 0; row < 3; ++row) {
    // The rows are packed as three floats each, at bytes 48, 60 and 72, and end at 84 where the
    // marker begins; each is copied into a wider matrix row.
    std::memcpy(out->m[row], prim.data.Get() + convex_record::kInertia + row * 12, 12);
  }
}

bool PrimitiveExplosionBytes(const CollisionPrimRef& prim, int8_t* strength, uint8_t* surface) {
  // On false neither output is written, so the caller must not use them without checking the
  // result.
  if (!Readable(prim)) return false;
  uint32_t strengthAt = 0;
  uint32_t surfaceAt = 0;
  switch (prim.Kind()) {
    case kPrimSphere: strengthAt = sphere_record::kExplosion; surfaceAt = sphere_record::kSurface; break;
    case kPrimBox: strengthAt = box_record::kExplosion; surfaceAt = box_record::kSurface; break;
    case kPrimCapsule: strengthAt = capsule_record::kExplosion; surfaceAt = capsule_record::kSurface; break;
    default: strengthAt = convex_record::kExplosion; surfaceAt = convex_record::kSurface; break;
  }
  *strength = ReadField<int8_t>(prim, strengthAt);
  *surface = ReadField<uint8_t>(prim, surfaceAt);
  return true;
}

bool PrimitiveCanBeShape(const CollisionPrimRef& prim) {
  if (!Readable(prim) || PrimitiveNeverShape(prim)) return false;
  // A convex record counts only once its geometry exists, so the answer for the same primitive can
  // change after that has been built.
  return prim.Kind() != kPrimConvex || ConvexRecordGeom(prim.data.Get()) != nullptr;
}

bool SetHasBodyPrimitive(const CollisionSet& set) {
  const CollisionPrimRef* primitives = set.entries;
  if (primitives == nullptr) return false;
  for (uint32_t i = 0; i < set.count; ++i) {
    // Looks at the kind alone: a matching entry counts even if its data pointer is null or its
    // physical bit is clear.
    if (IsBodyPrimitiveKind(primitives[i].Kind())) return true;
  }
  return false;
}

}  // namespace zyn
