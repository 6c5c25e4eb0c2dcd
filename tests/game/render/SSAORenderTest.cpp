// The ambient occlusion's queue in the depth post-process pass for each "SSAOMode" and back
// end: the pixel method's occlusion quad and its two blur passes with their targets, formats
// and constants, the compute method's depth pyramid and four occlusion dispatches, the
// constant vectors left for the co-lighting and the global slot cleared last; and how the
// unit, its neighbours and the override layers blend the settings.
#include "game/render/screen/SSAORender.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/UnitData.h"
#include "engine/instance/units/UnitEnvironment.h"
#include "engine/render/device/RenderMode.h"
#include "engine/render/null/NullRenderSurface.h"
#include "engine/render/resources/RenderResourceStandIns.h"
#include "game/render/GameRenderFront.h"
#include "game/render/GraphicsOverrideBlock.h"
#include "game/render/screen/ScreenEffectMaterials.h"
#include "tests/game/render/QuadRecordingDevice.h"
#include "tests/game/render/ScopedDeviceSettings.h"
#include "tests/game/render/ScreenPassFixture.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/PlacedLayout.h"
#include "tools/packer/units/UnitContentsWriter.h"

namespace ssao_render_test {

using zyn::SSAORender;
using zyn::SSAOSettings;

// Hands out one material for each offset, made on first request, and keeps the map so that a drawn
// material can be traced back to the offset that asked for it.
class OffsetMaterials final : public zyn::ScreenEffectMaterials {
 public:
  zyn::Material* At(uint32_t offset) override {
    // The reference points into the map, where a new offset starts as null; assigning through it
    // is what stores the material for the next request.
    zyn::Material*& material = byOffset[offset];
    if (material == nullptr) material = zyn::NewStandInMaterial();
    return material;
  }
  std::map<uint32_t, zyn::Material*> byOffset;
};

constexpr int16_t kHarbourId = 31;
constexpr uint32_t kSceneWidth = 640, kSceneHeight = 360;

// Round numbers make the derived constants easy to follow: the fade gives 1 / 50 and -100 / 50 =
// -2, and the strength 0.6 leaves 0.4.
SSAOSettings Harbour() {
  SSAOSettings s = {};
  s.aoEnabled = 1;
  s.aoParam0 = 0.3f;
  s.aoParam1 = 4.0f;
  s.aoParam2 = 0.5f;
  s.aoStrength = 0.6f;
  s.aoFadeStart = 100.0f;
  s.aoFadeRange = 50.0f;
  return s;
}

// Records the quads drawn by an SSAORender of its own, fed by one loaded unit in the global stream
// unit table.
class SSAORenderTest : public ::test::ScreenPassFixtureOn<::test::QuadRecordingDevice> {
 protected:
  SSAORenderTest() { OpenScene(kSceneWidth, kSceneHeight); }
  // The unit table is global and its first entry points into environment_, so it is reset here,
  // before the members are destroyed.
  ~SSAORenderTest() override { zyn::ResetStreamUnits(); }

