// The game's blend types: their rows in the table and their weights as one table of cases.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "game/components/anim/GameBlendTypes.h"

namespace zyn::test {
namespace {

// The length of weights doubles as the pose count the row must have, since the test looks for an
// untouched value right after the last listed pose. Parameters left out of p are zero.
struct WeightCase {
  int32_t type;
  float p[3];
  std::vector<float> weights;
};

// Hand-computed; values exact in float. Unlisted pose weights of a row are 0.
const WeightCase kCases[] = {
    {10, {0.25f}, {0.75f, 0, 0.25f}},
    {10, {-2.0f}, {0, 1, 0}},  // clamped to -1
    {11, {0.5f, 0.25f}, {0.375f, 0.375f, 0.125f, 0.125f}},
    {11, {3.0f, -1.0f}, {0, 1, 0, 0}},
    {12, {0.25f, 0.5f}, {0.25f, 0.25f, 0, 0.5f}},
    {12, {0.75f, 0.0f}, {0, 0.5f, 0.5f, 0}},
    {12, {1.0f, 0.25f}, {0, 0, 0.75f, 0.25f}},
    {13, {0.0f, 0.0f}, {0, 0, 0, 1}},  // standing: all forward
    {13, {-0.25f, -0.75f}, {0.75f, 0.25f, 0, 0}},
    {13, {0.5f, 0.5f}, {0, 0, 0.5f, 0.5f}},
    {14, {0.75f, 0.5f}, {0, 0, 0, 0, 0, 0, 0, 0, 0.25f, 0.25f, 0, 0, 0, 0.25f, 0.25f}},
    {14, {-0.75f, -0.5f}, {0.25f, 0.25f, 0, 0, 0, 0.25f, 0.25f, 0, 0, 0, 0, 0, 0, 0, 0}},
    // The sign of p0 is not used; p1 = 0 is the middle row (the lower cell's top).
    {15, {-0.375f, 0.0f}, {0, 0, 0, 0, 0, 0, 0.5f, 0.5f, 0, 0, 0, 0, 0, 0, 0}},
    {15, {1.0f, 0.5f}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 0.5f}},
    {15, {2.0f, 0.5f}, {0, 0, 0, 0, 0, 0, 0, 0, -2, 2.5f, 0, 0, 0, -2, 2.5f}},  // past 1: the last cell extrapolates
    {16, {-0.5f, 0.5f, 0.25f}, {0, 0.1875f, 0.1875f, 0, 0.1875f, 0.1875f, 0, 0.0625f, 0.0625f, 0, 0.0625f, 0.0625f}},
    {16, {0.25f, 1.0f, 1.0f}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0.25f, 0.75f, 0}},
    {17, {0.0f, 0.0f}, {0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0}},
    {17, {1.0f, 0.5f}, {0, 0, 0, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 0.5f}},  // the last pose of each row
    {17, {-0.5f, -0.5f}, {0, 0.5f, 0, 0, 0, 0.25f, 0.25f, 0, 0, 0, 0, 0, 0}},
    {18, {1.0f, 0.0f}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {18, {0.125f, 1.0f}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.5f, 0.5f, 0, 0, 0}},
    {19, {1.25f}, {0, 1, 0, 0}},  // as 0.25
    {19, {-0.125f}, {0.5f, 0, 0, 0.5f}},  // as 0.875: wraps to pose 0
    {20, {0.875f}, {0, 0, 0, 0.5f, 0.5f}},  // closes on pose 4
    {21, {0.9375f}, {0.5f, 0, 0, 0, 0, 0, 0, 0.5f}},
    {22, {0.9375f}, {0, 0, 0, 0, 0, 0, 0, 0.5f, 0.5f}},
};

