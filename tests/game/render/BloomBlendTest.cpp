// How a frame's bloom settings are gathered: the camera unit's block moved toward each
// neighbour that blends into the view (loaded, flag bit 3, unit data, weight above 0) by the
// weights' shares, then mixed with the scatter-bloom and tone-map layers, with the sun each
// block brings and the flags recomputed from the blended values.
#include "game/render/screen/BloomBlend.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/camera/CameraState.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/UnitData.h"
#include "game/render/GraphicsOverrideBlock.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/PlacedLayout.h"
#include "tools/packer/units/UnitContentsWriter.h"

namespace bloom_blend_test {

using zyn::BloomSettings;
using zyn::StreamUnit;

// Unit ids, not slot numbers: Load puts the harbour in slot 0 and the quay in slot 1, and Gather
// asks for the harbour by its id.
constexpr int16_t kHarbourId = 10, kQuayId = 11;

// Every field not set here stays zero, so the harbour alone has no eye adaptation, no exposure key
// and no sun from angles. The tests read a non-zero result in those fields as coming from a
// neighbour or a layer.
BloomSettings Harbour() {
  BloomSettings s = {};
  s.bloomEnabled = 1;
  s.bloomTint[0] = s.bloomTint[1] = s.bloomTint[2] = 0.4f;
  s.quarterBlurSigma = 2.0f;
  s.sharedShaderValue = 1.0f;
  s.brightParams[1] = 1.0f;
  s.exposureStops = 0.0f;
  s.whitePoint = 4.0f;
  s.toneMapEnabled = 1;
  s.toneMapAmount = 1.0f;
  s.filmicA = 0.2f;
  return s;
}

// Each blended value differs from the harbour's, so a part that failed to move would show. At an
// even mix the tint 0.4 and 0.8 gives 0.6, and the blur sigma 2 and 4 gives 3.
BloomSettings Quay() {
  BloomSettings s = {};
  s.bloomEnabled = 1;
  s.bloomTint[0] = s.bloomTint[1] = s.bloomTint[2] = 0.8f;
  s.quarterBlurSigma = 4.0f;
  s.sharedShaderValue = 3.0f;
  s.brightParams[1] = 3.0f;
  s.exposureStops = 2.0f;
  s.whitePoint = 8.0f;
  s.autoExposure = 1;
  s.exposureKey = 0.5f;
  s.adaptationSpeed = 2.0f;
  s.toneMapEnabled = 1;
  s.toneMapAmount = 0.5f;
  s.filmicA = 0.6f;
  return s;
}

// The link carries the neighbour's id only; Load fills in the pointer that the gathering follows.
packer::UnitSource Unit(int16_t id, const BloomSettings& bloom, int16_t neighbour) {
  packer::UnitSource unit;
  unit.unitId = id;
  unit.environment.bloom = bloom;
  unit.links = {packer::UnitLinkSource{"neighbour", neighbour, 1, 1}};
  return unit;
}

class BloomBlendTest : public ::testing::Test {
 protected:
  BloomBlendTest() { basis_.SetIdentity(); }
  // The stream units are shared by the process and point into layouts_. They are reset here
  // because the destructor body runs before the members, and with them the layouts, are destroyed.
  ~BloomBlendTest() override { zyn::ResetStreamUnits(); }

