#pragma once
// One placement of a render model with its own overrides: per-group materials, textures,
// material overrides, visibility and values, per-instance parameters (opacity, a matrix,
// eight vectors) and a pass mask. Each back end derives its model instance from it.
//
//   instance->SetGroupFloat(-1, 0.5f);      // first write: own records, the model's untouched
//   instance->SetOpacity(0.25f);
//
// Copy on write over two frames: the device threads may still draw what an instance held
// one or two frames ago, so an instance drawn in this or the previous frame snapshots its
// data into frame memory before changing it, and goes on the device's pending list; the
// frame start (CommitPending) moves it back to its own storage once no older copy can be
// read. Written on the main thread only.

#include <cstdint>

#include "engine/instance/drawing/DrawableRender.h"
#include "engine/render/device/CommonRenderDevice.h"
#include "engine/render/models/CommonRenderModel.h"

namespace zyn {

class LinearArena;

class CommonRenderModelInstance : public RenderModelInstance, public PendingRenderInstance {
 public:
  /// The pass mask of a new instance (passes 0, 1, 3, 4, 5, 7, 9, 10, 11, 12, 13, 15).
  static constexpr uint32_t kDefaultPassMask = 0xBEBB;
  static constexpr uint32_t kExcludedByMeshFlag6 = 0xBE3B;
  static constexpr uint32_t kOpacityPassBit = 1u << 6;
  /// `flags` bits: drawn recently, on the pending list, opacity pass on, owns group states.
  static constexpr uint8_t kDrawnRecently = 0x1;
  static constexpr uint8_t kPending = 0x2;
  static constexpr uint8_t kOpacityPass = 0x4;
  static constexpr uint8_t kOwnsGroupStates = 0x8;
  /// A new material override starts as this placeholder.
  static constexpr uint32_t kOverridePlaceholder[GroupTextureSet::kOverrideWordCount] = {0xFF00000E, 0xFF00000E,
                                                                                         0xFFFF, 0};

  CommonRenderModelInstance(CommonRenderModel* model, CommonRenderDevice* device);
  ~CommonRenderModelInstance() override;

  // The render core's operations (DrawableRender.h).
  CommonRenderModel* GetModel() override { return model_; }
  void SetGroupTexture(int32_t key, uint32_t slot, RenderTexture* texture) override;
  void SetGroupFloat(int32_t key, float value) override;
  void ReplaceMaterial(const CommonMaterial* from, CommonMaterial* to) override;
  void SetGroupMaterial(int32_t key, CommonMaterial* material) override;
  CommonMaterial* GetGroupMaterial(int32_t key) override;
  /// Hidden: state bit 0 (and 1 for materials that hide both) and the second word 0; shown:
  /// those bits cleared and the second word from the model's default state.
  void SetGroupHidden(uint32_t key, bool hidden) override;
  void EnableOpacityPass(bool enabled) override;
  void SetOpacity(float opacity) override;
  bool IsOpacityPassEnabled() const override { return (flags_ & kOpacityPass) != 0; }
  void SetGroupMaterialOverride(int32_t key, const uint32_t* words) override;
  void SetModelFlag(bool set) override;
  void SetMatrix(const Matrix* matrix) override;
  void SetParams(float a, float b) override;
  void SetGroupFloat2(int32_t key, float value) override;
  /// Parameter vector 0..7 (another index changes nothing).
  void SetParamVector(uint32_t index, const Vector4& value) override;
  /// Zeros without a parameter block or for an index outside 0..7.
  Vector4 GetParamVector(uint32_t index) const override;
  void SetPassMask(uint32_t mask) override { passMask_ = mask; }
  uint32_t GetPassMask() const override { return passMask_; }
  /// SetGroupTexture of slot 4 of every group.
  void SetTexture4(RenderTexture* texture) { SetGroupTexture(-1, 4, texture); }
  void SetGroupWord(int32_t key, uint32_t word) override;
  uint32_t GetGroupWord(int32_t key) override;
  uint32_t GetGroupCount() const override { return groupCount_; }
  GroupRecord* GetGroupRecord(uint32_t index) override { return index < groupCount_ ? &groupRecords_[index] : nullptr; }
  GroupState* GetGroupState(uint32_t index) override { return index < groupCount_ ? &groupStates_[index] : nullptr; }
  void Capture(CapturedModel* model, const Matrix& world) override;
  uint32_t GetPassUnion() const override { return passUnion_; }
  /// The model's two draw distances, near then far.
  void MeshRange(float& nearRange, float& farRange) const override;
  // The answers of an instance without fades, overlays, highlights, per-material state or
  // stencils of its own, as the back ends' instances are; a back end with them overrides.
  int32_t KindWord() const override { return 0; }
  void SetFade(float, int32_t) override {}
  void SetOverlayValue(float) override {}
  void ResetState() override {}
  void Advance() override {}
  uint32_t MaterialCount() const override { return 0; }
  uint8_t MaterialFlags(uint32_t) const override { return 0; }
  uint32_t MaterialPassWord(uint32_t) const override { return 0; }
  void SetMaterialPassWord(uint32_t, uint32_t) override {}
  void SetHighlight(bool) override {}
  void SetCameraCentred(bool) override {}
  void SetStencil(const StencilState*) override {}
  bool WantsAlternativeStencil() const override { return false; }
  /// The back end's draw placed by one world matrix: the device's matrix state for the
  /// model's matrix count holding it, then the draw with that state (Draw).
  virtual void DrawWithMatrices(const Matrix& world, float weight) = 0;

