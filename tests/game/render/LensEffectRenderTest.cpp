// The lens effect's queue in the colour pass for tables of settings: which passes run, the
// materials in order with the sizes of their targets, the back-buffer binding around them,
// the final composite in the offscreen alpha effect's late pass, the look-up texture written
// at the texture's row pitch, the Direct3D 9 and HD bokeh paths, and the path the run's totals count.
#include "game/render/screen/LensEffectRender.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/math/Scalar.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/UnitEnvironment.h"
#include "engine/render/RenderDeviceSettings.h"
#include "engine/render/null/NullRenderSurface.h"
#include "engine/render/params/RenderColor.h"
#include "engine/render/resources/RenderResourceStandIns.h"
#include "game/render/screen/OffscreenAlphaRender.h"
#include "game/render/screen/ScreenEffectMaterials.h"
#include "game/render/screen/ScreenEffectTotals.h"
#include "tests/game/render/QuadRecordingDevice.h"
#include "tests/game/render/ScopedDeviceSettings.h"
#include "tests/game/render/ScreenPassFixture.h"

namespace lens_effect_render_test {

using zyn::LensEffectRender;

// Stands in for the material service. The offset is the identity of a material here, so a recorded
// quad can be traced back to the constant the lens asked for.
class OffsetMaterials final : public zyn::ScreenEffectMaterials {
 public:
  zyn::Material* At(uint32_t offset) override {
    // A reference into the map, so the material made below is stored for the next request. The
    // same offset therefore keeps giving the same pointer, which OffsetOf depends on.
    zyn::Material*& material = byOffset[offset];
    if (material == nullptr) material = zyn::NewStandInMaterial();
    return material;
  }
  uint32_t OffsetOf(const zyn::Material* material) const {
    for (const auto& [offset, m] : byOffset)
      if (m == material) return offset;
    // Zero marks a material that this service didn't hand out.
    return 0;
  }
  std::map<uint32_t, zyn::Material*> byOffset;
};

// The stream unit is registered under this id and the lens is called with it; the two must match
// for the lens to find the settings of the test.
constexpr int32_t kUnitId = 41;
constexpr uint32_t kWidth = 640, kHeight = 360;

// A drawable's kind by its class name; "draw" for the quads.
std::string KindOf(zyn::IRenderDrawable* drawable) {
  // The text of a type name depends on the compiler and may carry extra characters, so the class
  // name is searched for and not compared whole.
  const std::string name = typeid(*drawable).name();
  const std::pair<const char*, const char*> kinds[] = {
      {"UnbindBackBufferDrawable", "unbind"}, {"BindBackBufferDrawable", "bind"},
      {"EvictRenderTargetDrawable", "evict"}, {"CopyRenderTargetDrawable", "copy"},
      {"BindGlobalTextureDrawable", "global"}, {"ExecuteRenderPassesDrawable", "execute"},
      {"BokehBlurDrawable", "bokeh"},           {"NeedPredatorTextureDrawable", "predator"}};
  // The search is case-sensitive, so the bind name isn't found inside the unbind name, and the
  // order of the table doesn't matter.
  for (const auto& [needle, kind] : kinds)
    if (name.find(needle) != std::string::npos) return kind;
  // A class missing from the table also counts as a draw, so a new kind of drawable needs a row
  // above to be told apart.
  return "draw";
}

// Runs the manager's own lens effect against a device that records quads, with the settings coming
// from a stream unit owned by the fixture. Tests write records into that unit, run one frame and
// compare the queued drawables and materials.
class LensEffectRenderTest : public ::test::ScreenPassFixtureOn<::test::QuadRecordingDevice> {
 protected:
  LensEffectRenderTest() {
    // The manager owns the lens; the cast relies on this slot holding that class.
    lens_ = static_cast<LensEffectRender*>(manager.GetEffect(zyn::ScreenRenderMgr::kLensEffectSlot));
    // Closes the scene the base fixture opened and begins another with a target of a known size
    // and a view that lets every pass through.
    device.EndScene();
    zyn::SceneViewDesc view = zyn::test::PerspectiveView(1.0f, 1000.0f);
    view.passMask = 0xFFFFFFFFu;
    device.BeginScene(&view, device.CreateRenderTarget(kWidth, kHeight, 0x11, 0), nullptr, 0, 0, 0);
    environment_ = std::make_unique<zyn::UnitEnvironment>();
    // With all bytes zero the settings start out switched off, so a test turns on just what it
    // writes.
    memset(environment_.get(), 0, sizeof(zyn::UnitEnvironment));
    zyn::StreamUnit& unit = zyn::GetStreamUnits()[0];
    unit.unitId = kUnitId;
    unit.state = zyn::StreamUnit::kLoaded;
    // The unit gets a plain pointer and doesn't own the environment; the fixture does.
    unit.partSettings = reinterpret_cast<uint8_t*>(environment_.get());
  }
  // This body runs before the members go, so the units forget the environment before its memory is
  // freed.
  ~LensEffectRenderTest() override { zyn::ResetStreamUnits(); }

