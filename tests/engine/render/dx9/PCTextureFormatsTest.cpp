/*
 * Checks how substitutes are chosen for texture formats an adapter refuses, and how texels are
 * written, converted and decoded into them. Each test starts on a reset D3D system with a device
 * manager, may then make adapter 0 refuse formats, and takes the pick after that, because the pick
 * depends on those refusals. Lookups and level writes then follow the picked table, and the tests
 * compare exact bytes in a recorded texture or a plain buffer. The pick is shared state with a
 * count, so a test has to give back what it takes.
 */
#include "engine/render/dx9/PCTextureFormats.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/render/dx9/PCDeviceManager.h"
#include "engine/render/dx9/PCTexelConversion.h"
#include "engine/render/dx9/PCTextureLevel.h"
#include "platform/d3d/D3DSystem.h"
#include "platform/d3d/InjectedFailures.h"
#include "platform/d3d/RecordingTexture9.h"

namespace zyn {
namespace {

using namespace platform::d3d;

/// The pick for the current machine, undone at the end of the scope.
struct ScopedPick {
  // Picks are counted, so scopes may nest and the substitutes last until the final one ends.
  // Declare it after the Refuse calls it should take into account.
  ScopedPick() { PickTextureFormats(); }
  ~ScopedPick() { ReleaseTextureFormats(); }
};

// Holds the device manager a pick needs. Refusals and injected failures are global, so both ends
// of a test reset them and nothing leaks into the next one.
class PCTextureFormatsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetD3DSystem();
    // The reset above comes first, so the manager is built on an adapter that refuses nothing; a
    // test adds its refusals afterwards.
    PCDeviceManager* manager = AcquirePCDeviceManager(RenderDeviceSettings{});
    ASSERT_NE(manager, nullptr);
    ASSERT_TRUE(manager->ApplySettings(1, RenderDeviceSettings{})) << "the pick asks the device's adapter";
  }
  void TearDown() override {
    // The manager goes while the D3D system it was made on still stands; resetting first would
    // pull the device from under it.
    ReleasePCDeviceManager();
    ClearInjectedFailures();
    ResetD3DSystem();
  }
  // Adds one refusal per resource type, so a format can be missing for volumes, say, and still be
  // served for 2D textures and cubes.
  static void Refuse(uint32_t format, std::initializer_list<uint32_t> types) {
    for (uint32_t type : types) GetD3DSystem().adapters[0].refusedFormats9.push_back({format, type, 0});
  }
  static constexpr std::initializer_list<uint32_t> kAllTypes = {kResourceType9Texture, kResourceType9CubeTexture,
                                                                kResourceType9VolumeTexture};
};

/// A texture for one test; released at the end of the scope.
struct ScopedTexture {
  // Makes a single level, so level 0 is the one that Bytes reads and level 1 does not exist.
  ScopedTexture(uint32_t type, uint32_t width, uint32_t height, uint32_t depth, uint32_t format) {
    EXPECT_EQ(CreateTexture9({type, width, height, depth, 1, format}, &texture), kOk);
  }
  ~ScopedTexture() { SafeRelease(texture); }
  const std::vector<uint8_t>& Bytes(uint32_t face = 0) const { return texture->GetLevelBytes(face, 0); }
  uint32_t Texel32(size_t index) const {
    uint32_t value = 0;
    std::memcpy(&value, Bytes().data() + index * 4, 4);
    return value;
  }
  // Takes a byte offset, not a texel index, so that a row or slice pitch can be passed straight
  // in.
  uint16_t Texel16(size_t at) const {
    uint16_t value = 0;
    std::memcpy(&value, Bytes().data() + at, 2);
    return value;
  }
  // Starts null so that the destructor has a defined value to look at whatever creation does.
  Texture9* texture = nullptr;
};

