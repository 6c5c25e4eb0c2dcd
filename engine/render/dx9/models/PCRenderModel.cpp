/*
 * Turns a block of mesh bytes into what Direct3D 9 draws from. Fill copies the bytes in, then
 * Construct checks them, swaps each group's material and texture indices for pointers, and builds
 * vertex and index buffers, per-group defaults and draw records. The mesh tables stay inside the
 * block and are pointed into, so the block must outlive everything built here. A refusal is
 * written into the mesh header's state word, which is what IsUsable reads, while the getters keep
 * answering with header values or neutral defaults.
 */
#include "engine/render/dx9/models/PCRenderModel.h"

#include <cstring>
#include <memory>
#include <new>

#include "engine/core/FatalError.h"
#include "engine/core/log/Log.h"
#include "engine/render/dx11/models/RenderMeshCheck.h"
#include "engine/render/dx9/PCDeviceManager.h"
#include "engine/render/dx9/PCStaticIndexBuffer.h"
#include "engine/render/dx9/PCStaticVertexBuffer.h"
#include "engine/render/dx9/PCStreamDecl.h"
#include "engine/render/dx9/device/PCRenderDevice.h"
#include "engine/render/dx9/materials/PCMaterial.h"
#include "engine/render/dx9/models/PCModelSubmission.h"
#include "engine/render/resources/RenderTexture.h"