  zyn::UnitEnvironment& Env() { return *environment_; }
  void Range(uint8_t* block, float amount) {
    // Starts with the flag set, so the amount decides whether the range has an effect. An amount
    // of 0 gives no blur.
    const zyn::RangeRecord record = {1, {}, 100.0f, 200.0f, amount};
    memcpy(block, &record, sizeof(record));
  }
  // Settings, then the colour pass; the drawables the lens queued there.
  std::vector<std::string> Run(float dt = 1.0f / 30.0f) {
    const int32_t colour = zyn::ScreenRenderMgr::GetColourPass();
    // Drawables pile up in the pass for as long as the scene is open, so the count taken here
    // separates this run's from the earlier ones.
    const size_t before = PassDrawables(colour).size();
    device.quads.clear();
    // Has to come first: Render queues the passes from what the settings update worked out.
    lens_->UpdateSettings(dt, settings, kUnitId, nullptr);
    lens_->Render(dt, settings, kUnitId, manager, zyn::ScreenRenderMgr::GetColourPassMask());
    std::vector<std::string> kinds;
    const std::vector<zyn::IRenderDrawable*> drawables = PassDrawables(colour);
    for (size_t i = before; i < drawables.size(); ++i) kinds.push_back(KindOf(drawables[i]));
    return kinds;
  }
  std::vector<uint32_t> Materials() const {
    std::vector<uint32_t> out;
    // Keeps the order of the draws, which the tests compare along with the materials.
    for (const ::test::QuadCall& quad : device.quads) out.push_back(materials.OffsetOf(quad.material));
    return out;
  }
  // Holds for surfaces the null device made, and gives access to their sizes.
  static zyn::NullRenderSurface* Made(zyn::IRenderSurface* s) { return static_cast<zyn::NullRenderSurface*>(s); }
  // Motion blur that runs from the next frame: every turn counts as fast, the ramp takes no time.
  void FastCamera(bool objectMotion) {
    zyn::MotionBlurSettings motion = {};
    // No speed lies below -1, so even a still camera counts as fast.
    motion.rotationThreshold = -1.0f;
    motion.translationThreshold = -1.0f;
    motion.objectMotion = objectMotion ? 1 : 0;
    motion.amount = 0.25f;
    memcpy(Env().motionBlur, &motion, sizeof(motion));
    // This extra update belongs to the frame before: the blur takes hold at the update that
    // follows, the one in Run.
    lens_->UpdateSettings(1.0f / 30.0f, settings, kUnitId, nullptr);
  }

