#pragma once
// Writes the collision part of an object's model data (engine/collision/ObjectCollisionModels.h)
// and its collide settings record (CollideSettings.h) in their loaded layouts, every pointer a
// noted word: per model its segments, per segment its primitive records kind by kind, the
// convex records' description trees after them.
//
//   packer::ObjectCollisionSource crate;
//   crate.models.push_back({.segments = {{.prims = {packer::SpherePrim(), packer::MarkerPrim(7, 2)}}}});
//   packer::ByteLayout out = packer::WriteObjectCollision(crate);   // ObjectCollisionModels at 0

#include <cstdint>
#include <vector>

#include "engine/collision/components/CollideSettings.h"
#include "tools/packer/archives/ByteLayout.h"
#include "tools/packer/objects/physics/CollisionGeometryWriter.h"

namespace packer {

/// One primitive record: its kind (1, 5, 8, 10 or 13), the common fields, the 16-bit flag word
/// and what its kind adds.
struct CollisionPrimSource {
  uint8_t kind = 1;
  PrimFields fields = {};
  uint16_t flagWord = 0;
  /// Box: full extents; capsule: radius in size[0], length in size[1]; sphere: radius in size[0].
  float size[3] = {};
  /// Where the body and fixed shapes are made: the centre in the segment's space (a sphere's
  /// as whole numbers), the turn of boxes, capsules and convex records, and the mass.
  float centre[3] = {};
  float orientation[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  uint16_t mass = 0;
  /// Markers: id, key, local position and Euler rotation.
  uint16_t markerId = 0;
  uint16_t markerKey = 0;
  float position[3] = {};
  float rotation[3] = {};
  /// Convex records: the description tree (record 0 the root).
  std::vector<GeomDescSource> tree = {};
};

/// Bit of the flag word: the primitive is part of the physics body (and of physics-only fixed shapes).
inline constexpr uint16_t kPhysicalPrimFlag = 0x80;

CollisionPrimSource SpherePrim(const PrimFields& fields = {});
CollisionPrimSource BoxPrim(float x, float y, float z, const PrimFields& fields = {});
CollisionPrimSource CapsulePrim(float radius, float length, const PrimFields& fields = {});
CollisionPrimSource MarkerPrim(uint16_t id, uint16_t key);
CollisionPrimSource ConvexPrim(std::vector<GeomDescSource> tree, const PrimFields& fields = {});

struct CollisionSegmentSource {
  uint32_t flags = 0;
  /// In any order; written grouped by kind.
  std::vector<CollisionPrimSource> prims = {};
};

struct CollisionModelSource {
  std::vector<CollisionSegmentSource> segments = {};
};

struct ObjectCollisionSource {
  std::vector<CollisionModelSource> models = {};
};

/// The models' layout, the ObjectCollisionModels record at offset 0.
ByteLayout WriteObjectCollision(const ObjectCollisionSource& source);

struct CollideSettingsSource {
  zyn::CollisionFilterWords defaultFilter = {0, 0, 0};
  uint32_t flags = 0;
  uint8_t obstacleMode = 0;
  uint8_t alternateMode = 0;
  uint16_t obstacleKey = 0;
  float obstacleValues[2][3] = {};
  /// Written in place of the third value of a description its mode uses as an obstacle.
  int32_t obstaclePenalty[2] = {15, 15};
  std::vector<uint32_t> layerBits[2] = {};
  std::vector<zyn::CollisionFilterWords> presets = {};
};

/// The settings' layout, the CollideSettings record at offset 0.
ByteLayout WriteCollideSettings(const CollideSettingsSource& source);

}  // namespace packer
