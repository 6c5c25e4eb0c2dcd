/*
 * Keeps the graph of islands for a layer and answers reachability on it. Flood takes a free id,
 * spreads it over matching areas and ties the new island to neighbours that already have one;
 * Release undoes this and frees the id. The id stored in each area doubles as the visited mark for
 * both. Queries walk the records breadth first and mark them with a stamp from the table's
 * counter, so no marks need clearing between queries.
 */
#include "bfx/planner/layers/IslandTable.h"

#include "bfx/planner/layers/NavTile.h"
#include "bfx/planner/links/HalfLink.h"
#include "bfx/planner/mesh/AreaPieces.h"
#include "bfx/planner/mesh/AreaBlock.h"
#include "bfx/planner/mesh/AreaRecords.h"
#include "bfx/planner/mesh/MeshLayout.h"
#include "bfx/planner/search/AreaFilter.h"
#include "bfx/runtime/memory/MemoryCategory.h"

namespace bfx {
namespace {

constexpr uint32_t kBitsPerWord = 32;
constexpr uint32_t kAllUsed = 0xFFFFFFFFu;

// The owner mask an island of this area keeps: its own when restricted, else none.
uint32_t IslandMaskOf(const Area& area) {
  return (area.shape & kAreaRestricted) != 0 ? area.costWord & kAreaOwnerMask : 0;
}

// Removes `from`'s entry towards `to`.
void RemoveEntry(IslandRecord& from, const IslandRecord* to) {
  const int32_t at = from.FindEntry(to);
  if (at >= 0) from.RemoveEntryAt(at);
}

// Makes sure the pair of entries between two islands exists and marks both direct.
void JoinDirectly(IslandRecord& a, IslandRecord& b) {
  // Entries come in pairs, so looking on one side is enough. An existing pair made for links keeps
  // its masks and only gains the direct mark.
  if (a.FindEntry(&b) < 0) {
    a.neighbours.Push({&b, 0, 0});
    b.neighbours.Push({&a, 0, 0});
  }
  a.neighbours[a.FindEntry(&b)].direct = 1;
  b.neighbours[b.FindEntry(&a)].direct = 1;
}

}  // namespace

uint32_t IslandOf(const Area& area) { return (area.shape & kAreaIslandMask) >> kAreaIslandShift; }

void SetIsland(Area& area, uint32_t id) {
  area.shape = (area.shape & ~kAreaIslandMask) | ((id << kAreaIslandShift) & kAreaIslandMask);
}

IslandRecord::IslandRecord(IslandTable* owner, int32_t islandId, int32_t stamp)
    : table(owner), visitStamp(stamp), id(islandId), neighbours(kCategoryIslands) {}

int32_t IslandRecord::FindEntry(const IslandRecord* to) const {
  for (int32_t i = 0; i < neighbours.Count(); ++i) {
    if (neighbours[i].island == to) return i;
  }
  return -1;
}

// Keeps the order of the remaining entries; indexes above `at` drop by one.
void IslandRecord::RemoveEntryAt(int32_t at) {
  for (int32_t i = at + 1; i < neighbours.Count(); ++i) neighbours[i - 1] = neighbours[i];
  neighbours.PopBack();
}

IslandTable::IslandTable() : islands_(kCategoryIslands) {}

IslandTable::~IslandTable() {
  for (IslandRecord* record : islands_) delete record;
}

uint32_t IslandTable::AllocateId() {
  for (int32_t w = 0; w < kIdWords; ++w) {
    // Full words must be skipped, as counting trailing zeros of 0 is undefined.
    if (idBits_[w] == kAllUsed) continue;
    // The lowest clear bit is the lowest set bit of the inverse: a word of 0x7 gives bit 3, which
    // in word 1 makes id 35.
    const auto bit = static_cast<uint32_t>(__builtin_ctz(~idBits_[w]));
    const uint32_t id = static_cast<uint32_t>(w) * kBitsPerWord + bit;
    // The last bit stands for "no island", which is never an id.
    if (id == kNoIsland) return kNoIsland;
    idBits_[w] |= 1u << bit;
    ++used_;
    if (static_cast<int32_t>(id) > highest_) highest_ = static_cast<int32_t>(id);
    return id;
  }
  return kNoIsland;
}

void IslandTable::FreeId(uint32_t id) {
  idBits_[id / kBitsPerWord] &= ~(1u << (id % kBitsPerWord));
  --used_;
  RecomputeHighest();
}

// Scans down from the old highest, which is enough because freeing an id can only lower it. With
// no id left it ends at -1.
void IslandTable::RecomputeHighest() {
  for (int32_t id = highest_; id >= 0; --id) {
    if ((idBits_[id / kBitsPerWord] & (1u << (id % kBitsPerWord))) != 0) {
      highest_ = id;
      return;
    }
  }
  highest_ = -1;
}

// Slots up to the id are padded with null, so asking for id 5 first makes six slots and one
// record. Records outlive the release of their id and are used again when it is handed out anew.
IslandRecord* IslandTable::Record(uint32_t id) {
  if (id >= kNoIsland) return nullptr;
  while (islands_.Count() <= static_cast<int32_t>(id)) islands_.Push(nullptr);
  IslandRecord*& record = islands_[static_cast<int32_t>(id)];
  if (record == nullptr) record = new (kCategoryIslands) IslandRecord(this, static_cast<int32_t>(id), stamp_);
  return record;
}

// When no id is free, it fails before changing any area. The seed fixes the tile, mask and flags
// that all areas of the island share.
bool IslandTable::Flood(Area* seed, Array<Area*>* deferred) {
  const uint32_t id = AllocateId();
  if (id == kNoIsland) return false;
  // The record is a separate allocation, so this reference stays valid when Record grows the table
  // below.
  IslandRecord& island = *Record(id);
  island.mask = IslandMaskOf(*seed);
  island.flags = seed->areaFlags;
  const uint32_t tile = seed->Tile();
  SetIsland(*seed, id);
  Array<Area*> queue(kCategoryPlanner);
  queue.Push(seed);
  IslandRecord* lastJoined = nullptr;
  for (int32_t next = 0; next < queue.Count(); ++next) {
    Area* area = queue[next];
    const uint32_t mask = IslandMaskOf(*area);
    for (uint32_t i = 0; i < area->EdgeCount(); ++i) {
      const AreaEdge& edge = area->Edges()[i];
      Area* neighbour = edge.neighbour;
      if (neighbour == nullptr) continue;
      const uint32_t other = IslandOf(*neighbour);
      if (other == kNoIsland) {
        // Areas that differ stay without an island here. When one is flooded later, it meets this
        // id over the shared edge and the two islands are joined then.
        if (neighbour->Tile() != tile || IslandMaskOf(*neighbour) != mask || neighbour->areaFlags != area->areaFlags) continue;
        // A carried edge does not extend the island. Without a `deferred` list the neighbour is
        // left for the caller's own loop to reach.
        if ((edge.flags & kEdgeCarried) != 0) {
          if (deferred != nullptr) deferred->Push(neighbour);
        } else {
          SetIsland(*neighbour, id);
          queue.Push(neighbour);
        }
      } else if (other != id) {
        IslandRecord* joined = Record(other);
        // Neighbouring edges often lead to the same island; this skips the repeated lookup, though
        // joining twice would change nothing.
        if (joined != nullptr && joined != lastJoined) {
          JoinDirectly(island, *joined);
          lastJoined = joined;
        }
      }
    }
    for (const HalfLink* halfLink = area->halfLinks; halfLink != nullptr; halfLink = halfLink->next) {
      // A twin without an island is skipped; when its area is flooded, that flood adds the masks
      // for both directions.
      if (halfLink->twin == nullptr || IslandOf(*halfLink->twin->area) == kNoIsland) continue;
      AddLinkMask(*halfLink);
      AddLinkMask(*halfLink->twin);
    }
  }
  return true;
}

// The walk finds the island's areas through shared edges, so the edges Flood followed must still
// be in place. An area without an island has no record, and nothing happens.
void IslandTable::Release(Area* area, Array<Area*>* out) {
  const uint32_t id = IslandOf(*area);
  IslandRecord* island = Record(id);
  if (island == nullptr) return;
  island->mask = IslandRecord::kUnusedMask;
  island->flags = 0;
  FreeId(id);
  // The neighbours' entries back must go before this list is cleared, since the list is what leads
  // to them.
  for (const IslandLink& link : island->neighbours) RemoveEntry(*link.island, island);
  island->neighbours.Clear();
  SetIsland(*area, kNoIsland);
  Array<Area*> queue(kCategoryPlanner);
  queue.Push(area);
  for (int32_t next = 0; next < queue.Count(); ++next) {
    Area* at = queue[next];
    if (out != nullptr) out->Push(at);
    for (uint32_t i = 0; i < at->EdgeCount(); ++i) {
      Area* neighbour = at->Edges()[i].neighbour;
      if (neighbour == nullptr || IslandOf(*neighbour) != id) continue;
      SetIsland(*neighbour, kNoIsland);
      queue.Push(neighbour);
    }
  }
}

void IslandTable::FloodFrom(Area* area) {
  Array<Area*> stack(kCategoryPlanner);
  stack.Push(area);
  while (stack.Count() > 0) {
    Area* next = stack[stack.Count() - 1];
    stack.PopBack();
    // An area can be deferred more than once or gain an island meanwhile, hence the check. When
    // ids run out, the rest of the stack stays without islands.
    if (IslandOf(*next) == kNoIsland && !Flood(next, &stack)) return;
  }
}

// Islands made before a failure stay in place.
bool IslandTable::AddTileAreas(NavTile& tile) {
  for (Area* area = FirstArea(tile.chunk); area != AreaBlockEnd(tile.chunk); area = NextArea(area)) {
    if (IslandOf(*area) == kNoIsland && !Flood(area, nullptr)) return false;
  }
  for (Area* area : tile.extraAreas) {
    if (IslandOf(*area) == kNoIsland && !Flood(area, nullptr)) return false;
  }
  return true;
}

void IslandTable::ReleaseTileAreas(NavTile& tile) {
  for (Area* area = FirstArea(tile.chunk); area != AreaBlockEnd(tile.chunk); area = NextArea(area)) {
    // One release clears the whole island, so its other areas are passed over when the loop gets
    // to them.
    if (IslandOf(*area) != kNoIsland) Release(area, nullptr);
  }
  for (Area* area : tile.extraAreas) {
    if (IslandOf(*area) != kNoIsland) Release(area, nullptr);
  }
}

void IslandTable::ReleaseAreaList(const Array<Area*>& areas) {
  for (Area* listed : areas) {
    ForEachInUse(listed, [this](Area* area) {
      if (IslandOf(*area) != kNoIsland) Release(area, nullptr);
    });
  }
}

void IslandTable::FloodAreaList(const Array<Area*>& areas) {
  for (Area* listed : areas) {
    ForEachInUse(listed, [this](Area* area) {
      if (IslandOf(*area) == kNoIsland) FloodFrom(area);
    });
  }
}

IslandSearch::IslandSearch(IslandTable& table, uint32_t start, const AreaFilter& filter)
    : table_(table), filter_(filter), stamp_(table.NextStamp()), queue_(kCategoryPlanner) {
  IslandRecord* island = start < IslandTable::kNoIsland ? table.Record(start) : nullptr;
  // Without a record there is no queue, and Reaches then answers false for every id.
  if (island == nullptr) return;
  hasQueue_ = true;
  queue_.Grow(kFirstCapacity);
  queue_.Push(island);
  island->visitStamp = stamp_;
}

// The queue and read position persist between calls, so each question resumes where the last
// stopped. The loop stops with the goal still unread; stepping past it would lose its neighbours
// for later questions.
bool IslandSearch::Reaches(uint32_t id) {
  if (!hasQueue_ || id >= IslandTable::kNoIsland) return false;
  IslandRecord* goal = table_.Record(id);
  if (goal->visitStamp == stamp_) return true;
  while (read_ < queue_.Count() && queue_[read_] != goal) {
    const IslandRecord* current = queue_[read_++];
    for (const IslandLink& link : current->neighbours) {
      IslandRecord* island = link.island;
      // Stricter than IsReachable: an island whose mask passes the test is skipped even if the one
      // being left passes it too.
      if (island->visitStamp == stamp_ || MaskTestPasses(island->mask, filter_)) continue;
      // Flags of 0 admit every request; otherwise one shared bit is enough, so flags 0x6 pass with
      // 0x4 allowed but not with 0x1.
      if (island->flags != 0 && (island->flags & filter_.allowedFlags) == 0) continue;
      if (link.direct == 0 && (link.linkMask & filter_.linkKinds) == 0) continue;
      island->visitStamp = stamp_;
      queue_.Push(island);
    }
  }
  return goal->visitStamp == stamp_;
}

// Equal ids answer true before any record is looked up. The query takes a new stamp and overwrites
// visit marks, so it must not run between the questions of an IslandSearch on the same table.
bool IslandTable::IsReachable(uint32_t a, uint32_t b, const AreaFilter& filter) {
  if (a == b) return true;
  IslandRecord* start = Record(a);
  IslandRecord* goal = Record(b);
  if (start == nullptr || goal == nullptr) return false;
  const int32_t stamp = NextStamp();
  Array<IslandRecord*> queue(kCategoryPlanner);
  queue.Push(start);
  start->visitStamp = stamp;
  for (int32_t next = 0; next < queue.Count(); ++next) {
    const IslandRecord* current = queue[next];
    const bool currentMatches = MaskTestPasses(current->mask, filter);
    for (const IslandLink& link : current->neighbours) {
      IslandRecord* island = link.island;
      if (island->visitStamp == stamp) continue;
      // A request may not enter an island restricted for it from one that is not.
      if (MaskTestPasses(island->mask, filter) && !currentMatches) continue;
      if (island->flags != 0 && (island->flags & filter.allowedFlags) == 0) continue;
      if (link.direct == 0 && (link.linkMask & filter.linkKinds) == 0) continue;
      // Checked after the filters, so the goal itself must admit the request.
      if (island == goal) return true;
      island->visitStamp = stamp;
      queue.Push(island);
    }
  }
  return false;
}

}  // namespace bfx