  std::unique_ptr<zyn::UnitEnvironment> environment_;
  OffsetMaterials materials;
  // Declared after the materials, so it gives the slot back before they are destroyed.
  zyn::ScopedService<zyn::ScreenEffectMaterials> useMaterials{zyn::ScreenEffectMaterialsSlot(), materials};
  LensEffectRender* lens_ = nullptr;
};

TEST_F(LensEffectRenderTest, WithNothingActiveNothingIsQueuedAndThePreviousCameraIsKept) {
  ::test::ScopedDeviceSettings chosen({});
  EXPECT_TRUE(Run().empty());
  EXPECT_TRUE(device.quads.empty());
  EXPECT_TRUE(lens_->GetPreviousViewProjection().IsIdentity()) << "an older camera for the next blur";
  EXPECT_FALSE(zyn::OffscreenAlphaRender::HasLateResolveRequest());
  // The same call with the depth pass's mask, to show that the lens answers to the colour pass.
  lens_->Render(0.0f, settings, kUnitId, manager, DepthMask());
  EXPECT_TRUE(device.quads.empty()) << "the depth pass queues nothing";
}

TEST_F(LensEffectRenderTest, PostAntiAliasingAloneCopiesTheSceneWithoutBindingTheBackBuffer) {
  zyn::RenderDeviceSettings s;
  // The one setting switched on, so the copy and the quad can be put down to it.
  s.antiAliasingMode = 1;
  ::test::ScopedDeviceSettings chosen(s);
  const std::vector<std::string> kinds = Run();
  const std::vector<std::string> expected = {"copy", "unbind"};
  EXPECT_EQ(kinds, expected) << "no bind before the copy (the quad is the device's)";
  ASSERT_EQ(Materials(), std::vector<uint32_t>{LensEffectRender::kPostAntiAliasMaterial});
  const ::test::QuadCall& quad = device.quads[0];
  // The size of one output pixel, 1 / 640.
  EXPECT_FLOAT_EQ(quad.c[0].x, 1.0f / kWidth);
  EXPECT_EQ(quad.target, device.GetSceneColorTarget());
  ASSERT_NE(quad.texture0, nullptr);
  EXPECT_EQ(quad.texture0->GetWidth(), 100) << "a copy sized in percent of the output";
}

TEST_F(LensEffectRenderTest, EachBlurPathDrawsItsMaterialsIntoHalfSizeTargets) {
  // One row of settings with the materials it should draw, in order. The rows share the fixture's
  // lens and environment, so the loop sets every input again for each of them.
  struct Case {
    const char* what;
    float near;            // DOF near blur strength
    bool physical;         // a physical lens (bokeh)
    float depthBlur;       // amount
    float blurVignette;    // amount
    int32_t dofQuality;
    uint32_t featureLevel;
    // The Direct3D 9 row has the quality and the feature level of the HD bokeh row, and still
    // takes the plain blur path.
    uint32_t renderMode;
    std::vector<uint32_t> materials;
    int32_t countedPath;  // the depth-of-field path the run's totals count (-1: none of them)
  };
  using L = LensEffectRender;
  using T = zyn::ScreenEffectTotals;
  const Case cases[] = {
      {"DOF without bokeh", 50.0f, false, 0.0f, 0.0f, 1, 0, zyn::kRenderModeD3D11,
       {L::kHalfSceneCopyMaterial, L::kCircleOfConfusionMaterial, L::kDofCompositeMaterial},
       -1},
      {"DOF with a physical lens: the separable blur", 50.0f, true, 0.0f, 0.0f, 1, 0, zyn::kRenderModeD3D11,
       {L::kHalfSceneCopyMaterial, L::kCircleOfConfusionMaterial, L::kDofBlurMaterial, L::kDofBlurMaterial,
        L::kDofCompositeMaterial},
       T::kLensSeparableDof},
      {"depth blur", 0.0f, false, 30.0f, 0.0f, 1, 0, zyn::kRenderModeD3D11,
       {L::kHalfSceneCopyMaterial, L::kHalfSceneBlurMaterial, L::kBlurCompositeMaterial}, T::kLensBlurOnly},
      {"blur vignette on Direct3D 9", 0.0f, false, 0.0f, 30.0f, 2, 0xB000, zyn::kRenderModeD3D9,
       {L::kHalfSceneCopyMaterial, L::kHalfSceneBlurMaterial, L::kBlurCompositeMaterial}, T::kLensBlurOnly},
      {"HD bokeh without blur: the prepare pass runs", 0.0f, false, 0.0f, 0.0f, 2, 0xB000, zyn::kRenderModeD3D11,
       {L::kHalfSceneCopyMaterial, L::kCircleOfConfusionMaterial, L::kDofCompositeMaterial}, T::kLensBokehDof},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zyn::RenderDeviceSettings s;
    s.dofQuality = c.dofQuality;
    ::test::ScopedDeviceSettings chosen(s);
    zyn::test::ScopedRenderMode mode(c.renderMode);
    // Set for every row, zero included, so a level from the row before doesn't stay behind.
    device.featureLevel = c.featureLevel;
    // Written even when the amount is 0, because the environment still holds the previous row's
    // record.
    Range(Env().depthBlurRange, c.depthBlur);
    Range(Env().blurVignetteRange, c.blurVignette);
    zyn::DofOverrideRecord dof = {};
    dof.targetDistance = 400.0f;
    dof.nearBlurStrength = c.near;
    dof.nearBlurDistance = dof.farBlurDistance = 100.0f;
    dof.physicalLens = c.physical;
    dof.focalLength = 50.0f;
    dof.fStop = 1.4f;
    dof.bokehScale = 1.0f;
    zyn::GraphicsOverrideBlock overrides;
    // The data goes straight into the layer, past the block's setters, so the active flag and the
    // weight have to be set by hand as well.
    zyn::GraphicsOverride* layer = overrides.Find(zyn::kOverrideDepthOfField, 0);
    memcpy(layer->GetData(), &dof, sizeof(dof));
    // Only a case with a lens of its own places the override (one without blur would take the
    // HD path's forced blur away again).
    layer->active = c.near > 0.0f || c.physical;
    // Full weight at once, so there is no fade to wait for.
    layer->weight = zyn::BlendedFloat::At(1.0f);
    device.quads.clear();
    const int32_t colour = zyn::ScreenRenderMgr::GetColourPass();
    const size_t before = PassDrawables(colour).size();
    lens_->UpdateSettings(1.0f / 30.0f, settings, kUnitId, &overrides);
    // Cleared after the settings update, so the totals cover the Render call alone.
    zyn::ResetScreenEffectTotals();
    {
      // Counts go to the lens slot while this object lives. The inner block ends it before the
      // totals are read.
      zyn::ScopedEffectCount counting(zyn::ScreenRenderMgr::kLensEffectSlot);
      lens_->Render(1.0f / 30.0f, settings, kUnitId, manager, zyn::ScreenRenderMgr::GetColourPassMask());
    }
    EXPECT_EQ(Materials(), c.materials);
    const T& totals = zyn::GetScreenEffectTotals(zyn::ScreenRenderMgr::kLensEffectSlot);
    EXPECT_EQ(totals.paths[T::kLensFrames], 1u);
    // A counted path of -1 equals none of these, so all three must then be 0. The cast keeps the
    // comparison between signed numbers.
    for (const T::Path path : {T::kLensSeparableDof, T::kLensBokehDof, T::kLensBlurOnly})
      EXPECT_EQ(totals.paths[path], static_cast<int32_t>(path) == c.countedPath ? 1u : 0u) << "path " << path;
    zyn::ResetScreenEffectTotals();
    // Stops here if nothing was drawn, since the checks below read the first and the last quad.
    ASSERT_FALSE(device.quads.empty());
    EXPECT_EQ(Made(device.quads[0].target)->GetWidth(), static_cast<int32_t>(kWidth / 2));
    EXPECT_EQ(Made(device.quads[0].target)->GetHeight(), static_cast<int32_t>(kHeight / 2));
    EXPECT_EQ(device.quads.back().target, device.GetSceneColorTarget()) << "the composite goes over the scene";
    const std::vector<zyn::IRenderDrawable*> drawables = PassDrawables(colour);
    ASSERT_GT(drawables.size(), before);
    // The index taken before the run now points at the first drawable this row queued.
    EXPECT_EQ(KindOf(drawables[before]), "bind") << "the back buffer is bound before the passes";
  }
}

TEST_F(LensEffectRenderTest, CameraMotionBlurReprojectsAndObjectMotionAddsItsPassAndStencils) {
  struct Case {
    bool objectMotion;
    std::vector<uint32_t> materials;
    bool executes;
  };
  using L = LensEffectRender;
  const Case cases[] = {
      {false, {L::kCameraMotionBlurMaterial, L::kHalfSceneCopyMaterial, L::kMotionBlurCompositeMaterial}, false},
      {true,
       {L::kCameraMotionBlurMaterial, L::kObjectMotionCombineMaterial, L::kHalfSceneCopyMaterial,
        L::kMotionBlurCompositeMaterial, L::kMotionBlurCompositeMaterial},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.objectMotion);
    zyn::RenderDeviceSettings s;
    s.dofQuality = 1;
    ::test::ScopedDeviceSettings chosen(s);
    // Does one settings update and Run does the next, which together start the blur.
    FastCamera(c.objectMotion);
    const std::vector<std::string> kinds = Run();
    EXPECT_EQ(Materials(), c.materials);
    ASSERT_FALSE(device.quads.empty());
    EXPECT_EQ(Made(device.quads[0].target)->GetWidth(), 320) << "trunc(W x 50) / 100";
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), "execute"), c.executes ? 1 : 0) << "the object-motion pass";
    const ::test::QuadCall& last = device.quads.back();
    if (c.objectMotion) {
      // Quad 1 is the pass that combines the object motion: 1 - 0.25 = 0.75.
      EXPECT_EQ(device.quads[1].c[0].x, 0.75f) << "1 - the motion-blur amount";
      // With object motion the composite is drawn twice with the same material. The two draws are
      // told apart by their stencil: the last but one carries the camera's, the last the objects'.
      EXPECT_EQ(device.quads[c.materials.size() - 2].stencil.words[0], L::kCameraMotionStencil.words[0]);
      EXPECT_EQ(last.stencil.words[3], L::kObjectMotionStencil.words[3]);
    } else {
      EXPECT_EQ(last.c[1].x, 1.0f);
    }
  }
  // The steps after the shift are those that gave a blur inside the loop, so the empty list comes
  // from the shift itself.
  lens_->ShiftOrigin({});
  zyn::RenderDeviceSettings s;
  s.dofQuality = 1;
  ::test::ScopedDeviceSettings chosen(s);
  FastCamera(false);
  Run();
  EXPECT_TRUE(Materials().empty()) << "after an origin shift the next frame has no camera blur";
}