TEST_F(PCTextureFormatsTest, TableLookupsAndSizes) {
  EXPECT_EQ(GetTextureFormatInfo(kFormat9A8L8).alphaMask, 0xFF00u);
  EXPECT_EQ(GetTextureFormatInfo(kFormat9A8L8).alphaShift, 8);
  EXPECT_EQ(GetTextureFormatInfo(kFormat9Df16).bytesPerTexel, 4);
  EXPECT_EQ(GetTextureFormatInfo(12345).format, 0u) << "unknown: the end record";
  EXPECT_TRUE(IsCompressedFormat(kFormat9Dxt3));
  EXPECT_FALSE(IsCompressedFormat(kFormat9A8R8G8B8));
  // Uncompressed sizes are width x height x texel bytes, as 3 x 3 x 2 = 18. Compressed sizes count
  // whole 4 x 4 blocks: 5 x 5 in DXT1 takes 2 x 2 blocks of 8 bytes, 32 in all, and a single DXT5
  // texel still takes a full block of 16.
  struct Case {
    uint32_t format, width, height, bytes;
  } cases[] = {{kFormat9A8R8G8B8, 8, 2, 64}, {kFormat9R5G6B5, 3, 3, 18}, {kFormat9A8, 5, 1, 5},
               {kFormat9Dxt1, 5, 5, 32},     {kFormat9Dxt5, 1, 1, 16},   {kFormat9A8L8, 2, 2, 8}};
  for (const Case& c : cases) EXPECT_EQ(GetTextureLevelSize(c.format, c.width, c.height), c.bytes) << c.format;
  // The four levels take 64 + 16 + 8 + 4 bytes; a side that has reached 1 stays 1 while the other
  // goes on halving. In the volume below the depth halves too, so 4 x 4 x 4 is followed by 2 x 2 x
  // 2.
  EXPECT_EQ(GetTextureChainSize(8, 2, 1, 4, kFormat9A8R8G8B8), 92u);  // 8x2, 4x1, 2x1, 1x1
  EXPECT_EQ(GetTextureChainSize(4, 4, 4, 3, kFormat9A8), 64u + 8u + 1u);
}

TEST_F(PCTextureFormatsTest, ADeviceAcceptingEverythingSubstitutesNothingAndCopiesBytes) {
  ScopedPick pick;
  // (A8 alone is still replaced: by A8L8, which such a device serves for every kind.)
  for (uint32_t format : {kFormat9R5G6B5, kFormat9A1R5G5B5, kFormat9A4R4G4B4, kFormat9Dxt1, kFormat9Dxt5,
                          kFormat9A8R8G8B8}) {
    EXPECT_EQ(GetTextureFormatInfo(format).substitute, nullptr) << format;
    // Compares addresses: without a substitute the target is the format's own table record, not an
    // equal copy.
    EXPECT_EQ(&GetTextureTargetFormat(format, kTextureKindsAll), &GetTextureFormatInfo(format));
  }
  ScopedTexture texture(kResourceType9Texture, 2, 2, 1, kFormat9A8R8G8B8);
  const std::vector<uint8_t> data = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  // The arguments after the data are the offset in the level, the byte count, width, height,
  // depth, level and face. Format and target agree here, so the 16 bytes arrive unchanged.
  EXPECT_EQ(WriteTextureLevel(data.data(), 0, 16, 2, 2, 1, 0, 0, texture.texture, kFormat9A8R8G8B8), kOk);
  EXPECT_EQ(texture.Bytes(), data);
}

TEST_F(PCTextureFormatsTest, VolumesWithout8888AreMadeAs4444AndTheirTexelsConverted) {
  // Refused for volumes alone, so the same source format must give a different target for each
  // texture kind.
  Refuse(kFormat9A8R8G8B8, {kResourceType9VolumeTexture});
  ScopedPick pick;
  EXPECT_EQ(GetTextureTargetFormat(kFormat9A8R8G8B8, kTextureKindVolume).format, kFormat9A4R4G4B4);
  EXPECT_EQ(GetTextureTargetFormat(kFormat9A8R8G8B8, kTextureKind2D).format, kFormat9A8R8G8B8);
  ScopedTexture volume(kResourceType9VolumeTexture, 1, 1, 2, kFormat9A4R4G4B4);
  // Two slices of one texel each. The write is told the source format, 8888, while the texture was
  // made in the substitute, 4444; the mismatch is what triggers the conversion.
  const uint32_t texels[2] = {0xFF804020u, 0x10F0A030u};
  EXPECT_EQ(WriteTextureLevel(reinterpret_cast<const uint8_t*>(texels), 0, 8, 1, 1, 2, 0, 0, volume.texture,
                              kFormat9A8R8G8B8),
            kOk);
  // The second slice starts at the texture's slice pitch, which need not equal the two bytes its
  // texel takes.
  const uint32_t slicePitch = volume.texture->GetSlicePitch(0);
  // The 8-to-4-bit factor 3855 truncates: 0xFF becomes 14, 0x80 7, 0x40 3, 0x20 1.
  EXPECT_EQ(volume.Texel16(0), 0xE731);
  // Each channel is cut down separately: 0x10 becomes 0, 0xF0 14, 0xA0 9 and 0x30 2. Rounding to
  // nearest would give 1 for the alpha, so this also pins the truncation.
  EXPECT_EQ(volume.Texel16(slicePitch), 0x0E92);
}

