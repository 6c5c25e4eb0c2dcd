/*
 * Maps a clip's bone id to a skeleton bone by binary search in the sorted id pairs, or to the same
 * number when there are no pairs.
 */
#include "engine/anim/layered/bones/AnimLayerSkeleton.h"

#include <algorithm>

#include "engine/anim/graph/clips/AnimClipDecode.h"

namespace zyn {

uint16_t AnimLayerSkeleton::BoneOf(uint16_t id) const {
  if (ids.empty()) return id < BoneCount() ? id : kUnmappedChannel;
  const auto at = std::lower_bound(ids.begin(), ids.end(), id, [](const AnimBoneIdPair& p, uint16_t v) { return p.id < v; });
  if (at == ids.end() || at->id != id || at->bone >= BoneCount()) return kUnmappedChannel;
  return at->bone;
}

}  // namespace zyn