TEST_F(LensEffectRenderTest, TheFinalCompositePicksItsMaterialAndTheLookUpRowsKeepTheTexturePitch) {
  ::test::ScopedDeviceSettings chosen({});
  // A row of 256 texels fills 1024 bytes, so with this pitch another 1024 bytes of padding follow
  // before the next row. Set ahead of the lens, whose constructor makes the texture.
  device.texturePitch = 2048;  // a padded row: the gradient row must start at it
  LensEffectRender lens;
  ASSERT_FALSE(device.textures.empty());
  // The lens was just constructed, so its look-up texture is the last one the device made.
  const ::test::WritableTestTexture& lut = *device.textures.back();
  auto record = std::make_unique<zyn::ColorCorrectRecord>();
  memset(record.get(), 0, sizeof(*record));
  // The gradient is the one part of the record that is switched on, which makes the look-up
  // material the expected choice.
  record->gradientEnabled = 1;
  for (uint32_t& stop : record->stops) stop = 0xFF00FF00u;  // opaque green
  memcpy(Env().colourCorrection, record.get(), sizeof(*record));
  // Uses the local lens and not the fixture's, because the texture under test belongs to it.
  const auto run = [&] {
    device.quads.clear();
    lens.UpdateSettings(1.0f / 30.0f, settings, kUnitId, nullptr);
    lens.Render(1.0f / 30.0f, settings, kUnitId, manager, zyn::ScreenRenderMgr::GetColourPassMask());
  };
  run();
  EXPECT_TRUE(zyn::OffscreenAlphaRender::HasLateResolveRequest());
  ASSERT_EQ(Materials(), std::vector<uint32_t>{LensEffectRender::kFinalLutMaterial});
  EXPECT_EQ(device.quads[0].passMask, 1u << zyn::OffscreenAlphaRender::GetLatePass()) << "into the late pass";
  EXPECT_EQ(device.quads[0].texture0, &lut);
  EXPECT_EQ(lut.locks, 1u);
  EXPECT_EQ(lut.unlocks, 1u);
  // Row 0 is a plain ramp: texel 10 holds 10 / 255 in all four channels.
  EXPECT_EQ(lut.Texel(10, 0), zyn::PackColorARGB(10 / 255.0f, 10 / 255.0f, 10 / 255.0f, 10 / 255.0f));
  // The stops are opaque, but the texel's alpha is stored as 0.5.
  EXPECT_EQ(lut.Texel(0, 1), zyn::PackColorARGB(0.0f, 1.0f, 0.0f, 0.5f)) << "row 1 starts at the pitch";
  EXPECT_EQ(lut.Texel(255, 1), zyn::PackColorARGB(0.0f, 1.0f, 0.0f, 0.5f));
  uint32_t between;
  // Byte 1024 is the first one after the 256 texels of row 0. Writing the rows back to back would
  // have put the gradient there.
  memcpy(&between, lut.texels.data() + 1024, sizeof(between));
  EXPECT_EQ(between, 0xCDCDCDCDu) << "the row's padding is left alone";
  EXPECT_FLOAT_EQ(device.quads[0].c[2].x, 1.0f) << "no ghosts: (1, 1, 0, 0)";

  // Goes through the device because lut is a const reference to the same texture.
  device.textures.back()->failLock = true;
  run();
  // The count stays at 1 from the first run, so an attempt that fails isn't counted as a lock.
  EXPECT_EQ(lut.locks, 1u) << "a failed lock skips the upload";
  EXPECT_EQ(lut.Texel(0, 1), zyn::PackColorARGB(0.0f, 1.0f, 0.0f, 0.5f)) << "the texture keeps its contents";
  EXPECT_EQ(Materials(), std::vector<uint32_t>{LensEffectRender::kFinalLutMaterial}) << "and still composites";
}

