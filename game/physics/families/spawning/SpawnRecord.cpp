/*
 * Copies a stored spawn record and turns it into a placement or a throw velocity. These functions
 * keep no state and reach the world only through the castUp callback, so the caller supplies the
 * source matrix and the geometry.
 */
#include "game/physics/families/spawning/SpawnRecord.h"

#include <cstring>

namespace zyn {

bool ReadSpawnRecord(std::span<const std::byte> bytes, SpawnRecord* out, const char** why) {
  if (bytes.size() < sizeof(SpawnRecord)) {
    *why = "spawn record: fewer bytes than a record";
    return false;
  }
  // The layout is fixed at 40 bytes, so one copy fills every field; further bytes are ignored.
  // Field values are not checked, and an unknown placementKind later places the object at the
  // source.
  std::memcpy(out, bytes.data(), sizeof(SpawnRecord));
  return true;
}

bool UsesSegmentKey(const SpawnRecord& record) { return record.keyFlag != -1 && record.segmentKey != -1; }

SpawnPlacement PlaceSpawn(const SpawnRecord& record, const Matrix& source, const RoofCast& castUp) {
  SpawnPlacement at;
  at.position = source.GetTranslation();
  at.position.w = 0.0f;
  at.rotation.FromMatrix(source);
  switch (static_cast<SpawnPlacementKind>(record.placementKind)) {
    case SpawnPlacementKind::kUnderRoof: {
      Vector3 top = at.position;
      top.z += kRoofSearchHeight;
      Vector3 hit;
      // Without a hit the source position stands.
      if (castUp(at.position, top, &hit)) {
        at.position = hit;
        at.position.w = 0.0f;
      }
      break;
    }
    case SpawnPlacementKind::kUpright:
      at.rotation.x = 0.0f;
      at.rotation.z = 0.0f;
      break;
    case SpawnPlacementKind::kFixedPosition:
      at.position = {record.fixedX, record.fixedY, record.fixedZ, 0.0f};
      break;
    default:
      break;
  }
  return at;
}

Vector3 ThrowTowardsPlayer(const SpawnRecord& record, const Vector3& spawned, const Vector3& player) {
  Vector3 d = {player.x - spawned.x, player.y - spawned.y, player.z - spawned.z, 0.0f};
  if (d.LengthSquared() < kSmallestUsableLengthSquared) return {0.0f, 0.0f, 0.0f, 0.0f};
  d.Normalize();
  // The speeds scale separate axes: direction (0.6, 0, 0.8) with speeds 10 and 5 gives (6, 0, 4),
  // a total speed of about 7.2.
  return {d.x * record.throwSpeedHorizontal, d.y * record.throwSpeedHorizontal, d.z * record.throwSpeedVertical,
          0.0f};
}

}  // namespace zyn
