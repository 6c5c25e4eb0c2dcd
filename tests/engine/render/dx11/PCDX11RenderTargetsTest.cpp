/*
 * Checks how render targets, depth buffers and the buffer heap get, share and give back texture
 * memory, and which views they make from it at feature levels 10_0 and 11_0. The fixture makes a
 * 1280 by 720 device for a test and can replace it by one of another level. A recorder stands in
 * for the surface copies, so a test sees which textures a copy was asked for without anything
 * being drawn. Targets are locals of a test, so they go before the fixture's device does.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/render/dx11/PCDX11DeviceManager.h"
#include "engine/render/dx11/PCDX11RenderDevice.h"
#include "engine/render/dx11/textures/PCDX11DepthBuffer.h"
#include "engine/render/dx11/textures/PCDX11RenderImage.h"
#include "engine/render/dx11/textures/PCDX11RenderTargets.h"
#include "engine/render/dx11/textures/PCDX11RenderTexture.h"
#include "engine/render/dx11/textures/PCDX11SurfaceCopies.h"
#include "engine/render/dx11/textures/PCDX11Texture.h"
#include "engine/render/dx11/textures/RenderBufferHeap.h"
#include "platform/d3d/D3DSystem.h"
#include "tests/engine/render/dx11/RenderDeviceOnFullHdTest.h"

namespace zyn {
namespace {

constexpr uint32_t kRgba = 28;
constexpr uint32_t kDepth24Stencil8 = 44;

// Takes copy requests in place of a drawing implementation and keeps the pointers in call order.
// The pairs are stored as the arguments come: a colour copy has its target first, a depth copy has
// its source first.
class RecordedCopies final : public IPCDX11SurfaceCopies {
 public:
  void CopyColor(PCDX11RenderDevice*, PCDX11RenderTexture* target, PCDX11BaseTexture* source) override {
    colorCopies.emplace_back(target, source);
  }
  void CopyDepth(PCDX11RenderDevice*, PCDX11RenderTexture* source, PCDX11RenderTexture* copy) override {
    depthCopies.emplace_back(source, copy);
  }
  std::vector<std::pair<PCDX11RenderTexture*, PCDX11BaseTexture*>> colorCopies;
  std::vector<std::pair<PCDX11RenderTexture*, PCDX11RenderTexture*>> depthCopies;
};

class PCDX11RenderTargetsTest : public RenderDeviceOnFullHdTest {
 protected:
  void SetUp() override {
    RenderDeviceOnFullHdTest::SetUp();
    Start(platform::d3d::kFeatureLevel11_0);
  }
  // Replaces the device by one on an adapter of the given level. The device is reset before its
  // manager, and the level is written before MakeDevice so that the new pair is made on the
  // changed adapter. Targets of the old device must be gone by then.
  void Start(uint32_t featureLevel) {
    device_.reset();
    manager_.reset();
    platform::d3d::GetD3DSystem().adapters[0].featureLevel = featureLevel;
    MakeDevice(1280, 720);
  }
  void RunFrame() { RunFrames(1); }

  RecordedCopies copies_;
  // Holds the address of copies_, so it has to be declared after it: members are destroyed in
  // reverse order, and the recorder then outlives this scope.
  ScopedPCDX11SurfaceCopies scopedCopies_{&copies_};
};

TEST_F(PCDX11RenderTargetsTest, RelativeTargetsOfOneShapeShareHeapMemoryFrameAfterFrame) {
  // With both flags the 50 and 50 are percentages of the output: half of 1280 by 720 is 640 by
  // 360.
  const uint32_t flags = kRenderTextureRelative | kRenderTextureRelativeToOutput;
  PCDX11DefaultRenderTarget first(50, 50, flags, 0, device_.get(), nullptr);
  PCDX11DefaultRenderTarget second(50, 50, flags, 0, device_.get(), nullptr);
  EXPECT_EQ(first.GetWidth(), 640);
  EXPECT_EQ(first.GetHeight(), 360);
  ASSERT_TRUE(device_->BeginFrame(0.0f));
  // Second is not asked for its resource in this frame, which is why one surface counts as used
  // although two targets exist.
  platform::d3d::Resource* memory = first.GetResource();
  ASSERT_NE(memory, nullptr);
  EXPECT_EQ(memory->Texture().width, 640u);
  EXPECT_EQ(memory->Texture().format, kRgba);
  EXPECT_EQ(memory->Texture().bindFlags, 40u) << "render target and shader resource";
  EXPECT_TRUE(first.GetTexture().IsRegistered());
  EXPECT_EQ(device_->GetSurfacesUsedCount(), 1u) << "once per frame";
  device_->EndFrame();
  device_->WaitForIdle();
  EXPECT_EQ(first.GetTexture().GetRenderBuffer(), nullptr) << "discarded after the frame was drawn";
  EXPECT_FALSE(first.GetTexture().IsRegistered());

  ASSERT_TRUE(device_->BeginFrame(0.0f));
  // The order of asking is turned round: second comes first and gets the buffer that was given
  // back, so first has to get another even though it held this one a frame ago.
  EXPECT_EQ(second.GetResource(), memory) << "the second reuses the first's buffer";
  EXPECT_NE(first.GetResource(), memory) << "while both are in use, two buffers";
  device_->EndFrame();
  device_->WaitForIdle();
  EXPECT_EQ(device_->GetRenderBufferHeap()->GetBufferCount(), 3u)
      << "the two targets' memory and that of the scene colour target every drawn frame resolves";
}

TEST_F(PCDX11RenderTargetsTest, KeptTexturesAreNeverRegistered) {
  PCDX11DefaultRenderTarget kept(64, 64, kRenderTextureKeep, 0, device_.get(), nullptr);
  ASSERT_TRUE(device_->BeginFrame(0.0f));
  ASSERT_NE(kept.GetTargetView(), nullptr);
  EXPECT_EQ(device_->GetSurfacesUsedCount(), 0u);
  device_->EndFrame();
  device_->WaitForIdle();
  EXPECT_NE(kept.GetTexture().GetRenderBuffer(), nullptr) << "kept past the frame";
}

TEST_F(PCDX11RenderTargetsTest, TargetFormatsComeFromTheirFlags) {
  struct Case {
    uint32_t flags;
    uint32_t format;
    uint32_t made;
  };
  // Format 10 is given in all three rows but reaches the texture only with
  // kRenderTargetGivenFormat. Without a flag the target is made with 28, and the half-float pair
  // flag makes it 34.
  for (const Case& test : {Case{0, 10, kRgba}, Case{kRenderTargetGivenFormat, 10, 10},
                           Case{kRenderTargetHalfFloatPair, 10, 34}}) {
    PCDX11DefaultRenderTarget target(16, 16, test.flags, test.format, device_.get(), nullptr);
    EXPECT_EQ(target.GetFormat(), test.made) << test.flags;
  }
}

TEST_F(PCDX11RenderTargetsTest, UnorderedAccessNeedsItsFlagAndFeatureLevel11) {
  {
    PCDX11DefaultRenderTarget target(16, 16, kRenderTextureUnorderedAccess, 0, device_.get(), nullptr);
    // 168 is the plain target's 40 plus 128, the D3D11 bind flag for unordered access.
    EXPECT_EQ(target.GetResource()->Texture().bindFlags, 168u);
    platform::d3d::View* access = target.GetTexture().GetUnorderedAccessView();
    ASSERT_NE(access, nullptr);
    EXPECT_EQ(access->Kind(), platform::d3d::ViewKind::UnorderedAccess);
    EXPECT_EQ(target.GetTexture().GetRenderBuffer()->accessView, access) << "kept with the buffer";

    PCDX11RenderTexture depth(16, 16, kRenderTextureUnorderedAccess, kRenderTextureDepth, device_.get());
    depth.SetFormat(kDepth24Stencil8);
    EXPECT_EQ(depth.GetUnorderedAccessView(), nullptr) << "R24G8_TYPELESS has none";
    depth.Discard();
  }  // the targets go before their device

  Start(platform::d3d::kFeatureLevel10_0);
  PCDX11DefaultRenderTarget level10(16, 16, kRenderTextureUnorderedAccess, 0, device_.get(), nullptr);
  EXPECT_EQ(level10.GetResource()->Texture().bindFlags, 40u);
}

TEST_F(PCDX11RenderTargetsTest, DepthTexturesHaveTheViewsOfTheirTypelessFormat) {
  struct Case {
    uint32_t typeless;
    uint32_t depthView;
    uint32_t readView;
    uint32_t stencilView;
  };
  // Each row is a typeless format and the formats its views must have; 0 stands for no stencil
  // view. Row 44 is the one with stencil: depth view 45, depth read as 46, stencil read as 47.
  for (const Case& test : {Case{39, 40, 41, 0}, Case{44, 45, 46, 47}, Case{53, 55, 56, 0}}) {
    PCDX11DepthBuffer depth(32, 32, 0, test.typeless, device_.get());
    PCDX11RenderTexture& texture = depth.GetDepthTexture();
    ASSERT_NE(texture.GetResource(), nullptr) << test.typeless;
    // 72 is 64 for depth-stencil plus 8 for shader resource, so the same memory can be drawn to
    // and read.
    EXPECT_EQ(texture.GetResource()->Texture().bindFlags, 72u);
    EXPECT_EQ(texture.GetTargetView()->Format(), test.depthView);
    EXPECT_EQ(texture.GetShaderResourceView()->Format(), test.readView);
    platform::d3d::View* stencil = texture.GetStencilShaderResourceView();
    EXPECT_EQ(stencil != nullptr ? stencil->Format() : 0u, test.stencilView);
    // D3D11 lets a depth texture stay bound for depth testing while a shader reads it only through
    // a read-only view.
    ASSERT_NE(texture.GetReadOnlyDepthView(), nullptr);
    EXPECT_NE(texture.GetReadOnlyDepthView(), texture.GetTargetView()) << "its own read-only view on 11_0";
    EXPECT_EQ(depth.GetRenderTexture(), &texture) << "read in place";
    depth.Discard();
  }
  EXPECT_TRUE(copies_.depthCopies.empty());
}

TEST_F(PCDX11RenderTargetsTest, BelowFeatureLevel11DepthIsReadThroughADrawnCopy) {
  Start(platform::d3d::kFeatureLevel10_0);
  PCDX11DepthBuffer depth(32, 32, 0, kDepth24Stencil8, device_.get());
  PCDX11RenderTexture& texture = depth.GetDepthTexture();
  EXPECT_EQ(texture.GetReadOnlyDepthView(), texture.GetTargetView()) << "no read-only view below 11_0";
  // Asking for the readable texture is what requests the copy. The recorder then holds one pair,
  // from the depth texture to a copy texture with memory of its own.
  RenderTexture* readable = depth.GetRenderTexture();
  EXPECT_EQ(readable, &depth.GetCopyTexture());
  ASSERT_EQ(copies_.depthCopies.size(), 1u);
  EXPECT_EQ(copies_.depthCopies[0].first, &texture);
  EXPECT_EQ(copies_.depthCopies[0].second, &depth.GetCopyTexture());
  EXPECT_NE(depth.GetCopyTexture().GetResource(), texture.GetResource());
  depth.Discard();
}

TEST_F(PCDX11RenderTargetsTest, ATargetWrappingATextureTakesItsSamplesAndKeepsItAcrossDiscards) {
  // The four samples are set in this description alone; the target below is not told of them and
  // must take them from the texture it wraps.
  platform::d3d::TextureDescription description{320, 200, 1, 1, kRgba, 4, platform::d3d::kUsageDefault, 40, 0, 0};
  platform::d3d::Resource* backBuffer = nullptr;
  ASSERT_EQ(manager_->GetDevice()->CreateTexture2D(description, nullptr, &backBuffer), platform::d3d::kOk);
  {
    PCDX11DefaultRenderTarget target(320, 200, kRenderTextureKeep, 0, device_.get(), backBuffer);
    EXPECT_TRUE(target.IsMultisampled());
    EXPECT_EQ(target.GetResource(), backBuffer);
    ASSERT_NE(target.GetTargetView(), nullptr);
    EXPECT_EQ(backBuffer->GetReferenceCount(), 4u) << "ours, the target's and its two views'";
    // Discard lets go of the two views, which takes the count from 4 to 2. The target's own
    // reference to the texture lasts until the target is destroyed, and that leaves the test's 1.
    target.Discard();
    EXPECT_EQ(backBuffer->GetReferenceCount(), 2u) << "views released, texture kept";
    EXPECT_EQ(target.GetResource(), backBuffer);
  }
  EXPECT_EQ(backBuffer->GetReferenceCount(), 1u);
  backBuffer->Release();
}

TEST_F(PCDX11RenderTargetsTest, CopyFromDrawsOnlyATextureWithAShaderView) {
  PCDX11DefaultRenderTarget target(16, 16, 0, 0, device_.get(), nullptr);
  PCDX11Texture refused(device_.get());
  PCD9TextureHeader header{};
  header.magic = kPCD9Magic;
  // The magic is right but the sides are zero, so the texture ends up without a shader view and
  // CopyFrom has nothing to draw.
  refused.Fill(reinterpret_cast<const uint8_t*>(&header), sizeof(header), 0);  // zero size: refused
  target.CopyFrom(&refused);
  EXPECT_TRUE(copies_.colorCopies.empty());
  PCDX11Texture dynamic(device_.get());
  dynamic.CreateDynamic(4, 4, 1, kDynamicFormatKindBgra, true);
  target.CopyFrom(&dynamic);
  ASSERT_EQ(copies_.colorCopies.size(), 1u);
  EXPECT_EQ(copies_.colorCopies[0].first, &target.GetTexture());
  target.Discard();
}

TEST_F(PCDX11RenderTargetsTest, ASubFrameTargetIsItsRectangleOrItsParentsSize) {
  PCDX11DefaultRenderTarget parent(200, 100, 0, 0, device_.get(), nullptr);
  PCDX11SubFrameRenderTarget part(&parent, 10, 20, 50, 40);
  EXPECT_EQ(part.GetWidth(), 50);
  EXPECT_EQ(part.GetX(), 10);
  EXPECT_EQ(part.GetRenderTexture(), parent.GetRenderTexture());
  // An empty rectangle stands for the whole parent, so the size is 200 by 100 and not 0 by 0.
  PCDX11SubFrameRenderTarget whole(&parent, 0, 0, 0, 0);
  EXPECT_EQ(whole.GetWidth(), 200);
  EXPECT_EQ(whole.GetHeight(), 100);
}

TEST_F(PCDX11RenderTargetsTest, TheHeapMatchesShapesExactlyAndTreatsZeroSidesAsOne) {
  RenderBufferHeap heap;
  // Zero sides become 1, so once released this buffer also answers the request for 1 by 1 below.
  PCDX11RenderBuffer* a = heap.Acquire(0, 0, kRgba, 1, kRenderTextureColor, false);
  EXPECT_EQ(a->width, 1u);
  heap.Release(a);
  EXPECT_EQ(heap.Acquire(1, 1, kRgba, 1, kRenderTextureColor, false), a);
  EXPECT_NE(heap.Acquire(1, 1, kRgba, 1, kRenderTextureColor, true), a) << "unordered access differs";
  EXPECT_NE(heap.Acquire(1, 1, kRgba, 4, kRenderTextureColor, false), a) << "samples differ";
  EXPECT_EQ(heap.GetBufferCount(), 3u);
}

TEST(PCDX11RenderImageTest, TheQuadIsMovedByHalfAPixelOfItsTarget) {
  PCDX11ImageVertex quad[4];
  // Corner 0.25, 0.5, size 0.5 by 0.25 and depth 0.75, on a target of 1000 by 500. Half a pixel is
  // 0.0005 across and 0.001 down, so the top left lands at 0.2495, 0.499. The texture coordinates
  // are not shifted.
  BuildImageQuad(0.25f, 0.5f, 0.5f, 0.25f, 0.75f, 0xFF00FF00u, 1000, 500, quad);
  const float left = 0.25f - 0.5f / 1000.0f;
  const float top = 0.5f - 0.5f / 500.0f;
  const float expected[4][4] = {
      {left, top, 0, 0}, {left + 0.5f, top, 1, 0}, {left + 0.5f, top + 0.25f, 1, 1}, {left, top + 0.25f, 0, 1}};
  for (int corner = 0; corner < 4; ++corner) {
    EXPECT_FLOAT_EQ(quad[corner].x, expected[corner][0]) << corner;
    EXPECT_FLOAT_EQ(quad[corner].y, expected[corner][1]) << corner;
    EXPECT_EQ(quad[corner].u, expected[corner][2]) << corner;
    EXPECT_EQ(quad[corner].v, expected[corner][3]) << corner;
    EXPECT_EQ(quad[corner].z, 0.75f);
    EXPECT_EQ(quad[corner].colour, 0xFF00FF00u);
  }
}

}  // namespace
}  // namespace zyn