  // Swaps the current scene for one of the given size. The targets are then prepared anew for that
  // size, and the quads and target changes recorded up to then are dropped, so the tests count
  // only their own.
  void OpenScene(uint32_t width, uint32_t height) {
    device.EndScene();
    zyn::SceneViewDesc view = zyn::test::PerspectiveView(1.0f, 1000.0f);
    view.passMask = 0xFFFFFFFFu;
    device.BeginScene(&view, device.CreateRenderTarget(width, height, zyn::kNewTargetFlags, 0), nullptr, 0, 0, 0);
    manager.PrepareTargets(1, zyn::ScreenRenderMgr::kDepthPassMask, 0.0f, 0.0f);
    device.quads.clear();
    device.setTargets.clear();
  }
  void Store(const SSAOSettings& s) {
    environment_ = std::make_unique<zyn::UnitEnvironment>();
    memset(environment_.get(), 0, sizeof(zyn::UnitEnvironment));
    // The settings are copied as bytes, so SSAOSettings has to match the layout of the unit's
    // occlusion block.
    memcpy(environment_->ambientOcclusion, &s, sizeof(s));
    zyn::StreamUnit& unit = zyn::GetStreamUnits()[0];
    unit.unitId = kHarbourId;
    unit.state = zyn::StreamUnit::kLoaded;
    unit.blendWeight = 1.0f;
    // The unit keeps a raw pointer, so the fixture owns the block and the pointer is renewed at
    // every call.
    unit.partSettings = reinterpret_cast<uint8_t*>(environment_.get());
  }
  // The chosen mode and back end hold only while Render queues its work; drawables run later by
  // DrawPass execute after both have been put back.
  void RenderAO(int32_t mode, uint32_t renderMode) {
    zyn::RenderDeviceSettings chosen;
    chosen.ssaoMode = mode;
    ::test::ScopedDeviceSettings scoped(chosen);
    zyn::test::ScopedRenderMode back(renderMode);
    ao.Render(0.0f, settings, kHarbourId, manager, DepthMask());
  }
  // Gives the offsets in drawing order. A quad whose material did not come from the map is left
  // out.
  std::vector<uint32_t> DrawnMaterials() const {
    std::vector<uint32_t> out;
    for (const ::test::QuadCall& quad : device.quads)
      for (const auto& [offset, material] : materials.byOffset)
        if (material == quad.material) out.push_back(offset);
    return out;
  }
  // An unchecked cast, which relies on the surfaces of this device being null-device surfaces.
  static zyn::NullRenderSurface* Made(zyn::IRenderSurface* s) { return static_cast<zyn::NullRenderSurface*>(s); }

