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
  bool followWaypoints = false;  ///< the two waypoint flags
  bool waypointsRun = false;
  zyn::UnitMarkerRef usedObject;
  bool usingObject = false;
  zyn::UnitMarkerRef usableObjectB;
  zyn::UnitMarkerRef usableObjectC;
  zyn::UnitMarkerRef heldUsable;
  bool holdingUsable = false;
  bool heldUsableNext = false;  ///< the flag next to the holding flag
};
