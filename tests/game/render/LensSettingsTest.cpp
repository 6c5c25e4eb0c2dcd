// The lens effect's settings of a frame: the stored records as read (clamps, colour swaps,
// the look-up table), the blend over the camera unit's neighbours, the override layers, the
// motion-blur ramp at 60 frames a second, the forced blur of the HD bokeh path, the constant
// floors, the reprojection counts and the bounded phase wrap.
#include "game/render/screen/LensSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/math/Scalar.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/UnitData.h"
#include "engine/instance/units/UnitEnvironment.h"
#include "engine/render/RenderDeviceSettings.h"
#include "engine/render/params/RenderColor.h"
#include "game/render/GraphicsOverrideBlock.h"
#include "game/render/screen/LensEffectRender.h"
#include "tests/game/render/QuadRecordingDevice.h"
#include "tests/game/render/ScopedDeviceSettings.h"
#include "tests/game/render/ScreenPassFixture.h"
#include "tests/support/PlacedLayout.h"
#include "tools/packer/units/UnitContentsWriter.h"

namespace lens_settings_test {

using zyn::LensEffectRender;
using zyn::StreamUnit;

// The fixture loads these two units and links them to each other by id. The harbour is the
// camera's unit in the updates below, and the quay is the neighbour blended into it.
constexpr int16_t kHarbourId = 31, kQuayId = 32;

// The empty braces zero the bytes between the flag and the floats, so the records that Store
// copies hold no stray values there.
zyn::RangeRecord Range(bool on, float start, float end, float amount) { return {on ? uint8_t{1} : uint8_t{0}, {}, start, end, amount}; }

// Goes through memcpy because the target is raw bytes of any alignment. A cast to Record* and an
// assignment would be undefined at an odd address.
template <class Record>
void Store(uint8_t* bytes, const Record& record) {
  memcpy(bytes, &record, sizeof(record));
}

// A stored amount is held to 0..100 and a switched-off range reads as amount 0, yet its start is
// still read. The reader therefore turns an effect off through its amount, not by clearing the
// record.
TEST(LensRecordsTest, StoredRangesAndVignettesAreReadWithTheirClampsAndColourSwap) {
  struct Case {
    zyn::RangeRecord stored;
    float amount;
  };
  const Case cases[] = {{Range(true, 1, 2, 40.0f), 40.0f}, {Range(true, 1, 2, 150.0f), 100.0f},
                        {Range(true, 1, 2, -5.0f), 0.0f}, {Range(false, 1, 2, 40.0f), 0.0f}};
  for (const Case& c : cases) {
    // One spare byte lets the record begin at offset 1, where its floats cannot be aligned.
    uint8_t bytes[sizeof(zyn::RangeRecord) + 1];
    Store(bytes + 1, c.stored);  // unaligned, as level data may hold it
    const zyn::LensRange range = zyn::ReadRange(bytes + 1);
    EXPECT_EQ(range.start, 1.0f);
    EXPECT_EQ(range.amount, c.amount);
  }
  // The strength 50 goes with the first colour, read as colourB, and 250 with the second, read as
  // colourA. The second colour's stored alpha is 0x80, about 0.5, so a result of 1.0 can only come
  // from the clamped strength.
  zyn::ColorVignetteRecord vignette = {1, {}, 0.2f, 0.9f, 50.0f, 0xFF0000FFu, 0x8000FF00u, 250.0f, 0.4f, 0.6f};
  uint8_t bytes[sizeof(vignette)];
  Store(bytes, vignette);
  zyn::ColorVignette read = zyn::ReadColorVignette(bytes);
  EXPECT_FLOAT_EQ(read.colourB.x, 1.0f) << "red is the stored colour's low byte";
  EXPECT_FLOAT_EQ(read.colourB.z, 0.0f);
  EXPECT_FLOAT_EQ(read.colourB.w, 0.5f) << "the strength, not the stored alpha";
  EXPECT_FLOAT_EQ(read.colourA.y, 1.0f);
  EXPECT_FLOAT_EQ(read.colourA.w, 1.0f) << "a strength above 100 counts as 100";
  EXPECT_FLOAT_EQ(read.centre.x, 0.4f);
  // Switching the record off must zero both strengths, since both were above zero in the read
  // before.
  vignette.enabled = 0;
  Store(bytes, vignette);
  read = zyn::ReadColorVignette(bytes);
  EXPECT_EQ(read.colourA.w, 0.0f);
  EXPECT_EQ(read.colourB.w, 0.0f);
}

TEST(LensRecordsTest, AColourCorrectionBuildsItsToneAndGradientRows) {
  auto record = std::make_unique<zyn::ColorCorrectRecord>();
  // Zeroing the whole record leaves its enable flags at 0, which is the switched-off case. The
  // test then switches on one part after another in the same record.
  memset(record.get(), 0, sizeof(*record));
  auto lut = std::make_unique<zyn::ColorLut>();
  zyn::BuildColorLut(reinterpret_cast<const uint8_t*>(record.get()), lut.get());
  EXPECT_FALSE(zyn::LutDiffersFromIdentity(*lut)) << "a switched-off record changes nothing";
  EXPECT_FLOAT_EQ(lut->toneTable[0].w, 1.0f / 255.0f) << "the tone never falls below 1/255";

  record->enabled = 1;
  // Input 0 comes out at the raised black, 128 / 255, and input 255 stays at 1. The two ends of
  // the tone column checked below show that the range is squeezed and not shifted.
  const float levels[5] = {0.0f, 255.0f, 128.0f, 255.0f, 1.0f};  // output black raised to 128
  memcpy(record->levels, levels, sizeof(levels));
  // With input i / 255 at entry i, the expected values can be written straight from the index.
  for (uint32_t i = 0; i < zyn::kLutEntries; ++i) record->toneInputs[i] = static_cast<float>(i) / 255.0f;
  record->gradientEnabled = 1;
  // These words hold red in bits 16 to 23 and blue in the low byte, the reverse of the vignette
  // colours above. Reading both records with one conversion would swap red and blue in one of
  // them.
  record->stops[0] = 0xFFFF0000u;  // opaque red, then opaque blue
  record->stops[1] = 0xFF0000FFu;
  record->alphaCurveEnabled = 1;
  record->alphaCurveBias = 0.4f;
  record->alphaCurve[0] = 0.1f;
  record->amountEnabled = 1;
  record->amount = 0.75f;
  zyn::BuildColorLut(reinterpret_cast<const uint8_t*>(record.get()), lut.get());
  EXPECT_NEAR(lut->toneTable[0].w, 128.0f / 255.0f, 1e-6f);
  EXPECT_NEAR(lut->toneTable[255].w, 1.0f, 1e-6f);
  EXPECT_FLOAT_EQ(lut->toneTable[10].x, 10.0f / 255.0f) << "the rgb lanes stay the ramp";
  EXPECT_FLOAT_EQ(lut->gradientTable[0].x, 1.0f);
  // Each entry moves 31 / 255 of the way to the next stop. Entry 4 is at 124 / 255, about 0.486,
  // so red has fallen to about 0.514 while blue has risen to 0.486.
  EXPECT_NEAR(lut->gradientTable[4].x, 1.0f - 4 * 31.0f / 255.0f, 1e-5f) << "stop 0 toward stop 1";
  EXPECT_NEAR(lut->gradientTable[4].z, 4 * 31.0f / 255.0f, 1e-5f);
  // 0.1 from the curve plus 0.4 / 2 from the bias gives 0.3.
  EXPECT_FLOAT_EQ(lut->gradientTable[0].w, 0.3f) << "the curve plus half the bias";
  EXPECT_FLOAT_EQ(lut->amount, 0.75f);
  EXPECT_TRUE(zyn::LutDiffersFromIdentity(*lut));
}

// The lens is chosen and not interpolated: in the four cases the result has the flag and focal
// length of b, even at weight 0.25. A physical a blended toward a plain b thus falls back to the
// default 50.
TEST(LensRecordsTest, TheDofBlendTakesItsLensFromThePhysicalSide) {
  zyn::LensDof physical;
  physical.physicalLens = true;
  physical.focalLength = 85.0f;
  physical.fStop = 2.0f;
  physical.bokehScale = 3.0f;
  const zyn::LensDof plain;
  struct Case {
    bool aPhysical, bPhysical;
    bool physical;
    float focalLength;
  };
  const Case cases[] = {{true, true, true, 85.0f}, {false, true, true, 85.0f}, {true, false, false, 50.0f},
                        {false, false, false, 50.0f}};
  for (const Case& c : cases) {
    zyn::LensDof a = c.aPhysical ? physical : plain;
    zyn::LensDof b = c.bPhysical ? physical : plain;
    b.targetDistance = 800.0f;
    // The distance is blended whichever lens is taken. The default 400 moves a quarter of the way
    // to 800, which gives 500.
    zyn::LerpDof(&a, b, 0.25f);
    EXPECT_FLOAT_EQ(a.targetDistance, c.aPhysical == c.bPhysical ? 500.0f : 500.0f);
    EXPECT_EQ(a.physicalLens, c.physical);
    EXPECT_FLOAT_EQ(a.focalLength, c.focalLength) << c.aPhysical << c.bPhysical;
  }
}

TEST(LensRecordsTest, TheReprojectionCountFollowsTheFrameRate) {
  struct Case {
    float fps;
    int32_t steps;
  };
  // The counts match the number of frame times that fit into 1/30 second, less one: 2 - 1 at 60, 4
  // - 1 at 120. At 30 and below nothing is left, and the count stays at 0 instead of going
  // negative.
  const Case cases[] = {{30.0f, 0}, {60.0f, 1}, {120.0f, 3}, {20.0f, 0}};
  for (const Case& c : cases) EXPECT_EQ(LensEffectRender::ReprojectionSteps(1.0f / c.fps), c.steps) << c.fps;
  // A zero or negative frame time has no usable rate and gives no steps.
  EXPECT_EQ(LensEffectRender::ReprojectionSteps(0.0f), 0);
  EXPECT_EQ(LensEffectRender::ReprojectionSteps(-1.0f / 60.0f), 0);
  // Dividing 1/30 by these gives about 33333, then a number far beyond int32_t, then infinity. The
  // limit has to be applied before the conversion to an integer, because converting an
  // out-of-range float is undefined.
  for (float dt : {1e-6f, 1e-30f, std::numeric_limits<float>::denorm_min()})
    EXPECT_EQ(LensEffectRender::ReprojectionSteps(dt), LensEffectRender::kMaxReprojectionSteps) << dt;
}

// A camera unit and a neighbour laid out by the packer, their blocks written in place.
class LensSettingsTest : public ::test::ScreenPassFixtureOn<::test::QuadRecordingDevice> {
 protected:
  // The scene the base fixture opened is replaced by one with a 640 x 360 target, since the grain
  // constants checked below depend on that size. The neighbour pointer is set by hand, from the
  // harbour to the quay only, and the quay starts at blend weight 0.5.
  LensSettingsTest() {
    device.EndScene();
    zyn::SceneViewDesc view = zyn::test::PerspectiveView(1.0f, 1000.0f);
    view.passMask = 0xFFFFFFFFu;
    device.BeginScene(&view, device.CreateRenderTarget(640, 360, 0x11, 0), nullptr, 0, 0, 0);
    harbour_ = &Load(0, kHarbourId, kQuayId);
    quay_ = &Load(1, kQuayId, kHarbourId);
    harbour_->unitData->header->links.Get()[0].neighbour = quay_;
    quay_->blendWeight = 0.5f;
  }
  // The unit slots are global and point into layouts_. They are reset here because the members are
  // destroyed after this body, and the slots would otherwise keep pointers to freed memory.
  ~LensSettingsTest() override { zyn::ResetStreamUnits(); }