TEST_F(PCTextureFormatsTest, A8BecomesA8L8WithWhiteLuminance) {
  ScopedPick pick;  // A8L8 is served for every kind
  EXPECT_EQ(GetTextureTargetFormat(kFormat9A8, kTextureKindsAll).format, kFormat9A8L8);
  ScopedTexture texture(kResourceType9Texture, 2, 1, 1, kFormat9A8L8);
  // One source byte becomes two: the alpha goes to the high byte and the low, luminance byte is
  // filled with 0xFF, so 0x12 turns into 0x12FF.
  const uint8_t alphas[2] = {0x12, 0xFE};
  EXPECT_EQ(WriteTextureLevel(alphas, 0, 2, 2, 1, 1, 0, 0, texture.texture, kFormat9A8), kOk);
  EXPECT_EQ(texture.Texel16(0), 0x12FF);
  EXPECT_EQ(texture.Texel16(2), 0xFEFF);
}

TEST_F(PCTextureFormatsTest, WhiteConvertsThroughTruncatedScales) {
  Refuse(kFormat9R5G6B5, kAllTypes);
  Refuse(kFormat9A1R5G5B5, kAllTypes);
  Refuse(kFormat9A4R4G4B4, {kResourceType9Texture});
  ScopedPick pick;
  const PCTextureFormatInfo& rgb565 = GetTextureFormatInfo(kFormat9R5G6B5);
  ASSERT_NE(rgb565.substitute, nullptr);
  EXPECT_EQ(rgb565.substitute->format, kFormat9A8R8G8B8);
  // Scales are 16.16 fixed point, 255 x 65536 divided by the channel's largest value and cut to an
  // integer: by 31 for five bits, 63 for six and 15 for four. Only the last divides evenly.
  EXPECT_EQ(rgb565.redScale, 539086u);
  EXPECT_EQ(rgb565.greenScale, 265264u);
  EXPECT_EQ(GetTextureFormatInfo(kFormat9A4R4G4B4).redScale, 1114112u);
  const uint16_t white = 0xFFFF;
  uint32_t converted = 0;
  ConvertTexels(&converted, &white, 1, kFormat9R5G6B5, kFormat9A8R8G8B8);
  // The lost fraction shows: 31 x 539086 is just below 255 x 65536, so the shift yields 254, and
  // green ends the same way. 565 has no alpha, which comes out as 0xFF.
  EXPECT_EQ(converted, 0xFFFEFEFEu);
  ConvertTexels(&converted, &white, 1, kFormat9A4R4G4B4, kFormat9A8R8G8B8);
  // 15 x 1114112 is exactly 255 x 65536, so four-bit white stays full white.
  EXPECT_EQ(converted, 0xFFFFFFFFu);
}

TEST_F(PCTextureFormatsTest, ThePickIsUndoneByTheLastReleaseAndRunsAgain) {
  Refuse(kFormat9Dxt1, {kResourceType9CubeTexture});
  {
    // Two picks are held at once, and both must be released before the table goes back to having
    // no substitute for DXT1.
    ScopedPick first;
    ScopedPick second;
    EXPECT_EQ(GetTextureTargetFormat(kFormat9Dxt1, kTextureKindCube).format, kFormat9A1R5G5B5);
  }
  EXPECT_EQ(GetTextureFormatInfo(kFormat9Dxt1).substitute, nullptr);
  // Dropping the old refusal plays the part of a different device. A table that kept its earlier
  // result would still substitute DXT1 here.
  GetD3DSystem().adapters[0].refusedFormats9.clear();
  Refuse(kFormat9Dxt5, {kResourceType9Texture});
  ScopedPick again;
  EXPECT_EQ(GetTextureFormatInfo(kFormat9Dxt1).substitute, nullptr) << "the new device accepts DXT1";
  EXPECT_EQ(GetTextureTargetFormat(kFormat9Dxt5, kTextureKind2D).format, kFormat9A8R8G8B8);
  // This gives up the pick that the scope above holds, so the next call is the surplus one.
  ReleaseTextureFormats();
  ReleaseTextureFormats();  // more releases than picks: nothing breaks
  PickTextureFormats();     // balances the scope's release
}