TEST_F(LensEffectRenderTest, MaterialChoiceOfTheFinalComposite) {
  ::test::ScopedDeviceSettings chosen({});
  // Three switches and the one material they should lead to. The look-up with ghosts has a
  // material of its own, and with no switch on the plain one is left.
  struct Case {
    bool lut, ghosts, amount;
    uint32_t material;
  };
  using L = LensEffectRender;
  const Case cases[] = {{true, false, false, L::kFinalLutMaterial},    {true, true, false, L::kFinalLutGhostsMaterial},
                        {false, true, false, L::kFinalGhostsMaterial}, {false, false, true, L::kFinalAmountMaterial},
                        {false, false, false, L::kFinalPlainMaterial}};
  for (const Case& c : cases) {
    auto record = std::make_unique<zyn::ColorCorrectRecord>();
    // Starts from zero for each row, so a gradient or an amount from the row before is gone.
    memset(record.get(), 0, sizeof(*record));
    record->gradientEnabled = c.lut;
    for (uint32_t& stop : record->stops) stop = 0xFF00FF00u;
    record->amountEnabled = c.amount;
    record->amount = 0.5f;
    memcpy(Env().colourCorrection, record.get(), sizeof(*record));
    // A colour vignette alone still composites, with the plain material.
    zyn::ColorVignetteRecord vignette = {1, {}, 0.5f, 1.0f, 50.0f, 0xFFFFFFFFu, 0xFFFFFFFFu, 50.0f, 0.5f, 0.5f};
    memcpy(Env().colourVignette, &vignette, sizeof(vignette));
    // A new block for each row. None of its layers is active, and the lens value alone turns the
    // ghosts on.
    zyn::GraphicsOverrideBlock overrides;
    overrides.lensValueA = zyn::BlendedFloat::At(c.ghosts ? 0.5f : 0.0f);
    device.quads.clear();
    lens_->UpdateSettings(1.0f / 30.0f, settings, kUnitId, &overrides);
    lens_->Render(1.0f / 30.0f, settings, kUnitId, manager, zyn::ScreenRenderMgr::GetColourPassMask());
    // Exactly one quad is expected, and the test stops if it is missing, since the next check
    // reads it.
    ASSERT_EQ(Materials(), std::vector<uint32_t>{c.material}) << c.lut << c.ghosts << c.amount;
    // The blend reaches the shader in the first component of constant 4, and stays 0 without
    // ghosts.
    EXPECT_EQ(device.quads[0].c[4].x, c.ghosts ? lens_->GetGhostBlend() : 0.0f);
  }
}

}  // namespace lens_effect_render_test
