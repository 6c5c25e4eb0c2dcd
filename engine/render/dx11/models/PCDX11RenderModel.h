#pragma once
// The Direct3D 11 form of one loaded render mesh: its static vertex and index buffers, its
// primitive groups with their materials and textures, the group states and records new
// instances share, the level-of-detail table and the hair records of its hair groups.
//
//   zyn::RenderResource* model = device->CreateRenderResource(zyn::kRenderResourceModel, size);
//   model->Fill(bytes, size, 0);   // then the section loader relocates the prefix
//   model->Construct();            // on the device thread; a mesh it cannot trust gets state -1
//   model->Release();              // destroyed two frames later
//
// A mesh whose offsets, counts or indices reach outside its data, or that names a missing
// material, takes state -1: it is never rebuilt and never drawn.

#include <cstdint>
#include <memory>

#include "engine/render/dx11/PCDX11RenderExternalResource.h"
#include "engine/render/dx11/models/PCDX11HairObject.h"
#include "engine/render/dx11/models/RenderMeshLayout.h"
#include "engine/render/dx11/models/RenderMeshView.h"
#include "engine/render/models/CommonRenderModel.h"
#include "engine/render/models/LodWeights.h"
#include "engine/render/resources/RenderResource.h"

namespace zyn {

class PCDX11RenderDevice;
class PCDX11StaticIndexBuffer;
class PCDX11StaticVertexBuffer;

class PCDX11RenderModel final : public RenderResource,
                                public CommonRenderModel,
                                public PCDX11RenderExternalResource {
 public:
  static constexpr uint32_t kDataAlignment = 32;
  static constexpr float kNoMeshFarDistance = 3.4028235e38f;
  /// Pass masks of a group by its two pass-choice bits (the far layer counting as the second).
  static constexpr uint32_t kPassMaskBoth = 0x40;
  static constexpr uint32_t kPassMaskFirst = 0xC0;
  static constexpr uint32_t kPassMaskSecond = 0xFFFFFF7F;
  static constexpr uint32_t kPassMaskNeither = 0xFFFFFFFF;
  /// The material flag that marks tessellated materials.
  static constexpr uint32_t kTessellatedMaterial = 0x8000;

  /// Reserves the data block of `size` bytes (none when the device has no room).
  PCDX11RenderModel(PCDX11RenderDevice* device, uint32_t size);

  // As a render resource.
  void Release() override { QueueRelease(); }
  /// Copies bytes into the block; a piece reaching past it is refused.
  void Fill(const uint8_t* bytes, uint32_t count, uint32_t offset) override;
  void* GetData() override { return data_; }
  /// Builds from the filled, relocated block; fatal for a block that is not a mesh.
  void Construct() override;

  // As the instances' model.
  RenderMesh& GetMesh() override { return view_.mesh; }
  GroupState* GetDefaultGroupStates() override { return groupStates_.get(); }
  GroupRecord* GetDefaultGroupRecords() override { return groupRecords_.get(); }
  void GetDistancePair(float out[2]) override;

  uint32_t GetMemorySize() const;
  /// False and zeros without a mesh.
  bool GetBoundingSphere(float centre[3], float* radius) const;
  bool GetBoundingBox(float minimum[3], float maximum[3]) const override;
  /// The levels of the mesh's level table (1 without one).
  uint32_t GetLevelCount() const override { return MeshLevelCount(lodTable_); }
  uint32_t GetBoneCount() const;
  uint32_t GetBoneMapEntry(uint32_t bone) const;
  /// The bone count when skinned, else 1.
  uint32_t GetMatrixCount() const;
  uint32_t GetPrefixWord() const;

  /// Null before construction or for a block that was not a mesh.
  const MeshHeader* GetMeshHeader() const { return header_; }
  bool IsDrawable() const { return header_ != nullptr && header_->state != MeshHeader::kNeverDrawn; }
  PrimitiveGroup* GetGroups() const { return groups_; }
  uint32_t GetGroupCount() const { return header_ != nullptr ? header_->groupCount : 0; }
  const MeshBuffer* GetBuffers() const { return buffers_; }
  uint32_t GetBufferCount() const { return header_ != nullptr ? header_->bufferCount : 0; }
  PCDX11StaticVertexBuffer* GetVertexBuffer(uint32_t buffer) const;
  const VertexDecl* GetVertexFormat(uint32_t buffer) const;
  const MeshBoneList* GetBoneList(uint32_t buffer) const;
  PCDX11StaticIndexBuffer* GetIndexBuffer() const { return indexBuffer_.get(); }
  const LodEntry* GetFadeGroups() const { return fadeGroups_; }
  const MeshLodTable* GetLodTable() const { return lodTable_; }
  const uint8_t* GetLevelMask() const { return levelMask_; }
  uint32_t GetHairGroupCount() const { return hairCount_; }
  PCDX11HairObject* GetHairRecords() const { return hairRecords_.get(); }
  PCDX11RenderDevice* GetDevice() const { return device_; }

  /// The pass mask of a group from its flags and the mesh's.
  static uint32_t GroupPassMask(uint32_t groupFlags, uint32_t meshFlags);
  /// The top n of four cascade bits, n from the group's cascade field.
  static uint32_t GroupCascadeMask(uint32_t groupFlags);

 private:
  ~PCDX11RenderModel() override;
  /// Marks the mesh never drawn, logging why.
  void Refuse(const char* problem);
  /// Materials and textures in place; false when a material is missing.
  bool ResolveGroups(const RenderMeshSection& prefix);
  void BuildBuffers();
  void BuildDefaults();
  void BuildCommonView();

  PCDX11RenderDevice* device_;
  uint32_t size_;
  uint8_t* data_;
  MeshHeader* header_ = nullptr;
  uint16_t hairCount_ = 0;
  std::unique_ptr<PCDX11HairObject[]> hairRecords_;
  PrimitiveGroup* groups_ = nullptr;
  MeshBuffer* buffers_ = nullptr;
  std::unique_ptr<std::unique_ptr<PCDX11StaticVertexBuffer>[]> vertexBuffers_;
  const uint32_t* boneMap_ = nullptr;
  const LodEntry* fadeGroups_ = nullptr;
  const uint16_t* indices_ = nullptr;
  std::unique_ptr<PCDX11StaticIndexBuffer> indexBuffer_;
  std::unique_ptr<GroupState[]> groupStates_;
  std::unique_ptr<GroupRecord[]> groupRecords_;
  const MeshLodTable* lodTable_ = nullptr;
  const uint8_t* levelMask_ = nullptr;
  // What the common instance code reads.
  RenderMeshView view_;
};

}  // namespace zyn
