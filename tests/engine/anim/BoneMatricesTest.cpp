/*
 * Poses small hand-made skeletons and checks the matrices built from them, then checks which
 * skeletons are accepted at all. The matrix array is one longer than the skeleton: slot 0 brings
 * the world matrix in, and bone b's result goes to slot b + 1. A bone is combined with its
 * parent's finished matrix, so parents have to come earlier in the array, which is the order the
 * skeleton check insists on.
 */
#include "engine/anim/graph/pose/BoneMatrices.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

zyn::SkeletonSegment Bone(int32_t parent) {
  zyn::SkeletonSegment bone = {};
  bone.parent = parent;
  return bone;
}

zyn::AnimBoneTransform Transform(zyn::Vector4 rotation, zyn::Vector4 translation, float scale) {
  return {rotation, translation, {scale, scale, scale, scale}};
}

zyn::Matrix Translation(float x, float y, float z) {
  zyn::Matrix m;
  m.BuildTranslation({x, y, z, 0.0f});
  return m;
}

TEST(BoneMatricesTest, EachBoneIsItsLocalMatrixAppliedBeforeItsParents) {
  const zyn::SkeletonSegment bones[] = {Bone(-1), Bone(0), Bone(1)};
  const zyn::AnimBoneTransform pose[] = {
      Transform({0, 0, 0, 0}, {1, 0, 0, 0}, 1.0f),
      Transform({0, 0, 1.5707964f, 0}, {0, 2, 0, 0}, 2.0f),
      Transform({0, 0, 0, 0}, {1, 0, 0, 0}, 1.0f),
  };
  std::vector<zyn::Matrix> matrices(4);
  matrices[0] = Translation(10, 0, 0);
  zyn::BuildBoneMatrices(3, pose, bones, matrices.data());
  // The world's 10 along x plus the root's own offset of 1.
  EXPECT_FLOAT_EQ(matrices[1].m[3][0], 11.0f);
  EXPECT_FLOAT_EQ(matrices[2].m[3][1], 2.0f);
  // Bone 2's origin is (1, 0, 0) in bone 1's frame: turned a quarter about z and doubled.
  const zyn::Vector3 expected = zyn::TransformPoint({1, 0, 0, 1}, matrices[2]);
  EXPECT_NEAR(matrices[3].m[3][0], expected.x, 1e-5f);
  EXPECT_NEAR(matrices[3].m[3][1], expected.y, 1e-5f);
  // Bone 1 sits at height 2, and the turned, doubled offset adds 2 or takes 2 away, giving 4 or 0.
  // The absolute value accepts both, so this line does not fix the direction of the turn.
  EXPECT_NEAR(std::fabs(expected.y - 2.0f), 2.0f, 1e-5f) << "a quarter turn of length 2";
  EXPECT_FLOAT_EQ(matrices[0].m[3][0], 11.0f) << "the world slot receives the root's matrix";
}

TEST(BoneMatricesTest, AStillRootTakesTheWorldMatrixWhateverItsScale) {
  const zyn::SkeletonSegment bones[] = {Bone(-1)};
  const zyn::AnimBoneTransform pose[] = {Transform({0, 0, 0, 0}, {0.00001f, 0, 0, 0}, 5.0f)};
  std::vector<zyn::Matrix> matrices(2);
  matrices[0] = Translation(3, 4, 5);
  zyn::BuildBoneMatrices(1, pose, bones, matrices.data());
  EXPECT_TRUE(matrices[1].Equals(matrices[0]));
}

TEST(BoneMatricesTest, SkeletonCheckRefusesLateParentsAndTooManyBones) {
  std::vector<zyn::SkeletonSegment> bones = {Bone(-1), Bone(0), Bone(-1), Bone(1)};
  EXPECT_EQ(zyn::CheckSkeleton(bones.data(), 4), zyn::SkeletonCheck::kGood);
  // Bone 1 becomes its own parent: an equal index is refused like a later one.
  bones[1].parent = 1;
  EXPECT_EQ(zyn::CheckSkeleton(bones.data(), 4), zyn::SkeletonCheck::kParentNotBefore);
  // Of the negative values only -1 marks a root; bone 2 above shows that a root may also stand in
  // the middle.
  bones[1].parent = -2;
  EXPECT_EQ(zyn::CheckSkeleton(bones.data(), 4), zyn::SkeletonCheck::kParentNotBefore);
  // Every parent here is valid, so the count is the only thing left to refuse.
  std::vector<zyn::SkeletonSegment> many(251, Bone(-1));
  EXPECT_EQ(zyn::CheckSkeleton(many.data(), 251), zyn::SkeletonCheck::kTooManyBones);
}

}  // namespace