TEST(GameBlendTypes, WeightsFollowEachRowsRules) {
  // A worked row is type 15 with p0 = 2 and p1 = 0.5. Poses along p0 are 0.25 apart, so 2 is
  // position 8. Held in the last cell, 3 to 4, that is a fraction of 5, with weights 1 - 5 = -4
  // and 5. p1 halves them between two rows of five: -2 and 2.5 on poses 8 and 9, and again on 13
  // and 14.
  for (const WeightCase& c : kCases) {
    // One float more than the largest row, so the marker after the last pose lies inside the
    // buffer even for a row of kMaxBlendPoses. No expected weight is 7.
    std::vector<float> weights(kMaxBlendPoses + 1, 7.0f);
    ComputeGameBlendWeights(c.type, c.p, weights.data());
    const size_t poses = c.weights.size();
    for (size_t i = 0; i < poses; ++i)
      EXPECT_FLOAT_EQ(weights[i], c.weights[i]) << "type " << c.type << " p " << c.p[0] << ", " << c.p[1] << " pose " << i;
    EXPECT_EQ(weights[poses], 7.0f) << "type " << c.type << " wrote past its poses";
  }
}

TEST(GameBlendTypes, NoParameterValueLeavesARow) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float big = 1e30f;
  // These values strain the step from parameter to pose index: NaN fails ordered comparisons and
  // can slip through a clamp, 1e30 does not fit an int32_t, and -1e-9 plus 1 rounds to exactly
  // 1.0f, the excluded end of a wrapped range.
  const float values[] = {nan, big, -big, -1e-9f, 1.0f, -1.0f, 2.0f, -2.0f};
  for (int32_t type = 10; type < kBlendTypeCount; ++type) {
    const int32_t poses = GameBlendTypeRows()[type - 10].poseCount;
    for (float a : values) {
      for (float b : values) {
        std::vector<float> weights(kMaxBlendPoses + 1, 7.0f);
        const float p[3] = {a, b, a};
        ComputeGameBlendWeights(type, p, weights.data());
        EXPECT_EQ(weights[poses], 7.0f) << "type " << type << " p " << a << ", " << b;
      }
    }
  }
}

// Puts the rows back as they were when the test ends.
class GameBlendRowsTest : public ::testing::Test {
 protected:
  GameBlendRowsTest() {
    for (int32_t id = 10; id < kBlendTypeCount; ++id) saved_.push_back(GetBlendType(id));
    // Ends the list for RegisterBlendTypes, which gets a pointer and no count. The saved rows are
    // copies, so registering over the table does not change them.
    saved_.push_back({-1, 0, 0, nullptr});
  }
  ~GameBlendRowsTest() override { RegisterBlendTypes(saved_.data()); }

 private:
  std::vector<BlendTypeInfo> saved_;
};

TEST_F(GameBlendRowsTest, RegisteredRowsHaveTheirCountsAndWeighThroughTheTable) {
  RegisterGameBlendTypes();
  // Indexed by id - 10, so a type added at the end of the table needs its parameter and pose
  // counts here too.
  const int32_t counts[13][2] = {{1, 3},  {2, 4},  {2, 4}, {2, 4}, {2, 15}, {2, 15}, {3, 12},
                                 {2, 13}, {2, 23}, {1, 4}, {1, 5}, {1, 8},  {1, 9}};
  for (int32_t id = 10; id < kBlendTypeCount; ++id) {
    const BlendTypeInfo& row = GetBlendType(id);
    EXPECT_EQ(row.typeId, id);
    EXPECT_EQ(row.parameterCount, counts[id - 10][0]) << id;
    EXPECT_EQ(row.poseCount, counts[id - 10][1]) << id;
    ASSERT_NE(row.weights, nullptr) << id;
  }
  float weights[kMaxBlendPoses] = {};
  const float p[3] = {1.25f, 0, 0};
  // 1.25 wraps to 0.25, a quarter of the way round four poses, so pose 1 takes the whole weight.
  GetBlendType(19).weights(nullptr, nullptr, p, weights);
  EXPECT_EQ(weights[1], 1.0f);
}

}  // namespace
}  // namespace zyn::test
