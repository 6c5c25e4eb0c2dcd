/*
 * Owns a device texture, its two views made on first request and, when no initial data is given, a
 * CPU copy of its levels. Init records the shape and requests the creation; ASyncCreate, which may
 * run on a worker, makes an immutable texture from borrowed face data or a dynamic one to be
 * filled later. Writes to a dynamic texture go through GetLevelData and MarkLevelDirty to a queued
 * Update, which copies the dirty levels to the device. The resource and view getters and Update
 * wait for the creation before they use texture_.
 */
#include "engine/render/dx11/textures/PCDX11BitmapTexture.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/core/log/Log.h"
#include "engine/core/memory/MemorySystem.h"
#include "engine/render/dx11/PCDX11DeviceManager.h"
#include "engine/render/dx11/PCDX11RenderDevice.h"
#include "engine/render/dx11/PCDX11TextureSizes.h"
#include "platform/d3d/RecordingContext.h"

namespace zyn {
namespace {

constexpr uint32_t kViewFormatOfTexture = 0;
constexpr uint32_t kCubeMiscFlag = 4;
constexpr uintptr_t kCreateWithData = 1;

bool IsBlockCompressed(uint32_t format) {
  return format == kFormatBC1 || format == kFormatBC2 || format == kFormatBC3;
}

}  // namespace

PCDX11BitmapTexture::PCDX11BitmapTexture(PCDX11RenderDevice* device)
    : PCDX11AsyncCreateResource(device->GetManager()), device_(device) {}

// The order matters: the deferred update goes first so that the device cannot call Update on a
// dying object, then the creation is cancelled or finished so that no worker still writes texture_
// while it is handed over for release.
PCDX11BitmapTexture::~PCDX11BitmapTexture() {
  device_->CancelDeferredUpdate(this);
  CancelOrWaitForCreate();
  PCDX11DeviceManager* manager = GetManager();
  manager->QueueRelease(shaderView_);
  manager->QueueRelease(accessView_);
  manager->QueueRelease(texture_);
  if (cpuBlock_ != nullptr) GameHeap().Free(cpuBlock_);
}

void PCDX11BitmapTexture::Init(uint32_t format, uint32_t width, uint32_t height, uint32_t depth, uint32_t faces,
                               uint32_t levels, const uint8_t* const* faceData, uint32_t usageClass) {
  // A second Init is ignored while a texture exists or is being made; ReleaseDeviceTexture has to
  // come first.
  if (texture_ != nullptr || IsCreatePending()) return;
  format_ = format;
  width_ = width;
  height_ = height;
  depth_ = depth;
  faces_ = std::clamp(faces, 1u, kMaxTextureFaces);
  levels_ = std::min(levels, kMaxBitmapLevels);
  usageClass_ = usageClass;
  if (faceData == nullptr && cpuBlock_ == nullptr) {
    cpuBlockBytes_ = TextureDataSize(width, height, depth, levels_, format);
    cpuBlock_ = static_cast<uint8_t*>(GameHeap().Alloc(cpuBlockBytes_, kMemMisc));
    memset(cpuBlock_, 0, cpuBlockBytes_);
  }
  uint64_t offset = 0;
  for (uint32_t i = 0; i < levels_; ++i) {
    PCDX11TextureLevel& level = levelRecords_[i];
    level.rowPitch = static_cast<uint32_t>(TextureRowPitch(format, width >> i));
    level.levelSize = static_cast<uint32_t>(TextureLevelSize(format, width >> i, height >> i));
    // Null for a texture made from data, which makes Update skip the level: an immutable texture
    // cannot be mapped.
    level.data = faceData == nullptr ? cpuBlock_ + offset : nullptr;
    level.dirty = false;
    offset += level.levelSize;
  }
  for (uint32_t face = 0; face < kMaxTextureFaces; ++face) {
    // Only the pointers are kept, so the caller's data must stay alive until ASyncCreate has read
    // it.
    faceData_[face] = faceData != nullptr && face < faces_ ? faceData[face] : nullptr;
  }
  // Comes last because a worker may read the fields set above as soon as the request is made.
  RequestCreate(faceData != nullptr ? kCreateWithData : 0);
}

void PCDX11BitmapTexture::CreateSync(uint32_t width, uint32_t height, uint32_t levels, uint32_t format,
                                     uint32_t usageClass, uint8_t kind) {
  // Depth 0 and one face make a plain 2D texture; without data it is dynamic and starts with a
  // zeroed CPU block.
  kind_ = kind;
  Init(format, width, height, 0, 1, levels, nullptr, usageClass);
  WaitForCreate();
}

void PCDX11BitmapTexture::ASyncCreate(uintptr_t argument) {
  platform::d3d::Device* device = GetManager()->GetDevice();
  if (device == nullptr) return;
  const bool withData = argument == kCreateWithData;
  // The device takes the subresources face by face, level by level, tightly pitched.
  std::vector<uint8_t> initial;
  if (withData) {
    for (uint32_t face = 0; face < faces_; ++face) {
      const uint8_t* source = faceData_[face];
      for (uint32_t i = 0; i < levels_; ++i) {
        // A volume level of the data holds (depth >> i) + 1 slices; the device's level holds
        // its own halving of depth + 1 slices, never more.
        const uint32_t dataSlices = depth_ > 0 ? (depth_ >> i) + 1 : 1;
        // With depth_ 4 (five slices), level 1 has 3 slices in the data but 2 on the device: two
        // are copied, and the source still steps over all three.
        const uint32_t deviceSlices = depth_ > 0 ? std::max(1u, (depth_ + 1) >> i) : 1;
        const size_t level = levelRecords_[i].levelSize;
        initial.insert(initial.end(), source, source + level * deviceSlices);
        source += level * dataSlices;
      }
    }
  }
  platform::d3d::TextureDescription description{};
  description.width = width_;
  description.height = height_;
  description.mipLevels = levels_;
  description.arraySize = faces_;
  description.format = format_;
  description.sampleCount = 1;
  // Data given now is final, hence immutable. Without it the texture must be dynamic and
  // CPU-writable, or the write-discard map in MapImmediate would fail.
  description.usage = withData ? platform::d3d::kUsageImmutable : platform::d3d::kUsageDynamic;
  description.bindFlags = platform::d3d::kBindShaderResource;
  description.cpuAccessFlags = withData ? 0 : platform::d3d::kCpuAccessWrite;
  // Only the full number of faces makes a cube; fewer stay a plain texture array.
  description.miscFlags = faces_ == kMaxTextureFaces ? kCubeMiscFlag : 0;
  const void* bytes = withData ? initial.data() : nullptr;
  platform::d3d::Resource* made = nullptr;
  // depth_ holds the slice count less one: 0 means a 2D texture, 7 a volume of eight slices.
  const platform::d3d::Result result = depth_ < 1 ? device->CreateTexture2D(description, bytes, &made)
                                                  : device->CreateTexture3D(description, depth_ + 1, bytes, &made);
  texture_ = platform::d3d::Succeeded(result) ? made : nullptr;
  if (withData) {
    // This happens even when the creation failed, so OnCreatedFromData cannot count on texture_
    // being set.
    for (const uint8_t*& face : faceData_) face = nullptr;
    OnCreatedFromData();
  }
}

platform::d3d::Resource* PCDX11BitmapTexture::GetResource() {
  WaitForCreate();
  return texture_;
}

platform::d3d::View* PCDX11BitmapTexture::GetShaderResourceView() {
  if (NeedsUpdate()) UpdateBeforeUse();
  WaitForCreate();
  // A failed view is not remembered: the next call tries again, and until one succeeds the caller
  // gets null.
  if (shaderView_ == nullptr && texture_ != nullptr) {
    platform::d3d::View* view = nullptr;
    if (platform::d3d::Succeeded(GetManager()->GetDevice()->CreateView(platform::d3d::ViewKind::ShaderResource,
                                                                       texture_, kViewFormatOfTexture, &view))) {
      shaderView_ = view;
    }
  }
  return shaderView_;
}

platform::d3d::View* PCDX11BitmapTexture::GetUnorderedAccessView() {
  if (NeedsUpdate()) UpdateBeforeUse();
  WaitForCreate();
  if (accessView_ == nullptr && texture_ != nullptr) {
    platform::d3d::View* view = nullptr;
    if (platform::d3d::Succeeded(GetManager()->GetDevice()->CreateView(platform::d3d::ViewKind::UnorderedAccess,
                                                                       texture_, format_, &view))) {
      accessView_ = view;
    }
  }
  return accessView_;
}

// Discarding leaves the level's old contents undefined, so a caller must rewrite the whole level
// and then unmap it. On false nothing is mapped and Unmap must not be called.
bool PCDX11BitmapTexture::MapImmediate(uint32_t level, platform::d3d::MappedSubresource* mapped) {
  platform::d3d::DeviceContext* context = GetManager()->GetImmediateContext();
  if (context != nullptr && texture_ != nullptr &&
      platform::d3d::Succeeded(context->Map(texture_, level, platform::d3d::kMapWriteDiscard, 0, mapped))) {
    return true;
  }
  Log("zyn::PCDX11BitmapTexture::MapImmediate map failure.");
  return false;
}

void PCDX11BitmapTexture::Update(PCDX11RenderDevice*) {
  // The texture may still be in the making on a worker: its levels go in once it exists.
  WaitForCreate();
  platform::d3d::DeviceContext* context = GetManager()->GetImmediateContext();
  for (uint32_t i = 0; i < levels_; ++i) {
    PCDX11TextureLevel& level = levelRecords_[i];
    if (!level.dirty || level.data == nullptr) continue;
    // Cleared before the map, so a level whose map fails is not tried again until it is marked
    // again.
    level.dirty = false;
    platform::d3d::MappedSubresource mapped{};
    if (!MapImmediate(i, &mapped)) continue;
    auto* destination = static_cast<uint8_t*>(mapped.data);
    if (mapped.rowPitch == level.rowPitch) {
      memcpy(destination, level.data, level.levelSize);
    } else {
      const uint32_t height = std::max(1u, height_ >> i);
      // Block-compressed data has one row per four lines, rounded up: a height of 10 gives 3 rows.
      const uint32_t rows = IsBlockCompressed(format_) ? (height + 3) / 4 : height;
      // The smaller pitch keeps the copy inside both the source row and the mapped row.
      const uint32_t rowBytes = std::min(level.rowPitch, mapped.rowPitch);
      for (uint32_t row = 0; row < rows; ++row) {
        memcpy(destination + size_t{row} * mapped.rowPitch, level.data + size_t{row} * level.rowPitch, rowBytes);
      }
    }
    context->Unmap(texture_, i);
  }
}

// Also null for a texture made from data. What is written here reaches the device only after
// MarkLevelDirty and the next Update.
uint8_t* PCDX11BitmapTexture::GetLevelData(uint32_t level) const {
  return level < levels_ ? levelRecords_[level].data : nullptr;
}

void PCDX11BitmapTexture::MarkLevelDirty(uint32_t level) {
  if (level >= levels_) return;
  const bool wasClean = !levelRecords_[level].dirty;
  levelRecords_[level].dirty = true;
  // Only level 0 turning dirty queues an upload; other levels are just flagged and go up with the
  // Update that follows. Repeated marks of level 0 before that Update queue nothing more.
  if (wasClean && level == 0) QueueUpload();
}

void PCDX11BitmapTexture::QueueUpload() { device_->QueueDeferredUpdate(this); }

// Releases at once, where the destructor queues its releases. The wait comes first because a
// creation still running could set texture_ afterwards. The CPU block stays, but a later Init
// clears the dirty flags, so its levels must be marked again to be uploaded.
void PCDX11BitmapTexture::ReleaseDeviceTexture() {
  CancelOrWaitForCreate();
  platform::d3d::SafeRelease(shaderView_);
  platform::d3d::SafeRelease(accessView_);
  platform::d3d::SafeRelease(texture_);
}

}  // namespace zyn
