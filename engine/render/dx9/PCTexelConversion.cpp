#include "engine/render/dx9/PCTexelConversion.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "engine/core/FatalError.h"
#include "engine/render/dx9/PCTextureFormats.h"
#include "platform/d3d/Formats9.h"

namespace zyn {

using namespace platform::d3d;

namespace {

constexpr uint32_t kScaleBits = 16;
constexpr uint32_t kBlockTexels = kCompressedBlockSide * kCompressedBlockSide;
constexpr uint32_t kAlphaBlockBytes = 8;
constexpr uint32_t kRed565Bits = 5;
constexpr uint32_t kGreen565Bits = 6;
constexpr uint32_t kBlue565Bits = 5;
constexpr uint32_t kExplicitAlphaBits = 4;
constexpr uint32_t kAlphaByteBits = 8;
constexpr uint32_t kWideTexelBytes = 4;
constexpr uint32_t kNarrowTexelBytes = 2;

uint32_t Channel(uint32_t texel, uint32_t mask, uint8_t shift, uint32_t scale) {
  return static_cast<uint32_t>((static_cast<uint64_t>((texel & mask) >> shift) * scale) >> kScaleBits);
}

uint32_t Place(uint32_t value, uint32_t mask, uint8_t shift) { return (value << shift) & mask; }

uint32_t Load(const uint8_t* bytes, uint32_t size) {
  uint32_t value = 0;
  if (size == 4) {
    std::memcpy(&value, bytes, 4);
  } else if (size == 2) {
    uint16_t narrow = 0;
    std::memcpy(&narrow, bytes, 2);
    value = narrow;
  } else {
    value = *bytes;
  }
  return value;
}

void Store(uint8_t* bytes, uint32_t size, uint32_t value) {
  if (size == kWideTexelBytes) {
    std::memcpy(bytes, &value, kWideTexelBytes);
  } else {
    const uint16_t narrow = static_cast<uint16_t>(value);
    std::memcpy(bytes, &narrow, kNarrowTexelBytes);
  }
}

// Moves a channel value of `from` bits to `to` bits by shifting alone.
uint32_t Widen(uint32_t value, uint32_t from, uint32_t to) { return to >= from ? value << (to - from) : value >> (from - to); }

// How a destination format packs its channels: mask, shift and bit count of alpha, red, green, blue.
struct Packing {
  uint32_t mask[4];
  uint8_t shift[4];
  uint32_t bits[4];
  uint32_t texelBytes;

