/*
 * Takes a terrain block as raw bytes, checks it once and builds from it what drawing needs: batch
 * lists, group materials and static buffers. Fill copies the bytes in and must be finished before
 * Resolve, which runs only once. Resolve validates the block, then copies batches, resolves
 * groups, counts the vertices and indices in use and makes the buffers, each step reading results
 * of earlier ones. The block stays in data_ for the terrain's life, because header_, nodes_,
 * groups_ and records_ point into it. Until resolved_ is set, the batch, buffer and material
 * lookups return nothing.
 */
#include "engine/render/dx9/terrain/PCRenderTerrain.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Ptr32.h"
#include "engine/core/log/Log.h"
#include "engine/render/dx11/terrain/TerrainBlockCheck.h"
#include "engine/render/dx9/PCDeviceManager.h"
#include "engine/render/dx9/PCStaticIndexBuffer.h"
#include "engine/render/dx9/PCStaticVertexBuffer.h"
#include "engine/render/dx9/device/PCRenderDevice.h"
#include "engine/render/dx9/materials/PCMaterial.h"
#include "engine/render/dx9/terrain/PCTerrainView.h"
#include "engine/render/models/LodWeights.h"
#include "engine/render/resources/RenderTexture.h"

namespace zyn {

// A zero size still asks for one byte, while size_ stays 0 so that Fill accepts no data.
PCRenderTerrain::PCRenderTerrain(PCRenderDevice* device, uint32_t size)
    : device_(device),
      size_(size),
      data_(static_cast<uint8_t*>(device->AllocAligned(size != 0 ? size : 1, kDataAlignment, "RenderTerrain"))) {}

PCRenderTerrain::~PCRenderTerrain() {
  // The buffers were set up from pointers into data_, so they go before that memory is freed.
  indexBuffer_.reset();
  vertexBuffers_.reset();
  if (data_ != nullptr) device_->FreeAligned(data_);
}

void PCRenderTerrain::Fill(const uint8_t* bytes, uint32_t count, uint32_t offset) {
  // The sum is made in 64 bits: offset 0xFFFFFFF0 with count 0x20 would wrap to 0x10 in 32 bits
  // and pass the test.
  if (data_ == nullptr || uint64_t{offset} + count > size_) {
    Log("[Render] PCRenderTerrain: %u bytes at %u do not fit its %u-byte record", count, offset, size_);
    return;
  }
  std::memcpy(data_ + offset, bytes, count);
}

const TerrainBatch* PCRenderTerrain::GetBatches(uint32_t node, uint32_t* count) const {
  *count = 0;
  if (!resolved_ || node >= header_->nodeCount) return nullptr;
  *count = nodeBatchStart_[node + 1] - nodeBatchStart_[node];
  // A node without batches gets a pointer that must not be read, so callers go by the count, not
  // by the pointer.
  return batches_.get() + nodeBatchStart_[node];
}

// Null also for a valid record that no counted batch uses, or when there was no static pool to
// make the buffer in.
PCStaticVertexBuffer* PCRenderTerrain::GetVertexBuffer(uint32_t record) const {
  return resolved_ && record < header_->vertexBufferCount ? vertexBuffers_[record].get() : nullptr;
}

uint32_t PCRenderTerrain::GetNeededVertices(uint32_t record) const {
  return resolved_ && record < header_->vertexBufferCount ? neededVertices_[record] : 0;
}

PCMaterial* PCRenderTerrain::GetGroupMaterial(uint32_t group) const {
  return resolved_ && group < header_->groupCount ? materials_[group] : nullptr;
}

// Copied out bytewise because nodes_ is a plain byte pointer. The index is not checked here;
// callers keep it below nodeCount.
uint32_t PCRenderTerrain::NodeSubtree(uint32_t node) const {
  uint16_t size = 0;
  std::memcpy(&size, Node(node) + kNodeSubtreeOffset, sizeof size);
  return size;
}

bool PCRenderTerrain::NodeIndexOf(const void* node, uint32_t* index) const {
  if (!resolved_ || node == nullptr) return false;
  const auto at = reinterpret_cast<uintptr_t>(node);
  const auto first = reinterpret_cast<uintptr_t>(nodes_);
  // The first test keeps the unsigned subtraction from wrapping; the second turns away pointers
  // into the middle of a node. A pointer two node sizes past nodes_ gives index 2.
  if (at < first || (at - first) % kTerrainNodeBytes != 0) return false;
  const uintptr_t found = (at - first) / kTerrainNodeBytes;
  if (found >= header_->nodeCount) return false;
  *index = static_cast<uint32_t>(found);
  return true;
}

// The view's records take precedence and the terrain's own stand in for a group they do not cover.
// The group must be below groupCount, since the fallback is not range-checked.
const PCTerrainRenderRecord& PCRenderTerrain::GroupRecord(const PCTerrainView& view, uint32_t group) const {
  return view.groupRecords != nullptr && group < view.groupRecordCount ? view.groupRecords[group]
                                                                       : ownRecords_[group];
}

const char* PCRenderTerrain::CheckNodeTree() const {
  const uint32_t count = header_->nodeCount;
  for (uint32_t n = 0; n < count; ++n) {
    const uint32_t subtree = NodeSubtree(n);
    // A subtree holds its node and never reaches past the array, so walks that skip it end.
    if (subtree == 0 || subtree > count - n) return "a node's subtree outside the node array";
  }
  return nullptr;
}

void PCRenderTerrain::Resolve() {
  if (data_ == nullptr || tried_) return;  // resolved once
  // Set before the check, so a bad block is examined and logged once and not again on later calls.
  tried_ = true;
  const char* problem = CheckTerrainBlock(data_, size_);
  const auto& prefix = *reinterpret_cast<const TerrainBlockPrefix*>(data_);
  if (problem == nullptr) {
    // Both pointers must be in place before CheckNodeTree, which reads the node count and the
    // nodes through them.
    header_ = prefix.header;
    nodes_ = TerrainAt<const uint8_t>(header_, header_->nodes);
    problem = CheckNodeTree();
  }
  if (problem != nullptr) {
    Log("[Render] PCRenderTerrain: terrain not drawn: %s", problem);
    // Nothing may go on using a rejected block; resolved_ stays false, which keeps the lookups off
    // header_.
    header_ = nullptr;
    nodes_ = nullptr;
    return;
  }
  batchLists_ = TerrainAt<const uint32_t>(header_, header_->batchLists);
  groups_ = TerrainAt<TerrainBlockGroup>(header_, header_->groups);
  records_ = TerrainAt<const TerrainVertexBufferRecord>(header_, header_->vertexBuffers);
  groupLimit_ = header_->groupCount;
  if (header_->layer != 0) {
    limit_ = TerrainAt<const TerrainLayerRecord>(header_, header_->layer);
    // Groups from groupLimit_ upwards do not count towards the buffers. With 12 groups, a base
    // count of 8 gives 8 and one of 20 gives 12.
    groupLimit_ = std::min(limit_->baseGroupCount, header_->groupCount);
    if (limit_->pointer != TerrainLayerRecord::kNoPointer) limitData_ = TerrainAt<const void>(header_, limit_->pointer);
  }
  if (header_->lodLevelCount != 0) {
    // The common front weighs the levels for each draw from the camera.
    SetLodLevels(TerrainAt<const LodEntry>(header_, header_->lodLevels), header_->lodLevelCount);
  }
  resolved_ = true;
  // The order matters: CountNeeds walks the copied batches through nodeBatchStart_, and
  // MakeBuffers sizes the buffers from its counts.
  CopyBatches();
  ResolveGroups();
  CountNeeds();
  MakeBuffers();
}

void PCRenderTerrain::CopyBatches() {
  const uint32_t nodes = header_->nodeCount;
  // Running totals with one extra entry, so that a node's count is the difference to the next
  // start. Nodes with 3, 0 and 2 batches give 0, 3, 3, 5.
  nodeBatchStart_.reset(new uint32_t[nodes + 1]);
  uint32_t total = 0;
  for (uint32_t n = 0; n < nodes; ++n) {
    nodeBatchStart_[n] = total;
    if (batchLists_[n] != 0) total += TerrainAt<const TerrainBatchList>(header_, batchLists_[n])->count;
  }
  nodeBatchStart_[nodes] = total;
  batches_.reset(new TerrainBatch[total]);
  // Runs parallel to batches_: the same index names the same batch in both arrays.
  drawBatches_.reset(new PCTerrainBatch[total]);
  for (uint32_t n = 0; n < nodes; ++n) {
    if (batchLists_[n] == 0) continue;
    const auto* list = TerrainAt<const TerrainBatchList>(header_, batchLists_[n]);
    std::memcpy(&batches_[nodeBatchStart_[n]], list->Batches(), sizeof(TerrainBatch) * list->count);
  }
  for (uint32_t b = 0; b < total; ++b) {
    // The block gives no palette entry per batch: every batch reads entry 0.
    drawBatches_[b] = PCTerrainBatch{batches_[b].firstIndex, batches_[b].indexCount, 0};
  }
}

// Replaces the table indices in each group's material and texture words with 32-bit resource
// words, in place. A second run would take those words for indices, so this relies on Resolve
// running once.
void PCRenderTerrain::ResolveGroups() {
  const auto& prefix = *reinterpret_cast<const TerrainBlockPrefix*>(data_);
  const uint32_t count = header_->groupCount;
  materials_.reset(new PCMaterial*[count]);
  instances_.reset(new MaterialInstance[count]);
  ownRecords_.reset(new PCTerrainRenderRecord[count]);
  commonGroups_.reset(new TerrainGroup[count]);
  std::unique_ptr<RenderResource*[]> textures(new RenderResource*[count * TerrainBlockGroup::kTextureCount]);
  // Every table entry is read before any group word is replaced: a damaged block's tables
  // may overlap its groups.
  for (uint32_t g = 0; g < count; ++g) {
    const TerrainBlockGroup& group = groups_[g];
    // An entry that is not a PCMaterial leaves null here, and GetGroupMaterial then returns null
    // for a valid group.
    materials_[g] = dynamic_cast<PCMaterial*>(prefix.materials->entries[group.material].Get());
    for (uint32_t t = 0; t < TerrainBlockGroup::kTextureCount; ++t) {
      const uint32_t index = group.textures[t];
      textures[g * TerrainBlockGroup::kTextureCount + t] =
          // The loader leaves this device's texture resources in the table.
          index == TerrainBlockGroup::kNoTexture
              ? nullptr
              : Ptr32<RenderResource>::FromWord(prefix.textures->entries[index].Word()).Get();
    }
  }
  for (uint32_t g = 0; g < count; ++g) {
    TerrainBlockGroup& group = groups_[g];
    group.material = Ptr32<Material>(materials_[g]).Word();
    instances_[g].Init(materials_[g]);
    for (uint32_t t = 0; t < TerrainBlockGroup::kTextureCount; ++t) {
      RenderResource* texture = textures[g * TerrainBlockGroup::kTextureCount + t];
      group.textures[t] = Ptr32<RenderResource>(texture).Word();
      instances_[g].SetTexture(t, texture);
    }
    // The flags apply in this order, so a group with both set ends with no passes at all: it is
    // first cut down to the shadow passes and then loses them.
    uint32_t passes = kGroupPasses;
    if ((group.flags & TerrainBlockGroup::kShadowCasterOnly) != 0) passes = kShadowCasterPasses;
    if ((group.flags & TerrainBlockGroup::kCastsNoShadow) != 0) passes &= ~kShadowCasterPasses;
    group.passMask = passes;
    // Without the common front's records, groups keep their block order.
    ownRecords_[g] = PCTerrainRenderRecord{0, static_cast<uint16_t>(g), &instances_[g]};
    // The instances' records start from the group's material and textures; groups of one
    // vertex buffer may share a batch.
    TerrainGroup& common = commonGroups_[g];
    common.material = materials_[g];
    common.secondWord = group.vertexBuffer;
    common.flags = passes;
    for (uint32_t t = 0; t < TerrainBlockGroup::kTextureCount; ++t) {
      common.textures[t] = dynamic_cast<RenderTexture*>(textures[g * TerrainBlockGroup::kTextureCount + t]);
    }
  }
  SetGroups(commonGroups_.get(), count);
}

// Finds how much of each vertex buffer and of the index buffer has to be made, so that data used
// only by groups past the limit can be left out.
void PCRenderTerrain::CountNeeds() {
  const uint32_t records = header_->vertexBufferCount;
  neededVertices_.reset(new uint32_t[records]);
  // In this mode every layer stays drawable, so the full counts are taken and groupLimit_ plays no
  // part.
  if (limit_ != nullptr && limit_->mode == TerrainLayerRecord::kLayersAlwaysKept) {
    for (uint32_t b = 0; b < records; ++b) neededVertices_[b] = records_[b].vertexCount;
    neededIndices_ = header_->indexCount;
    return;
  }
  std::fill_n(neededVertices_.get(), records, 0u);
  uint64_t sum = 0;
  uint32_t end = 0;
  const uint32_t total = nodeBatchStart_[header_->nodeCount];
  for (uint32_t b = 0; b < total; ++b) {
    const TerrainBatch& batch = batches_[b];
    if (batch.group >= groupLimit_) continue;
    sum += batch.indexCount;
    // The buffer holds the leading indices: it reaches at least to the end of every batch
    // drawn, so no draw reads past it.
    end = std::max(end, batch.firstIndex + batch.indexCount);
    uint32_t& vertices = neededVertices_[groups_[batch.group].vertexBuffer];
    // highestVertex is an index, so the count is one more: a batch reaching vertex 99 needs 100.
    // The largest need among the batches sharing the buffer wins.
    vertices = std::max<uint32_t>(vertices, uint32_t{batch.highestVertex} + 1);
  }
  // Batches 0 to 299 and 600 to 899 sum to 600 indices but end at 900, so 900 are kept. Where
  // batches overlap the sum may be the larger, and the block's own index count caps it.
  neededIndices_ = static_cast<uint32_t>(std::min<uint64_t>(std::max<uint64_t>(sum, end), header_->indexCount));
}

void PCRenderTerrain::MakeBuffers() {
  const uint32_t records = header_->vertexBufferCount;
  formats_.reset(new const VertexDecl*[records]);
  bufferTable_.reset(new PCVertexBuffer*[records]);
  // Formats vary in length and lie back to back, so each one's place is known only after measuring
  // those before it. One walk lists them all for lookup by number.
  std::unique_ptr<const VertexDecl*[]> formatList(new const VertexDecl*[header_->vertexFormatCount]);
  uint32_t at = header_->vertexFormats;
  for (uint32_t f = 0; f < header_->vertexFormatCount; ++f) {
    formatList[f] = TerrainAt<const VertexDecl>(header_, at);
    at += TerrainFormatBytes(*formatList[f]);
  }
  PCStaticPool* pool = device_->GetManager()->GetStaticPool();
  vertexBuffers_.reset(new std::unique_ptr<PCStaticVertexBuffer>[records]);
  for (uint32_t b = 0; b < records; ++b) {
    const TerrainVertexBufferRecord& record = records_[b];
    formats_[b] = formatList[record.format];
    bufferTable_[b] = nullptr;
    // The table entry stays null for such a record, though its format is still set; users of the
    // table have to allow for that.
    if (neededVertices_[b] == 0 || pool == nullptr) continue;
    vertexBuffers_[b] = std::make_unique<PCStaticVertexBuffer>(pool);
    // Only the leading vertices up to the highest one needed are handed over, not the whole
    // record.
    vertexBuffers_[b]->Init(TerrainAt<const uint8_t>(header_, record.data), formats_[b]->stride0, neededVertices_[b],
                            nullptr);
    bufferTable_[b] = vertexBuffers_[b].get();
  }
  if (neededIndices_ != 0 && pool != nullptr) {
    indexBuffer_ = std::make_unique<PCStaticIndexBuffer>(pool);
    indexBuffer_->Init(TerrainAt<const uint16_t>(header_, header_->indices), neededIndices_);
  }
  // buffers_ holds bare pointers into this terrain's own arrays, so it is valid only as long as
  // the terrain. Its index buffer is null when no indices were needed or no pool existed.
  buffers_.vertexBuffers = bufferTable_.get();
  buffers_.formats = formats_.get();
  buffers_.vertexBufferCount = records;
  buffers_.indices = indexBuffer_.get();
}

}  // namespace zyn
