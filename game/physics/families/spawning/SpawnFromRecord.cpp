/*
 * Carries out a spawn in a fixed order: find the object data, choose the source matrix, work out
 * the placement, give birth, announce the new instance, then run the follow-up of its kind. The
 * world is reached mostly through SpawnParts, while placement and throw are computed from the
 * record. Null is returned only up to the birth; a follow-up that finds nothing to do still leaves
 * a spawned instance.
 */
#include "game/physics/families/spawning/SpawnFromRecord.h"

#include "engine/instance/Instance.h"
#include "engine/instance/lifecycle/InstanceBirth.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "game/physics/families/spawning/SpawnParts.h"

namespace zyn {

namespace {

/// Attachment modes: to the source itself, or to its segment with the record's key.
constexpr uint8_t kAttachWhole = 0;
constexpr uint8_t kAttachSegment = 2;
constexpr uint8_t kReplicaMode = NetBirthRecord::kCreateReplica;

// Expects a born instance that has already been sent kEventSpawned. Kinds that only affect
// placement, and unknown values, need nothing here.
void FollowUp(const SpawnRecord& record, Instance& spawned, Instance& source, bool segmentMode, SpawnParts& parts) {
  switch (static_cast<SpawnPlacementKind>(record.placementKind)) {
    case SpawnPlacementKind::kSquib:
      Instance::SendMessage(&spawned, kEventSquibExplode, nullptr);
      break;
    case SpawnPlacementKind::kInheritVelocity: {
      const SpawnMotion own = parts.Velocity(spawned);
      const SpawnMotion from = parts.Velocity(source);
      SpawnMotion motion = own;
      // Linear velocity is added but spin is replaced: 10 of its own plus 5 from the source gives
      // 15 along an axis, while its own spin is lost.
      motion.linear += from.linear;
      motion.angular = from.angular;
      parts.SetVelocity(spawned, motion);
      break;
    }
    case SpawnPlacementKind::kThrowAtPlayer: {
      Vector3 player;
      if (!parts.NearestPlayerPosition(spawned.position, &player)) break;
      // Read first so that the spin survives; only the linear part is overwritten. Without players
      // the birth velocity stays.
      SpawnMotion motion = parts.Velocity(spawned);
      motion.linear = ThrowTowardsPlayer(record, spawned.position, player);
      parts.SetVelocity(spawned, motion);
      break;
    }
    case SpawnPlacementKind::kAttach: {
      const uint8_t mode = segmentMode ? kAttachSegment : kAttachWhole;
      const int32_t key = segmentMode ? record.segmentKey : 0;
      const std::vector<Instance*> sections = parts.UberSections(spawned);
      // An uber object is attached section by section, with the same mode and key for each.
      if (sections.empty()) {
        parts.AttachTo(spawned, source, mode, key);
      } else {
        for (Instance* section : sections) parts.AttachTo(*section, source, mode, key);
      }
      break;
    }
    default:
      break;
  }
}

}  // namespace

Instance* SpawnFromRecord(const SpawnRecord& record, Instance& source) {
  if (record.objectId == 0) return nullptr;
  SpawnParts& parts = SpawnPartsSlot().Get();
  const ObjectData* data = parts.FindObjectData(record.objectId);
  if (data == nullptr) return nullptr;

  Matrix m;
  // True only if the segment was also found. Otherwise the source's own matrix is used, and the
  // same flag later makes an attachment go to the whole source, so placement and attachment agree.
  const bool segmentMode = UsesSegmentKey(record) && parts.SegmentMatrix(source, record.segmentKey, &m);
  if (!segmentMode) parts.WorldMatrix(source, &m);
  const SpawnPlacement at =
      PlaceSpawn(record, m, [&parts](const Vector3& from, const Vector3& to, Vector3* hit) {
        return parts.CastUp(from, to, hit);
      });

  // Lives in this stack frame, so the pointer handed to Birth is valid only until this function
  // returns. The same holds for spawnedMessage below.
  const NetBirthRecord replica = {0, kReplicaMode};
  const bool replicated = (data->flagWord & kObjectReplicatedSpawn) != 0 && parts.NetworkGameRunning();
  Instance* spawned =
      parts.Birth(parts.StreamUnit(source), at.position, at.rotation, *data, replicated ? &replica : nullptr);
  if (spawned == nullptr) return nullptr;

  if (record.keepPlain == 0) {
    // The flag is set before kEventSpawned goes out; an instance without an object component is
    // simply passed over.
    if (ObjectComponent* object = GetObjectComponent(spawned)) object->stateFlags |= ObjectComponent::kKeepsState;
  }
  const SpawnedMessage spawnedMessage = {&source, 0};
  Instance::SendMessage(spawned, kEventSpawned, &spawnedMessage);
  parts.CopyNetReference(source, *spawned);
  FollowUp(record, *spawned, source, segmentMode, parts);
  return spawned;
}

}  // namespace zyn
