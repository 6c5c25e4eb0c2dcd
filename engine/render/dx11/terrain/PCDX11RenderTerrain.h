#pragma once
// The Direct3D 11 form of one loaded terrain block: its vertex buffers, one index buffer,
// its groups (a material, five textures and a pass mask each) and the per-node batch lists
// that say which index ranges of which group a node draws. Terrain instances queue lit
// draws of it each frame; the building side turns them into terrain drawables.
//
//   zyn::RenderResource* terrain = device->CreateRenderResource(zyn::kRenderResourceTerrain, size);
//   terrain->Fill(bytes, size, 0);   // then the section loader relocates the prefix
//   terrain->Construct();            // a block it cannot trust is refused: it draws nothing
//   terrain->Release();              // destroyed two frames later
//
// Construction checks every offset, count and index it follows (TerrainBlockCheck) before it
// turns any into a pointer; a refused terrain has no nodes, no groups and no buffers.

#include <cstdint>
#include <memory>

#include "engine/render/dx11/PCDX11RenderExternalResource.h"
#include "engine/render/dx11/terrain/TerrainBlockLayout.h"
#include "engine/render/terrain/RenderTerrain.h"

namespace zyn {

class PCDX11RenderDevice;
class PCDX11StaticIndexBuffer;
class PCDX11StaticVertexBuffer;
class VertexDecl;

class PCDX11RenderTerrain final : public CommonRenderTerrain, public PCDX11RenderExternalResource {
 public:
  static constexpr uint32_t kDataAlignment = 32;
  /// A group's pass mask before its shadow flags: every pass but the shadow casters' (7)
  /// and those left to the game.
  static constexpr uint32_t kGroupPasses = 0xBEBB;
  static constexpr uint32_t kShadowCasterPasses = 0x80;
  /// The constant the back end's last slot answers.
  static constexpr uint32_t kSlotConstant = 4;

  /// Reserves the data block of `size` bytes (none when the device has no room).
  PCDX11RenderTerrain(PCDX11RenderDevice* device, uint32_t size);

  // As a render resource.
  void Release() override { QueueRelease(); }
  /// Copies bytes into the block; a piece reaching past it is refused.
  void Fill(const uint8_t* bytes, uint32_t count, uint32_t offset) override;
  void* GetData() override { return data_; }
  /// Builds from the filled, relocated block once; logs and refuses a block it cannot trust.
  void Construct() override;

  // As a render terrain.
  const void* GetNodeArray() const override { return nodes_; }
  uint32_t GetNodeCount() const override { return built_ ? header_->nodeCount : 0; }
  /// Queues the instance's lit draw on the device's list for the frame being built.
  void QueueLitDraw(IRenderTerrainInstance* instance, const TerrainDrawArgs& args) override;
  /// Hands the triangles of the node's batches (shadow-only groups left out) to the model,
  /// placed by the instance's world matrix.
  void CollectTriangles(IRenderTerrainInstance* instance, CapturedModel* model, const void* node) override;
  uint32_t GetSlotConstant() const { return kSlotConstant; }

  /// True once construction accepted the block.
  bool IsBuilt() const { return built_; }
  const TerrainHeader* GetHeader() const { return built_ ? header_ : nullptr; }
  const TerrainBlockGroup* GetBlockGroups() const { return blockGroups_; }
  /// The node's batch list, or null (none, or a node past the array).
  const TerrainBatchList* GetBatchList(uint32_t node) const;
  const TerrainLayerRecord* GetLayer() const { return layer_; }
  /// The layer record's pointer, or null.
  const void* GetLayerPointer() const { return layerPointer_; }
  /// What the header's offset at 60 names, or null.
  const void* GetKept() const { return kept_; }
  /// The record's buffer (null for a record with no vertices to upload or when the pool had
  /// no room) and format.
  PCDX11StaticVertexBuffer* GetVertexBuffer(uint32_t record) const;
  const VertexDecl* GetVertexFormat(uint32_t record) const;
  /// The vertices uploaded of a record, and the indices uploaded.
  uint32_t GetUploadedVertexCount(uint32_t record) const;
  uint32_t GetUploadedIndexCount() const { return uploadedIndices_; }
  PCDX11StaticIndexBuffer* GetIndexBuffer() const { return indexBuffer_.get(); }
  PCDX11RenderDevice* GetDevice() const { return device_; }

 private:
  ~PCDX11RenderTerrain() override;
  void ResolveGroups();
  /// Vertices and indices to upload: everything, or only what the base groups' batches use.
  void ChooseUploadCounts();
  void BuildBuffers();

  PCDX11RenderDevice* device_;
  uint32_t size_;
  uint8_t* data_;
  bool constructed_ = false;
  bool built_ = false;
  TerrainHeader* header_ = nullptr;
  TerrainBlockGroup* blockGroups_ = nullptr;
  const uint8_t* nodes_ = nullptr;
  const uint32_t* batchLists_ = nullptr;
  const TerrainVertexBufferRecord* records_ = nullptr;
  const TerrainLayerRecord* layer_ = nullptr;
  const void* layerPointer_ = nullptr;
  const void* kept_ = nullptr;
  std::unique_ptr<const VertexDecl*[]> formats_;  // per record
  std::unique_ptr<uint32_t[]> uploadedVertices_;  // per record
  uint32_t uploadedIndices_ = 0;
  std::unique_ptr<std::unique_ptr<PCDX11StaticVertexBuffer>[]> vertexBuffers_;
  std::unique_ptr<PCDX11StaticIndexBuffer> indexBuffer_;
  // What the common terrain code reads.
  std::unique_ptr<TerrainGroup[]> groups_;
};

}  // namespace zyn