  explicit Packing(uint32_t format) {
    const PCTextureFormatInfo& info = GetTextureFormatInfo(format);
    const uint32_t masks[4] = {info.alphaMask, info.redMask, info.greenMask, info.blueMask};
    const uint8_t shifts[4] = {info.alphaShift, info.redShift, info.greenShift, info.blueShift};
    for (int c = 0; c < 4; ++c) {
      mask[c] = masks[c];
      shift[c] = shifts[c];
      bits[c] = static_cast<uint32_t>(std::popcount(masks[c] >> shifts[c]));
    }
    texelBytes = format == kFormat9A8R8G8B8 ? kWideTexelBytes : kNarrowTexelBytes;
  }
  uint32_t Pack(uint32_t a, uint32_t r, uint32_t g, uint32_t b) const {
    return Place(a, mask[0], shift[0]) | Place(r, mask[1], shift[1]) | Place(g, mask[2], shift[2]) |
           Place(b, mask[3], shift[3]);
  }
};

enum ChannelIndex { kAlpha = 0, kRed = 1, kGreen = 2, kBlue = 3 };

// The four colours of a colour block in the destination's channel widths, without alpha, and
// whether the fourth is transparent black.
struct ColourPalette {
  uint32_t rgb[4][3];
  bool transparentLast;
};

ColourPalette DecodeColours(const uint8_t* block, bool fourColours, const Packing& packing) {
  const uint32_t c0 = static_cast<uint32_t>(block[0] | block[1] << 8);
  const uint32_t c1 = static_cast<uint32_t>(block[2] | block[3] << 8);
  ColourPalette palette{};
  const uint32_t sourceBits[3] = {kRed565Bits, kGreen565Bits, kBlue565Bits};
  const uint32_t e0[3] = {c0 >> 11, (c0 >> 5) & 0x3F, c0 & 0x1F};
  const uint32_t e1[3] = {c1 >> 11, (c1 >> 5) & 0x3F, c1 & 0x1F};
  const bool interpolate = fourColours || c0 > c1;
  for (int c = 0; c < 3; ++c) {
    const uint32_t a = Widen(e0[c], sourceBits[c], packing.bits[c + 1]);
    const uint32_t b = Widen(e1[c], sourceBits[c], packing.bits[c + 1]);
    palette.rgb[0][c] = a;
    palette.rgb[1][c] = b;
    if (interpolate) {
      palette.rgb[2][c] = (2 * a + b + 1) / 3;
      palette.rgb[3][c] = (a + 2 * b + 1) / 3;
    } else {
      palette.rgb[2][c] = (a + b) / 2;
      palette.rgb[3][c] = 0;
    }
  }
  palette.transparentLast = !interpolate;
  return palette;
}

// The alphas of the sixteen texels of an alpha block, in `bits` bits.
void DecodeExplicitAlpha(const uint8_t* block, uint32_t bits, uint32_t* alphas) {
  for (uint32_t t = 0; t < kBlockTexels; ++t) {
    const uint32_t nibble = (block[t / 2] >> ((t & 1) * 4)) & 0xF;
    alphas[t] = Widen(nibble, kExplicitAlphaBits, bits);
  }
}

void DecodeInterpolatedAlpha(const uint8_t* block, uint32_t bits, uint32_t* alphas) {
  const uint32_t a0 = block[0];
  const uint32_t a1 = block[1];
  uint32_t palette[8] = {a0, a1};
  if (a0 > a1) {
    for (uint32_t i = 1; i <= 6; ++i) palette[i + 1] = ((7 - i) * a0 + i * a1 + 3) / 7;
  } else {
    for (uint32_t i = 1; i <= 4; ++i) palette[i + 1] = ((5 - i) * a0 + i * a1 + 2) / 5;
    palette[6] = 0;
    palette[7] = 0xFF;
  }
  uint64_t indices = 0;
  for (int i = 0; i < 6; ++i) indices |= static_cast<uint64_t>(block[2 + i]) << (8 * i);
  for (uint32_t t = 0; t < kBlockTexels; ++t) alphas[t] = Widen(palette[(indices >> (3 * t)) & 7], kAlphaByteBits, bits);
}

}  // namespace

void ConvertTexels(void* destination, const void* source, uint32_t count, uint32_t sourceFormat,
                   uint32_t destinationFormat) {
  const PCTextureFormatInfo& from = GetTextureFormatInfo(sourceFormat);
  const PCTextureFormatInfo& to = GetTextureFormatInfo(destinationFormat);
  uint32_t sourceBytes = 0;
  bool alpha = true;
  bool colour = true;
  switch (sourceFormat) {
    case kFormat9A8R8G8B8:
    case kFormat9X8R8G8B8: sourceBytes = 4; break;
    case kFormat9R5G6B5:
    case kFormat9X1R5G5B5:
      sourceBytes = 2;
      alpha = false;
      break;
    case kFormat9A1R5G5B5:
    case kFormat9A4R4G4B4: sourceBytes = 2; break;
    case kFormat9A8:
      sourceBytes = 1;
      colour = false;
      break;
    default: FatalError("Unknown texture-format!");
  }
  if (to.bytesPerTexel != kNarrowTexelBytes && to.bytesPerTexel != kWideTexelBytes) return;
  const uint8_t* in = static_cast<const uint8_t*>(source);
  uint8_t* out = static_cast<uint8_t*>(destination);
  // Channels a source lacks are filled whole: opaque alpha, white colour.
  const uint32_t filled = (alpha ? 0 : to.alphaMask) | (colour ? 0 : to.redMask | to.greenMask | to.blueMask);
  for (uint32_t i = 0; i < count; ++i, in += sourceBytes, out += to.bytesPerTexel) {
    const uint32_t texel = Load(in, sourceBytes);
    uint32_t value = filled;
    if (alpha) value |= Place(Channel(texel, from.alphaMask, from.alphaShift, from.alphaScale), to.alphaMask, to.alphaShift);
    if (colour) {
      value |= Place(Channel(texel, from.redMask, from.redShift, from.redScale), to.redMask, to.redShift) |
               Place(Channel(texel, from.greenMask, from.greenShift, from.greenScale), to.greenMask, to.greenShift) |
               Place(Channel(texel, from.blueMask, from.blueShift, from.blueScale), to.blueMask, to.blueShift);
    }
    Store(out, to.bytesPerTexel, value);
  }
}

void DecodeCompressedBlocks(const uint8_t* source, uint32_t offset, uint32_t count, uint32_t width, uint32_t height,
                            uint32_t destinationFormat, const TexelDestination& destination, uint32_t sourceFormat) {
  if (!IsCompressedFormat(sourceFormat) || count == 0 || width == 0 || height == 0) return;
  const bool dxt1 = sourceFormat == kFormat9Dxt1;
  const bool explicitAlpha = sourceFormat == kFormat9Dxt2 || sourceFormat == kFormat9Dxt3;
  const uint32_t blockBytes = dxt1 ? kDxt1BlockBytes : kDxtBlockBytes;
  const uint32_t blocksPerRow = (width + kCompressedBlockSide - 1) / kCompressedBlockSide;
  const uint64_t levelBlocks = static_cast<uint64_t>(blocksPerRow) * ((height + kCompressedBlockSide - 1) / kCompressedBlockSide);
  // Only blocks wholly inside the range: a block split between two pieces has no bytes to read here.
  const uint64_t end = static_cast<uint64_t>(offset) + count;
  const uint64_t first = (static_cast<uint64_t>(offset) + blockBytes - 1) / blockBytes;
  const uint64_t last = std::min<uint64_t>(end / blockBytes, levelBlocks);
  const Packing packing(destinationFormat);
  const uint32_t opaque = packing.mask[kAlpha] >> packing.shift[kAlpha];
  uint32_t alphas[kBlockTexels];
  for (uint64_t i = first; i < last; ++i) {
    const uint8_t* block = source + (i * blockBytes - offset);
    const uint8_t* colours = dxt1 ? block : block + kAlphaBlockBytes;
    const ColourPalette palette = DecodeColours(colours, !dxt1, packing);
    if (dxt1) {
      for (uint32_t& a : alphas) a = opaque;
    } else if (explicitAlpha) {
      DecodeExplicitAlpha(block, packing.bits[kAlpha], alphas);
    } else {
      DecodeInterpolatedAlpha(block, packing.bits[kAlpha], alphas);
    }
    const uint32_t indices = static_cast<uint32_t>(colours[4] | colours[5] << 8 | colours[6] << 16) |
                             static_cast<uint32_t>(colours[7]) << 24;
    const uint32_t left = static_cast<uint32_t>(i % blocksPerRow) * kCompressedBlockSide;
    const uint32_t top = static_cast<uint32_t>(i / blocksPerRow) * kCompressedBlockSide;
    for (uint32_t t = 0; t < kBlockTexels; ++t) {
      const uint32_t x = left + t % kCompressedBlockSide;
      const uint32_t y = top + t / kCompressedBlockSide;
      const size_t at = static_cast<size_t>(y) * destination.rowPitch + static_cast<size_t>(x) * packing.texelBytes;
      if (x >= width || y >= height || at + packing.texelBytes > destination.size) continue;
      const uint32_t index = (indices >> (2 * t)) & 3;
      const uint32_t* rgb = palette.rgb[index];
      const uint32_t a = dxt1 && index == 3 && palette.transparentLast ? 0 : alphas[t];
      Store(destination.bytes + at, packing.texelBytes, packing.Pack(a, rgb[0], rgb[1], rgb[2]));
    }
  }
}

}  // namespace zyn
