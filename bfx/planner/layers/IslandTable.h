#pragma once
// A layer's islands: the sets of areas that reach each other over shared edges without
// changing tile, restriction or area flags. Every area carries its island id; the islands
// keep their neighbours, so whether a request can get from one area to another at all is
// answered on the small island graph before any search.
//
//   if (!layer->GetIslands().AddTileAreas(tile)) ...   // a tile's areas get islands
//   bool can = table.IsReachable(a->Island(), b->Island(), filter);

#include <cstdint>

#include "bfx/planner/search/AreaFilter.h"
#include "bfx/runtime/containers/Array.h"
#include "bfx/runtime/memory/MemoryObject.h"

namespace bfx {

class IslandTable;
class NavTile;
class Planner;
struct Area;
struct HalfLink;
struct IslandRecord;

/// One island's tie to a neighbouring island.
struct IslandLink {
  IslandRecord* island;
  /// 1 when an area edge joins the two islands.
  uint8_t direct;
  /// The kinds of the enabled links leading from this island to that one.
  uint32_t linkMask;
};

struct IslandRecord : public MemoryObject {
  explicit IslandRecord(IslandTable* owner, int32_t islandId, int32_t stamp);

  /// The index of the entry towards `to`, or -1.
  int32_t FindEntry(const IslandRecord* to) const;
  /// Removes an entry, closing up the array.
  void RemoveEntryAt(int32_t at);

  IslandTable* table;
  /// The table's stamp of the last query that reached the island.
  int32_t visitStamp;
  int32_t id;
  /// The owner mask of its areas when they are restricted, else 0 (0xFFFF unused).
  uint32_t mask = kUnusedMask;
  /// The area flags of its areas.
  uint32_t flags = 0;
  Array<IslandLink> neighbours;

  static constexpr uint32_t kUnusedMask = 0xFFFF;
};

/// An island whose link masks want refreshing, and an area of it to start from.
struct IslandChange {
  uint32_t island;
  Area* area;
};

/// The islands a run of link changes touched, one area per island id (a later area
/// replaces an earlier one), refreshed together at the end.
class IslandChangeList {
 public:
  IslandChangeList();
  IslandChangeList(const IslandChangeList&) = delete;
  IslandChangeList& operator=(const IslandChangeList&) = delete;

  /// Notes the island of an area; an island noted before keeps the newer area.
  void Note(uint32_t island, Area* area);
  const Array<IslandChange>& Entries() const { return entries_; }
  void Clear() { entries_.Clear(); }

 private:
  Array<IslandChange> entries_;
};

class IslandTable : public MemoryObject {
 public:
  /// Ids run from 0 to 131070; 0x1FFFF is no island.
  static constexpr int32_t kIdWords = 4096;
  static constexpr uint32_t kNoIsland = 0x1FFFF;

  IslandTable();
  ~IslandTable();
  IslandTable(const IslandTable&) = delete;
  IslandTable& operator=(const IslandTable&) = delete;

  /// The lowest free id, marked used; kNoIsland when none is free.
  uint32_t AllocateId();
  /// The record of an id (made on first use), or null above 131070.
  IslandRecord* Record(uint32_t id);
  /// Gives the seed and the areas it reaches a new island; false when no id is free. Areas
  /// behind an edge that stops islands are appended to `deferred` (optional) instead.
  bool Flood(Area* seed, Array<Area*>* deferred);
  /// Takes the area's island away from every area that carries it; those areas are
  /// appended to `out` (optional).
  void Release(Area* area, Array<Area*>* out);
  /// Floods the area when it has no island, then each area that flood left behind an edge
  /// stopping islands, in turn, until every one reached has an island.
  void FloodFrom(Area* area);
  /// Floods every area of the tile (stored, then extra) that has no island; false at the
  /// first flood that fails.
  bool AddTileAreas(NavTile& tile);
  /// Releases the island of every area of the tile that has one.
  void ReleaseTileAreas(NavTile& tile);
  /// Releases the island of every listed area that has one, cut areas by their pieces.
  void ReleaseAreaList(const Array<Area*>& areas);
  /// Floods from every listed area without an island, cut areas by their pieces.
  void FloodAreaList(const Array<Area*>& areas);
  /// Whether a request with `filter` can get from island a to island b over the graph.
  bool IsReachable(uint32_t a, uint32_t b, const AreaFilter& filter);

  /// X's entry towards Y; a pair of empty entries is added first when there is none.
  IslandLink& LinkEntry(IslandRecord& x, IslandRecord& y);
  /// Works the link masks of one island out again from the usable half-links of its areas,
  /// flooding them from `area`; entries left neither direct nor linked are dropped.
  void RefreshLinks(uint32_t island, Area* area);
  /// RefreshLinks for each noted island.
  void RefreshLinkPairs(const IslandChangeList& changes);
  /// A half-link end switched on: when it is usable and joins two islands, its kinds join
  /// the entry from its area's island to its twin's.
  void AddLinkMask(const HalfLink& halfLink);
  /// A half-link end switched off: both islands it joined have their masks refreshed.
  void RefreshLinkPair(const HalfLink& halfLink);

  /// The next query stamp.
  int32_t NextStamp() { return ++stamp_; }

  int32_t GetUsedCount() const { return used_; }
  int32_t GetHighest() const { return highest_; }

 private:
  void FreeId(uint32_t id);
  void RecomputeHighest();

  int32_t used_ = 0;
  int32_t highest_ = -1;
  uint32_t idBits_[kIdWords] = {};
  Array<IslandRecord*> islands_;
  int32_t stamp_ = 0;
};

/// An incremental reachability question: from one island, which others a request can
/// reach; each answer widens the search only as far as it needs. Searches share their
/// table's stamp, so one runs at a time per table.
///
///   bfx::IslandSearch search(table, IslandOf(*start), filter);
///   if (search.Reaches(IslandOf(*candidate))) ...
class IslandSearch {
 public:
  IslandSearch(IslandTable& table, uint32_t start, const AreaFilter& filter);

  /// Whether the island `id` can be reached from the start.
  bool Reaches(uint32_t id);

 private:
  static constexpr int32_t kFirstCapacity = 100;

  IslandTable& table_;
  AreaFilter filter_;
  int32_t stamp_;
  bool hasQueue_ = false;
  Array<IslandRecord*> queue_;
  int32_t read_ = 0;
};

/// For each existing layer whose list has entries, refreshes the link masks of its islands;
/// `perLayer` holds one list per layer of the planner, by layer index.
void RefreshLayerIslandLinks(Planner& planner, const IslandChangeList* perLayer);

/// The island id an area carries (kNoIsland when it has none).
uint32_t IslandOf(const Area& area);
/// Sets the island id an area carries.
void SetIsland(Area& area, uint32_t id);

}  // namespace bfx
