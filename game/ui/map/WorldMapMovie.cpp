// The world map's calls on its movie: the map path of the mode it was opened in, the map
// units hidden and listed by region, the player's arrow, dropped markers, waypoints, the
// selected marker's index and the crosshair in world terms.
#include <cmath>
#include <cstdio>

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/player/regions/RegionManager.h"
#include "game/ui/flash/IScaleformMovieInstance.h"
#include "game/ui/flash/ScaleformManager.h"
#include "game/ui/map/WorldMap.h"
#include "game/ui/map/WorldMapServices.h"

namespace zyn {
namespace {

using flashkit::Value;

constexpr char kStatusMapPath[] = "_root.status_mc.fast_travel_mc.map_mc";
constexpr char kStandAloneMapPath[] = "_root.fast_travel_mc.map_mc";
constexpr char kStatusRootPath[] = "_root.status_mc";
constexpr char kStandAloneRootPath[] = "_root";
constexpr float kDegreesPerRadian = 57.295776f;

// |(p - a) / |b - a||, 0 across a span of none.
float SpanRatio(float p, float a, float b) {
  // The absolute values make the result the same whichever corner is larger: 150 between a = 100
  // and b = 300 gives 0.25, and so does 250 between a = 300 and b = 100.
  const float span = std::fabs(b - a);
  return span != 0.0f ? std::fabs((p - a) / span) : 0.0f;
}

uint32_t RegionDisplayNumber(uint32_t regionKey) {
  const RegionRecord* record = RegionManager::GetInstance().GetRecord(regionKey);
  return record != nullptr ? record->display : 0;
}

}  // namespace

// Keeps a handle and a movie id instead of pointers; Player and Movie look them up on each use and
// can return null later, hence the tests in the other methods. The paths must be set before the
// first call on the movie, and resetting the counter makes marker numbers start at 0 again.
void WorldMap::Open(Instance* player, IScaleformMovieInstance* movie, int32_t mode) {
  player_ = player != nullptr ? HandleOf(player) : InstanceHandle{0, 0};
  movieId_ = movie != nullptr ? movie->Id() : kNoMovie;
  mode_ = mode;
  markerCounter_ = 0;
  speed_ = Value();
  const bool statusMenu = mode != kModeFastTravel;
  mapPath_ = statusMenu ? kStatusMapPath : kStandAloneMapPath;
  rootPath_ = statusMenu ? kStatusRootPath : kStandAloneRootPath;
  // The fields are already replaced at this point, so a failed opening does not keep the player or
  // movie of an earlier one.
  if (player == nullptr || movie == nullptr) return;
  HideMapUnits(PlayerRegion());
  UpdatePlayer(player->position, GetWorldMapServices().PlayerForward(*player),
               static_cast<int32_t>(RegionDisplayNumber(PlayerRegion())));
  DropCampMarkers();
  DropObjectiveMarkers();
  DropCollectibleMarkers();
  InitFastTravel();
}

// Falls back to lastUnit once the player is gone. The result can be negative, so callers test the
// sign before using it as an id.
int32_t WorldMap::PlayerUnit() const {
  return Player() != nullptr ? GetWorldMapServices().InstanceUnit(*Player()) : lastUnit;
}

uint32_t WorldMap::PlayerRegion() const {
  return Player() != nullptr ? GetWorldMapServices().PlayerRegion(*Player()) : 0;
}

// A unit without a map record gives 0, which the marker methods send on as it is.
uint32_t WorldMap::MapNumberOf(uint32_t unitId) const {
  const WorldMapRecord* record = FindMapRecord(unitId);
  return record != nullptr ? record->mapNumber : 0;
}

Instance* WorldMap::Player() const { return GetInstance(player_); }

IScaleformMovieInstance* WorldMap::Movie() const {
  return movieId_ != kNoMovie ? GetScaleformManager().FindInstance(movieId_) : nullptr;
}

// Joins the mode's map path and the function name with a dot. snprintf cuts a path that does not
// fit the buffer, so new names must stay within kMovieCallPathSize.
bool WorldMap::InvokeOnMap(const char* function, Value* result, const Value* args, uint32_t count) {
  IScaleformMovieInstance* movie = Movie();
  if (movie == nullptr) return false;
  char path[kMovieCallPathSize];
  std::snprintf(path, sizeof path, "%s.%s", mapPath_, function);
  return movie->Invoke(path, result, args, count, "");
}

bool WorldMap::InvokeOnRoot(const char* function, const Value* args, uint32_t count) {
  IScaleformMovieInstance* movie = Movie();
  if (movie == nullptr) return false;
  char path[kMovieCallPathSize];
  std::snprintf(path, sizeof path, "%s.%s", rootPath_, function);
  return movie->Invoke(path, nullptr, args, count, "");
}

// The movie receives these eleven values by position, so their order is part of the call.
void WorldMap::DropMarker(const MarkerArgs& marker) {
  const Value args[] = {Value(marker.kind),
                        Value(static_cast<double>(marker.x)),
                        Value(static_cast<double>(marker.y)),
                        Value(marker.status),
                        Value(static_cast<double>(marker.a)),
                        Value(static_cast<double>(marker.b)),
                        Value(static_cast<double>(marker.c)),
                        Value(static_cast<double>(marker.markerIndex)),
                        Value(marker.flags[0]),
                        Value(marker.flags[1]),
                        Value(marker.flags[2])};
  InvokeOnMap("DropMarker", nullptr, args, sizeof args / sizeof args[0]);
}

// One counter serves camps, objectives and collectibles, so a number is not reused until Open
// resets it. It is returned for callers that store it, and also written into the marker passed in.
int32_t WorldMap::DropNextMarker(MarkerArgs& marker) {
  marker.markerIndex = markerCounter_++;
  DropMarker(marker);
  return static_cast<int32_t>(marker.markerIndex);
}

void WorldMap::RemoveAllWaypointMarkers() { InvokeOnMap("RemoveAllWaypointMarkers", nullptr, nullptr, 0); }

void WorldMap::SetSelectedMapMarkerAsWaypoint() { InvokeOnMap("SetSelectedMapMarkerAsWaypoint", nullptr, nullptr, 0); }

int32_t WorldMap::GetMarkerSecondaryIndex() {
  Value index;
  // A call that succeeds but returns something other than a number also gives -1.
  if (!InvokeOnMap("getMarkerSecondaryIndex", &index, nullptr, 0) || index.GetKind() != Value::kNumber) return -1;
  return static_cast<int32_t>(index.GetNumber());
}

void WorldMap::HideMapUnits(uint32_t playerRegionKey) {
  const int32_t unit = PlayerUnit();
  // Has to run before the loop, which would otherwise hide the player's own map while it is still
  // undiscovered.
  if (unit >= 0) MarkMapDiscovered(static_cast<uint32_t>(unit));
  for (uint32_t i = 0; i < mapCount_; ++i) {
    const WorldMapRecord& record = table_.records[i];
    // A map stays only if both conditions hold, so a discovered map that does not list the region
    // is hidden too. rows_ and table_.records share the same index.
    if (rows_[i].discovered && WordListHolds(record.visibleRegions, playerRegionKey)) continue;
    const Value args[] = {Value(static_cast<double>(record.mapNumber)), Value(true)};
    InvokeOnMap("HideMapUnit", nullptr, args, 2);
  }
}

void WorldMap::ShowRegionUnits(uint32_t regionKey) {
  for (uint32_t i = 0; i < mapCount_; ++i) {
    if (!rows_[i].discovered) continue;
    const WorldMapRecord& record = table_.records[i];
    const Value number(static_cast<double>(record.mapNumber));
    // The visible list is tested first, so a region named in both lists adds the map as visible
    // only.
    if (WordListHolds(record.visibleRegions, regionKey))
      InvokeOnMap("AddUnitToVisibleUnitList", nullptr, &number, 1);
    else if (WordListHolds(record.semiVisibleRegions, regionKey))
      InvokeOnMap("AddUnitToSemiVisibleUnitList", nullptr, &number, 1);
  }
}

// Turns the movie's ratio back into a world coordinate between the two corners: a.x = 300, b.x =
// 100 and a ratio of 0.25 give 250. Failures return 0, which a caller cannot tell from a real
// coordinate of 0.
float WorldMap::CrosshairWorld(bool y) {
  const int32_t unit = PlayerUnit();
  if (Movie() == nullptr || unit < 0) return 0.0f;
  const WorldMapRecord* record = FindMapRecord(static_cast<uint32_t>(unit));
  if (record == nullptr) return 0.0f;
  const Instance* a = FindInstanceByIntroID(record->cornerA);
  const Instance* b = FindInstanceByIntroID(record->cornerB);
  if (a == nullptr || b == nullptr) return 0.0f;
  Value ratio;
  if (!InvokeOnMap(y ? "getMapCrosshairWorldCoordRatioY" : "getMapCrosshairWorldCoordRatioX", &ratio, nullptr, 0) ||
      ratio.GetKind() != Value::kNumber)
    return 0.0f;
  const float r = static_cast<float>(ratio.GetNumber());
  return y ? a->position.y + (b->position.y - a->position.y) * r : a->position.x + (b->position.x - a->position.x) * r;
}

void WorldMap::UpdatePlayer(const Vector3& position, const Vector3& forward, int32_t regionDisplay) {
  const int32_t unit = PlayerUnit();
  if (Movie() == nullptr || unit < 0) return;
  const WorldMapRecord* record = FindMapRecord(static_cast<uint32_t>(unit));
  if (record == nullptr) return;
  const Instance* a = FindInstanceByIntroID(record->cornerA);
  const Instance* b = FindInstanceByIntroID(record->cornerB);
  if (a == nullptr || b == nullptr) return;
  // The second atan2 yields 90 degrees when corner a has the larger y, -90 when b has, and 0 when
  // they are equal. With a larger, facing +y gives 0 and facing +x gives -(0 - 90) = 90. The
  // result is not wrapped into a fixed range.
  const float heading =
      -kDegreesPerRadian * (std::atan2(forward.y, forward.x) - std::atan2(a->position.y - b->position.y, 0.0f));
  const Value args[] = {Value(static_cast<double>(SpanRatio(position.x, a->position.x, b->position.x))),
                        Value(static_cast<double>(SpanRatio(position.y, a->position.y, b->position.y))),
                        Value(static_cast<double>(heading)), Value(static_cast<double>(record->mapNumber)),
                        Value(static_cast<double>(regionDisplay))};
  InvokeOnMap("UpdatePlayer", nullptr, args, 5);
}

// With an unknown map or a corner that is not found, the outputs stay untouched, so the caller
// must set them beforehand. Either pointer may be null to skip that axis.
void WorldMap::GetMarkerRatio(uint32_t mapId, float worldX, float worldY, float* outX, float* outY) const {
  const WorldMapRecord* record = FindMapRecord(mapId);
  if (record == nullptr) return;
  const Instance* a = FindInstanceByIntroID(record->cornerA);
  const Instance* b = FindInstanceByIntroID(record->cornerB);
  if (a == nullptr || b == nullptr) return;
  // Each axis alone: a span of none gives 0 there rather than an infinite ratio.
  if (outX != nullptr) *outX = SpanRatio(worldX, a->position.x, b->position.x);
  if (outY != nullptr) *outY = SpanRatio(worldY, a->position.y, b->position.y);
}

}  // namespace zyn
