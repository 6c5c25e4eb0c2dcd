/*
 * Runs the Flash UI's texture functions against a recording Direct3D 9 device and checks what
 * reaches it. The fixture resets the Direct3D system and applies settings to the device manager
 * before each test, so textures are made over a working device. One test maps a dynamic texture
 * and then takes the device away; the other sends alpha rectangles to a texture and reads the
 * result back. That second test looks at both the number of UpdateSurface calls and the bytes in
 * the level, since either alone could hide a wrong copy.
 */
#include "game/ui/flash/D3D9FlashTextures.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/render/dx9/PCDeviceManager.h"
#include "engine/render/dx9/PCTexture.h"
#include "platform/d3d/D3DSystem.h"
#include "platform/d3d/Formats9.h"
#include "platform/d3d/RecordingDevice9.h"

namespace zyn {
namespace {

namespace d3d = platform::d3d;

constexpr uint32_t kFlashGameWindow = 1;

class D3D9FlashTexturesTest : public ::testing::Test {
 protected:
  // A failed ASSERT here keeps the test body from running, so the tests can use manager_ without
  // checking it.
  void SetUp() override {
    d3d::ResetD3DSystem();
    manager_ = AcquirePCDeviceManager(RenderDeviceSettings{});
    ASSERT_NE(manager_, nullptr);
    ASSERT_TRUE(manager_->ApplySettings(kFlashGameWindow, RenderDeviceSettings{}));
  }
  // Textures are locals of the test bodies, so they are destroyed before the manager is released
  // here.
  void TearDown() override {
    ReleasePCDeviceManager();
    d3d::ResetD3DSystem();
  }
  static d3d::Texture9* D3D(PCTexture* texture) { return texture->GetDeviceTexture()->GetD3DTexture(); }

  PCDeviceManager* manager_ = nullptr;
};

TEST_F(D3D9FlashTexturesTest, DynamicTexturesAreMappedLevelByLevel) {
  std::unique_ptr<PCTexture> texture = MakeD3D9FlashTexture(manager_, 512, 512, d3d::kFormat9A8R8G8B8, 1);
  ASSERT_NE(D3D(texture.get()), nullptr);
  EXPECT_EQ(D3D(texture.get())->GetUsage(), d3d::kUsage9Dynamic);
  EXPECT_EQ(D3D(texture.get())->GetPool(), d3d::kPool9Default);
  EXPECT_EQ(D3D(texture.get())->GetLevelCount(), 1u) << "dynamic device textures hold one level";
  FlashLevelMap map{};
  ASSERT_TRUE(MapD3D9FlashLevel(texture.get(), 0, 300, 200, &map));
  EXPECT_EQ(map.width, 300u) << "the image size";
  EXPECT_EQ(map.height, 200u);
  EXPECT_NE(map.bits, nullptr);
  // The pitch covers a row of the whole 512-wide texture, at least 2048 bytes, while the image's
  // own row is 300 * 4 = 1200. A writer must step by pitch, not by the mapped width.
  EXPECT_GE(map.pitch, 512 * 4);
  EXPECT_TRUE(UnmapD3D9FlashLevel(texture.get(), 0));
  EXPECT_FALSE(MapD3D9FlashLevel(texture.get(), 1, 300, 200, &map)) << "no such level";
  manager_->ReleaseDevice(kD3D9StatusIdle);
  EXPECT_FALSE(MapD3D9FlashLevel(texture.get(), 0, 300, 200, &map)) << "no Direct3D texture";
  // A failed map also clears the pointer, so the address from the earlier map does not linger.
  EXPECT_EQ(map.bits, nullptr);
  EXPECT_FALSE(UnmapD3D9FlashLevel(texture.get(), 0));
}

TEST_F(D3D9FlashTexturesTest, AlphaRectanglesGoThroughStagingTilesAndStayInsideImageAndLevel) {
  std::unique_ptr<PCTexture> glyphs = MakeD3D9FlashTexture(manager_, 1024, 64, d3d::kFormat9A8L8, 0);
  ASSERT_NE(D3D(glyphs.get()), nullptr);
  constexpr uint32_t kWidth = 600, kHeight = 10;
  std::vector<uint8_t> alpha(kWidth * kHeight);
  // The pattern changes from texel to texel, so a copy shifted by a column or a row shows up.
  for (size_t i = 0; i < alpha.size(); ++i) alpha[i] = static_cast<uint8_t>(i * 7);
  const FlashAlphaImage image{alpha.data(), kWidth, kWidth, kHeight};
  // Each entry holds the destination corner, then the source rectangle, which starts at 0, 0 in
  // all three.
  const FlashUpdateRect rects[] = {
      {5, 3, 0, 0, 700, 10},      // wider than a tile; its right edge past the image is cut
      {1020, 60, 0, 0, 16, 16},   // past the level's corner: only 4 x 4 land
      {-1, 0, 0, 0, 4, 4},        // a destination off the level: skipped
  };
  const uint32_t updates = manager_->GetDevice()->CountCalls(d3d::Call9::UpdateSurface);
  ASSERT_TRUE(UpdateD3D9FlashAlphaRects(manager_, glyphs.get(), 0, rects, 3, image));
  EXPECT_EQ(manager_->GetDevice()->CountCalls(d3d::Call9::UpdateSurface), updates + 3) << "two tiles, then one";
  d3d::Surface9* level = nullptr;
  ASSERT_EQ(D3D(glyphs.get())->GetSurfaceLevel(0, &level), d3d::kOk);
  const uint32_t pitch = level->GetPitch();
  for (const uint32_t x : {0u, 511u, 512u, 599u}) {
    // Source row 2 lands on level row 3 + 2. An A8L8 texel is two bytes, luminance first and alpha
    // second; the update writes luminance as 255 and puts the image's value in alpha.
    const uint8_t* texel = level->GetBytes().data() + (3 + 2) * pitch + (5 + x) * 2;
    EXPECT_EQ(texel[0], 255) << x;
    EXPECT_EQ(texel[1], alpha[2 * kWidth + x]) << x;
  }
  EXPECT_EQ(level->GetBytes()[(3 + 2) * pitch + (5 + 600) * 2], 0) << "nothing past the image";
  // The level's last texel, 1023, 63, is 3, 3 from the corner 1020, 60, so it holds source texel
  // 3, 3. The + 1 picks the alpha byte.
  EXPECT_EQ(level->GetBytes()[63 * pitch + 1023 * 2 + 1], alpha[3 * kWidth + 3]);
  // GetSurfaceLevel handed out a reference of its own, which has to be given back.
  level->Release();

  std::unique_ptr<PCTexture> colour = MakeD3D9FlashTexture(manager_, 64, 64, d3d::kFormat9A8R8G8B8, 0);
  // For a format other than A8L8 the call still reports success, and the unchanged count below
  // shows that nothing was copied.
  EXPECT_TRUE(UpdateD3D9FlashAlphaRects(manager_, colour.get(), 0, rects, 1, image)) << "left alone";
  EXPECT_EQ(manager_->GetDevice()->CountCalls(d3d::Call9::UpdateSurface), updates + 3);
}

}  // namespace
}  // namespace zyn
