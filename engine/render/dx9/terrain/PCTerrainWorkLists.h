#pragma once
// The three per-view work lists of the terrain walk (material, sorted and light entries),
// each one process-wide array of 65,536 entries and the terminating entry, and the sort's
// scratch. A view starts each list empty; entries past the capacity are dropped and counted,
// and the count is logged once per frame.
//
//   zyn::PCTerrainWorkLists& lists = zyn::GetTerrainWorkLists();
//   lists.Begin(frameIndex);
//   lists.material.Add({batch, lightSet, passMask, key});
//   lists.Sort(lists.material);   // by the low 20 key bits; the terminating entry follows
//
// Used on the main thread only (the Direct3D 9 frame is built there).

#include <cstdint>

#include "engine/render/terrain/RadixSortDrawRecords.h"

namespace zyn {

struct PCTerrainWorkList {
  static constexpr uint32_t kCapacity = 65536;

  TerrainDrawEntry* entries = nullptr;  ///< kCapacity + 1 entries
  uint32_t count = 0;
  uint32_t* dropped = nullptr;          ///< the frame's drop count, shared by the lists

  /// False (counted) when the list is full.
  bool Add(const TerrainDrawEntry& entry) {
    if (count >= kCapacity) {
      ++*dropped;
      return false;
    }
    entries[count++] = entry;
    return true;
  }
};

class PCTerrainWorkLists {
 public:
  PCTerrainWorkLists();

  /// Empties the lists for the next view; at the first view of a new frame, logs the entries
  /// the last frame dropped.
  void Begin(uint32_t frameIndex);
  /// Sorts the list by the low 20 bits of its keys and ends it with the terminating entry.
  void Sort(PCTerrainWorkList& list);
  /// Entries dropped in the current frame.
  uint32_t GetDropped() const { return dropped_; }

  PCTerrainWorkList material;
  PCTerrainWorkList sorted;
  PCTerrainWorkList light;

 private:
  uint32_t dropped_ = 0;
  uint32_t frameIndex_ = 0;
  bool started_ = false;
};

/// The process's lists.
PCTerrainWorkLists& GetTerrainWorkLists();

}  // namespace zyn
