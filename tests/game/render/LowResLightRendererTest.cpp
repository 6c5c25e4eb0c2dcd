// The low-resolution light buffers: made only in the depth post-process pass and only when a
// light pass has draws, the half-resolution buffer at the source's integer halves (high
// precision where the device can blend into it), each pass drawn with its channel and blend
// state, the full-size separate buffer for separate-buffer lights; and the co-lighting
// composite reading both buffers.
#include "game/render/lights/LowResLightRenderer.h"

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "engine/render/device/RenderMode.h"
#include "engine/render/null/NullRenderSurface.h"
#include "engine/render/passes/RenderDrawable.h"
#include "game/render/lights/CoLightingRenderer.h"
#include "game/render/screen/SSAORender.h"
#include "tests/game/render/QuadRecordingDevice.h"
#include "tests/game/render/ScopedDeviceSettings.h"
#include "tests/game/render/ScreenPassFixture.h"

namespace low_res_light_renderer_test {

using zyn::CoLightingRenderer;
using zyn::LowResLightRenderer;
using zyn::ScreenRenderMgr;

// Draws nothing: the tests need a light pass to hold a drawable, not to produce pixels.
class MarkerDrawable final : public zyn::IRenderDrawable {
 public:
  void Draw(uint32_t, zyn::IRenderDrawable*) override {}
};

// The queued drawables by what they do.
std::vector<std::string> Kinds(const std::vector<zyn::IRenderDrawable*>& drawables, size_t from) {
  // Matched as substrings, because the text returned by typeid is up to the compiler and may carry
  // namespaces or mangling around the class name.
  const char* kinds[] = {"SetColorWriteMode", "SetBlendMode", "ExecuteRenderPasses"};
  std::vector<std::string> out;
  for (size_t i = from; i < drawables.size(); ++i) {
    // Dereferencing the pointer gives the dynamic type of the queued drawable, since the interface
    // is polymorphic.
    const std::string name = typeid(*drawables[i]).name();
    // A drawable of an unexpected type stays in the list as "other", so it breaks the comparison
    // instead of vanishing from it.
    std::string kind = "other";
    for (const char* k : kinds)
      if (name.find(k) != std::string::npos) {
        kind = k;
        break;
      }
    out.push_back(kind);
  }
  return out;
}

class LowResLightRendererTest : public ::test::ScreenPassFixtureOn<::test::QuadRecordingDevice> {
 protected:
  // Both sizes are odd on purpose: 1281 and 721 halve to 640 and 360 only when the division rounds
  // down.
  static constexpr int32_t kSourceWidth = 1281;
  static constexpr int32_t kSourceHeight = 721;

  LowResLightRendererTest() {
    zyn::CreateLightPasses();
    renderer_ = static_cast<LowResLightRenderer*>(manager.GetEffect(ScreenRenderMgr::kLowResLightSlot));
    // The light passes exist before the scene opens, so its lists hold them.
    device.EndScene();
    zyn::SceneViewDesc view = zyn::test::PerspectiveView(1.0f, 1000.0f);
    // All 32 bits are set, so the view's mask leaves out no pass that a test offers a light to.
    view.passMask = 0xFFFFFFFFu;
    device.BeginScene(&view, device.CreateRenderTarget(kSourceWidth, kSourceHeight, 0x11, 0), nullptr, 0, 0, 0);
    // Update begins the frame for the renderer and drops the buffers it held, so each test starts
    // with none.
    renderer_->Update(0.0f, settings, 0, manager);
  }

  // Turns a pass index into its mask bit, so pass 5 becomes 32. The index must lie between 0 and
  // 31, as a negative shift is undefined. The same marker serves every pass, since only its
  // presence matters.
  void Offer(int32_t pass) { device.GetCurrentScene()->AddDrawable(&light_, 1u << pass, false); }
  void RenderDepth() { renderer_->Render(0.0f, settings, 0, manager, ScreenRenderMgr::GetDepthPassMask()); }
  // Exposes the size, flags and format that the null device's surfaces record. A null pointer
  // stays null through the cast, so callers can still test for a missing buffer.
  static zyn::NullRenderSurface* Surface(zyn::IRenderSurface* s) { return static_cast<zyn::NullRenderSurface*>(s); }

