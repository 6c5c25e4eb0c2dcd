#include "engine/render/models/LodWeights.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/render/models/LodFactor.h"
#include "tests/support/TestRenderDevice.h"

namespace zyn {
namespace {

// Sets the process-wide factor for one test and puts it back; the metric and the weights
// are the device's.
class LodWeightsTest : public testing::Test {
 protected:
  ~LodWeightsTest() override { LodFactor = saved_; }
  float saved_ = LodFactor;
  test::TestRenderDevice device_;
};

LodEntry Entry(float z, float minimum, float maximum, float fadeInEnd, float fadeOutStart, uint32_t children = 0,
               uint32_t descendants = 0) {
  LodEntry entry = {};
  entry.centre[2] = z;
  entry.minimum = minimum;
  entry.maximum = maximum;
  entry.fadeInEnd = fadeInEnd;
  entry.fadeOutStart = fadeOutStart;
  entry.childCount = children;
  entry.descendantCount = descendants;
  return entry;
}

TEST_F(LodWeightsTest, DistancesScaleBeyondTwoThousandUnitsOnlyWhenTheFactorGrowsThem) {
  struct Case {
    float globalFactor, factor, distance;
    uint8_t flags;
    float expected;
  };
  const Case cases[] = {
      {2.0f, 1.0f, 3000.0f, 0, 4000.0f},  // 2000 + 2 * 1000
      {2.0f, 1.0f, 1500.0f, 0, 1500.0f},  // below 2000 a distance stays
      {0.5f, 1.0f, 3000.0f, 0, 1500.0f},  // a factor below 1 scales it all
      {2.0f, 1.0f, 3000.0f, LodEntry::kNeverScaleUp, 3000.0f},
      {0.5f, 1.0f, 3000.0f, LodEntry::kNeverScaleDown, 3000.0f},
      {0.5f, 4.0f, 3000.0f, 0, 4000.0f},  // the product decides
  };
  for (const Case& c : cases) {
    LodFactor = c.globalFactor;
    EXPECT_FLOAT_EQ(LodDistanceTransform(c.distance, c.factor, c.flags), c.expected)
        << c.globalFactor << " " << c.factor << " " << c.distance;
  }
  LodFactor = 1.0f;
  device_.SetLodBias(10.0f);  // the device's bias is added to every distance
  EXPECT_FLOAT_EQ(device_.LodMetric({30.0f, 40.0f, 0.0f, 1.0f}, 1.0f, 2.0f, 5.0f, 0), 115.0f);
  device_.SetLodBias(0.0f);
  EXPECT_EQ(device_.LodMetric({30.0f, 40.0f, 0.0f, 1.0f}, 1.0f, 1.0f, -500.0f, 0), 0.0f);
}

TEST_F(LodWeightsTest, WeightsFadeAtTheEndsAndAnEntryOutOfRangeZeroesItsSubtree) {
  LodFactor = 1.0f;
  Matrix camera;
  camera.SetIdentity();
  const std::vector<LodEntry> entries = {
      Entry(100.0f, 0.0f, 1000.0f, 0.0f, 1000.0f, 2, 3),  // 0: full weight, two children
      Entry(100.0f, 50.0f, 500.0f, 150.0f, 500.0f, 1, 1),  // 1: fading in at half
      Entry(100.0f, 0.0f, 200.0f, 0.0f, 0.0f),             // 2: child of 1, fading out at half
      Entry(100.0f, 0.0f, 120.0f, 0.0f, 80.0f),            // 3: second child of 0, fading out
      Entry(100.0f, 200.0f, 900.0f, 0.0f, 900.0f, 1, 2),   // 4: too near: its subtree is 0
      Entry(100.0f, 0.0f, 900.0f, 0.0f, 900.0f, 1, 1),     // 5
      Entry(100.0f, 0.0f, 900.0f, 0.0f, 900.0f),           // 6
      Entry(100.0f, 0.0f, 900.0f, 0.0f, 900.0f),           // 7: back at the top level
  };
  std::vector<float> weights(entries.size(), -99.0f);
  device_.ComputeLodWeights(weights.data(), entries.data(), uint32_t(entries.size()), camera, 1.0f, 1.0f, 0.0f, 0.8f);
  EXPECT_FLOAT_EQ(weights[0], 0.8f);
  EXPECT_FLOAT_EQ(weights[1], 0.4f);
  EXPECT_FLOAT_EQ(weights[2], -0.2f);
  EXPECT_FLOAT_EQ(weights[3], -0.8f * 20.0f / 40.0f);
  EXPECT_EQ(weights[4], 0.0f);
  EXPECT_EQ(weights[5], 0.0f);
  EXPECT_EQ(weights[6], 0.0f);
  EXPECT_FLOAT_EQ(weights[7], 0.8f);
}

TEST_F(LodWeightsTest, CountsRunningPastTheArrayStopAtItsEnd) {
  LodFactor = 1.0f;
  Matrix camera;
  camera.SetIdentity();
  const LodEntry entries[] = {Entry(100.0f, 500.0f, 900.0f, 500.0f, 900.0f, 5, 1000), Entry(100.0f, 0.0f, 900.0f, 0.0f, 900.0f)};
  float weights[3] = {-1.0f, -1.0f, 7.0f};
  device_.ComputeLodWeights(weights, entries, 2, camera, 1.0f, 1.0f, 0.0f, 1.0f);
  EXPECT_EQ(weights[0], 0.0f);
  EXPECT_EQ(weights[1], 0.0f);
  EXPECT_EQ(weights[2], 7.0f);  // untouched
}

}  // namespace
}  // namespace zyn