namespace zyn {

// A size of 0 still asks for one byte, but size_ stays 0, so Fill accepts no bytes. A failed
// allocation leaves data_ null, which Fill and Construct test before touching it.
PCRenderModel::PCRenderModel(PCRenderDevice* device, uint32_t size)
    : device_(device),
      size_(size),
      data_(static_cast<uint8_t*>(device->AllocAligned(size != 0 ? size : 1, kDataAlignment, "RenderModel"))) {}

// The block is freed last because the header, group, buffer, bone and level pointers all lead into
// it.
PCRenderModel::~PCRenderModel() {
  indexBuffer_.reset();
  groupStates_.reset();
  groupRecords_.reset();
  materialInstances_.reset();
  vertexBuffers_.reset();
  if (data_ != nullptr) device_->FreeAligned(data_);
}

void PCRenderModel::Fill(const uint8_t* bytes, uint32_t count, uint32_t offset) {
  // The sum is taken in 64 bits: offset 0xFFFFFFF0 plus count 0x20 would wrap to 0x10 in 32 bits
  // and pass the test.
  if (data_ == nullptr || uint64_t{offset} + count > size_) {
    Log("PCRenderModel: %u bytes at %u do not fit its %u-byte data", count, offset, size_);
    return;
  }
  std::memcpy(data_ + offset, bytes, count);
}

// Needs header_ set, as it writes the state into the block. The text is kept by pointer, so it
// must outlive the model; the callers pass literals or a checker's result.
void PCRenderModel::Refuse(const char* problem) {
  if (problem_ == nullptr) Log("PCRenderModel: mesh not drawn: %s", problem);
  problem_ = problem;
  header_->state = MeshHeader::kNeverDrawn;
}

void PCRenderModel::Construct() {
  if (data_ == nullptr || header_ != nullptr) return;  // built once
  MeshHeader* header = FindMeshHeader(data_, size_);
  if (header == nullptr) {
    problem_ = "a mesh header outside the data";
    Log("PCRenderModel: mesh not drawn: %s", problem_);
    return;
  }
  if (header->magic != MeshHeader::kMagic) FatalError("Corrupt mesh data passed into PCRenderMesh constructor!");
  // Set before the remaining checks so that Refuse can mark the header, and so that a second call
  // returns at once even after a refusal.
  header_ = header;
  if (header->state == MeshHeader::kNeverDrawn) {
    problem_ = "a mesh marked never drawn";
    return;
  }
  // Has to pass before the first MeshAt below, because those calls turn offsets from the data
  // straight into pointers.
  if (const char* problem = CheckRenderMesh(data_, size_)) {
    Refuse(problem);
    return;
  }
  groups_ = MeshAt<PrimitiveGroup>(header, header->groupsOffset);
  buffers_ = MeshAt<MeshBuffer>(header, header->buffersOffset);
  if (const char* problem = CheckBoneLists()) {
    Refuse(problem);
    return;
  }
  // The answer is held until the end, so a missing material does not stop the other tables from
  // being built. The order below matters: group defaults read the materials resolved here, and
  // draw records take pointers from the buffers.
  const bool materialsPresent = ResolveGroups();
  if ((header->flags & MeshHeader::kSkinned) != 0) boneRemap_ = MeshAt<const uint32_t>(header, header->boneMapOffset);
  if (header->fadeCount != 0) fadeTable_ = MeshAt<const LodEntry>(header, header->fadeOffset);
  if (header->lodOffset != MeshHeader::kNoOffset) lodTable_ = MeshAt<const MeshLodTable>(header, header->lodOffset);
  BuildBuffers();
  BuildGroupDefaults();
  BuildDrawRecords();
  if (!materialsPresent) Refuse("a group without its material");
}

const char* PCRenderModel::CheckBoneLists() const {
  if ((header_->flags & MeshHeader::kSkinned) == 0) return nullptr;
  for (uint32_t b = 0; b < header_->bufferCount; ++b) {
    // At four registers a bone, 42 entries fill 168 registers, 85 to 252; one more would run past
    // the range.
    if (MeshAt<const MeshBoneList>(header_, buffers_[b].boneListOffset)->count > kModelMaxBoneListEntries) {
      return "a bone list longer than the skinning registers hold";
    }
  }
  return nullptr;
}

bool PCRenderModel::ResolveGroups() {
  const auto& prefix = *reinterpret_cast<const RenderMeshSection*>(data_);
  const uint32_t count = header_->groupCount;
  // Every table entry is read before any group word is replaced: a damaged mesh's tables
  // may overlap its groups.
  std::unique_ptr<Material*[]> materials(new Material*[count]);
  // One flat array, a row per group: with five textures a group, texture 3 of group 2 sits at 2 *
  // 5 + 3 = 13.
  std::unique_ptr<RenderResource*[]> textures(new RenderResource*[uint64_t{count} * PrimitiveGroup::kTextureCount]);
  for (uint32_t g = 0; g < count; ++g) {
    const PrimitiveGroup& group = groups_[g];
    materials[g] = prefix.materials->entries[group.materialIndex].Get();
    for (uint32_t t = 0; t < PrimitiveGroup::kTextureCount; ++t) {
      const uint32_t index = group.textureIndices[t];
      // The loader leaves this back end's texture resources in the table.
      textures[g * PrimitiveGroup::kTextureCount + t] =
          index == PrimitiveGroup::kNoTexture ? nullptr
                                              : reinterpret_cast<RenderResource*>(prefix.textures->entries[index].Get());
    }
  }
  bool present = true;
  for (uint32_t g = 0; g < count; ++g) {
    PrimitiveGroup& group = groups_[g];
    // Only materials this back end built can be drawn; any other counts as missing.
    auto* material = dynamic_cast<PCMaterial*>(materials[g]);
    group.material = material;
    // The loop carries on after a missing material, so every group ends with pointers or nulls in
    // place of its indices.
    if (material == nullptr) present = false;
    for (uint32_t t = 0; t < PrimitiveGroup::kTextureCount; ++t) {
      // The cast only fits the field's declared type; the object is still a RenderResource, and
      // BuildGroupDefaults casts it back before handing it on.
      group.textures[t] = reinterpret_cast<RenderTexture*>(textures[g * PrimitiveGroup::kTextureCount + t]);
    }
  }
  return present;
}

void PCRenderModel::BuildBuffers() {
  PCStaticPool* pool = device_->GetManager()->GetStaticPool();
  vertexBuffers_.reset(new std::unique_ptr<PCStaticVertexBuffer>[header_->bufferCount]);
  for (uint32_t b = 0; b < header_->bufferCount; ++b) {
    const MeshBuffer& buffer = buffers_[b];
    vertexBuffers_[b] = std::make_unique<PCStaticVertexBuffer>(pool);
    // The stride comes from the buffer's vertex format, whose pointer is used without a null test,
    // so a format must exist for every buffer below bufferCount.
    vertexBuffers_[b]->Init(MeshAt<const uint8_t>(header_, buffer.verticesOffset), GetVertexFormat(b)->stride0,
                            buffer.vertexCount, nullptr);
  }
  // A mesh without indices keeps indexBuffer_ null, and its draw meshes then carry a null index
  // pointer.
  if (header_->indexCount != 0) {
    indexBuffer_ = std::make_unique<PCStaticIndexBuffer>(pool);
    indexBuffer_->Init(MeshAt<const uint16_t>(header_, header_->indicesOffset), header_->indexCount);
  }
}

void PCRenderModel::BuildGroupDefaults() {
  const uint32_t count = header_->groupCount;
  groupStates_.reset(new GroupState[count]);
  groupRecords_.reset(new GroupRecord[count]);
  materialInstances_.reset(new MaterialInstance[count]);
  for (uint32_t g = 0; g < count; ++g) {
    const PrimitiveGroup& group = groups_[g];
    // Group flags 0x22 with no mesh flags give pass filter 0xFFFFFF7F, as bit 1 removes pass 7,
    // and cascade mask 0xE, as bits 4-5 hold 2 and select three cascades.
    groupStates_[g] = GroupStateOf(MakeModelDrawState(header_->flags, group.flags));
    InitGroupRecord(groupRecords_[g], group);
    MaterialInstance& instance = materialInstances_[g];
    // The group holds its material under a more general type, hence the second cast; it yields
    // null for a group whose material was missing.
    instance.Init(dynamic_cast<PCMaterial*>(group.material.Get()));
    for (uint32_t t = 0; t < PrimitiveGroup::kTextureCount; ++t) {
      instance.SetTexture(t, reinterpret_cast<RenderResource*>(group.textures[t].Get()));
    }
  }
}

void PCRenderModel::BuildDrawRecords() {
  const uint16_t* indices = header_->indexCount != 0 ? MeshAt<const uint16_t>(header_, header_->indicesOffset) : nullptr;
  view_.Build(header_, groups_, buffers_, indices);
  const bool skinned = (header_->flags & MeshHeader::kSkinned) != 0;
  drawMeshes_.reset(new PCModelMesh[header_->bufferCount]);
  for (uint32_t b = 0; b < header_->bufferCount; ++b) {
    PCModelMesh& mesh = drawMeshes_[b];
    // Borrowed pointers: the model keeps ownership of both buffers, so a draw mesh must not be
    // used once the model is gone.
    mesh.vertices = vertexBuffers_[b].get();
    mesh.indices = indexBuffer_.get();
    mesh.format = GetVertexFormat(b);
    mesh.declaration = device_->GetStreamDeclCache()->Get(*mesh.format);
    const MeshBoneList* bones = skinned ? GetBoneList(b) : nullptr;
    // Points at the entries inside the data block, not at a copy; rigid meshes get null and a
    // count of 0.
    mesh.bones = bones != nullptr ? bones->entries : nullptr;
    mesh.boneCount = bones != nullptr ? bones->count : 0;
    mesh.nearLayer = (header_->flags & kModelMeshNearLayer) != 0;
  }
  drawGroups_.reset(new PCPrimitiveGroup[header_->groupCount]);
  for (uint32_t g = 0; g < header_->groupCount; ++g) {
    const PrimitiveGroup& group = groups_[g];
    // Only the low 16 flag bits are kept, which still covers the hair bit 9 and the cascade bits
    // 4-5.
    drawGroups_[g] = {group.firstIndex, group.triangleCount, group.order, static_cast<uint16_t>(group.flags)};
  }
}

// Tests for a header rather than for IsUsable, so a refused mesh still reports its sphere and
// returns true.
bool PCRenderModel::GetBoundingSphere(float centre[4], float* radius) const {
  for (uint32_t i = 0; i < 4; ++i) centre[i] = header_ != nullptr ? header_->sphereCentre[i] : 0.0f;
  *radius = header_ != nullptr ? header_->sphereRadius : 0.0f;
  return header_ != nullptr;
}

void PCRenderModel::GetDrawDistances(float* first, float* second) const {
  *first = header_ != nullptr ? header_->distancePair[0] : 0.0f;
  *second = header_ != nullptr ? header_->distancePair[1] : kNoMeshFarDistance;
}

// A remap table exists only once header_ is set, so the bone count can be read after the first
// test. A result of 0 may also be a real entry, so it does not prove the bone is out of range.
uint32_t PCRenderModel::GetBoneRemap(uint32_t bone) const {
  return boneRemap_ != nullptr && bone < header_->boneCount ? boneRemap_[bone] : 0;
}

// Never returns 0: a skinned mesh that lists no bones is placed with one matrix, like a rigid one.
uint32_t PCRenderModel::GetMatrixCount() const {
  if (header_ == nullptr || (header_->flags & MeshHeader::kSkinned) == 0 || header_->boneCount == 0) return 1;
  return header_->boneCount;
}

// The array is missing when Construct stopped before BuildBuffers, even though the header may
// already give a buffer count, so both are tested.
PCStaticVertexBuffer* PCRenderModel::GetVertexBuffer(uint32_t buffer) const {
  return vertexBuffers_ != nullptr && buffer < GetBufferCount() ? vertexBuffers_[buffer].get() : nullptr;
}

const VertexDecl* PCRenderModel::GetVertexFormat(uint32_t buffer) const {
  return MeshBufferFormat(header_, buffers_, buffer);
}

const MeshBoneList* PCRenderModel::GetBoneList(uint32_t buffer) const {
  return MeshBufferBones(header_, buffers_, buffer);
}

}  // namespace zyn
