#pragma once
// The Direct3D 9 form of one loaded render mesh: a static vertex buffer per mesh buffer in
// the device manager's static pool, the static index buffer, the buffers and groups as its
// drawables draw them, and per primitive group its draw state (pass filter, shadow cascades),
// group record and material instance (material, five textures) that new instances share or
// copy.
//
//   zyn::RenderResource* model = device->CreateRenderResource(zyn::kRenderResourceModel, size);
//   model->Fill(bytes, size, 0);   // then the section loader relocates the prefix
//   model->Construct();            // a mesh it cannot trust is kept but never drawn
//   model->Release();              // destroyed two frames later
//
// A mesh whose offsets, counts or indices reach outside its data, whose bone lists pass the
// 42 bones the skinning registers hold, or that names a missing material is unusable: it
// builds no buffers and is never submitted. A wrong magic is fatal. Hair groups, which only
// the Direct3D 11 back end draws, are kept but drawn in no pass.

#include <cstdint>
#include <memory>

#include "engine/render/dx11/models/RenderMeshLayout.h"
#include "engine/render/dx11/models/RenderMeshView.h"
#include "engine/render/dx9/device/PCRenderExternalResource.h"
#include "engine/render/dx9/drawables/PCModelDrawable.h"
#include "engine/render/dx9/materials/MaterialInstance.h"
#include "engine/render/dx9/models/PCModelSubmission.h"
#include "engine/render/models/CommonRenderModel.h"
#include "engine/render/models/LodWeights.h"
#include "engine/render/resources/RenderResource.h"

namespace zyn {

class PCRenderDevice;
class PCStaticIndexBuffer;
class PCStaticVertexBuffer;

/// Bones one buffer's list may upload: four vertex registers each from register 85 up to 253.
constexpr uint32_t kModelMaxBoneListEntries = 42;

class PCRenderModel final : public RenderResource, public CommonRenderModel, public PCRenderExternalResource {
 public:
  static constexpr uint32_t kDataAlignment = 32;
  /// What GetMemorySize adds to the block.
  static constexpr uint32_t kModelOverheadBytes = 72;
  static constexpr float kNoMeshFarDistance = 3.4028235e38f;

  /// Reserves the data block of `size` bytes (none when the heap has no room).
  PCRenderModel(PCRenderDevice* device, uint32_t size);

  // As a render resource.
  void Release() override { QueueRelease(); }
  /// Copies bytes into the block; a piece reaching past it is refused.
  void Fill(const uint8_t* bytes, uint32_t count, uint32_t offset) override;
  void* GetData() override { return data_; }
  /// Builds from the filled, relocated block once; fatal for a block that is not a mesh.
  void Construct() override;

  // As the instances' model (empty until a usable mesh is built).
  RenderMesh& GetMesh() override { return view_.mesh; }
  GroupState* GetDefaultGroupStates() override { return groupStates_.get(); }
  GroupRecord* GetDefaultGroupRecords() override { return groupRecords_.get(); }
  void GetDistancePair(float out[2]) override { GetDrawDistances(&out[0], &out[1]); }
  bool GetBoundingBox(float minimum[3], float maximum[3]) const override {
    return MeshBoundingBox(header_, minimum, maximum);
  }
  /// The levels of the mesh's level table (1 without one): placed objects of several levels
  /// are drawn instanced.
  uint32_t GetLevelCount() const override { return MeshLevelCount(lodTable_); }

  /// Constructed from a mesh it can draw.
  bool IsUsable() const { return header_ != nullptr && header_->state != MeshHeader::kNeverDrawn; }
  /// Why the mesh is unusable (null while it is usable or not yet constructed).
  const char* GetProblem() const { return problem_; }
  uint32_t GetMemorySize() const { return size_ + kModelOverheadBytes; }
  /// False and zeros without a mesh.
  bool GetBoundingSphere(float centre[4], float* radius) const;
  /// 0 and the largest float without a mesh.
  void GetDrawDistances(float* first, float* second) const;
  /// 0 when not skinned or past the bone count.
  uint32_t GetBoneRemap(uint32_t bone) const;
  /// The bone count of a skinned mesh, else 1: the matrices an instance is placed with.
  uint32_t GetMatrixCount() const;

  const MeshHeader* GetMeshHeader() const { return header_; }
  uint32_t GetGroupCount() const { return header_ != nullptr ? header_->groupCount : 0; }
  uint32_t GetBufferCount() const { return header_ != nullptr ? header_->bufferCount : 0; }
  const PrimitiveGroup* GetGroups() const { return groups_; }
  const MeshBuffer* GetBuffers() const { return buffers_; }
  /// One per group (null until a usable mesh is built): the draw states as the common
  /// group states (ModelDrawStateOf reads one).
  const GroupState* GetDrawStates() const { return groupStates_.get(); }
  const MaterialInstance* GetMaterialInstances() const { return materialInstances_.get(); }
  /// Buffer `buffer` as its drawables draw it, and the groups (null until built).
  const PCModelMesh* GetDrawMesh(uint32_t buffer) const {
    return drawMeshes_ != nullptr && buffer < GetBufferCount() ? &drawMeshes_[buffer] : nullptr;
  }
  const PCPrimitiveGroup* GetDrawGroups() const { return drawGroups_.get(); }
  PCStaticVertexBuffer* GetVertexBuffer(uint32_t buffer) const;
  const VertexDecl* GetVertexFormat(uint32_t buffer) const;
  /// Null for a rigid mesh.
  const MeshBoneList* GetBoneList(uint32_t buffer) const;
  PCStaticIndexBuffer* GetIndexBuffer() const { return indexBuffer_.get(); }
  const LodEntry* GetFadeTable() const { return fadeTable_; }
  PCRenderDevice* GetDevice() const { return device_; }

 private:
  ~PCRenderModel() override;
  /// Marks the mesh unusable, logging why once.
  void Refuse(const char* problem);
  /// Bone lists past kModelMaxBoneListEntries; null when all fit.
  const char* CheckBoneLists() const;
  /// Materials and textures in place; false when a group has no Direct3D 9 material.
  bool ResolveGroups();
  void BuildBuffers();
  void BuildGroupDefaults();
  void BuildDrawRecords();

  PCRenderDevice* device_;
  uint32_t size_;
  uint8_t* data_;
  MeshHeader* header_ = nullptr;
  const char* problem_ = nullptr;
  PrimitiveGroup* groups_ = nullptr;
  MeshBuffer* buffers_ = nullptr;
  const uint32_t* boneRemap_ = nullptr;
  const LodEntry* fadeTable_ = nullptr;
  const MeshLodTable* lodTable_ = nullptr;
  std::unique_ptr<std::unique_ptr<PCStaticVertexBuffer>[]> vertexBuffers_;
  std::unique_ptr<PCStaticIndexBuffer> indexBuffer_;
  std::unique_ptr<GroupState[]> groupStates_;
  std::unique_ptr<GroupRecord[]> groupRecords_;
  std::unique_ptr<MaterialInstance[]> materialInstances_;
  std::unique_ptr<PCModelMesh[]> drawMeshes_;
  std::unique_ptr<PCPrimitiveGroup[]> drawGroups_;
  RenderMeshView view_;
};

}  // namespace zyn
