/*
 * Checks textures that are rewritten at run time, through a lock, write and unlock cycle over
 * several device textures. A procedural texture owns a dynamic texture that has one device texture
 * to write and one to show; Unlock makes the written one the shown one and moves on to the next.
 * The tests follow that exchange with two buffers, then with the ring of three used when dynamic
 * textures are disabled, and through device reset, recreation and release. The recorded Direct3D
 * system is global, so the fixture resets it around each test.
 */
#include "engine/render/dx9/textures/PCProceduralTexture.h"

#include <gtest/gtest.h>

#include "engine/render/dx9/PCDeviceManager.h"
#include "engine/render/dx9/device/PCRenderDevice.h"
#include "platform/d3d/D3DSystem.h"
#include "platform/d3d/Formats9.h"
#include "platform/d3d/RecordingTexture9.h"

namespace zyn {
namespace {

namespace d3d = platform::d3d;

constexpr uint32_t kProceduralGameWindow = 1;

// Tests call Start themselves instead of having the device made in SetUp, because the refused
// formats and the settings must be in place before the device exists.
class PCProceduralTextureTest : public ::testing::Test {
 protected:
  void SetUp() override { d3d::ResetD3DSystem(); }
  // The render device goes first and the manager after it. The manager is released here only if
  // Start acquired it, so that the acquire and the release stay paired.
  void TearDown() override {
    DestroyD3D9CommonRenderDevice();
    if (ownManager_) ReleasePCDeviceManager();
    d3d::ResetD3DSystem();
  }
  // The manager is acquired with the test's settings before the render device is created on top of
  // it. The checks are EXPECT rather than ASSERT because a GoogleTest ASSERT returns without a
  // value and cannot be used in a function that returns one.
  PCRenderDevice* Start(const RenderDeviceSettings& settings = RenderDeviceSettings{}) {
    EXPECT_NE(AcquirePCDeviceManager(settings), nullptr);
    ownManager_ = true;
    EXPECT_TRUE(GetPCDeviceManager()->ApplySettings(kProceduralGameWindow, settings));
    return static_cast<PCRenderDevice*>(CreateD3D9CommonRenderDevice(kProceduralGameWindow, 640, 480));
  }
  // A frame that ends at once; one the device refuses (no device) ends all the same.
  static void Frame(PCRenderDevice* device) {
    device->BeginFrame(0.016f);
    device->EndFrame();
  }
  bool ownManager_ = false;
};

TEST_F(PCProceduralTextureTest, FormatZeroIsA8R8G8B8AndAFormatTheAdapterCannotSampleIsRefused) {
  // Marks R16F as unusable for textures on this adapter, so the later request for it returns null
  // instead of a texture in another format.
  d3d::GetD3DSystem().adapters[0].refusedFormats9.push_back(
      {d3d::kFormat9R16F, d3d::kResourceType9Texture, 0});
  PCRenderDevice* device = Start();
  RenderResource* resource = device->CreateProceduralTexture(64, 32, 1, 0, 0);
  auto* texture = dynamic_cast<PCProceduralTexture*>(resource);
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->GetFormat(), d3d::kFormat9A8R8G8B8);
  EXPECT_EQ(texture->GetWidth(), 64);
  ASSERT_NE(texture->GetDynamicTexture(), nullptr);
  EXPECT_EQ(texture->GetDynamicTexture()->GetCount(), kProceduralBuffers);
  d3d::Texture9* shown = texture->GetDynamicTexture()->GetD3DTexture();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->GetUsage(), d3d::kUsage9Dynamic);
  EXPECT_EQ(shown->GetPool(), d3d::kPool9Default);
  EXPECT_EQ(device->CreateProceduralTexture(64, 32, 1, d3d::kFormat9R16F, 0), nullptr);
  // All eight bits are offered and the flags, created as 0, come out as 0x7: only the low three
  // bits are taken over.
  texture->SetAddressBits(0xFF);
  EXPECT_EQ(texture->GetFlags(), 0x7u);
  resource->Release();
  Frame(device);
}

