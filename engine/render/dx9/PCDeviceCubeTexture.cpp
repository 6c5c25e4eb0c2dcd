#include "engine/render/dx9/PCDeviceCubeTexture.h"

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

PCDeviceCubeTexture::PCDeviceCubeTexture(PCDeviceManager* manager, uint32_t edge, uint32_t format, uint32_t levels,
                                         uint32_t kind, uint32_t filterLevel, bool srgb)
    : PCDeviceBaseTexture(manager, filterLevel, srgb), edge_(edge), format_(format), levels_(std::max(1u, levels)),
      kind_(kind) {
  CreateIfReady();
}

PCDeviceCubeTexture::~PCDeviceCubeTexture() { OnReleaseDevice(); }

uint32_t PCDeviceCubeTexture::GetChainSize() const {
  return GetTextureChainSize(edge_, edge_, 1, levels_, format_) * d3d::kCubeFaces9;
}

bool PCDeviceCubeTexture::OnCreateDevice() {
  PickFormats();
  d3d::Device9* device = GetManager()->GetDevice();
  if (device == nullptr) return true;
  uint32_t usage = 0;
  uint32_t pool = d3d::kPool9Managed;
  if (kind_ == kDeviceTextureRenderTarget) {
    usage = d3d::kUsage9RenderTarget;
    pool = d3d::kPool9Default;
  } else if (kind_ == kDeviceTextureDynamic) {
    usage = d3d::kUsage9Dynamic;
    pool = d3d::kPool9Default;
  }
  if (!d3d::Succeeded(device->CreateCubeTexture(edge_, levels_, usage, format_, pool, &texture_))) {
    GetManager()->OnDeviceError();
    return false;
  }
  UploadCopy();
  return true;
}

void PCDeviceCubeTexture::UploadCopy() {
  if (texture_ == nullptr || !copy_.Exists()) return;
  uint64_t position = 0;
  uint32_t edge = edge_;
  const uint32_t levels = std::min(levels_, texture_->GetLevelCount());
  for (uint32_t level = 0; level < levels; ++level) {
    const uint32_t faceBytes = GetTextureLevelSize(format_, edge, edge);
    for (uint32_t face = 0; face < d3d::kCubeFaces9; ++face) {
      WriteTextureLevel(copy_.Get() + position, 0, faceBytes, edge, edge, 1, level, face, texture_, format_);
      position += faceBytes;
    }
    edge = HalfTextureSize(edge);
  }
}

void PCDeviceCubeTexture::Write(const uint8_t* data, uint32_t offset, uint32_t size) {
  if (!copy_.Ensure(GetChainSize())) return;
  copy_.Store(data, offset, size);
  if (static_cast<uint64_t>(offset) + size == copy_.GetSize()) UploadCopy();
}

void PCDeviceCubeTexture::OnReleaseDevice() {
  d3d::SafeRelease(texture_);
  DropFormats();
}

}  // namespace zyn
