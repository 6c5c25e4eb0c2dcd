#pragma once
// One placement of a common render terrain in a scene cell: per-group material and texture
// overrides, eight vectors, a few values and its world matrix. Like model instances it copies
// on write over two frames: a setter called while the device threads may still draw what the
// instance held at its last draw first snapshots the data into frame memory (and puts the
// instance on the device's terrain pending list once); the frame start moves it back to its
// own storage once no older copy can be read.
//
//   instance->Draw(args);                  // this frame's draw reads the current records
//   instance->SetTexture(0, texture);      // the draw above keeps the old texture
//   zyn::SortTerrainGroups(instance, instance->GetGroupRecords());   // back end, before batching

#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"
#include "engine/render/device/CommonRenderDevice.h"
#include "engine/render/models/CommonMaterial.h"
#include "engine/render/resources/RenderResource.h"
#include "engine/render/terrain/RenderTerrain.h"

namespace zyn {

class CapturedModel;

/// What one terrain group is drawn with by one instance.
struct alignas(16) TerrainGroupRecord {
  static constexpr uint16_t kUnsorted = 0xFFFF;
  GroupTextureSet textures;
  uint16_t sortPosition;
  uint16_t batch;  ///< kUnsorted in the first record: not sorted since the last change
  CommonMaterial* material;
  uint32_t word;

  /// The texture-set defaults.
  void Init() { textures.Init(nullptr); }
};

/// A placement of a render terrain; its resource operations come first.
class IRenderTerrainInstance : public RenderResource {
 public:
  virtual IRenderTerrain* GetTerrain() const = 0;
  virtual void Draw(const TerrainDrawArgs& args) = 0;
  virtual void SetMatrix(const Matrix* matrix) = 0;
  /// Geometry capture hands the instance each node of its terrain's node array (`node`
  /// points into GetNodeArray) that holds geometry inside the captured volume, after the
  /// instance was given its world matrix.
  virtual void CaptureNode(CapturedModel* model, const void* node) = 0;
  /// The capture of the instance's nodes is over.
  virtual void EndCapture(CapturedModel* model) = 0;
  virtual void SetByte(uint8_t value) = 0;
  virtual void SetFloatA(float value) = 0;
  virtual void SetFloatPair(float b, float c) = 0;
  /// Vector 0..7 (another index changes nothing).
  virtual void SetVector(uint32_t index, const Vector4& value) = 0;
  /// Texture slot 0..4 of every group.
  virtual void SetTexture(uint32_t slot, RenderTexture* texture) = 0;
  /// Groups whose material is `key` (every group for null) take `material` (null: their
  /// default) and their default textures again.
  virtual void SetMaterial(const CommonMaterial* key, CommonMaterial* material) = 0;
  virtual void SetWord(uint32_t word) = 0;
  virtual uint32_t GetWord() const = 0;

 protected:
  ~IRenderTerrainInstance() override = default;
};

class CommonRenderTerrainInstance : public IRenderTerrainInstance,
                                    public RenderExternalResource,
                                    public PendingRenderInstance {
 public:
  static constexpr uint32_t kVectorCount = 8;

  CommonRenderTerrainInstance(CommonRenderTerrain* terrain, CommonRenderDevice* device);
  ~CommonRenderTerrainInstance() override;

  /// Queued on the device's release chain: destroyed at the start of the second frame after.
  void Release() override { device_->QueueRelease(this); }
  IRenderTerrain* GetTerrain() const override { return terrain_; }
  /// The terrain's lit draw of the instance; the instance is in use from this frame on. A
  /// draw that brings no LOD weights gets its terrain's levels weighed from the current
  /// scene's camera.
  void Draw(const TerrainDrawArgs& args) override;
  void SetMatrix(const Matrix* matrix) override;
  /// The node's triangles, placed by the world matrix, go to the model.
  void CaptureNode(CapturedModel* model, const void* node) override;
  /// Nothing: each node's triangles went to the model as it came.
  void EndCapture(CapturedModel*) override {}
  void SetByte(uint8_t value) override { byteValue_ = value; }
  void SetFloatA(float value) override { floatA_ = value; }
  void SetFloatPair(float b, float c) override {
    floatB_ = b;
    floatC_ = c;
  }
  void SetVector(uint32_t index, const Vector4& value) override;
  void SetTexture(uint32_t slot, RenderTexture* texture) override;
  void SetMaterial(const CommonMaterial* key, CommonMaterial* material) override;
  void SetWord(uint32_t word) override { word_ = word; }
  uint32_t GetWord() const override { return word_; }
  /// The constant the back end's slot answers.
  uint32_t GetSlotConstant() const { return kSlotConstant; }

  /// Snapshots the records and vectors into frame memory (keep false) or moves them back.
  void CommitForFrame(bool keep);
  void CommitPending(bool forced) override;

  TerrainGroupRecord* GetGroupRecords() const { return groupRecords_; }
  uint32_t GetGroupCount() const { return groupCount_; }
  const Vector4* GetVectors() const { return vectors_; }
  const Matrix& GetWorldMatrix() const { return world_; }
  float GetFloatA() const { return floatA_; }
  float GetFloatB() const { return floatB_; }
  float GetFloatC() const { return floatC_; }
  uint8_t GetByte() const { return byteValue_; }
  bool IsInUse() const { return inUse_; }
  bool IsOnPendingList() const { return onPendingList_; }
  bool UsesOwnRecords() const { return groupRecords_ == ownGroupRecords_; }
  /// Snapshots that did not fit in frame memory (the write then went to the current data).
  uint32_t GetSnapshotsRefused() const { return snapshotsRefused_; }

 private:
  friend void SortTerrainGroups(CommonRenderTerrainInstance* instance, TerrainGroupRecord* records);
  static constexpr uint32_t kSlotConstant = 4;

  /// A setter's first step: snapshot while a recent draw may still read the data.
  void ProtectDrawnData();
  void ResetRecord(uint32_t group, CommonMaterial* material);
  /// Gives the draw the weights of its terrain's LOD levels 1 and up (frame memory) by the
  /// distance of each level's centre, placed by the draw's transform, from the camera.
  void WeighLodLevels(TerrainDrawArgs* args) const;

  CommonRenderTerrain* terrain_;
  CommonRenderDevice* device_;
  TerrainGroupRecord* groupRecords_ = nullptr;
  TerrainGroupRecord* ownGroupRecords_ = nullptr;
  Vector4* vectors_ = nullptr;
  Vector4* ownVectors_ = nullptr;
  float floatA_ = 0.0f;
  float floatB_ = 1.0f;
  float floatC_ = 0.0f;
  uint8_t byteValue_ = 0;
  uint32_t word_ = 0;
  Matrix world_;
  bool sortReady_ = false;
  uint32_t lastDrawFrame_ = 0;
  bool inUse_ = false;
  bool onPendingList_ = false;
  uint32_t groupCount_;
  uint32_t snapshotsRefused_ = 0;
};

/// Numbers the records' batches for drawing: opaque-batchable untessellated groups first,
/// then by material pass flags; neighbours share a batch while both are batchable, neither
/// is tessellated, their flags and their groups' words agree. Nothing when already sorted.
void SortTerrainGroups(CommonRenderTerrainInstance* instance, TerrainGroupRecord* records);
/// The sort's order of records `a` and `b`: true when `a` comes first.
bool CompareTerrainGroups(const TerrainGroupRecord* records, uint32_t a, uint32_t b);

}  // namespace zyn
