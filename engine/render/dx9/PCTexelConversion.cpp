/*
 * Converts texels on the CPU in two ways. ConvertTexels moves runs between uncompressed formats,
 * channel by channel, with masks, shifts and scales from the format table. DecodeCompressedBlocks
 * works out which whole 4x4 blocks a byte range holds; DecodeRange then expands each block's
 * colours and alphas straight to the destination's channel widths, packs sixteen texels and hands
 * them to WriteBlock, which clips them to the level and to the destination's size. Both entry
 * points select a template instance before their loops start.
 */
#include "engine/render/dx9/PCTexelConversion.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "engine/core/FatalError.h"
#include "engine/render/dx11/textures/ExpandBc3AlphaPalette.h"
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

// One channel from a source texel into its place in a destination texel.
struct ChannelMove {
  uint32_t sourceMask;
  uint8_t sourceShift;
  uint32_t scale;  // 16.16; channels of at most 16 bits keep the product within 32 bits
  uint32_t destinationMask;
  uint8_t destinationShift;
  uint32_t Move(uint32_t texel) const {
    // With mask 0xF800, shift 11 and scale 0x80000 (8.0), texel 0xF800 gives 31 and then 248; a
    // destination shift of 16 places it as 0xF80000. Dropping the low 16 bits cuts the fraction
    // off without rounding.
    const uint32_t value = (((texel & sourceMask) >> sourceShift) * scale) >> kScaleBits;
    return (value << destinationShift) & destinationMask;
  }
};

constexpr uint32_t Place(uint32_t value, uint32_t mask, uint8_t shift) { return (value << shift) & mask; }

// Copying through memcpy allows texels at any alignment. A size other than 4 or 2 reads one byte.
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

// Every size but 4 writes two bytes, which is why ConvertTexels turns other destination sizes away
// beforehand.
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

  constexpr Packing(const uint32_t (&masks)[4], const uint8_t (&shifts)[4], uint32_t bytes)
      : mask{masks[0], masks[1], masks[2], masks[3]},
        shift{shifts[0], shifts[1], shifts[2], shifts[3]},
        bits{},
        texelBytes(bytes) {
    // A channel's width is the number of mask bits: 0x7E0 shifted down by 5 is 0x3F, so 6 bits. An
    // empty mask gives width 0, and Widen then shifts the whole value out, leaving 0.
    for (int c = 0; c < 4; ++c) bits[c] = static_cast<uint32_t>(std::popcount(masks[c] >> shifts[c]));
  }
  static Packing Of(uint32_t format) {
    const PCTextureFormatInfo& info = GetTextureFormatInfo(format);
    return Packing({info.alphaMask, info.redMask, info.greenMask, info.blueMask},
                   {info.alphaShift, info.redShift, info.greenShift, info.blueShift},
                   format == kFormat9A8R8G8B8 ? kWideTexelBytes : kNarrowTexelBytes);
  }
  constexpr uint32_t Pack(uint32_t a, uint32_t r, uint32_t g, uint32_t b) const {
    return Place(a, mask[0], shift[0]) | Place(r, mask[1], shift[1]) | Place(g, mask[2], shift[2]) |
           Place(b, mask[3], shift[3]);
  }
};

// A8R8G8B8, the usual destination, known when compiling so its decoder has constant shifts.
constexpr Packing kPackingArgb8888({0xFF000000u, 0xFF0000u, 0xFF00u, 0xFFu}, {24, 16, 8, 0}, kWideTexelBytes);

enum ChannelIndex { kAlpha = 0, kRed = 1, kGreen = 2, kBlue = 3 };

// The four colours of a colour block in the destination's channel widths, without alpha, and
// whether the fourth is transparent black.
struct ColourPalette {
  uint32_t rgb[4][3];
  bool transparentLast;
};

