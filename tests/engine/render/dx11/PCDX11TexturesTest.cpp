/*
 * Streams textures into a recording Direct3D 11 device that keeps the bytes and call counts the
 * checks read. Most tests build a PCD9 header, append numbered bytes, feed the stream in chunks to
 * a PCDX11Texture and then compare the made resource with the source by byte position. Dynamic
 * textures take another path: they are written from the CPU and uploaded while a frame runs. The
 * last test starts from packer source text, which holds writer and reader to one layout. A test
 * that needs another feature level or quality has to restart the device before it makes a texture.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "tests/engine/render/dx11/RenderDeviceOnFullHdTest.h"
#include "engine/render/dx11/PCD9TextureStream.h"
#include "engine/render/dx11/PCDX11DeviceManager.h"
#include "engine/render/dx11/PCDX11Formats.h"
#include "engine/render/dx11/PCDX11RenderDevice.h"
#include "engine/render/dx11/PCDX11TextureSizes.h"
#include "engine/render/dx11/textures/PCDX11DefaultTextures.h"
#include "engine/render/dx11/textures/PCDX11Texture.h"
#include "platform/d3d/D3DSystem.h"
#include "platform/d3d/InjectedFailures.h"
#include "platform/d3d/RecordingContext.h"
#include "tools/packer/PackToolConverters.h"
#include "tools/packer/textures/PCD9TextureWriter.h"

namespace zyn {
namespace {

using platform::d3d::ContextCall;
using platform::d3d::ContextOp;

constexpr uint32_t kRgbaTextureCode = 21;
constexpr uint32_t kMadeBgraFormat = 87;

class PCDX11TexturesTest : public RenderDeviceOnFullHdTest {
 protected:
  void SetUp() override {
    RenderDeviceOnFullHdTest::SetUp();
    Start(platform::d3d::kFeatureLevel11_0, 0);
  }
  // The device goes before its manager, and the adapter's feature level and the quality are set
  // before MakeDevice, so the new device is made under both. SetUp has already called this once; a
  // test calls it again only while it holds no texture of the old device.
  void Start(uint32_t featureLevel, int32_t quality) {
    device_.reset();
    manager_.reset();
    platform::d3d::GetD3DSystem().adapters[0].featureLevel = featureLevel;
    RenderDeviceSettings settings = Settings();
    settings.textureQuality = quality;
    MakeDevice(640, 480, settings);
  }
  void RunFrame() { RunFrames(1); }
  // `levels` is the true count, from 1 up, because the header stores one less: 11 is stored as 10,
  // and 0 would wrap to 255. Fields without a parameter, such as the depth, stay zero.
  static PCD9TextureHeader Header(uint16_t width, uint16_t height, uint8_t levels, uint32_t code = kRgbaTextureCode,
                                  int32_t drops = 0, uint16_t flags = 0, uint8_t kind = 0) {
    PCD9TextureHeader header{};
    header.magic = kPCD9Magic;
    header.formatCode = code;
    header.dropCount = drops;
    header.width = width;
    header.height = height;
    header.levelCountMinusOne = static_cast<uint8_t>(levels - 1);
    header.flags = flags;
    header.kind = kind;
    return header;
  }
  // The header, then `dataBytes` bytes each numbered by its place after the header.
  static std::vector<uint8_t> Data(const PCD9TextureHeader& header, size_t dataBytes) {
    std::vector<uint8_t> bytes(sizeof(header));
    memcpy(bytes.data(), &header, sizeof(header));
    // The factor 7 is odd, so 256 bytes in a row all differ before the pattern repeats. Place 5
    // holds 5 * 7 + 1 = 36. NumberedByte must keep the same formula.
    for (size_t i = 0; i < dataBytes; ++i) bytes.push_back(static_cast<uint8_t>(i * 7 + 1));
    return bytes;
  }
  // The offset given to Fill counts from the first header byte, not from the first texel. The last
  // piece may be shorter than `chunk`, and a `chunk` of 0 would never end the loop.
  static void Feed(PCDX11Texture& texture, const std::vector<uint8_t>& bytes, size_t chunk) {
    for (size_t offset = 0; offset < bytes.size(); offset += chunk) {
      const size_t length = std::min(chunk, bytes.size() - offset);
      texture.Fill(bytes.data() + offset, static_cast<uint32_t>(length), static_cast<uint32_t>(offset));
    }
  }
  static uint8_t NumberedByte(size_t place) { return static_cast<uint8_t>(place * 7 + 1); }
  /// Device textures made so far (the device's own defaults among them).
  uint32_t TexturesMade() const {
    return static_cast<uint32_t>(manager_->GetDevice()->GetCreationCount(platform::d3d::CallKind::CreateTexture));
  }

};

TEST_F(PCDX11TexturesTest, AStreamedTextureBecomesAnImmutableTextureOfItsLevels) {
  // A level count byte of 10 for 64 x 64 keeps 7 levels.
  const PCD9TextureHeader header = Header(64, 64, 11);
  // Seven levels from 64 x 64 down to 1 x 1 hold 5461 texels, 21844 bytes at 4 bytes each. The
  // smallest levels are far shorter than a chunk of 1000, so one Fill call carries bytes of
  // several levels.
  const uint64_t bytes = TextureDataSize(64, 64, 0, 7, kMadeBgraFormat);
  PCDX11Texture texture(device_.get());
  Feed(texture, Data(header, bytes), 1000);
  platform::d3d::Resource* made = texture.GetResource();
  ASSERT_NE(made, nullptr);
  EXPECT_FALSE(texture.IsRefused());
  const platform::d3d::TextureDescription& description = made->Texture();
  EXPECT_EQ(description.width, 64u);
  EXPECT_EQ(description.mipLevels, 7u);
  EXPECT_EQ(description.arraySize, 1u);
  EXPECT_EQ(description.format, kMadeBgraFormat) << "R8G8B8A8 data is made as B8G8R8A8";
  EXPECT_EQ(description.usage, platform::d3d::kUsageImmutable);
  EXPECT_EQ(description.bindFlags, platform::d3d::kBindShaderResource);
  EXPECT_EQ(description.miscFlags, 0u);
  EXPECT_EQ(texture.GetWidth(), 64);
  const std::vector<uint8_t>& level0 = made->GetSubresource(0)->bytes;
  const std::vector<uint8_t>& level6 = made->GetSubresource(6)->bytes;
  ASSERT_EQ(level0.size(), 64u * 64u * 4u);
  EXPECT_EQ(level0[5], NumberedByte(5));
  ASSERT_EQ(level6.size(), 4u);
  EXPECT_EQ(level6[0], NumberedByte(bytes - 4));
  platform::d3d::View* view = texture.GetShaderResourceView();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->GetResource(), made);
  EXPECT_EQ(texture.GetShaderResourceView(), view) << "made once";
}

TEST_F(PCDX11TexturesTest, TextureQualityAndTheDropLimitCutTopLevels) {
  struct Case {
    int32_t quality;
    int32_t drops;
    uint16_t flags;
    uint32_t width;
    uint32_t levels;
  };
  // The first row loses three levels, 2048 down to 256, matching its dropCount of 2 plus the
  // quality of 1, and 9 of 12 remain. With the limit flag the quality adds nothing: one level
  // goes, as dropCount says, leaving 1024 and 11 levels.
  for (const Case& test : {Case{1, 2, 0, 256, 9}, Case{1, 1, kPCD9FlagDropLimit, 1024, 11}}) {
    Start(platform::d3d::kFeatureLevel11_0, test.quality);
    const PCD9TextureHeader header = Header(2048, 2048, 12, FourCC("DXT1"), test.drops, test.flags);
    // The largest levels come first in the data, so the skipped bytes are the sum of the cut
    // levels: 2097152 + 524288 + 131072 = 2752512 for the first row, 2097152 for the second.
    const uint64_t dropped = TextureDataSize(2048, 2048, 0, 12 - test.levels, kFormatBC1);
    PCDX11Texture texture(device_.get());
    Feed(texture, Data(header, dropped + TextureDataSize(test.width, test.width, 0, test.levels, kFormatBC1)),
         1 << 20);
    platform::d3d::Resource* made = texture.GetResource();
    ASSERT_NE(made, nullptr) << test.width;
    EXPECT_EQ(made->Texture().width, test.width);
    EXPECT_EQ(made->Texture().mipLevels, test.levels);
    EXPECT_EQ(texture.GetDroppedBytes(), dropped);
    EXPECT_EQ(made->GetSubresource(0)->bytes[0], NumberedByte(dropped)) << "the dropped levels are skipped";
  }
}

TEST_F(PCDX11TexturesTest, TheSizeLimitOfFeatureLevel10IsHalfThatOf11) {
  Start(platform::d3d::kFeatureLevel10_0, 0);
  // Neither the quality nor dropCount asks for a cut here. The width of 16384 is over the 8192
  // that feature level 10 allows, so level 0, 524288 bytes of BC1, is skipped and 8192 x 32
  // becomes the top.
  const PCD9TextureHeader header = Header(16384, 64, 2, FourCC("DXT1"));
  const uint64_t top = TextureLevelSize(kFormatBC1, 16384, 64);
  PCDX11Texture texture(device_.get());
  Feed(texture, Data(header, top + TextureLevelSize(kFormatBC1, 8192, 32)), 1 << 20);
  ASSERT_NE(texture.GetResource(), nullptr);
  EXPECT_EQ(texture.GetResource()->Texture().width, 8192u);
  EXPECT_EQ(texture.GetDroppedBytes(), top);
}

TEST_F(PCDX11TexturesTest, ACubeKeepsItsSixFacesAndIsNeverDroppedByQuality) {
  Start(platform::d3d::kFeatureLevel11_0, 2);
  // The quality of 2 and the dropCount of 1 would both shorten a plain texture, yet the cube has
  // to come out at its full 64.
  const PCD9TextureHeader header = Header(64, 64, 2, kRgbaTextureCode, 1, kPCD9FlagCube, kTextureKindCube);
  const uint32_t level0 = 64 * 64 * 4;
  const uint32_t level1 = 32 * 32 * 4;
  PCDX11Texture texture(device_.get());
  Feed(texture, Data(header, 6 * (level0 + level1)), 4096);
  platform::d3d::Resource* made = texture.GetResource();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->Texture().width, 64u);
  EXPECT_EQ(made->Texture().arraySize, 6u);
  EXPECT_EQ(made->Texture().miscFlags, 4u) << "a cube";
  // The data holds level 0 of every face, then level 1 of every face; the device face by face.
  EXPECT_EQ(made->GetSubresource(2)->bytes[0], NumberedByte(level0)) << "face 1, level 0";
  // Device subresources are numbered level + face * levels, so with two levels face 1 owns 2 and
  // 3. In the data its level 1 lies behind six blocks of level 0 and one of level 1: 6 * 16384 +
  // 4096 = 102400.
  EXPECT_EQ(made->GetSubresource(3)->bytes[0], NumberedByte(6 * level0 + level1)) << "face 1, level 1";
  EXPECT_EQ(texture.GetKind(), kTextureKindCube);
}

TEST_F(PCDX11TexturesTest, TheDeviceMakesItsFiveDefaultTexturesOfOneTexelEach) {
  struct Case {
    PCDX11DefaultTexture which;
    uint8_t kind;
    std::vector<std::vector<uint8_t>> faces;  // texel bytes in memory order
  };
  // The number of faces in a row also sets the expected array size and cube flag below, so six
  // faces mean a cube. Faces 3 to 5 of the cube repeat faces 0 to 2.
  const Case cases[] = {
      {kDefaultWhite, 0, {{255, 255, 255, 255}}},
      {kDefaultTransparentBlack, 0, {{0, 0, 0, 0}}},
      {kDefaultFlatNormal, 0, {{255, 128, 128, 128}}},
      {kDefaultCube,
       kTextureKindCube,
       {{255, 0, 0, 128}, {255, 0, 128, 0}, {255, 128, 0, 0}, {255, 0, 0, 128}, {255, 0, 128, 0}, {255, 128, 0, 0}}},
      {kDefaultWhiteKindOne, 1, {{255, 255, 255, 255}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.which);
    PCDX11Texture* texture = device_->GetDefaultTexture(c.which);
    ASSERT_NE(texture, nullptr);
    EXPECT_FALSE(texture->IsCreatePending()) << "waited for at construction";
    EXPECT_EQ(texture->GetKind(), c.kind);
    platform::d3d::Resource* made = texture->GetResource();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Texture().width, 1u);
    EXPECT_EQ(made->Texture().height, 1u);
    EXPECT_EQ(made->Texture().mipLevels, 1u);
    EXPECT_EQ(made->Texture().format, 28u);
    EXPECT_EQ(made->Texture().usage, platform::d3d::kUsageImmutable);
    EXPECT_EQ(made->Texture().arraySize, c.faces.size());
    EXPECT_EQ(made->Texture().miscFlags, c.faces.size() == 6 ? 4u : 0u);
    for (uint32_t face = 0; face < c.faces.size(); ++face) {
      ASSERT_NE(made->GetSubresource(face), nullptr);
      const std::vector<uint8_t>& bytes = made->GetSubresource(face)->bytes;
      ASSERT_GE(bytes.size(), 4u);
      EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 4), c.faces[face]) << "face " << face;
    }
  }
}

TEST_F(PCDX11TexturesTest, AVolumeTextureIsMadeWithItsSlices) {
  const PCD9TextureHeader header = Header(8, 8, 1, kRgbaTextureCode, 0, kPCD9FlagVolume, kTextureKindVolume);
  PCD9TextureHeader withDepth = header;
  // Header leaves the depth at zero, so it is set on a copy. The field holds one less than the
  // slice count: 3 stands for four slices of 8 * 8 * 4 = 256 bytes, and the last one starts at
  // byte 768.
  withDepth.depth = 3;
  PCDX11Texture texture(device_.get());
  Feed(texture, Data(withDepth, 4 * 8 * 8 * 4), 256);
  platform::d3d::Resource* made = texture.GetResource();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->Kind(), platform::d3d::ResourceKind::Texture3D);
  EXPECT_EQ(made->Depth(), 4u);
  EXPECT_EQ(made->GetSubresource(0)->bytes[3 * 256], NumberedByte(3 * 256)) << "the last slice";
}

TEST_F(PCDX11TexturesTest, AHeaderThatCannotBeMadeIsRefusedAndItsUsersDrawNothing) {
  const uint32_t before = TexturesMade();
  // A zero width and a format code of 999 are both turned down from the header. The unchanged
  // creation count shows that the device was not asked for a texture.
  for (const PCD9TextureHeader& header : {Header(0, 64, 1), Header(64, 64, 1, 999)}) {
    PCDX11Texture texture(device_.get());
    Feed(texture, Data(header, 64 * 64 * 4), 512);
    EXPECT_TRUE(texture.IsRefused());
    EXPECT_EQ(texture.GetResource(), nullptr);
    EXPECT_EQ(texture.GetShaderResourceView(), nullptr);
  }
  EXPECT_EQ(TexturesMade(), before);
}

TEST_F(PCDX11TexturesTest, NewHeaderBytesStartAMadeTextureAgain) {
  const uint32_t before = TexturesMade();
  PCDX11Texture texture(device_.get());
  Feed(texture, Data(Header(8, 8, 1), 8 * 8 * 4), 64);
  platform::d3d::Resource* first = texture.GetResource();
  ASSERT_NE(first, nullptr);
  // The offset of 40 marks this piece as lying past the header, whatever its bytes are; the
  // restart below comes from a piece at offset 0. The temporary vector lives until the call
  // returns.
  texture.Fill(Data(Header(8, 8, 1), 0).data() + 4, 4, 40);  // past the header: ignored
  EXPECT_EQ(texture.GetResource(), first);
  Feed(texture, Data(Header(16, 16, 1), 16 * 16 * 4), 64);
  ASSERT_NE(texture.GetResource(), nullptr);
  EXPECT_EQ(texture.GetResource()->Texture().width, 16u);
  EXPECT_EQ(TexturesMade(), before + 2);
}

TEST_F(PCDX11TexturesTest, ADynamicTextureIsWrittenThenUploadedByADeferredUpdate) {
  PCDX11Texture texture(device_.get());
  texture.CreateDynamic(4, 4, 1, kDynamicFormatKindBgra, true);
  platform::d3d::Resource* made = texture.GetResource();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->Texture().usage, platform::d3d::kUsageDynamic);
  EXPECT_EQ(made->Texture().cpuAccessFlags, platform::d3d::kCpuAccessWrite);
  EXPECT_EQ(made->Texture().format, kMadeBgraFormat);
  std::vector<uint8_t> pixels(64);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i + 1);
  // Writes follow on from each other: 40 bytes, then the 24 that still fit into 4 * 4 * 4 = 64.
  // The clipping also keeps the second read inside `pixels`, which has only 24 bytes left.
  texture.WriteData(pixels.data(), 40);
  texture.WriteData(pixels.data() + 40, 100);  // clipped to the block
  EXPECT_TRUE(texture.NeedsUpdate());
  ASSERT_NE(texture.GetShaderResourceView(), nullptr);  // the CPU copy is filled first
  EXPECT_FALSE(texture.NeedsUpdate());
  // A drawn frame maps buffers of its own (light data, resolve constants, the screen quad).
  uint32_t maps = manager_->GetImmediateContext()->GetCallCount(ContextOp::Map);
  RunFrame();
  // The first frame includes the upload's own Map, hence the - 1. If the count goes from 10 to 14,
  // perFrame is 3 and `maps` becomes 14; the second frame must then end at 17, and a repeated
  // upload would make it 18.
  const uint32_t perFrame = manager_->GetImmediateContext()->GetCallCount(ContextOp::Map) - maps - 1;
  maps += perFrame + 1;
  RunFrame();
  EXPECT_EQ(manager_->GetImmediateContext()->GetCallCount(ContextOp::Map), maps + perFrame) << "uploaded once";
  EXPECT_EQ(made->GetSubresource(0)->bytes, pixels);
}

TEST_F(PCDX11TexturesTest, AFailedLevelMapWritesNothingForThatLevel) {
  PCDX11Texture texture(device_.get());
  texture.CreateDynamic(4, 4, 1, kDynamicFormatKindBgra, false);
  std::vector<uint8_t> pixels(64, 9);
  texture.WriteData(pixels.data(), 0);
  texture.UploadData();
  // Set this late because the deferred upload does its Map only while the frame runs. The expected
  // zeros are the texture's content from before the upload.
  platform::d3d::InjectFailure(platform::d3d::CallKind::Map, platform::d3d::kErrorInvalidArg);
  RunFrame();
  EXPECT_EQ(texture.GetResource()->GetSubresource(0)->bytes, std::vector<uint8_t>(64, 0));
}

TEST_F(PCDX11TexturesTest, PackedTextureSourcesAreReadAsTheyAreWritten) {
  struct Case {
    const char* source;
    uint32_t width;
    uint32_t levels;
    uint32_t faces;
    uint32_t depth;
  };
  // Without a levels line the count follows the shorter side: 32 x 16 gives 5 levels, ending at 2
  // x 1. `volume 3` gives four slices, as the header field does. The last row has 9 levels and
  // loses 2 to its drops, leaving 64 and 7; the quality is 0 here, so the source alone causes the
  // cut.
  for (const Case& test : {Case{"size 32 16\nformat DXT5\nextra\n", 32, 5, 1, 1},
                           Case{"# a sky\nsize 16 16\nformat code 21\nlevels 2\ncube\npattern fill 9\n", 16, 2, 6, 1},
                           Case{"size 8 8\nformat code 21\nlevels 1\nvolume 3\n", 8, 1, 1, 4},
                           Case{"size 256 256\nformat DXT1\ndrops 2\ndroplimit\n", 64, 7, 1, 1}}) {
    std::vector<uint8_t> bytes;
    std::string error;
    const std::string text = test.source;
    ASSERT_TRUE(packer::ConvertSource("sky.texture.txt", std::vector<uint8_t>(text.begin(), text.end()), &bytes,
                                      &error))
        << error;
    PCDX11Texture texture(device_.get());
    Feed(texture, bytes, 333);
    platform::d3d::Resource* made = texture.GetResource();
    ASSERT_NE(made, nullptr) << test.source;
    EXPECT_EQ(made->Texture().width, test.width) << test.source;
    EXPECT_EQ(made->Texture().mipLevels, test.levels) << test.source;
    EXPECT_EQ(made->Texture().arraySize, test.faces) << test.source;
    EXPECT_EQ(made->Depth(), test.depth) << test.source;
  }
  std::vector<uint8_t> bytes;
  std::string error;
  // The bad format stands on the second line, and the error has to name the file and that line.
  const std::string broken = "size 16 16\nformat DXT9\n";
  EXPECT_FALSE(packer::ConvertSource("bad.texture.txt", std::vector<uint8_t>(broken.begin(), broken.end()), &bytes,
                                     &error));
  EXPECT_EQ(error, "bad.texture.txt:2: format DXT1..DXT5 or code N");
}

}  // namespace
}  // namespace zyn
