/*
 * Turns a streamed header and texel chain into a Direct3D 9 device texture, and also builds
 * textures that the program fills itself. Fill gathers the header from its pieces; once it is
 * whole, Begin checks it, leaves out top levels and creates the managed device texture, and texel
 * bytes are then clipped to the kept chain and written. CreateEmpty writes a complete header of
 * its own instead, after which SetData or SetAllData supplies the chain. A refused header leaves
 * texture_ null, which the writing methods test first.
 */
#include "engine/render/dx9/PCTexture.h"

#include <algorithm>
#include <cstring>

#include "engine/core/FatalError.h"
#include "engine/core/log/Log.h"
#include "engine/render/device/CommonRenderDevice.h"
#include "engine/render/dx9/PCDeviceCubeTexture.h"
#include "engine/render/dx9/PCDeviceManager.h"
#include "engine/render/dx9/PCDeviceTexture.h"
#include "engine/render/dx9/PCDeviceVolumeTexture.h"
#include "engine/render/dx9/PCTextureFormats.h"
#include "platform/d3d/Formats9.h"

namespace zyn {
namespace {

constexpr uint32_t kHeaderBytes = sizeof(PCD9TextureHeader);
constexpr uint16_t kFlagSrgb = 0x0020;
constexpr uint32_t kTextureAddressBits = 0x7;
/// Address bits of textures the program makes itself unless plain.
constexpr uint16_t kBuiltAddressBits = 3;

uint32_t ChainLength(uint32_t largest) {
  uint32_t levels = 1;
  for (; largest > 1; largest >>= 1) ++levels;
  return levels;
}

}  // namespace

PCTexture::PCTexture(PCDeviceManager* manager, std::unique_ptr<PCDeviceBaseTexture> texture, uint32_t flags)
    : manager_(manager), texture_(std::move(texture)), flags_(flags) {}

bool PCTexture::IsMakeable() const {
  const bool cube = (header_.flags & kPCD9FlagCube) != 0;
  const bool volume = !cube && (header_.flags & kPCD9FlagVolume) != 0;
  const uint32_t height = cube ? header_.width : header_.height;
  const uint32_t depth = volume ? header_.depth : 1;
  if (header_.width == 0 || height == 0 || depth == 0) return false;
  const uint32_t levels = header_.levelCountMinusOne + 1u;
  // The longest side sets the limit: a 256x64 texture may have up to 9 levels, and a tenth is
  // refused.
  if (levels > ChainLength(std::max({static_cast<uint32_t>(header_.width), height, depth}))) return false;
  // An unknown format finds the table's zero record, so even one texel of it has size 0.
  return GetTextureLevelSize(header_.formatCode, 1, 1) != 0;
}

bool PCTexture::IsKeepable(uint32_t width, uint32_t height, uint32_t depth, uint32_t levels, uint32_t faces) const {
  // Both limits matter: one level of a DXT1 cube with edge 4096 is 48 MiB, well within the byte
  // limit, but its six faces hold 100,663,296 texels, above the 67,108,864 allowed.
  uint64_t bytes = 0;
  uint64_t texels = 0;
  for (uint32_t level = 0; level < levels; ++level) {
    bytes += static_cast<uint64_t>(GetTextureLevelSize(header_.formatCode, width, height)) * depth * faces;
    texels += static_cast<uint64_t>(width) * height * depth * faces;
    width = HalfTextureSize(width);
    height = HalfTextureSize(height);
    depth = HalfTextureSize(depth);
  }
  // A substituted format may take several times the data's bytes on the device.
  return bytes <= kMaxTextureCopyBytes && texels <= kMaxTextureTexels;
}

void PCTexture::Begin() {
  if (header_.magic != kPCD9Magic) FatalError("Corrupt texture data passed into PCTexture constructor!");
  flags_ = header_.flags;
  textureClass_ = header_.kind;
  if (!IsMakeable()) {
    Log("[Render] Texture %ux%u format 0x%X with %u levels cannot be made", header_.width, header_.height,
        header_.formatCode, header_.levelCountMinusOne + 1u);
    // Fill tests this too, so later pieces do not run Begin again for the same bad header.
    refused_ = true;
    return;
  }
  const bool cube = (header_.flags & kPCD9FlagCube) != 0;
  const bool volume = !cube && (header_.flags & kPCD9FlagVolume) != 0;
  uint32_t width = header_.width;
  // A cube's faces are square: its edge is the width.
  uint32_t height = cube ? header_.width : header_.height;
  uint32_t depth = volume ? header_.depth : 1;
  uint32_t levels = header_.levelCountMinusOne + 1u;
  // Works on the current top level, so its bytes must be added before the sides are halved. One
  // 8192x8192 DXT1 level adds 33,554,432 to skipBytes_ and leaves 4096x4096 on top.
  auto leaveOut = [&] {
    // A volume's level holds all its slices.
    skipBytes_ += GetTextureLevelSize(header_.formatCode, width, height) * depth;
    width = HalfTextureSize(width);
    height = HalfTextureSize(height);
    if (volume) depth = HalfTextureSize(depth);
    --levels;
    --header_.dropCount;
  };
  if (!cube) {
    // Signed 64-bit arithmetic lets a negative sum clamp to 0 instead of wrapping. With dropCount
    // 1 and quality 2 this gives 3, which the drop-limit flag brings back to 1.
    int64_t drops = std::max<int64_t>(0, static_cast<int64_t>(header_.dropCount) + manager_->GetSettings()->textureQuality);
    if ((header_.flags & kPCD9FlagDropLimit) != 0) drops = std::min<int64_t>(drops, header_.dropCount);
    // Both sides must exceed the floor: 256x64 with 3 drops stops at 128x32 after one, since 32 is
    // not above 32.
    for (; drops > 0 && levels > 1 && width > kTextureDropFloor && height > kTextureDropFloor; --drops) leaveOut();
    while (levels > 1 && (width > kTextureSizeLimit || height > kTextureSizeLimit)) leaveOut();
  }
  // Tested after levels are left out, so a texture too large as stored can still be kept at its
  // reduced size.
  if (!IsKeepable(width, height, depth, levels, cube ? platform::d3d::kCubeFaces9 : 1)) {
    Log("[Render] Texture %ux%ux%u format 0x%X with %u levels is too large", width, height, depth, header_.formatCode,
        levels);
    refused_ = true;
    return;
  }
  header_.width = static_cast<uint16_t>(width);
  header_.height = static_cast<uint16_t>(height);
  header_.depth = static_cast<uint16_t>(depth);
  header_.levelCountMinusOne = static_cast<uint8_t>(levels - 1);
  const bool srgb = (header_.flags & kFlagSrgb) != 0;
  if (cube) {
    texture_ = std::make_unique<PCDeviceCubeTexture>(manager_, width, header_.formatCode, levels, kDeviceTextureManaged,
                                                     kResourceTextureFilterLevel, srgb);
  } else if (volume) {
    texture_ = std::make_unique<PCDeviceVolumeTexture>(manager_, width, height, depth, header_.formatCode, levels,
                                                       kDeviceTextureManaged, kResourceTextureFilterLevel, srgb);
  } else {
    texture_ = std::make_unique<PCDeviceTexture>(manager_, width, height, header_.formatCode, levels,
                                                 kDeviceTextureManaged, kResourceTextureFilterLevel, srgb);
  }
}

void PCTexture::Release() {
  QueueRelease();
}

void PCTexture::Fill(const uint8_t* data, uint32_t size, uint32_t offset) {
  if (offset < kHeaderBytes) {
    // A piece inside the header starts the texture over.
    flags_ = 0;
    textureClass_ = 0;
    skipBytes_ = 0;
    refused_ = false;
    texture_.reset();
    // Header bytes from offset on no longer count as received, while those before it do: a restart
    // at 10 still counts the first 10. A piece that begins beyond the received bytes would leave a
    // gap and is not copied.
    headerBytes_ = std::min(headerBytes_, offset);
    const uint32_t inside = std::min(size, kHeaderBytes - offset);
    if (offset <= headerBytes_) {
      std::memcpy(reinterpret_cast<uint8_t*>(&header_) + offset, data, inside);
      headerBytes_ = std::max(headerBytes_, offset + inside);
    }
  } else if (offset == headerBytes_ && headerBytes_ < kHeaderBytes) {
    return;  // a header piece went missing: nothing to place the data by
  }
  if (headerBytes_ < kHeaderBytes) return;
  if (texture_ == nullptr && !refused_) Begin();
  if (texture_ == nullptr) return;
  // The rest of the piece, past the header: left-out levels, the optional 256 bytes, texels.
  const uint64_t start = std::max(offset, kHeaderBytes);
  const uint64_t end = static_cast<uint64_t>(offset) + size;
  const uint64_t extra = (flags_ & kPCD9FlagExtraBytes) != 0 ? kPCD9ExtraBytes : 0;
  const uint64_t dataStart = kHeaderBytes + static_cast<uint64_t>(skipBytes_) + extra;
  const uint64_t dataEnd = dataStart + texture_->GetChainSize();
  // The piece and the kept chain are intersected in stream offsets. With no skipped or extra
  // bytes, a 100-byte piece at offset 0 has its bytes 28 to 99 written at chain position 0.
  const uint64_t from = std::max(start, dataStart);
  const uint64_t to = std::min(end, dataEnd);
  if (from >= to) return;
  texture_->Write(data + (from - offset), static_cast<uint32_t>(from - dataStart), static_cast<uint32_t>(to - from));
}

void PCTexture::CreateEmpty(uint32_t width, uint32_t height, uint32_t levels, uint32_t formatCode, bool plain) {
  uint32_t format = formatCode;
  if (formatCode == 1 || formatCode == 3) format = platform::d3d::kFormat9Dxt1;
  if (formatCode == 0 || formatCode == 2) format = platform::d3d::kFormat9A8R8G8B8;
  header_ = {};
  header_.magic = kPCD9Magic;
  header_.formatCode = format;
  header_.width = static_cast<uint16_t>(width);
  header_.height = static_cast<uint16_t>(height);
  header_.unused1 = kBuiltHeaderMarker;
  header_.levelCountMinusOne = static_cast<uint8_t>(std::max(1u, levels) - 1);
  header_.flags = plain ? 0 : kBuiltAddressBits;
  headerBytes_ = kHeaderBytes;
  flags_ = header_.flags;
  refused_ = !IsMakeable() || !IsKeepable(header_.width, header_.height, 1, header_.levelCountMinusOne + 1u, 1);
  texture_.reset();
  if (refused_) return;
  texture_ = std::make_unique<PCDeviceTexture>(manager_, width, height, format, std::max(1u, levels),
                                               kDeviceTextureManaged, kResourceTextureFilterLevel, false);
}

void PCTexture::SetData(const uint8_t* data, uint32_t size) {
  if (texture_ == nullptr) return;
  const uint32_t chain = texture_->GetChainSize();
  if (!staging_.Ensure(chain)) return;
  // Pieces are placed in order of arrival, since no offset is passed. With a 100-byte chain, two
  // pieces of 60 store 60 and then 40 bytes, and the full chain is written.
  staging_.Store(data, staged_, size);
  staged_ = std::min(chain, staged_ + size);
  if (staged_ < chain) return;
  texture_->Write(staging_.Get(), 0, chain);
  staging_.Free();
  staged_ = 0;
}

void PCTexture::SetAllData(const uint8_t* data) {
  // data must hold GetChainSize bytes, because no size is passed to check it against.
  if (texture_ != nullptr) texture_->Write(data, 0, texture_->GetChainSize());
}

void PCTexture::SetAddressBits(uint32_t bits) {
  if (textureClass_ == kTextureClassFixedAddress) return;
  flags_ = (flags_ & ~kTextureAddressBits) | (bits & kTextureAddressBits);
}

PCTexture::~PCTexture() {
  // The state manager is given the address of binding_, so this must happen while the member still
  // exists; texture_ is destroyed after this body.
  if (manager_ != nullptr && manager_->GetStateManager() != nullptr) manager_->GetStateManager()->UnbindTexture(&binding_);
}

// Rewrites the same member on each call and returns its address, so the pointer lasts as long as
// this object. After Fill or CreateEmpty replaces the device texture, the record is stale until
// this is called again.
const PCBoundTexture* PCTexture::GetBinding() {
  PCDeviceBaseTexture* texture = texture_.get();
  binding_.texture = texture != nullptr ? texture->GetD3DTexture() : nullptr;
  binding_.filterLevel = texture != nullptr ? static_cast<int32_t>(texture->GetFilterLevel()) : 0;
  binding_.srgb = texture != nullptr && texture->IsSRGB();
  binding_.lodBias = texture != nullptr ? texture->GetLodBias() : 0.0f;
  return &binding_;
}

}  // namespace zyn
