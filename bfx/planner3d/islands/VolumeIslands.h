#pragma once
// Islands of the volume planner: portal-connected volumes of one set with one mask share an
// island; islands that touch across sets or masks are neighbours, and reachability is a
// flood over that graph. Ids 0-1022 come lowest first from a 1024-bit set; 1023 means none.
//
//   bfx::VolumeIslandTable& islands = planner->GetIslands();
//   islands.Assign(volume);
//   bfx::IslandBits reached;
//   islands.Reach(volume->island, mask, -1, &reached);

#include <cstdint>

#include "bfx/runtime/containers/Array.h"
#include "bfx/runtime/memory/MemoryObject.h"

namespace bfx {

class Volume;

inline constexpr int32_t kVolumeIslandIdCount = 1024;
inline constexpr int32_t kIslandWordCount = kVolumeIslandIdCount / 32;

/// A set of island ids, one bit each.
struct IslandBits {
  uint32_t words[kIslandWordCount] = {};
  bool Has(int32_t id) const { return id >= 0 && id < kVolumeIslandIdCount && (words[id >> 5] >> (id & 31) & 1u) != 0; }
  void Set(int32_t id) { words[id >> 5] |= 1u << (id & 31); }
  void Clear(int32_t id) { words[id >> 5] &= ~(1u << (id & 31)); }
};

struct VolumeIsland : public MemoryObject {
  VolumeIsland(int32_t islandId, uint32_t islandMask);
  int32_t id;
  uint32_t mask;
  uint8_t visited = 0;
  Array<VolumeIsland*> neighbours;
};

class VolumeIslandTable {
 public:
  VolumeIslandTable();
  /// Frees every island.
  ~VolumeIslandTable();
  VolumeIslandTable(const VolumeIslandTable&) = delete;
  VolumeIslandTable& operator=(const VolumeIslandTable&) = delete;

  /// Gives a volume without an island one, flooding it through portals to the volumes of its
  /// set with its mask; false when every id is in use (the volume keeps none).
  bool Assign(Volume* volume);
  /// Takes the volume's island away from every volume that carries it (appending them to
  /// `collected` when given) and frees it; nothing for a volume without one.
  void Remove(Volume* volume, Array<Volume*>* collected);
  /// Sets in `out` the bit of every island reached from `from` over neighbours whose mask
  /// shares a bit with `mask`, stopping once `target` (-1: none) is reached.
  void Reach(int32_t from, uint32_t mask, int32_t target, IslandBits* out);
  VolumeIsland* Get(int32_t id) const;
  int32_t GetIslandCount() const;

 private:
  IslandBits used_;
  Array<VolumeIsland*> islands_;
};

}  // namespace bfx
