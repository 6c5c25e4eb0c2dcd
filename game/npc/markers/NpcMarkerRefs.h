#pragma once
// The level markers one NPC holds: its waypoint set with the current and pending point, the
// usable object it uses (while the in-use flag is set), two further usable objects, and the
// held usable reference with its two flags.

#include <cstdint>

#include "game/npc/markers/UnitMarkers.h"

struct NpcMarkerRefs {
  zyn::UnitMarkerRef waypointSet;
  int32_t waypointIndex = -1;
  int32_t pendingWaypointIndex = -1;
  /// Bits of `waypointFlags`.
  static constexpr uint8_t kFollowWaypoints = 0x80;  ///< the NPC walks the set's points
  static constexpr uint8_t kLoopWaypoints = 0x40;    ///< and starts again after the last
  static constexpr uint8_t kWaypointsFinished = 0x01;  ///< a one-shot walk reached its end
  uint8_t waypointFlags = 0;
  float waypointSpeed = 0.0f;  ///< the speed value it walks the set with
  bool waypointReached = false;  ///< it stands at its current point
  int32_t waypointHint = -1;     ///< the point a walk was last told of; -1: none
  zyn::UnitMarkerRef usedObject;
  bool usingObject = false;
  zyn::UnitMarkerRef usableObjectB;
  zyn::UnitMarkerRef usableObjectC;
  zyn::UnitMarkerRef heldUsable;
  bool holdingUsable = false;
  bool heldUsableNext = false;  ///< the flag next to the holding flag
};
