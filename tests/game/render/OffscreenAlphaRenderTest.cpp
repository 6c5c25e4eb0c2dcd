// The offscreen alpha effect: the masks and requests the drawable code takes, the half-size
// preparation in the depth pass and the composite and late pass in the colour pass, each only
// in frames that asked for it, and the composite's constants from the render record.
#include "game/render/screen/OffscreenAlphaRender.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/render/RenderDeviceSettings.h"
#include "engine/render/null/NullRenderSurface.h"
#include "engine/render/passes/RenderDrawable.h"
#include "engine/render/resources/GeneralBankRenderRecord.h"
#include "engine/render/resources/RenderResourceStandIns.h"
#include "game/render/screen/ScreenEffectMaterials.h"
#include "tests/game/render/QuadRecordingDevice.h"
#include "tests/game/render/ScopedDeviceSettings.h"
#include "tests/game/render/ScreenPassFixture.h"

namespace offscreen_alpha_render_test {

using zyn::OffscreenAlphaRender;
using zyn::ScreenRenderMgr;

// Only the composite's offset has a material here; every other offset answers null.
class AnyMaterial final : public zyn::ScreenEffectMaterials {
 public:
  zyn::Material* At(uint32_t offset) override { return offset == OffscreenAlphaRender::kCompositeMaterial ? material : nullptr; }
  zyn::Material* material = zyn::NewStandInMaterial();
};

// A drawable queued by the test into a pass, as a particle would be.
class MarkerDrawable final : public zyn::IRenderDrawable {
 public:
  void Draw(uint32_t, zyn::IRenderDrawable*) override {}
};

// Names each drawable by the class-name fragment found in its dynamic type, so tests can compare
// sequences of otherwise private types. The spelling of typeid names is up to the compiler and may
// be mangled, hence a substring search instead of equality.
std::vector<std::string> Kinds(const std::vector<zyn::IRenderDrawable*>& drawables) {
  std::vector<std::string> out;
  for (zyn::IRenderDrawable* d : drawables) {
    const std::string name = typeid(*d).name();
    const char* kinds[] = {"LockBlendSrcAlpha", "SetOARAdditiveHack",  "SetMaterialTextureMipBias", "SetStencil",
                           "ExecuteRenderPasses", "NeedPredatorTexture", "BindGlobalTexture"};
    // An unrecognised drawable stays in the list as "other", as a MarkerDrawable does, so an
    // unexpected entry breaks the sequence comparison instead of vanishing from it.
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

class OffscreenAlphaRenderTest : public ::test::ScreenPassFixtureOn<::test::QuadRecordingDevice> {
 protected:
  // Replaces the current scene with one on a 640 by 360 target, the size from which the half-size
  // expectations of 320 by 180 follow.
  OffscreenAlphaRenderTest() {
    offscreen_ = static_cast<OffscreenAlphaRender*>(manager.GetEffect(ScreenRenderMgr::kOffscreenAlphaSlot));
    device.EndScene();
    zyn::SceneViewDesc view = zyn::test::PerspectiveView(1.0f, 1000.0f);
    // All 32 pass bits are set, so the view itself leaves no pass out.
    view.passMask = 0xFFFFFFFFu;
    device.BeginScene(&view, device.CreateRenderTarget(640, 360, 0x11, 0), nullptr, 0, 0, 0);
    // A zeroed record makes every float read 0 until a test writes it. The record is registered by
    // pointer, so the vector must not be resized afterwards.
    record_.assign(zyn::kGeneralBankRenderRecordSize, 0);
    zyn::SetGeneralBankRenderRecord(record_.data());
  }
  // The body runs before the members are destroyed, so the record is unregistered while its bytes
  // still exist. Requests are static state of the effect; PostRender drops an offscreen request
  // that would otherwise reach the next test.
  ~OffscreenAlphaRenderTest() override {
    zyn::SetGeneralBankRenderRecord(nullptr);
    offscreen_->PostRender(manager);
  }

  // The offset counts bytes, and offset plus four must stay within the record, since nothing
  // checks it here.
  void RecordFloat(uint32_t offset, float value) { memcpy(record_.data() + offset, &value, sizeof(value)); }
  void QueueParticle(uint32_t mask) { device.GetCurrentScene()->AddDrawable(&particle_, mask, false); }
  // Depth pass first, then colour pass: the first prepares the half-size target that the composite
  // quad of the second reads.
  void RenderBoth() {
    offscreen_->Render(0.0f, settings, 0, manager, ScreenRenderMgr::GetDepthPassMask());
    offscreen_->Render(0.0f, settings, 0, manager, ScreenRenderMgr::GetColourPassMask());
  }

  OffscreenAlphaRender* offscreen_ = nullptr;
  std::vector<uint8_t> record_;
  MarkerDrawable particle_;
  AnyMaterial materials;
  // Must come after materials: it is initialised from that member and, as members die in reverse
  // order, gives up the service before the materials go.
  zyn::ScopedService<zyn::ScreenEffectMaterials> useMaterials{zyn::ScreenEffectMaterialsSlot(), materials};
};

TEST_F(OffscreenAlphaRenderTest, DrawablesGetTheOffscreenMaskOnlyWhileTheEffectIsUsable) {
  ASSERT_GE(OffscreenAlphaRender::GetOffscreenAlphaPass(), 0);
  EXPECT_GT(OffscreenAlphaRender::GetLatePass(), OffscreenAlphaRender::GetOffscreenAlphaPass());
  // The offscreen mask is the pass's own bit joined with 0x10; a pass index of 9, for instance,
  // would give 0x200 | 0x10 = 0x210.
  const uint32_t offscreenMask = (1u << OffscreenAlphaRender::GetOffscreenAlphaPass()) | 0x10u;
  struct Case {
    const char* what;
    bool reflection;
    bool postProcess;
    uint32_t mask;
    bool request;
  };
  // Each refusing row changes one condition of the usable row, so a failure points at that
  // condition. A refused caller still gets a mask to draw with, the default translucent one, and
  // no request is recorded.
  const Case cases[] = {{"usable", false, true, offscreenMask, true},
                        {"during the reflection pass", true, true, OffscreenAlphaRender::kDefaultTranslucentMask, false},
                        {"post-processing off", false, false, OffscreenAlphaRender::kDefaultTranslucentMask, false}};
  for (const Case& c : cases) {
    zyn::RenderDeviceSettings s;
    s.enablePostProcess = c.postProcess;
    ::test::ScopedDeviceSettings chosen(s);
    ScreenRenderMgr::SetReflectionPassActive(c.reflection);
    EXPECT_EQ(OffscreenAlphaRender::TakeOffscreenAlphaMask(), c.mask) << c.what;
    EXPECT_EQ(OffscreenAlphaRender::HasOffscreenRequest(), c.request) << c.what;
    // The reflection flag is static and has no scoped guard, so it is reset by hand before the
    // next case.
    ScreenRenderMgr::SetReflectionPassActive(false);
    offscreen_->PostRender(manager);
    EXPECT_FALSE(OffscreenAlphaRender::HasOffscreenRequest()) << "PostRender clears it";
  }
  // The late mask is the bare pass bit, without the extra 0x10 of the offscreen mask.
  EXPECT_EQ(OffscreenAlphaRender::TakeLatePassMask(), 1u << OffscreenAlphaRender::GetLatePass());
  EXPECT_TRUE(OffscreenAlphaRender::HasLateResolveRequest());
}

TEST_F(OffscreenAlphaRenderTest, ARequestWithAnEmptyOffscreenPassRendersNothingAndIsClearedAtOnce) {
  ::test::ScopedDeviceSettings chosen({});
  // Taking the mask is what records the request; no drawable is queued, so the pass stays empty.
  OffscreenAlphaRender::TakeOffscreenAlphaMask();
  ASSERT_TRUE(OffscreenAlphaRender::HasOffscreenRequest());
  RenderBoth();
  // PostRender has not run yet, so it is Render itself that dropped the request.
  EXPECT_FALSE(OffscreenAlphaRender::HasOffscreenRequest());
  EXPECT_TRUE(PassDrawables(OffscreenAlphaRender::GetPreparePass()).empty());
  EXPECT_TRUE(PassDrawables(OffscreenAlphaRender::GetCompositePass()).empty());
  EXPECT_TRUE(device.quads.empty());
  EXPECT_EQ(offscreen_->GetTarget(), nullptr);
}

TEST_F(OffscreenAlphaRenderTest, TheOffscreenDrawablesArePreparedAtHalfSizeAndComposited) {
  struct Case {
    const char* what;
    bool highPrecision;
    uint32_t flags;
  };
  // The stand-in manager reports no 16-bit blending: the setting alone keeps the 8-bit target.
  const Case cases[] = {{"default", false, OffscreenAlphaRender::kPlainFlags},
                        {"high precision without 16-bit blending", true, OffscreenAlphaRender::kPlainFlags}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zyn::RenderDeviceSettings s;
    s.highPrecisionTargets = c.highPrecision;
    ::test::ScopedDeviceSettings chosen(s);
    zyn::test::ScopedRenderMode d3d11(zyn::kRenderModeD3D11);
    RecordFloat(OffscreenAlphaRender::kCompositeDepthScale, 3.0f);
    RecordFloat(OffscreenAlphaRender::kCompositeDepthRange, 0.0f);
    device.quads.clear();
    QueueParticle(OffscreenAlphaRender::TakeOffscreenAlphaMask());
    // The scene is not restarted between cases, so the prepare pass still holds the drawables of
    // the previous round. Only what follows this count belongs to the current one.
    const size_t prepared = PassDrawables(OffscreenAlphaRender::GetPreparePass()).size();
    RenderBoth();
    const std::vector<std::string> prepare = Kinds(PassDrawables(OffscreenAlphaRender::GetPreparePass()));
    // Nine entries that read the same in both directions: four states set, the pass run, then the
    // same four in reverse order, so each change encloses the ones made after it.
    const std::vector<std::string> expected = {
        "SetStencil",          "LockBlendSrcAlpha",         "SetOARAdditiveHack", "SetMaterialTextureMipBias",
        "ExecuteRenderPasses", "SetMaterialTextureMipBias", "SetOARAdditiveHack", "LockBlendSrcAlpha",
        "SetStencil"};
    EXPECT_EQ(std::vector<std::string>(prepare.begin() + static_cast<long>(prepared), prepare.end()), expected)
        << "the locked state, the offscreen pass, the state undone in reverse";
    // The cast holds because the recording device derives from the null back end, whose surfaces
    // are of this type.
    auto* target = static_cast<zyn::NullRenderSurface*>(offscreen_->GetTarget());
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->GetWidth(), 320);
    EXPECT_EQ(target->GetHeight(), 180);
    EXPECT_EQ(target->flags, c.flags);
    EXPECT_EQ(target->format, 0u);
    ASSERT_EQ(device.quads.size(), 1u);
    const ::test::QuadCall& quad = device.quads[0];
    EXPECT_EQ(quad.texture1, target->GetRenderTexture());
    // Half a texel of the half-size target: 0.5 / 320 = 0.0015625.
    EXPECT_FLOAT_EQ(quad.c[0].x, 0.5f / 320.0f);
    EXPECT_FLOAT_EQ(quad.c[1].x, 320.0f);
    // The range was recorded as 0, whose reciprocal does not exist, so a fixed constant stands in
    // for the division.
    EXPECT_FLOAT_EQ(quad.c[1].z, OffscreenAlphaRender::kNoDepthRangeReciprocal) << "1 / v with v = 0";
    EXPECT_FLOAT_EQ(quad.c[1].w, 3.0f);
    EXPECT_EQ(quad.passMask, 1u << OffscreenAlphaRender::GetCompositePass());
    offscreen_->PostRender(manager);
    EXPECT_EQ(offscreen_->GetTarget(), nullptr) << "no later frame binds this frame's target";
  }
  // A non-zero range takes the ordinary path: 1 / 4 = 0.25.
  RecordFloat(OffscreenAlphaRender::kCompositeDepthRange, 4.0f);
  ::test::ScopedDeviceSettings chosen({});
  device.quads.clear();
  // No particle is queued this time. The ones from the loop are still in the scene's offscreen
  // pass, so the request does not count as empty and a quad is drawn.
  OffscreenAlphaRender::TakeOffscreenAlphaMask();
  RenderBoth();
  ASSERT_EQ(device.quads.size(), 1u);
  EXPECT_FLOAT_EQ(device.quads[0].c[1].z, 0.25f);
}

TEST_F(OffscreenAlphaRenderTest, TheLatePassRunsOnlyInFramesThatAskForIt) {
  ::test::ScopedDeviceSettings chosen({});
  const int32_t colour = ScreenRenderMgr::GetColourPass();
  // The round without a request comes first, so it cannot inherit one from the other round.
  for (const bool asked : {false, true}) {
    // The colour pass keeps its drawables across both rounds; the count marks where this round's
    // additions begin.
    const size_t before = PassDrawables(colour).size();
    if (asked) OffscreenAlphaRender::TakeLatePassMask();
    RenderBoth();
    const std::vector<zyn::IRenderDrawable*> all = PassDrawables(colour);
    const std::vector<std::string> kinds =
        Kinds(std::vector<zyn::IRenderDrawable*>(all.begin() + static_cast<long>(before), all.end()));
    // The texture request has to precede the late pass's execution in the list. Without a request
    // not even the texture drawable is added.
    const std::vector<std::string> expected =
        asked ? std::vector<std::string>{"NeedPredatorTexture", "ExecuteRenderPasses"} : std::vector<std::string>{};
    EXPECT_EQ(kinds, expected) << asked;
    offscreen_->PostRender(manager);
  }
}

}  // namespace offscreen_alpha_render_test
