/*
 * Holds a terrain's data block, turns it in place into something drawable, and queues its draws.
 * Fill must have supplied the bytes before Construct, which checks the block, resolves group
 * references, decides how much geometry to upload and makes the buffers, in that order. The
 * header, node, group and record pointers lead into the block, so it must live as long as they are
 * used. built_ marks a block that passed the check: without it the getters answer null or 0, and
 * CollectTriangles and QueueLitDraw do nothing.
 */
#include "engine/render/dx11/terrain/PCDX11RenderTerrain.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "engine/core/log/Log.h"
#include "engine/render/dx11/PCDX11DeviceManager.h"
#include "engine/render/dx11/PCDX11RenderDevice.h"
#include "engine/render/dx11/PCDX11StaticBuffers.h"
#include "engine/render/dx11/terrain/PCDX11TerrainDraws.h"
#include "engine/render/dx11/terrain/TerrainBatchCapture.h"
#include "engine/render/dx11/terrain/TerrainBlockCheck.h"
#include "engine/render/terrain/CommonRenderTerrainInstance.h"
#include "platform/d3d/D3DSystem.h"
#include "platform/d3d/RecordingDevice.h"

namespace zyn {

namespace {

constexpr uint32_t kCaptureIndicesPerTriangle = 3;

}  // namespace

PCDX11RenderTerrain::PCDX11RenderTerrain(PCDX11RenderDevice* device, uint32_t size)
    : device_(device),
      size_(size),
      data_(static_cast<uint8_t*>(device->AllocAligned(size != 0 ? size : 1, kDataAlignment, "RenderTerrain"))) {}

PCDX11RenderTerrain::~PCDX11RenderTerrain() {
  indexBuffer_.reset();
  vertexBuffers_.reset();
  if (data_ != nullptr) device_->FreeAligned(data_);
}

void PCDX11RenderTerrain::Fill(const uint8_t* bytes, uint32_t count, uint32_t offset) {
  // The sum is made in 64 bits: offset 0xFFFFFFF0 with count 0x20 would wrap to 0x10 in 32 bits
  // and could pass the test.
  if (data_ == nullptr || uint64_t{offset} + count > size_) {
    Log("PCDX11RenderTerrain: %u bytes at %u do not fit its %u-byte data", count, offset, size_);
    return;
  }
  std::memcpy(data_ + offset, bytes, count);
}

const TerrainBatchList* PCDX11RenderTerrain::GetBatchList(uint32_t node) const {
  // The order matters: header_ is set only by Construct, and the table is read only for a node
  // within it. An entry of 0 means the node has no batch list.
  if (!built_ || node >= header_->nodeCount || batchLists_[node] == 0) return nullptr;
  return TerrainAt<const TerrainBatchList>(header_, batchLists_[node]);
}

PCDX11StaticVertexBuffer* PCDX11RenderTerrain::GetVertexBuffer(uint32_t record) const {
  return built_ && record < header_->vertexBufferCount ? vertexBuffers_[record].get() : nullptr;
}

const VertexDecl* PCDX11RenderTerrain::GetVertexFormat(uint32_t record) const {
  return built_ && record < header_->vertexBufferCount ? formats_[record] : nullptr;
}

uint32_t PCDX11RenderTerrain::GetUploadedVertexCount(uint32_t record) const {
  return built_ && record < header_->vertexBufferCount ? uploadedVertices_[record] : 0;
}

void PCDX11RenderTerrain::Construct() {
  if (data_ == nullptr || constructed_) return;  // built once
  // Set before the check, so a block that fails it is not tried again; built_ then stays false.
  constructed_ = true;
  if (const char* problem = CheckTerrainBlock(data_, size_)) {
    Log("PCDX11RenderTerrain: terrain not drawn: %s", problem);
    return;
  }
  const auto& prefix = *reinterpret_cast<const TerrainBlockPrefix*>(data_);
  header_ = prefix.header;
  nodes_ = TerrainAt<const uint8_t>(header_, header_->nodes);
  batchLists_ = TerrainAt<const uint32_t>(header_, header_->batchLists);
  blockGroups_ = TerrainAt<TerrainBlockGroup>(header_, header_->groups);
  records_ = TerrainAt<const TerrainVertexBufferRecord>(header_, header_->vertexBuffers);
  if (header_->layer != 0) {
    layer_ = TerrainAt<const TerrainLayerRecord>(header_, header_->layer);
    if (layer_->pointer != TerrainLayerRecord::kNoPointer) layerPointer_ = TerrainAt<const void>(header_, layer_->pointer);
  }
  // The kept offset is not followed here: it is handed on only when it names the block.
  const uint64_t headerOffset = reinterpret_cast<const uint8_t*>(header_) - data_;
  if (header_->kept != 0 && headerOffset + header_->kept < size_) kept_ = TerrainAt<const void>(header_, header_->kept);
  // Set ahead of the steps below because ChooseUploadCounts reads the batches through
  // GetBatchList, which gives null until then.
  built_ = true;
  ResolveGroups();
  ChooseUploadCounts();
  BuildBuffers();
}

// Replaces the table indices in the block's groups with 32-bit pointer words and fills the
// parallel groups_ array. It can run only once, since afterwards the words are no longer indices.
void PCDX11RenderTerrain::ResolveGroups() {
  const auto& prefix = *reinterpret_cast<const TerrainBlockPrefix*>(data_);
  const uint32_t count = header_->groupCount;
  const uint32_t baseCount = layer_ != nullptr ? layer_->baseGroupCount : count;
  groups_.reset(new TerrainGroup[count]);
  // Every table entry is read before any group word is replaced: a damaged block's tables
  // may overlap its groups.
  std::unique_ptr<Material*[]> materials(new Material*[count]);
  for (uint32_t g = 0; g < count; ++g) {
    const TerrainBlockGroup& group = blockGroups_[g];
    TerrainGroup& common = groups_[g];
    materials[g] = prefix.materials->entries[group.material].Get();
    // Only materials the back end built can be drawn; another leaves the group without one.
    common.material = dynamic_cast<CommonMaterial*>(materials[g]);
    for (uint32_t t = 0; t < TerrainBlockGroup::kTextureCount; ++t) {
      const uint32_t index = group.textures[t];
      common.textures[t] = index == TerrainBlockGroup::kNoTexture ? nullptr : prefix.textures->entries[index].Get();
    }
  }
  for (uint32_t g = 0; g < count; ++g) {
    TerrainBlockGroup& group = blockGroups_[g];
    // A layer group takes the index of the base group of its layer (none matching: its id stays).
    if (layer_ != nullptr && g >= baseCount) {
      for (uint32_t j = 0; j < baseCount; ++j) {
        if (blockGroups_[j].layerId == group.layerId) group.layerId = j;
      }
    }
    TerrainGroup& common = groups_[g];
    // The block gets the material even when the cast above failed; only common.material is null
    // then.
    group.material = Ptr32<Material>(materials[g]).Word();
    for (uint32_t t = 0; t < TerrainBlockGroup::kTextureCount; ++t) {
      group.textures[t] = Ptr32<RenderTexture>(common.textures[t]).Word();
    }
    uint32_t passes = kGroupPasses;
    // A group with both flags ends with no pass at all: the first flag narrows the mask to the
    // shadow-caster passes and the second removes those.
    if ((group.flags & TerrainBlockGroup::kShadowCasterOnly) != 0) passes = kShadowCasterPasses;
    if ((group.flags & TerrainBlockGroup::kCastsNoShadow) != 0) passes &= ~kShadowCasterPasses;
    group.passMask = passes;
    common.flags = passes;
    common.secondWord = group.vertexBuffer;
  }
  // Base ids are renumbered only now because the loop above matches layer groups against the
  // original ones.
  for (uint32_t g = 0; g < baseCount; ++g) blockGroups_[g].layerId = g;
  SetGroups(groups_.get(), count);
}

// Decides how many vertices of each record, and how many indices, BuildBuffers uploads. With no
// device the feature level counts as below 11_0, so a terrain whose layers are not always kept is
// then trimmed too.
void PCDX11RenderTerrain::ChooseUploadCounts() {
  const uint32_t records = header_->vertexBufferCount;
  uploadedVertices_.reset(new uint32_t[records]);
  platform::d3d::Device* d3d = device_->GetManager()->GetDevice();
  const bool level11 = d3d != nullptr && d3d->GetFeatureLevel() >= platform::d3d::kFeatureLevel11_0;
  if (level11 || layer_ == nullptr || layer_->mode == TerrainLayerRecord::kLayersAlwaysKept) {
    for (uint32_t b = 0; b < records; ++b) uploadedVertices_[b] = records_[b].vertexCount;
    uploadedIndices_ = header_->indexCount;
    return;
  }
  // Only the base groups are drawn below 11_0: upload what their batches use.
  std::fill_n(uploadedVertices_.get(), records, 0u);
  uploadedIndices_ = 0;
  for (uint32_t n = 0; n < header_->nodeCount; ++n) {
    const TerrainBatchList* list = GetBatchList(n);
    if (list == nullptr) continue;
    for (uint32_t b = 0; b < list->count; ++b) {
      const TerrainBatch& batch = list->Batches()[b];
      if (batch.group >= layer_->baseGroupCount) continue;
      uploadedIndices_ += batch.indexCount;
      // Vertices are uploaded from the start of the record, so the highest one used sets the
      // count: batches reaching 99 and 149 in one record need 150. A record no base batch uses
      // stays at 0.
      uint32_t& vertices = uploadedVertices_[blockGroups_[batch.group].vertexBuffer];
      vertices = std::max<uint32_t>(vertices, uint32_t{batch.highestVertex} + 1);
    }
  }
  // A batch reached from several nodes is counted each time; the cap keeps the upload within the
  // block's indices.
  uploadedIndices_ = std::min(uploadedIndices_, header_->indexCount);
}

void PCDX11RenderTerrain::BuildBuffers() {
  const uint32_t records = header_->vertexBufferCount;
  formats_.reset(new const VertexDecl*[records]);
  std::unique_ptr<const VertexDecl*[]> formatList(new const VertexDecl*[header_->vertexFormatCount]);
  uint32_t at = header_->vertexFormats;
  // Formats vary in size and lie one after another, so they are walked once into a table that
  // records can index. The entries point into the block.
  for (uint32_t f = 0; f < header_->vertexFormatCount; ++f) {
    formatList[f] = TerrainAt<const VertexDecl>(header_, at);
    at += TerrainFormatBytes(*formatList[f]);
  }
  vertexBuffers_.reset(new std::unique_ptr<PCDX11StaticVertexBuffer>[records]);
  for (uint32_t b = 0; b < records; ++b) {
    const TerrainVertexBufferRecord& record = records_[b];
    formats_[b] = formatList[record.format];
    // A record with nothing to upload keeps its format but has no buffer, so GetVertexBuffer gives
    // null for it.
    if (uploadedVertices_[b] == 0) continue;
    vertexBuffers_[b] = std::make_unique<PCDX11StaticVertexBuffer>(device_, device_->GetStaticVertexPool(),
                                                                   formats_[b]->stride0, uploadedVertices_[b],
                                                                   TerrainAt<const uint8_t>(header_, record.data));
  }
  if (uploadedIndices_ != 0) {
    indexBuffer_ = std::make_unique<PCDX11StaticIndexBuffer>(device_, device_->GetStaticIndexPool(), uploadedIndices_,
                                                             TerrainAt<const uint16_t>(header_, header_->indices));
  }
}

void PCDX11RenderTerrain::CollectTriangles(IRenderTerrainInstance* instance, CapturedModel* model, const void* node) {
  if (!built_ || instance == nullptr || model == nullptr || node == nullptr) return;
  const auto offset = static_cast<const uint8_t*>(node) - nodes_;
  // The pointer must fall on the start of a node: nodes_ plus two node sizes is node 2. One just
  // past the last node is refused by GetBatchList.
  if (offset < 0 || offset % kTerrainNodeBytes != 0) return;
  const TerrainBatchList* list = GetBatchList(static_cast<uint32_t>(offset / kTerrainNodeBytes));
  if (list == nullptr) return;
  const TerrainCaptureSource source{header_, blockGroups_, header_->groupCount, records_, formats_.get()};
  CaptureTerrainBatches(source, list->Batches(), list->count,
                        static_cast<CommonRenderTerrainInstance*>(instance)->GetWorldMatrix(), model);
}

void PCDX11RenderTerrain::QueueLitDraw(IRenderTerrainInstance* instance, const TerrainDrawArgs& args) {
  using Request = PCDX11TerrainDrawRequest;
  IRenderScene* scene = device_->GetCurrentScene();
  if (!built_ || instance == nullptr || scene == nullptr || !device_->IsInFrame()) return;
  // The request lives in frame memory and is not deleted here; it holds plain pointers to the
  // terrain, instance and scene, which must stay valid while it is in use.
  void* memory = device_->AllocFrame(sizeof(Request), 0);
  if (memory == nullptr) return;
  auto* request = new (memory) Request{};
  auto* common = static_cast<CommonRenderTerrainInstance*>(instance);
  request->terrain = this;
  request->instance = common;
  request->scene = scene;
  const uint32_t dropped = FillTerrainDrawRequest(request, args);
  device_->QueueTerrainDraw(request, dropped);
}

}  // namespace zyn