  // Puts a slot into the loaded and registered state without any streaming. The packer lays out
  // the bytes, and the unit's data and settings pointers lead into that layout.
  StreamUnit& Load(int slot, int16_t id, int16_t neighbour) {
    packer::UnitSource source;
    source.unitId = id;
    source.links = {packer::UnitLinkSource{"neighbour", neighbour, 1, 1}};
    layouts_.push_back(std::make_unique<::test::PlacedLayout>(packer::LayOutUnitData(source)));
    StreamUnit& unit = zyn::GetStreamUnits()[slot];
    unit.unitId = id;
    unit.state = StreamUnit::kLoaded;
    unit.flags = StreamUnit::kFlagRegistered;
    unit.unitData = layouts_.back()->As<zyn::UnitData>(0);
    unit.unitDataSize = static_cast<uint32_t>(layouts_.back()->size());
    unit.partSettings = unit.unitData->settings->partBlock;
    return unit;
  }
  // The view is on the block itself, so what a test stores through it is seen by the next Update.
  static zyn::UnitEnvironment& Env(StreamUnit* unit) { return *reinterpret_cast<zyn::UnitEnvironment*>(unit->partSettings); }
  void Update(float dt = 1.0f / 30.0f, zyn::GraphicsOverrideBlock* overrides = nullptr) {
    lens.UpdateSettings(dt, settings, kHarbourId, overrides);
  }