TEST_F(PCProceduralTextureTest, EachUnlockShowsWhatWasWrittenAndWritesTheOtherBuffer) {
  PCRenderDevice* device = Start();
  auto* texture = static_cast<PCProceduralTexture*>(device->CreateProceduralTexture(16, 16, 2, 0, 0));
  ASSERT_NE(texture, nullptr);
  PCDynamicTexture* dynamic = texture->GetDynamicTexture();
  // Starts at -1 so that the 0 below proves that a failed GetLevel writes the pitch too.
  int32_t pitch = -1;
  EXPECT_EQ(texture->GetLevel(0, &pitch), nullptr) << "nothing locked";
  EXPECT_EQ(pitch, 0);
  PCDeviceTexture* written[3] = {};
  for (PCDeviceTexture*& each : written) {
    // Noted before the lock, since Unlock moves the current texture on. Three rounds give A, B, A:
    // the first and third match and the second differs.
    each = dynamic->GetCurrent();
    ASSERT_TRUE(texture->Lock());
    uint8_t* bits = texture->GetLevel(0, &pitch);
    ASSERT_NE(bits, nullptr);
    // A row holds 16 pixels of 4 bytes, 64 in all; a device may pad rows, so the pitch is a lower
    // bound and rows must be stepped by it, not by the width.
    EXPECT_GE(pitch, 16 * 4);
    EXPECT_EQ(texture->GetLevel(1, &pitch), nullptr) << "dynamic device textures hold one level";
    EXPECT_EQ(texture->GetLevel(5, &pitch), nullptr) << "past the level count";
    bits[0] = 0xAB;
    texture->Unlock();
    EXPECT_EQ(dynamic->GetShown(), each) << "what was written is shown";
    EXPECT_EQ(dynamic->GetShown()->GetD3DTexture()->GetLevelBytes(0, 0)[0], 0xAB);
  }
  EXPECT_NE(written[0], written[1]);
  EXPECT_EQ(written[0], written[2]) << "two buffers alternate";
  texture->Release();
  Frame(device);
}

TEST_F(PCProceduralTextureTest, WithoutDynamicTexturesARingOfThreeCyclesAndAResetRemakesIt) {
  RenderDeviceSettings settings;
  settings.disableDynamicTextures = true;
  PCRenderDevice* device = Start(settings);
  // A ring of its own, apart from the texture below, so that Advance can be called directly
  // without locking.
  PCDynamicTexture ring(GetPCDeviceManager(), 8, 8, d3d::kFormat9A8R8G8B8, kFilterBilinear, 0);
  ASSERT_EQ(ring.GetCount(), kDynamicTextureRing);
  PCDeviceTexture* first = ring.GetCurrent();
  EXPECT_NE(ring.GetShown(), first) << "the last one is shown first";
  ring.Advance();
  ring.Advance();
  ring.Advance();
  EXPECT_EQ(ring.GetCurrent(), first) << "three advances go round the ring";

  auto* texture = static_cast<PCProceduralTexture*>(device->CreateProceduralTexture(8, 8, 1, 0, 0));
  ASSERT_NE(texture, nullptr);
  // With 0 failed resets the lost device is reset; with 1 the first reset fails and the device has
  // to be created anew. Either way CheckDeviceLost must end with a working device, and the texture
  // must be lockable again without the test remaking it.
  for (const uint32_t failedResets : {0u, 1u}) {
    d3d::GetD3DSystem().deviceLost = true;
    d3d::GetD3DSystem().failedDeviceResets = failedResets;
    GetPCDeviceManager()->CheckDeviceLost();
    ASSERT_EQ(GetPCDeviceManager()->GetStatus(), kD3D9StatusCreated) << "failed resets " << failedResets;
    ASSERT_NE(texture->GetDynamicTexture(), nullptr);
    EXPECT_NE(texture->GetDynamicTexture()->GetD3DTexture(), nullptr);
    EXPECT_TRUE(texture->Lock());
    texture->Unlock();
  }
  // Releasing the device takes the dynamic texture away while the procedural texture lives on, so
  // Lock has to report failure to its caller, and releasing the texture must still work.
  GetPCDeviceManager()->ReleaseDevice(kD3D9StatusIdle);
  EXPECT_FALSE(texture->Lock()) << "no device: no dynamic texture";
  texture->Release();
  Frame(device);
}

}  // namespace
}  // namespace zyn
