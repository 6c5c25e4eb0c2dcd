/*
 * Keeps a Direct3D 9 volume texture in step with one linear texel stream. Write sends a byte range
 * to the device through Upload and stores the same range in the system copy. OnCreateDevice makes
 * the texture and replays that copy, so a release and a new creation restore the texels written
 * before.
 */
#include "engine/render/dx9/PCDeviceVolumeTexture.h"

#include <algorithm>

#include "engine/render/dx9/PCDeviceManager.h"
#include "engine/render/dx9/PCTextureFormats.h"
#include "engine/render/dx9/PCTextureLevel.h"
#include "platform/d3d/Direct3D9.h"
#include "platform/d3d/RecordingDevice9.h"

namespace zyn {
namespace {

namespace d3d = platform::d3d;

}  // namespace

PCDeviceVolumeTexture::PCDeviceVolumeTexture(PCDeviceManager* manager, uint32_t width, uint32_t height, uint32_t depth,
                                             uint32_t format, uint32_t levels, uint32_t kind, uint32_t filterLevel,
                                             bool srgb)
    : PCDeviceBaseTexture(manager, filterLevel, srgb), width_(width), height_(height), depth_(depth), format_(format),
      levels_(std::max(1u, levels)), kind_(kind) {
  CreateIfReady();
}

PCDeviceVolumeTexture::~PCDeviceVolumeTexture() { OnReleaseDevice(); }

uint32_t PCDeviceVolumeTexture::GetChainSize() const {
  return GetTextureChainSize(width_, height_, depth_, levels_, format_);
}

bool PCDeviceVolumeTexture::OnCreateDevice() {
  PickFormats();
  d3d::Device9* device = GetManager()->GetDevice();
  // Having no device counts as success, so a resource walk goes on; Write still fills the copy
  // meanwhile.
  if (device == nullptr) return true;
  const bool dynamic = kind_ == kDeviceTextureDynamic;
  const uint32_t format = GetTextureTargetFormat(format_, kTextureKindVolume).format;
  if (!d3d::Succeeded(device->CreateVolumeTexture(width_, height_, depth_, levels_, dynamic ? d3d::kUsage9Dynamic : 0,
                                                  format, dynamic ? d3d::kPool9Default : d3d::kPool9Managed,
                                                  &texture_))) {
    GetManager()->OnDeviceError();
    return false;
  }
  if (copy_.Exists()) Upload(copy_.Get(), 0, copy_.GetSize());
  return true;
}

// Cuts a byte range of the stream at level borders. If level 0 takes 256 bytes and level 1 takes
// 32, offset 200 with size 70 writes 56 bytes at 200 in level 0, then 14 bytes at 0 in level 1.
// Bytes past the last level are dropped.
void PCDeviceVolumeTexture::Upload(const uint8_t* data, uint32_t offset, uint32_t size) {
  if (texture_ == nullptr || data == nullptr) return;
  // Summed in 64 bits, as offset + size can pass the 32-bit range.
  const uint64_t end = static_cast<uint64_t>(offset) + size;
  uint64_t levelStart = 0;
  uint32_t width = width_;
  uint32_t height = height_;
  uint32_t depth = depth_;
  const uint32_t levels = std::min(levels_, texture_->GetLevelCount());
  for (uint32_t level = 0; level < levels && levelStart < end; ++level) {
    const uint64_t levelEnd = levelStart + static_cast<uint64_t>(GetTextureLevelSize(format_, width, height)) * depth;
    const uint64_t from = std::max<uint64_t>(offset, levelStart);
    const uint64_t to = std::min(end, levelEnd);
    if (from < to) {
      WriteTextureLevel(data + (from - offset), static_cast<uint32_t>(from - levelStart),
                        static_cast<uint32_t>(to - from), width, height, depth, level, 0, texture_, format_);
    }
    levelStart = levelEnd;
    width = HalfTextureSize(width);
    height = HalfTextureSize(height);
    depth = HalfTextureSize(depth);
  }
}

void PCDeviceVolumeTexture::Write(const uint8_t* data, uint32_t offset, uint32_t size) {
  Upload(data, offset, size);
  // Stored even when Upload returned early for want of a texture; the next OnCreateDevice then
  // uploads it.
  if (copy_.Ensure(GetChainSize())) copy_.Store(data, offset, size);
}

void PCDeviceVolumeTexture::OnReleaseDevice() {
  d3d::SafeRelease(texture_);
  DropFormats();
}

}  // namespace zyn
