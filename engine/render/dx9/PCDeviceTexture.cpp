/*
 * Creates a two-dimensional Direct3D texture from the requested size, format and kind, and carries
 * its texels across device releases. Written data goes to the device texture level by level, and
 * also into a system copy when there is no device texture or the device uses another format.
 * Releasing a managed texture without a copy first reads its levels back, and the next creation
 * uploads that copy again. The stream is laid out by the requested size and format, from the
 * largest level down, and the upload, the read-back and the copy share that layout.
 */
#include "engine/render/dx9/PCDeviceTexture.h"

#include <algorithm>
#include <cstring>

#include "engine/render/dx9/PCDeviceManager.h"
#include "engine/render/dx9/PCTextureFormats.h"
#include "engine/render/dx9/PCTextureLevel.h"
#include "platform/d3d/RecordingBuffer9.h"
#include "platform/d3d/Direct3D9.h"
#include "platform/d3d/RecordingDevice9.h"

namespace zyn {
namespace {

namespace d3d = platform::d3d;

// Float formats R16F to A32B32G32R32F are never filtered.
constexpr uint32_t kFirstFloatFormat = 111;
constexpr uint32_t kLastFloatFormat = 116;

float g_globalLodBias = 0.0f;  // main thread only

// Subtracting one flips the lowest set bit and those below it, so the AND is zero only for a
// single set bit: 256 & 255 is 0, while 300 & 299 is 296.
bool IsPowerOfTwo(uint32_t value) { return value != 0 && (value & (value - 1)) == 0; }

// Rounds up: 300 gives 512 and 256 stays 256. The loop stops at the top bit, because one more
// shift would give 0 and it would never end.
uint32_t NextPowerOfTwo(uint32_t value) {
  uint32_t power = 1;
  while (power < value && power < 0x80000000u) power <<= 1;
  return power;
}

}  // namespace

void PCDeviceTexture::SetGlobalLodBias(float bias) { g_globalLodBias = bias; }

PCDeviceTexture::PCDeviceTexture(PCDeviceManager* manager, uint32_t width, uint32_t height, uint32_t format,
                                 uint32_t levels, uint32_t kind, uint32_t filterLevel, bool srgb)
    : PCDeviceBaseTexture(manager, filterLevel, srgb),
      width_(width),
      height_(height),
      format_(format),
      levels_(kind == kDeviceTextureManaged ? std::max(1u, levels) : 1),
      kind_(kind) {
  CreateIfReady();
}

PCDeviceTexture::~PCDeviceTexture() { OnReleaseDevice(); }

uint32_t PCDeviceTexture::GetChainSize() const { return GetTextureChainSize(width_, height_, 1, levels_, format_); }

d3d::Texture9* PCDeviceTexture::GetD3DTexture() {
  if (updateCallback_ != nullptr) {
    PCTextureUpdateCallback* callback = updateCallback_;
    // Cleared before the call, so an Update that asks for this texture again does not run itself a
    // second time, and one that sets a new callback keeps it.
    updateCallback_ = nullptr;
    callback->Update();
  }
  return texture_;
}

bool PCDeviceTexture::OnCreateDevice() {
  PickFormats();
  PCDeviceManager* manager = GetManager();
  d3d::Device9* device = manager->GetDevice();
  // Having no device yet is not a failure; returning false would stop the manager's creation walk.
  if (device == nullptr) return true;
  const uint32_t caps = manager->GetEffectiveCaps();
  uint32_t width = width_;
  uint32_t height = height_;
  const bool target = kind_ == kDeviceTextureRenderTarget || kind_ == kDeviceTextureDepthStencil;
  // Without support for other sizes, a 300 by 200 texture is made as 512 by 256. Only the local
  // size changes, so GetWidth still answers 300.
  if ((!IsPowerOfTwo(width) || !IsPowerOfTwo(height)) && (caps & kD3D9CapNonPow2Textures) == 0 && !target) {
    width = NextPowerOfTwo(width);
    height = NextPowerOfTwo(height);
  }
  const uint32_t levels = (caps & kD3D9CapMipmappedTextures) != 0 ? levels_ : 1;
  uint32_t usage = 0;
  // Direct3D keeps managed-pool textures through a device reset; default-pool ones must be
  // released before it.
  uint32_t pool = d3d::kPool9Managed;
  switch (kind_) {
    case kDeviceTextureRenderTarget: usage = d3d::kUsage9RenderTarget; pool = d3d::kPool9Default; break;
    case kDeviceTextureDepthStencil: usage = d3d::kUsage9DepthStencil; pool = d3d::kPool9Default; break;
    case kDeviceTextureDynamic: usage = d3d::kUsage9Dynamic; pool = d3d::kPool9Default; break;
    default: break;
  }
  uint32_t format = format_;
  if (kind_ != kDeviceTextureManaged) {
    const PCDeviceManager::AdapterInfo* adapter = manager->GetCurrentAdapter();
    if (format == 0 && adapter != nullptr) format = adapter->backBufferFormat;
    // Larger than the device allows: the same aspect at the largest size.
    const d3d::Caps9& limits = manager->GetCaps();
    // The other side is scaled before this one is overwritten, in 64 bits so that the product
    // cannot overflow. With a limit of 4096, 8192 by 4096 becomes 4096 by 2048. The height check
    // then works on the size already reduced.
    if (limits.maxTextureWidth != 0 && width > limits.maxTextureWidth) {
      height = static_cast<uint32_t>(static_cast<uint64_t>(height) * limits.maxTextureWidth / width);
      width = limits.maxTextureWidth;
    }
    if (limits.maxTextureHeight != 0 && height > limits.maxTextureHeight) {
      width = static_cast<uint32_t>(static_cast<uint64_t>(width) * limits.maxTextureHeight / height);
      height = limits.maxTextureHeight;
    }
    // Scaling a very thin texture can round a side down to 0, as with 8192 by 1 at a limit of
    // 4096.
    width = std::max(1u, width);
    height = std::max(1u, height);
  }
  actualFormat_ = GetTextureTargetFormat(format, kTextureKind2D).format;
  if (!d3d::Succeeded(device->CreateTexture(width, height, levels, usage, actualFormat_, pool, &texture_)) ||
      !d3d::Succeeded(texture_->GetSurfaceLevel(0, &surface_))) {
    actualFormat_ = 0;
    // Dropped before the error is reported, since the report can make every listed resource
    // release its device objects, this one included.
    d3d::SafeRelease(texture_);
    manager->OnDeviceError();
    return false;
  }
  if (kind_ == kDeviceTextureManaged && copy_.Exists()) {
    Upload(copy_.Get(), 0, copy_.GetSize());
    // With the requested format in use, the texels can be read back at release, so the copy is not
    // needed meanwhile. A substituted format would read back in a different layout, so its copy
    // stays.
    if (actualFormat_ == format_) copy_.Free();
  }
  // Applied again now that the actual format is known, because a float format forces the level to
  // 0.
  SetFilterLevel(filterLevel_);
  return true;
}

// Clips the range against each level's span of the stream. For 4 by 4 texels of 4 bytes, level 0
// covers bytes 0 to 63 and level 1 starts at 64. A write of 8 bytes at offset 60 puts 4 bytes at
// the end of level 0 and the other 4 at the start of level 1.
void PCDeviceTexture::Upload(const uint8_t* data, uint32_t offset, uint32_t size) {
  if (texture_ == nullptr || data == nullptr) return;
  const uint64_t end = static_cast<uint64_t>(offset) + size;
  uint64_t levelStart = 0;
  uint32_t width = width_;
  uint32_t height = height_;
  // The device texture may have been made with fewer levels than the stream holds; data for the
  // others is passed over.
  const uint32_t levels = std::min(levels_, texture_->GetLevelCount());
  for (uint32_t level = 0; level < levels && levelStart < end; ++level) {
    const uint64_t levelEnd = levelStart + GetTextureLevelSize(format_, width, height);
    const uint64_t from = std::max<uint64_t>(offset, levelStart);
    const uint64_t to = std::min(end, levelEnd);
    if (from < to) {
      WriteTextureLevel(data + (from - offset), static_cast<uint32_t>(from - levelStart),
                        static_cast<uint32_t>(to - from), width, height, 1, level, 0, texture_, format_);
    }
    levelStart = levelEnd;
    width = HalfTextureSize(width);
    height = HalfTextureSize(height);
  }
}

void PCDeviceTexture::Write(const uint8_t* data, uint32_t offset, uint32_t size) {
  Upload(data, offset, size);
  const bool substituted = GetTextureTargetFormat(format_, kTextureKind2D).format != format_;
  // A texture in its own format needs no copy here, as the device texture already holds the data.
  if (texture_ != nullptr && !substituted) return;
  if (copy_.Ensure(GetChainSize())) copy_.Store(data, offset, size);
}

// True means the level was replaced by point filtering, false that it was kept as given. While
// there is no device texture the actual format is 0, so any level is accepted.
bool PCDeviceTexture::SetFilterLevel(uint32_t level) {
  if (actualFormat_ >= kFirstFloatFormat && actualFormat_ <= kLastFloatFormat) {
    filterLevel_ = 0;
    return true;
  }
  filterLevel_ = level;
  return false;
}

float PCDeviceTexture::GetLodBias() const {
  // A single level leaves nothing for a bias to choose between.
  if (levels_ < 2) return 0.0f;
  return useGlobalBias_ ? lodBias_ + g_globalLodBias : lodBias_;
}

// Null with a pitch of 0 means nothing is locked. A failed lock is also reported as a device
// error, which can release this texture.
uint8_t* PCDeviceTexture::LockLevel(uint32_t level, int32_t* pitch) {
  *pitch = 0;
  if (texture_ == nullptr) return nullptr;
  const uint32_t flags = (GetManager()->GetEffectiveCaps() & kD3D9CapDynamicTextures) != 0 ? d3d::kLock9Discard : 0;
  d3d::LockedRect9 locked{};
  if (!d3d::Succeeded(texture_->LockRect(level, &locked, nullptr, flags))) {
    GetManager()->OnDeviceError();
    return nullptr;
  }
  *pitch = locked.pitch;
  return static_cast<uint8_t*>(locked.bits);
}

void PCDeviceTexture::UnlockLevel(uint32_t level) {
  if (texture_ != nullptr) texture_->UnlockRect(level);
}

// Needs a device texture; the caller checks for one.
void PCDeviceTexture::SaveTexels() {
  if (!copy_.Ensure(GetChainSize())) return;
  const PCTextureFormatInfo& info = GetTextureFormatInfo(format_);
  const bool compressed = IsCompressedFormat(format_);
  uint64_t position = 0;
  uint32_t width = width_;
  uint32_t height = height_;
  const uint32_t levels = std::min(levels_, texture_->GetLevelCount());
  for (uint32_t level = 0; level < levels; ++level) {
    const uint32_t levelSize = GetTextureLevelSize(format_, width, height);
    d3d::LockedRect9 locked{};
    if (!d3d::Succeeded(texture_->LockRect(level, &locked, nullptr, d3d::kLock9ReadOnly))) break;
    const auto* source = static_cast<const uint8_t*>(locked.bits);
    const uint32_t row = width * info.bytesPerTexel;
    // One copy is enough when the rows have no padding. Compressed formats also take this path,
    // because width times texel size is not the length of their rows.
    if (compressed || static_cast<uint32_t>(locked.pitch) == row || row == 0) {
      std::memcpy(copy_.Get() + position, source, levelSize);
    } else {
      // Packs padded rows: 100 texels of 4 bytes with a pitch of 512 are read every 512 bytes and
      // stored every 400. The size test keeps the last row inside this level's part of the copy.
      for (uint32_t y = 0; y < height && static_cast<uint64_t>(y + 1) * row <= levelSize; ++y) {
        std::memcpy(copy_.Get() + position + static_cast<uint64_t>(y) * row,
                    source + static_cast<size_t>(y) * static_cast<uint32_t>(locked.pitch), row);
      }
    }
    texture_->UnlockRect(level);
    position += levelSize;
    width = HalfTextureSize(width);
    height = HalfTextureSize(height);
  }
}

void PCDeviceTexture::OnReleaseDevice() {
  // Must come before the releases below, while the texels can still be read. An existing copy
  // already holds the stream and is not overwritten.
  if (kind_ == kDeviceTextureManaged && texture_ != nullptr && !copy_.Exists()) SaveTexels();
  actualFormat_ = 0;
  d3d::SafeRelease(surface_);
  d3d::SafeRelease(texture_);
  DropFormats();
}

}  // namespace zyn
