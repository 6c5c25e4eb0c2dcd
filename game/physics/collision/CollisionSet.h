#pragma once
// What the multibody client reads from a collision set's primitive records (the set is the
// collide component's, engine/collision/CollisionSet.h): the records of the four kinds it
// makes shapes and mass from (sphere 1, box 5, capsule 10, convex mesh 13).
// Every reader answers for those kinds only; a record of another kind reads as empty.
//
//   const zyn::CollisionSet* set = ...;
//   for (uint32_t i = 0; i < set->count; ++i) {
//     const zyn::CollisionPrimRef& prim = set->entries[i];
//     if (zyn::IsBodyPrimitiveKind(prim.Kind()) && zyn::PrimitiveIsPhysical(prim)) ...
//   }

#include <cstdint>

#include "engine/collision/CollisionPrimRef.h"
#include "engine/collision/CollisionSet.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector.h"

namespace zyn {

class Geom;

/// Byte offsets of the fields the client reads, by kind.
namespace sphere_record {
inline constexpr uint32_t kMarker = 0, kNeverShape = 2, kSurface = 4, kRadius = 6, kCentre = 8, kMass = 20,
                          kExplosion = 24;
inline constexpr uint8_t kNeverShapeValue = 2;
}  // namespace sphere_record
namespace box_record {
inline constexpr uint32_t kDimensions = 0, kCentre = 16, kOrientation = 32, kMarker = 48, kSolid = 50, kSurface = 52,
                          kMass = 54, kExplosion = 58;
}  // namespace box_record
namespace capsule_record {
inline constexpr uint32_t kCentre = 0, kOrientation = 16, kMarker = 32, kSolid = 34, kSurface = 36, kRadius = 38,
                          kLength = 40, kMass = 42, kExplosion = 46;
}  // namespace capsule_record
namespace convex_record {
inline constexpr uint32_t kCentre = 0, kOrientation = 16, kCentreOfMass = 32, kInertia = 48, kMarker = 84, kSolid = 86,
                          kSurface = 88, kMass = 90, kExplosion = 94;
}  // namespace convex_record
static_assert(sphere_record::kExplosion < kSphereRecordSize && box_record::kExplosion < kBoxRecordSize);
static_assert(capsule_record::kExplosion < kCapsuleRecordSize && convex_record::kExplosion < kConvexRecordSize);
static_assert(convex_record::kInertia + 36 <= convex_record::kMarker);

/// Bit 7 of a marker byte: the primitive is part of the physics body.
inline constexpr uint8_t kPrimitivePhysicalBit = 0x80;

/// Kinds 1, 5, 10 and 13.
bool IsBodyPrimitiveKind(uint8_t kind);
/// The physics bit of the marker byte.
bool PrimitiveIsPhysical(const CollisionPrimRef& prim);
/// A sphere whose byte at +2 says it never becomes a shape.
bool PrimitiveNeverShape(const CollisionPrimRef& prim);
/// The solid flag byte (0 for spheres and other kinds).
uint8_t PrimitiveSolidFlag(const CollisionPrimRef& prim);
/// The integer mass field.
uint16_t PrimitiveMass(const CollisionPrimRef& prim);
/// The primitive's centre (spheres: the int16 centre as floats).
Vector3 PrimitiveCentre(const CollisionPrimRef& prim);
/// The primitive's orientation (spheres: the identity).
Quaternion PrimitiveOrientation(const CollisionPrimRef& prim);
/// Sphere and capsule radius.
float PrimitiveRadius(const CollisionPrimRef& prim);
/// Capsule length.
float PrimitiveLength(const CollisionPrimRef& prim);
/// Box full side lengths.
Vector3 PrimitiveBoxDimensions(const CollisionPrimRef& prim);
/// Convex mesh centre of mass and inertia rows (3x3 part of out, the rest zero).
Vector3 PrimitiveCentreOfMass(const CollisionPrimRef& prim);
void PrimitiveInertia(const CollisionPrimRef& prim, Matrix* out);
/// The explosion strength byte (signed percent) and the surface id byte; false for other kinds.
bool PrimitiveExplosionBytes(const CollisionPrimRef& prim, int8_t* strength, uint8_t* surface);
/// One of the four kinds, not a never-shape sphere, and (convex) with its geometry built.
bool PrimitiveCanBeShape(const CollisionPrimRef& prim);
/// True when the set holds at least one primitive of the four kinds.
bool SetHasBodyPrimitive(const CollisionSet& set);

}  // namespace zyn
