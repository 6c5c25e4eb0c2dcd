/*
 * Groups volumes connected by portals into islands and finds which islands can be reached from a
 * given one. Assigning floods over volumes of equal mask and set and notes the other islands met
 * on the way. Removing floods by island id, clears it and unhooks the island, while the reach
 * search walks the graph of islands alone. Neighbour links run both ways, and an island's id is
 * its slot in the table, with null in the free slots.
 */
#include "bfx/planner3d/islands/VolumeIslands.h"

#include "bfx/planner3d/volumes/Volume.h"
#include "bfx/runtime/memory/MemoryCategory.h"

namespace bfx {
namespace {

void Unlink(VolumeIsland* from, VolumeIsland* gone) {
  for (int32_t i = 0; i < from->neighbours.Count(); ++i) {
    if (from->neighbours[i] == gone) {
      // The swap changes the order, which nothing here relies on, and a neighbour is listed only
      // once, so the first match is enough.
      from->neighbours.RemoveBySwap(i);
      return;
    }
  }
}

}  // namespace

VolumeIsland::VolumeIsland(int32_t islandId, uint32_t islandMask)
    : id(islandId), mask(islandMask), neighbours(kCategoryPlanner3D) {}

VolumeIslandTable::VolumeIslandTable() : islands_(kCategoryPlanner3D) {}

VolumeIslandTable::~VolumeIslandTable() {
  for (VolumeIsland* island : islands_) delete island;
}

VolumeIsland* VolumeIslandTable::Get(int32_t id) const {
  // Ids stay below kNoVolumeIsland and the table grows only as far as the ids need, so looking up
  // kNoVolumeIsland gives null.
  return id >= 0 && id < islands_.Count() ? islands_[id] : nullptr;
}

int32_t VolumeIslandTable::GetIslandCount() const {
  int32_t count = 0;
  for (const VolumeIsland* island : islands_) count += island != nullptr ? 1 : 0;
  return count;
}

// Takes the lowest free id: with 0 and 2 in use, the new island becomes 1. When no id is left it
// returns false and the volume is unchanged.
bool VolumeIslandTable::Assign(Volume* volume) {
  int32_t id = 0;
  while (id < kNoVolumeIsland && used_.Has(id)) ++id;
  if (id == kNoVolumeIsland) return false;
  used_.Set(id);
  while (islands_.Count() <= id) islands_.Push(nullptr);
  auto* island = new (kCategoryPlanner3D) VolumeIsland(id, volume->mask);
  islands_[id] = island;
  volume->island = id;
  Array<Volume*> open(kCategoryPlanner3D);
  open.Push(volume);
  while (open.Count() > 0) {
    Volume* at = open[open.Count() - 1];
    open.PopBack();
    for (const VolumePortalLink& link : at->portals) {
      Volume* next = link.portal->Other(at);
      if (next == nullptr || next == at) continue;
      if (next->mask == volume->mask && next->set == volume->set) {
        if (next->island == kNoVolumeIsland) {
          // The id is set before the volume is queued, so a second portal to it does not queue it
          // again.
          next->island = id;
          open.Push(next);
        }
      } else if (VolumeIsland* other = Get(next->island); other != nullptr && other != island) {
        // Linking both ways makes the order of assignment unimportant: a volume still without
        // island gives no link now, and its own flood adds the link later.
        PushUnique(&island->neighbours, other);
        PushUnique(&other->neighbours, island);
      }
    }
  }
  return true;
}

// The flood follows the portals as they stand, so they must still connect the island when this is
// called. The optional list receives each cleared volume.
void VolumeIslandTable::Remove(Volume* volume, Array<Volume*>* collected) {
  const int32_t id = volume->island;
  VolumeIsland* island = Get(id);
  if (island == nullptr) return;
  Array<Volume*> open(kCategoryPlanner3D);
  volume->island = kNoVolumeIsland;
  if (collected != nullptr) collected->Push(volume);
  open.Push(volume);
  while (open.Count() > 0) {
    Volume* at = open[open.Count() - 1];
    open.PopBack();
    for (const VolumePortalLink& link : at->portals) {
      Volume* next = link.portal->Other(at);
      if (next == nullptr || next->island != id) continue;
      next->island = kNoVolumeIsland;
      if (collected != nullptr) collected->Push(next);
      open.Push(next);
    }
  }
  used_.Clear(id);
  // The neighbours have to drop their pointers before the island is deleted.
  for (VolumeIsland* neighbour : island->neighbours) Unlink(neighbour, island);
  islands_[id] = nullptr;
  delete island;
}

// Adds to `out` without clearing it, and does not test the starting island's own mask. A negative
// target searches everything reachable; otherwise the search ends once the target is marked. In a
// chain 0-1-2 with masks 1, 1 and 2, searching from 0 with mask 1 marks 0 and 1.
void VolumeIslandTable::Reach(int32_t from, uint32_t mask, int32_t target, IslandBits* out) {
  VolumeIsland* start = Get(from);
  if (start == nullptr) return;
  Array<VolumeIsland*> queue(kCategoryPlanner3D);
  start->visited = 1;
  queue.Push(start);
  out->Set(from);
  for (int32_t head = 0; head < queue.Count() && !(target >= 0 && out->Has(target)); ++head) {
    for (VolumeIsland* next : queue[head]->neighbours) {
      if (next->visited != 0 || (next->mask & mask) == 0) continue;
      next->visited = 1;
      out->Set(next->id);
      queue.Push(next);
      if (next->id == target) break;
    }
  }
  // The queue still holds every island visited, so resetting those flags readies the table for the
  // next search.
  for (VolumeIsland* island : queue) island->visited = 0;
}

}  // namespace bfx
