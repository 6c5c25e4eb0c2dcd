#pragma once
// The Direct3D 9 form of one loaded terrain block: static vertex buffers and one static
// index buffer holding what the block's drawn groups use, its groups (material, five
// textures, pass mask) and, for every view the scene draws, the walk over the node tree
// that turns visible, lit and shadow-casting batches into terrain drawables (Views.cpp).
//
//   zyn::RenderResource* terrain = device->CreateRenderResource(zyn::kRenderResourceTerrain, size);
//   terrain->Fill(bytes, size, 0);   // then the section loader relocates the prefix
//   terrain->Construct();            // Resolve: a block it cannot trust draws nothing
//   zyn::PCRenderTerrain::BuildViewDrawables(static_cast<zyn::PCRenderTerrain*>(terrain), view);
//   terrain->Release();              // destroyed through the device's pending list
//
// Resolve checks every offset, count, group and vertex-buffer index, vertex format, LOD level,
// batch range and subtree size before it follows any (TerrainBlockCheck, then the node tree);
// a refused terrain has no nodes and makes no drawable. The LOD levels go to the common
// terrain, whose instances weigh them for each draw.

#include <cstdint>
#include <memory>

#include "engine/render/dx11/terrain/TerrainBlockLayout.h"
#include "engine/render/dx9/device/PCRenderExternalResource.h"
#include "engine/render/dx9/drawables/PCTerrainDrawable.h"
#include "engine/render/dx9/materials/MaterialInstance.h"
#include "engine/render/terrain/RenderTerrain.h"

namespace zyn {

class PCMaterial;
class PCRenderDevice;
class PCStaticIndexBuffer;
class PCStaticVertexBuffer;
class VertexDecl;
struct PCTerrainView;

/// What one view's walk made, for the render line and tests.
struct PCTerrainViewCounts {
  uint32_t drawables = 0;
  uint32_t sortedDrawables = 0;
  uint32_t casterDrawables = 0;
  uint32_t lightDrawables = 0;
  uint32_t lightSets = 0;
  /// Entries the full work lists dropped.
  uint32_t droppedEntries = 0;
};

class PCRenderTerrain final : public CommonRenderTerrain, public PCRenderExternalResource {
 public:
  static constexpr uint32_t kDataAlignment = 16;
  /// A group's passes before its shadow flags, and the shadow casters' pass.
  static constexpr uint32_t kGroupPasses = 0xBEBB;
  static constexpr uint32_t kShadowCasterPasses = 0x80;
  /// The constant the terrain's last virtual answers.
  static constexpr uint32_t kSlotConstant = 4;
  /// Node bytes the tree reads: the subtree size, the batch-list byte and the reference point.
  static constexpr uint32_t kNodeSubtreeOffset = 0x3C;
  static constexpr uint32_t kNodeHasBatchesOffset = 0x3F;
  static constexpr uint32_t kNodeReferenceOffset = 0x30;
  /// Group flag bits 8 and 9 leave the group out of reflection views and of other views.
  static constexpr uint16_t kNotInReflections = 0x100;
  static constexpr uint16_t kNotInOtherViews = 0x200;
  /// Group flag bits 5-6: shadow splits minus one.
  static constexpr uint32_t kSplitCountShift = 5;
  static constexpr uint32_t kSplitCountMask = 3;

  /// Reserves the resource record of `size` bytes (none when the device has no room).
  PCRenderTerrain(PCRenderDevice* device, uint32_t size);

  // As a render resource.
  void Release() override { QueueRelease(); }
  /// Copies into the record; a piece reaching past it is refused.
  void Fill(const uint8_t* bytes, uint32_t count, uint32_t offset) override;
  void* GetData() override { return data_; }
  void Construct() override { Resolve(); }
  /// Checks the filled, relocated block and makes the buffers once.
  void Resolve();

  // As a render terrain.
  const void* GetNodeArray() const override { return resolved_ ? nodes_ : nullptr; }
  uint32_t GetNodeCount() const override { return resolved_ ? header_->nodeCount : 0; }
  /// Queues the instance's draw in the current scene on the device's node list, walked into
  /// drawables before the frame's scenes draw (PCTerrainDrawRequest.h); nothing outside a
  /// frame or a scene.
  void QueueLitDraw(IRenderTerrainInstance* instance, const TerrainDrawArgs& args) override;
  /// The triangles of the node's batches below the group limit, less shadow-only groups, in
  /// the instance's world (PCRenderTerrainCapture.cpp). The capture runs in or out of a frame
  /// and sets no device state, so it does not draw through DrawNodeBatches.
  void CollectTriangles(IRenderTerrainInstance* instance, CapturedModel* model, const void* node) override;
  /// Draws the node (an entry of GetNodeArray) at once in `pass` for the view `target`: for
  /// each batch whose group is below the limit and not shadow-only, the group's material (the
  /// view's record of the group) prepares the pass, then the batch's triangles are drawn with
  /// user pointers from the data block (its indices, its vertex buffer's vertex count, format
  /// and stride), with the view's winding and, for a node the view marks near, in the near
  /// layer. A pass the material has no set-up for draws nothing; a lost device keeps the
  /// set-ups and skips the draws. Answers the triangles drawn (PCRenderTerrainNodeBatches.cpp).
  uint32_t DrawNodeBatches(uint32_t pass, const PCTerrainView& target, const void* node);
  uint32_t GetSlotConstant() const { return kSlotConstant; }

