/*
 * Checks how animated bone transforms and a skeleton's pivots become skinning matrices, both by
 * direct call and as a job run through a chain. Pivots are summed from parent to child, each
 * bone's matrix first moves a point by minus its absolute pivot and then applies the bone's
 * transform, and the results go to a receiver. Bone 0 is left out of the output, so entry i in the
 * receiver belongs to bone i + 1.
 */
#include "engine/core/skinning/CalcSkeletonJob.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/jobs/JobChain.h"
#include "engine/core/skinning/BoneSwap.h"
#include "tests/engine/core/jobs/JobTestSupport.h"

namespace {

// Copies what it is given, so the checks do not rely on the caller's buffers after the call. A set
// that is not delivered stays empty, which the tests use to detect a missing previous set.
struct RecordingReceiver final : zyn::SkinningMatrixReceiver {
  std::vector<zyn::Matrix> current, previous;
  uint32_t currentFirst = 0, previousFirst = 0;
  void SetCurrentMatrices(const zyn::Matrix* matrices, uint32_t first, uint32_t count) override {
    current.assign(matrices, matrices + count);
    currentFirst = first;
  }
  void SetPreviousMatrices(const zyn::Matrix* matrices, uint32_t first, uint32_t count) override {
    previous.assign(matrices, matrices + count);
    previousFirst = first;
  }
};

// The pivot is relative to the parent's; a parent of -1 marks a root.
zyn::SkeletonSegment Segment(float x, float y, float z, int32_t parent) {
  zyn::SkeletonSegment segment = {};
  segment.pivot[0] = x;
  segment.pivot[1] = y;
  segment.pivot[2] = z;
  segment.parent = parent;
  return segment;
}

zyn::Matrix Translation(float x, float y, float z) {
  zyn::Matrix m;
  m.BuildTranslation(zyn::Vector3{x, y, z, 0.0f});
  return m;
}

// Row 3 is where the matrix sends the origin, so for a skinning matrix it shows the pivot and the
// translation combined.
void ExpectRow3(const zyn::Matrix& m, float x, float y, float z, const char* what) {
  EXPECT_FLOAT_EQ(m.m[3][0], x) << what;
  EXPECT_FLOAT_EQ(m.m[3][1], y) << what;
  EXPECT_FLOAT_EQ(m.m[3][2], z) << what;
  EXPECT_FLOAT_EQ(m.m[3][3], 1.0f) << what;
}

TEST(CalcSkeletonJobTest, PivotsAccumulateDownTheHierarchyAndRootsUseTheirOwn) {
  const zyn::SkeletonSegment segments[] = {
      Segment(1, 0, 0, -1),   // bone 0: never handed out
      Segment(0, 2, 0, 0),    // bone 1: absolute (1, 2, 0)
      Segment(0, 0, 3, 1),    // bone 2: absolute (1, 2, 3)
      Segment(5, 5, 5, -1),   // bone 3: a root, absolute (5, 5, 5)
      Segment(1, 1, 1, 7),    // bone 4: parent not an earlier bone, treated as a root
  };
  std::vector<zyn::Matrix> current(5, Translation(10, 20, 30));
  current[2].RotateZ(1.0f, 0.0f);  // a quarter turn about Z: (x, y) -> (-y, x)
  // With no translation of their own, the previous matrices show just the negated absolute pivot.
  std::vector<zyn::Matrix> previous(5, Translation(0, 0, 0));
  RecordingReceiver receiver;
  zyn::CalcSkinningMatrices(current.data(), previous.data(), 5, segments, 5, 5, &receiver);

  ASSERT_EQ(receiver.current.size(), 4u);
  EXPECT_EQ(receiver.currentFirst, 1u);
  ExpectRow3(receiver.current[0], 9, 18, 30, "bone 1: (p - (1,2,0)) + (10,20,30) at p = 0");
  // Bone 2: (-1, -2, -3) rotated to (2, -1, -3), plus the rotated translation row (-20, 10, 30).
  ExpectRow3(receiver.current[1], -18, 9, 27, "bone 2 with its rotation");
  EXPECT_FLOAT_EQ(receiver.current[1].m[0][1], 1.0f) << "rows 0-2 are the transform's";
  // The root's pivot is not added to that of the bones before it: (10, 20, 30) - (5, 5, 5).
  ExpectRow3(receiver.current[2], 5, 15, 25, "bone 3 with parent -1");
  ExpectRow3(receiver.current[3], 9, 19, 29, "bone 4 with a bad parent index");
  ASSERT_EQ(receiver.previous.size(), 4u);
  ExpectRow3(receiver.previous[1], -1, -2, -3, "previous set of bone 2");
}

TEST(CalcSkeletonJobTest, BonesFromTheAnimatedCountOnGetTheIdentity) {
  const zyn::SkeletonSegment segments[] = {Segment(0, 0, 0, -1), Segment(1, 0, 0, 0), Segment(1, 0, 0, 1)};
  std::vector<zyn::Matrix> current(3, Translation(4, 4, 4));
  // With 1 animated bone just bone 0 is animated, and it is not handed out, so both received
  // matrices are the identity in either case.
  for (uint32_t animated : {0u, 1u}) {
    RecordingReceiver receiver;
    // The same transforms serve as the previous set, so the rule is checked on both outputs.
    zyn::CalcSkinningMatrices(current.data(), current.data(), 3, segments, 3, animated, &receiver);
    ASSERT_EQ(receiver.current.size(), 2u);
    for (const zyn::Matrix& m : receiver.current) EXPECT_TRUE(m.IsIdentity()) << "animated " << animated;
    for (const zyn::Matrix& m : receiver.previous) EXPECT_TRUE(m.IsIdentity()) << "animated " << animated;
  }
  RecordingReceiver cut;
  zyn::CalcSkinningMatrices(current.data(), nullptr, 3, segments, 3, 99, &cut);
  // Entry 1 is bone 2, with absolute pivot (2, 0, 0): the translation (4, 4, 4) becomes (2, 4, 4).
  // Reading up to 99 would run past the three matrices.
  EXPECT_FALSE(cut.current[1].IsIdentity()) << "the animated count is cut to the bone count";
  EXPECT_TRUE(cut.previous.empty());
}

TEST(CalcSkeletonJobTest, TheJobRunsThroughAChainWithItsBlocks) {
  jobtest::ScopedJobSystem jobs(jobtest::LogicalForWorkers(2));
  const zyn::SkeletonSegment segments[] = {Segment(0, 0, 0, -1), Segment(0, 0, 1, 0)};
  // The transforms, segments and receiver are used by the job while it runs, so they are declared
  // outside the block that waits for it.
  std::vector<zyn::Matrix> current(2, Translation(0, 0, 5));
  RecordingReceiver receiver;
  zyn::CalcSkeletonJobParams params = {1, 0, 2, 1, 2, &receiver, {0, 0}};
  zyn::Job job;
  zyn::CalcSkeletonJob::Setup(job, params, current.data(), nullptr, segments, 2);
  EXPECT_EQ(job.inputCount, 1u);
  EXPECT_EQ(job.outputCount, 2u) << "no previous transforms block";
  EXPECT_EQ(job.sizeHint, 0x18000u);
  {
    zyn::JobChain chain;
    chain.AddJob(job);
    // The receiver may be read only after this wait, because a worker can still be writing to it
    // before.
    chain.WaitAll();
  }
  ASSERT_EQ(receiver.current.size(), 1u);
  // The pivot lies 1 along Z and the transform moves by 5, which leaves 4.
  ExpectRow3(receiver.current[0], 0, 0, 4, "bone 1");
}

TEST(CalcSkeletonJobDeathTest, MoreThan256BonesIsFatal) {
  std::vector<zyn::Matrix> current(257, Translation(0, 0, 0));
  RecordingReceiver receiver;
  // 257 is the first count over the limit, and the message must name the count that was asked for.
  EXPECT_EXIT(zyn::CalcSkinningMatrices(current.data(), nullptr, 257, nullptr, 0, 257, &receiver),
              testing::ExitedWithCode(1), "257 bones");
}

TEST(BoneSwapTest, IndicesInEitherRangeSwapOthersStay) {
  const uint8_t table[] = {2, 10, 3, 20, 30, 1, 0, 0, 0};
  struct Case {
    uint32_t index, expected;
  };
  // An index keeps its offset within its range: 3 goes to 11 and 12 comes back to 4. The cases 5
  // and 31 sit just past a range and must stay.
  const Case cases[] = {{3, 11}, {12, 4}, {2, 10}, {4, 12}, {5, 5}, {7, 7}, {20, 30}, {30, 20}, {31, 31}};
  for (const Case& test : cases) EXPECT_EQ(zyn::SwapBoneIndex(table, test.index), test.expected) << test.index;
  // Without a table the index passes through unchanged.
  EXPECT_EQ(zyn::SwapBoneIndex(nullptr, 3), 3u);
}

}  // namespace
