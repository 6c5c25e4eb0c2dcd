#pragma once
// What an object spawns and where: projectiles, action graphs and scripts name a spawn record
// in object data (stored layout, 40 bytes) and the spawn places the new object at a source
// instance by the record's placement kind.
//
//   zyn::SpawnRecord record;
//   const char* why = nullptr;
//   if (!zyn::ReadSpawnRecord(bytes, &record, &why)) refuse the spawn (why says why);
//   zyn::SpawnPlacement at = zyn::PlaceSpawn(record, sourceMatrix, castUp);

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

#include "engine/core/math/Euler.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"

namespace zyn {

enum class SpawnPlacementKind : uint32_t {
  kSquib = 1,           ///< at the source; told to explode once born
  kInheritVelocity = 2, ///< at the source; takes on the source's motion
  kThrowAtPlayer = 3,   ///< at the source; thrown towards the nearest player
  kAttach = 4,          ///< at the source and attached to it
  kUnderRoof = 5,       ///< at the first geometry straight above the source, if any
  kUpright = 6,         ///< at the source, keeping only the rotation's y angle
  kFixedPosition = 7,   ///< at the record's own position, with the source's rotation
};

struct SpawnRecord {
  uint16_t objectId;    ///< 0: nothing is spawned
  int8_t keyFlag;       ///< -1: the segment key is ignored
  uint8_t pad3;
  int32_t segmentKey;   ///< segment of the source to spawn at (-1 none)
  uint8_t keepPlain;    ///< 0: the new instance gets the object component's flag 0x400
  uint8_t pad9[3];
  uint32_t placementKind;
  float throwSpeedHorizontal;
  float throwSpeedVertical;
  uint32_t unused24;
  float fixedX, fixedY, fixedZ;
};

static_assert(sizeof(SpawnRecord) == 40);
static_assert(offsetof(SpawnRecord, keyFlag) == 2 && offsetof(SpawnRecord, segmentKey) == 4);
static_assert(offsetof(SpawnRecord, keepPlain) == 8 && offsetof(SpawnRecord, placementKind) == 12);
static_assert(offsetof(SpawnRecord, throwSpeedHorizontal) == 16 && offsetof(SpawnRecord, fixedX) == 28);

/// Height above the source that a roof placement looks for geometry within.
inline constexpr float kRoofSearchHeight = 1000.0f;
/// Collision mask of the roof placement's ray.
inline constexpr uint32_t kRoofRayMask = 0x47;

/// Copies a record out of object data; false (with a reason) when the bytes are too few.
bool ReadSpawnRecord(std::span<const std::byte> bytes, SpawnRecord* out, const char** why);

/// True when the record names a segment of the source to spawn at.
bool UsesSegmentKey(const SpawnRecord& record);

/// Casts a ray from `from` to `to` (mask kRoofRayMask); true with the first hit's position.
using RoofCast = std::function<bool(const Vector3& from, const Vector3& to, Vector3* hit)>;

struct SpawnPlacement {
  Vector3 position;
  Euler rotation;
};

/// Where the object is born: the source matrix's position and rotation adjusted by the kind.
/// `castUp` is called for the roof kind only.
SpawnPlacement PlaceSpawn(const SpawnRecord& record, const Matrix& source, const RoofCast& castUp);

/// The throw of kind 3: the direction from the new instance to the player, its x and y times
/// the horizontal speed and its z times the vertical one; zero when the two coincide.
Vector3 ThrowTowardsPlayer(const SpawnRecord& record, const Vector3& spawned, const Vector3& player);

}  // namespace zyn
