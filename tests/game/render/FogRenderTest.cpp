// The fog effect's queue in render pass 9: the far-plane mark and the fog quad with their
// stencil records and constant, the state switches between them in falling key order, the
// supersampling switch of Direct3D 11 and the reduced targets of super-sampled antialiasing.
#include "game/render/screen/FogRender.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/render/device/RenderMode.h"
#include "engine/render/passes/RenderPassTable.h"
#include "engine/render/resources/RenderResourceStandIns.h"
#include "game/render/ScreenQuads.h"
#include "game/render/screen/ScreenEffectMaterials.h"
#include "tests/game/render/QuadRecordingDevice.h"
#include "tests/game/render/ScopedDeviceSettings.h"
#include "tests/game/render/ScreenPassFixture.h"

namespace fog_render_test {

using zyn::FogRender;

// Two loaded materials at the fog's offsets, none elsewhere.
class FogMaterials final : public zyn::ScreenEffectMaterials {
 public:
  // Both materials are plain members, so a test can set them to null and act out a record that
  // lacks them.
  zyn::Material* At(uint32_t offset) override {
    if (offset == zyn::kFogMaterial) return fog;
    return offset == zyn::kFogFarPlaneMarkMaterial ? mark : nullptr;
  }
  zyn::Material* fog = zyn::NewStandInMaterial();
  zyn::Material* mark = zyn::NewStandInMaterial();
};

constexpr float kNear = 1.0f;
constexpr float kFar = 1000.0f;
// Sort keys are multiples of this negative unit, here -1e9. A higher multiple is a lower key, so
// in falling order the mark at 2 units comes before the fog at 5.
constexpr float kKeyUnit = -1000000.0f * kFar;
constexpr uint32_t kMainKind = 0;
constexpr uint32_t kFogPassOrder = 0x3500;
constexpr uint32_t kInOrder = 0;
constexpr uint32_t kPostProcessFunctions = 5;

class FogRenderTest : public ::test::ScreenPassFixtureOn<::test::QuadRecordingDevice> {
 protected:
  FogRenderTest() {
    // The recording device has no passes of its own: the fog's pass joins as Direct3D 11's
    // does, before a scene whose camera stands away from the origin (a real constant).
    device.EndScene();
    // The pass is registered while no scene is open, so that the scene begun below already
    // includes it.
    device.GetPassTable()->RegisterPass(kMainKind, kFogPassOrder, kInOrder, kPostProcessFunctions, FogRender::kFogPass);
    zyn::SceneViewDesc view = zyn::test::PerspectiveView(kNear, kFar);
    // With every bit set, the view does not filter out the fog's pass.
    view.passMask = 0xFFFFFFFFu;
    view.camera.m[3][0] = 5.0f;
    view.camera.m[3][1] = 6.0f;
    view.camera.m[3][2] = 7.0f;
    device.BeginScene(&view, nullptr, nullptr, 0, 0, 0);
  }
  // Uses the fixture's own manager, so targets made by one call are still there for the next. A
  // test that needs a clean start passes its own manager instead.
  void RenderFog(uint32_t passMask) {
    fog.Render(0.0f, settings, -1, manager, passMask);
  }
  // Returns the keys as the pass lists them, unsorted, so a test can check the order of queueing
  // itself.
  std::vector<float> FogPassKeys() const {
    std::vector<float> keys;
    for (const zyn::IRenderDrawable* drawable : PassDrawables(FogRender::kFogPass)) keys.push_back(drawable->sortValue);
    return keys;
  }

