/*
 * Checks how amounts set per layer and body region become per-bone weights, and how they decay.
 * SetAmount finds the layer by key, asks the region source for the region's bone ranges and writes
 * the weights; Update lowers the amounts and clears the dirty mark. The fixture installs a fake
 * source that knows region 2 alone, then attaches the overlay, so tests start out dirty.
 */
#include "game/components/SkinOverlay.h"

#include <gtest/gtest.h>

#include "engine/core/statics/Service.h"
#include "engine/instance/Instance.h"

namespace skin_overlay_test {

constexpr uint32_t kBlood = 7;
constexpr uint32_t kMud = 9;
// A key's position is its layer: kBlood is layer 0, read as x, and kMud is layer 1, read as y.
constexpr uint32_t kKeys[zyn::SkinOverlay::kLayers] = {kBlood, kMud, 0, 0};

// Region 2 weighs bones 3..5 and, past the table's end, 158..170; a zero-weight range is skipped.
const zyn::SkinRegionBone kRegionTwo[] = {{1.0f, 3, 5}, {0.0f, 10, 12}, {0.5f, 158, 170}, {1.0f, -1, -1}};

class ModelRegions final : public zyn::SkinRegionSource {
 public:
  const zyn::SkinRegionBone* GetSkinRegionBones(const zyn::Instance&, int32_t region) override {
    return region == 2 ? kRegionTwo : nullptr;
  }
};

class SkinOverlayTest : public ::testing::Test {
 protected:
  SkinOverlayTest() : use_(zyn::SkinRegionSourceSlot(), regions_) { overlay.Attach(&character, kKeys); }
  ModelRegions regions_;
  zyn::ScopedService<zyn::SkinRegionSource> use_;
  zyn::Instance character;
  zyn::SkinOverlay overlay;
};

TEST_F(SkinOverlayTest, AnAmountAboveOneShowsAsOneUntilItDecaysBelow) {
  // The amount is stored as 5 and only the weight is limited to 1, so decay starts from 5.
  ASSERT_TRUE(overlay.SetAmount(kBlood, 2, 5.0f));
  EXPECT_EQ(overlay.WeightAt(4).x, 1.0f);
  EXPECT_EQ(overlay.WeightAt(4).y, 0.0f);  // the other layer is untouched
  EXPECT_EQ(overlay.WeightAt(11).x, 0.0f);  // the zero-weight range
  overlay.Update(1.0f / 30.0f);  // one frame
  EXPECT_FLOAT_EQ(overlay.Amount(2, 0), 5.0f - zyn::SkinOverlay::kDecayPerFrame);
  EXPECT_EQ(overlay.WeightAt(4).x, 1.0f);
}

TEST_F(SkinOverlayTest, RangesPastTheTableWriteOnlyTheEntriesInsideIt) {
  overlay.SetAmount(kMud, 2, 0.25f);
  // The range's own weight is 0.5, yet its bones get the full 0.25: a range weight is not
  // multiplied in.
  for (uint32_t bone = 158; bone < zyn::SkinOverlay::kWeightEntries; ++bone)
    EXPECT_EQ(overlay.WeightAt(bone).y, 0.25f) << bone;
}

TEST_F(SkinOverlayTest, RegionsOutsideTheElevenAndUnknownKeysChangeNothing) {
  overlay.Update(0.0f);  // clears the mark of the attach
  ASSERT_FALSE(overlay.Dirty());
  EXPECT_FALSE(overlay.SetAmount(kBlood, 11, 1.0f));
  EXPECT_FALSE(overlay.SetAmount(kBlood, -1, 1.0f));
  // True even though no layer has this key, so the result does not tell whether anything changed.
  EXPECT_TRUE(overlay.SetAmount(1234, 2, 1.0f));
  EXPECT_FALSE(overlay.Dirty());
  EXPECT_EQ(overlay.WeightAt(4).x, 0.0f);
}

TEST_F(SkinOverlayTest, DecayRunsOnlyOnTheUpdateAfterAChange) {
  overlay.SetAmount(kBlood, 2, 2.0f);
  overlay.Update(10.0f / 30.0f);  // ten frames; no drawable: decays, clears the mark, renders nothing
  const float after = overlay.Amount(2, 0);
  EXPECT_FLOAT_EQ(after, 2.0f - 10.0f * zyn::SkinOverlay::kDecayPerFrame);
  EXPECT_FALSE(overlay.Dirty());
  overlay.Update(10.0f / 30.0f);
  // Nothing was set since the last Update, so the amount must stay exactly equal.
  EXPECT_EQ(overlay.Amount(2, 0), after);
  overlay.Reset();
  EXPECT_TRUE(overlay.Dirty());
  EXPECT_EQ(overlay.Amount(2, 0), 0.0f);
  EXPECT_EQ(overlay.WeightAt(4).x, 0.0f);
}

// Runs without the fixture, so ModelRegions is not installed.
TEST(SkinOverlayWithoutModel, NoRegionListsWeighNoBone) {
  zyn::Instance character;
  zyn::SkinOverlay overlay;
  overlay.Attach(&character, kKeys);
  overlay.SetAmount(kBlood, 2, 1.0f);
  for (uint32_t bone = 0; bone < zyn::SkinOverlay::kWeightEntries; ++bone) ASSERT_EQ(overlay.WeightAt(bone).x, 0.0f);
}

}  // namespace skin_overlay_test
