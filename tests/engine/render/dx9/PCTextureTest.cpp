/*
 * Tests the texture object that is fed from resource bytes, and the device textures below it,
 * against a recorded D3D system. A test builds a header with Header, puts counted texel bytes
 * behind it with Resource, and hands them to Fill with their offset in the resource. The texture
 * reads the header, makes its device texture and uploads the texels, which the tests then read
 * back level by level. Start has to run before a texture is made, as it creates the manager each
 * one is given.
 */
#include "engine/render/dx9/PCTexture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <numeric>
#include <vector>

#include "engine/render/dx9/PCDeviceCubeTexture.h"
#include "engine/render/dx9/PCDeviceManager.h"
#include "engine/render/dx9/PCDeviceTexture.h"
#include "engine/render/dx9/PCDeviceVolumeTexture.h"
#include "engine/render/dx9/PCTextureFormats.h"
#include "platform/d3d/D3DSystem.h"
#include "platform/d3d/Formats9.h"
#include "platform/d3d/RecordingTexture9.h"

namespace zyn {
namespace {

namespace d3d = platform::d3d;

// Gives a flat texture of depth 1 unless the flags say otherwise. Levels are stored less one, so
// pass at least 1: a 0 would wrap to 255. Fields not named here stay zero.
PCD9TextureHeader Header(uint32_t format, uint16_t width, uint16_t height, uint8_t levels, int32_t allowance = 0,
                         uint16_t flags = 0) {
  PCD9TextureHeader header{};
  header.magic = kPCD9Magic;
  header.formatCode = format;
  header.dropCount = allowance;
  header.width = width;
  header.height = height;
  header.depth = 1;
  header.unused1 = kBuiltHeaderMarker;
  header.levelCountMinusOne = static_cast<uint8_t>(levels - 1);
  header.flags = flags;
  return header;
}

// The header followed by `bytes` of texel data counting up.
std::vector<uint8_t> Resource(const PCD9TextureHeader& header, size_t bytes) {
  std::vector<uint8_t> data(sizeof(header) + bytes);
  std::memcpy(data.data(), &header, sizeof(header));
  // The count wraps after 255 to 0, so the pattern repeats every 256 bytes.
  std::iota(data.begin() + sizeof(header), data.end(), uint8_t{1});
  return data;
}

// The device is made by Start and not by SetUp, so that a test can choose its settings first. The
// 4096 limit is what the size tests below rely on.
class PCTextureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    d3d::ResetD3DSystem();
    d3d::GetD3DSystem().adapters[0].caps9.maxTextureWidth = 4096;
    d3d::GetD3DSystem().adapters[0].caps9.maxTextureHeight = 4096;
  }
  void Start(const RenderDeviceSettings& settings = RenderDeviceSettings{}) {
    manager_ = AcquirePCDeviceManager(settings);
    ASSERT_NE(manager_, nullptr);
    ASSERT_TRUE(manager_->ApplySettings(1, settings));
  }
  void TearDown() override {
    // A test that fails before Start has nothing to release.
    if (manager_ != nullptr) ReleasePCDeviceManager();
    d3d::ResetD3DSystem();
  }
  // Takes the device through a loss. The one failed reset makes the manager build a new device
  // instead of reviving the old one, and the status check confirms that this path ran.
  void Recreate() {
    d3d::GetD3DSystem().deviceLost = true;
    d3d::GetD3DSystem().failedDeviceResets = 1;
    manager_->CheckDeviceLost();
    ASSERT_EQ(manager_->GetStatus(), kD3D9StatusCreated);
  }
  // Asks the D3D texture itself, so it shows the size really made and not the one requested.
  static d3d::LevelDescription9 Level(PCDeviceBaseTexture* texture, uint32_t level = 0) {
    d3d::LevelDescription9 description{};
    texture->GetD3DTexture()->GetLevelDescription(level, &description);
    return description;
  }

  PCDeviceManager* manager_ = nullptr;
};