  FogMaterials materials;
  zyn::ScopedService<zyn::ScreenEffectMaterials> useMaterials{zyn::ScreenEffectMaterialsSlot(), materials};
  FogRender fog;
};

TEST_F(FogRenderTest, TheMarkAndTheFogAreDrawnWithTheirStencilsMaterialsAndCameraConstant) {
  ::test::ScopedDeviceSettings chosen({});
  zyn::test::ScopedRenderMode mode(zyn::kRenderModeD3D11);
  RenderFog(zyn::ScreenRenderMgr::GetColourPassMask());
  ASSERT_EQ(device.quads.size(), 2u);
  const ::test::QuadCall& mark = device.quads[0];
  EXPECT_EQ(mark.material, materials.mark);
  // The screen-space flag is masked out on both quads, so only the remaining flags are compared.
  EXPECT_EQ(mark.flags & ~zyn::kScreenSpaceQuadFlag, zyn::kScreenQuadAtDepthFlags);
  EXPECT_EQ(mark.passMask, FogRender::kFogPassMask);
  // -2e9 for the mark, against -5e9 for the fog quad below.
  EXPECT_FLOAT_EQ(mark.sortValue, 2.0f * kKeyUnit);
  // The whole record is compared byte by byte, including its extra word; the next test takes the
  // same records apart field by field.
  EXPECT_EQ(memcmp(&mark.stencil, &FogRender::kFogMarkStencil, sizeof(mark.stencil)), 0);
  const ::test::QuadCall& quad = device.quads[1];
  EXPECT_EQ(quad.material, materials.fog);
  EXPECT_EQ(quad.flags & ~zyn::kScreenSpaceQuadFlag, zyn::kScreenQuadFlags);
  EXPECT_FLOAT_EQ(quad.sortValue, 5.0f * kKeyUnit);
  EXPECT_EQ(memcmp(&quad.stencil, &FogRender::kFogTestStencil, sizeof(quad.stencil)), 0);
  EXPECT_FLOAT_EQ(quad.c[0].x, 5.0f);
  EXPECT_FLOAT_EQ(quad.c[0].y, 6.0f);
  EXPECT_FLOAT_EQ(quad.c[0].z, 7.0f);
  EXPECT_FLOAT_EQ(quad.c[0].w, 0.0f);
}

TEST_F(FogRenderTest, TheStencilRecordsCarryTheirFaceFields) {
  using Fields = zyn::StencilRecordFields;
  // One face word taken apart, as raw field numbers. Only the two front faces are enabled, but the
  // fields of the disabled back faces are pinned as well.
  struct Face {
    uint32_t word, enable, function, fail, depthFail, pass, reference, readMask;
  };
  const Face faces[] = {
      {FogRender::kFogMarkStencil.words[Fields::kFront], 1, 5, 0, 0, 3, 1, 255},
      {FogRender::kFogMarkStencil.words[Fields::kBack], 0, 7, 0, 0, 0, 128, 255},
      {FogRender::kFogTestStencil.words[Fields::kFront], 1, 5, 6, 0, 0, 0, 255},
      {FogRender::kFogTestStencil.words[Fields::kBack], 0, 7, 0, 0, 0, 0, 255},
  };
  for (const Face& f : faces) {
    // Compared without a shift, so the enable flag has to be the lowest bit of the word. In the
    // lines below the shift binds tighter than the mask: each field is moved down first and then
    // cut.
    EXPECT_EQ(f.word & Fields::kEnable, f.enable) << std::hex << f.word;
    EXPECT_EQ(f.word >> Fields::kFunctionShift & Fields::kFunctionMask, f.function) << std::hex << f.word;
    EXPECT_EQ(f.word >> Fields::kFailShift & Fields::kOperationMask, f.fail) << std::hex << f.word;
    EXPECT_EQ(f.word >> Fields::kDepthFailShift & Fields::kOperationMask, f.depthFail) << std::hex << f.word;
    EXPECT_EQ(f.word >> Fields::kPassShift & Fields::kOperationMask, f.pass) << std::hex << f.word;
    EXPECT_EQ(Fields::Byte(f.word, Fields::kReferenceShift), f.reference) << std::hex << f.word;
    EXPECT_EQ(Fields::Byte(f.word, Fields::kReadMaskShift), f.readMask) << std::hex << f.word;
  }
  // Write masks: front in the low byte, back in the next; then the extra word.
  EXPECT_EQ(FogRender::kFogMarkStencil.words[Fields::kWriteMaskWord], 0xFFFFu);
  // Only the front byte is filled here, while the mark's word fills both.
  EXPECT_EQ(FogRender::kFogTestStencil.words[Fields::kWriteMaskWord], 0x00FFu);
  EXPECT_EQ(FogRender::kFogMarkStencil.words[3], 512u);
  EXPECT_EQ(FogRender::kFogTestStencil.words[3], 768u);
}

TEST_F(FogRenderTest, AdapterBackEndAndAntiAliasingPickTheMarkPlaneTheSwitchesAndTheTargets) {
  struct Case {
    bool nvidia;
    uint32_t mode;
    int32_t antiAliasing;
    float markShare;
    bool supersamplingSwitch;
    bool reducedTargets;
  };
  // Each column follows its own input: the adapter flag picks a share of 0.95 or 0.99, the back
  // end decides on the supersampling switch, and antialiasing modes 2 and 3 bring the reduced
  // targets. The Direct3D 9 rows show that the targets do not depend on the switch.
  const Case cases[] = {
      {false, zyn::kRenderModeD3D11, 0, 0.99f, true, false},
      {true, zyn::kRenderModeD3D11, 1, 0.95f, true, false},
      {false, zyn::kRenderModeD3D11, 2, 0.99f, true, true},
      {true, zyn::kRenderModeD3D11, 3, 0.95f, true, true},
      {false, zyn::kRenderModeD3D9, 0, 0.99f, false, false},
      {false, zyn::kRenderModeD3D9, 2, 0.99f, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "nvidia " << c.nvidia << " mode " << c.mode << " aa " << c.antiAliasing);
    // This local hides the fixture's member of the same name, which is why the Render call below
    // says this->settings.
    zyn::RenderDeviceSettings settings = {};
    settings.antiAliasingMode = c.antiAliasing;
    ::test::ScopedDeviceSettings chosen(settings, c.nvidia);
    zyn::test::ScopedRenderMode mode(c.mode);
    device.quads.clear();
    // The scene is not restarted between cases, so the pass still lists the earlier drawables.
    // Only those beyond this count belong to the current case.
    const size_t before = PassDrawables(FogRender::kFogPass).size();
    // A new manager for each case, because a half-resolution scene made by an earlier one would
    // make the null check below meaningless.
    zyn::ScreenRenderMgr fresh;
    fog.Render(0.0f, this->settings, -1, fresh, zyn::ScreenRenderMgr::GetColourPassMask());
    ASSERT_EQ(device.quads.size(), 2u);
    // The plane lies the share of the span less 0.02 beyond the quad's own place past the near plane.
    const float expectedDepth = (kFar - kNear) * c.markShare - FogRender::kMarkPullIn;
    EXPECT_FLOAT_EQ(device.quads[0].z, device.quads[1].z + expectedDepth);
    // Two alpha and two write switches and the stencil reset, then the supersampling switch
    // (the quads themselves go to the device's immediate draw, recorded above).
    const std::vector<float> keys = FogPassKeys();
    const size_t queued = keys.size() - before;
    EXPECT_EQ(fresh.GetHalfResScene() != nullptr, c.reducedTargets);
    const size_t ownDrawables = c.supersamplingSwitch ? 6u : 5u;
    if (c.reducedTargets) {
      EXPECT_GT(queued, ownDrawables) << "the preparation drawables follow";
    } else {
      EXPECT_EQ(queued, ownDrawables);
    }
    // Starts at the second drawable of this case. Comparing across the border would fail, since
    // each case begins again with high keys after the low ones that ended the case before.
    for (size_t i = before + 1; i < keys.size(); ++i) EXPECT_GE(keys[i - 1], keys[i]) << "falling keys at " << i;
  }
}

TEST_F(FogRenderTest, OtherPassesQueueNothingAndMissingMaterialsDrawNoQuad) {
  ::test::ScopedDeviceSettings chosen({});
  zyn::test::ScopedRenderMode mode(zyn::kRenderModeD3D11);
  // Neither the depth mask nor an empty mask contains the colour pass, so Render has to leave
  // before it queues even a state switch.
  RenderFog(DepthMask());
  RenderFog(0);
  EXPECT_TRUE(device.quads.empty());
  EXPECT_TRUE(PassDrawables(FogRender::kFogPass).empty());
  // Without the render record's materials the state switches stay, in order, and no quad.
  materials.fog = nullptr;
  materials.mark = nullptr;
  RenderFog(zyn::ScreenRenderMgr::GetColourPassMask());
  EXPECT_TRUE(device.quads.empty());
  // The five switches and resets plus the supersampling switch of Direct3D 11. They do not depend
  // on the materials, so the device state is put back even when no quad is drawn.
  EXPECT_EQ(PassDrawables(FogRender::kFogPass).size(), 6u);
}

TEST_F(FogRenderTest, TheReflectionPassAndDisabledPostProcessingStillDrawTheFog) {
  zyn::test::ScopedRenderMode mode(zyn::kRenderModeD3D11);
  struct Case {
    const char* what;
    bool reflection;
    bool postProcess;
  };
  // One condition at a time: the reflection row keeps post-processing on, and the other row has no
  // reflection.
  const Case cases[] = {{"the reflection pass", true, true}, {"post-processing off", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zyn::RenderDeviceSettings settings = {};
    settings.enablePostProcess = c.postProcess;
    ::test::ScopedDeviceSettings chosen(settings);
    zyn::ScreenRenderMgr::SetReflectionPassActive(c.reflection);
    device.quads.clear();
    RenderFog(zyn::ScreenRenderMgr::GetColourPassMask());
    // The flag is static and would leak into later tests. It is cleared before the ASSERT below,
    // which leaves the function at once when it fails.
    zyn::ScreenRenderMgr::SetReflectionPassActive(false);
    ASSERT_EQ(device.quads.size(), 2u);
    EXPECT_EQ(device.quads[0].material, materials.mark);
    EXPECT_EQ(device.quads[1].material, materials.fog);
  }
}

TEST_F(FogRenderTest, TheManagerBuildsTheFogInItsSlot) {
  // The cast gives null both for an empty slot and for an effect of another type, so one check
  // covers both.
  EXPECT_NE(dynamic_cast<FogRender*>(manager.GetEffect(zyn::ScreenRenderMgr::kFogSlot)), nullptr);
}

}  // namespace fog_render_test
