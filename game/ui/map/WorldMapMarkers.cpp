// The markers the world map drops when it opens: the camps of every map, the running
// sub-objectives of the current objective (after the menu manager's breadcrumb), and the
// collectible hints of the global UI information's lists.
#include <span>

#include "engine/instance/Instance.h"
#include "game/player/regions/RegionManager.h"
#include "game/ui/map/BaseCampRegistry.h"
#include "game/ui/map/MissionObjective.h"
#include "game/ui/map/MissionObjectiveManager.h"
#include "game/ui/map/WorldMap.h"
#include "game/ui/map/WorldMapServices.h"

namespace zyn {
namespace {

constexpr char kDiscoveredStatus[] = "discovered";
constexpr char kChartedStatus[] = "charted";
constexpr char kCurrentCampStatus[] = "current basecamp";
constexpr char kForwardCampStatus[] = "forward basecamp";
constexpr char kFoundStatus[] = "found";
constexpr char kHiddenStatus[] = "hidden";
// Spelled like the status above but used differently: it names the persistent variable that
// DiscoverHints sets for a symbol and DropCollectibleList tests.
constexpr char kDiscoveredVariable[] = "discovered";
constexpr int32_t kNoIndex = -1;

}  // namespace

// Reads campRecord unchecked, so entries without a record must be filtered out first, as
// DropCampMarkers and RegionCamps do.
bool WorldMap::IsCampAvailable(const BaseCampEntry& camp) const {
  const CampRecord& record = *camp.campRecord;
  return GetWorldMapServices().IsContentAvailable(record.contentName.Get(), record.contentFlag);
}

// The drelm test comes first, so a drelm with the fast-travel flag is still a drelm. A
// downloadable camp that is no drelm gets no kind of its own.
const char* WorldMap::CampKind(const BaseCampEntry& camp) const {
  const CampRecord& record = *camp.campRecord;
  const bool downloadable = record.contentName.Get() != nullptr && record.contentName.Get()[0] != '\0';
  if (record.drelm != 0) return downloadable ? "DLCdrelm" : "drelm";
  return record.fastTravelCamp != 0 ? "fasttravelcamp" : "basecamp";
}

// A camp listed by several maps can get a marker on each; its markerIndex then holds the number of
// the last one, which InitItem later sends.
void WorldMap::DropCampMarkers() {
  if (Movie() == nullptr) return;
  WorldMapServices& game = GetWorldMapServices();
  BaseCampRegistry& camps = GetBaseCampRegistry();
  const uint32_t playerRegion = PlayerRegion();
  const bool forwardHere = IsForwardCampInPlayerRegion();
  const int32_t highlighted = game.HighlightedMapItem();
  const Instance* player = Player();
  const bool hintsDrelms = player != nullptr && game.PlayerHasTrait(*player, settings_.drelmHintTrait);
  for (uint32_t i = 0; i < mapCount_; ++i) {
    const WorldMapRecord& map = table_.records[i];
    const bool here = WordListHolds(map.visibleRegions, playerRegion);
    for (uint32_t c = 0; c < map.camps.count; ++c) {
      BaseCampEntry* camp = camps.FindEntry(map.camps.words.Get()[c]);
      if (camp == nullptr || camp->campRecord == nullptr) continue;
      const CampRecord& record = *camp->campRecord;
      const char* kind = CampKind(*camp);
      // The content check applies to drelms alone; other camps get a marker even when their
      // content is not available.
      if (record.drelm != 0 && !IsCampAvailable(*camp)) continue;
      // The status of a drelm hint is left empty: the hint itself tells what it is.
      const char* status = "";
      if (camp->state == kCampDiscovered) {
        status = kDiscoveredStatus;
      } else if (camp->state == kCampCharted) {
        status = kChartedStatus;
      } else if (record.drelm != 0 && hintsDrelms) {
        // An undiscovered drelm appears only for a player with the hint trait; an undiscovered
        // camp of another kind falls through to the continue below.
        kind = "drelmHint";
      } else {
        continue;
      }
      // Replaces the status chosen above. Current is tested first, so a camp that is both current
      // and forward shows as current, and the forward status is held back while the player's
      // region contains that camp.
      if (camp->campId == camps.CurrentBaseCamp()) status = kCurrentCampStatus;
      else if (camp->campId == camps.ForwardBaseCamp() && !forwardHere) status = kForwardCampStatus;
      MarkerArgs marker;
      marker.kind = kind;
      camp->GetMapPosition(&marker.x, &marker.y);
      marker.status = status;
      marker.a = static_cast<int32_t>(map.mapNumber);
      marker.b = camp->index;
      marker.c = kNoIndex;
      // The nonzero test keeps a campsite number of 0 from matching a highlighted item of 0.
      marker.flags[0] = record.campsiteNumber != 0 && record.campsiteNumber == highlighted;
      marker.flags[2] = here;
      camp->markerIndex = DropNextMarker(marker);
    }
  }
}

void WorldMap::DropObjectiveMarkers() {
  MissionObjectiveManager& objectives = GetMissionObjectiveManager();
  const MissionObjective* current = objectives.CurrentObjective();
  if (Movie() == nullptr || current == nullptr || current->State() != MissionObjective::kActive) return;
  bool first = true;
  for (uint32_t j = 0; j < current->SubObjectiveCount(); ++j) {
    MissionObjective* sub = current->GetSubObjective(j);
    if (sub == nullptr || sub->State() != MissionObjective::kActive) continue;
    // Done inside the loop so that the breadcrumb goes out once at most, only when some
    // sub-objective is active, and takes its marker number before theirs.
    if (first) {
      first = false;
      Instance* crumb = GetWorldMapServices().ObjectiveBreadcrumb();
      if (crumb != nullptr && !crumb->IsPhysicallyActive()) {
        const int32_t unit = GetWorldMapServices().InstanceUnit(*crumb);
        // The sign is tested before the cast, because a negative unit would become a huge unsigned
        // id.
        if (unit >= 0 && FindMapRecord(static_cast<uint32_t>(unit)) != nullptr) {
          const MapRatio ratio = GetMapRatio(crumb->position, static_cast<uint32_t>(unit));
          MarkerArgs marker;
          marker.kind = "objectivebreadcrumb";
          marker.x = ratio.x;
          marker.y = ratio.y;
          marker.a = static_cast<int32_t>(MapNumberOf(static_cast<uint32_t>(unit)));
          marker.b = kNoIndex;
          marker.c = kNoIndex;
          DropNextMarker(marker);
        }
      }
    }
    const MapPosition at = sub->GetMapPosition();
    MarkerArgs marker;
    marker.kind = "objective";
    marker.x = at.x;
    marker.y = at.y;
    marker.status = "almost";
    marker.a = static_cast<int32_t>(MapNumberOf(sub->GetUnitId()));
    marker.b = kNoIndex;
    marker.c = kNoIndex;
    sub->markerIndex = DropNextMarker(marker);
  }
}

// The reveal trait forces just the map list and the second relic list. Both relic lists use the
// kind relicHint, so the kind does not tell them apart.
void WorldMap::DropCollectibleMarkers() {
  const bool revealed = Player() != nullptr && GetWorldMapServices().PlayerHasTrait(*Player(), settings_.mapRevealTrait);
  DropCollectibleList("relicHint", WorldMapSettings::kRelics, false);
  DropCollectibleList("documentHint", WorldMapSettings::kDocuments, false);
  DropCollectibleList("secretHint", WorldMapSettings::kSecrets, false);
  DropCollectibleList("mapHint", WorldMapSettings::kMaps, revealed);
  DropCollectibleList("relicHint", WorldMapSettings::kSecondRelics, revealed);
}

// A row gets a marker if it is forced, found, or discovered through DiscoverHints. Forcing lifts
// only that test: a row with a zero unit or symbol is still left out.
void WorldMap::DropCollectibleList(const char* kind, WorldMapSettings::CollectibleList list, bool forced) {
  if (Movie() == nullptr) return;
  WorldMapServices& game = GetWorldMapServices();
  const int32_t highlighted = game.HighlightedMapItem();
  const uint32_t playerRegion = PlayerRegion();
  const std::span<const MapCollectibleGroup> groups = settings_.collectibles[list];
  for (uint32_t g = 0; g < groups.size(); ++g) {
    const MapCollectibleRow* rows = groups[g].rows.Get();
    for (uint32_t r = 0; rows != nullptr && r < groups[g].count; ++r) {
      const MapCollectibleRow& row = rows[r];
      if (row.unitId == 0 || row.symbolId == 0) continue;
      const bool found = game.IsPersistentSet(settings_.collectibleScope, row.symbolId);
      if (!forced && !found && !game.IsPersistentNameSet(row.symbolId, kDiscoveredVariable)) continue;
      // With requirementFlag 0 the row is open to everyone; with a flag set and no player it is
      // not allowed. The marker is dropped either way and flags[1] carries the answer.
      const bool allowed = row.requirementFlag == 0 ||
                           (Player() != nullptr && game.MeetsRequirement(*Player(), row.requirement[0], row.requirement[1]));
      MarkerArgs marker;
      marker.kind = kind;
      marker.x = row.x;
      marker.y = row.y;
      marker.status = found ? kFoundStatus : kHiddenStatus;
      marker.a = static_cast<int32_t>(MapNumberOf(row.unitId));
      // Group and row are positions in the settings, not counts of dropped markers: if row 0 is
      // skipped, row 1 still sends 1.
      marker.b = static_cast<int32_t>(g);
      marker.c = static_cast<int32_t>(r);
      marker.flags[0] = highlighted != 0 && static_cast<int32_t>(row.symbolId) == highlighted;
      marker.flags[1] = !allowed;
      marker.flags[2] = IsRegionInMap(playerRegion, row.unitId);
      DropNextMarker(marker);
    }
  }
}

// Sets the persistent variable and draws nothing, so new hints appear when DropCollectibleMarkers
// next runs. Their status stays hidden until the symbol itself is set in the collectible scope.
void WorldMap::DiscoverHints(WorldMapSettings::CollectibleList list, uint32_t regionKey) {
  WorldMapServices& game = GetWorldMapServices();
  for (const MapCollectibleGroup& group : settings_.collectibles[list]) {
    const MapCollectibleRow* rows = group.rows.Get();
    for (uint32_t r = 0; rows != nullptr && r < group.count; ++r) {
      const MapCollectibleRow& row = rows[r];
      if (row.unitId != 0 && row.symbolId != 0 && IsRegionInMap(regionKey, row.unitId))
        game.SetPersistentName(row.symbolId, kDiscoveredVariable);
    }
  }
}

// Also false without a player, a forward camp or region data, so false alone does not prove that
// the camp lies elsewhere.
bool WorldMap::IsForwardCampInPlayerRegion() {
  if (Player() == nullptr) return false;
  const uint32_t forward = GetBaseCampRegistry().ForwardBaseCamp();
  const RegionDataRecord* region = RegionManager::GetInstance().GetRegionData(PlayerRegion());
  // An id of 0 stands for no forward camp; without this test a 0 in the region's list would match
  // it.
  if (forward == 0 || region == nullptr) return false;
  for (uint32_t i = 0; i < region->baseCamps.count; ++i)
    if (region->baseCamps.entries.Get()[i] == forward) return true;
  return false;
}

}  // namespace zyn