TEST_F(PCTextureFormatsTest, NoSubstituteForAMissingFormatIsFatal) {
  Refuse(kFormat9R5G6B5, {kResourceType9Texture});
  // With these three refused for 2D textures as well, no candidate for 565 is left.
  for (uint32_t candidate : {kFormat9A1R5G5B5, kFormat9A8R8G8B8, kFormat9A4R4G4B4}) Refuse(candidate, {kResourceType9Texture});
  // A death test runs its statement in a child process, so this pick does not count in the parent
  // and needs no release.
  EXPECT_DEATH(PickTextureFormats(), "No texture-format available to pick for 0565 input!");
  uint8_t texel = 0;
  // A compressed format has no single texel to convert; its blocks go through
  // DecodeCompressedBlocks instead.
  EXPECT_DEATH(ConvertTexels(&texel, &texel, 1, kFormat9Dxt1, kFormat9A8R8G8B8), "Unknown texture-format!");
}

// A DXT1 block: end points, then sixteen 2-bit indices (texel 0 lowest).
std::vector<uint8_t> Dxt1Block(uint16_t c0, uint16_t c1, uint32_t indices) {
  // The format stores both end points and the indices low byte first. The order of c0 and c1
  // matters beyond that, because comparing them selects the three- or four-colour palette.
  return {static_cast<uint8_t>(c0),      static_cast<uint8_t>(c0 >> 8),  static_cast<uint8_t>(c1),
          static_cast<uint8_t>(c1 >> 8), static_cast<uint8_t>(indices),  static_cast<uint8_t>(indices >> 8),
          static_cast<uint8_t>(indices >> 16), static_cast<uint8_t>(indices >> 24)};
}

TEST_F(PCTextureFormatsTest, Dxt1WithThreeColoursDecodesInto1555) {
  // c0 <= c1: index 2 is the average, index 3 transparent black.
  const uint16_t red = 0xF800;
  // Blue as a number, 0x001F, is below red, 0xF800; passing it first therefore selects the
  // three-colour palette.
  const uint16_t blue = 0x001F;
  const std::vector<uint8_t> block = Dxt1Block(blue, red, 0b11100100);  // texels 0..3: indices 0, 1, 2, 3
  // Filled with 0xAA so that transparent black, which is 0x0000, is seen to be written and not
  // just left over.
  std::vector<uint8_t> out(4 * 4 * 2, 0xAA);
  // The 8 in the destination is its row pitch, four texels of two bytes; the earlier 8 is the size
  // of the one source block.
  DecodeCompressedBlocks(block.data(), 0, 8, 4, 4, kFormat9A1R5G5B5, {out.data(), out.size(), 8}, kFormat9Dxt1);
  auto texel = [&](size_t i) { return static_cast<uint16_t>(out[i * 2] | out[i * 2 + 1] << 8); };
  EXPECT_EQ(texel(0), 0x801F);  // blue, opaque
  EXPECT_EQ(texel(1), 0xFC00);  // red, opaque
  // Half of 31 is cut to 15 in both red and blue, and the average stays opaque.
  EXPECT_EQ(texel(2), 0x8000 | 15 << 10 | 15);
  EXPECT_EQ(texel(3), 0x0000);
}

