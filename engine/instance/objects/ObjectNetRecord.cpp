/*
 * Turns a stored record into the properties used at run time, replacing unusable numbers and
 * dropping unknown group bits as it goes. The output is therefore filled in even when the result
 * is false, which tells the caller that the record held something out of range.
 */
#include "engine/instance/objects/ObjectNetRecord.h"

#include <cmath>
#include <cstdint>

#include "engine/instance/Instance.h"

namespace zyn {

namespace {

// The follow divisor that closes the whole gap at once, the least one that means anything.
constexpr float kLeastFollowDivisor = 1.0f;

ObjectNetSyncGroup GroupOf(uint8_t bits) {
  ObjectNetSyncGroup group;
  group.enabled = (bits & StoredObjectNetRecord::kGroupEnabled) != 0;
  group.axes[0] = (bits & StoredObjectNetRecord::kGroupAxisX) != 0;
  group.axes[1] = (bits & StoredObjectNetRecord::kGroupAxisY) != 0;
  group.axes[2] = (bits & StoredObjectNetRecord::kGroupAxisZ) != 0;
  group.keep = (bits & StoredObjectNetRecord::kGroupKeep) != 0;
  return group;
}

}  // namespace

bool ReadObjectNetRecord(const StoredObjectNetRecord& stored, ObjectNetProperties& out) {
  bool sound = true;
  out.mode = stored.mode;
  out.networkAnimation = stored.networkAnimation != 0;
  out.position = GroupOf(stored.positionGroup);
  out.rotation = GroupOf(stored.rotationGroup);
  out.overrideObjectId = stored.overrideObjectId;
  if ((stored.positionGroup & ~StoredObjectNetRecord::kGroupBits) != 0 ||
      (stored.rotationGroup & ~StoredObjectNetRecord::kGroupBits) != 0)
    sound = false;
  out.driftTolerance = stored.driftTolerance;
  // NaN fails every ordered comparison, so the sign test alone would let it through.
  if (!std::isfinite(out.driftTolerance) || out.driftTolerance < 0.0f) {
    out.driftTolerance = 0.0f;
    sound = false;
  }
  out.followDivisor = stored.followDivisor;
  // Negated so that NaN is caught as well; positive infinity passes the comparison and needs the
  // second test. A stored 0.5 becomes 1 and makes the result false.
  if (!(out.followDivisor >= kLeastFollowDivisor) || !std::isfinite(out.followDivisor)) {
    out.followDivisor = kLeastFollowDivisor;
    sound = false;
  }
  return sound;
}

}  // namespace zyn