TEST_F(PCTextureTest, TopLevelsAreLeftOutByQualityAllowanceAndTheSizeLimit) {
  RenderDeviceSettings settings;
  settings.textureQuality = 1;
  Start(settings);
  struct Case {
    const char* name;
    PCD9TextureHeader header;
    uint32_t skipped;
    uint32_t width;
    uint32_t levels;
  };
  // The skipped bytes are the sizes of the levels left out. A 2048 square in DXT1 is 512 x 512
  // blocks of 8, 2097152 bytes, and the next level a quarter of that. Allowance and quality add up
  // to two levels in the first case; with the limit flag the allowance of 1 is the most that goes.
  // The 8192 square has an allowance of 0 and still loses a level, because the device could not
  // hold it.
  const Case cases[] = {
      {"allowance 1 + quality 1", Header(d3d::kFormat9Dxt1, 2048, 2048, 12, 1), 2097152 + 524288, 512, 10},
      {"the allowance limits", Header(d3d::kFormat9Dxt1, 2048, 2048, 12, 1, kPCD9FlagDropLimit), 2097152, 1024, 11},
      {"not above 32 high", Header(d3d::kFormat9A8R8G8B8, 64, 32, 7, 3), 0, 64, 7},
      {"above 4096", Header(d3d::kFormat9Dxt1, 8192, 8192, 2, 0, kPCD9FlagDropLimit), 33554432, 4096, 1},
      {"a cube never", Header(d3d::kFormat9A8R8G8B8, 64, 64, 3, 2, kPCD9FlagCube), 0, 64, 3},
  };
  for (const Case& test : cases) {
    PCTexture texture(manager_);
    // The header alone is enough to settle the levels and create the device texture.
    texture.Fill(reinterpret_cast<const uint8_t*>(&test.header), sizeof(test.header), 0);
    ASSERT_NE(texture.GetDeviceTexture(), nullptr) << test.name;
    EXPECT_EQ(texture.GetSkipBytes(), test.skipped) << test.name;
    EXPECT_EQ(texture.GetWidth(), test.width) << test.name;
    // The texture's own header is rewritten to the levels that were kept.
    EXPECT_EQ(texture.GetHeader().levelCountMinusOne + 1u, test.levels) << test.name;
  }
}

TEST_F(PCTextureTest, PiecesThatSplitTheHeaderGiveTheSameTextureAndTheExtraBytesAreSkipped) {
  Start();
  const PCD9TextureHeader header = Header(d3d::kFormat9A8R8G8B8, 16, 16, 2, 0, kPCD9FlagExtraBytes);
  // The two levels take 1024 + 256 bytes.
  const uint32_t texels = GetTextureChainSize(16, 16, 1, 2, d3d::kFormat9A8R8G8B8);
  std::vector<uint8_t> data = Resource(header, kPCD9ExtraBytes + texels + 40);  // 40 bytes too many
  PCTexture whole(manager_);
  whole.Fill(data.data(), static_cast<uint32_t>(data.size()), 0);
  PCTexture pieces(manager_);
  // The pieces are 10, 18 and then 97 bytes long. The first two split the 28-byte header and end
  // exactly with it; later ones cut through the extra bytes and texels at odd places. The offset
  // moves on by the old length before the next is chosen.
  for (uint32_t offset = 0, piece = 10; offset < data.size(); offset += piece, piece = piece == 10 ? 18 : 97) {
    pieces.Fill(data.data() + offset, std::min<uint32_t>(piece, static_cast<uint32_t>(data.size()) - offset), offset);
  }
  for (PCTexture* texture : {&whole, &pieces}) {
    d3d::Texture9* d3dTexture = texture->GetDeviceTexture()->GetD3DTexture();
    ASSERT_NE(d3dTexture, nullptr);
    const std::vector<uint8_t>& level0 = d3dTexture->GetLevelBytes(0, 0);
    EXPECT_EQ(std::memcmp(level0.data(), data.data() + sizeof(header) + kPCD9ExtraBytes, 16 * 16 * 4), 0);
    const std::vector<uint8_t>& level1 = d3dTexture->GetLevelBytes(0, 1);
    // Level 1 follows the 1024 bytes of level 0 directly.
    EXPECT_EQ(std::memcmp(level1.data(), data.data() + sizeof(header) + kPCD9ExtraBytes + 1024, 8 * 8 * 4), 0);
  }
}

