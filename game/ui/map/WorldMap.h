#pragma once
// The world map: which area maps the player has discovered (saved with the game), the map
// records behind them, and the conversion between world positions and map ratios through
// each map's two reference objects. The game notifier tells it the unit the game enters;
// the map page reads the image of the newest discovered map. Opened on a map movie (the
// status menu's map page or a campsite's fast-travel panel) it fills that movie: map units,
// the player's arrow, camp, objective and collectible markers and the fast-travel list; what
// it asks of the game goes through WorldMapServices.
//
//   zyn::GetWorldMap().SetMapTable({records, count});   // the game-flow data is loaded
//   zyn::GetWorldMap().OnUnit(unitId);                   // marks that unit's map discovered
//   const char* image = zyn::GetWorldMap().GetCurrentMapImage();
//   zyn::GetWorldMap().Open(player, movie, zyn::WorldMap::kModeFastTravel);
//   per frame in the status menu: zyn::GetWorldMap().UpdateStickAndScrollSound();

#include <cstdint>

#include "engine/core/events/EventManager.h"  // InstanceHandle
#include "engine/core/math/Vector.h"
#include "engine/sound/SoundOwner.h"
#include "game/ui/map/WorldMapRecord.h"
#include "game/ui/map/WorldMapSettings.h"
#include "platform/flash/KitValue.h"

namespace zyn {

class IScaleformMovieInstance;
class Instance;
struct BaseCampEntry;

/// A position on a map, each axis a ratio of the span between the map's corners.
struct MapRatio {
  float x = 0.0f;
  float y = 0.0f;
};

/// The ratio of `position` between corners `a` and `b`; (0, 0) when the corners share an x
/// or a y coordinate.
MapRatio MapRatioBetween(const Vector3& a, const Vector3& b, const Vector3& position);

class WorldMap {
 public:
  /// The game-flow data lists at most this many maps.
  static constexpr uint32_t kMaxMaps = 150;

  struct DiscoveryRow {
    uint32_t mapId = 0;
    bool discovered = false;
    uint32_t order = 0;  ///< 1 for the first map discovered
  };

  /// The map table of the game-flow data (an empty table: none). Maps past kMaxMaps are
  /// ignored.
  void SetMapTable(WorldMapTable table);
  WorldMapTable MapTable() const { return table_; }
  /// The image shown when no discovered map has one (null: none).
  void SetDefaultMapImage(const char* name) { defaultImage_ = name; }
  /// The global UI information's map settings (kept by value; their lists point at loaded data).
  void SetSettings(const WorldMapSettings& settings) { settings_ = settings; }
  const WorldMapSettings& Settings() const { return settings_; }

  /// The game is now in that unit: its map is discovered.
  void OnUnit(int32_t unitId);
  /// Forgets the unit (a level load); the discoveries stay.
  void Reset() { lastUnit = -1; }

  /// Discovers the map of that unit; a map discovered for the first time gets the next order.
  void MarkMapDiscovered(uint32_t unitId);
  /// Each row back to its map's id and initially-discovered flag (a new game); orders stay.
  void ResetDiscovery();

  /// The save block (WorldMapSaveBlock.h): 12 bytes per map and a 12-byte head.
  uint32_t GetSaveSize() const;
  /// Fills a block of that many bytes; its first word is left to the save code. A smaller
  /// block keeps the rows that fit.
  void SaveDiscovery(uint8_t* block, uint32_t bytes) const;
  /// Replaces the rows; false, changing nothing, for a block whose count its bytes cannot hold.
  bool LoadDiscovery(const uint8_t* block, uint32_t bytes);

  /// The image of the discovered map with the highest order that has one (the first of
  /// equal ones); else the default image.
  const char* GetCurrentMapImage() const;
  /// The record of that map, or null.
  const WorldMapRecord* FindMapRecord(uint32_t mapId) const;
  /// Whether the region is in that map's visible regions.
  bool IsRegionInMap(uint32_t regionKey, uint32_t mapId) const;
  /// The ratio of a world position on a map, through the live instances born from its two
  /// corner objects; (0, 0) when the map, a corner or a span is missing.
  MapRatio GetMapRatio(const Vector3& position, uint32_t mapId) const;

