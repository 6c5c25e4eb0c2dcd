/*
 * Looks for a spot near a blocked point where the caller's clearance test passes. Each try starts
 * from the snapped point the previous one reported, so progress accumulates, and blocked results
 * are ranked by their horizontal gap to the wall.
 */
#include "game/npc/locomotion/NpcWallPush.h"

#include "engine/collision/geometry/VectorOps.h"
#include "game/npc/NpcGeometry.h"

namespace {

constexpr float kClearPushMargin = 5.0f;
constexpr int kClearTries = 3;

float Room(const zyn::NavClearance& result) { return zyn::vec::Sub(result.snapped, result.wall).LengthXY(); }

}  // namespace

zyn::Vector3 PushAwayFromWall(const NpcClearanceTest& test, const zyn::NavClearance& blocked, const zyn::Vector3& point,
                              const zyn::Vector3& npcPosition, float radius, const zyn::Vector3& current) {
  zyn::Vector3 push = zyn::vec::Sub(blocked.snapped, blocked.wall);
  if (zyn::IsNearZeroXY(push)) push = zyn::vec::Sub(blocked.wall, point);
  if (zyn::IsNearZeroXY(push)) push = zyn::vec::Sub(npcPosition, point);
  if (zyn::IsNearZeroXY(push)) return current;
  push.z = 0.0f;
  push.w = 0.0f;
  push.NormalizeOrZero();
  // With radius 35 each try moves 40 units, horizontally because z was cleared before normalizing.
  push.MulAssign(radius + kClearPushMargin);
  zyn::Vector3 best = current;
  float bestRoom = Room(blocked);
  zyn::Vector3 from = blocked.snapped;
  for (int i = 0; i < kClearTries; ++i) {
    zyn::NavClearance result;
    // The snapped point is returned, not the pushed point that was tested.
    if (test(zyn::vec::Add(from, push), &result)) return result.snapped;
    if (Room(result) > bestRoom) {
      bestRoom = Room(result);
      best = result.snapped;
    }
    from = result.snapped;
  }
  return best;
}
