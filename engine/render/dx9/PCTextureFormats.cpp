/*
 * Describes the texture formats in one table and, for kinds of use the device does not support,
 * records a substitute in the input format's entry. PickTextureFormats fills in the substitutes on
 * its first use by asking the device manager what formats support, and ReleaseTextureFormats
 * clears them when the last user leaves. GetTextureTargetFormat answers from the table without
 * asking the device again. The size functions work on the format they are given and do not depend
 * on picking.
 */
#include "engine/render/dx9/PCTextureFormats.h"

#include <cstddef>
#include <initializer_list>

#include "engine/core/FatalError.h"
#include "engine/render/dx9/PCDeviceManager.h"
#include "platform/d3d/Formats9.h"

namespace zyn {

using namespace platform::d3d;

namespace {

constexpr uint32_t kScaleOne = 16;  // 16.16 fixed point

// Masks alpha, red, green, blue; shifts alpha, red, green, blue; bytes per texel.
PCTextureFormatInfo g_formats[] = {
    {kFormat9R5G6B5, 0, 0xF800, 0x07E0, 0x001F, 0, 11, 5, 0, 0, 0, 0, 0, 2, 0, nullptr},
    {kFormat9X1R5G5B5, 0, 0x7C00, 0x03E0, 0x001F, 15, 10, 5, 0, 0, 0, 0, 0, 2, 0, nullptr},
    {kFormat9A1R5G5B5, 0x8000, 0x7C00, 0x03E0, 0x001F, 15, 10, 5, 0, 0, 0, 0, 0, 2, 0, nullptr},
    {kFormat9A4R4G4B4, 0xF000, 0x0F00, 0x00F0, 0x000F, 12, 8, 4, 0, 0, 0, 0, 0, 2, 0, nullptr},
    {kFormat9X8R8G8B8, 0, 0xFF0000, 0xFF00, 0xFF, 24, 16, 8, 0, 0, 0, 0, 0, 4, 0, nullptr},
    {kFormat9A8R8G8B8, 0xFF000000, 0xFF0000, 0xFF00, 0xFF, 24, 16, 8, 0, 0, 0, 0, 0, 4, 0, nullptr},
    {kFormat9Dxt1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, nullptr},
    {kFormat9Dxt2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, nullptr},
    {kFormat9Dxt3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, nullptr},
    {kFormat9Dxt4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, nullptr},
    {kFormat9Dxt5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, nullptr},
    {kFormat9R16F, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, nullptr},
    {kFormat9G16R16F, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, nullptr},
    {kFormat9R32F, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, nullptr},
    {kFormat9G16R16, 0, 0xFFFF, 0xFFFF0000, 0, 0, 0, 16, 0, 0, 0, 0, 0, 4, 0, nullptr},
    {kFormat9A16B16G16R16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 8, 0, nullptr},
    {kFormat9A16B16G16R16F, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 8, 0, nullptr},
    {kFormat9A8, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, nullptr},
    {kFormat9A8L8, 0xFF00, 0xFF, 0xFF, 0xFF, 8, 0, 0, 0, 0, 0, 0, 0, 2, 0, nullptr},
    {kFormat9D24X8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, nullptr},
    {kFormat9D24S8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, nullptr},
    {kFormat9D24X4S4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, nullptr},
    {kFormat9D16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, nullptr},
    {kFormat9D32, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, nullptr},
    {kFormat9D24FS8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, nullptr},
    {kFormat9Intz, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, nullptr},
    {kFormat9Rawz, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, nullptr},
    {kFormat9Df24, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, nullptr},
    {kFormat9Df16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, nullptr},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr},
};
constexpr size_t kFormatCount = sizeof(g_formats) / sizeof(g_formats[0]) - 1;
static_assert(kFormatCount == 29);

int32_t g_pickUses = 0;

PCTextureFormatInfo& Record(uint32_t format) { return const_cast<PCTextureFormatInfo&>(GetTextureFormatInfo(format)); }

// Ratio of the two channels' largest values in 16.16 fixed point. From 5 bits to 8 it is (255 <<
// 16) / 31 = 539086. A channel the input lacks gives 0, which also avoids dividing by zero.
uint32_t Scale(uint32_t candidateMask, uint8_t candidateShift, uint32_t inputMask, uint8_t inputShift) {
  if (inputMask == 0) return 0;
  return ((candidateMask >> candidateShift) << kScaleOne) / (inputMask >> inputShift);
}

uint8_t Serves(uint32_t format, uint8_t kinds) { return QueryFormatKinds(GetTextureFormatInfo(format), kinds); }
uint8_t Missing(uint32_t format) { return kTextureKindsAll ^ Serves(format, kTextureKindsAll); }

void Set(uint32_t input, uint32_t candidate, uint8_t kinds) {
  if (input == candidate) return;
  PCTextureFormatInfo& record = Record(input);
  const PCTextureFormatInfo& target = GetTextureFormatInfo(candidate);
  record.substituteKinds = kinds;
  record.substitute = &target;
  // Compressed texels are decoded by block rather than scaled by channel, so their scales stay 0.
  if (IsCompressedFormat(input)) return;
  record.alphaScale = Scale(target.alphaMask, target.alphaShift, record.alphaMask, record.alphaShift);
  record.redScale = Scale(target.redMask, target.redShift, record.redMask, record.redShift);
  record.greenScale = Scale(target.greenMask, target.greenShift, record.greenMask, record.greenShift);
  record.blueScale = Scale(target.blueMask, target.blueShift, record.blueMask, record.blueShift);
}

// The first candidate that serves every kind the input misses replaces it for them.
template <size_t N>
void PickFirst(uint32_t input, const uint32_t (&candidates)[N], const char* failure) {
  const uint8_t missing = Missing(input);
  if (missing == 0) return;
  // Order is preference, and a partial match does not count: if two kinds are missing, a candidate
  // that serves one of them is passed over.
  for (uint32_t candidate : candidates) {
    if (Serves(candidate, missing) == missing) {
      Set(input, candidate, missing);
      return;
    }
  }
  FatalError("%s", failure);
}

void PickA8() {
  const uint8_t luminance = Serves(kFormat9A8L8, kTextureKindsAll);
  // When A8L8 serves every kind it replaces A8 outright, whatever the device says of A8 itself.
  // Alpha then scales by (255 << 16) / 255 = 65536, exactly one, and the colour channels by 0
  // because A8 has none.
  if (luminance == kTextureKindsAll) {
    Set(kFormat9A8, kFormat9A8L8, kTextureKindsAll);
    return;
  }
  for (uint32_t candidate : {kFormat9A8R8G8B8, kFormat9A4R4G4B4}) {
    if (Serves(candidate, luminance) == luminance) {
      Set(kFormat9A8, candidate, luminance);
      return;
    }
  }
  FatalError("No texture-format available to pick for A8 input!");
}

void RunPick() {
  PickFirst(kFormat9R5G6B5, {kFormat9A1R5G5B5, kFormat9A8R8G8B8, kFormat9A4R4G4B4},
            "No texture-format available to pick for 0565 input!");
  PickFirst(kFormat9A1R5G5B5, {kFormat9A8R8G8B8, kFormat9A4R4G4B4}, "No texture-format available to pick for 1555 input!");
  PickFirst(kFormat9A4R4G4B4, {kFormat9A8R8G8B8}, "No texture-format available to pick for 4444 input!");
  PickFirst(kFormat9A8R8G8B8, {kFormat9A4R4G4B4}, "No texture-format available to pick for 8888 input!");
  PickA8();
  for (uint32_t compressed : {kFormat9Dxt1, kFormat9Dxt2, kFormat9Dxt3, kFormat9Dxt4, kFormat9Dxt5}) {
    const uint8_t missing = Missing(compressed);
    // DXT1 carries at most one bit of alpha, which 1555 holds in 2 bytes a texel; the others have
    // finer alpha and take 8888. These sizes match bytesPerTexel in the compressed formats'
    // entries.
    if (missing != 0) Set(compressed, compressed == kFormat9Dxt1 ? kFormat9A1R5G5B5 : kFormat9A8R8G8B8, missing);
  }
}

}  // namespace

