#pragma once
// The texture formats the Direct3D 9 back end can be asked for, with their channel masks, the
// sizes of levels and chains, and the per-device pick of a substitute for each format the
// device does not accept for some texture kind. The pick runs when the first device texture is
// made and is undone when the last one is released.
//
//   zyn::PickTextureFormats();                                    // in OnCreateDevice
//   const zyn::PCTextureFormatInfo& target = zyn::GetTextureTargetFormat(format, zyn::kTextureKind2D);
//   zyn::ReleaseTextureFormats();                                 // in OnReleaseDevice

#include <cstdint>

namespace zyn {

/// Texture kinds, as bits.
constexpr uint8_t kTextureKind2D = 1;
constexpr uint8_t kTextureKindCube = 2;
constexpr uint8_t kTextureKindVolume = 4;
constexpr uint8_t kTextureKindsAll = 7;

/// S3TC blocks: 4 x 4 texels, 8 bytes for DXT1, 16 for DXT2 to DXT5.
constexpr uint32_t kCompressedBlockSide = 4;
constexpr uint32_t kDxt1BlockBytes = 8;
constexpr uint32_t kDxtBlockBytes = 16;

struct PCTextureFormatInfo {
  uint32_t format;
  uint32_t alphaMask;
  uint32_t redMask;
  uint32_t greenMask;
  uint32_t blueMask;
  uint8_t alphaShift;
  uint8_t redShift;
  uint8_t greenShift;
  uint8_t blueShift;
  // 16.16 factors from this format's channel ranges to the substitute's (set by the pick).
  uint32_t alphaScale;
  uint32_t redScale;
  uint32_t greenScale;
  uint32_t blueScale;
  uint8_t bytesPerTexel;  // for block formats a size class only
  uint8_t substituteKinds;
  const PCTextureFormatInfo* substitute;
};

/// The format's record; a format not in the table gets the all-zero end record.
const PCTextureFormatInfo& GetTextureFormatInfo(uint32_t format);
/// The record textures of the kind are made in: the substitute for the kinds it replaces the
/// format for, else the format's own.
const PCTextureFormatInfo& GetTextureTargetFormat(uint32_t format, uint8_t kind);
/// DXT1 to DXT5.
bool IsCompressedFormat(uint32_t format);
/// Bytes of one slice of a level; formats outside the uploadable list count whole texels of
/// their record's size.
uint32_t GetTextureLevelSize(uint32_t format, uint32_t width, uint32_t height);
/// Bytes of a chain of `levels` levels, each side halved down to 1.
uint32_t GetTextureChainSize(uint32_t width, uint32_t height, uint32_t depth, uint32_t levels, uint32_t format);
/// The kinds among `kinds` the device manager's device accepts the format for.
uint8_t QueryFormatKinds(const PCTextureFormatInfo& record, uint8_t kinds);
/// Counts a device texture; the first picks the substitutes for the device.
void PickTextureFormats();
/// Drops the count; the last clears the substitutes and scales.
void ReleaseTextureFormats();

}  // namespace zyn
