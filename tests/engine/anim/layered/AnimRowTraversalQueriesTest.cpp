// What traversal moves read of a set's rows and of a layer: a row's root motion with and
// without its mirror mark, its traversal kind (byte 23), and the frame range the layer's
// current channel plays.
#include <gtest/gtest.h>

#include "engine/anim/layered/AnimRequestPlay.h"
#include "tests/engine/anim/layered/LayeredTestSupport.h"

namespace row_traversal_queries_test {

using namespace zyn;

constexpr uint32_t kBones = 2;
constexpr uint16_t kClimb = 120;
constexpr uint8_t kKind = 35;

// The ramp has no root track, so the root motion comes from these loop root values alone. Each
// translation axis has its own size and sign, so a swapped or wrongly negated axis shows.
packer::AnimClipWriter ClimbClip() {
  packer::AnimClipWriter clip = test::RampClip(kClimb, kBones, 5, 1.0f);
  clip.loopRootTranslation[0] = 3.0f;
  clip.loopRootTranslation[1] = -4.0f;
  clip.loopRootTranslation[2] = 60.0f;
  clip.loopRootRotation[1] = 0.2f;
  clip.loopRootRotation[2] = 0.5f;
  return clip;
}

// Both rows play the same clip, and the second is copied after the kind is set. They differ only
// in the mirror mark, so any difference between row 0 and row 1 comes from it.
packer::AnimSetSource Rows() {
  packer::AnimSetSource source;
  packer::AnimRequestSource plain = packer::AnimRequestSource::Row({kClimb}, kAnimPlayOnce);
  plain.form.blendMode = kKind;
  packer::AnimRequestSource mirrored = plain;
  mirrored.form.flags |= kAnimRequestMirrored;
  source.requests = {plain, mirrored};
  source.animations = {{kClimb, -1}};
  return source;
}

struct RowQueries : ::testing::Test {
  RowQueries() : climb(ClimbClip()), placed(Rows()) {}
  test::LoadedClip climb;
  test::PlacedSet placed;
};

// Mirroring negates the sideways move and the turn's y and z, and keeps z travel and w: x 3
// becomes -3 while z stays 60.
TEST_F(RowQueries, TheMirrorMarkTurnsTheRowsRootMotionButNotTheAuthoredOne) {
  const AnimSetData* set = placed.Set();
  Quaternion plainTurn = RowRootRotation(set, 0), mirroredTurn = RowRootRotation(set, 1);
  EXPECT_FLOAT_EQ(RowRootTranslation(set, 0).x, 3.0f);
  EXPECT_FLOAT_EQ(RowRootTranslation(set, 1).x, -3.0f);
  EXPECT_FLOAT_EQ(RowRootTranslation(set, 1).z, 60.0f);
  EXPECT_FLOAT_EQ(mirroredTurn.y, -plainTurn.y);
  EXPECT_FLOAT_EQ(mirroredTurn.z, -plainTurn.z);
  EXPECT_FLOAT_EQ(mirroredTurn.w, plainTurn.w);

  Quaternion authored;
  Vector3 moved;
  RowAuthoredRootMotion(set, 1, &authored, &moved);
  EXPECT_FLOAT_EQ(moved.x, 3.0f);
  EXPECT_FLOAT_EQ(authored.z, plainTurn.z);

  // Both outputs still hold row 1's motion here, so the zero move and w of 1 show that a missing
  // row overwrites them with no motion.
  RowAuthoredRootMotion(set, 7, &authored, &moved);  // no such row: no motion
  EXPECT_FLOAT_EQ(moved.z, 0.0f);
  EXPECT_FLOAT_EQ(authored.w, 1.0f);
}

// Rows are 0 and 1, so row 2 is the first index past the end.
TEST_F(RowQueries, TheTraversalKindIsTheRowsByte23AndZeroWithoutARow) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(RequestAt(placed.Set(), 1));
  EXPECT_EQ(bytes[23], kKind);
  EXPECT_EQ(RowTraversalKind(placed.Set(), 1), kKind);
  EXPECT_EQ(RowTraversalKind(placed.Set(), 2), 0);
  EXPECT_EQ(RowTraversalKind(nullptr, 0), 0);
}

// A refused query leaves its outputs alone, hence start still at -1. Once playing, the end is 500:
// five keys of 100 units each.
TEST_F(RowQueries, TheFrameRangeIsTheCurrentChannelsWhileItPlays) {
  test::LayeredRig rig(kBones);
  float start = -1.0f, end = -1.0f;
  EXPECT_FALSE(rig.Layer().CurrentFrameRange(&start, &end)) << "nothing plays yet";
  EXPECT_FLOAT_EQ(start, -1.0f);

  PlayRequest(rig.Layer(), RequestAt(placed.Set(), 0), placed.Set(), true);
  ASSERT_TRUE(rig.Layer().CurrentFrameRange(&start, &end));
  EXPECT_FLOAT_EQ(start, 0.0f);
  EXPECT_FLOAT_EQ(end, 500.0f);
}

}  // namespace row_traversal_queries_test
