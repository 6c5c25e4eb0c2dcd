/*
 * Keeps the per-group materials, textures and vectors one terrain placement is drawn with, and
 * lets their setters change them while earlier draws may still be read. Draw notes the frame; a
 * later setter calls ProtectDrawnData, which moves the current data to a fresh arena copy through
 * CommitForFrame and leaves the old copy untouched. CommitPending later brings the data back to
 * the instance's own heap blocks, or copies it on again if the last draw is too recent.
 */
#include "engine/render/terrain/CommonRenderTerrainInstance.h"

#include <cstring>
#include <new>

#include "engine/core/memory/MemorySystem.h"
#include "engine/render/device/ArenaBytes.h"
#include "engine/render/models/LodWeights.h"
#include "engine/render/scene/IRenderScene.h"

namespace zyn {

CommonRenderTerrainInstance::CommonRenderTerrainInstance(CommonRenderTerrain* terrain, CommonRenderDevice* device)
    : terrain_(terrain), device_(device), groupCount_(terrain->GetGroupCount()) {
  world_.SetIdentity();
  if (groupCount_ != 0) {
    void* room = GameHeap().AllocAligned(kArenaStep, sizeof(TerrainGroupRecord) * groupCount_, kMemMisc);
    ownGroupRecords_ = static_cast<TerrainGroupRecord*>(room);
    for (uint32_t group = 0; group < groupCount_; ++group) {
      // The heap block is raw memory, so each record is constructed in place before ResetRecord
      // fills it.
      new (&ownGroupRecords_[group]) TerrainGroupRecord{};
      ResetRecord(group, nullptr);
    }
    ownGroupRecords_[0].batch = TerrainGroupRecord::kUnsorted;
  }
  groupRecords_ = ownGroupRecords_;
}

CommonRenderTerrainInstance::~CommonRenderTerrainInstance() {
  // Only the own blocks are freed: groupRecords_ and vectors_ may point into an arena, which is
  // not the instance's to free.
  GameHeap().Free(ownGroupRecords_);
  GameHeap().Free(ownVectors_);
}

void CommonRenderTerrainInstance::ResetRecord(uint32_t group, CommonMaterial* material) {
  const TerrainGroup& source = terrain_->GetGroup(group);
  // During construction groupRecords_ is still null, so the defaults go to the own block; later
  // calls write whichever copy is current.
  TerrainGroupRecord& record = groupRecords_ != nullptr ? groupRecords_[group] : ownGroupRecords_[group];
  record.material = material != nullptr ? material : source.material;
  record.textures.Init(source.textures);
}

void CommonRenderTerrainInstance::WeighLodLevels(TerrainDrawArgs* args) const {
  // The weights' frame-memory tag, and the factor, multiplier, offset and weight of the
  // levels' tree: distances as measured, each level at most fully drawn.
  constexpr uint32_t kLodWeightsTag = 10;
  constexpr float kLevelFactor = 1.0f, kLevelMultiplier = 1.0f, kLevelOffset = 0.0f, kTopWeight = 1.0f;
  uint32_t count = 0;
  const LodEntry* levels = terrain_->GetLodLevels(&count);
  const IRenderScene* scene = device_->GetCurrentScene();
  if (count == 0 || scene == nullptr) return;
  auto* weights = static_cast<float*>(device_->AllocFrame(count * static_cast<uint32_t>(sizeof(float)), kLodWeightsTag));
  // Without room the levels past 0 weigh 0: the terrain draws its full detail alone.
  if (weights == nullptr) return;
  const auto* transform = reinterpret_cast<const Matrix*>(args->words[TerrainDrawArgs::kTransformArg]);
  Matrix toView;
  MatrixMultiply(&toView, *scene->GetViewMatrix(), transform != nullptr ? *transform : world_);
  device_->ComputeLodWeights(weights, levels, count, toView, kLevelFactor, kLevelMultiplier, kLevelOffset, kTopWeight);
  args->words[TerrainDrawArgs::kLodWeightsArg] = reinterpret_cast<uintptr_t>(weights);
  args->words[TerrainDrawArgs::kLodWeightCountArg] = count;
}

void CommonRenderTerrainInstance::Draw(const TerrainDrawArgs& args) {
  TerrainDrawArgs drawn = args;
  if (drawn.words[TerrainDrawArgs::kLodWeightsArg] == 0) WeighLodLevels(&drawn);
  terrain_->QueueLitDraw(this, drawn);
  // Arms ProtectDrawnData: this frame number and inUse_ decide whether the next setter has to copy
  // first.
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
  // If kFramesInFlight were 2, data drawn in frame 10 would be copied before a change in frames 10
  // and 11, but written in place from 12. The copy clears inUse_, so further setters reuse it
  // until the next Draw.
  if (inUse_ && device_->GetFrameIndex() < lastDrawFrame_ + kFramesInFlight) CommitForFrame(false);
}

void CommonRenderTerrainInstance::SetVector(uint32_t index, const Vector4& value) {
  if (index >= kVectorCount) return;
  ProtectDrawnData();
  if (ownVectors_ == nullptr) {
    ownVectors_ = static_cast<Vector4*>(GameHeap().AllocAligned(kArenaStep, sizeof(Vector4) * kVectorCount, kMemMisc));
    // A first write to one vector leaves the other seven reading zero.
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
    // The key is compared with the terrain's default material, not the override in the record, so
    // the same key still finds its groups after a replacement. ResetRecord also drops textures
    // given by SetTexture.
    if (key == nullptr || terrain_->GetGroup(group).material == key) ResetRecord(group, material);
  }
  groupRecords_[0].batch = TerrainGroupRecord::kUnsorted;
}

void CommonRenderTerrainInstance::CommitForFrame(bool keep) {
  LinearArena& arena = device_->IsInFrame() ? *device_->GetFrameArena() : device_->GetOutsideFrameArena();
  // Vectors and records are copied separately, so one may move while the other is refused.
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
    // The flag keeps several snapshots between two pending passes from queueing the instance
    // twice.
    device_->QueuePendingTerrainInstance(this);
    onPendingList_ = true;
  }
  inUse_ = false;
}

void CommonRenderTerrainInstance::CommitPending(bool forced) {
  // Cleared first, so that CommitForFrame can queue the instance again when the last draw is too
  // recent and the data moves to another arena copy.
  onPendingList_ = false;
  CommitForFrame(forced || device_->GetFrameIndex() >= lastDrawFrame_ + kFramesInFlight);
}

}  // namespace zyn