  LowResLightRenderer* renderer_ = nullptr;
  MarkerDrawable light_;
};

TEST_F(LowResLightRendererTest, NoBufferIsMadeWithoutLightDrawsOrOutsideTheDepthPass) {
  ASSERT_NE(renderer_, nullptr);
  ASSERT_GE(CoLightingRenderer::LowResColorPass(), 0);
  // Counted before rendering, so drawables already in the pass do not affect the result.
  const size_t before = PassDrawables(DepthPass()).size();
  RenderDepth();
  EXPECT_EQ(renderer_->HalfResBuffer(), nullptr);
  EXPECT_EQ(renderer_->SeparateBuffer(), nullptr);
  EXPECT_EQ(PassDrawables(DepthPass()).size(), before) << "nothing queued";
  // With a light now waiting, the pass mask is the one thing left that can stop the buffer from
  // being made.
  Offer(CoLightingRenderer::LowResColorPass());
  renderer_->Render(0.0f, settings, 0, manager, ScreenRenderMgr::GetColourPassMask());
  EXPECT_EQ(renderer_->HalfResBuffer(), nullptr) << "the colour pass makes nothing";
}

TEST_F(LowResLightRendererTest, EachLightPassDrawsIntoItsBufferWithItsChannelsAndBlend) {
  struct Case {
    const char* what;
    bool colour, occlusion, separate;
    std::vector<std::string> queued;
  };
  // Each sequence brackets the draw with state changes. Occlusion lights change blend first and
  // write mode second, then touch them in reverse order afterwards. Only the kinds and their order
  // are compared, not the values set.
  const std::vector<std::string> colour = {"SetColorWriteMode", "ExecuteRenderPasses", "SetColorWriteMode"};
  const std::vector<std::string> occlusion = {"SetBlendMode", "SetColorWriteMode", "ExecuteRenderPasses",
                                              "SetColorWriteMode", "SetBlendMode"};
  const std::vector<std::string> separate = {"SetBlendMode", "ExecuteRenderPasses", "SetBlendMode"};
  // Concatenates the sequences in order; with all three passes offered, 3 + 5 + 3 gives eleven
  // drawables, colour first and separate last.
  const auto join = [](std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> out;
    for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
  };
  const Case cases[] = {{"low-resolution colour lights", true, false, false, colour},
                        {"occlusion lights", false, true, false, occlusion},
                        {"separate-buffer lights only: the half buffer is still made", false, false, true,
                         separate},
                        {"all three", true, true, true, join({colour, occlusion, separate})}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case opens a fresh scene, so lights offered by the case before do not carry over into
    // its pass lists.
    device.EndScene();
    zyn::SceneViewDesc view = zyn::test::PerspectiveView(1.0f, 1000.0f);
    view.passMask = 0xFFFFFFFFu;
    device.BeginScene(&view, device.CreateRenderTarget(kSourceWidth, kSourceHeight, 0x11, 0), nullptr, 0, 0, 0);
    renderer_->Update(0.0f, settings, 0, manager);
    if (c.colour) Offer(CoLightingRenderer::LowResColorPass());
    if (c.occlusion) Offer(zyn::SSAORender::GetSSAOPass());
    if (c.separate) Offer(CoLightingRenderer::SeparatePass());
    const size_t before = PassDrawables(DepthPass()).size();
    // Cleared after the scene is open and just before rendering, so the list holds only the
    // targets set by the depth pass.
    device.setTargets.clear();
    RenderDepth();
    EXPECT_EQ(Kinds(PassDrawables(DepthPass()), before), c.queued);
    zyn::NullRenderSurface* half = Surface(renderer_->HalfResBuffer());
    ASSERT_NE(half, nullptr);
    EXPECT_EQ(half->GetWidth(), 640) << "odd sizes halve downwards";
    EXPECT_EQ(half->GetHeight(), 360);
    EXPECT_EQ(half->flags, LowResLightRenderer::kPlainFlags);
    // Stops the test here if nothing was recorded, because reading the front of an empty vector is
    // undefined.
    ASSERT_FALSE(device.setTargets.empty());
    EXPECT_EQ(device.setTargets.front(), renderer_->HalfResBuffer()) << "the half buffer is made whenever a pass draws";
    // One target for the half buffer, plus a second when separate-buffer lights are present.
    // Colour and occlusion lights share the half buffer, so having both adds no further switch.
    EXPECT_EQ(device.setTargets.size(), c.separate ? 2u : 1u);
    zyn::NullRenderSurface* whole = Surface(renderer_->SeparateBuffer());
    if (!c.separate) {
      EXPECT_EQ(whole, nullptr);
      // The remaining checks concern the separate buffer, so cases without one end here.
      continue;
    }
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->GetWidth(), kSourceWidth);
    EXPECT_EQ(whole->GetHeight(), kSourceHeight);
    EXPECT_EQ(device.setTargets.back(), renderer_->SeparateBuffer()) << "left set to the last buffer";
    // A second Update without a new scene is enough to drop both buffers; forgetting them does not
    // depend on the scene changing.
    renderer_->Update(0.0f, settings, 0, manager);
    EXPECT_EQ(renderer_->HalfResBuffer(), nullptr) << "the next frame forgets both";
    EXPECT_EQ(renderer_->SeparateBuffer(), nullptr);
  }
}