  // Held by pointer so that a second Load, which may grow the vector, does not move the first
  // layout object under its unit.
  std::vector<std::unique_ptr<::test::PlacedLayout>> layouts_;
  StreamUnit* harbour_ = nullptr;
  StreamUnit* quay_ = nullptr;
  LensEffectRender lens;
};

TEST_F(LensSettingsTest, NeighboursWithoutWeightFlagOrLoadContributeNothing) {
  // At weight 0.5 both values land in the middle: amount (20 + 60) / 2 = 40 and start (1000 +
  // 3000) / 2 = 2000.
  Store(Env(harbour_).depthBlurRange, Range(true, 1000.0f, 2000.0f, 20.0f));
  Store(Env(quay_).depthBlurRange, Range(true, 3000.0f, 4000.0f, 60.0f));
  Update();
  EXPECT_FLOAT_EQ(lens.GetSettings().depthBlur.amount, 40.0f) << "half-way to the neighbour";
  EXPECT_FLOAT_EQ(lens.GetSettings().depthBlur.start, 2000.0f);
  struct Case {
    const char* what;
    uint8_t state;
    uint32_t flags;
    float weight;
  };
  // Each row breaks one condition and keeps the other two, so each is shown to be enough by itself
  // to leave the harbour's own 20.
  const Case cases[] = {{"no weight", StreamUnit::kLoaded, StreamUnit::kFlagRegistered, 0.0f},
                        {"without flag 0x08", StreamUnit::kLoaded, 0, 0.5f},
                        {"not loaded", StreamUnit::kLoading, StreamUnit::kFlagRegistered, 0.5f}};
  for (const Case& c : cases) {
    quay_->state = c.state;
    quay_->flags = c.flags;
    quay_->blendWeight = c.weight;
    Update();
    EXPECT_FLOAT_EQ(lens.GetSettings().depthBlur.amount, 20.0f) << c.what;
  }
}

// The floors keep a zero or tiny span from becoming a division by zero or a huge slope. The
// depth-blur amount is squared, 0.5 x 0.5 = 0.25, while the vignette amount stays linear at 0.3.
TEST_F(LensSettingsTest, TheConstantsKeepTheirFloorsAndSquareTheAmounts) {
  Store(Env(harbour_).depthBlurRange, Range(true, 500.0f, 500.05f, 50.0f));
  Store(Env(harbour_).blurVignetteRange, Range(true, 0.6f, 0.6f, 30.0f));
  zyn::MotionBlurSettings motion = {};
  motion.depthStart = 200.0f;  // 1.0 once scaled
  motion.depthEnd = 100.0f;    // below the start
  motion.depthScale = 2.0f;
  Store(Env(harbour_).motionBlur, motion);
  // Takes the quay out of the blend, so the constants come from the harbour's values alone.
  quay_->blendWeight = 0.0f;
  Update();
  const LensEffectRender::Constants& c = lens.GetConstants();
  EXPECT_FLOAT_EQ(c.depthBlur.y, 1.0f / 0.1f) << "a depth-blur span below 0.1 uses 0.1";
  EXPECT_FLOAT_EQ(c.depthBlur.z, 0.25f);
  EXPECT_FLOAT_EQ(c.blurVignette.y, 2.0f / 0.01f) << "a vignette span below 0.01 uses 0.01";
  EXPECT_FLOAT_EQ(c.blurVignette.z, 0.3f);
  EXPECT_FLOAT_EQ(c.motionBlur.x, 1.0f);
  EXPECT_NEAR(c.motionBlur.y, 0.001f, 1e-6f) << "the far depth is raised to near + 0.001";
  EXPECT_FLOAT_EQ(c.lut.y, 25.0f);
  // The grain scale is the target size over 64: 640 / 64 = 10 across and 360 / 64 = 5.625 down.
  EXPECT_FLOAT_EQ(c.grain.x, 10.0f);
  EXPECT_FLOAT_EQ(c.grain.y, 360.0f / 64.0f);
}

TEST_F(LensSettingsTest, AFadedLayerGoesInactiveOnlyOnceItsBlendHasFinished) {
  zyn::GraphicsOverrideBlock overrides;
  overrides.SetDepthBlur(100.0f, 200.0f, 80.0f, 0.0f, zyn::kBlendLinear, 0);
  Update(1.0f / 30.0f, &overrides);
  EXPECT_FLOAT_EQ(lens.GetSettings().depthBlur.amount, 80.0f) << "layer 0 at full weight";
  zyn::GraphicsOverride* layer = overrides.Find(zyn::kOverrideDepthBlur, 0);
  layer->weight.SetTarget(0.0f, 1.0f, zyn::kBlendLinear);
  layer->weight.progress = 1.0f - 1e-3f;  // nearly faded, not finished
  // With start and target both 0 the weight reads 0 although the blend is still running. A layer
  // that is just starting to fade in looks the same, so weight 0 alone must not switch a layer
  // off.
  layer->weight.start = 0.0f;
  Update(1.0f / 30.0f, &overrides);
  EXPECT_TRUE(layer->active) << "weight 0 but still blending";
  layer->weight.progress = 1.0f;
  Update(1.0f / 30.0f, &overrides);
  EXPECT_FALSE(layer->active);
}

TEST_F(LensSettingsTest, AMotionBlurOverrideWhileMotionBlurIsOffIsIgnoredWhole) {
  zyn::MotionBlurSettings unit = {};
  unit.disabled = 1;
  unit.objectMotion = 1;
  Store(Env(harbour_).motionBlur, unit);
  zyn::GraphicsOverrideBlock overrides;
  // The layer is filled by hand: raw settings bytes, then the active flag, then a weight already
  // at 1, so no fade takes part in the result.
  zyn::GraphicsOverride* layer = overrides.Find(zyn::kOverrideMotionBlur, 1);
  zyn::MotionBlurSettings data = {};
  data.objectMotion = 0;
  data.amount = 0.5f;
  memcpy(layer->GetData(), &data, sizeof(data));
  layer->active = true;
  layer->weight = zyn::BlendedFloat::At(1.0f);
  Update(1.0f / 30.0f, &overrides);
  EXPECT_TRUE(lens.GetObjectMotionBlur()) << "its object-motion byte is not taken either";
  EXPECT_TRUE(lens.GetSettings().motionBlurOff);
  unit.disabled = 0;
  Store(Env(harbour_).motionBlur, unit);
  // The quay still blends in at 0.5. With the same record in both units the blend changes nothing,
  // and the new values can only come from the override.
  Store(Env(quay_).motionBlur, unit);
  Update(1.0f / 30.0f, &overrides);
  EXPECT_FALSE(lens.GetObjectMotionBlur()) << "taken once motion blur is on";
  EXPECT_FLOAT_EQ(lens.GetMotionBlurAmount(), 0.5f);
}

// The turn is 10 degrees against a threshold of 15. At 30 frames a second it stays below; at 60 it
// counts as 20 and passes.
TEST_F(LensSettingsTest, AtSixtyFramesASecondATurnCountsTwice) {
  zyn::MotionBlurSettings motion = {};
  motion.rotationThreshold = 15.0f;
  // Far above any movement here, as both cameras stand at the origin, so rotation alone decides.
  motion.translationThreshold = 1000.0f;
  Store(Env(harbour_).motionBlur, motion);
  Store(Env(quay_).motionBlur, motion);
  // The camera's forward axis turned 10 degrees from the last rendered camera's.
  const float turn = 10.0f * zyn::kRadiansPerDegree;
  settings.transform.m[2][0] = 0.0f;
  settings.transform.m[2][1] = std::sin(turn);
  settings.transform.m[2][2] = std::cos(turn);
  settings.transform.m[3][0] = settings.transform.m[3][1] = settings.transform.m[3][2] = 0.0f;
  const zyn::Matrix identity = [] {
    zyn::Matrix m;
    m.SetIdentity();
    return m;
  }();
  struct Case {
    float fps;
    bool blur;
  };
  for (const Case& c : {Case{30.0f, false}, Case{60.0f, true}}) {
    for (int frame = 0; frame < 2; ++frame) Update(1.0f / c.fps);  // the ramp (time 0) starts, then holds
    EXPECT_EQ(lens.MotionBlurWanted(kHarbourId, 1.0f / c.fps, settings, identity), c.blur) << c.fps;
  }
}

TEST_F(LensSettingsTest, TheHdBokehPathForcesASmallNearBlurAndDirect3D9DropsThePhysicalLens) {
  zyn::RenderDeviceSettings chosen;
  // The HD path is reached here with this quality, the feature level below and the Direct3D 11
  // mode together. The last part of the test changes just the mode and loses it.
  chosen.dofQuality = LensEffectRender::kHdDofQuality;
  ::test::ScopedDeviceSettings use(chosen);
  device.featureLevel = LensEffectRender::kHdFeatureLevel;
  zyn::GraphicsOverrideBlock overrides;
  zyn::DofOverrideRecord dof = {};
  dof.targetDistance = 300.0f;
  dof.nearBlurDistance = dof.farBlurDistance = 100.0f;
  dof.physicalLens = 1;
  dof.focalLength = 35.0f;
  dof.fStop = 2.8f;
  dof.bokehScale = 1.0f;
  zyn::GraphicsOverride* layer = overrides.Find(zyn::kOverrideDepthOfField, 0);
  memcpy(layer->GetData(), &dof, sizeof(dof));
  layer->active = true;
  layer->weight = zyn::BlendedFloat::At(1.0f);
  {
    zyn::test::ScopedRenderMode d3d11(zyn::kRenderModeD3D11);
    // Without overrides the near blur is still raised to 0.02 and the target distance is 1, so
    // these values are forced and do not come from a layer.
    lens.UpdateSettings(1.0f / 30.0f, settings, kHarbourId, nullptr);
    EXPECT_TRUE(lens.IsHdBokeh());
    EXPECT_FLOAT_EQ(lens.GetSettings().dof.nearBlurStrength, 0.02f) << "so the DOF path always runs";
    EXPECT_FLOAT_EQ(lens.GetSettings().dof.targetDistance, 1.0f);
    EXPECT_EQ(lens.GetConstants().dofNear.w, 1.0f);
    lens.UpdateSettings(1.0f / 30.0f, settings, kHarbourId, &overrides);
    EXPECT_TRUE(lens.GetSettings().dof.physicalLens);
  }
  zyn::test::ScopedRenderMode d3d9(zyn::kRenderModeD3D9);
  lens.UpdateSettings(1.0f / 30.0f, settings, kHarbourId, &overrides);
  EXPECT_FALSE(lens.IsHdBokeh());
  EXPECT_FALSE(lens.GetSettings().dof.physicalLens) << "Direct3D 9 ignores the physical lens";
  // Just the lens is dropped on Direct3D 9; the override's distance still applies.
  EXPECT_FLOAT_EQ(lens.GetSettings().dof.targetDistance, 300.0f);
}

TEST_F(LensSettingsTest, PhasesWrapBelowTheirTurnInBoundedTimeWhateverTheRate) {
  zyn::GraphicsOverrideBlock overrides;
  overrides.lensValueA = zyn::BlendedFloat::At(1.0f);
  struct Case {
    const char* what;
    float rate;
    bool zero;
  };
  // At 3.0e37 one step is about 1.9e36, where taking off 6.28 no longer changes a float. Wrapping
  // by repeated subtraction would never end, so the time must not depend on the rate.
  const Case cases[] = {{"a normal rate", 1.0f, false},
                        {"a huge rate", 3.0e37f, false},
                        {"an infinite rate", INFINITY, true},
                        {"not a number", NAN, true}};
  for (const Case& c : cases) {
    overrides.lensValueB = zyn::BlendedFloat::At(c.rate);
    Update(1.0f / 30.0f, &overrides);
    for (uint32_t i = 0; i + 1 < LensEffectRender::kPhaseCount; ++i) {
      const float phase = lens.GetPhase(i);
      // Comparisons with NaN are false, so this also fails for a phase that is not a number.
      EXPECT_TRUE(phase >= 0.0f && phase < LensEffectRender::kPhaseWrap) << c.what << " phase " << i << " " << phase;
      if (c.zero) {
        EXPECT_EQ(phase, 0.0f) << c.what;
      }
    }
  }
  EXPECT_FLOAT_EQ(lens.GetDoubleVisionStrength(), 1.0f);
  EXPECT_TRUE(std::isfinite(lens.GetGhostBlend()));
}

TEST_F(LensSettingsTest, APhaseWrapsByTheSinglePrecisionTurn) {
  zyn::GraphicsOverrideBlock overrides;
  overrides.lensValueA = zyn::BlendedFloat::At(0.0f);
  // The second phase starts at 1.0 and moves by rate x dt x 1.9024088: one step to just past
  // 6.2831855, which a precomputed 2 pi of higher precision would not yet reach.
  const float dt = 1.0f / 30.0f;
  // Solved backwards from the wanted phase: a rate of about 83.3 moves the phase by 5.2841855,
  // from 1.0 to 6.2841855, and taking off one turn leaves 0.001.
  const float rate = (6.2831855f - 1.0f + 1e-3f) / (1.9024088f * dt);
  overrides.lensValueB = zyn::BlendedFloat::At(rate);
  Update(dt, &overrides);
  EXPECT_NEAR(lens.GetPhase(1), 1e-3f, 1e-4f);
}

}  // namespace lens_settings_test