TEST_F(PCTextureTest, HeadersThatNameNoTextureAreRefusedAndTheirBytesIgnored) {
  Start();
  struct Case {
    const char* name;
    PCD9TextureHeader header;
  };
  PCD9TextureHeader volume = Header(d3d::kFormat9A8R8G8B8, 4, 4, 1, 0, kPCD9FlagVolume);
  // Header sets the depth to 1, so the bad value is put in by hand.
  volume.depth = 0;
  // A 4 x 4 texture has three levels at most: 4, 2 and 1. The float cube would need 4096 x 4096 x
  // 8 bytes for each of six faces, about 805 million. The DXT1 cube is far smaller in bytes but
  // has over 100 million texels, so a second limit catches it. The last case looks tiny until its
  // height is taken from its width.
  const Case cases[] = {
      {"zero width", Header(d3d::kFormat9A8R8G8B8, 0, 16, 1)},
      {"zero-depth volume", volume},
      {"more levels than the size allows", Header(d3d::kFormat9A8R8G8B8, 4, 4, 4)},
      {"a format without a level size", Header(12345, 16, 16, 1)},
      {"too large for a copy", Header(d3d::kFormat9A16B16G16R16F, 4096, 4096, 1, 0, kPCD9FlagCube)},
      {"too many texels", Header(d3d::kFormat9Dxt1, 4096, 4096, 1, 0, kPCD9FlagCube)},
      {"a cube is as high as it is wide", Header(d3d::kFormat9Dxt1, 8192, 1, 1, 0, kPCD9FlagCube)},
  };
  for (const Case& test : cases) {
    PCTexture texture(manager_);
    // Texel bytes follow each bad header, so ignoring them is tested together with the refusal.
    const std::vector<uint8_t> data = Resource(test.header, 4096);
    texture.Fill(data.data(), static_cast<uint32_t>(data.size()), 0);
    EXPECT_TRUE(texture.IsRefused()) << test.name;
    EXPECT_EQ(texture.GetDeviceTexture(), nullptr) << test.name;
    EXPECT_EQ(texture.GetWidth(), 0u) << test.name;
  }
  PCTexture texture(manager_);
  const std::vector<uint8_t> bad = Resource(Header(12345, 16, 16, 1), 0);
  texture.Fill(bad.data(), static_cast<uint32_t>(bad.size()), 0);
  const std::vector<uint8_t> good = Resource(Header(d3d::kFormat9A8R8G8B8, 4, 4, 1), 64);
  // Offset 0 lies inside the header, so the refusal is dropped and the new header read.
  texture.Fill(good.data(), static_cast<uint32_t>(good.size()), 0);
  EXPECT_FALSE(texture.IsRefused()) << "a piece inside the header starts over";
  EXPECT_EQ(texture.GetWidth(), 4u);
}

TEST_F(PCTextureTest, AWrongMagicIsFatal) {
  Start();
  PCD9TextureHeader header = Header(d3d::kFormat9A8R8G8B8, 4, 4, 1);
  header.magic = 0x12345678;
  PCTexture texture(manager_);
  // A wrong magic stops the program, unlike the refusals above, which leave a texture without a
  // device texture.
  EXPECT_DEATH(texture.Fill(reinterpret_cast<const uint8_t*>(&header), sizeof(header), 0),
               "Corrupt texture data passed into PCTexture constructor!");
}

TEST_F(PCTextureTest, SizesRoundToPowersOfTwoUnlessTargetsAndTargetsKeepTheirAspectUnderTheLimit) {
  RenderDeviceSettings settings;
  settings.disableNonPow2Textures = true;
  Start(settings);
  // With other sizes disabled, 100 and 60 go up to the next powers of two, 128 and 64.
  PCDeviceTexture managed(manager_, 100, 60, d3d::kFormat9A8R8G8B8, 1, kDeviceTextureManaged, 18, false);
  EXPECT_EQ(Level(&managed).width, 128u);
  EXPECT_EQ(Level(&managed).height, 64u);
  PCDeviceTexture target(manager_, 100, 60, 0, 1, kDeviceTextureRenderTarget, 18, false);
  EXPECT_EQ(Level(&target).width, 100u);
  EXPECT_EQ(Level(&target).height, 60u);
  EXPECT_EQ(target.GetActualFormat(), d3d::kFormat9A8R8G8B8) << "format 0: the adapter's target format";
  // The width must come down to 4096, and the height follows to keep the shape at four to one.
  PCDeviceTexture wide(manager_, 8192, 2048, d3d::kFormat9A8R8G8B8, 1, kDeviceTextureRenderTarget, 18, false);
  EXPECT_EQ(Level(&wide).width, 4096u);
  EXPECT_EQ(Level(&wide).height, 1024u);
  PCDeviceTexture floats(manager_, 4, 4, d3d::kFormat9A16B16G16R16F, 1, kDeviceTextureManaged, 18, false);
  EXPECT_EQ(floats.GetFilterLevel(), 0u) << "float formats are not filtered";
  EXPECT_EQ(managed.GetFilterLevel(), 18u);
}

