/*
 * Keeps what one placed instance changes about a shared render model: group materials, textures
 * and states, parameters and pass masks. A new instance points at the model's default states and
 * records, and the setters ask for writable storage before they change anything, so other
 * instances keep the defaults. The parameter block is likewise missing until a value differs from
 * its default, and readers treat a missing block as those defaults. Changing a material must be
 * followed by ComputePassUnion, which folds the passes of all groups into one word.
 */
#include "engine/render/models/CommonRenderModelInstance.h"

#include <cstring>
#include <new>

#include "engine/render/models/CapturedModel.h"

namespace zyn {

namespace {
constexpr uint32_t kPasses0And31 = (1u << 0) | (1u << 31);
constexpr uint32_t kPass30 = 1u << 30;
constexpr uint32_t kPass7 = 1u << 7;
}  // namespace

// The group count is fixed here and is 0 for a mesh without groups, which is what lets the setters
// return early. ComputePassUnion reads the records and the count, so it runs after both are set.
CommonRenderModelInstance::CommonRenderModelInstance(CommonRenderModel* model, CommonRenderDevice* device)
    : groupStates_(model->GetDefaultGroupStates()),
      groupRecords_(model->GetDefaultGroupRecords()),
      model_(model),
      device_(device),
      groupCount_(static_cast<uint16_t>(model->GetMesh().HasGroups() ? model->GetMesh().groupCount : 0)) {
  const uint32_t meshFlags = model->GetMesh().flags;
  if ((meshFlags & RenderMesh::kExcludePass7) != 0) passMask_ &= ~kPass7;
  if ((meshFlags & RenderMesh::kExcludePasses) != 0) passMask_ &= ~kExcludedByMeshFlag6;
  ComputePassUnion();
  if (device_ != nullptr) device_->CountModelInstance();
}

CommonRenderModelInstance::~CommonRenderModelInstance() { FreeStorage(); }

// A group with a key of its own answers only to that key. With key 0 it answers to the id of its
// current material: if that id is 7, key 7 finds it, but once SetGroupMaterial gives it a material
// with id 9, only 9 does.
bool CommonRenderModelInstance::GroupMatches(uint32_t group, int32_t key) const {
  if (key == kAllGroups) return true;
  const MeshGroupDesc& desc = model_->GetMesh().groups[group];
  if (desc.key == static_cast<uint32_t>(key)) return true;
  const CommonMaterial* material = groupRecords_[group].material;
  return desc.key == 0 && material != nullptr && material->GetDataWord1() == static_cast<uint32_t>(key);
}

void CommonRenderModelInstance::ComputePassUnion() {
  passUnion_ = 0;
  if (groupCount_ == 0) return;
  const RenderMesh& mesh = model_->GetMesh();
  bool keepPass30 = false;
  for (uint32_t group = 0; group < groupCount_; ++group) {
    const MeshGroupDesc& desc = mesh.groups[group];
    // Once set this stays set, so group order matters. With group flags 0x2, 0x200, 0x2 the first
    // group loses pass 30, while the third keeps it although its flags are the same.
    keepPass30 = keepPass30 || (desc.flags & MeshGroupDesc::kKeepPass30) != 0;
    const CommonMaterial* material = groupRecords_[group].material;
    uint32_t passes = material != nullptr ? material->GetPassWord() : 0;
    if ((desc.flags & MeshGroupDesc::kNoCapture) != 0) passes &= ~kPasses0And31;
    if ((desc.flags & MeshGroupDesc::kNoPass30) != 0 && !keepPass30) passes &= ~kPass30;
    passUnion_ |= passes;
  }
  if ((mesh.flags & RenderMesh::kExcludePasses) != 0) passUnion_ &= ~kPasses0And31;
  if ((mesh.flags & RenderMesh::kExcludePass7) != 0 && !keepPass30) passUnion_ &= ~kPass30;
}

void CommonRenderModelInstance::SetGroupTexture(int32_t key, uint32_t slot, RenderTexture* texture) {
  if (groupCount_ == 0 || slot >= GroupTextureSet::kTextureCount) return;
  // The records may still be the model's shared array; writing without this would change the
  // texture for the other instances that share it. The pass union does not depend on textures, so
  // it is not recomputed.
  MakeWritable(kGroupRecords);
  for (uint32_t group = 0; group < groupCount_; ++group) {
    if (GroupMatches(group, key)) groupRecords_[group].textures.SetTexture(slot, texture);
  }
}

void CommonRenderModelInstance::SetGroupFloat(int32_t key, float value) {
  if (groupCount_ == 0) return;
  MakeWritable(kGroupRecords);
  for (uint32_t group = 0; group < groupCount_; ++group) {
    if (GroupMatches(group, key)) groupRecords_[group].textures.value = value;
  }
}

// Callers make the records writable first and recompute the pass union once after their loop. A
// null material puts back the one the mesh names for the group.
void CommonRenderModelInstance::SetMaterialOfGroup(uint32_t group, CommonMaterial* material) {
  const MeshGroupDesc& desc = model_->GetMesh().groups[group];
  GroupRecord& record = groupRecords_[group];
  // The textures return to the defaults; the override and the group float stay.
  uint32_t* keptOverride = record.textures.materialOverride;
  // Init resets the whole texture set, so both values have to be read before it and written back
  // after it.
  const float keptValue = record.textures.value;
  record.material = material != nullptr ? material : desc.material;
  record.textures.Init(desc.textures);
  record.textures.materialOverride = keptOverride;
  record.textures.value = keptValue;
}

void CommonRenderModelInstance::ReplaceMaterial(const CommonMaterial* from, CommonMaterial* to) {
  if (groupCount_ == 0) return;
  MakeWritable(kGroupRecords);
  for (uint32_t group = 0; group < groupCount_; ++group) {
    // Compares with the mesh's own material, not the instance's current one, so a group that was
    // already replaced is still found by its original material.
    if (model_->GetMesh().groups[group].material == from) SetMaterialOfGroup(group, to);
  }
  ComputePassUnion();
}

void CommonRenderModelInstance::SetGroupMaterial(int32_t key, CommonMaterial* material) {
  if (groupCount_ == 0) return;
  MakeWritable(kGroupRecords);
  for (uint32_t group = 0; group < groupCount_; ++group) {
    if (GroupMatches(group, key)) SetMaterialOfGroup(group, material);
  }
  ComputePassUnion();
}

// With several matching groups the first one answers.
CommonMaterial* CommonRenderModelInstance::GetGroupMaterial(int32_t key) {
  for (uint32_t group = 0; group < groupCount_; ++group) {
    if (GroupMatches(group, key)) return groupRecords_[group].material;
  }
  return nullptr;
}

void CommonRenderModelInstance::SetGroupHidden(uint32_t key, bool hidden) {
  if (groupCount_ == 0) return;
  MakeGroupStatesWritable();
  const GroupState* defaults = model_->GetDefaultGroupStates();
  for (uint32_t group = 0; group < groupCount_; ++group) {
    if (!GroupMatches(group, static_cast<int32_t>(key))) continue;
    const CommonMaterial* material = groupRecords_[group].material;
    const bool both = material != nullptr && (material->GetDataWord7() & CommonMaterial::kHidesBothStateBits) != 0;
    const uint32_t bits = GroupState::kHidden | (both ? GroupState::kHiddenBoth : 0);
    GroupState& state = groupStates_[group];
    if (hidden) {
      state.flags |= bits;
      state.value = 0.0f;
    } else {
      state.flags &= ~bits;
      // The value comes back from the model's defaults, not from before the hiding, so one set
      // through SetGroupFloat2 is lost over a hide and show.
      state.value = defaults[group].value;
    }
  }
}

// Has to run after each change of the flag or the opacity, as the pass bit depends on both. A
// missing block counts as opacity 1.0; at 0.0 the bit is cleared even while the flag is on.
void CommonRenderModelInstance::UpdateOpacityPassBit() {
  const float opacity = params_ != nullptr ? params_->opacity : 1.0f;
  if ((flags_ & kOpacityPass) != 0 && opacity > 0.0f) {
    passMask_ |= kOpacityPassBit;
  } else {
    passMask_ &= ~kOpacityPassBit;
  }
}

void CommonRenderModelInstance::EnableOpacityPass(bool enabled) {
  flags_ = enabled ? uint8_t(flags_ | kOpacityPass) : uint8_t(flags_ & ~kOpacityPass);
  UpdateOpacityPassBit();
}

void CommonRenderModelInstance::SetOpacity(float opacity) {
  // A missing block already means 1.0, so setting 1.0 then creates none.
  if (params_ != nullptr || opacity != 1.0f) {
    MakeWritable(kParamBlock);
    params_->opacity = opacity;
  }
  UpdateOpacityPassBit();
}

void CommonRenderModelInstance::SetGroupMaterialOverride(int32_t key, const uint32_t* words) {
  if (groupCount_ == 0) return;
  MakeWritable(kGroupRecords);
  // Read after MakeWritable, which may change the answer. NewOverride and FreeOverride both take
  // it, so an override is freed by the same rule it was made with.
  const bool own = UsesOwnGroupRecords();
  for (uint32_t group = 0; group < groupCount_; ++group) {
    if (!GroupMatches(group, key)) continue;
    // A reference to the record's pointer, so the assignments below land in the record. Null words
    // remove the override; if none can be allocated, the group goes without.
    uint32_t*& override = groupRecords_[group].textures.materialOverride;
    if (words == nullptr) {
      FreeOverride(override, own);
      override = nullptr;
      continue;
    }
    if (override == nullptr) override = NewOverride(own);
    if (override != nullptr) std::memcpy(override, words, sizeof(uint32_t) * GroupTextureSet::kOverrideWordCount);
  }
}

// Writes to the model's mesh, not to this instance, so every instance of the model sees the
// change.
void CommonRenderModelInstance::SetModelFlag(bool set) {
  RenderMesh& mesh = model_->GetMesh();
  mesh.flags = set ? (mesh.flags | RenderMesh::kInstanceFlag) : (mesh.flags & ~RenderMesh::kInstanceFlag);
}

void CommonRenderModelInstance::SetMatrix(const Matrix* matrix) {
  if (params_ == nullptr && matrix == nullptr) return;
  MakeWritable(kParamBlock);
  SetMatrixPointer(matrix);
}

void CommonRenderModelInstance::SetParams(float a, float b) {
  // Without a block the values in force are 1.0 and 0.0, so SetParams(1, 0) on a new instance
  // allocates nothing.
  const bool unchanged = params_ != nullptr ? (params_->paramA == a && params_->paramB == b) : (a == 1.0f && b == 0.0f);
  if (unchanged) return;
  MakeWritable(kParamBlock);
  params_->paramB = b;
  params_->paramA = a;
}

void CommonRenderModelInstance::SetGroupFloat2(int32_t key, float value) {
  if (groupCount_ == 0) return;
  MakeGroupStatesWritable();
  for (uint32_t group = 0; group < groupCount_; ++group) {
    if (GroupMatches(group, key)) groupStates_[group].value = value;
  }
}

void CommonRenderModelInstance::SetParamVector(uint32_t index, const Vector4& value) {
  if (index >= ModelParamBlock::kVectorCount) return;
  MakeWritable(kParamBlock);
  params_->vectors[index] = value;
}

Vector4 CommonRenderModelInstance::GetParamVector(uint32_t index) const {
  // A missing block or an index of 8 or more reads as zeros.
  if (params_ == nullptr || index >= ModelParamBlock::kVectorCount) return {};
  return params_->vectors[index];
}

void CommonRenderModelInstance::SetGroupWord(int32_t key, uint32_t word) {
  if (groupCount_ == 0) return;
  MakeGroupStatesWritable();
  for (uint32_t group = 0; group < groupCount_; ++group) {
    // Replaces the whole flags word, hidden bits included: a word with bit 0 set hides the group
    // but, unlike SetGroupHidden, leaves its value alone.
    if (GroupMatches(group, key)) groupStates_[group].flags = word;
  }
}

uint32_t CommonRenderModelInstance::GetGroupWord(int32_t key) {
  for (uint32_t group = 0; group < groupCount_; ++group) {
    if (GroupMatches(group, key)) return groupStates_[group].flags;
  }
  return 0;
}

void CommonRenderModelInstance::MeshRange(float& nearRange, float& farRange) const {
  float pair[2];
  model_->GetDistancePair(pair);
  nearRange = pair[0];
  farRange = pair[1];
}

void CommonRenderModelInstance::Capture(CapturedModel* model, const Matrix& world) {
  if (model == nullptr || groupCount_ == 0) return;
  const RenderMesh& mesh = model_->GetMesh();
  uint32_t group = 0;
  for (uint32_t b = 0; b < mesh.batchCount; ++b) {
    const MeshBatch& batch = mesh.batches[b];
    // `group` runs on across batches, because the mesh lists groups in batch order: batches of 2
    // and 3 groups cover groups 0 to 1 and 2 to 4. Skipped groups must still advance it, which the
    // loop header does on continue.
    for (uint32_t i = 0; i < batch.groupCount && group < groupCount_; ++i, ++group) {
      const MeshGroupDesc& desc = mesh.groups[group];
      if ((groupStates_[group].flags & GroupState::kHidden) != 0 || (desc.flags & MeshGroupDesc::kNoCapture) != 0)
        continue;
      // The indices start at the group's own offset in the shared index array, while the vertices
      // are those of the batch.
      model->AddTriangles({desc.triangleCount, mesh.indices + desc.firstIndex, batch.vertexStride, desc.vertexCount,
                           batch.vertices, &world});
    }
  }
}

void CommonRenderModelInstance::MarkDrawn(uint32_t frameIndex) {
  lastDrawFrame_ = frameIndex;
  flags_ |= kDrawnRecently;
}

}  // namespace zyn
