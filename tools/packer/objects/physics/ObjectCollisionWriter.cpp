/*
 * Writes an object's collision models and its collide settings as relocatable records. Model data
 * is built from the top down: the head, the model array, then for each model its segment array and
 * each segment's primitives. AppendRecord builds on the shared primitive and marker writers and
 * adds the body fields, flag word and sizes that they leave out. The small Prim functions prepare
 * sources for the common kinds. WriteCollideSettings stands apart and fills a layout of its own.
 */
#include "tools/packer/objects/physics/ObjectCollisionWriter.h"

#include <cstddef>
#include <utility>

#include "engine/collision/CollisionPrimRef.h"
#include "engine/collision/ObjectCollisionModels.h"

namespace packer {

namespace {

/// Where each kind keeps its flag word.
uint32_t FlagWordOffset(uint8_t kind) {
  // The word takes the two bytes just before the surface type that AppendPrimRecord writes: 48 and
  // 50 for a box, 32 and 34 for a capsule, 84 and 86 for a convex record, 0 and 2 for a sphere.
  switch (kind) {
    case zyn::kPrimBox:
      return 48;
    case zyn::kPrimCapsule:
      return 32;
    case zyn::kPrimConvex:
      return 84;
    default:
      return 0;
  }
}

/// A box's full extents open its record; a capsule's and sphere's radius and length are
/// 16-bit values, and so is a sphere's centre.
constexpr uint32_t kBoxSize = 0;
constexpr uint32_t kCapsuleRadius = 38;
constexpr uint32_t kCapsuleLength = 40;
constexpr uint32_t kSphereRadius = 6;
constexpr uint32_t kSphereCentre = 8;

/// Where each kind keeps its centre, turn (none for spheres) and 16-bit mass.
struct BodyFieldOffsets {
  uint32_t centre, orientation, mass;
};
// The sphere's orientation offset of 0 is only a filler: PutBodyFields returns before using it,
// and a write there would land on the flag word. The default row is the convex one.
BodyFieldOffsets BodyFieldsOf(uint8_t kind) {
  switch (kind) {
    case zyn::kPrimSphere:
      return {kSphereCentre, 0, 20};
    case zyn::kPrimBox:
      return {16, 32, 54};
    case zyn::kPrimCapsule:
      return {0, 16, 42};
    default:
      return {0, 16, 90};
  }
}

void PutBodyFields(ByteLayout& out, uint32_t at, const CollisionPrimSource& prim) {
  const BodyFieldOffsets offsets = BodyFieldsOf(prim.kind);
  out.Put<uint16_t>(at + offsets.mass, prim.mass);
  // Spheres store whole numbers, and the casts cut off the fraction: a centre of -2.75 becomes -2,
  // a radius of 3.9 becomes 3. Centre values must fit a signed and the radius an unsigned 16-bit
  // integer, as a float outside the target's range has no defined conversion.
  if (prim.kind == zyn::kPrimSphere) {
    for (int i = 0; i < 3; ++i) out.Put<int16_t>(at + offsets.centre + 2 * i, static_cast<int16_t>(prim.centre[i]));
    out.Put<uint16_t>(at + kSphereRadius, static_cast<uint16_t>(prim.size[0]));
    return;
  }
  for (int i = 0; i < 3; ++i) out.Put<float>(at + offsets.centre + 4 * i, prim.centre[i]);
  for (int i = 0; i < 4; ++i) out.Put<float>(at + offsets.orientation + 4 * i, prim.orientation[i]);
}
// Position at 8 and rotation at 20 follow the id and key and fill the 32-byte marker record to its
// end.
constexpr uint32_t kMarkerPosition = 8;
constexpr uint32_t kMarkerRotation = 20;

void PutVector3(ByteLayout& out, uint32_t at, const float (&values)[3]) {
  for (int i = 0; i < 3; ++i) out.Put<float>(at + 4 * i, values[i]);
}

uint32_t AppendRecord(ByteLayout& out, const CollisionPrimSource& prim) {
  // Markers return early because they have no mass, centre, flag word or common fields.
  if (prim.kind == zyn::kPrimMarker) {
    const uint32_t at = AppendMarkerRecord(out, prim.markerId, prim.markerKey);
    PutVector3(out, at + kMarkerPosition, prim.position);
    PutVector3(out, at + kMarkerRotation, prim.rotation);
    return at;
  }
  // No description offset is passed, so a convex record's pointer is left for WriteSegment to note
  // once the tree has a place.
  const uint32_t at = AppendPrimRecord(out, prim.kind, prim.fields);
  PutBodyFields(out, at, prim);
  out.Put<uint16_t>(at + FlagWordOffset(prim.kind), prim.flagWord);
  if (prim.kind == zyn::kPrimBox) PutVector3(out, at + kBoxSize, prim.size);
  // Radius and length lose their fractions here as a sphere's radius does, and must fit 16
  // unsigned bits too.
  if (prim.kind == zyn::kPrimCapsule) {
    out.Put<uint16_t>(at + kCapsuleRadius, static_cast<uint16_t>(prim.size[0]));
    out.Put<uint16_t>(at + kCapsuleLength, static_cast<uint16_t>(prim.size[1]));
  }
  return at;
}

// Goes through the primitives once per kind, so each kind's records follow one another whatever
// the source order. Sphere, box, sphere gives the sphere slot a count of 2 and the box slot a
// count of 1. A primitive whose kind has no slot in kSegmentPrimKinds is not written.
void WriteSegment(ByteLayout& out, uint32_t at, const CollisionSegmentSource& segment) {
  out.Put<uint32_t>(at + offsetof(zyn::CollisionSegmentRecord, flags), segment.flags);
  std::vector<std::pair<uint32_t, const CollisionPrimSource*>> convex;
  for (uint32_t k = 0; k < zyn::kSegmentPrimKindCount; ++k) {
    uint16_t count = 0;
    for (const CollisionPrimSource& prim : segment.prims) {
      if (prim.kind != zyn::kSegmentPrimKinds[k]) continue;
      const uint32_t record = AppendRecord(out, prim);
      // Only the first record of a kind is pointed at; the rest are found by the count. A kind
      // without primitives keeps a count of 0 and no pointer.
      if (count++ == 0) out.Point(at + offsetof(zyn::CollisionSegmentRecord, records) + 4 * k, record);
      if (prim.kind == zyn::kPrimConvex) convex.emplace_back(record, &prim);
    }
    out.Put<uint16_t>(at + offsetof(zyn::CollisionSegmentRecord, counts) + 2 * k, count);
  }
  // Trees wait until all records are down, since a tree appended in between would break up the run
  // of convex records. An empty tree leaves the description word without a pointer.
  for (const auto& [record, prim] : convex) {
    if (!prim->tree.empty()) out.Point(record + zyn::kConvexRecordDescOffset, AppendGeomDescs(out, prim->tree));
  }
}

}  // namespace

// The radius stays 0 until the caller sets size[0]. Like the functions below, this leaves unnamed
// members at their defaults, among them a mass of 0 and an unturned orientation.
CollisionPrimSource SpherePrim(const PrimFields& fields) { return {.kind = zyn::kPrimSphere, .fields = fields}; }

CollisionPrimSource BoxPrim(float x, float y, float z, const PrimFields& fields) {
  return {.kind = zyn::kPrimBox, .fields = fields, .size = {x, y, z}};
}

CollisionPrimSource CapsulePrim(float radius, float length, const PrimFields& fields) {
  return {.kind = zyn::kPrimCapsule, .fields = fields, .size = {radius, length, 0}};
}

CollisionPrimSource MarkerPrim(uint16_t id, uint16_t key) {
  return {.kind = zyn::kPrimMarker, .markerId = id, .markerKey = key};
}

CollisionPrimSource ConvexPrim(std::vector<GeomDescSource> tree, const PrimFields& fields) {
  return {.kind = zyn::kPrimConvex, .fields = fields, .tree = std::move(tree)};
}

ByteLayout WriteObjectCollision(const ObjectCollisionSource& source) {
  ByteLayout out;
  const uint32_t head = out.Append(sizeof(zyn::ObjectCollisionModels));
  out.Put<uint32_t>(head, static_cast<uint32_t>(source.models.size()));
  // An object without models consists of the head alone, with a count of 0 and no pointer.
  if (source.models.empty()) return out;
  const uint32_t models = out.Append(source.models.size() * sizeof(zyn::CollisionModelRecord));
  out.Point(head + offsetof(zyn::ObjectCollisionModels, models), models);
  for (size_t m = 0; m < source.models.size(); ++m) {
    const auto& segments = source.models[m].segments;
    const uint32_t model = models + static_cast<uint32_t>(m * sizeof(zyn::CollisionModelRecord));
    out.Put<uint32_t>(model, static_cast<uint32_t>(segments.size()));
    if (segments.empty()) continue;
    // A model's segments are claimed as one array before WriteSegment appends primitives, so
    // segment s can be found by its index.
    const uint32_t first = out.Append(segments.size() * sizeof(zyn::CollisionSegmentRecord));
    out.Point(model + offsetof(zyn::CollisionModelRecord, segments), first);
    for (size_t s = 0; s < segments.size(); ++s) {
      WriteSegment(out, first + static_cast<uint32_t>(s * sizeof(zyn::CollisionSegmentRecord)), segments[s]);
    }
  }
  return out;
}

ByteLayout WriteCollideSettings(const CollideSettingsSource& source) {
  ByteLayout out;
  const uint32_t at = out.Append(sizeof(zyn::CollideSettings));
  out.Put(at + offsetof(zyn::CollideSettings, defaultFilter), source.defaultFilter);
  out.Put<uint32_t>(at + offsetof(zyn::CollideSettings, flags), source.flags);
  out.Put<uint8_t>(at + offsetof(zyn::CollideSettings, obstacleMode), source.obstacleMode);
  out.Put<uint8_t>(at + offsetof(zyn::CollideSettings, alternateMode), source.alternateMode);
  out.Put<uint16_t>(at + offsetof(zyn::CollideSettings, obstacleKey), source.obstacleKey);
  // Description 0 goes with obstacleMode and description 1 with alternateMode, each tested
  // separately for the penalty.
  for (uint32_t i = 0; i < 2; ++i) {
    const uint32_t desc = at + offsetof(zyn::CollideSettings, obstacles) + i * sizeof(zyn::CollideObstacleDesc);
    PutVector3(out, desc, source.obstacleValues[i]);
    const uint8_t mode = i == 0 ? source.obstacleMode : source.alternateMode;
    // This must come after PutVector3, which fills the same word with a float. Values 1, 2, 3 with
    // a penalty of 15 end up as 1.0, 2.0 and the integer 15.
    if (mode == zyn::CollideSettings::kShapeObstacle) {
      out.Put<int32_t>(desc + offsetof(zyn::CollideObstacleDesc, values) + 2 * sizeof(float), source.obstaclePenalty[i]);
    }
    out.Put<uint32_t>(desc + offsetof(zyn::CollideObstacleDesc, layerBitCount),
                      static_cast<uint32_t>(source.layerBits[i].size()));
    if (!source.layerBits[i].empty()) {
      out.Point(desc + offsetof(zyn::CollideObstacleDesc, layerBits), out.AppendArray(source.layerBits[i]));
    }
  }
  out.Put<uint32_t>(at + offsetof(zyn::CollideSettings, presetCount), static_cast<uint32_t>(source.presets.size()));
  // As with the layer bits, an empty list is told by its count of 0, and its pointer word is not
  // noted.
  if (!source.presets.empty()) out.Point(at + offsetof(zyn::CollideSettings, presets), out.AppendArray(source.presets));
  return out;
}

}  // namespace packer