// Linear search that cannot fail: an unknown format yields the closing zero record, whose
// bytesPerTexel of 0 makes GetTextureLevelSize return 0. PCTexture refuses a format on that
// result.
const PCTextureFormatInfo& GetTextureFormatInfo(uint32_t format) {
  size_t i = 0;
  while (i < kFormatCount && g_formats[i].format != format) ++i;
  return g_formats[i];
}

const PCTextureFormatInfo& GetTextureTargetFormat(uint32_t format, uint8_t kind) {
  const PCTextureFormatInfo& record = GetTextureFormatInfo(format);
  // Takes one step and does not follow the substitute's own substitute. For a kind outside
  // substituteKinds the format itself is the answer.
  return record.substitute != nullptr && (record.substituteKinds & kind) != 0 ? *record.substitute : record;
}

bool IsCompressedFormat(uint32_t format) {
  return format == kFormat9Dxt1 || format == kFormat9Dxt2 || format == kFormat9Dxt3 || format == kFormat9Dxt4 ||
         format == kFormat9Dxt5;
}

uint32_t GetTextureLevelSize(uint32_t format, uint32_t width, uint32_t height) {
  if (IsCompressedFormat(format)) {
    // Partial blocks count as whole: 5x5 texels take 2 by 2 blocks, so DXT1 needs 4 x 8 = 32
    // bytes, and a 1x1 level still takes a full block.
    const uint32_t blocks = ((width + kCompressedBlockSide - 1) / kCompressedBlockSide) * ((height + kCompressedBlockSide - 1) / kCompressedBlockSide);
    return blocks * (format == kFormat9Dxt1 ? kDxt1BlockBytes : kDxtBlockBytes);
  }
  return width * height * GetTextureFormatInfo(format).bytesPerTexel;
}

