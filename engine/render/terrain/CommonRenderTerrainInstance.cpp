#include "engine/render/terrain/CommonRenderTerrainInstance.h"

#include <cstring>
#include <new>

#include "engine/core/memory/MemorySystem.h"
#include "engine/render/device/ArenaBytes.h"

namespace zyn {

CommonRenderTerrainInstance::CommonRenderTerrainInstance(CommonRenderTerrain* terrain, CommonRenderDevice* device)
    : terrain_(terrain), device_(device), groupCount_(terrain->GetGroupCount()) {
  world_.SetIdentity();
  if (groupCount_ != 0) {
    void* room = GameHeap().AllocAligned(kArenaStep, sizeof(TerrainGroupRecord) * groupCount_, kMemMisc);
    ownGroupRecords_ = static_cast<TerrainGroupRecord*>(room);
    for (uint32_t group = 0; group < groupCount_; ++group) {
      new (&ownGroupRecords_[group]) TerrainGroupRecord{};
      ResetRecord(group, nullptr);
    }
    ownGroupRecords_[0].batch = TerrainGroupRecord::kUnsorted;
  }
  groupRecords_ = ownGroupRecords_;
}

CommonRenderTerrainInstance::~CommonRenderTerrainInstance() {
  GameHeap().Free(ownGroupRecords_);
  GameHeap().Free(ownVectors_);
}

void CommonRenderTerrainInstance::ResetRecord(uint32_t group, CommonMaterial* material) {
  const TerrainGroup& source = terrain_->GetGroup(group);
  TerrainGroupRecord& record = groupRecords_ != nullptr ? groupRecords_[group] : ownGroupRecords_[group];
  record.material = material != nullptr ? material : source.material;
  record.textures.Init(source.textures);
}

void CommonRenderTerrainInstance::Draw(const TerrainDrawArgs& args) {
  terrain_->QueueLitDraw(this, args);
  lastDrawFrame_ = device_->GetFrameIndex();
  inUse_ = true;
}

void CommonRenderTerrainInstance::SetMatrix(const Matrix* matrix) {
  if (matrix != nullptr) {
    world_ = *matrix;
  } else {
    world_.SetIdentity();
  }
}

void CommonRenderTerrainInstance::CaptureNode(CapturedModel* model, const void* node) {
  terrain_->CollectTriangles(this, model, node);
}

void CommonRenderTerrainInstance::ProtectDrawnData() {
  if (inUse_ && device_->GetFrameIndex() < lastDrawFrame_ + kFramesInFlight) CommitForFrame(false);
}

void CommonRenderTerrainInstance::SetVector(uint32_t index, const Vector4& value) {
  if (index >= kVectorCount) return;
  ProtectDrawnData();
  if (ownVectors_ == nullptr) {
    ownVectors_ = static_cast<Vector4*>(GameHeap().AllocAligned(kArenaStep, sizeof(Vector4) * kVectorCount, kMemMisc));
    std::memset(static_cast<void*>(ownVectors_), 0, sizeof(Vector4) * kVectorCount);
    if (vectors_ == nullptr) vectors_ = ownVectors_;
  }
  vectors_[index] = value;
}

void CommonRenderTerrainInstance::SetTexture(uint32_t slot, RenderTexture* texture) {
  if (slot >= GroupTextureSet::kTextureCount) return;
  ProtectDrawnData();
  for (uint32_t group = 0; group < groupCount_; ++group) groupRecords_[group].textures.SetTexture(slot, texture);
}

void CommonRenderTerrainInstance::SetMaterial(const CommonMaterial* key, CommonMaterial* material) {
  if (groupCount_ == 0) return;
  ProtectDrawnData();
  for (uint32_t group = 0; group < groupCount_; ++group) {
    if (key == nullptr || terrain_->GetGroup(group).material == key) ResetRecord(group, material);
  }
  groupRecords_[0].batch = TerrainGroupRecord::kUnsorted;
}

void CommonRenderTerrainInstance::CommitForFrame(bool keep) {
  LinearArena& arena = device_->IsInFrame() ? *device_->GetFrameArena() : device_->GetOutsideFrameArena();
  if (ownVectors_ != nullptr) {
    Vector4* target = keep ? ownVectors_ : static_cast<Vector4*>(TakeArenaBytes(arena, sizeof(Vector4) * kVectorCount));
    if (target == nullptr) {
      ++snapshotsRefused_;
    } else if (target != vectors_) {
      std::memcpy(static_cast<void*>(target), vectors_, sizeof(Vector4) * kVectorCount);
      vectors_ = target;
    }
  }
  if (ownGroupRecords_ != nullptr) {
    TerrainGroupRecord* target = ownGroupRecords_;
    if (!keep) target = static_cast<TerrainGroupRecord*>(TakeArenaBytes(arena, sizeof(TerrainGroupRecord) * groupCount_));
    if (target == nullptr) {
      ++snapshotsRefused_;
    } else if (target != groupRecords_) {
      for (uint32_t group = 0; group < groupCount_; ++group) new (&target[group]) TerrainGroupRecord(groupRecords_[group]);
      groupRecords_ = target;
    }
  }
  if (!keep && !onPendingList_) {
    device_->QueuePendingTerrainInstance(this);
    onPendingList_ = true;
  }
  inUse_ = false;
}

void CommonRenderTerrainInstance::CommitPending(bool forced) {
  onPendingList_ = false;
  CommitForFrame(forced || device_->GetFrameIndex() >= lastDrawFrame_ + kFramesInFlight);
}

}  // namespace zyn
