// Whether an NPC may fire at a target from a weapon mount: beyond its minimum range (grown for
// an approaching target), within its attack range, the mount's yaw limit and its pitch limit.
#include <cmath>

#include "engine/core/math/Matrix.h"
#include "engine/instance/Instance.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcGeometry.h"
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

}  // namespace

bool NpcComponent::CanFireFrom(zyn::Instance* mount, zyn::Instance* other, float minRange) {
  if (other == nullptr) {
    zyn::Instance* squad = GetSquadInstance();
    other = squad != nullptr ? GetNpcSquads().Target(*squad) : nullptr;
    if (other == nullptr) other = GetTarget();
  }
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
  const float dx = other->position.x - from.x, dy = other->position.y - from.y;
  const float rise = (other->position.z + kPitchTestHeight) - (from.z + kPitchTestHeight);
  const float pitch = std::fabs(std::atan2(rise, std::sqrt(dx * dx + dy * dy))) * kNpcDegreesPerRadian;
  return !(pitch > ReadNpcWord<float>(*npcData, kNpcMountPitchLimitOffset));
}
