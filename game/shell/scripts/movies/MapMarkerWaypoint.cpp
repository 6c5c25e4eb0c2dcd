/*
 * Turns a map marker picked by a script into the player's waypoint, or takes the waypoint off if
 * it is already on that marker. The kind decides which table is read: camp kinds use the game
 * flow's camp records, hint kinds a collectible list of the world map's settings. Either way the
 * result is a unit and an intro id, from which a world position is worked out. The menu manager
 * holds the waypoint and the world map its markers, so both are changed together.
 */
#include "game/shell/scripts/movies/MapMarkerWaypoint.h"

#include <cstring>

#include "engine/instance/Instance.h"
#include "engine/instance/lifecycle/IntroRecordLookups.h"
#include "engine/instance/units/IntroRecord.h"
#include "game/shell/data/GlobalGameFlow.h"
#include "game/ui/MenuManagerImpl.h"
#include "game/ui/map/CampRecord.h"
#include "game/ui/map/WorldMap.h"

namespace zyn {

namespace {

// "drelmHint" belongs here in spite of its ending: it is looked up in the camp table by row alone,
// and the selected entry plays no part.
constexpr const char* kCampKinds[] = {"drelm", "drelmHint", "fasttravelcamp", "basecamp"};

struct HintKind {
  const char* kind;
  WorldMapSettings::CollectibleList list;
};
constexpr HintKind kHintKinds[] = {{"relicHint", WorldMapSettings::kRelics},
                                   {"documentHint", WorldMapSettings::kDocuments},
                                   {"secretHint", WorldMapSettings::kSecrets},
                                   {"mapHint", WorldMapSettings::kMaps}};

bool IsCampKind(const char* kind) {
  for (const char* camp : kCampKinds)
    if (std::strcmp(kind, camp) == 0) return true;
  return false;
}

bool FindCampTarget(int32_t row, MapMarkerTarget* target) {
  const CampTable camps = GetGameFlowCamps();
  // Rows come from scripts: one outside the table is no marker.
  if (camps.records == nullptr || row < 0 || static_cast<uint32_t>(row) >= camps.count) return false;
  const CampRecord& camp = camps.records[row];
  *target = {camp.markerUnit, static_cast<uint32_t>(camp.campsiteNumber)};
  return true;
}

bool FindHintTarget(WorldMapSettings::CollectibleList list, int32_t row, int32_t entry, MapMarkerTarget* target) {
  const std::span<const MapCollectibleGroup> groups = GetWorldMap().Settings().collectibles[list];
  if (row < 0 || static_cast<size_t>(row) >= groups.size()) return false;
  // Two levels: the row picks a group of the list, the entry a row inside that group. With a count
  // of 3, entries 0 to 2 are found and 3 is refused.
  const MapCollectibleGroup& group = groups[static_cast<size_t>(row)];
  if (entry < 0 || static_cast<uint32_t>(entry) >= group.count || group.rows.Get() == nullptr) return false;
  const MapCollectibleRow& hint = group.rows.Get()[entry];
  *target = {hint.unitId, hint.symbolId};
  return true;
}

// The intro's place when its unit is loaded; else the map's crosshair over the player's map
// area, at the player's height.
void WaypointPosition(const Instance& player, const MapMarkerTarget& target, float (&position)[4]) {
  if (const IntroRecord* intro = FindUnitIntro(target.unit, target.introId)) {
    std::memcpy(position, intro->position, sizeof position);
    return;
  }
  WorldMap& map = GetWorldMap();
  position[0] = map.GetCrosshairWorldX();
  position[1] = map.GetCrosshairWorldY();
  position[2] = player.position.z;
  position[3] = 1.0f;
}

}  // namespace

bool FindMapMarkerTarget(const char* kind, int32_t row, int32_t entry, MapMarkerTarget* target) {
  if (kind == nullptr) return false;
  if (IsCampKind(kind)) return FindCampTarget(row, target);
  for (const HintKind& hint : kHintKinds)
    if (std::strcmp(kind, hint.kind) == 0) return FindHintTarget(hint.list, row, entry, target);
  return false;
}

bool ToggleMapMarkerWaypoint(const Instance* player, const char* kind, int32_t row) {
  if (player == nullptr || GetGlobalGameFlow() == nullptr) return false;
  WorldMap& map = GetWorldMap();
  const int32_t entry = map.GetMarkerSecondaryIndex();
  MapMarkerTarget target;
  // Tested before the old waypoint is touched, so a bad kind or row leaves it standing.
  if (!FindMapMarkerTarget(kind, row, entry, &target) || target.unit == kNoMarkerUnit) return false;
  float position[4] = {};
  WaypointPosition(*player, target, position);
  MenuManagerImpl& menus = GetMenuManagerImpl();
  if (menus.HasWaypoint()) {
    // Read before the clearing below, while the old intro is still there to compare. With a
    // waypoint on intro 40, choosing 40 again only removes it; choosing 41 removes it and goes on
    // to set the new one.
    const bool same = menus.WaypointIntro() == target.introId;
    map.RemoveAllWaypointMarkers();
    menus.ClearMapMarker();
    if (same) return true;
  }
  const bool set = menus.SetWaypoint(player->uniqueId, position, target.unit, target.introId);
  if (set) map.SetSelectedMapMarkerAsWaypoint();
  return set;
}

}  // namespace zyn
