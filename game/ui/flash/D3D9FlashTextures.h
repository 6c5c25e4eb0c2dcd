#pragma once
// The Direct3D 9 side of the Flash textures: a dynamic texture the kit maps level by level,
// and the update of alpha glyph textures through a system-memory staging texture, copied to
// the texture in tiles of the staging texture's size.
//
//   std::unique_ptr<zyn::PCTexture> glyphs = zyn::MakeD3D9FlashTexture(manager, 512, 512, kFormat9A8L8, 0);
//   zyn::FlashLevelMap map{};
//   if (zyn::MapD3D9FlashLevel(glyphs.get(), 0, 512, 512, &map)) { ...write...; zyn::UnmapD3D9FlashLevel(glyphs.get(), 0); }
//   zyn::UpdateD3D9FlashAlphaRects(manager, glyphs.get(), 0, rects, count, image);

#include <cstdint>
#include <memory>

namespace zyn {

class PCDeviceManager;
class PCTexture;

/// The Flash textures' size, and the staging texture's.
constexpr uint32_t kFlashTextureSide = 512;
/// The device texture kind and filter level the kit's dynamic textures are made with.
constexpr uint32_t kFlashDynamicFilterLevel = 18;

/// An update rectangle of the kit: the destination point and the source rectangle.
struct FlashUpdateRect {
  int32_t x;
  int32_t y;
  int32_t left;
  int32_t top;
  int32_t right;
  int32_t bottom;
};

/// The rows of a kit image of 8-bit alpha.
struct FlashAlphaImage {
  const uint8_t* data;
  uint32_t pitch;
  uint32_t width;
  uint32_t height;
};

/// A mapped level: its size (halved per level from the image size, at least 1), bits and pitch.
struct FlashLevelMap {
  uint32_t width;
  uint32_t height;
  uint8_t* bits;
  int32_t pitch;
};

/// A dynamic device texture of `mipLevels` + 1 levels presented as a texture resource.
std::unique_ptr<PCTexture> MakeD3D9FlashTexture(PCDeviceManager* manager, uint32_t width, uint32_t height,
                                                uint32_t format, uint32_t mipLevels);
/// Locks a level (no rectangle, no flags); false without a Direct3D texture or when the lock fails.
bool MapD3D9FlashLevel(PCTexture* texture, uint32_t level, uint32_t imageWidth, uint32_t imageHeight,
                       FlashLevelMap* map);
/// False without a Direct3D texture.
bool UnmapD3D9FlashLevel(PCTexture* texture, uint32_t level);
/// Writes each rectangle's alpha bytes as (luminance 255, alpha) into the level of an
/// A8L8 texture: per rectangle, tiles of the staging texture's size are locked, filled and
/// copied to their destination. Other formats are left alone (true). False when the staging
/// texture or the level's surface cannot be had, or a lock fails (which ends the call).
/// Rectangles are clipped to the image and to the level, so no byte outside either is read
/// or written.
bool UpdateD3D9FlashAlphaRects(PCDeviceManager* manager, PCTexture* texture, uint32_t level,
                               const FlashUpdateRect* rects, uint32_t count, const FlashAlphaImage& image);

}  // namespace zyn