  // The harbour, and the quay linked from it at the weight.
  void Load(const BloomSettings& harbour, const BloomSettings& quay, float quayWeight) {
    harbour_ = &Place(0, Unit(kHarbourId, harbour, kQuayId));
    quay_ = &Place(1, Unit(kQuayId, quay, kHarbourId));
    // No streaming runs in this fixture, so the link is joined by hand. Only the harbour's link is
    // joined, since the gathering starts there.
    harbour_->unitData->header->links.Get()[0].neighbour = quay_;
    harbour_->blendWeight = 1.0f;
    quay_->blendWeight = quayWeight;
  }
  StreamUnit& Place(int slot, const packer::UnitSource& source) {
    // Each layout has its own allocation, so its address holds when the vector grows. A second
    // Load in the same test adds layouts and leaves the earlier ones alive until the fixture ends.
    layouts_.push_back(std::make_unique<::test::PlacedLayout>(packer::LayOutUnitData(source)));
    StreamUnit& unit = zyn::GetStreamUnits()[slot];
    unit.unitId = source.unitId;
    unit.state = StreamUnit::kLoaded;
    unit.flags = StreamUnit::kFlagRegistered;
    unit.unitData = layouts_.back()->As<zyn::UnitData>(0);
    unit.unitDataSize = static_cast<uint32_t>(layouts_.back()->size());
    unit.partSettings = unit.unitData->settings->partBlock;
    return unit;
  }
  // With no arguments both layer sets are empty, which leaves the blend of the units alone.
  zyn::BlendedBloomSettings Gather(const zyn::OverrideLayers& scatter = {}, const zyn::OverrideLayers& tone = {}) {
    return zyn::GatherBloomSettings(kHarbourId, basis_, scatter, tone);
  }