  /// The model's two draw distances.
  void GetModelDistancePair(float out[2]) { model_->GetDistancePair(out); }
  RenderMesh& GetMeshData() { return model_->GetMesh(); }
  CommonRenderDevice* GetDevice() const { return device_; }

  /// Copies the current records (0) or parameter block (1) into the instance's own storage
  /// on first write, then snapshots them when a recent draw may still read them.
  void MakeWritable(uint32_t which);
  void MakeGroupStatesWritable();
  /// Snapshots (keep false: into frame memory, pending once) or returns to own storage (keep).
  void CommitForFrame(bool keep);
  /// At the frame start: back to own storage once two frames have passed since the last draw.
  void CommitPending(bool forced) override;
  /// What the back end's draw records: the frame it drew the instance in.
  void MarkDrawn(uint32_t frameIndex);
  /// Frees the own parameter block, its matrix, the own records and overrides, and the own
  /// group states.
  void FreeStorage();

  const ModelParamBlock* GetParams() const { return params_; }
  uint8_t GetFlags() const { return flags_; }
  uint32_t GetLastDrawFrame() const { return lastDrawFrame_; }
  /// True while the current records are the instance's own (not the model's nor a snapshot).
  bool UsesOwnGroupRecords() const { return groupRecords_ != nullptr && groupRecords_ == ownGroupRecords_; }
  bool SharesModelGroupRecords() const { return groupRecords_ == model_->GetDefaultGroupRecords(); }
  /// Snapshots that did not fit in frame memory (the write then went to the current data).
  uint32_t GetSnapshotsRefused() const { return snapshotsRefused_; }

 private:
  enum Which : uint32_t { kGroupRecords = 0, kParamBlock = 1 };

  bool GroupMatches(uint32_t group, int32_t key) const;
  void ComputePassUnion();
  void UpdateOpacityPassBit();
  void SetMaterialOfGroup(uint32_t group, CommonMaterial* material);
  void SetMatrixPointer(const Matrix* matrix);
  LinearArena& CommitArena() const;
  void* TakeSnapshotBytes(uint32_t size) const;
  uint32_t* NewOverride(bool own);
  void FreeOverride(uint32_t* words, bool own);
  void CommitParams(bool keep);
  void CommitGroupRecords(bool keep);

  GroupState* groupStates_;
  GroupRecord* ownGroupRecords_ = nullptr;
  GroupRecord* groupRecords_;
  ModelParamBlock* ownParams_ = nullptr;
  ModelParamBlock* params_ = nullptr;
  CommonRenderModel* model_;
  CommonRenderDevice* device_;
  uint32_t passUnion_ = 0;
  uint32_t passMask_ = kDefaultPassMask;
  uint32_t lastDrawFrame_ = 0;
  uint16_t groupCount_;
  uint8_t flags_ = 0;
  uint32_t snapshotsRefused_ = 0;
};

}  // namespace zyn