// Formats with an alpha block pass fourColours and interpolate whatever the order of the two end
// colours. Without it the first must be greater than the second, compared as raw 16-bit values;
// otherwise the block has three colours and a fourth of zero.
ColourPalette DecodeColours(const uint8_t* block, bool fourColours, const Packing& packing) {
  const uint32_t c0 = static_cast<uint32_t>(block[0] | block[1] << 8);
  const uint32_t c1 = static_cast<uint32_t>(block[2] | block[3] << 8);
  ColourPalette palette{};
  const uint32_t sourceBits[3] = {kRed565Bits, kGreen565Bits, kBlue565Bits};
  const uint32_t e0[3] = {c0 >> 11, (c0 >> 5) & 0x3F, c0 & 0x1F};
  const uint32_t e1[3] = {c1 >> 11, (c1 >> 5) & 0x3F, c1 & 0x1F};
  const bool interpolate = fourColours || c0 > c1;
  for (int c = 0; c < 3; ++c) {
    // The ends are brought to the destination's width before they are mixed. A full 5-bit red of
    // 31 becomes 248 in 8 bits, because Widen leaves the new low bits zero. Entry 0 of bits is
    // alpha, hence c + 1.
    const uint32_t a = Widen(e0[c], sourceBits[c], packing.bits[c + 1]);
    const uint32_t b = Widen(e1[c], sourceBits[c], packing.bits[c + 1]);
    palette.rgb[0][c] = a;
    palette.rgb[1][c] = b;
    if (interpolate) {
      // The added 1 rounds the thirds to the nearest value: ends of 248 and 0 give 165 and 83.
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
    // Two texels share a byte, low nibble first: texel 5 is the high nibble of byte 2.
    const uint32_t nibble = (block[t / 2] >> ((t & 1) * 4)) & 0xF;
    alphas[t] = Widen(nibble, kExplicitAlphaBits, bits);
  }
}

// After the two end alphas come six bytes holding sixteen 3-bit indices. They are gathered into
// one 64-bit value because an index can straddle two bytes: texel 2 uses bits 6 to 8.
void DecodeInterpolatedAlpha(const uint8_t* block, uint32_t bits, uint32_t* alphas) {
  uint8_t palette[8];
  ExpandBc3AlphaPalette(palette, block);
  uint64_t indices = 0;
  for (int i = 0; i < 6; ++i) indices |= static_cast<uint64_t>(block[2 + i]) << (8 * i);
  for (uint32_t t = 0; t < kBlockTexels; ++t) alphas[t] = Widen(palette[(indices >> (3 * t)) & 7], kAlphaByteBits, bits);
}

// A block's texels into the destination: whole rows at once when the block lies inside the level
// and the destination, texel by texel (skipping what lies outside) at the edges.
void WriteBlock(const uint32_t* texels, uint32_t left, uint32_t top, uint32_t width, uint32_t height,
                uint32_t texelBytes, const TexelDestination& destination) {
  const size_t first = static_cast<size_t>(top) * destination.rowPitch + static_cast<size_t>(left) * texelBytes;
  // One past the block's final byte: at left 4 and top 0, with a pitch of 256 and 4-byte texels,
  // first is 16 and last is 16 + 768 + 16 = 800.
  const size_t last = first + static_cast<size_t>(kCompressedBlockSide - 1) * destination.rowPitch +
                      static_cast<size_t>(kCompressedBlockSide) * texelBytes;
  if (left + kCompressedBlockSide <= width && top + kCompressedBlockSide <= height && last <= destination.size) {
    for (uint32_t y = 0; y < kCompressedBlockSide; ++y) {
      uint8_t* row = destination.bytes + first + static_cast<size_t>(y) * destination.rowPitch;
      const uint32_t* from = texels + y * kCompressedBlockSide;
      if (texelBytes == kWideTexelBytes) {
        std::memcpy(row, from, kCompressedBlockSide * kWideTexelBytes);
      } else {
        const uint16_t narrow[kCompressedBlockSide] = {static_cast<uint16_t>(from[0]), static_cast<uint16_t>(from[1]),
                                                       static_cast<uint16_t>(from[2]), static_cast<uint16_t>(from[3])};
        std::memcpy(row, narrow, sizeof narrow);
      }
    }
    return;
  }
  // At a level width of 6, the block at left 4 writes only columns 4 and 5. The size is tested for
  // each texel, so a destination shorter than the level still receives the texels that fit.
  for (uint32_t t = 0; t < kBlockTexels; ++t) {
    const uint32_t x = left + t % kCompressedBlockSide;
    const uint32_t y = top + t / kCompressedBlockSide;
    const size_t at = static_cast<size_t>(y) * destination.rowPitch + static_cast<size_t>(x) * texelBytes;
    if (x >= width || y >= height || at + texelBytes > destination.size) continue;
    Store(destination.bytes + at, texelBytes, texels[t]);
  }
}

// The whole blocks of a range and the level they belong to.
struct BlockRange {
  const uint8_t* source;  // the range's first byte
  // Where source begins within the level, in bytes; first and last count blocks from the level's
  // start, not from source.
  uint64_t offset;
  uint64_t first;
  uint64_t last;  // one past
  uint32_t blockBytes;
  uint32_t blocksPerRow;
  uint32_t width;
  uint32_t height;
};

// The true instance ignores the packing it is given and uses kPackingArgb8888, whose masks and
// shifts the compiler knows.
template <bool kArgb8888>
void DecodeRange(const BlockRange& range, uint32_t sourceFormat, const Packing& given, const TexelDestination& destination) {
  const Packing& packing = kArgb8888 ? kPackingArgb8888 : given;
  const bool dxt1 = sourceFormat == kFormat9Dxt1;
  const bool explicitAlpha = sourceFormat == kFormat9Dxt2 || sourceFormat == kFormat9Dxt3;
  // All alpha bits set, or 0 when the destination has no alpha channel.
  const uint32_t opaque = Place(packing.mask[kAlpha] >> packing.shift[kAlpha], packing.mask[kAlpha], packing.shift[kAlpha]);
  uint32_t alphas[kBlockTexels];
  // Blocks are placed by division, whatever the number per row; the column and row then step.
  uint32_t column = static_cast<uint32_t>(range.first % range.blocksPerRow);
  uint32_t row = static_cast<uint32_t>(range.first / range.blocksPerRow);
  for (uint64_t i = range.first; i < range.last; ++i) {
    // The block's place in the level less the place where the range starts. The first block number
    // was rounded up, so the difference is never negative.
    const uint8_t* block = range.source + (i * range.blockBytes - range.offset);
    // Formats other than DXT1 put eight bytes of alpha ahead of the colours.
    const uint8_t* colours = dxt1 ? block : block + kAlphaBlockBytes;
    const ColourPalette palette = DecodeColours(colours, !dxt1, packing);
    uint32_t packed[4];
    // Packing the four colours once per block leaves each texel only a lookup; alpha stays 0 here
    // and is merged in below.
    for (int c = 0; c < 4; ++c) packed[c] = packing.Pack(0, palette.rgb[c][0], palette.rgb[c][1], palette.rgb[c][2]);
    // Two bits per texel, lowest first: texel 5 uses bits 10 and 11. The top byte is made unsigned
    // before its shift, since as an int it would reach the sign bit.
    const uint32_t indices = static_cast<uint32_t>(colours[4] | colours[5] << 8 | colours[6] << 16) |
                             static_cast<uint32_t>(colours[7]) << 24;
    uint32_t texels[kBlockTexels];
    if (dxt1) {
      // Opaque colours, and transparent black for the three-colour block's last.
      for (int c = 0; c < 4; ++c) packed[c] |= opaque;
      if (palette.transparentLast) packed[3] = 0;
      for (uint32_t t = 0; t < kBlockTexels; ++t) texels[t] = packed[(indices >> (2 * t)) & 3];
    } else {
      if (explicitAlpha) {
        DecodeExplicitAlpha(block, packing.bits[kAlpha], alphas);
      } else {
        DecodeInterpolatedAlpha(block, packing.bits[kAlpha], alphas);
      }
      for (uint32_t t = 0; t < kBlockTexels; ++t) {
        texels[t] = packed[(indices >> (2 * t)) & 3] | Place(alphas[t], packing.mask[kAlpha], packing.shift[kAlpha]);
      }
    }
    WriteBlock(texels, column * kCompressedBlockSide, row * kCompressedBlockSide, range.width, range.height,
               packing.texelBytes, destination);
    if (++column == range.blocksPerRow) {
      column = 0;
      ++row;
    }
  }
}

// Which bytes and channels a source format's texels have.
struct ConvertShape {
  uint32_t sourceBytes;
  bool alpha;
  bool colour;
};

// One run of texels; channels the source lacks are filled whole (opaque alpha, white colour).
template <uint32_t kFrom, uint32_t kTo, bool kAlpha, bool kColour>
void ConvertRun(uint8_t* out, const uint8_t* in, uint32_t count, const PCTextureFormatInfo& from,
                const PCTextureFormatInfo& to) {
  // Locals: the texel stores could otherwise alias the records and reload them every texel.
  const ChannelMove a{from.alphaMask, from.alphaShift, from.alphaScale, to.alphaMask, to.alphaShift};
  const ChannelMove r{from.redMask, from.redShift, from.redScale, to.redMask, to.redShift};
  const ChannelMove g{from.greenMask, from.greenShift, from.greenScale, to.greenMask, to.greenShift};
  const ChannelMove b{from.blueMask, from.blueShift, from.blueScale, to.blueMask, to.blueShift};
  // Here kAlpha and kColour are the template's flags, not the channel index of that name. An A8
  // source has no colour, so its texels come out white with the source's alpha.
  const uint32_t filled = (kAlpha ? 0 : to.alphaMask) | (kColour ? 0 : to.redMask | to.greenMask | to.blueMask);
  for (uint32_t i = 0; i < count; ++i, in += kFrom, out += kTo) {
    const uint32_t texel = Load(in, kFrom);
    uint32_t value = filled;
    if constexpr (kAlpha) value |= a.Move(texel);
    if constexpr (kColour) value |= r.Move(texel) | g.Move(texel) | b.Move(texel);
    Store(out, kTo, value);
  }
}

}  // namespace