  std::unique_ptr<zyn::UnitEnvironment> environment_;
  OffsetMaterials materials;
  // Declared after materials, so the service is withdrawn before the map it refers to is
  // destroyed.
  zyn::ScopedService<zyn::ScreenEffectMaterials> useMaterials{zyn::ScreenEffectMaterialsSlot(), materials};
  SSAORender ao;
};

TEST_F(SSAORenderTest, EachModeAndBackEndQueuesItsPathAndLeavesItsConstants) {
  // The materials are the expected quads in order. For the compute path the list is empty, since
  // that path draws no quad.
  struct Case {
    const char* what;
    int32_t mode;
    uint32_t renderMode;
    float strength;
    std::vector<uint32_t> materials;
    bool blurred;
    bool compute;
  };
  const uint32_t d3d11 = zyn::kRenderModeD3D11, d3d9 = zyn::kRenderModeD3D9;
  const std::vector<uint32_t> pixel = {SSAORender::kOcclusionMaterial};
  const std::vector<uint32_t> blur = {SSAORender::kOcclusionMaterial, SSAORender::kBlurHorizontalMaterial,
                                      SSAORender::kBlurVerticalMaterial};
  const Case cases[] = {
      {"pixel method, Direct3D 11", SSAORender::kModePixel, d3d11, 0.6f, blur, true, false},
      {"pixel method, Direct3D 9", SSAORender::kModePixel, d3d9, 0.6f, blur, true, false},
      {"compute method, Direct3D 11", SSAORender::kModeCompute, d3d11, 0.6f, {}, false, true},
      {"compute asked of Direct3D 9: drawn, not blurred", SSAORender::kModeCompute, d3d9, 0.6f, pixel, false, false},
      {"off", SSAORender::kModeOff, d3d11, 0.6f, {}, false, false},
      {"strength at the least", SSAORender::kModePixel, d3d11, 0.01f, {}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SSAOSettings s = Harbour();
    s.aoStrength = c.strength;
    Store(s);
    device.quads.clear();
    // Drawables of earlier cases stay in the pass, so growth is measured from this count.
    const size_t before = PassDrawables(DepthPass()).size();
    RenderAO(c.mode, c.renderMode);
    EXPECT_EQ(DrawnMaterials(), c.materials);
    // Only a blurred result is offered as the occlusion target; the unblurred case draws its quad
    // and still reports none.
    EXPECT_EQ(ao.GetAOTarget() != nullptr, c.blurred);
    if (c.blurred) {
      EXPECT_EQ(ao.GetAOTarget(), device.quads.back().target);
    }
    EXPECT_EQ(ao.GetHDAOLevelTexture(0) != nullptr, c.compute);
    // Occlusion counts as run if a quad was drawn or the compute path was taken. Otherwise the
    // constants must be neutral, with strength 0 and remainder 1, so that applying them changes
    // nothing. A strength of 0.01 already counts as off.
    const bool runs = !c.materials.empty() || c.compute;
    const zyn::Vector4 apply = ao.GetApplyParams();
    EXPECT_FLOAT_EQ(apply.x, runs ? 0.6f : 0.0f);
    EXPECT_FLOAT_EQ(apply.y, runs ? 0.4f : 1.0f);
    EXPECT_FLOAT_EQ(apply.z, runs ? 1.0f / 50.0f : 0.0f);
    // Together with z this is the fade as a ramp, depth / 50 - 2, which is 0 at depth 100 and 1 at
    // depth 150.
    EXPECT_FLOAT_EQ(apply.w, runs ? -2.0f : 0.0f);
    // The texel size is that of the full scene, 1 / 640, although the occlusion itself is made at
    // half size.
    EXPECT_FLOAT_EQ(ao.GetTexelParams().x, runs ? 1.0f / kSceneWidth : 0.0f);
    // The global slot is cleared last whatever ran: draw what was queued and look.
    device.GetRenderStates().SetGlobalTexture(SSAORender::kClearedGlobalSlot, manager.GetHalfResSceneTexture());
    const std::vector<zyn::IRenderDrawable*> queued = PassDrawables(DepthPass());
    ASSERT_GT(queued.size(), before);
    // Only the last drawable runs. The slot was filled just before, so the null found afterwards
    // can only come from this one.
    queued.back()->Draw(0, nullptr);
    EXPECT_EQ(device.GetRenderStates().GetGlobalTexture(SSAORender::kClearedGlobalSlot), nullptr);
  }
}

TEST_F(SSAORenderTest, ThePixelMethodsTargetsConstantsAndTexturesFollowTheBackEnd) {
  for (const uint32_t renderMode : {zyn::kRenderModeD3D11, zyn::kRenderModeD3D9}) {
    SCOPED_TRACE(renderMode);
    SSAOSettings s = Harbour();
    s.aoParam1 = 0.0f;  // a zero divisor from data
    Store(s);
    device.quads.clear();
    RenderAO(SSAORender::kModePixel, renderMode);
    ASSERT_EQ(device.quads.size(), 3u);
    const bool d3d11 = renderMode == zyn::kRenderModeD3D11;
    for (const ::test::QuadCall& quad : device.quads) {
      // Half of the 640 by 360 scene, for all three quads.
      EXPECT_EQ(Made(quad.target)->GetWidth(), 320);
      EXPECT_EQ(Made(quad.target)->GetHeight(), 180);
      // The Direct3D 11 targets carry one more flag bit, 0x40, and an explicit format; on Direct3D
      // 9 the format stays 0.
      EXPECT_EQ(Made(quad.target)->flags, d3d11 ? 0x51u : 0x11u);
      EXPECT_EQ(Made(quad.target)->format, d3d11 ? SSAORender::kPixelFormatD3D11 : 0u);
    }
    const ::test::QuadCall& occlusion = device.quads[0];
    EXPECT_EQ(occlusion.texture0, manager.GetHalfResDepthTexture());
    EXPECT_EQ(occlusion.texture1, manager.GetHalfResSceneTexture());
    EXPECT_FLOAT_EQ(occlusion.c[0].x, 320.0f / 128.0f);
    EXPECT_FLOAT_EQ(occlusion.c[0].z, 1.5f);
    EXPECT_FLOAT_EQ(occlusion.c[0].w, 0.3f);
    EXPECT_EQ(occlusion.c[1].z, 0.0f) << "1 / aoParam1 of 0 gives 0, not infinity";
    // One over the tangent of half the field, 1 / tan(45 degrees), is 1.
    EXPECT_FLOAT_EQ(occlusion.c[2].x, 1.0f) << "the projection's first diagonal at a 90-degree field";
    const ::test::QuadCall& across = device.quads[1];
    EXPECT_EQ(across.texture0, manager.GetHalfResDepthTexture());
    // The passes are chained by their targets: the first blur reads the occlusion quad's output,
    // the second reads the first blur's.
    EXPECT_EQ(across.texture1, occlusion.target->GetRenderTexture());
    // The horizontal step is two texels of the 320-wide target; the vertical one below is one
    // texel of 180, with a negative sign.
    EXPECT_FLOAT_EQ(across.c[0].z, 2.0f / 320.0f);
    EXPECT_FLOAT_EQ(across.c[1].z, 1.0f / 50.0f);
    // The blur gets the fade start itself, unlike the apply constants, where it is already
    // multiplied into -2.
    EXPECT_FLOAT_EQ(across.c[1].w, 100.0f);
    const ::test::QuadCall& down = device.quads[2];
    EXPECT_EQ(down.texture1, across.target->GetRenderTexture());
    EXPECT_FLOAT_EQ(down.c[0].y, -1.0f / 180.0f);
    // Evictions are queued like draws, so nothing is discarded until the pass runs.
    EXPECT_EQ(Made(occlusion.target)->discards, 0u);
    DrawPass(DepthPass());
    EXPECT_EQ(Made(occlusion.target)->discards, 1u) << "the source is evicted by the blur";
    EXPECT_EQ(Made(across.target)->discards, 1u);
    EXPECT_EQ(Made(down.target)->discards, 0u) << "kept for the co-lighting";
    // No co-lighting runs here to use up the result, so the test hands the target back itself
    // before the next back end.
    ao.ReleaseAOTarget(DepthMask());
    EXPECT_EQ(ao.GetAOTarget(), nullptr);
  }
}

TEST_F(SSAORenderTest, AZeroFadeRangeGivesTheFixedRampAndNothingRunsInTheReflectionPassOrColourPass) {
  SSAOSettings s = Harbour();
  // A range of 0 cannot be inverted, so a fixed steep slope takes its place.
  s.aoFadeRange = 0.0f;
  Store(s);
  RenderAO(SSAORender::kModePixel, zyn::kRenderModeD3D11);
  EXPECT_FLOAT_EQ(ao.GetApplyParams().z, 100000.0f);
  // The offset is fixed too. It is not derived from the start of 100, which would give -10000000;
  // the ramp crosses zero at depth 1.
  EXPECT_FLOAT_EQ(ao.GetApplyParams().w, -100000.0f);
  EXPECT_FLOAT_EQ(device.quads[1].c[1].z, 100000.0f);

  device.quads.clear();
  zyn::ScreenRenderMgr::SetReflectionPassActive(true);
  RenderAO(SSAORender::kModePixel, zyn::kRenderModeD3D11);
  // The switch is static, so it must be turned off again or the later Render calls would be
  // skipped as well.
  zyn::ScreenRenderMgr::SetReflectionPassActive(false);
  EXPECT_TRUE(device.quads.empty());
  // This answers from the settings alone; that a reflection pass suppressed the work does not show
  // in it.
  EXPECT_TRUE(SSAORender::IsSSAOActive()) << "the settings still enable occlusion";
  ao.Render(0.0f, settings, kHarbourId, manager, zyn::ScreenRenderMgr::GetColourPassMask());
  EXPECT_TRUE(device.quads.empty());
}

TEST_F(SSAORenderTest, TheComputeMethodDispatchesThePyramidThenTheFourLevels) {
  struct Case {
    uint32_t width, height;
    uint32_t levelWidths[SSAORender::kLevels];
  };
  // Each level is half the one before and never less than 1: 320, 160, 80, 40. The scene of width
  // 6 starts at 3, where 3 >> 1 is 1 and further shifts would reach 0.
  const Case cases[] = {{kSceneWidth, kSceneHeight, {320, 160, 80, 40}}, {6, 4, {3, 1, 1, 1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    OpenScene(c.width, c.height);
    Store(Harbour());
    // The dispatch list keeps growing over the cases, so this case's runs are found by their
    // offset.
    const size_t firstDispatch = device.GetScreenEffectDispatches().size();
    RenderAO(SSAORender::kModeCompute, zyn::kRenderModeD3D11);
    DrawPass(DepthPass());
    const auto& runs = device.GetScreenEffectDispatches();
    // The pyramid comes first in the list, then the occlusion levels; the two loops below rely on
    // that order.
    ASSERT_EQ(runs.size() - firstDispatch, SSAORender::kPyramidLevels + SSAORender::kLevels);
    for (uint32_t k = 0; k < SSAORender::kPyramidLevels; ++k) {
      const auto& run = runs[firstDispatch + k];
      EXPECT_EQ(run.dispatch.program, zyn::kOcclusionDepthPyramid);
      ASSERT_EQ(run.constants.size(), 1u);
      // The pyramid begins one step below the half-size depth: 320 >> 1 = 160 for k = 0. The floor
      // of 1 keeps a tiny scene from asking for an empty texture.
      const uint32_t side = std::max(c.levelWidths[0] >> (k + 1), 1u);
      EXPECT_EQ(run.constants[0].x, static_cast<float>(side)) << "pyramid " << k + 1;
      // Groups are eight texels wide and rounded up: 160 gives 20, and a side of 1 still gives 1
      // instead of 0.
      EXPECT_EQ(run.dispatch.groups[0], (side + 7) / 8);
      EXPECT_EQ(Made(run.dispatch.output)->format, SSAORender::kPyramidFormat);
      if (k == 0) {
        // The first step alone is checked for its source, the same half-size depth that the pixel
        // method reads.
        EXPECT_EQ(run.dispatch.inputs[0], manager.GetHalfResDepthTexture());
      }
    }
    for (uint32_t level = 0; level < SSAORender::kLevels; ++level) {
      const auto& run = runs[firstDispatch + SSAORender::kPyramidLevels + level];
      EXPECT_EQ(run.dispatch.program, zyn::kOcclusionCompute);
      ASSERT_EQ(run.constants.size(), 4u);
      zyn::NullRenderSurface* out = Made(run.dispatch.output);
      EXPECT_EQ(out->GetWidth(), static_cast<int32_t>(c.levelWidths[level])) << "level " << level;
      EXPECT_EQ(out->flags, SSAORender::kComputeTargetFlags);
      EXPECT_EQ(out->format, SSAORender::kLevelFormat);
      EXPECT_EQ(ao.GetHDAOLevelTexture(level), out->GetRenderTexture());
      // Here a group covers 32 texels, again rounded up: 320 gives 10, 40 gives 2 and 3 gives 1.
      EXPECT_EQ(run.dispatch.groups[0], (c.levelWidths[level] + 31) / 32);
      EXPECT_FLOAT_EQ(run.constants[1].x, 1000.0f / 999.0f) << "far / (far - near)";
      // The strength doubles with each coarser level: 0.6, 1.2, 2.4 and 4.8.
      EXPECT_FLOAT_EQ(run.constants[3].x, 0.6f * static_cast<float>(1u << level));
      // The scene texture goes in at the finest level only; the other levels must leave that input
      // null.
      EXPECT_EQ(run.dispatch.inputs[1], level == 0 ? manager.GetHalfResSceneTexture() : nullptr);
    }
    EXPECT_TRUE(device.quads.empty()) << "no pixel pass";
  }
}

TEST_F(SSAORenderTest, WithoutACoLightingEffectTheManagerHandsTheTargetBackAfterTheFrame) {
  // With this slot empty no effect takes over the occlusion target, so giving it back falls to the
  // manager.
  manager.SetEffect(zyn::ScreenRenderMgr::kCoLightingSlot, nullptr);
  // No unit: a layer of the view at full weight asks for occlusion.
  zyn::GraphicsOverride* layer = zyn::GameRenderFront::Get().GetViewRecord(-1).overrides.Find(zyn::kOverrideSSAO, 0);
  const SSAOSettings s = Harbour();
  memcpy(layer->GetData(), &s, sizeof(s));
  layer->active = true;
  // At weight 1 the layer replaces the disabled settings completely, so occlusion runs although no
  // unit is loaded.
  layer->weight = zyn::BlendedFloat::At(1.0f);
  zyn::RenderDeviceSettings chosen;
  chosen.ssaoMode = SSAORender::kModePixel;
  {
    ::test::ScopedDeviceSettings scoped(chosen);
    zyn::test::ScopedRenderMode back(zyn::kRenderModeD3D11);
    manager.Render(0.0f, nullptr, settings);
  }
  // The layer belongs to the shared render front. It is reset before the first ASSERT, which would
  // leave the test early on failure and skip the reset.
  layer->Reset();
  // The manager runs its own occlusion effect, so that one is examined and not the fixture's.
  auto* occlusion = static_cast<SSAORender*>(manager.GetEffect(zyn::ScreenRenderMgr::kSSAOSlot));
  ASSERT_NE(occlusion, nullptr);
  EXPECT_EQ(occlusion->GetAOTarget(), nullptr);
  const size_t blurred = DrawnMaterials().size();
  // Other effects of the manager may draw quads too, so this is a lower bound; the check on the
  // blur material below confirms that the third quad is the occlusion result.
  ASSERT_GE(blurred, 3u);
  zyn::IRenderSurface* result = device.quads[2].target;
  EXPECT_EQ(device.quads[2].material, materials.At(SSAORender::kBlurVerticalMaterial));
  DrawPass(DepthPass());
  // The target is given back through the queue, so its memory is discarded once, when the pass is
  // drawn.
  EXPECT_EQ(Made(result)->discards, 1u);
}

// The gathering: the unit's block, blending neighbours and the occlusion layers.
class SSAOGatherTest : public ::testing::Test {
 protected:
  // The units point into layouts_, so the table is reset before those layouts are freed.
  ~SSAOGatherTest() override { zyn::ResetStreamUnits(); }
  // Lays out a unit with one link, puts it in the given slot as loaded and registered, and writes
  // the settings into its part block. The link names its neighbour by id only; the caller sets the
  // pointer once both units are placed.
  zyn::StreamUnit& Place(int slot, int16_t id, const SSAOSettings& s, int16_t neighbour) {
    packer::UnitSource source;
    source.unitId = id;
    source.links = {packer::UnitLinkSource{"neighbour", neighbour, 1, 1}};
    layouts_.push_back(std::make_unique<::test::PlacedLayout>(packer::LayOutUnitData(source)));
    zyn::StreamUnit& unit = zyn::GetStreamUnits()[slot];
    unit.unitId = id;
    unit.state = zyn::StreamUnit::kLoaded;
    unit.flags = zyn::StreamUnit::kFlagRegistered;
    unit.unitData = layouts_.back()->As<zyn::UnitData>(0);
    // This points into the placed layout, so the copy below changes the unit's own data, which
    // lives as long as layouts_ keeps it.
    unit.partSettings = unit.unitData->settings->partBlock;
    memcpy(reinterpret_cast<zyn::UnitEnvironment*>(unit.partSettings)->ambientOcclusion, &s, sizeof(s));
    return unit;
  }
  std::vector<std::unique_ptr<::test::PlacedLayout>> layouts_;
  ::test::InstanceWorld world_;
};

TEST_F(SSAOGatherTest, NeighboursAndLayersMoveTheStrengthAndTuning) {
  SSAOSettings quay = Harbour();
  quay.aoStrength = 0.2f;
  quay.aoParam0 = 0.9f;
  struct Case {
    const char* what;
    float weight;
    uint8_t quayEnabled;
    float strength;
    float param0;
  };
  // The share of a neighbour is its weight over the sum, 0.25 / (1 + 0.25) = 0.2. Strength goes
  // from 0.6 to 0.52 and the parameter from 0.3 to 0.42. A neighbour that is switched off counts
  // as strength 0, whatever it stores, which gives 0.48 and leaves the parameter alone.
  const Case cases[] = {
      {"a neighbour at a quarter", 0.25f, 1, 0.6f - 0.4f * 0.2f, 0.3f + 0.6f * 0.2f},
      {"a neighbour switched off only pulls the strength", 0.25f, 0, 0.6f - 0.6f * 0.2f, 0.3f},
      {"a neighbour of weight 0", 0.0f, 1, 0.6f, 0.3f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    quay.aoEnabled = c.quayEnabled;
    zyn::StreamUnit& harbour = Place(0, kHarbourId, Harbour(), kHarbourId + 1);
    zyn::StreamUnit& neighbour = Place(1, kHarbourId + 1, quay, kHarbourId);
    // The blend follows this pointer, so it is joined by hand after both units exist.
    harbour.unitData->header->links.Get()[0].neighbour = &neighbour;
    harbour.blendWeight = 1.0f;
    neighbour.blendWeight = c.weight;
    const SSAOSettings s = zyn::GatherSSAOSettings(kHarbourId, {});
    EXPECT_FLOAT_EQ(s.aoStrength, c.strength);
    EXPECT_FLOAT_EQ(s.aoParam0, c.param0);
    // The unit's own occlusion stays enabled even where the neighbour's is off.
    EXPECT_EQ(s.aoEnabled, 1);
    // The next case fills the same two slots, so they are emptied first.
    zyn::ResetStreamUnits();
  }

  Place(0, kHarbourId, Harbour(), kHarbourId + 1);
  // Copied from quay to keep its parameter of 0.9, which would show in the result if a
  // switched-off layer changed the tuning.
  SSAOSettings faint = quay;
  faint.aoEnabled = 0;
  faint.aoStrength = 0.005f;
  zyn::OverrideLayers layers;
  layers.weights[2] = 0.5f;
  layers.data[2] = reinterpret_cast<const uint8_t*>(&faint);
  const SSAOSettings pulled = zyn::GatherSSAOSettings(kHarbourId, layers);
  // Half the weight toward 0 takes 0.6 to 0.3. Blending toward the stored 0.005 would give 0.3025.
  EXPECT_FLOAT_EQ(pulled.aoStrength, 0.3f) << "a faint, switched-off layer pulls the strength toward 0";
  EXPECT_FLOAT_EQ(pulled.aoParam0, 0.3f) << "and leaves the tuning";
  layers.weights[2] = 1.0f;
  const SSAOSettings off = zyn::GatherSSAOSettings(kHarbourId, layers);
  // At full weight the strength reaches 0, and the result is then reported as disabled although
  // the unit enables it.
  EXPECT_EQ(off.aoEnabled, 0);
  EXPECT_FALSE(zyn::GatherSSAOSettings(kHarbourId + 5, {}).aoEnabled) << "a unit that is not loaded";
}

}  // namespace ssao_render_test
