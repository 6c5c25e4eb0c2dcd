// Bind-pose bone matrices: each bone's offset placed by the instance, with or without the
// previous frame's matrices, and frozen transforms left alone.

#include "engine/world/drawing/BindPoseMatrices.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/skinning/SkeletonSegment.h"
#include "engine/instance/objects/ObjectSectionData.h"
#include "engine/instance/componentcore/TransformComponent.h"
#include "tests/support/InstanceFixtures.h"

namespace zyn {
namespace {

class BindPoseMatricesTest : public testing::Test {
 protected:
  BindPoseMatricesTest() {
    // The table has to be constructed before a component can be created in it; the destructor
    // constructs it again, so nothing from this test stays for the next.
    TransformComponentTable().Construct("TransformComponentArray");
    bones_ = std::make_unique<SkeletonSegment[]>(2);  // a heap block: the model's word can hold it
    bones_[0] = {};
    bones_[1] = {};
    bones_[0].pivot[0] = 1.0f;
    bones_[1].pivot[1] = 2.0f;
    model_ = std::make_unique<ObjectModel>();
    *model_ = {};
    model_->boneCount = 2;
    model_->bones = bones_.get();
    statue_.position = {5.0f, 0.0f, 0.0f, 0.0f};
    statue_.rotation = {0.0f, 0.0f, 1.5707963f, kEulerOrderDefault};
    // Room for two bones, with the previous frame's matrices as well, which the tests read.
    TransformComponent::Create(statue_)->AllocateMatrices(2, true);
  }
  ~BindPoseMatricesTest() override { TransformComponentTable().Construct("TransformComponentArray"); }
  TransformComponent& Transform() { return *TransformComponent::Of(&statue_); }

  ::test::InstanceWorld world_;
  // This calls into world_, so it has to stay declared after it.
  Instance& statue_ = world_.Add(1);
  std::unique_ptr<SkeletonSegment[]> bones_;
  std::unique_ptr<ObjectModel> model_;
};

// The quarter turn swaps the axes: the first offset (1, 0, 0) ends up one unit along y from the
// statue at x = 5, and the second, (0, 2, 0), two units along x. The absolute values leave the
// direction of the turn open.
TEST_F(BindPoseMatricesTest, InitPlacesEachOffsetByTheInstanceInBothArrays) {
  InitSegmentMatricesFromBindPose(statue_, *model_);
  const Matrix& first = Transform().current[0];
  EXPECT_NEAR(first.m[3][0], 5.0f, 1e-5f);
  EXPECT_NEAR(std::abs(first.m[3][1]), 1.0f, 1e-5f) << "the offset turned with the instance";
  const Matrix& second = Transform().current[1];
  EXPECT_NEAR(std::abs(second.m[3][0] - 5.0f), 2.0f, 1e-5f) << "no parent chain: only its own offset";
  EXPECT_TRUE(Transform().previous[1].Equals(second));
}

// Init fills both arrays with the same pose, while a reset first moves the current matrices to the
// previous ones and then builds new ones. The previous matrix therefore equals the copy taken
// before the move to z = 3.
TEST_F(BindPoseMatricesTest, ResetKeepsTheOldPoseAsThePreviousOne) {
  InitSegmentMatricesFromBindPose(statue_, *model_);
  const Matrix before = Transform().current[0];
  statue_.position.z = 3.0f;
  ResetSegmentMatricesFromBindPose(statue_, *model_);
  EXPECT_TRUE(Transform().previous[0].Equals(before));
  EXPECT_NEAR(Transform().current[0].m[3][2], 3.0f, 1e-5f);

  Transform().flags |= TransformComponent::kFrozen;
  // Moving the statue gives both calls something to write, so z staying at 3 shows that they left
  // the matrices alone.
  statue_.position.z = 7.0f;
  InitSegmentMatricesFromBindPose(statue_, *model_);
  ResetSegmentMatricesFromBindPose(statue_, *model_);
  EXPECT_NEAR(Transform().current[0].m[3][2], 3.0f, 1e-5f) << "frozen: untouched";
}

}  // namespace
}  // namespace zyn