void ConvertTexels(void* destination, const void* source, uint32_t count, uint32_t sourceFormat,
                   uint32_t destinationFormat) {
  const PCTextureFormatInfo& from = GetTextureFormatInfo(sourceFormat);
  const PCTextureFormatInfo& to = GetTextureFormatInfo(destinationFormat);
  ConvertShape shape{};
  // The shape decides how many bytes are read per texel and which channels are moved; a source
  // format outside this list is fatal.
  switch (sourceFormat) {
    case kFormat9A8R8G8B8:
    case kFormat9X8R8G8B8: shape = {4, true, true}; break;
    case kFormat9R5G6B5:
    case kFormat9X1R5G5B5: shape = {2, false, true}; break;
    case kFormat9A1R5G5B5:
    case kFormat9A4R4G4B4: shape = {2, true, true}; break;
    case kFormat9A8: shape = {1, true, false}; break;
    default: FatalError("Unknown texture-format!");
  }
  // Store can write only two or four bytes, so for any other destination size nothing is written.
  if (to.bytesPerTexel != kNarrowTexelBytes && to.bytesPerTexel != kWideTexelBytes) return;
  const uint8_t* in = static_cast<const uint8_t*>(source);
  uint8_t* out = static_cast<uint8_t*>(destination);
  const bool wide = to.bytesPerTexel == kWideTexelBytes;
  // Sizes and channel flags become template arguments here, settled once per call instead of once
  // per texel.
  if (shape.sourceBytes == 4) {
    wide ? ConvertRun<4, kWideTexelBytes, true, true>(out, in, count, from, to)
         : ConvertRun<4, kNarrowTexelBytes, true, true>(out, in, count, from, to);
  } else if (shape.sourceBytes == 1) {
    wide ? ConvertRun<1, kWideTexelBytes, true, false>(out, in, count, from, to)
         : ConvertRun<1, kNarrowTexelBytes, true, false>(out, in, count, from, to);
  } else if (shape.alpha) {
    wide ? ConvertRun<2, kWideTexelBytes, true, true>(out, in, count, from, to)
         : ConvertRun<2, kNarrowTexelBytes, true, true>(out, in, count, from, to);
  } else {
    wide ? ConvertRun<2, kWideTexelBytes, false, true>(out, in, count, from, to)
         : ConvertRun<2, kNarrowTexelBytes, false, true>(out, in, count, from, to);
  }
}

