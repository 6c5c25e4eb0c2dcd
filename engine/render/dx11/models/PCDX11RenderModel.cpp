/*
 * Turns a block of mesh bytes into a drawable model. Fill copies the bytes in, piece by piece, and
 * Construct then checks them, swaps the groups' table indices for materials and textures in place,
 * and builds the GPU buffers, group records and states, and the common view. The header, groups,
 * buffers and tables are pointers into that one block, so they live only as long as it does. Until
 * Construct has found a header, the getters answer with defaults.
 */
#include "engine/render/dx11/models/PCDX11RenderModel.h"

#include <cstring>
#include <memory>
#include <new>

#include "engine/core/FatalError.h"
#include "engine/core/log/Log.h"
#include "engine/render/dx11/PCDX11DeviceManager.h"
#include "engine/render/dx11/PCDX11RenderDevice.h"
#include "engine/render/dx11/PCDX11StaticBuffers.h"
#include "engine/render/dx11/models/RenderMeshCheck.h"
#include "engine/render/dx11/models/RenderMeshView.h"

namespace zyn {

namespace {

constexpr uint32_t kCascadeBitCount = 4;
constexpr uint32_t kAllCascades = 0xF;

}  // namespace

// A size of 0 still allocates one byte, but size_ stays 0, so Fill turns away any non-empty piece.
PCDX11RenderModel::PCDX11RenderModel(PCDX11RenderDevice* device, uint32_t size)
    : device_(device),
      size_(size),
      data_(static_cast<uint8_t*>(device->AllocAligned(size != 0 ? size : 1, kDataAlignment, "RenderModel"))) {}

// Everything built from the mesh is released before the data block it was built from.
PCDX11RenderModel::~PCDX11RenderModel() {
  indexBuffer_.reset();
  groupStates_.reset();
  groupRecords_.reset();
  hairRecords_.reset();  // destroyed last to first
  vertexBuffers_.reset();
  if (data_ != nullptr) device_->FreeAligned(data_);
}

void PCDX11RenderModel::Fill(const uint8_t* bytes, uint32_t count, uint32_t offset) {
  // The sum is taken in 64 bits so it can't wrap: offset 0xFFFFFFF0 with 0x20 bytes gives
  // 0x100000010 rather than 0x10. A piece that doesn't fit is dropped whole, not cut short.
  if (data_ == nullptr || uint64_t{offset} + count > size_) {
    Log("PCDX11RenderModel: %u bytes at %u do not fit its %u-byte data", count, offset, size_);
    return;
  }
  std::memcpy(data_ + offset, bytes, count);
}

// The refusal is written into the mesh header itself, so header_ must be set first. What was built
// by then stays in place.
void PCDX11RenderModel::Refuse(const char* problem) {
  Log("PCDX11RenderModel: mesh not drawn: %s", problem);
  header_->state = MeshHeader::kNeverDrawn;
}

// Call once all bytes are filled in. A set header_ marks the work as done, so later calls return
// at once; a block in which no header was found leaves it null.
void PCDX11RenderModel::Construct() {
  if (data_ == nullptr || header_ != nullptr) return;  // built once
  MeshHeader* header = FindMeshHeader(data_, size_);
  if (header == nullptr) {
    Log("PCDX11RenderModel: mesh not drawn: a mesh header outside the data");
    return;
  }
  // A wrong magic number ends in a fatal error, while the problems found further down only keep
  // the mesh from being drawn.
  if (header->magic != MeshHeader::kMagic) FatalError("Corrupt mesh data passed into PCDX11RenderMesh constructor!");
  header_ = header;
  // Past this return and the one below, header_ is set but groups_ and buffers_ are still null:
  // bounds can be read, yet there is nothing to draw.
  if (header->state == MeshHeader::kNeverDrawn) return;
  // Must run before any offset or table index is followed, because the code below uses them
  // without range checks.
  if (const char* problem = CheckRenderMesh(data_, size_)) {
    Refuse(problem);
    return;
  }
  const auto& prefix = *reinterpret_cast<const RenderMeshSection*>(data_);
  groups_ = MeshAt<PrimitiveGroup>(header, header->groupsOffset);
  buffers_ = MeshAt<MeshBuffer>(header, header->buffersOffset);
  if (header->lodOffset != MeshHeader::kNoOffset) {
    lodTable_ = MeshAt<const MeshLodTable>(header, header->lodOffset);
    if (lodTable_->maskOffset != MeshHeader::kNoOffset) levelMask_ = MeshAt<const uint8_t>(header, lodTable_->maskOffset);
  }
  // Comes before BuildBuffers, which needs the hair count gathered here. A missing material is
  // remembered and refused only at the end, so the rest of the model is still built.
  const bool materialsPresent = ResolveGroups(prefix);
  BuildBuffers();
  if ((header->flags & MeshHeader::kSkinned) != 0) boneMap_ = MeshAt<const uint32_t>(header, header->boneMapOffset);
  if (header->fadeCount != 0) fadeGroups_ = MeshAt<const LodEntry>(header, header->fadeOffset);
  BuildDefaults();
  BuildCommonView();
  if (!materialsPresent) Refuse("a group without its material");
}

// Replaces each group's material and texture indices with the objects they name, so it can't run
// twice over the same block. Returns false if any group ends up without a usable material, but
// still resolves the others.
bool PCDX11RenderModel::ResolveGroups(const RenderMeshSection& prefix) {
  const uint32_t count = header_->groupCount;
  // Every table entry is read before any group word is replaced: a damaged mesh's tables
  // may overlap its groups.
  std::unique_ptr<Material*[]> materials(new Material*[count]);
  std::unique_ptr<RenderTexture*[]> textures(new RenderTexture*[uint64_t{count} * PrimitiveGroup::kTextureCount]);
  for (uint32_t g = 0; g < count; ++g) {
    const PrimitiveGroup& group = groups_[g];
    materials[g] = prefix.materials->entries[group.materialIndex].Get();
    for (uint32_t t = 0; t < PrimitiveGroup::kTextureCount; ++t) {
      const uint32_t index = group.textureIndices[t];
      textures[g * PrimitiveGroup::kTextureCount + t] =
          index == PrimitiveGroup::kNoTexture ? nullptr : prefix.textures->entries[index].Get();
    }
  }
  bool present = true;
  for (uint32_t g = 0; g < count; ++g) {
    PrimitiveGroup& group = groups_[g];
    // Only materials the back end built can be drawn; any other counts as missing.
    CommonMaterial* common = dynamic_cast<CommonMaterial*>(materials[g]);
    group.material = common;
    if (common == nullptr) present = false;
    // Hair groups are counted to size the hair records, and are always let into shadow views.
    // BuildBuffers clears the same flag on the whole mesh.
    if ((group.flags & PrimitiveGroup::kHair) != 0) {
      ++hairCount_;
      group.flags &= ~PrimitiveGroup::kNotInShadowViews;
    }
    for (uint32_t t = 0; t < PrimitiveGroup::kTextureCount; ++t) {
      group.textures[t] = textures[g * PrimitiveGroup::kTextureCount + t];
    }
  }
  return present;
}

// Makes one static vertex buffer per mesh buffer, fills a hair record for each hair group, and
// adds a single index buffer shared by them all.
void PCDX11RenderModel::BuildBuffers() {
  if (hairCount_ != 0) {
    hairRecords_.reset(new (std::nothrow) PCDX11HairObject[hairCount_]);
    // If the records can't be allocated, the count drops to 0 and the loop below skips hair
    // set-up; the vertex and index buffers are still made.
    if (hairRecords_ == nullptr) hairCount_ = 0;
    header_->flags &= ~MeshHeader::kNotInShadowViews;
  }
  platform::d3d::Device* d3d = device_->GetManager()->GetDevice();
  vertexBuffers_.reset(new std::unique_ptr<PCDX11StaticVertexBuffer>[header_->bufferCount]);
  // Both counters run on across buffers, since groups are stored in buffer order: buffers of 3 and
  // 2 groups own groups 0 to 2 and 3 to 4.
  uint32_t group = 0;
  uint32_t hair = 0;
  for (uint32_t b = 0; b < header_->bufferCount; ++b) {
    const MeshBuffer& buffer = buffers_[b];
    const auto* format = MeshAt<const VertexDecl>(header_, buffer.formatOffset);
    const auto* vertices = MeshAt<const uint8_t>(header_, buffer.verticesOffset);
    vertexBuffers_[b] = std::make_unique<PCDX11StaticVertexBuffer>(device_, device_->GetStaticVertexPool(),
                                                                   format->stride0, buffer.vertexCount, vertices);
    for (uint32_t i = 0; i < buffer.groupCount; ++i, ++group) {
      if ((groups_[group].flags & PrimitiveGroup::kHair) == 0 || hair >= hairCount_) continue;
      InitHairData(d3d, format, vertices, buffer.vertexCount, groups_[group], &hairRecords_[hair++]);
    }
  }
  // A mesh without indices gets no index buffer, and indices_ stays unset for the common view.
  if (header_->indexCount != 0) {
    indices_ = MeshAt<const uint16_t>(header_, header_->indicesOffset);
    indexBuffer_ = std::make_unique<PCDX11StaticIndexBuffer>(device_, device_->GetStaticIndexPool(),
                                                             header_->indexCount, indices_);
  }
}

// The mesh's far-layer flag counts as choice B for all its groups: a group with only choice A
// gives the "first" mask in an ordinary mesh and "both" in a far-layer one.
uint32_t PCDX11RenderModel::GroupPassMask(uint32_t groupFlags, uint32_t meshFlags) {
  const bool first = (groupFlags & PrimitiveGroup::kPassChoiceA) != 0;
  const bool second = (groupFlags & PrimitiveGroup::kPassChoiceB) != 0 || (meshFlags & MeshHeader::kFarLayer) != 0;
  if (first) return second ? kPassMaskBoth : kPassMaskFirst;
  return second ? kPassMaskSecond : kPassMaskNeither;
}

uint32_t PCDX11RenderModel::GroupCascadeMask(uint32_t groupFlags) {
  // The flags store the cascade count less one, and the mask fills from the top bit down: a field
  // of 0 gives 0x8, 1 gives 0xC and 3 gives 0xF. A field above 3 would make the shift amount wrap.
  const uint32_t count = ((groupFlags >> PrimitiveGroup::kCascadeShift) & PrimitiveGroup::kCascadeBits) + 1;
  return (kAllCascades << (kCascadeBitCount - count)) & kAllCascades;
}

// Takes two passes, because whether any group gets tessellation marks depends on what all the
// groups contain. The record and state arrays may each fail to allocate; the marks are set
// regardless.
void PCDX11RenderModel::BuildDefaults() {
  const uint32_t count = header_->groupCount;
  groupRecords_.reset(new (std::nothrow) GroupRecord[count]);
  groupStates_.reset(new (std::nothrow) GroupState[count]);
  bool tessellated = false;
  bool firstChoiceOnly = false;
  for (uint32_t g = 0; g < count; ++g) {
    const PrimitiveGroup& group = groups_[g];
    const auto* material = static_cast<CommonMaterial*>(group.material.Get());
    if (material != nullptr && (material->GetFlagsA() & kTessellatedMaterial) != 0) tessellated = true;
    if ((group.flags & (PrimitiveGroup::kPassChoiceA | PrimitiveGroup::kPassChoiceB)) == PrimitiveGroup::kPassChoiceA) {
      firstChoiceOnly = true;
    }
  }
  // Marking needs a tessellated material somewhere in the mesh and a group with choice A but not
  // B, which may be different groups. A far-layer mesh is never marked.
  const bool mark = tessellated && firstChoiceOnly && (header_->flags & MeshHeader::kFarLayer) == 0;
  for (uint32_t g = 0; g < count; ++g) {
    PrimitiveGroup& group = groups_[g];
    if (groupRecords_ != nullptr) {
      // Runs before the marks below are set, so the record is made from the group's flags without
      // them.
      InitGroupRecord(groupRecords_[g], group);
    }
    if (mark && (group.flags & PrimitiveGroup::kNoTessellationMark) == 0) {
      group.flags |= PrimitiveGroup::kTessellationMarkA;
      // The second mark also goes to groups that have both choices, though such a group alone
      // would not have switched marking on.
      if ((group.flags & PrimitiveGroup::kPassChoiceA) != 0) group.flags |= PrimitiveGroup::kTessellationMarkB;
    }
    if (groupStates_ != nullptr) {
      groupStates_[g] = {0, 0.0f, GroupPassMask(group.flags, header_->flags), GroupCascadeMask(group.flags)};
    }
  }
}

// Comes after BuildBuffers, which sets indices_, and after the group flags have their final
// values.
void PCDX11RenderModel::BuildCommonView() { view_.Build(header_, groups_, buffers_, indices_); }

void PCDX11RenderModel::GetDistancePair(float out[2]) {
  out[0] = header_ != nullptr ? header_->distancePair[0] : 0.0f;
  out[1] = header_ != nullptr ? header_->distancePair[1] : kNoMeshFarDistance;
}

// Counts the data block and this object only; the GPU buffers, group records and hair records are
// left out.
uint32_t PCDX11RenderModel::GetMemorySize() const { return size_ + static_cast<uint32_t>(sizeof(*this)); }

// Without a header it zeroes the centre and radius and returns false, so the outputs are always
// written.
bool PCDX11RenderModel::GetBoundingSphere(float centre[3], float* radius) const {
  for (uint32_t i = 0; i < 3; ++i) centre[i] = header_ != nullptr ? header_->sphereCentre[i] : 0.0f;
  *radius = header_ != nullptr ? header_->sphereRadius : 0.0f;
  return header_ != nullptr;
}

bool PCDX11RenderModel::GetBoundingBox(float minimum[3], float maximum[3]) const {
  return MeshBoundingBox(header_, minimum, maximum);
}

uint32_t PCDX11RenderModel::GetBoneCount() const { return header_ != nullptr ? header_->boneCount : 0; }

// A real entry can also be 0, so the result doesn't tell a missing map or an out-of-range bone
// from a bone mapped to 0.
uint32_t PCDX11RenderModel::GetBoneMapEntry(uint32_t bone) const {
  return boneMap_ != nullptr && bone < header_->boneCount ? boneMap_[bone] : 0;
}

// Never 0: a rigid mesh, or a skinned one with no bones, still needs one matrix to place it.
uint32_t PCDX11RenderModel::GetMatrixCount() const {
  if (header_ == nullptr || (header_->flags & MeshHeader::kSkinned) == 0 || header_->boneCount == 0) return 1;
  return header_->boneCount;
}

// Reads the start of the block directly, so it needs no Construct, only filled data.
uint32_t PCDX11RenderModel::GetPrefixWord() const {
  return data_ != nullptr && size_ >= sizeof(RenderMeshSection)
             ? reinterpret_cast<const RenderMeshSection*>(data_)->prefixWord
             : 0;
}

// Null for an index out of range, and for a mesh that Construct gave up on before building
// buffers.
PCDX11StaticVertexBuffer* PCDX11RenderModel::GetVertexBuffer(uint32_t buffer) const {
  return vertexBuffers_ != nullptr && buffer < GetBufferCount() ? vertexBuffers_[buffer].get() : nullptr;
}

const VertexDecl* PCDX11RenderModel::GetVertexFormat(uint32_t buffer) const {
  return MeshBufferFormat(header_, buffers_, buffer);
}

const MeshBoneList* PCDX11RenderModel::GetBoneList(uint32_t buffer) const {
  return MeshBufferBones(header_, buffers_, buffer);
}

}  // namespace zyn
