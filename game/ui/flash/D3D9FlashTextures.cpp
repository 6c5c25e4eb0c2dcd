/*
 * Makes dynamic Direct3D 9 textures for the kit, locks and unlocks their levels for direct
 * writing, and uploads 8-bit alpha rectangles into A8L8 textures. The upload does not use the
 * mapping: it fills a system-memory surface tile by tile and has the device copy each tile into
 * the level. The Direct3D texture is looked up afresh on each call, and a successful map leaves
 * the level locked until the matching unmap.
 */
#include "game/ui/flash/D3D9FlashTextures.h"

#include <algorithm>

#include "engine/render/dx9/PCDeviceManager.h"
#include "engine/render/dx9/PCDeviceTexture.h"
#include "engine/render/dx9/PCTexture.h"
#include "platform/d3d/Formats9.h"
#include "platform/d3d/RecordingDevice9.h"

namespace zyn {
namespace d3d = platform::d3d;

namespace {

constexpr uint8_t kFullLuminance = 255;
constexpr uint32_t kA8L8Bytes = 2;

// A missing resource and a missing device texture both come back as null, so callers need only one
// test.
d3d::Texture9* D3DTextureOf(PCTexture* texture) {
  PCDeviceBaseTexture* device = texture != nullptr ? texture->GetDeviceTexture() : nullptr;
  return device != nullptr ? device->GetD3DTexture() : nullptr;
}

// Fills the staging surface's corner with one tile and copies it to its destination.
bool CopyTile(d3d::Device9* device, d3d::Surface9* staging, d3d::Surface9* target, const FlashAlphaImage& image,
              uint32_t sourceX, uint32_t sourceY, uint32_t width, uint32_t height, int32_t x, int32_t y) {
  int32_t pitch = 0;
  void* bits = nullptr;
  if (!d3d::Succeeded(staging->LockRect(&pitch, &bits, nullptr, 0))) return false;
  // Source and staging rows are each stepped by their own pitch, since a locked row may be longer
  // than its visible texels.
  for (uint32_t row = 0; row < height; ++row) {
    const uint8_t* alpha = image.data + size_t{sourceY + row} * image.pitch + sourceX;
    uint8_t* texel = static_cast<uint8_t*>(bits) + size_t{row} * static_cast<uint32_t>(pitch);
    for (uint32_t column = 0; column < width; ++column) {
      // An A8L8 texel lies in memory as luminance, then alpha: an alpha of 128 is written as the
      // bytes 255, 128.
      texel[column * kA8L8Bytes] = kFullLuminance;
      texel[column * kA8L8Bytes + 1] = alpha[column];
    }
  }
  // Direct3D does not allow UpdateSurface on a locked surface, so the lock must end before the
  // copy.
  staging->UnlockRect();
  // Only the part just filled is copied, so texels left in the staging surface by an earlier,
  // larger tile never reach the target.
  const d3d::Rect9 source{0, 0, static_cast<int32_t>(width), static_cast<int32_t>(height)};
  const d3d::Point9 point{x, y};
  device->UpdateSurface(staging, &source, target, &point);
  return true;
}

}  // namespace

std::unique_ptr<PCTexture> MakeD3D9FlashTexture(PCDeviceManager* manager, uint32_t width, uint32_t height,
                                                uint32_t format, uint32_t mipLevels) {
  auto texture = std::make_unique<PCDeviceTexture>(manager, width, height, format, mipLevels + 1,
                                                   kDeviceTextureDynamic, kFlashDynamicFilterLevel, false);
  return std::make_unique<PCTexture>(manager, std::move(texture), 0);
}

bool MapD3D9FlashLevel(PCTexture* texture, uint32_t level, uint32_t imageWidth, uint32_t imageHeight,
                       FlashLevelMap* map) {
  *map = FlashLevelMap{};
  d3d::Texture9* d3dTexture = D3DTextureOf(texture);
  // The map was zeroed above, so a caller that gets false sees null bits and a zero size.
  if (d3dTexture == nullptr) return false;
  d3d::LockedRect9 locked{};
  if (!d3d::Succeeded(d3dTexture->LockRect(level, &locked, nullptr, 0))) return false;
  // The shift can reach 0 on the shorter side: a 512 by 64 image at level 7 gives 4 by 0, which is
  // raised to 4 by 1.
  map->width = std::max(imageWidth >> level, 1u);
  map->height = std::max(imageHeight >> level, 1u);
  map->bits = static_cast<uint8_t*>(locked.bits);
  map->pitch = locked.pitch;
  return true;
}

bool UnmapD3D9FlashLevel(PCTexture* texture, uint32_t level) {
  d3d::Texture9* d3dTexture = D3DTextureOf(texture);
  if (d3dTexture == nullptr) return false;
  d3dTexture->UnlockRect(level);
  return true;
}

bool UpdateD3D9FlashAlphaRects(PCDeviceManager* manager, PCTexture* texture, uint32_t level,
                               const FlashUpdateRect* rects, uint32_t count, const FlashAlphaImage& image) {
  d3d::Texture9* d3dTexture = D3DTextureOf(texture);
  d3d::Device9* device = manager->GetDevice();
  if (d3dTexture == nullptr || device == nullptr) return false;
  if (d3dTexture->GetFormat() != d3d::kFormat9A8L8) return true;
  d3d::LevelDescription9 levelSize{};
  if (!d3d::Succeeded(d3dTexture->GetLevelDescription(level, &levelSize))) return false;
  // UpdateSurface needs a system-memory source of the same format as its target, hence this
  // temporary A8L8 texture.
  d3d::Texture9* stagingTexture = nullptr;
  if (!d3d::Succeeded(device->CreateTexture(kFlashTextureSide, kFlashTextureSide, 1, 0, d3d::kFormat9A8L8,
                                            d3d::kPool9SystemMemory, &stagingTexture))) {
    return false;
  }
  // Both start as null because a failed first call skips the second, and the releases below run
  // either way.
  d3d::Surface9* staging = nullptr;
  d3d::Surface9* target = nullptr;
  bool done = d3d::Succeeded(stagingTexture->GetSurfaceLevel(0, &staging)) &&
              d3d::Succeeded(d3dTexture->GetSurfaceLevel(level, &target));
  for (uint32_t i = 0; done && i < count; ++i) {
    const FlashUpdateRect& rect = rects[i];
    // The kit's rectangle, clipped to the image it reads and the level it writes.
    const int64_t left = std::max<int64_t>(rect.left, 0);
    // The clipping is done in 64 bits so that signed rectangle edges and unsigned image sizes
    // compare correctly and the differences cannot overflow.
    const int64_t top = std::max<int64_t>(rect.top, 0);
    const int64_t right = std::min<int64_t>(rect.right, image.width);
    const int64_t bottom = std::min<int64_t>(rect.bottom, image.height);
    // A negative destination drops the whole rectangle, as does a source that is empty after
    // clipping; the remaining rectangles still go on.
    if (rect.x < 0 || rect.y < 0 || right <= left || bottom <= top) continue;
    // With a level 512 wide and x at 500, a 40-wide source is cut to 12. With x at 600 the width
    // becomes -88 and the tile loops do not run.
    const int64_t width = std::min<int64_t>(right - left, int64_t{levelSize.width} - rect.x);
    const int64_t height = std::min<int64_t>(bottom - top, int64_t{levelSize.height} - rect.y);
    // A width of 600 is covered by a tile of 512 at offset 0 and one of 88 at offset 512.
    for (int64_t ty = 0; done && ty < height; ty += kFlashTextureSide) {
      for (int64_t tx = 0; done && tx < width; tx += kFlashTextureSide) {
        const auto tileWidth = static_cast<uint32_t>(std::min<int64_t>(kFlashTextureSide, width - tx));
        const auto tileHeight = static_cast<uint32_t>(std::min<int64_t>(kFlashTextureSide, height - ty));
        // A failed lock clears done, which stops all three loops; tiles copied before it stay in
        // the texture.
        done = CopyTile(device, staging, target, image, static_cast<uint32_t>(left + tx), static_cast<uint32_t>(top + ty),
                        tileWidth, tileHeight, static_cast<int32_t>(rect.x + tx), static_cast<int32_t>(rect.y + ty));
      }
    }
  }
  // GetSurfaceLevel adds a reference to each surface, so they are released as well as the texture
  // that holds the staging surface.
  d3d::SafeRelease(target);
  d3d::SafeRelease(staging);
  d3d::SafeRelease(stagingTexture);
  return done;
}

}  // namespace zyn
