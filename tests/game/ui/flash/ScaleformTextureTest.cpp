/*
 * Checks how Flash textures wrap engine textures, from bare handles up to the texels in Direct3D
 * 11 level data. An image request arrives as a URL, a decoded image or a file name, and a
 * successful one ends in an ImageInfo that carries an image, a ScaleformTexture or neither. The
 * texture reaches its engine texture through a reference-counted handle, which textures of the
 * same engine texture share through a static registry. The earlier tests need just an unattached
 * ScaleformRenderer; the fixture attaches one to a device. Kit objects are reference counted, so
 * the tests release what they create, and the order of those releases is part of what is checked.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/core/Crc32.h"
#include "engine/render/dx11/textures/PCDX11Texture.h"
#include "engine/render/null/NullRenderDevice.h"
#include "game/ui/flash/CustomImageCreator.h"
#include "game/ui/flash/CustomImageLoader.h"
#include "game/ui/flash/FxPlayerFileOpenerFromDRM.h"
#include "game/ui/flash/ScaleformManager.h"
#include "game/ui/flash/ScaleformRenderer.h"
#include "game/ui/flash/ScaleformTexture.h"
#include "tests/engine/render/dx11/RenderDeviceOnFullHdTest.h"

namespace zyn {
namespace {

// Engine texture that the Flash code did not create. It lives on the test's stack, so a handle to
// it must not own or delete it.
class ForeignTexture final : public RenderTexture {
 public:
  int32_t GetWidth() const override { return 32; }
  int32_t GetHeight() const override { return 16; }
};

TEST(ScaleformTextureHandleTest, KitTexturesOfOneEngineTextureShareOneHandle) {
  ForeignTexture engineTexture;
  ScaleformRenderer renderer;
  // The registry is static and may already hold entries, so its size is compared with this
  // starting value and not with an absolute number.
  const uint32_t before = ScaleformTextureHandle::RegistrySize();
  flashkit::ImageInfo* first = ScaleformTexture::MakeImage(&renderer, &engineTexture, 32, 16);
  flashkit::ImageInfo* second = ScaleformTexture::MakeImage(&renderer, &engineTexture, 32, 16);
  auto* a = static_cast<ScaleformTexture*>(first->GetTexture());
  auto* b = static_cast<ScaleformTexture*>(second->GetTexture());
  ASSERT_EQ(a->GetHandle(), b->GetHandle());
  EXPECT_EQ(a->GetHandle()->RefCount(), 3) << "the registry and both textures";
  EXPECT_EQ(a->GetEngineTexture(), &engineTexture);
  EXPECT_FALSE(a->GetHandle()->IsOwned());
  EXPECT_EQ(ScaleformTextureHandle::RegistrySize(), before + 1);
  EXPECT_EQ(ScaleformTexture::First(), b) << "newest first";
  EXPECT_EQ(b->Next(), a);
  // Destroying the first texture drops two references at once, its own and the registry's, so the
  // count falls from 3 to 1. The handle itself survives because the second texture still holds it.
  first->Release();
  EXPECT_EQ(ScaleformTextureHandle::RegistrySize(), before) << "a destroyed texture takes its registry entry";
  EXPECT_EQ(b->GetHandle()->RefCount(), 1);
  second->Release();
  // The release has destroyed b, so its address is compared but never dereferenced.
  EXPECT_NE(ScaleformTexture::First(), b);
}

TEST(CustomImageLoaderTest, ReadsTextureIdsOfImgUrlsOnly) {
  const struct {
    const char* url;
    bool handled;
    uint32_t id;
  } cases[] = {{"img://#42", true, 42}, {"img://42", true, 42}, {"img://", true, 0},   {"img://7x", true, 7},
               {"image://42", false, 0}, {"IMG://42", false, 0}, {nullptr, false, 0}};
  for (const auto& c : cases) {
    // Reset for each case, so an id parsed from the previous row cannot carry over.
    uint32_t id = 0;
    EXPECT_EQ(CustomImageLoader::TextureIdOfUrl(c.url, &id), c.handled) << (c.url ? c.url : "null");
    if (c.handled) {
      EXPECT_EQ(id, c.id) << c.url;
    }
  }
  ScaleformRenderer renderer;
  CustomImageLoader loader(&renderer);
  EXPECT_EQ(loader.LoadImage("img://#42"), nullptr) << "no such texture resource";
  EXPECT_EQ(loader.LoadImage("image://42"), nullptr);
}

TEST(CustomImageCreatorTest, BaseNamesDropTheSchemeFoldersAndExtension) {
  // The name starts after the last backslash, or after the scheme if there is no folder, and ends
  // at the last '.', so "ui\a.b.dds" keeps the inner dot and gives "a.b".
  const struct {
    const char* name;
    const char* base;
  } cases[] = {{"file://ui\\icons\\medal.png", "medal"},
               {"medal.png", "medal"},
               {"medal", "medal"},  // no '.': to the end
               {"ui\\a.b.dds", "a.b"},
               {"file://", "file://"},  // not longer than the scheme
               {"file://x.png", "x"}};
  for (const auto& c : cases) {
    char out[CustomImageCreator::kMaxBaseName + 1];
    CustomImageCreator::BaseNameOf(c.name, out);
    EXPECT_STREQ(out, c.base) << c.name;
  }
  // Longer than the buffer can hold: the name is cut to kMaxBaseName characters, and the extra
  // byte in the array leaves room for the terminator.
  const std::string longName(400, 'n');
  char out[CustomImageCreator::kMaxBaseName + 1];
  CustomImageCreator::BaseNameOf(longName.c_str(), out);
  EXPECT_EQ(std::strlen(out), CustomImageCreator::kMaxBaseName);
}

TEST(CustomImageCreatorTest, MakesImagesOfEachKind) {
  ScaleformRenderer renderer;
  auto* opener = new FxPlayerFileOpenerFromDRM(GetScaleformManager());
  auto* creator = new CustomImageCreator(1, opener, &renderer);
  // The creator takes a reference of its own besides the one the test holds from construction.
  EXPECT_EQ(opener->RefCount(), 2);
  // A 4x2 RGBA image has a pitch of 4 * 4 = 16 bytes. Its data may be null here because the image
  // is handed on by pointer and its pixels are not read.
  const flashkit::Image decoded{flashkit::kImageRGBA, 4, 2, 16, nullptr};
  flashkit::ImageCreateInfo info;
  info.kind = flashkit::ImageCreateInfo::kFromImage;
  info.image = &decoded;
  flashkit::ImageInfo* image = creator->CreateImage(info);
  // The very same pointer comes back, not a copy, so the decoded image has to outlive the
  // ImageInfo.
  EXPECT_EQ(image->GetImage(), &decoded);
  EXPECT_EQ(image->GetWidth(), 4u);
  EXPECT_EQ(image->GetTexture(), nullptr);
  image->Release();

  // Clears the image pointer and kind left from the previous request before the file fields are
  // filled in.
  info = {};
  info.kind = flashkit::ImageCreateInfo::kFromFile;
  info.fileName = "file://ui\\icons\\medal.png";
  info.width = 24;
  info.height = 12;
  image = creator->CreateImage(info);
  ASSERT_NE(image->GetTexture(), nullptr);
  // With no engine texture to measure, the size is the one given in the request.
  EXPECT_EQ(image->GetWidth(), 24u);
  EXPECT_EQ(static_cast<ScaleformTexture*>(image->GetTexture())->GetEngineTexture(), nullptr)
      << "a name the opener's table lacks shows no texture";
  // The lookup goes by the CRC of the base name, 5 characters without scheme, folders or
  // extension. A failed lookup still leaves its key in the table.
  EXPECT_EQ(opener->NameTable().count(Crc32("medal", 5)), 1u) << "the key is inserted";
  image->Release();

  info = {};
  // A kind that is neither of the two above still yields an ImageInfo, so callers get an object to
  // release, but it carries no image and no texture.
  info.kind = 5;
  image = creator->CreateImage(info);
  EXPECT_EQ(image->GetTexture(), nullptr);
  EXPECT_EQ(image->GetImage(), nullptr);
  image->Release();
  creator->Release();
  // Destroying the creator gives back its reference, which leaves the test's own to release last.
  EXPECT_EQ(opener->RefCount(), 1);
  opener->Release();
}

// Flash textures on the Direct3D 11 recording device.
constexpr uint32_t kBgraFormat = 87;  // B8G8R8A8_UNORM

// Runs the renderer against a 640x480 device. Set-up creates the device before attaching the
// renderer to it, and tear-down goes in reverse, so the renderer shuts down before the base
// fixture cleans up.
class ScaleformDeviceTextureTest : public RenderDeviceOnFullHdTest {
 protected:
  void SetUp() override {
    RenderDeviceOnFullHdTest::SetUp();
    MakeDevice(640, 480);
    renderer_.Attach(device_.get(), false);
  }
  void TearDown() override {
    renderer_.Shutdown();
    RenderDeviceOnFullHdTest::TearDown();
  }
  // Gives null both when the texture has no engine texture and when that texture is not a Direct3D
  // 11 one.
  static PCDX11Texture* DeviceTexture(ScaleformTexture* texture) {
    return dynamic_cast<PCDX11Texture*>(texture->GetEngineTexture());
  }

  ScaleformRenderer renderer_;
};

TEST_F(ScaleformDeviceTextureTest, ImagesArePaddedIntoPowerOfTwoTextures) {
  constexpr uint32_t kWidth = 100, kHeight = 60;
  std::vector<uint8_t> pixels(kWidth * kHeight * 3);
  // Steps of 7 make the three channels of a pixel differ, so a swapped channel shows. A row is 300
  // bytes and 300 * 7 leaves 52 modulo 256, so neighbouring rows differ as well and a wrong row
  // pitch shows too.
  for (uint32_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 7);
  const flashkit::Image image{flashkit::kImageRGB, kWidth, kHeight, kWidth * 3, pixels.data()};
  ScaleformTexture* texture = renderer_.CreateTexture();
  ASSERT_TRUE(texture->InitTexture(&image, 0));
  EXPECT_EQ(texture->GetImageWidth(), kWidth);
  PCDX11Texture* engine = DeviceTexture(texture);
  ASSERT_NE(engine, nullptr);
  // Each side is rounded up to a power of two by itself, 100 to 128 and 60 to 64, while the image
  // width reported above stays 100.
  EXPECT_EQ(engine->GetTextureWidth(), 128u);
  EXPECT_EQ(engine->GetTextureHeight(), 64u);
  EXPECT_TRUE(texture->GetHandle()->IsOwned());
  engine->UploadData();
  const uint8_t* level = engine->GetLevelData(0);
  ASSERT_NE(level, nullptr);
  const uint32_t pitch = engine->GetLevel(0).rowPitch;
  // Row 1 depends on the pitch being honoured, and row 59 with column 99 is the last pixel of the
  // image.
  for (uint32_t y : {0u, 1u, 59u}) {
    for (uint32_t x : {0u, 99u}) {
      const uint8_t* src = pixels.data() + (y * kWidth + x) * 3;
      const uint8_t* texel = level + y * pitch + x * 4;
      // The source is packed RGB and the texel is four bytes in BGRA order, so red and blue change
      // places and the absent alpha becomes opaque.
      EXPECT_EQ(texel[0], src[2]) << x << "," << y;
      EXPECT_EQ(texel[1], src[1]);
      EXPECT_EQ(texel[2], src[0]);
      EXPECT_EQ(texel[3], 255);
    }
    // Column 100 is the first texel beyond the image. Its alpha would be 255 if pixels of the next
    // row had been written there.
    EXPECT_EQ(level[y * pitch + 100 * 4 + 3], 0) << "the row is padded, not run on into the next";
  }
  EXPECT_FALSE(texture->InitTexture(nullptr, 0));
  texture->Release();
}

TEST_F(ScaleformDeviceTextureTest, DynamicTexturesMapTheirFirstLevelAndUpdateAlphaRectangles) {
  ScaleformTexture* glyphs = renderer_.CreateTexture();
  // The last argument is the usage and the third the format. An unsupported value in either makes
  // the call fail, yet the same texture can still be initialised afterwards.
  EXPECT_FALSE(glyphs->InitDynamicTexture(64, 64, flashkit::kImageA8, 0, 7)) << "no engine texture from an integer";
  EXPECT_FALSE(glyphs->InitDynamicTexture(64, 64, 3, 0, ScaleformTexture::kUsageRenderTexture));
  ASSERT_TRUE(glyphs->InitDynamicTexture(64, 64, flashkit::kImageA8, 0, ScaleformTexture::kUsageRenderTexture));
  EXPECT_TRUE(glyphs->IsDynamic());
  EXPECT_EQ(glyphs->GetDeviceFormat(), ScaleformTexture::kFormatA8);
  EXPECT_EQ(DeviceTexture(glyphs)->GetFormat(), ScaleformTexture::kFormatA8) << "one byte a texel, as updates write";
  flashkit::TextureMap map;
  ASSERT_EQ(glyphs->Map(0, &map), 1u);
  EXPECT_EQ(map.width, 64u);
  EXPECT_EQ(map.pitch, 64u);
  ASSERT_NE(map.data, nullptr);
  const uint8_t source[4 * 2] = {1, 2, 3, 4, 5, 6, 7, 8};
  const flashkit::Image alpha{flashkit::kImageA8, 4, 2, 4, source};
  // A rectangle is destination x and y, source x and y, then width and height. The first one
  // copies 3x2 bytes from column 1 of the source to (10, 20), so row 20 receives 2, 3, 4 and row
  // 21 receives 6, 7, 8.
  const flashkit::UpdateRect rects[] = {{10, 20, 1, 0, 3, 2}, {60, 0, 0, 0, 4, 1} /* past the row: skipped */};
  // Updates while the level is mapped, so the result can be read through the mapped pointer.
  glyphs->Update(0, rects, 2, &alpha);
  EXPECT_EQ(map.data[20 * map.pitch + 10], 2);
  EXPECT_EQ(map.data[20 * map.pitch + 11], 3);
  EXPECT_EQ(map.data[21 * map.pitch + 10], 6);
  EXPECT_TRUE(glyphs->Unmap(0));

  ScaleformTexture* colour = renderer_.CreateTexture();
  ASSERT_TRUE(colour->InitDynamicTexture(8, 8, flashkit::kImageRGBA, 0, ScaleformTexture::kUsageRenderTexture));
  EXPECT_EQ(DeviceTexture(colour)->GetFormat(), kBgraFormat);
  ASSERT_EQ(colour->Map(0, &map), 1u);
  EXPECT_EQ(map.pitch, 8u * 4);
  const std::vector<uint8_t> before(map.data, map.data + map.pitch * 8);
  const flashkit::Image rgba{flashkit::kImageRGBA, 4, 2, 16, source};
  colour->Update(0, rects, 1, &rgba);
  EXPECT_EQ(std::vector<uint8_t>(map.data, map.data + map.pitch * 8), before) << "RGBA textures are not updated";

  // The usage decides the format as well: RGBA became BGRA above with kUsageRenderTexture but
  // stays RGBA with kUsageDeviceTexture. A8 is the same for both.
  struct {
    uint32_t format;
    uint32_t deviceFormat;
  } const owned[] = {{flashkit::kImageA8, ScaleformTexture::kFormatA8}, {flashkit::kImageRGBA, ScaleformTexture::kFormatRGBA8}};
  for (const auto& c : owned) {
    ScaleformTexture* own = renderer_.CreateTexture();
    ASSERT_TRUE(own->InitDynamicTexture(16, 16, c.format, 2, ScaleformTexture::kUsageDeviceTexture));
    EXPECT_EQ(DeviceTexture(own)->GetFormat(), c.deviceFormat) << "a texture of its own takes the device format";
    EXPECT_EQ(DeviceTexture(own)->GetLevels(), 3u) << "mip levels + 1";
    own->Release();
  }

  struct CountingHandler final : flashkit::TextureChangeHandler {
    void OnChange(flashkit::Texture*, uint32_t) override { ++changes; }
    int changes = 0;
  } handler;
  // One handler serves both textures, so a total of 1 proves that just the dynamic one was
  // notified. It is a local that outlives them, since both are released before the test returns.
  glyphs->AddChangeHandler(&handler);
  ScaleformTexture* still = renderer_.CreateTexture();
  still->AddChangeHandler(&handler);  // not dynamic: left alone
  ScaleformTexture::RefreshDynamicTextures();
  EXPECT_EQ(handler.changes, 1);
  still->Release();
  colour->Release();
  glyphs->Release();
}

}  // namespace
}  // namespace zyn