TEST_F(LowResLightRendererTest, TheHalfBufferIsHighPrecisionOnlyWhereTheDeviceCanBlendIntoIt) {
  zyn::RenderDeviceSettings s;
  // The setting and the Direct3D 11 mode are both in force before the depth pass runs, since that
  // is when the buffer and its format are chosen. This leaves blending support as the one
  // condition not met.
  s.highPrecisionTargets = true;
  ::test::ScopedDeviceSettings chosen(s);
  zyn::test::ScopedRenderMode d3d11(zyn::kRenderModeD3D11);
  Offer(CoLightingRenderer::LowResColorPass());
  RenderDepth();
  ASSERT_NE(renderer_->HalfResBuffer(), nullptr);
  // The stand-in manager reports no 16-bit blending: the setting alone keeps the plain target.
  EXPECT_EQ(Surface(renderer_->HalfResBuffer())->flags, LowResLightRenderer::kPlainFlags);
  EXPECT_EQ(Surface(renderer_->HalfResBuffer())->format, 0u);
}

TEST_F(LowResLightRendererTest, TheCompositeReadsTheHalfBufferOnceAndBindsTheSeparateBuffer) {
  Offer(CoLightingRenderer::LowResColorPass());
  Offer(CoLightingRenderer::SeparatePass());
  RenderDepth();
  // Taken before the composite runs, because afterwards the renderer no longer holds the half
  // buffer.
  zyn::RenderTexture* half = renderer_->HalfResTexture();
  ASSERT_NE(half, nullptr);
  ASSERT_NE(renderer_->SeparateTexture(), nullptr);
  CoLightingRenderer lighting(nullptr, nullptr);
  // The composite is given no direct link to the low-resolution renderer; both are reached through
  // the same manager. It must run after the depth pass, which fills the buffers, and in the colour
  // pass, which reads them.
  lighting.Update(0.0f, settings, 0, manager);
  lighting.Render(0.0f, settings, 0, manager, ScreenRenderMgr::GetColourPassMask());
  EXPECT_EQ(renderer_->HalfResBuffer(), nullptr) << "evicted and forgotten once read";
  // The two buffers have different lifetimes: the half buffer is gone after one read, while the
  // separate one stays until the renderer's next Update.
  EXPECT_NE(renderer_->SeparateTexture(), nullptr) << "the separate buffer lasts the frame";
}

}  // namespace low_res_light_renderer_test