  /// Makes the view's terrain drawables (both walks, the three work lists, the drawables).
  static PCTerrainViewCounts BuildViewDrawables(PCRenderTerrain* terrain, const PCTerrainView& view);

  bool IsResolved() const { return resolved_; }
  const TerrainHeader* GetHeader() const { return resolved_ ? header_ : nullptr; }
  const TerrainBlockGroup* GetGroups() const { return groups_; }
  /// Groups at or past it are never drawn, counted or batched.
  uint32_t GetGroupLimit() const { return groupLimit_; }
  const TerrainLayerRecord* GetLimitRecord() const { return limit_; }
  /// The node's batches (count 0 for none).
  const TerrainBatch* GetBatches(uint32_t node, uint32_t* count) const;
  /// The buffer of a vertex-buffer record (null when none was needed) and its vertex count.
  PCStaticVertexBuffer* GetVertexBuffer(uint32_t record) const;
  uint32_t GetNeededVertices(uint32_t record) const;
  PCStaticIndexBuffer* GetIndexBuffer() const { return indexBuffer_.get(); }
  uint32_t GetNeededIndices() const { return neededIndices_; }
  PCMaterial* GetGroupMaterial(uint32_t group) const;
  const PCTerrainBuffers& GetBuffers() const { return buffers_; }
  PCRenderDevice* GetDevice() const { return device_; }

 private:
  friend class PCTerrainViewWalk;

  ~PCRenderTerrain() override;
  /// Null when every node's subtree stays inside the array, else the problem.
  const char* CheckNodeTree() const;
  /// The index of a node the pointer names (an entry of the node array), or false.
  bool NodeIndexOf(const void* node, uint32_t* index) const;
  /// The view's record of the group: the common front's, else the terrain's own.
  const PCTerrainRenderRecord& GroupRecord(const PCTerrainView& view, uint32_t group) const;
  void ResolveGroups();
  void CountNeeds();
  void MakeBuffers();
  void CopyBatches();
  uint32_t NodeSubtree(uint32_t node) const;
  const uint8_t* Node(uint32_t node) const { return nodes_ + static_cast<size_t>(node) * kTerrainNodeBytes; }

  PCRenderDevice* device_;
  uint32_t size_;
  uint8_t* data_;
  bool tried_ = false;
  bool resolved_ = false;
  TerrainHeader* header_ = nullptr;
  TerrainBlockGroup* groups_ = nullptr;
  const uint8_t* nodes_ = nullptr;
  const uint32_t* batchLists_ = nullptr;
  const TerrainVertexBufferRecord* records_ = nullptr;
  const TerrainLayerRecord* limit_ = nullptr;
  const void* limitData_ = nullptr;
  uint32_t groupLimit_ = 0;
  std::unique_ptr<PCMaterial*[]> materials_;             // per group; null for a material not of this device
  std::unique_ptr<MaterialInstance[]> instances_;        // per group
  std::unique_ptr<PCTerrainRenderRecord[]> ownRecords_;  // per group, when the view brings none
  std::unique_ptr<TerrainGroup[]> commonGroups_;         // per group: what the instances start from
  std::unique_ptr<uint32_t[]> neededVertices_;           // per vertex-buffer record
  uint32_t neededIndices_ = 0;
  std::unique_ptr<std::unique_ptr<PCStaticVertexBuffer>[]> vertexBuffers_;
  std::unique_ptr<PCVertexBuffer*[]> bufferTable_;
  std::unique_ptr<const VertexDecl*[]> formats_;  // per vertex-buffer record
  std::unique_ptr<PCStaticIndexBuffer> indexBuffer_;
  PCTerrainBuffers buffers_;
  // Each node's batches copied in node order, with the draw's record of each beside it.
  std::unique_ptr<TerrainBatch[]> batches_;
  std::unique_ptr<PCTerrainBatch[]> drawBatches_;
  std::unique_ptr<uint32_t[]> nodeBatchStart_;  // per node, then the total
};

}  // namespace zyn
