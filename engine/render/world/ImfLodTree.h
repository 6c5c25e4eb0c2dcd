#pragma once
// The level-of-detail tree of an IMF tree's objects: objects linked to a parent object form
// subtrees (a node's subtree follows it), each node shown between a first and a last level
// of its parent and fading in and out across its parent's thresholds. Each frame gives
// every node a weight from the camera distance: 0 not drawn, negative fading out.
//
//   zyn::IMFLodTree* lod = zyn::IMFLodTree::Build(placements, selected, count);
//   lod->ComputeWeights(cameraOffset, distanceFactor, weights);   // one float per node

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"

namespace zyn {

class CommonRenderModelInstance;
struct IMFRecord;

/// What the unit tells of one object's level of detail.
struct IMFLevelDesc {
  static constexpr int32_t kNoParent = -1;
  static constexpr uint32_t kMaxThresholds = 5;
  /// The placement index of the parent object, or kNoParent.
  int32_t parent = kNoParent;
  /// The level centre in the object's own space.
  float centre[3] = {};
  /// The parent levels the object is shown in; a negative last level is the first.
  int8_t firstLevel = 0;
  int8_t lastLevel = -1;
  /// LodDistanceTransform's flags (bit 0 never scale up, bit 1 never scale down).
  uint8_t distanceFlags = 0;
  /// Bits 0-4 select the threshold pairs, in that order.
  uint8_t thresholdMask = 0;
  float multiplier = 1.0f;
  float offset = 0.0f;
  float maxDistance = 3.4028235e38f;
  float thresholds[kMaxThresholds][2] = {};
};

/// One object of an IMF tree as the unit hands it over.
struct IMFPlacement {
  Matrix world;
  IMFRecord* record = nullptr;
  IMFLevelDesc level;
};

struct IMFLodThreshold {
  float start;
  float end;
  float inverse;  ///< 1 / (end - start)
};

struct IMFLodNode {
  float centre[3];
  int16_t parentOffset;  ///< to the parent's weight; 0 for none
  uint16_t subtreeSize;
  int8_t firstLevel;
  int8_t lastLevel;
  uint8_t flags;
  float multiplier;
  float offset;
  float maxDistance;
  uint32_t thresholdCount;
  IMFLodThreshold thresholds[IMFLevelDesc::kMaxThresholds];
};

class IMFLodTree {
 public:
  static constexpr int32_t kNoNode = -1;
  /// The parent chain a node's scale folds, at most.
  static constexpr uint32_t kMaxChain = 64;
  /// The most nodes a tree links (parent offsets are signed 16-bit).
  static constexpr uint32_t kMaxNodes = 32767;

  /// The tree of the selected placements (indices into `placements`); a parent outside the
  /// selection makes its child a top node. Null for no selection.
  static std::unique_ptr<IMFLodTree> Build(const IMFPlacement* placements, uint32_t placementCount,
                                           const uint32_t* selected, uint32_t count);

  uint32_t GetCount() const { return static_cast<uint32_t>(nodes_.size()); }
  const IMFLodNode& GetNode(uint32_t index) const { return nodes_[index]; }
  /// The node of a placement index, or kNoNode.
  int32_t NodeOfPlacement(uint32_t placement) const;

  /// One weight per node for the camera at `cameraOffset` (in the tree's space).
  void ComputeWeights(const Vector4& cameraOffset, float distanceFactor, float* weights) const;
  /// The node's weights and its subtree's; false when the node's weight is 0 (its subtree's
  /// are then 0 too).
  bool ComputeNodeWeights(uint32_t node, const Vector4& cameraOffset, float distanceFactor, float* weights,
                          int32_t parentLevel, float parentFraction) const;

 private:
  void ZeroSubtree(uint32_t node, float* weights) const;

  std::vector<IMFLodNode> nodes_;
  std::vector<int32_t> nodeOfPlacement_;
};

}  // namespace zyn
