#pragma once
// The skeleton a layer animates, with what the layered player needs beside the bone records:
// the sorted (bone id, bone index) pairs that map a clip's tracks to bones, and the mirror
// table of bone runs swapped by a mirrored pose.
//
//   zyn::AnimLayerSkeleton skeleton{zyn::Skeleton(bones, 60)};   // ids = indices, no mirror runs

#include <cstdint>
#include <vector>

#include "engine/anim/graph/pose/Skeleton.h"

namespace zyn {

/// A clip bone id and the skeleton bone it drives.
struct AnimBoneIdPair {
  uint16_t id;
  uint16_t bone;  // 0xFFFF: the id drives nothing
};

/// Two runs of bones swapped by the mirror: a..a+count-1 and b..b+count-1.
struct AnimMirrorRun {
  uint8_t a;
  uint8_t b;
  uint8_t count;
};

struct AnimLayerSkeleton {
  Skeleton bones;
  std::vector<AnimBoneIdPair> ids;       // sorted by id; empty: a track's id is its bone
  std::vector<AnimMirrorRun> mirrorRuns;

  uint32_t BoneCount() const { return bones.GetBoneCount(); }
  /// The bone of a clip bone id, or 0xFFFF when none.
  uint16_t BoneOf(uint16_t id) const;
};

}  // namespace zyn
