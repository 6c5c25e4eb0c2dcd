#pragma once
// What the ledge, shimmy and traversal handlers of the player's controllers keep between
// frames in her activity record: the air-attach and air-steer bytes, the ledge-step flag,
// the clearances along the markup, the floor probe's memory, the attach-point timer and the
// grapple target slots. Zeroed with the record.
//
//   zyn::LedgeActivityState* ledge = zyn::GetLedgeState(ctx);
//   if (ledge != nullptr && ledge->airAttach != 0) ...

#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"

namespace zyn {

class StateControl;
struct BalanceState;
struct PlayerActivityData;

/// A grapple target: a point on a wall, the wall's normal as found, its valid byte and the
/// frames in which the wall-run could not refresh it.
struct GrappleTargetSlot {
  Vector3 point;
  Vector3 direction;
  uint8_t valid;
  uint32_t missCount;
};

struct LedgeActivityState {
  static constexpr uint32_t kGrappleSlots = 4;

  uint8_t airAttach;       ///< a grab from the air is under way
  uint8_t airSteerLatch;   ///< the air steering latched this activity
  uint8_t ledgeStepFlag;   ///< the ledge-segment bookkeeping's byte, cleared by a reattach
  float clearanceAhead;    ///< world units the move may go on along the markup
  float clearanceBehind;
  Vector3 ledgeDirection;  ///< unit direction of the segment under her
  float floorLastDrop;     ///< the floor probe's last drop below the grab point
  uint32_t floorFarTime;   ///< play ms the floor was last seen far enough below
  float attachTime;        ///< the attach-point timer's remaining frames
  uint8_t attachArrived;
  GrappleTargetSlot grapple[kGrappleSlots];
  Vector3 ledgeTopPoint;       ///< where the climbable top ahead was found
  Vector3 ledgeApproachPoint;  ///< the top point less the approach length along her facing
  float wallNormalZ;           ///< the grab-surface probe's stored normal z
  uint8_t sideWallMarks[2];    ///< the side-wall probe's B-only and A-only marks
  uint32_t linkedAnimationFlags[2];  ///< the linked-animation flags word and the word beside it
  /// The obstacles the markup probe found ahead and behind her: it only lowers the distances,
  /// which start out of reach.
  static constexpr float kNoObstacle = 1.0e30f;
  Vector3 forwardObstacleDirection;
  float forwardObstacleDistance = kNoObstacle;
  float backwardObstacleDistance = kNoObstacle;
  Matrix attachFrame;          ///< the frame an attach set-up leaves: side, normal, up-ish, grab point
  float goalHeading;           ///< the heading the beam blend turns her toward (entry 7)
  uint8_t ledgeSamples;        ///< entries 48 and 49 found the ledge samples: the sway pauses near the end
};

/// The player's activity record behind a state control; null without a player.
PlayerActivityData* GetActivityData(const StateControl* ctx);
/// Its ledge fields and its balance record; null without a player.
LedgeActivityState* GetLedgeState(const StateControl* ctx);
BalanceState* GetBalanceState(const StateControl* ctx);

}  // namespace zyn
