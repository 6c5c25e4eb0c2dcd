#pragma once
// The cells one walk through portals has entered, each with the volume it was entered with:
// the walk does not go back into them. While the cells of a linked group are being
// collected, groupStart is the index of the group's first entry (else kNoGroup).
//
//   zyn::TraversalList list = zyn::TraversalList::Start();
//   cell->Visit(scene, eye, list, volume);

#include <cstdint>

#include "engine/scene/visibility/ArenaList.h"
#include "engine/scene/visibility/CellPortalTraversalJob.h"

namespace zyn {

class Scene;
struct VisibilityRequest;

struct TraversalList {
  static constexpr int32_t kNoGroup = -1;

  ArenaList<TraversalEntry> entries;
  int32_t groupStart = kNoGroup;

  /// A new list whose own block holds the same entries: appending to it never writes into
  /// the entries another list or a queued job still reads.
  static TraversalList CopyFrom(LinearArena& arena, const TraversalEntry* source, uint32_t count, int32_t groupStart) {
    TraversalList copy;
    copy.entries.Reserve(arena, count + 1);
    for (uint32_t i = 0; i < count; ++i) copy.entries.data[i] = source[i];
    copy.entries.count = count;
    copy.groupStart = groupStart;
    return copy;
  }
  /// Whether the cell is listed, searched from the last entry back.
  bool Lists(const SceneCell* cell) const {
    for (uint32_t i = entries.count; i-- > 0;) {
      if (entries.data[i].cell == cell) return true;
    }
    return false;
  }
};

/// The drain argument of the cell stage: what the callbacks add to.
struct TraversalDrain {
  Scene* scene;
  VisibilityRequest* request;
};

}  // namespace zyn