TEST_F(PCTextureFormatsTest, Dxt5AlphaPalettesAndDxt3ExplicitAlpha) {
  // DXT5: a0 = 255 > a1 = 0 gives eight steps; a0 = 0 <= a1 = 255 ends in 0 and 255.
  std::vector<uint8_t> block(16, 0);
  block[0] = 255;
  block[1] = 0;
  // Indices are three bits wide and cross byte borders. Texel 2 has its low two bits, 10, at the
  // top of this byte and its high bit, 0, in the next.
  block[2] = 0b10001000;  // texel 0 index 0, texel 1 index 1, texel 2 index 2 (low bits of the next byte)
  block[3] = 0b00000000;
  block[8] = 0xFF;  // white colour end points
  block[9] = 0xFF;
  block[10] = 0xFF;
  block[11] = 0xFF;
  std::vector<uint8_t> out(16 * 4, 0);
  DecodeCompressedBlocks(block.data(), 0, 16, 4, 4, kFormat9A8R8G8B8, {out.data(), out.size(), 16}, kFormat9Dxt5);
  EXPECT_EQ(out[3], 255);
  EXPECT_EQ(out[7], 0);
  // Index 2 is six parts a0 to one part a1; adding 3 before dividing by 7 rounds to nearest, so
  // 1533 / 7 gives 219.
  EXPECT_EQ(out[11], (6 * 255 + 0 + 3) / 7);
  // Blue 31 shifted left by three is 0xF8. The scaled conversion in ConvertTexels would give 0xFE,
  // so the two paths differ for white.
  EXPECT_EQ(out[0], 0xF8);  // colours are widened by shifting alone
  block[0] = 0;
  block[1] = 255;
  // With a0 not above a1 the last two palette entries are the constants 0 and 255. Reading from
  // the low bits, 110 is 6 and 111 is 7.
  block[2] = 0b00111110;  // texel 0 index 6, texel 1 index 7
  DecodeCompressedBlocks(block.data(), 0, 16, 4, 4, kFormat9A8R8G8B8, {out.data(), out.size(), 16}, kFormat9Dxt5);
  EXPECT_EQ(out[3], 0);
  EXPECT_EQ(out[7], 255);
  // DXT3: 4-bit alphas; x 16 in 8888, the top bit in 1555, as they are in 4444.
  std::vector<uint8_t> explicitBlock(16, 0);
  // The low nibble belongs to the first texel.
  explicitBlock[0] = 0x97;  // texel 0: 7, texel 1: 9
  DecodeCompressedBlocks(explicitBlock.data(), 0, 16, 4, 4, kFormat9A8R8G8B8, {out.data(), out.size(), 16}, kFormat9Dxt3);
  EXPECT_EQ(out[3], 7 * 16);
  EXPECT_EQ(out[7], 9 * 16);
  std::vector<uint8_t> narrow(16 * 2, 0);
  DecodeCompressedBlocks(explicitBlock.data(), 0, 16, 4, 4, kFormat9A1R5G5B5, {narrow.data(), narrow.size(), 8},
                         kFormat9Dxt3);
  // Each texel's high byte is at an odd index. Alpha 7 is 0111 and has no top bit, so it turns
  // transparent; 9 is 1001 and stays opaque.
  EXPECT_EQ(narrow[1] & 0x80, 0);
  EXPECT_EQ(narrow[3] & 0x80, 0x80);
  DecodeCompressedBlocks(explicitBlock.data(), 0, 16, 4, 4, kFormat9A4R4G4B4, {narrow.data(), narrow.size(), 8},
                         kFormat9Dxt3);
  EXPECT_EQ(narrow[1] >> 4, 7);
  EXPECT_EQ(narrow[3] >> 4, 9);
}

TEST_F(PCTextureFormatsTest, BlocksOfAnyRowWidthArePlacedByDivisionAndStayInside) {
  // 12 x 8 texels: three blocks per row. Block i is solid colour i + 1 (565 red steps).
  constexpr uint32_t kWidth = 12;
  constexpr uint32_t kHeight = 8;
  std::vector<uint8_t> data;
  for (uint16_t i = 0; i < 6; ++i) {
    // All indices are 0, so every texel takes the first end point, a red of i + 1.
    const std::vector<uint8_t> block = Dxt1Block(static_cast<uint16_t>((i + 1) << 11), 0, 0);
    data.insert(data.end(), block.begin(), block.end());
  }
  std::vector<uint8_t> out(kWidth * kHeight * 4, 0);
  DecodeCompressedBlocks(data.data(), 0, static_cast<uint32_t>(data.size()), kWidth, kHeight, kFormat9A8R8G8B8,
                         {out.data(), out.size(), kWidth * 4}, kFormat9Dxt1);
  for (uint32_t i = 0; i < 6; ++i) {
    // Looks at the last texel of each block, its lower right corner. Block 4 is second in the
    // second row, which gives x = 7 and y = 7; a row width taken for a power of two would miss it.
    const uint32_t x = (i % 3) * 4 + 3;
    const uint32_t y = (i / 3) * 4 + 3;
    EXPECT_EQ(out[(y * kWidth + x) * 4 + 2], (i + 1) << 3) << "block " << i;
  }
  // A 6 x 6 level: the edge blocks write only the texels inside it, and a short destination
  // takes what fits.
  std::vector<uint8_t> small(6 * 6 * 4 + 4, 0x55);
  DecodeCompressedBlocks(data.data(), 0, 32, 6, 6, kFormat9A8R8G8B8, {small.data(), 6 * 6 * 4, 24}, kFormat9Dxt1);
  EXPECT_EQ(small[6 * 6 * 4], 0x55) << "nothing past the destination";
  // Ten bytes are two whole 8888 texels and half of a third, far fewer than the level needs.
  std::vector<uint8_t> shortOut(10, 0);
  DecodeCompressedBlocks(data.data(), 0, 32, 6, 6, kFormat9A8R8G8B8, {shortOut.data(), shortOut.size(), 24}, kFormat9Dxt1);
  // A range starting inside a block decodes only the blocks it holds whole.
  std::vector<uint8_t> partial(kWidth * kHeight * 4, 0);
  // The range covers bytes 4 to 15 of the level: the tail of block 0, then all of block 1. The
  // pointer is advanced as well, because it addresses the piece and not the level.
  DecodeCompressedBlocks(data.data() + 4, 4, 12, kWidth, kHeight, kFormat9A8R8G8B8,
                         {partial.data(), partial.size(), kWidth * 4}, kFormat9Dxt1);
  EXPECT_EQ(partial[2], 0) << "block 0 was split";
  EXPECT_EQ(partial[4 * 4 + 2], 2 << 3) << "block 1 was whole";
}