  std::vector<std::unique_ptr<::test::PlacedLayout>> layouts_;
  ::test::InstanceWorld world_;
  zyn::Matrix basis_;
  StreamUnit* harbour_ = nullptr;
  StreamUnit* quay_ = nullptr;
};

TEST_F(BloomBlendTest, ANeighbourMovesEachPartByItsShareOfTheWeights) {
  Load(Harbour(), Quay(), 0.25f);
  const BloomSettings s = Gather().settings;
  // The neighbour's share is its weight over the sum of both: 0.25 / (1 + 0.25) = 0.2. The tint is
  // then 0.4 + 0.4 * 0.2 = 0.48 and the blur sigma 2.4.
  const float t = 0.25f / 1.25f;
  EXPECT_FLOAT_EQ(s.bloomTint[0], 0.4f + 0.4f * t);
  EXPECT_FLOAT_EQ(s.quarterBlurSigma, 2.0f + 2.0f * t) << "the bloom run by the share of units with bloom";
  EXPECT_FLOAT_EQ(s.sharedShaderValue, 1.0f + 2.0f * t);
  EXPECT_FLOAT_EQ(s.brightParams[1], 1.0f + 2.0f * t);
  EXPECT_FLOAT_EQ(s.exposureStops, 2.0f * t);
  EXPECT_FLOAT_EQ(s.whitePoint, 4.0f + 4.0f * t);
  EXPECT_FLOAT_EQ(s.filmicA, 0.2f + 0.4f * t);
  EXPECT_FLOAT_EQ(s.toneMapAmount, 1.0f - 0.5f * t);
  EXPECT_EQ(s.autoExposure, 1) << "a neighbour that adapts makes the blend adapt";
  // The harbour's key is 0, so the blend holds a fifth of the quay's: 0.5 * 0.2 = 0.1.
  EXPECT_FLOAT_EQ(s.exposureKey, 0.5f * t);
  EXPECT_EQ(s.bloomEnabled, 1);
  EXPECT_EQ(s.toneMapEnabled, 1);
}

TEST_F(BloomBlendTest, NeighboursThatDoNotBlendIntoTheViewContributeNothing) {
  struct Case {
    const char* what;
    float weight;
    uint8_t state;
    uint32_t flags;
    bool unitData;
  };
  // Each case breaks one condition and keeps the other three, so a check that went missing fails
  // under its own name.
  const Case cases[] = {
      {"weight 0", 0.0f, StreamUnit::kLoaded, StreamUnit::kFlagRegistered, true},
      {"not loaded", 0.5f, StreamUnit::kLoading, StreamUnit::kFlagRegistered, true},
      {"without flag bit 3", 0.5f, StreamUnit::kLoaded, 0, true},
      {"without unit data", 0.5f, StreamUnit::kLoaded, StreamUnit::kFlagRegistered, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Load(Harbour(), Quay(), c.weight);
    // The changes come after Load, which writes state, flags and unit data itself and would undo
    // them.
    quay_->state = c.state;
    quay_->flags = c.flags;
    if (!c.unitData) quay_->unitData = nullptr;
    const BloomSettings s = Gather().settings;
    EXPECT_FLOAT_EQ(s.bloomTint[0], 0.4f);
    EXPECT_FLOAT_EQ(s.quarterBlurSigma, 2.0f);
    EXPECT_FLOAT_EQ(s.whitePoint, 4.0f);
    EXPECT_EQ(s.autoExposure, 0);
    zyn::ResetStreamUnits();
  }
}

TEST_F(BloomBlendTest, ANeighbourWithoutBloomPullsTheTintDownButKeepsTheBlurAndItsFlagFollows) {
  BloomSettings quay = Quay();
  quay.bloomEnabled = 0;  // its stored tint does not count
  Load(Harbour(), quay, 1.0f);
  const BloomSettings s = Gather().settings;
  // Equal weights give the quay a share of 1 / (1 + 1) = 0.5. It counts as tint 0, so 0.4 falls to
  // 0.2, while the sigma is shared among blooming units only and stays at the harbour's 2.
  EXPECT_FLOAT_EQ(s.bloomTint[0], 0.2f);
  EXPECT_FLOAT_EQ(s.quarterBlurSigma, 2.0f);
  EXPECT_EQ(s.bloomEnabled, 1);

  BloomSettings harbour = Harbour();
  harbour.bloomEnabled = 0;
  harbour.toneMapEnabled = 0;
  quay.toneMapEnabled = 0;
  // The quay still has its bloom off from above, so now neither unit blooms or tone-maps. Both
  // flags must drop and the tint must be 0, although both blocks still store one.
  Load(harbour, quay, 1.0f);
  const BloomSettings off = Gather().settings;
  EXPECT_EQ(off.bloomEnabled, 0) << "no unit blooms";
  EXPECT_EQ(off.toneMapEnabled, 0);
  EXPECT_EQ(off.bloomTint[0], 0.0f);
}

TEST_F(BloomBlendTest, LayersPullTowardTheirDataFromLayerThreeDownAndSkipThoseWithoutWeight) {
  // Weight 0 keeps the quay out of the unit blend, so each change below comes from a layer.
  Load(Harbour(), Quay(), 0.0f);
  BloomSettings scatter = Quay();
  BloomSettings noBloom = Quay();
  noBloom.bloomEnabled = 0;
  BloomSettings tone = Quay();
  uint8_t scatterData[zyn::kScatterBloomOverrideBytes], noBloomData[zyn::kScatterBloomOverrideBytes];
  uint8_t toneData[zyn::kTonemapOverrideBytes];
  memcpy(scatterData, &scatter, sizeof(scatterData));
  memcpy(noBloomData, &noBloom, sizeof(noBloomData));
  // A tone-map layer holds only the tail part of the settings, so its copy starts at
  // kTonemapOverrideStart, whereas the scatter copies start at the first byte.
  memcpy(toneData, reinterpret_cast<const uint8_t*>(&tone) + zyn::kTonemapOverrideStart, sizeof(toneData));
  struct Case {
    const char* what;
    float weights[zyn::kOverrideLayerCount];
    const uint8_t* data;
    float tint;
    float sigma;
  };
  // Each layer moves the result so far by its weight, not the original value: two halves take the
  // tint 0.4 to 0.6 to 0.7 and the sigma 2 to 3 to 3.5.
  const Case cases[] = {
      {"no layer", {0, 0, 0, 0}, scatterData, 0.4f, 2.0f},
      {"layer 3 at half", {0, 0, 0, 0.5f}, scatterData, 0.6f, 3.0f},
      {"layers 3 then 0, both at half", {0.5f, 0, 0, 0.5f}, scatterData, 0.7f, 3.5f},
      {"a layer without bloom pulls the tint to 0 alone", {0.5f, 0, 0, 0}, noBloomData, 0.2f, 2.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zyn::OverrideLayers layers;
    for (int i = 0; i < zyn::kOverrideLayerCount; ++i) {
      layers.weights[i] = c.weights[i];
      // A layer without weight has null data, so the gathering must look at the weight before it
      // reads the block.
      layers.data[i] = c.weights[i] > 0.0f ? c.data : nullptr;
    }
    const BloomSettings s = Gather(layers).settings;
    EXPECT_FLOAT_EQ(s.bloomTint[0], c.tint);
    EXPECT_FLOAT_EQ(s.quarterBlurSigma, c.sigma);
    EXPECT_FLOAT_EQ(s.whitePoint, 4.0f) << "the scatter layers leave the tone map";
  }
  zyn::OverrideLayers toneLayers;
  toneLayers.weights[1] = 0.5f;
  toneLayers.data[1] = toneData;
  const BloomSettings s = Gather({}, toneLayers).settings;
  // Half way from the harbour to the quay: white point 4 to 8 gives 6, amount 1 to 0.5 gives 0.75,
  // and key 0 to 0.5 gives 0.25.
  EXPECT_FLOAT_EQ(s.whitePoint, 6.0f);
  EXPECT_FLOAT_EQ(s.toneMapAmount, 0.75f);
  EXPECT_FLOAT_EQ(s.filmicA, 0.4f);
  EXPECT_FLOAT_EQ(s.exposureKey, 0.25f) << "the layer adapts, so its key counts";
  EXPECT_EQ(s.autoExposure, 0) << "a layer does not switch adaptation on";
  EXPECT_FLOAT_EQ(s.bloomTint[0], 0.4f) << "the tone-map layers leave the bloom";
}

TEST_F(BloomBlendTest, TheSunComesFromTheAnglesOrFromNothing) {
  BloomSettings harbour = Harbour();
  harbour.shaftsEnabled = 1;
  harbour.shaftIntensityScale = 1.0f;
  harbour.shaftParam = 0.5f;
  Load(harbour, Quay(), 0.0f);
  // The block asks for shafts but brings neither angles nor a light. With a sun weight of 0 the
  // shaft flag and intensity are cleared, and the rotation stays the identity.
  const zyn::BlendedBloomSettings none = Gather();
  EXPECT_EQ(none.sunWeight, 0.0f) << "the unit has no sun light";
  EXPECT_EQ(none.settings.shaftsEnabled, 0);
  EXPECT_EQ(none.settings.shaftIntensityScale, 0.0f);
  EXPECT_EQ(none.sunRotation.w, 1.0f);

  harbour.sunFromAngles = 1;
  harbour.sunYaw = 90.0f;  // the second row of a quarter turn about x is +z: the sun overhead
  harbour.sunPitch = 0.0f;
  Load(harbour, Quay(), 0.0f);
  const zyn::BlendedBloomSettings angles = Gather();
  EXPECT_EQ(angles.sunWeight, 1.0f);
  EXPECT_EQ(angles.settings.shaftsEnabled, 1);
  // The rotation carries +z onto the direction of the sun, so turning the unit z axis gives that
  // direction back for checking.
  const zyn::Vector3 sun = zyn::QuaternionRotate(angles.sunRotation, {0.0f, 0.0f, 1.0f, 0.0f});
  EXPECT_NEAR(sun.z, 1.0f, 1e-5f);

  basis_ = zyn::CameraState{}.viewTransform;  // the camera turns the direction into its frame
  // Only the basis has changed since the last gathering. In the default camera's frame the
  // overhead sun lies along -y.
  const zyn::Vector3 turned = zyn::QuaternionRotate(Gather().sunRotation, {0.0f, 0.0f, 1.0f, 0.0f});
  EXPECT_NEAR(turned.y, -1.0f, 1e-5f);
}

}  // namespace bloom_blend_test
