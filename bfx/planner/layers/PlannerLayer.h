#pragma once
// One of the 32 layers of a space's planner: up to 2048 tiles, each a placed mesh chunk,
// the layer parameters its first tile lent it, and a count of the changes made to it.
// Slots are reused lowest first.
//
//   bfx::TilePlacement placement{position, orientation, layerOffset};
//   if (layer->AddTile(chunk, placement)) ...
//   layer->RemoveTile(layer->GetTile(slot));

#include <cstdint>

#include "bfx/planner/crossgraph/XGraph.h"
#include "bfx/planner/layers/IslandTable.h"
#include "bfx/planner/paths/Path.h"
#include "bfx/planner/paths/PathSegment.h"
#include "bfx/runtime/boxtree/BoxTree.h"
#include "bfx/runtime/containers/Array.h"
#include "bfx/runtime/geometry/Box.h"
#include "bfx/runtime/geometry/Transform.h"
#include "bfx/runtime/geometry/Vec3.h"
#include "bfx/runtime/memory/MemoryObject.h"

namespace bfx {

class NavTile;
class NearestAreaCollector;
class Space;
struct Area;
struct AreaFilter;
struct MeshChunk;
struct PolylineOptions;

/// A tile's placement, in space coordinates.
struct TilePlacement {
  Vec3 position;
  Quaternion orientation;
  int32_t layerOffset;
};

/// A bridge area stitching made and the two tiles it joins.
struct StitchEntry {
  Area* bridge;
  NavTile* first;
  NavTile* second;
};

class PlannerLayer : public MemoryObject {
 public:
  static constexpr int32_t kTileSlots = 2048;
  static constexpr int32_t kParameterCount = 3;

  PlannerLayer(Space* space, int32_t index);
  /// Frees the tiles left; their chunks are not touched (resources are removed first).
  ~PlannerLayer();
  PlannerLayer(const PlannerLayer&) = delete;
  PlannerLayer& operator=(const PlannerLayer&) = delete;

  /// Places a checked chunk as a tile in the lowest free slot; false when every slot is taken.
  bool AddTile(MeshChunk* chunk, const TilePlacement& placement);
  /// Takes a tile out: the bridges joining it go, its areas lose their handles, its slot frees.
  void RemoveTile(NavTile* tile);

  NavTile* GetTile(int32_t slot) const { return slot >= 0 && slot < highWater_ ? tiles_[slot] : nullptr; }
  /// Appends the tiles whose boxes meet `box` (every tile, in slot order, when the box
  /// holds the whole index).
  void TilesInBox(const Box& box, Array<NavTile*>* out) const;
  /// Gives a tile a bridge area: its box and its index entry grow to hold it.
  void AddExtraArea(NavTile* tile, Area* area);
  /// Sets the search stamp of every area in use of every tile (pieces included) to 0.
  void ClearSearchStamps();
  /// The tile placed from `chunk`, or null.
  NavTile* FindTileOfChunk(const MeshChunk* chunk) const;

  /// Appends the at most `maxCount` areas nearest to the point (space coordinates) within
  /// `maxDistance` that the request may use, kept first-come (not sorted by distance); a cut
  /// area gives its pieces instead.
  void FindClosestAreas(const Vec3& point, const AreaFilter& filter, float maxDistance, int32_t maxCount,
                        AreaList* out) const;
  /// The nearest such area within the distance, or null.
  Area* FindClosestArea(const Vec3& point, const AreaFilter& filter, float maxDistance) const;
  /// As FindClosestAreas, but an area qualifies when the request can reach its island from
  /// the reference area's (its own flags untested); nothing for a reference without island.
  void FindClosestAreasInIsland(const Vec3& point, const Area& reference, const AreaFilter& filter, float maxDistance,
                                int32_t maxCount, AreaList* out);
  /// The nearest area the reference area's island reaches, at any distance, or null.
  Area* FindClosestAreaInIsland(const Vec3& point, const Area& reference, const AreaFilter& filter);
  /// Appends to `segments` the route between the two areas (space coordinates), both points
  /// first moved onto their areas and the first segment starting at `start`; nothing when
  /// either area is missing or no route joins them.
  void FindSegments(Area* startArea, const Vec3& start, Area* endArea, const Vec3& end, const AreaFilter& filter,
                    const PolylineOptions& options, PathSegmentList* segments);
  int32_t GetIndex() const { return index_; }
  int32_t GetTileCount() const { return tileCount_; }
  int32_t GetHighWater() const { return highWater_; }
  uint64_t GetChangeCount() const { return changeCount_; }
  /// Its areas changed shape outside the tile calls.
  void NoteChange() { ++changeCount_; }
  const float* GetParameters() const { return parameters_; }
  Space* GetSpace() const { return space_; }
  IslandTable& GetIslands() { return islands_; }
  XGraph& GetCrossGraph() { return *crossGraph_; }
  /// Puts another cross-graph in its place and hands back the one it had, which the
  /// caller then owns.
  XGraph* SwapCrossGraph(XGraph* graph);
  /// One entry per bridge area, in order of making.
  Array<StitchEntry>& GetStitchList() { return stitchList_; }

 private:
  int32_t PickSlot() const;
  void BuildTile(NavTile& tile, const TilePlacement& placement);
  /// Detaches from this layer every link with a half-link on the tile's areas or on the
  /// bridges going with it.
  void DetachLinksOf(const NavTile& tile, const Array<Area*>& bridges);
  /// Takes the stitch list's bridges that join the tile out of it and out of both tiles'
  /// extra areas (their boxes shrink back), appending them to `bridges`.
  void UnlistBridgesOf(const NavTile& tile, Array<Area*>* bridges);
  /// Frees the bridges: their islands go, nothing faces them any more, and the areas left
  /// without an island outside `tile` get one again.
  void FreeBridges(const NavTile& tile, const Array<Area*>& bridges);
  /// The tile's areas (and pieces) lose their handles, their pieces blocks are freed, and
  /// the tile loses its extra areas.
  static void TearDown(NavTile& tile);
  /// Enters every tile's box, grown by its margin, in a fresh tile box index.
  void RebuildTileIndex();
  /// Offers the qualifying areas to `nearest`, tiles best first while they may hold nearer ones.
  void LocateAreas(const Vec3& point, const AreaFilter& filter, IslandSearch* islands,
                   NearestAreaCollector& nearest) const;

  Space* space_;
  int32_t index_;
  float parameters_[kParameterCount] = {};
  int32_t tileCount_ = 0;
  int32_t highWater_ = 0;
  NavTile* tiles_[kTileSlots] = {};
  uint64_t changeCount_ = 0;
  IslandTable islands_;
  XGraph* crossGraph_;
  BoxTree tileIndex_;
  Array<BoxTreeItem> indexItems_;
  Array<StitchEntry> stitchList_;
};

}  // namespace bfx