TEST_F(PCTextureTest, ManagedAndCubeTexelsSurviveARecreation) {
  Start();
  const std::vector<uint8_t> flat = Resource(Header(d3d::kFormat9A8R8G8B8, 8, 8, 1), 8 * 8 * 4);
  PCTexture texture(manager_);
  texture.Fill(flat.data(), static_cast<uint32_t>(flat.size()), 0);
  const uint32_t cubeBytes = 4 * 4 * 4 * 6;
  // Six faces of 64 bytes each, one after the other behind the 28-byte header.
  const std::vector<uint8_t> cube = Resource(Header(d3d::kFormat9A8R8G8B8, 4, 4, 1, 0, kPCD9FlagCube), cubeBytes);
  PCTexture cubeTexture(manager_);
  cubeTexture.Fill(cube.data(), static_cast<uint32_t>(cube.size()), 0);
  ASSERT_NE(cubeTexture.GetDeviceTexture()->GetD3DTexture(), nullptr);
  // The first byte of face 5 shows that the faces were taken in file order. Its value, 65, differs
  // from face 4's, though faces 1 and 5 match because the pattern wraps.
  EXPECT_EQ(cubeTexture.GetDeviceTexture()->GetD3DTexture()->GetLevelBytes(5, 0)[0], cube[28 + 5 * 64]);

  Recreate();
  // Fetched again after the recreation, since the earlier D3D texture belonged to the old device.
  const std::vector<uint8_t>& level = texture.GetDeviceTexture()->GetD3DTexture()->GetLevelBytes(0, 0);
  EXPECT_EQ(std::memcmp(level.data(), flat.data() + 28, 8 * 8 * 4), 0) << "saved before the release, uploaded again";
  EXPECT_FALSE(static_cast<PCDeviceTexture*>(texture.GetDeviceTexture())->HasSystemCopy())
      << "an unsubstituted copy goes once uploaded";
  for (uint32_t face = 0; face < d3d::kCubeFaces9; ++face) {
    const std::vector<uint8_t>& bytes = cubeTexture.GetDeviceTexture()->GetD3DTexture()->GetLevelBytes(face, 0);
    EXPECT_EQ(std::memcmp(bytes.data(), cube.data() + 28 + face * 64, 64), 0) << "face " << face;
  }
}

TEST_F(PCTextureTest, EmptyTexturesTakeStagedDataAndClassThreeKeepsItsAddressBits) {
  Start();
  PCTexture texture(manager_);
  // The format is passed as 0, and the header then reports 8888.
  texture.CreateEmpty(4, 4, 1, 0, false);
  EXPECT_EQ(texture.GetHeader().formatCode, d3d::kFormat9A8R8G8B8);
  EXPECT_EQ(texture.GetFlags(), 3u);
  std::vector<uint8_t> texels(64);
  std::iota(texels.begin(), texels.end(), uint8_t{9});
  // The level needs 4 x 4 x 4 = 64 bytes. The first 40 are held back, and the other 24 complete it
  // and let it upload.
  texture.SetData(texels.data(), 40);
  EXPECT_EQ(texture.GetDeviceTexture()->GetD3DTexture()->GetLevelBytes(0, 0)[0], 0) << "not yet complete";
  texture.SetData(texels.data() + 40, 24);
  EXPECT_EQ(std::memcmp(texture.GetDeviceTexture()->GetD3DTexture()->GetLevelBytes(0, 0).data(), texels.data(), 64), 0);
  // The new bits replace the 3 that an empty texture starts with.
  texture.SetAddressBits(5);
  EXPECT_EQ(texture.GetFlags(), 5u);

  PCD9TextureHeader fixed = Header(d3d::kFormat9A8R8G8B8, 4, 4, 1, 0, 2);
  // This class keeps the address bits from its header, here 2, and ignores later changes.
  fixed.kind = kTextureClassFixedAddress;
  PCTexture kept(manager_);
  kept.Fill(reinterpret_cast<const uint8_t*>(&fixed), sizeof(fixed), 0);
  kept.SetAddressBits(5);
  EXPECT_EQ(kept.GetFlags(), 2u);
}

}  // namespace
}  // namespace zyn
