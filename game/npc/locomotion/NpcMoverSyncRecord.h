#pragma once
// What the instance last asked of its mover when it synchronised it (the position, the frame
// velocity it took and the bits that choose what a synchronisation does), and the strafe
// controller that sets the mover's lateral offset while the NPC strafes.

#include <cstdint>

#include "engine/core/math/Vector.h"

/// The NPC's mover synchronisation record; copied whole.
struct MoverSyncRecord {
  zyn::Vector3 position = {};  ///< the instance's position at the last synchronisation
  zyn::Vector3 velocity = {};  ///< the frame velocity last taken, per 30 Hz frame
  bool takeFrameVelocity = false;  ///< without a running mover, take the frame's velocity
  bool moverHeld = false;          ///< leave a running mover where it is
  bool moverPinned = false;        ///< likewise, while the motion code places the NPC itself
  bool waypointsHeld = false;      ///< the NPC asks to follow no waypoints meanwhile
};

/// How far aside, and to which side, a strafing NPC walks; the actions that strafe make one.
class NpcStrafeController {
 public:
  virtual ~NpcStrafeController() = default;
  /// Advances the strafe by `seconds`.
  virtual void Advance(float seconds) = 0;
  /// The distance aside now.
  virtual float Distance() const = 0;
  /// True on the other side (the offset is negated).
  virtual bool OtherSide() const = 0;
};