// The source pointer addresses the byte at offset within the level, not the level's start, which
// lets a level be decoded in pieces.
void DecodeCompressedBlocks(const uint8_t* source, uint32_t offset, uint32_t count, uint32_t width, uint32_t height,
                            uint32_t destinationFormat, const TexelDestination& destination, uint32_t sourceFormat) {
  if (!IsCompressedFormat(sourceFormat) || count == 0 || width == 0 || height == 0) return;
  const uint32_t blockBytes = sourceFormat == kFormat9Dxt1 ? kDxt1BlockBytes : kDxtBlockBytes;
  // Partial blocks count as whole: a width of 5 makes 2 blocks per row, and a level of 2 x 2
  // texels still has one block.
  const uint32_t blocksPerRow = (width + kCompressedBlockSide - 1) / kCompressedBlockSide;
  const uint64_t levelBlocks =
      static_cast<uint64_t>(blocksPerRow) * ((height + kCompressedBlockSide - 1) / kCompressedBlockSide);
  // Only blocks wholly inside the range: a block split between two pieces has no bytes to read here.
  const uint64_t end = static_cast<uint64_t>(offset) + count;
  // With 8-byte blocks, offset 12 and count 20, the range ends at byte 32: first rounds up to 2
  // and last is 4, so blocks 2 and 3 are decoded, block 2 from source + 4. The level's block count
  // caps last, which ignores bytes beyond the level. When no whole block fits, first is not below
  // last and the loop does not run.
  const BlockRange range{source, offset, (static_cast<uint64_t>(offset) + blockBytes - 1) / blockBytes,
                         std::min<uint64_t>(end / blockBytes, levelBlocks), blockBytes, blocksPerRow, width, height};
  if (destinationFormat == kFormat9A8R8G8B8) {
    DecodeRange<true>(range, sourceFormat, kPackingArgb8888, destination);
  } else {
    DecodeRange<false>(range, sourceFormat, Packing::Of(destinationFormat), destination);
  }
}

}  // namespace zyn
