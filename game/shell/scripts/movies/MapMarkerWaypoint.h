#pragma once
// The player's waypoint on a world-map marker, as scripts set it from the map: a camp marker
// by its row of the game flow's camp table, or a hint marker by its row of a collectible list
// of the map settings and the entry the map has selected. Setting the waypoint again on the
// same marker clears it.
//
//   bool done = zyn::ToggleMapMarkerWaypoint(player, "basecamp", 2);
//
// Main thread only.

#include <cstdint>

namespace zyn {

class Instance;

/// A marker: the unit that holds its intro, and the intro (kNoMarkerUnit: none).
struct MapMarkerTarget {
  uint16_t unit = 0;
  uint32_t introId = 0;
};
inline constexpr uint16_t kNoMarkerUnit = 0xFFFF;

/// The marker of that kind and row (and, for hint kinds, the selected entry); false for kinds
/// that take no waypoint ("castaway", "challenge", "objective", "objectivebreadcrumb", any
/// unknown one) and for rows or entries outside their tables.
bool FindMapMarkerTarget(const char* kind, int32_t row, int32_t entry, MapMarkerTarget* target);

/// True when the waypoint is now set on the marker, or was on it and is now cleared; false
/// without a player, the game flow, a marker or a placed waypoint.
bool ToggleMapMarkerWaypoint(const Instance* player, const char* kind, int32_t row);

}  // namespace zyn
