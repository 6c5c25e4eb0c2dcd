/*
 * Runs the light renderer against fakes of the draw device, the player and the scene, then checks
 * what was recorded for a light: passes, materials, stencils, constants and geometry. The fixture
 * opens a frame and a scene, registers the fakes as services and fills a shader set with dummy
 * handles. A test builds a light, edits its settings, or its params followed by Apply, calls
 * AddLight and reads the draws. Draws pile up, so loops over cases clear them first. Render mode,
 * reflection flag and intensity scale are shared state that must be put back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/statics/Service.h"
#include "engine/render/device/RenderMode.h"
#include "game/render/lights/LightRenderer.h"
#include "game/render/lights/LightShaderChoice.h"
#include "game/render/lights/LightShapes.h"
#include "tests/support/DeferredLightFakes.h"
#include "tests/game/render/ScopedDeviceSettings.h"
#include "tests/support/LightFakes.h"
#include "tests/support/TestRenderDevice.h"

namespace light_renderer_test {

using test::LightUnderTest;
using test::RecordedLightDraw;
using zyn::LightRenderer;

// Two different single bits, so a recorded pass mask tells the low-resolution pass from the wet
// one.
constexpr uint32_t kLowResMask = 1u << 20;
constexpr uint32_t kWetMask = 1u << 21;

// Stands in for the player service and notes which lights were listed with it. It keeps bare
// pointers to lights that live on a test's stack, so the tests look at the number of entries and
// do not follow them.
class FakePlayer final : public zyn::LightPlayer {
 public:
  // The position is written even when the answer is false, so a caller has to go by the return
  // value.
  bool GetReferencePoint(zyn::Vector3* out) override {
    *out = at;
    return present;
  }
  void AddLightToPlayer(const zyn::ISceneLight& light) override { listed.push_back(&light); }
  bool GetCurrentPlayerPosition(zyn::Vector3* out) override {
    *out = at;
    return present;
  }
  bool present = true;
  zyn::Vector3 at = {0.0f, 0.0f, 0.0f, 0.0f};
  std::vector<const zyn::ISceneLight*> listed;
};

// The order of the members matters: each fake is declared before the ScopedService that registers
// it, so it is built first and outlives the registration.
class LightRendererTest : public testing::Test {
 protected:
  LightRendererTest() : usePlayer(zyn::LightPlayerSlot(), player), useScene(zyn::LightSceneSlot(), scene) {
    device.BeginFrame(zyn::test::TestRenderDevice::kFrameSeconds);
    const zyn::SceneViewDesc view = zyn::test::PerspectiveView(1.0f, 1000.0f);
    device.BeginScene(&view, nullptr, nullptr, 0, 0, 0);
    // Every entry of every block is a distinct non-null handle.
    uint32_t next = 0;
    // The handles are just addresses inside an array and must not be dereferenced. The counter
    // runs on across the blocks, so a recorded material identifies both its block and its entry.
    // All blocks together must fit into the 96 handles.
    const auto fill = [&](zyn::Material** block, uint32_t count) {
      for (uint32_t i = 0; i < count; ++i) block[i] = reinterpret_cast<zyn::Material*>(&handles[next++]);
    };
    fill(set.directional, zyn::kDirectionalLightVariants);
    fill(set.point, zyn::kVolumeLightVariants);
    fill(set.spot, zyn::kSpotLightVariants);
    fill(set.capsule, zyn::kVolumeLightVariants);
    fill(set.halfCapsule, zyn::kVolumeLightVariants);
    fill(set.box, zyn::kVolumeLightVariants);
    fill(&set.fullScreenMark, 1);
    renderer.shaderSet = &set;
    renderer.lowResPassMask = kLowResMask;
    renderer.wetPassMask = kWetMask;
    // No player by default, so only a test that asks for one gets lights listed.
    player.present = false;
    // The scale is static and outlives the renderer. It is set here and again in the destructor so
    // that no test inherits another one's value.
    LightRenderer::SetLightIntensityScale(1.0f);
  }
  ~LightRendererTest() override {
    LightRenderer::SetLightIntensityScale(1.0f);
    // The scene lies inside the frame and is closed first. Both checks allow for a test that has
    // already closed one of them.
    if (device.IsInScene()) device.EndScene();
    if (device.IsInFrame()) device.EndFrame();
  }

  zyn::test::TestRenderDevice device;
  zyn::test::ScopedRenderMode mode{zyn::kRenderModeD3D11};
  test::RecordingLightDevice draws;
  FakePlayer player;
  zyn::ScopedService<zyn::LightPlayer> usePlayer;
  test::FakeLightScene scene;
  zyn::ScopedService<zyn::LightScene> useScene;
  zyn::LightShaderSet set;
  uint64_t handles[96] = {};
  LightRenderer renderer;
};

// One row of the routing table. A light can be drawn and kept at once: a standard point light gets
// its deferred draw and is still handed back to the caller.
struct RouteCase {
  const char* name;
  int32_t type;
  int32_t mode;
  bool kept;                           // AddLight's answer
  std::vector<uint32_t> lightingPasses;  // pass masks of the lighting draws
};

// The mode picks the pass and the type decides whether the light is handed back. An unset or
// unknown mode behaves like the standard one. A type without a deferred route is kept and draws
// nothing, so it is not lost.
TEST_F(LightRendererTest, EveryTypeAndModeTakesItsRoute) {
  const uint32_t standard = LightRenderer::kStandardPassMask;
  const RouteCase cases[] = {
      {"point standard", zyn::kLightPoint, zyn::kLightModeStandard, true, {standard}},
      {"point unset", zyn::kLightPoint, zyn::kLightModeUnset, true, {standard}},
      {"point deferred only", zyn::kLightPoint, zyn::kLightModeDeferredOnly, false, {standard}},
      {"spot standard", zyn::kLightSpot, zyn::kLightModeStandard, true, {standard}},
      {"capsule standard", zyn::kLightCapsule, zyn::kLightModeStandard, false, {standard}},
      {"half capsule standard", zyn::kLightHalfCapsule, zyn::kLightModeStandard, false, {standard}},
      {"box standard", zyn::kLightBox, zyn::kLightModeStandard, false, {standard}},
      {"directional standard", zyn::kLightDirectional, zyn::kLightModeStandard, true, {standard}},
      {"deferred directional standard", zyn::kLightDeferredDirectional, zyn::kLightModeStandard, false, {standard}},
      {"low-res alpha", zyn::kLightPoint, zyn::kLightModeLowResAlpha, false, {kLowResMask}},
      {"wet", zyn::kLightPoint, zyn::kLightModeWet, false, {kLowResMask, kWetMask}},
      {"probe while disabled", zyn::kLightPoint, zyn::kLightModeProbe, false, {}},
      {"low-res colour", zyn::kLightBox, zyn::kLightModeLowResColor, false, {standard}},
      {"separate buffer", zyn::kLightSpot, zyn::kLightModeSeparateBuffer, false, {standard}},
      {"unknown mode takes the standard route", zyn::kLightCapsule, 9, false, {standard}},
      {"type outside 0..6", 7, zyn::kLightModeStandard, true, {}},
      {"deferred point not yet normalised", zyn::kLightDeferredPoint, zyn::kLightModeStandard, true, {}},
  };
  for (const RouteCase& c : cases) {
    draws.draws.clear();
    LightUnderTest light(c.type, c.mode);
    EXPECT_EQ(renderer.AddLight(light.light), c.kept) << c.name;
    // Compares the whole list, so order and number count too: a wet light must draw in the
    // low-resolution pass first and then in the wet pass.
    EXPECT_EQ(draws.LightingPasses(), c.lightingPasses) << c.name;
  }
}

// Two outcomes are kept apart. A light that cannot contribute, with zero or NaN range or no
// intensity, is dropped; one that lacks its params, settings or shader set is handed back.
TEST_F(LightRendererTest, LightsThatCannotBeDrawnAreKeptOrDropped) {
  // A standard point light is normally kept, so false here can only come from the range.
  LightUnderTest zeroRange(zyn::kLightPoint, zyn::kLightModeStandard);
  zeroRange.settings.rangeScale = 0.0f;
  EXPECT_FALSE(renderer.AddLight(zeroRange.light));
  LightUnderTest nanRange(zyn::kLightPoint, zyn::kLightModeStandard);
  nanRange.settings.radius = std::nanf("");
  EXPECT_FALSE(renderer.AddLight(nanRange.light));
  LightUnderTest dark(zyn::kLightPoint, zyn::kLightModeStandard);
  dark.params.intensity = 0.0f;
  dark.Apply();
  EXPECT_FALSE(renderer.AddLight(dark.light));
  // The deferred-only mode normally answers false, which makes true in this and the next two cases
  // a sign of the missing piece and not of the mode.
  LightUnderTest noParams(zyn::kLightPoint, zyn::kLightModeDeferredOnly);
  noParams.renderLight.withParams = false;
  EXPECT_TRUE(renderer.AddLight(noParams.light));
  LightUnderTest noSettings(zyn::kLightPoint, zyn::kLightModeDeferredOnly);
  noSettings.light.settings = nullptr;
  EXPECT_TRUE(renderer.AddLight(noSettings.light));
  LightRenderer unready;  // no shader set yet
  LightUnderTest early(zyn::kLightPoint, zyn::kLightModeDeferredOnly);
  EXPECT_TRUE(unready.AddLight(early.light));
  EXPECT_TRUE(draws.draws.empty());
}

TEST_F(LightRendererTest, LowResolutionAlphaLightsAreDroppedWhileTheReflectionDraws) {
  // The flag is static and has to be cleared again before the test ends. The check in between is
  // an EXPECT, which does not leave the function, so the reset is reached even if it fails.
  zyn::ScreenRenderMgr::SetReflectionPassActive(true);
  LightUnderTest light(zyn::kLightPoint, zyn::kLightModeLowResAlpha);
  EXPECT_FALSE(renderer.AddLight(light.light));
  zyn::ScreenRenderMgr::SetReflectionPassActive(false);
  EXPECT_TRUE(draws.draws.empty());
}

TEST_F(LightRendererTest, LightsBeyondTheirFadeDistanceDrawOnceAtLowResolution) {
  // The camera is at the origin; the light stands 500 away with a fade distance of 300.
  for (int32_t mode : {zyn::kLightModeStandard, zyn::kLightModeDeferredOnly}) {
    draws.draws.clear();
    LightUnderTest light(zyn::kLightPoint, mode);
    // Row 3 of the world matrix holds the translation, so this moves the light 500 along x.
    light.params.world.m[3][0] = 500.0f;
    light.Apply();
    light.settings.fadeDistanceEnabled = 1;
    light.settings.fadeDistance = 300.0f;
    // The fade changes how the light is drawn, not the answer: a standard light is still handed
    // back and a deferred-only light is not.
    EXPECT_EQ(renderer.AddLight(light.light), mode == zyn::kLightModeStandard) << mode;
    ASSERT_EQ(draws.LightingPasses().size(), 1u) << mode;
    // The route draws with another mode for a while. The settings belong to the light and are used
    // again, so a mode left changed would send the light down the wrong route next time.
    EXPECT_EQ(light.settings.mode, mode) << "the mode is put back";
    // The base low-res colour route draws as DeferredOnly: entry 6 (weight 0 > 0) of the point block.
    EXPECT_EQ(draws.draws.back().params.material, set.point[6]) << mode;
  }
}

TEST_F(LightRendererTest, VolumesMarkWithTheWindingOfTheirBackEnd) {
  struct Case {
    uint32_t renderMode;
    float zScale;  // negative mirrors the light's world
    zyn::StencilRecord expected;
  };
  // The stencil depends on two flips, the back end and a mirrored world, and two flips cancel out.
  // Direct3D 11 with a plain world and Direct3D 9 with a mirrored one therefore share a record.
  const Case cases[] = {
      {zyn::kRenderModeD3D11, 1.0f, LightRenderer::kVolumeStencilMirrored},
      {zyn::kRenderModeD3D11, -1.0f, LightRenderer::kVolumeStencil},
      {zyn::kRenderModeD3D9, 1.0f, LightRenderer::kVolumeStencil},
      {zyn::kRenderModeD3D9, -1.0f, LightRenderer::kVolumeStencilMirrored},
  };
  for (const Case& c : cases) {
    zyn::test::ScopedRenderMode backEnd(c.renderMode);
    draws.draws.clear();
    LightUnderTest light(zyn::kLightBox, zyn::kLightModeDeferredOnly);
    light.params.world.m[2][2] = c.zScale;
    light.Apply();
    // The even entries are the inner size per axis. They give the box a volume to draw.
    light.settings.extents[0] = light.settings.extents[2] = light.settings.extents[4] = 10.0f;
    renderer.AddLight(light.light);
    // The first draw marks the pixels inside the volume in the stencil, and the second lights them
    // using the lighting stencil. Their order cannot be swapped.
    ASSERT_EQ(draws.draws.size(), 2u);
    EXPECT_EQ(draws.draws[0].kind, RecordedLightDraw::kVolume);
    EXPECT_EQ(draws.draws[0].model, zyn::kBoxVolumeModel);
    for (int w = 0; w < 4; ++w) EXPECT_EQ(draws.draws[0].stencil.words[w], c.expected.words[w]);
    EXPECT_EQ(draws.draws[1].kind, RecordedLightDraw::kBox);
    EXPECT_EQ(draws.draws[1].params.renderState, LightRenderer::kBoxRenderState);
    EXPECT_EQ(draws.draws[1].stencil.words[0], LightRenderer::kLightingStencil.words[0]);
    // The bias is chosen per back end: 8 on Direct3D 11 and 1 / 1024 on Direct3D 9.
    EXPECT_FLOAT_EQ(draws.draws[1].params.shadowBias, c.renderMode == zyn::kRenderModeD3D11 ? 8.0f : 1.0f / 1024.0f);
  }
}

// Reports wet volumes without drawing any, which lets the test reach that branch while the
// recorded draws stay limited to the light itself.
class WetVolumesFound final : public LightRenderer {
 public:
  bool PrepareWetVolumes(const zyn::LightDrawContext&, uint32_t) override { return true; }
};

// Without the depth-bounds test a full-screen light takes two quads, one to mark and one to light.
// With it a single quad is enough, limited by its depth range.
TEST_F(LightRendererTest, FullScreenLightsMarkUnlessTheDeviceTestsDepthBounds) {
  LightUnderTest light(zyn::kLightDeferredDirectional, zyn::kLightModeDeferredOnly);
  renderer.AddLight(light.light);
  ASSERT_EQ(draws.draws.size(), 2u);
  EXPECT_EQ(draws.draws[0].params.renderState, LightRenderer::kMarkQuadRenderState);
  EXPECT_EQ(draws.draws[0].stencil.words[1], LightRenderer::kFullScreenStencil.words[1]);
  EXPECT_EQ(draws.draws[1].params.renderState, LightRenderer::kLightingQuadRenderState);
  EXPECT_EQ(draws.draws[1].stencil.words[0], LightRenderer::kLightingStencil.words[0]);

  // With the depth-bounds test there is no marking quad and the lighting quad keeps the
  // default stencil, unless wet volumes were drawn.
  zyn::RenderDeviceSettings settings;
  test::ScopedDeviceSettings chosen(settings, false);
  test::ChosenSettingsManager().depthBounds = true;
  for (bool wet : {false, true}) {
    draws.draws.clear();
    WetVolumesFound wetRenderer;
    LightRenderer& drawing = wet ? wetRenderer : renderer;
    // The wet renderer is a fresh object and not the fixture's, so it needs the shader set too;
    // without one AddLight would hand the light back undrawn.
    drawing.shaderSet = &set;
    LightUnderTest sun(zyn::kLightDirectional, zyn::kLightModeDeferredOnly);
    drawing.AddLight(sun.light);
    ASSERT_EQ(draws.draws.size(), 1u) << wet;
    EXPECT_FLOAT_EQ(draws.draws[0].params.depthMax, 0.98f);
    const zyn::StencilRecord expected = wet ? LightRenderer::kLightingStencil : zyn::kLightDefaultStencil;
    EXPECT_EQ(draws.draws[0].stencil.words[0], expected.words[0]) << wet;
  }
}

TEST_F(LightRendererTest, QuadVerticesCarryTheirViewRays) {
  LightUnderTest light(zyn::kLightDeferredDirectional, zyn::kLightModeDeferredOnly);
  renderer.AddLight(light.light);
  ASSERT_FALSE(draws.draws.empty());
  const zyn::LightQuadVertex* quad = draws.draws.back().quad;
  // Field of view 90 degrees, aspect 1, near 1, far 1000: depth 1000 x 0.99 - 0.01.
  EXPECT_FLOAT_EQ(quad[0].position[2], 989.99f);
  // At 90 degrees and aspect 1 the corner rays have components of size 1, so their length is the
  // square root of 3 and each normalised component is 1 / sqrt(3).
  const float r = 1.0f / std::sqrt(3.0f);
  EXPECT_NEAR(quad[0].ray[0], r, 1e-6f);   // ray of (-1, 1, 1), negated
  EXPECT_NEAR(quad[0].ray[1], -r, 1e-6f);
  EXPECT_NEAR(quad[3].ray[0], -r, 1e-6f);  // ray of (1, -1, 1), negated
  EXPECT_NEAR(quad[3].ray[1], r, 1e-6f);
  EXPECT_NEAR(quad[3].ray[2], -r, 1e-6f);
  // With the rays above this fixes the vertex order: top left, bottom left, top right, bottom
  // right. Another order would pair positions with the wrong rays.
  EXPECT_EQ(quad[1].texcoord[1], 1.0f);
  EXPECT_EQ(quad[2].texcoord[0], 1.0f);
}

// Gives each input its own value, so that a constant written to the wrong lane shows up. The
// light's range is 100, which makes the range value 1 / (100 - 20).
TEST_F(LightRendererTest, ConstantsFollowTheLightsSettings) {
  LightRenderer::SetLightIntensityScale(3.0f);
  LightUnderTest light(zyn::kLightSpot, zyn::kLightModeDeferredOnly);
  light.params.innerAngle = 1.0f;
  light.params.outerAngle = 0.6f;  // below the inner angle: inner + 0.001 is used
  light.params.nearDistance = 20.0f;
  light.params.shadingValue = 0.75f;
  light.Apply();
  light.settings.weight0 = 0.5f;
  light.settings.weight1 = -2.0f;
  light.settings.weight2 = 3.0f;
  light.settings.weight3 = 4.0f;
  light.settings.weight4 = -5.0f;
  renderer.AddLight(light.light);
  ASSERT_EQ(draws.draws.size(), 2u);
  const zyn::Vector4* k = draws.draws[1].params.constants;
  // The shader gets cosines of the half angles. The outer angle of 0.6 is raised to 1.001, because
  // equal angles would make cosO - cosI zero and the reciprocal below infinite.
  const float cosO = std::cos(1.001f * 0.5f), cosI = std::cos(0.5f);
  EXPECT_FLOAT_EQ(k[0].x, 0.75f);
  EXPECT_FLOAT_EQ(k[0].y, 1.0f / 80.0f) << "a spot's range value is far - near";
  EXPECT_FLOAT_EQ(k[0].z, cosO);
  EXPECT_FLOAT_EQ(k[0].w, 1.0f / (cosO - cosI));
  // The light's intensity 2 times the stored scale, which is the reciprocal of the 3 set above.
  EXPECT_FLOAT_EQ(k[1].w, 2.0f / 3.0f);
  EXPECT_FLOAT_EQ(k[2].w, 0.5f);
  EXPECT_FLOAT_EQ(k[2].z, 1.0f) << "the z axis in view space";
  // Weights 1, 2 and 3 fill x, y and z, and weight 0 goes last into w. Weight 1 was -2 and is held
  // at 0, unlike weight 4, which keeps its sign.
  EXPECT_EQ(k[7].x, 0.0f);
  EXPECT_EQ(k[7].y, 3.0f);
  EXPECT_EQ(k[7].z, 4.0f);
  EXPECT_EQ(k[7].w, 0.5f);
  EXPECT_EQ(k[8].x, -5.0f) << "weight 4 passes as stored";
  EXPECT_EQ(k[20].x, 0.0f) << "unused constants are zero, not stale memory";
}

TEST_F(LightRendererTest, ShadowMappedLightsBindTheirProjection) {
  // Any non-null address will do, because it is just compared and not read through.
  zyn::RenderTexture* shadowMap = reinterpret_cast<zyn::RenderTexture*>(&set);
  for (bool casts : {false, true}) {
    draws.draws.clear();
    LightUnderTest light(zyn::kLightSpot, zyn::kLightModeDeferredOnly);
    light.params.shadowMap = shadowMap;
    light.Apply();
    // The map is present in both rounds, so this setting alone decides. Without it no texture is
    // bound, the projection stays zero and the material is the one for an unmapped light.
    light.settings.castsShadowMap = casts ? 1 : 0;
    renderer.AddLight(light.light);
    const zyn::LightDrawParams& params = draws.draws.back().params;
    EXPECT_EQ(params.textures[1], casts ? shadowMap : nullptr);
    EXPECT_FLOAT_EQ(params.constants[6].w, casts ? 100.0f : 0.0f) << "column 3 ends with the range value";
    EXPECT_EQ(params.material, casts ? set.spot[14] : set.spot[8]);
  }
}

// The inputs can hold several flags at once, and the order of the tests decides which one wins.
// The numbers index the blocks of a shader set, so a change of order here picks another shader
// without any other sign.
TEST(LightShaderChoice, TheFirstMatchingTestPicksTheEntry) {
  using In = zyn::LightShaderInputs;
  struct Case {
    const char* name;
    In in;
    uint32_t point, spot, directional;
  };
  In none = {};
  In shadows = none;
  shadows.shadows = true;
  In shadowsMapped = shadows;
  shadowsMapped.shadowMap = true;
  In filtered = shadowsMapped;
  filtered.filteredShadows = true;
  In filteredUnmappedDiffuse = shadows;
  filteredUnmappedDiffuse.filteredShadows = true;
  filteredUnmappedDiffuse.diffuse = true;
  In lowAlphaZero = none;
  lowAlphaZero.lowResAlpha = true;
  lowAlphaZero.zeroWeights = true;
  // Has both zero weights and a shadow map. Spot and directional lights take entry 4, so the map
  // wins over the weights, while point lights have no mapped entry here and stay at 3.
  In lowAlphaMapped = lowAlphaZero;
  lowAlphaMapped.shadowMap = true;
  In lowColor = none;
  lowColor.lowResColor = true;
  In wetProjected = none;
  wetProjected.wet = true;
  wetProjected.wetProjected = true;
  In separateMapped = none;
  separateMapped.separate = true;
  separateMapped.shadowMap = true;
  // A point light gets 6 with or without the map, as for diffuse alone. Spot and directional
  // lights move to entries of their own.
  In mappedDiffuse = none;
  mappedDiffuse.shadowMap = true;
  mappedDiffuse.diffuse = true;
  In zero = none;
  zero.zeroWeights = true;
  In diffuse = none;
  diffuse.diffuse = true;
  const Case cases[] = {
      {"nothing", none, 7, 9, 11},
      {"diffuse", diffuse, 6, 8, 12},
      {"zero weights", zero, 8, 16, 8},
      {"shadow map, diffuse", mappedDiffuse, 6, 14, 9},
      {"shadows", shadows, 7, 11, 13},
      {"shadows mapped", shadowsMapped, 7, 17, 14},
      {"filtered shadows mapped", filtered, 7, 18, 16},
      {"filtered shadows unmapped diffuse", filteredUnmappedDiffuse, 6, 12, 15},
      {"low-res alpha, zero", lowAlphaZero, 3, 3, 3},
      {"low-res alpha, mapped", lowAlphaMapped, 3, 4, 4},
      {"low-res colour", lowColor, 4, 5, 5},
      {"wet projected", wetProjected, 1, 1, 1},
      {"separate, mapped", separateMapped, 9, 19, 18},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(zyn::SelectLightShaderEntry(zyn::kLightPoint, c.in), c.point) << c.name;
    // Boxes share the point light's numbering, since both use blocks of the volume-light size.
    EXPECT_EQ(zyn::SelectLightShaderEntry(zyn::kLightBox, c.in), c.point) << c.name;
    EXPECT_EQ(zyn::SelectLightShaderEntry(zyn::kLightSpot, c.in), c.spot) << c.name;
    EXPECT_EQ(zyn::SelectLightShaderEntry(zyn::kLightDeferredDirectional, c.in), c.directional) << c.name;
  }
}

TEST_F(LightRendererTest, SpotVolumesAndBoxes) {
  LightUnderTest light(zyn::kLightSpot, zyn::kLightModeDeferredOnly);
  light.params.innerAngle = 0.4f;
  light.params.outerAngle = 0.8f;
  light.params.nearDistance = 10.0f;
  light.Apply();
  renderer.AddLight(light.light);
  ASSERT_EQ(draws.draws.size(), 2u);
  // The half angle is widened by 5 percent: 0.8 / 2 x 1.05 = 0.8 x 0.525 = 0.42 rad. The length
  // grows from 100 to 102.5, so the drawn volume encloses the real cone.
  const float widened = std::tan(0.8f * 0.525f);
  EXPECT_EQ(draws.draws[0].model, 1);
  EXPECT_FLOAT_EQ(draws.draws[0].c0.x, 102.5f);
  EXPECT_FLOAT_EQ(draws.draws[0].c0.y, 0.42f);
  EXPECT_FLOAT_EQ(draws.draws[0].c0.w, widened * 10.0f);
  // The low corners belong to the far end and corners 4 to 7 to the near end. Half widths are
  // tan(0.42) times the distance: about 45.8 at 102.5 and 4.5 at 10.
  const zyn::Vector4* corners = draws.draws[1].corners;
  EXPECT_FLOAT_EQ(corners[0].z, 102.5f);
  EXPECT_FLOAT_EQ(corners[0].x, widened * 102.5f);
  EXPECT_FLOAT_EQ(corners[3].y, -widened * 102.5f);
  EXPECT_FLOAT_EQ(corners[4].z, 10.0f);
  EXPECT_FLOAT_EQ(corners[7].x, -widened * 10.0f);

  // Past 45 degrees both ends take the far length.
  draws.draws.clear();
  LightUnderTest wide(zyn::kLightSpot, zyn::kLightModeDeferredOnly);
  wide.params.outerAngle = 2.0f;  // 2 x 0.525 = 1.05 rad, beyond 45 degrees
  wide.params.nearDistance = 10.0f;
  wide.Apply();
  renderer.AddLight(wide.light);
  ASSERT_EQ(draws.draws.size(), 2u);
  // The tangent of 1.05 rad would give about 178.7 here. Capping it keeps the volume from growing
  // without limit as the half angle nears 90 degrees, where the tangent runs to infinity.
  EXPECT_FLOAT_EQ(draws.draws[1].corners[0].x, 102.5f);
  EXPECT_FLOAT_EQ(draws.draws[1].corners[5].y, -102.5f);
  EXPECT_FLOAT_EQ(draws.draws[1].corners[5].z, 10.0f);
}

TEST_F(LightRendererTest, HalfCapsulesCoverTheirUpperHalf) {
  LightUnderTest light(zyn::kLightHalfCapsule, zyn::kLightModeStandard);
  // The range of 100 is the whole reach along the axis, so a half length of 40 leaves a radius of
  // 60.
  light.settings.capsuleHalfLength = 40.0f;  // r = 100 - 40
  renderer.AddLight(light.light);
  ASSERT_EQ(draws.draws.size(), 2u);
  const zyn::Matrix& m = draws.draws[0].matrix;
  EXPECT_FLOAT_EQ(m.m[0][0], 60.0f);
  // Half the radius as scale plus a move by 30 covers y from 0 to 60, which is just the upper
  // half. Along z the volume reaches 40 + 60 = 100 to both sides.
  EXPECT_FLOAT_EQ(m.m[1][1], 30.0f);
  EXPECT_FLOAT_EQ(m.m[2][2], 100.0f);
  EXPECT_FLOAT_EQ(m.m[3][1], 30.0f) << "moved by r / 2 along y";
  const zyn::Vector4* corners = draws.draws[1].corners;
  EXPECT_FLOAT_EQ(corners[0].y, 60.0f);
  EXPECT_EQ(corners[1].y, 0.0f);
  EXPECT_FLOAT_EQ(corners[6].z, -100.0f);
}

struct EvaluateCase {
  const char* name;
  int32_t type;
  zyn::Vector3 point;
  float attenuation;
};

// Worked example for the point light: 50 of 100 gives t = 0.5, which is position 127.5 on the
// curve and 127.5 / 255 = 0.5. The tolerance of 0.01 covers one curve step, about 0.004.
TEST_F(LightRendererTest, LightsEvaluateAtAPoint) {
  // A linear curve (255 - i): attenuation is 1 - t to within a step.
  const EvaluateCase cases[] = {
      {"point halfway", zyn::kLightPoint, {50.0f, 0.0f, 0.0f, 0.0f}, 1.0f - 127.5f / 255.0f},
      {"point beyond its range", zyn::kLightPoint, {0.0f, 200.0f, 0.0f, 0.0f}, 0.0f},
      {"spot on its axis", zyn::kLightSpot, {0.0f, 0.0f, 50.0f, 0.0f}, 1.0f - 127.5f / 255.0f},
      {"spot behind itself", zyn::kLightSpot, {0.0f, 0.0f, -50.0f, 0.0f}, 0.0f},
      {"directional anywhere", zyn::kLightDirectional, {7.0f, 8.0f, 9.0f, 0.0f}, 1.0f},
      {"capsule beside its segment", zyn::kLightCapsule, {0.0f, 30.0f, 20.0f, 0.0f}, 1.0f - 0.5f},
      {"box inside its inner size", zyn::kLightBox, {5.0f, 5.0f, 5.0f, 0.0f}, 1.0f},
      {"box in its falloff", zyn::kLightBox, {0.0f, 15.0f, 0.0f, 0.0f}, 0.5f},
  };
  for (const EvaluateCase& c : cases) {
    LightUnderTest light(c.type, zyn::kLightModeStandard);
    // The capsule's point has z = 20, within the segment, so its distance is just y = 30, and 30 /
    // 60 gives 0.5.
    light.settings.capsuleHalfLength = 40.0f;  // capsule radius 60, segment -40..40 on z
    for (int axis = 0; axis < 3; ++axis) {
      // Inner size 10 and then a falloff of 10 on each axis. The point at y = 15 is 5 into the
      // falloff, so t = 5 / 10.
      light.settings.extents[axis * 2] = 10.0f;
      light.settings.extents[axis * 2 + 1] = 10.0f;
    }
    zyn::Vector4 colour = {};
    zyn::Vector3 direction = {};
    const float a = LightRenderer::EvaluateLightAtPoint(light.light, c.point, &colour, &direction);
    EXPECT_NEAR(a, c.attenuation, 0.01f) << c.name;
    // The light's green of 0.5 times its intensity of 2 is 1, so the colour must equal the
    // attenuation the call itself returned. This holds for the unlit cases too.
    EXPECT_NEAR(colour.y, 0.5f * 2.0f * a, 1e-5f) << c.name;
  }
  LightUnderTest point(zyn::kLightPoint, zyn::kLightModeStandard);
  zyn::Vector4 colour = {};
  zyn::Vector3 direction = {};
  LightRenderer::EvaluateLightAtPoint(point.light, {0.0f, -30.0f, 0.0f, 0.0f}, &colour, &direction);
  EXPECT_FLOAT_EQ(direction.y, 1.0f) << "towards the light";
  LightUnderTest sun(zyn::kLightDirectional, zyn::kLightModeStandard);
  LightRenderer::EvaluateLightAtPoint(sun.light, {0.0f, 0.0f, 0.0f, 0.0f}, &colour, &direction);
  // The direction points back against the light's own axis, towards where the light comes from, in
  // line with the point light above.
  EXPECT_FLOAT_EQ(direction.z, -1.0f);
  // A type the evaluation does not know adds no light.
  LightUnderTest unknown(8, zyn::kLightModeStandard);
  EXPECT_EQ(LightRenderer::EvaluateLightAtPoint(unknown.light, {}, &colour, &direction), 0.0f);
}

// The position on the curve is t x 255, blended between two neighbours. The last entry has no
// right neighbour, so t = 1 and beyond must use it alone. NaN ends at the first entry and does not
// become a wild index.
TEST(LightFalloff, ReadsNeighbouringEntriesAndOnlyTheLastAtTheEnd) {
  // One entry longer than the curve, so that a read past the end hits a known wrong value and not
  // memory outside the array.
  uint8_t curve[zyn::LightRecord::kFalloffSteps + 1] = {};
  curve[0] = 255;
  curve[1] = 0;
  curve[255] = 51;
  curve[256] = 255;  // past the curve: must never be read
  EXPECT_FLOAT_EQ(zyn::EvaluateFalloff(curve, 0.0f), 1.0f);
  // Position 0.5 lies midway between 255 and 0, which gives 127.5 / 255 = 0.5.
  EXPECT_NEAR(zyn::EvaluateFalloff(curve, 0.5f / 255.0f), 0.5f, 1e-5f);
  // The last entry is 51, and 51 / 255 = 0.2.
  EXPECT_FLOAT_EQ(zyn::EvaluateFalloff(curve, 1.0f), 0.2f);
  EXPECT_FLOAT_EQ(zyn::EvaluateFalloff(curve, 7.0f), 0.2f);
  EXPECT_FLOAT_EQ(zyn::EvaluateFalloff(curve, std::nanf("")), 1.0f);
}

TEST_F(LightRendererTest, ThePlayerInsideAStandardLightGetsItListed) {
  player.present = true;
  struct Case {
    const char* name;
    int32_t type;
    int32_t mode;
    zyn::Vector3 playerAt;
    bool online;
    size_t listed;
  };
  // The point rows show that the reach goes beyond the light's range of 100: 150 away still counts
  // and 170 does not. The spot row at y = 130 is about 130.4 away, so it is the cone and not the
  // distance that keeps it out.
  const Case cases[] = {
      {"inside a deferred spot", zyn::kLightSpot, zyn::kLightModeDeferredOnly, {0, 0, 50, 0}, false, 1},
      {"behind a deferred spot", zyn::kLightSpot, zyn::kLightModeDeferredOnly, {0, 0, -120, 0}, false, 0},
      {"beside a spot's cone, within reach", zyn::kLightSpot, zyn::kLightModeDeferredOnly, {0, 130, 10, 0}, false, 0},
      {"near a deferred point", zyn::kLightPoint, zyn::kLightModeDeferredOnly, {150, 0, 0, 0}, false, 1},
      {"far from a deferred point", zyn::kLightPoint, zyn::kLightModeDeferredOnly, {170, 0, 0, 0}, false, 0},
      {"a forward-lit standard spot is handed back instead", zyn::kLightSpot, zyn::kLightModeStandard, {0, 0, 50, 0}, false, 0},
      {"a capsule never lists", zyn::kLightCapsule, zyn::kLightModeStandard, {0, 0, 0, 0}, false, 0},
      {"a deferred directional light never lists", zyn::kLightDeferredDirectional, zyn::kLightModeStandard, {0, 0, 0, 0}, false, 0},
      {"online nothing lists", zyn::kLightSpot, zyn::kLightModeDeferredOnly, {0, 0, 50, 0}, true, 0},
  };
  for (const Case& c : cases) {
    player.listed.clear();
    player.at = c.playerAt;
    // Listing happens offline only, so the last row repeats the first one online and expects
    // nothing.
    scene.offline = !c.online;
    LightUnderTest light(c.type, c.mode);
    renderer.AddLight(light.light);
    EXPECT_EQ(player.listed.size(), c.listed) << c.name;
  }
  scene.offline = true;
}

// The setter takes a divisor and stores its reciprocal. Zero and negative factors give 1, which
// avoids an infinite or negative scale.
TEST(LightRendererScale, TheIntensityScaleIsTheReciprocalOfItsFactor) {
  const struct {
    float x, scale;
  } cases[] = {{3.0f, 1.0f / 3.0f}, {0.5f, 2.0f}, {0.0f, 1.0f}, {-4.0f, 1.0f}};
  for (const auto& c : cases) {
    LightRenderer::SetLightIntensityScale(c.x);
    EXPECT_FLOAT_EQ(LightRenderer::GetLightIntensityScale(), c.scale) << c.x;
  }
  // This test has no fixture to restore the static scale, so it does that itself.
  LightRenderer::SetLightIntensityScale(1.0f);
}

// Point, spot and directional lights are forward in the standard mode only. A type outside the
// known range counts as forward whatever its mode, in line with AddLight keeping such a light and
// drawing nothing.
TEST(LightRendererForward, OnlyStandardForwardLitTypesAreForward) {
  const struct {
    int32_t type, mode;
    bool forward;
  } cases[] = {
      {zyn::kLightPoint, zyn::kLightModeStandard, true},   {zyn::kLightSpot, zyn::kLightModeStandard, true},
      {zyn::kLightDirectional, zyn::kLightModeStandard, true}, {zyn::kLightBox, zyn::kLightModeStandard, false},
      {zyn::kLightPoint, zyn::kLightModeDeferredOnly, false}, {zyn::kLightDeferredDirectional, zyn::kLightModeStandard, false},
      {12, zyn::kLightModeDeferredOnly, true},
  };
  for (const auto& c : cases) {
    LightUnderTest light(c.type, c.mode);
    EXPECT_EQ(LightRenderer::IsForwardLight(light.light), c.forward) << c.type << " " << c.mode;
  }
}

}  // namespace light_renderer_test
