#pragma once
// An IMF tree: the render terrain of kind 1 that draws a unit's placed IMF objects. Their
// records lie in a flattened bounding tree (scene terrain nodes, root first, in preorder)
// that the scene's culling tests per view; a level-of-detail tree weighs each object by
// its camera distance. A leaf's reference slot holds its record.
//
//   auto* tree = new zyn::IMFTree(nullptr, nullptr);
//   tree->Build(placements, placementCount, selected, count);   // once, at load
//   tree->SetLodTree(zyn::IMFLodTree::Build(placements, placementCount, selected, count));
//   IRenderTerrainInstance* instance = device->CreateRenderTerrainInstance(tree);
//   tree->Release();                                    // drops its records, destroyed two frames on
//
// Main thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/resources/RenderResource.h"
#include "engine/render/terrain/RenderTerrain.h"
#include "engine/render/world/ImfLodTree.h"
#include "engine/render/world/ImfRecord.h"
#include "engine/scene/culling/TerrainNode.h"

namespace zyn {

class IMFTree final : public IRenderTerrain, public RenderExternalResource {
 public:
  /// Answers the tree's bounds in place of its root box.
  using BoundsCallback = void (*)(void* user, IMFBounds* out);

  IMFTree(BoundsCallback boundsCallback, void* user);
  ~IMFTree() override;

  /// Drops every slot's render reference, then queues the tree for deferred release.
  void Release() override;
  uint32_t GetKind() const override { return kTerrainKindTree; }
  const void* GetNodeArray() const override { return nodes_.empty() ? nullptr : nodes_.data(); }
  uint32_t GetNodeCount() const override { return static_cast<uint32_t>(nodes_.size()); }
  void SetGroupFlags(uint32_t) override {}
  void ClearGroupFlags(uint32_t) override {}
  /// An IMFTreeInstance of the tree drawn on `device`.
  IRenderTerrainInstance* CreateTreeInstance(CommonRenderDevice* device) override;

  /// The tree of the selected placements' records (those whose model has a box); false when
  /// none has one or the tree would pass the node limits.
  bool Build(const IMFPlacement* placements, uint32_t placementCount, const uint32_t* selected, uint32_t count);
  /// Replaces the nodes and their records (slots attached as Build attaches them).
  void CopyNodes(const TerrainNode* nodes, IMFRecord* const* records, uint32_t count);
  /// The level tree (null: none); each leaf's slot takes its object's weight index.
  void SetLodTree(std::unique_ptr<IMFLodTree> tree);
  /// The root box's bounds, or the callback's; false (zeros) for an empty tree.
  bool GetBounds(IMFBounds* out) const;
  /// Moves every node's centre by the offset.
  void ShiftNodes(const Vector4& offset);

  const IMFLodTree* GetLodTree() const { return lodTree_.get(); }
  const TerrainNode* Nodes() const { return nodes_.data(); }
  IMFRefSlot& Slot(uint32_t node) { return slots_[node]; }
  const IMFRefSlot& Slot(uint32_t node) const { return slots_[node]; }
  IMFRecord* LeafRecord(uint32_t node) const { return leafRecords_[node]; }
  bool IsEnabled() const { return enabled_ != 0; }
  void SetEnabled(bool enabled) { enabled_ = enabled ? 1 : 0; }

  /// Trees alive, and built since the program started.
  static uint32_t LiveCount();
  static uint32_t BuiltCount();

 private:
  void ClearSlots();

  std::vector<TerrainNode> nodes_;
  std::vector<IMFRefSlot> slots_;
  std::vector<IMFRecord*> leafRecords_;
  /// The placement index of each leaf (kNoPlacement for other nodes), for the level tree.
  std::vector<uint32_t> leafPlacements_;
  std::unique_ptr<IMFLodTree> lodTree_;
  uint8_t enabled_ = 1;
  void* boundsUser_;
  BoundsCallback boundsCallback_;
};

}  // namespace zyn