  // The map movie: the status menu's map page or the stand-alone fast-travel movie.
  /// Modes of Open: the stand-alone fast travel, the status menu's map, and that map opened
  /// for fast travel.
  enum MapMode : int32_t { kModeFastTravel = 0, kModeStatusMap = 1, kModeStatusTravel = 2 };
  static constexpr uint32_t kMovieCallPathSize = 128;
  /// Takes the player and the movie (null: none; kept by id, so a movie closed since is
  /// not called), restarts the marker count, forgets the
  /// speed and picks the map's and the root's paths by mode; calls reach the movie until the
  /// next Open. With both a player and a movie it fills the map: map units hidden, the
  /// player's arrow, the camp, objective and collectible markers, the fast-travel list.
  void Open(Instance* player, IScaleformMovieInstance* movie, int32_t mode);
  /// The marker calls on the map path; nothing without a movie.
  struct MarkerArgs {
    const char* kind = "";
    float x = 0.0f, y = 0.0f;
    const char* status = "";
    int32_t a = 0, b = 0, c = 0;
    uint32_t markerIndex = 0;
    bool flags[3] = {};
  };
  void DropMarker(const MarkerArgs& marker);
  void RemoveAllWaypointMarkers();
  void SetSelectedMapMarkerAsWaypoint();
  /// The movie's secondary index of the selected marker; -1 without a movie.
  int32_t GetMarkerSecondaryIndex();
  /// The movie's crosshair ratio on the map of the unit the game is in, as a world x (or y)
  /// between that map's corners; 0 without a movie, such a map or its corner objects.
  float GetCrosshairWorldX() { return CrosshairWorld(false); }
  float GetCrosshairWorldY() { return CrosshairWorld(true); }
  /// Discovers the map of the unit the game is in, then hides on the movie every map unit
  /// but the discovered ones whose visible regions hold the player's region.
  void HideMapUnits(uint32_t playerRegionKey);
  /// For each discovered map: listed as a visible unit when the region is among its visible
  /// regions, else as a semi-visible one when among those.
  void ShowRegionUnits(uint32_t regionKey);
  /// The player's arrow on the map of the unit the game is in: "UpdatePlayer" with her ratio
  /// between the corners (0 across a span of none), her heading in degrees from the forward
  /// direction against the map's corner line, the map's number and her region's display
  /// number. Nothing without a movie, such a map or its corner objects.
  void UpdatePlayer(const Vector3& position, const Vector3& forward, int32_t regionDisplay);
  /// The ratio of a world point between the map's corners, as the marker-ratio node reads it:
  /// each axis on its own, 0 across a span of none; the outputs stay as they were without the
  /// map or a corner.
  void GetMarkerRatio(uint32_t mapId, float worldX, float worldY, float* outX, float* outY) const;
  /// A marker for every known camp of every map (DropCampMarkers.cpp).
  void DropCampMarkers();
  /// While the current objective runs: a marker for each running sub-objective, the
  /// menu manager's breadcrumb before the first.
  void DropObjectiveMarkers();
  /// A hint marker for every collectible row shown, list by list.
  void DropCollectibleMarkers();
  /// The fast-travel list: its regions, their statistics, camps and challenges, then the
  /// map's travel state, special displays, completion and zoom settings (WorldMapFastTravel.cpp).
  void InitFastTravel();
  /// Marks discovered every row of the collectible list whose unit's map shows the region, so
  /// its hint marker shows.
  void DiscoverHints(WorldMapSettings::CollectibleList list, uint32_t regionKey);
  /// Whether the registry's forward base camp is one of the camps of the player's region.
  bool IsForwardCampInPlayerRegion();
  /// Per frame while the status menu is up: the left stick to the movie, and the map-scroll
  /// sound playing at the movie's scroll speed.
  void UpdateStickAndScrollSound();
  /// Stops a playing scroll sound (or drops a dead one).
  void StopScrollSound();
  /// The left stick last sent to a movie (shared by every map).
  static void ForgetSentStick();
  /// The index the next dropped marker gets.
  uint32_t NextMarkerIndex() const { return markerCounter_; }
  const char* MapPath() const { return mapPath_; }
  const char* RootPath() const { return rootPath_; }
  /// The scroll speed last read from the movie; null until it is read.
  const flashkit::Value& SpeedValue() const { return speed_; }
  bool HoldsScrollSound() const { return !scrollSound_.IsEmpty(); }

  uint32_t MapCount() const { return mapCount_; }
  uint32_t DiscoveredCount() const;
  const DiscoveryRow& Row(uint32_t i) const { return rows_[i]; }

  int32_t lastUnit = -1;
  uint32_t unitsHeard = 0;

 private:
  IScaleformMovieInstance* Movie() const;
  Instance* Player() const;
  bool InvokeOnMap(const char* function, flashkit::Value* result, const flashkit::Value* args, uint32_t count);
  bool InvokeOnRoot(const char* function, const flashkit::Value* args, uint32_t count);
  /// Drops the marker under the next marker index, which it returns.
  int32_t DropNextMarker(MarkerArgs& marker);
  float CrosshairWorld(bool y);
  /// The unit and region the player is in (kNoUnit and 0 without a player).
  int32_t PlayerUnit() const;
  uint32_t PlayerRegion() const;
  /// The map number of the unit's map; 0 when it has none.
  uint32_t MapNumberOf(uint32_t unitId) const;
  /// The marker kind of a camp ("drelm", "basecamp" ...).
  const char* CampKind(const BaseCampEntry& camp) const;
  bool IsCampAvailable(const BaseCampEntry& camp) const;
  void DropCollectibleList(const char* kind, WorldMapSettings::CollectibleList list, bool forced);
  // The parts of the fast-travel list.
  void InitFastTravelRegion(uint32_t category, uint32_t regionKey);
  void InitFastTravelSettings();
  int32_t FastTravelState();

  /// The player by handle: a player gone since Open is no one.
  InstanceHandle player_{0, 0};
  static constexpr uint32_t kNoMovie = 0;
  /// The movie by id: a movie closed since Open is no longer reached.
  uint32_t movieId_ = kNoMovie;
  int32_t mode_ = kModeFastTravel;
  uint32_t markerCounter_ = 0;
  const char* mapPath_ = "";
  const char* rootPath_ = "";
  flashkit::Value speed_;
  SoundHandle scrollSound_;
  WorldMapSettings settings_;
  WorldMapTable table_;
  uint32_t mapCount_ = 0;
  const char* defaultImage_ = nullptr;
  DiscoveryRow rows_[kMaxMaps];
};

/// The world map; CreateWorldMap makes it at game initialisation, a first use otherwise.
WorldMap& GetWorldMap();
/// Makes the world map (its rows cleared) once.
void CreateWorldMap();

}  // namespace zyn
