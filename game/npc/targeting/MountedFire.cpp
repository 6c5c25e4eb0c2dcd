// Whether an NPC may fire at a target from a weapon mount, and whether a cover point protects
// it from a threat: beyond its minimum range (grown for an approaching target), within its
// attack range and its pitch limit; a mount's yaw limit, a cover point's arc.
#include <cmath>

#include "engine/core/math/Matrix.h"
#include "engine/instance/Instance.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcGeometry.h"
#include "game/npc/cover/CoverServices.h"
#include "game/npc/squads/NpcSquads.h"
#include "game/npc/targeting/NpcTargetingData.h"
#include "game/npc/targeting/NpcWeaponMounts.h"

namespace {

// With the range mode (NpcData::kRangeMode), this bit of NpcData::flags picks the mount's
// alternative minimum range.
constexpr uint32_t kMountMinimumRange = 0x40000;
// The pitch is measured between points this far above the mount and the target.
constexpr float kPitchTestHeight = 100.0f;

// The minimum range the definition gives a mounted shot.
float DataMinimumRange(const NpcData& data) {
  if ((data.flags & NpcData::kRangeMode) == 0) return ReadNpcWord<float>(data, kNpcMountMinimumRangeOffset);
  return ReadNpcWord<float>(data, (data.flags & kMountMinimumRange) != 0 ? kNpcMountAlternativeRangeOffset
                                                                         : kNpcLongMinimumRangeOffset);
}

zyn::Matrix FrameOf(const zyn::Instance& mount) {
  if (const zyn::Matrix* root = GetInstanceRootMatrix(mount)) return *root;
  zyn::Matrix world;
  world.SetIdentity();
  mount.GetWorldMatrix(world);
  world.m[3][0] = mount.position.x;
  world.m[3][1] = mount.position.y;
  world.m[3][2] = mount.position.z;
  return world;
}

/// Whether the line from `from` to the target rises or falls more steeply than the
/// definition's pitch limit (degrees), both ends raised alike.
bool BeyondPitchLimit(const NpcData& data, const zyn::Vector3& from, const zyn::Vector3& to) {
  const float dx = to.x - from.x, dy = to.y - from.y;
  const float rise = (to.z + kPitchTestHeight) - (from.z + kPitchTestHeight);
  const float pitch = std::fabs(std::atan2(rise, std::sqrt(dx * dx + dy * dy))) * kNpcDegreesPerRadian;
  return pitch > ReadNpcWord<float>(data, kNpcMountPitchLimitOffset);
}

/// The threat a test without one asks about: the squad's target, else the NPC's own.
zyn::Instance* DefaultThreat(NpcComponent& npc) {
  zyn::Instance* squad = npc.GetSquadInstance();
  zyn::Instance* other = squad != nullptr ? GetNpcSquads().Target(*squad) : nullptr;
  return other != nullptr ? other : npc.GetTarget();
}

}  // namespace

bool NpcComponent::CanFireFrom(zyn::Instance* mount, zyn::Instance* other, float minRange) {
  if (other == nullptr) other = DefaultThreat(*this);
  if (other == nullptr) return true;
  if (mount == nullptr || npcData == nullptr) return false;
  if (minRange < 0.0f) minRange = DataMinimumRange(*npcData);
  NpcWeaponMounts& mounts = GetNpcWeaponMounts();
  zyn::Instance& through = mounts.FiringMount(*mount);
  const zyn::Matrix frame = FrameOf(through);
  const zyn::Vector3 from = {frame.m[3][0], frame.m[3][1], frame.m[3][2], 0.0f};
  const float distance = zyn::Distance(from, other->position);
  if (!(distance > ApproachRange(from, other, minRange)) || distance > RangeValue(false)) return false;
  const float yawLimit = mounts.YawLimitDegrees(through);
  if (yawLimit < kNpcFreeMountYaw) {
    const float yaw = std::fabs(zyn::YawDifferenceFromFacing(from, GetMatrixForward(frame), other->position));
    if (yaw * kNpcDegreesPerRadian > yawLimit) return false;
  }
  return !BeyondPitchLimit(*npcData, from, other->position);
}

bool NpcComponent::CoverProtects(const zyn::CoverPoint& point, zyn::Instance* threat, float leastDistance) {
  if (threat == nullptr) threat = DefaultThreat(*this);
  if (threat == nullptr) return true;
  if (npcData == nullptr) return false;
  if (leastDistance < 0.0f) leastDistance = DataMinimumRange(*npcData);
  const zyn::Vector3 at = CoverPointPosition(point);
  const float distance = zyn::Distance(at, threat->position);
  if (!(distance > ApproachRange(at, threat, leastDistance)) || distance > RangeValue(false)) return false;
  if (!CoverFacesThreat(point, threat->position)) return false;
  return !BeyondPitchLimit(*npcData, at, threat->position);
}