// Sides halve but stay at 1: A8R8G8B8 at 4x2 with 3 levels sums to 32 + 8 + 4 = 44 bytes. Cube
// faces are not counted here.
uint32_t GetTextureChainSize(uint32_t width, uint32_t height, uint32_t depth, uint32_t levels, uint32_t format) {
  uint32_t total = 0;
  for (uint32_t level = 0; level < levels; ++level) {
    total += GetTextureLevelSize(format, width, height) * depth;
    if (width >= 2) width /= 2;
    if (height >= 2) height /= 2;
    if (depth >= 2) depth /= 2;
  }
  return total;
}

uint8_t QueryFormatKinds(const PCTextureFormatInfo& record, uint8_t kinds) {
  const PCDeviceManager* manager = GetPCDeviceManager();
  // Without a device manager nothing counts as supported, and a first pick made then ends in
  // FatalError, so the manager has to exist before PickTextureFormats.
  return manager != nullptr ? static_cast<uint8_t>(manager->GetTextureFormatSupport(record.format, kinds)) : 0;
}

void PickTextureFormats() {
  // Later calls add a use without querying the device again, and each needs its own
  // ReleaseTextureFormats.
  if (++g_pickUses == 1) RunPick();
}

void ReleaseTextureFormats() {
  if (g_pickUses == 0) return;  // more releases than picks: nothing was picked
  if (--g_pickUses > 0) return;
  // substituteKinds keeps its old value, which has no effect while substitute is null, as
  // GetTextureTargetFormat tests the pointer first.
  for (size_t i = 0; i < kFormatCount; ++i) {
    g_formats[i].alphaScale = g_formats[i].redScale = g_formats[i].greenScale = g_formats[i].blueScale = 0;
    g_formats[i].substitute = nullptr;
  }
}

}  // namespace zyn