TEST_F(PCTextureFormatsTest, PaddedRowsAreWrittenRowByRowAndClearedWhole) {
  // Set before the texture is made: a row of three 565 texels is 6 bytes and is padded to 16.
  GetD3DSystem().rowPitchAlignment9 = 16;
  ScopedPick pick;
  ScopedTexture texture(kResourceType9Texture, 3, 2, 1, kFormat9R5G6B5);
  ASSERT_EQ(texture.texture->GetRowPitch(0), 16u);
  const uint8_t data[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  // Two pieces: the first ends inside the first row, the second completes it and the next.
  EXPECT_EQ(WriteTextureLevel(data, 0, 4, 3, 2, 1, 0, 0, texture.texture, kFormat9R5G6B5), kOk);
  EXPECT_EQ(WriteTextureLevel(data + 4, 4, 8, 3, 2, 1, 0, 0, texture.texture, kFormat9R5G6B5), kOk);
  EXPECT_EQ(std::vector<uint8_t>(texture.Bytes().begin(), texture.Bytes().begin() + 6),
            std::vector<uint8_t>(data, data + 6));
  EXPECT_EQ(std::vector<uint8_t>(texture.Bytes().begin() + 16, texture.Bytes().begin() + 22),
            std::vector<uint8_t>(data + 6, data + 12));
  EXPECT_EQ(texture.Bytes()[6], 0) << "the padding stays";
  // Past the level: nothing is written outside it.
  EXPECT_EQ(WriteTextureLevel(data, 30, 12, 3, 2, 1, 0, 0, texture.texture, kFormat9R5G6B5), kOk);
  // A null source clears the level. All 32 bytes, two padded rows, must be zero afterwards.
  EXPECT_EQ(WriteTextureLevel(nullptr, 0, 0, 3, 2, 1, 0, 0, texture.texture, kFormat9R5G6B5), kOk);
  EXPECT_EQ(texture.Bytes(), std::vector<uint8_t>(32, 0));
}

TEST_F(PCTextureFormatsTest, CubeFacesAndAFailedLock) {
  ScopedPick pick;
  ScopedTexture cube(kResourceType9CubeTexture, 4, 4, 1, kFormat9Dxt1);
  const std::vector<uint8_t> block = Dxt1Block(0x1234, 0x5678, 0x9ABCDEF0);
  // Writes face 3 alone; face 2 is checked below to show that its neighbour is untouched.
  EXPECT_EQ(WriteTextureLevel(block.data(), 0, 8, 4, 4, 1, 0, 3, cube.texture, kFormat9Dxt1), kOk);
  EXPECT_EQ(cube.Bytes(3), block);
  EXPECT_EQ(cube.Bytes(2), std::vector<uint8_t>(8, 0));
  InjectFailure(CallKind::Map, kError9InvalidCall);
  const std::vector<uint8_t> other(8, 0x77);
  // The lock's own error code is handed back to the caller.
  EXPECT_EQ(WriteTextureLevel(other.data(), 0, 8, 4, 4, 1, 0, 3, cube.texture, kFormat9Dxt1), kError9InvalidCall);
  EXPECT_EQ(cube.Bytes(3), block) << "a failed lock writes nothing";
  EXPECT_EQ(WriteTextureLevel(other.data(), 0, 8, 4, 4, 1, 1, 3, cube.texture, kFormat9Dxt1), kError9InvalidCall)
      << "no such level";
}

}  // namespace
}  // namespace zyn
