// The blend type table and the engine's weights for types 0 to 8.
#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/nodes/values/AnimBlendTypes.h"

namespace zyn::test {
namespace {

struct WeightCase {
  int32_t type;
  float p0;
  float p1;
  std::vector<float> weights;
};

// Hand-computed from the blend rules; values chosen to be exact in float.
const WeightCase kWeightCases[] = {
    {0, 0.25f, 0, {0.25f, 0.75f}},
    {0, -0.5f, 0, {0, 1}},     // no lower values: clamped at 0
    {0, 2.0f, 0, {2, -1}},     // no upper clamp in the engine types
    {1, 0.5f, 0.25f, {0.375f, 0.375f, 0.25f}},
    {1, -1.0f, -1.0f, {1, 0, 0}},
    {2, 0.5f, 0.25f, {0.375f, 0.375f, 0.125f, 0.125f}},
    {3, -0.25f, 0, {0.25f, 0.75f, 0}},
    {3, 0.25f, 0, {0, 0.75f, 0.25f}},
    {3, 0.0f, 0, {0, 1, 0}},
    {4, 0.5f, 0.5f, {0, 0.25f, 0.25f, 0, 0.25f, 0.25f}},
    {4, -0.25f, 0.0f, {0.25f, 0.75f, 0, 0, 0, 0}},
    {5, 0.5f, 0.5f, {0, 0, 0, 0, 0.25f, 0.25f, 0, 0.25f, 0.25f}},
    {5, -0.5f, -0.5f, {0.25f, 0.25f, 0, 0.25f, 0.25f, 0, 0, 0, 0}},
    {5, 0.0f, 0.0f, {0, 0, 0, 0, 1, 0, 0, 0, 0}},  // y = 0 takes the lower cell with fraction 1
    {6, -1.0f, 0, {0.99999994f, 5.9604645e-08f, 0, 0}},  // the float third leaves a hair for pose 1
    {6, 0.0f, 0, {0, 0.49999997f, 0.50000006f, 0}},
    {6, 1.0f, 0, {0, 0, 5.9604645e-08f, 0.99999994f}},
    {7, 1.0f, 1.0f, {0, 0, 0.5f, 0, 0.5f}},  // normalised to a sum of 1
    {7, -0.25f, 0.5f, {0.25f, 0.25f, 0, 0, 0.5f}},
    {8, 0.0f, 0.0f, {1, 0, 0, 0, 0, 0}},
    {8, 0.75f, 0.25f, {0.75f, 0, 0, 0, 0, 0.25f}},
    {8, -0.75f, 0.25f, {0, 0.75f, 0, 0.25f, 0, 0}},
    {8, 0.75f, -0.25f, {0.75f, 0, 0, 0, 0.25f, 0}},
    {8, -0.75f, -0.25f, {0, 0.75f, 0.25f, 0, 0, 0}},
};

TEST(AnimBlendTypes, EngineWeightsFollowTheirTypesRules) {
  for (const WeightCase& c : kWeightCases) {
    std::vector<float> weights(kMaxBlendPoses, 7.0f);  // stale values must be overwritten
    ComputeEngineBlendWeights(c.type, c.p0, c.p1, weights.data());
    ASSERT_EQ(static_cast<int32_t>(c.weights.size()), GetBlendType(c.type).poseCount) << "type " << c.type;
    for (size_t i = 0; i < c.weights.size(); ++i)
      EXPECT_FLOAT_EQ(weights[i], c.weights[i]) << "type " << c.type << " p " << c.p0 << ", " << c.p1 << " pose " << i;
    EXPECT_EQ(weights[c.weights.size()], 7.0f) << "type " << c.type << " wrote past its poses";
  }
  std::vector<float> untouched(kMaxBlendPoses, 7.0f);
  ComputeEngineBlendWeights(9, 1, 1, untouched.data());
  ComputeEngineBlendWeights(12, 1, 1, untouched.data());
  EXPECT_EQ(untouched, std::vector<float>(kMaxBlendPoses, 7.0f));
}

void WeighNothing(IAnimGraphNode*, AnimInstanceContext*, const float*, float*) {}

// Puts the rows 10-22 back as they were when the test ends.
class BlendTypeRowsTest : public ::testing::Test {
 protected:
  BlendTypeRowsTest() {
    for (int32_t id = 10; id < kBlendTypeCount; ++id) saved_.push_back(GetBlendType(id));
    saved_.push_back({-1, 0, 0, nullptr});
  }
  ~BlendTypeRowsTest() override { RegisterBlendTypes(saved_.data()); }

 private:
  std::vector<BlendTypeInfo> saved_;
};

TEST_F(BlendTypeRowsTest, TheTableHoldsTheEngineRowsAnEmptyNineAndRegisteredRows) {
  const int32_t engine[9][2] = {{1, 2}, {2, 3}, {2, 4}, {1, 3}, {2, 6}, {2, 9}, {1, 4}, {2, 5}, {2, 6}};
  for (int32_t id = 0; id < 9; ++id) {
    const BlendTypeInfo& row = GetBlendType(id);
    EXPECT_EQ(row.typeId, id);
    EXPECT_EQ(row.parameterCount, engine[id][0]) << id;
    EXPECT_EQ(row.poseCount, engine[id][1]) << id;
    EXPECT_EQ(row.weights, nullptr);
  }
  EXPECT_EQ(GetBlendType(9).parameterCount + GetBlendType(9).poseCount, 0);
  EXPECT_EQ(GetBlendType(23).typeId, -1);
  EXPECT_EQ(GetBlendType(-1).poseCount, 0);

  // The table exists now: a registration copies its rows in at once, up to the first id
  // outside the table; an engine row can be replaced the same way.
  const BlendTypeInfo rows[] = {{10, 1, 3, &WeighNothing}, {22, 1, 9, &WeighNothing}, {23, 5, 5, &WeighNothing},
                                {11, 2, 4, &WeighNothing}};
  RegisterBlendTypes(rows);
  EXPECT_EQ(GetBlendType(10).poseCount, 3);
  EXPECT_EQ(GetBlendType(10).weights, &WeighNothing);
  EXPECT_EQ(GetBlendType(22).poseCount, 9);
  EXPECT_EQ(GetBlendType(11).weights, nullptr);  // past the end of the list
}

}  // namespace
}  // namespace zyn::test
