// The direction-blend map of an animation set: precomputed models found by animation and by
// kind, fitted descriptors left empty, and the walk stopped where the descriptors leave the
// object's data.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/anim/layered/channels/AnimSetData.h"
#include "engine/anim/layered/channels/DirectionBlendMap.h"
#include "engine/core/math/Scalar.h"
#include "engine/core/memory/MemorySystem.h"

namespace {

using namespace zyn;

// Three descriptors, one heading feature and the coefficients {x, y} of two columns, in
// game-heap memory as object data: x = 0.25 + heading, y = 0.5.
struct PlacedMap {
  static constexpr uint32_t kDescriptors = 3;
  static constexpr size_t kFeatureAt = kDescriptors * sizeof(RegressionDescriptor);
  static constexpr size_t kCoefficientsAt = kFeatureAt + sizeof(RegressionFeature);
  static constexpr size_t kBytes = kCoefficientsAt + 4 * sizeof(float);

  PlacedMap() {
    memory = static_cast<uint8_t*>(GameHeap().Alloc(kBytes, kMemMisc));
    std::memset(memory, 0, kBytes);
    const RegressionFeature heading = {kFeatureHeading, {}, 1.0f};
    std::memcpy(memory + kFeatureAt, &heading, sizeof heading);
    const float coefficients[4] = {0.25f, 0.5f, 1.0f, 0.0f};
    std::memcpy(memory + kCoefficientsAt, coefficients, sizeof coefficients);
    for (uint32_t i = 0; i < kDescriptors; ++i) {
      RegressionDescriptor& d = At(i);
      d.featureCount = 1;
      d.features = reinterpret_cast<const RegressionFeature*>(memory + kFeatureAt);
      d.coefficients = reinterpret_cast<const float*>(memory + kCoefficientsAt);
      d.precomputed = 1;
    }
    At(0) = With(At(0), 5, 0x10007);   // blends animation 7 (the row's low 16 bits)
    At(1) = With(At(1), 0, 9);         // fitted: no model here
    At(1).precomputed = 0;
    At(2) = With(At(2), 0, 3);         // the default kind
    set.regressions = memory;
    set.regressionCount = kDescriptors;
  }
  ~PlacedMap() { GameHeap().Free(memory); }
  static RegressionDescriptor With(RegressionDescriptor d, uint8_t type, uint32_t row) {
    d.modelType = type;
    d.requestRow = row;
    return d;
  }
  RegressionDescriptor& At(uint32_t i) { return reinterpret_cast<RegressionDescriptor*>(memory)[i]; }
  AnimDataExtent Extent() const {
    const auto begin = reinterpret_cast<uintptr_t>(memory);
    return {begin, begin + kBytes};
  }
  uint8_t* memory;
  AnimSetData set = {};
};

TEST(DirectionBlendMap, FindsPrecomputedModelsByAnimationAndKind) {
  PlacedMap placed;
  const std::unique_ptr<DirectionBlendMap> map = DirectionBlendMap::Build(placed.set, placed.Extent());
  EXPECT_EQ(map->ModelCount(), 2u);
  const PoseRegressionModel* byAnim = map->FindByAnim(7);
  ASSERT_NE(byAnim, nullptr);
  EXPECT_EQ(byAnim->descriptor, &placed.At(0));
  EXPECT_EQ(map->FindByAnim(9), nullptr) << "a fitted descriptor has no model in the map";
  const PoseRegressionModel* byKind = map->FindByKind(0);
  ASSERT_NE(byKind, nullptr);
  EXPECT_EQ(byKind->descriptor, &placed.At(2));
  EXPECT_EQ(map->FindByKind(4), nullptr);

  float values[2] = {};
  DirectionBlendMap::Evaluate(*byAnim, {-1.0f, 0.0f, 0.0f, 0.0f}, values);  // heading -pi/2
  EXPECT_NEAR(values[0], 0.25f - kPi * 0.5f, 1e-5f);
  EXPECT_FLOAT_EQ(values[1], 0.5f);
}

TEST(DirectionBlendMap, StopsWhereTheDescriptorsLeaveTheData) {
  PlacedMap placed;
  placed.set.regressionCount = 40;  // far more than the data holds
  EXPECT_EQ(DirectionBlendMap::Build(placed.set, placed.Extent())->ModelCount(), 2u);
  AnimDataExtent cut = placed.Extent();
  cut.end = cut.begin + PlacedMap::kFeatureAt;  // the features and coefficients lie outside
  EXPECT_EQ(DirectionBlendMap::Build(placed.set, cut)->ModelCount(), 0u) << "a descriptor reading outside gets none";
}

TEST(DirectionBlendMap, AnObjectWithoutAnAnimationSetHasNone) {
  EXPECT_EQ(DirectionBlendMap::OfObject(0xFFFF), nullptr);
}

}  // namespace
