// Combine, interpolation and the rest-pose add against plain per-float loops written in
// the documented operation order: the four-bone kernels must give the same bits.

#include <gtest/gtest.h>

#include "engine/anim/graph/pose/PoseSlot.h"
#include "tests/engine/anim/PoseTestSupport.h"

namespace test {
namespace {

constexpr uint32_t kBones = 13;  // three four-bone steps and a remainder

/// The plain loop: one float at a time, in the order the kernels promise.
void ScalarCombine(zyn::PoseSlot& d, const zyn::PoseSlot& s, const zyn::Skeleton& skeleton, uint32_t mode,
                   const zyn::BoneWeightRange* ranges, float x) {
  // Read once, before any bone is written. The mark is set only at the end, so every range in the
  // list sees the same answer, and a later range is not treated as adding to what an earlier one
  // wrote.
  const bool empty = !d.HoldsPose();
  bool root = false;
  // The callback gets a half-open span of bones, first up to but not including end, already cut to
  // the bone count: the list entry 9 to 40 arrives as 9 to 13.
  zyn::ForEachBoneRange(ranges, skeleton.GetBoneCount(), [&](float r, uint32_t first, uint32_t end) {
    // Written as a negated comparison so that a NaN weight is skipped too. The return leaves only
    // this range; the others still run.
    if (!(r > 0.0f)) return;
    // On a held pose, modes 1 to 3 do nothing for a weight of zero or less, and the root is left
    // alone as well. Mode 0 and modes above 3 carry on, and so does an empty pose, which becomes
    // source times weight.
    if (x != 1.0f && !empty && mode >= 1 && mode <= 3 && !(x > 0.0f)) return;
    // Only a range that starts at bone 0 and passed both checks above brings the root along.
    if (first == 0) root = true;
    for (uint32_t bone = first; bone < end; ++bone) {
      // Walks rotation, translation and scale as twelve consecutive floats, four per vector.
      // Reordering or inserting members in the transform would break this indexing.
      float* dv = &d.Transforms()[bone].rotation.x;
      const float* sv = &s.Transforms()[bone].rotation.x;
      const float* pivot = skeleton.GetBones()[bone].pivot;
      for (uint32_t f = 0; f < 12; ++f) {
        const uint32_t vector = f / 4;
        // The rest value is the pivot for translation and 1 for scale. The 1 that rotation gets is
        // not used, because mode 3 adds rotation without subtracting anything.
        const float rest = vector == 1 ? pivot[f % 4] : 1.0f;
        if (x == 1.0f) {
          if (empty || mode == 0) {
            // The range weight fades only the destination; the source goes in at full size. This
            // holds for an empty pose too: with range weight 0.5, half of its old floats still
            // enter the result.
            dv[f] = r == 1.0f ? sv[f] : dv[f] * (1.0f - r) + sv[f];
          } else if (mode == 2) {
            dv[f] = dv[f] - sv[f];
          } else if (mode == 3) {
            dv[f] = vector == 0 ? dv[f] + sv[f] : dv[f] + (sv[f] - rest);
          } else {
            // Modes above 3 end up here and add when the weight is exactly 1. With any other
            // weight on a held pose they blend like mode 0.
            dv[f] = dv[f] + sv[f];
          }
        } else if (empty) {
          dv[f] = sv[f] * x;
        } else if (mode == 0 || mode > 3) {
          dv[f] = sv[f] * x + dv[f] * (1.0f - r * x);
        } else if (mode == 1) {
          dv[f] = dv[f] + sv[f] * x;
        } else if (mode == 2) {
          dv[f] = dv[f] - sv[f] * x;
        } else {
          dv[f] = vector == 0 ? dv[f] + sv[f] * x : dv[f] + (sv[f] - rest) * x;
        }
      }
    }
  });
  if (root) {
    float* dr = &d.Buffer()->rootTranslation.x;
    const float* sr = &s.Buffer()->rootTranslation.x;
    // Eight floats cover the root translation and the four floats that follow it in the buffer.
    // Range weights play no part: in mode 0 a range weight of 0.5 blends the bones, yet the root
    // is overwritten.
    for (uint32_t f = 0; f < 8; ++f) {
      if (empty || mode == 0) {
        dr[f] = sr[f] * x;
      } else if (mode == 2) {
        dr[f] = dr[f] - sr[f] * x;
      } else {
        dr[f] = dr[f] + sr[f] * x;
      }
    }
  }
  // Set even if no range had a positive weight and no float was written.
  d.SetHoldsPose(true);
}

// Last bones are inclusive and a first bone of -1 ends the list. The ranges start and stop inside
// groups of four, include a single bone, a zero weight, and an end far past bone 12.
const zyn::BoneWeightRange kSplitRanges[] = {{0.5f, 0, 5}, {1.0f, 6, 6}, {0.0f, 7, 8}, {0.8f, 9, 40}, {0, -1, 0}};
// Starts at bone 2, so the root must stay as it was, and bones 11 and 12 lie behind the range.
const zyn::BoneWeightRange kLateRanges[] = {{0.7f, 2, 10}, {0, -1, 0}};

struct CombineCase {
  uint32_t mode;
  float weight;
  bool destinationHoldsPose;
  const zyn::BoneWeightRange* ranges;
};

class CombineMatchesScalar : public ::testing::TestWithParam<CombineCase> {};

TEST_P(CombineMatchesScalar, SameBits) {
  const CombineCase c = GetParam();
  ChainSkeleton chain(kBones);
  PlacedPose source(kBones), kernel(kBones), plain(kBones);
  source.Fill(1.5f);
  kernel.Fill(-0.75f);
  plain.Fill(-0.75f);
  // Set after Fill, so an empty pose still has non-zero floats in it. A kernel that wrongly reads
  // or keeps old values then gives different bits.
  kernel.slot.SetHoldsPose(c.destinationHoldsPose);
  plain.slot.SetHoldsPose(c.destinationHoldsPose);
  kernel.slot.Combine(source.slot, &chain.skeleton, c.mode, c.ranges, c.weight);
  ScalarCombine(plain.slot, source.slot, chain.skeleton, c.mode, c.ranges, c.weight);
  // Compares bits, not nearness, so the grouping of operations counts. Turning dv + (sv - rest)
  // into (dv + sv) - rest can round differently and fail.
  EXPECT_TRUE(SameBits(kernel.slot, plain.slot));
  EXPECT_TRUE(kernel.slot.HoldsPose());
}

// Five modes, four weights, two marks and three range lists give 5 x 4 x 2 x 3 = 120 cases. Mode 5
// stands for the values above 3.
std::vector<CombineCase> AllCombineCases() {
  std::vector<CombineCase> cases;
  for (uint32_t mode : {0u, 1u, 2u, 3u, 5u}) {
    for (float weight : {1.0f, 0.5f, 0.0f, -0.25f}) {
      for (bool holds : {false, true}) {
        // The cast gives the list one element type. A bare nullptr next to the pointers would
        // leave the type of the braced list undeducible.
        for (const zyn::BoneWeightRange* ranges :
             {static_cast<const zyn::BoneWeightRange*>(nullptr), &kSplitRanges[0], &kLateRanges[0]}) {
          cases.push_back({mode, weight, holds, ranges});
        }
      }
    }
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryCase, CombineMatchesScalar, ::testing::ValuesIn(AllCombineCases()));

TEST(PoseCombine, TableOfDocumentedResults) {
  // One float of bone 0's translation: destination 2, source 6, pivot 0.
  struct Row {
    uint32_t mode;
    float weight;
    float rangeWeight;
    bool holds;
    float expected;
  };
  const Row rows[] = {
      {0, 1.0f, 1.0f, true, 6.0f},   // copy
      {0, 1.0f, 0.5f, true, 7.0f},   // 2 x 0.5 + 6
      {1, 1.0f, 1.0f, false, 6.0f},  // an empty destination is set, not added to
      {1, 1.0f, 1.0f, true, 8.0f},   // add
      {2, 1.0f, 1.0f, true, -4.0f},  // subtract
      {0, 0.5f, 0.5f, true, 4.5f},   // keeps 75 percent: 6 x 0.5 + 2 x 0.75
      {0, 0.5f, 1.0f, false, 3.0f},  // empty: source x weight
      {1, 0.5f, 1.0f, true, 5.0f},   // 2 + 6 x 0.5
      {2, 0.0f, 1.0f, true, 2.0f},   // subtract with weight 0 changes nothing
      {2, -1.0f, 1.0f, true, 2.0f},  // nor with a negative weight
      {1, -1.0f, 1.0f, true, 2.0f},  // add likewise
  };
  ChainSkeleton chain(1);
  SetPivot(chain.segments[0], 0, 0, 0, 0);
  for (const Row& row : rows) {
    // New poses for each row, because Combine writes its result into the destination.
    PlacedPose d(1), s(1);
    d.slot.Reset(1.0f);
    s.slot.Reset(1.0f);
    d.slot.Transforms()[0].translation.x = 2.0f;
    s.slot.Transforms()[0].translation.x = 6.0f;
    d.slot.SetHoldsPose(row.holds);
    const zyn::BoneWeightRange ranges[] = {{row.rangeWeight, 0, 0}, {0, -1, 0}};
    d.slot.Combine(s.slot, &chain.skeleton, row.mode, ranges, row.weight);
    EXPECT_FLOAT_EQ(d.slot.Transforms()[0].translation.x, row.expected)
        << "mode " << row.mode << " weight " << row.weight << " range " << row.rangeWeight;
  }
}

TEST(PoseCombine, RangesStartingPastTheBonesOnlyMarkThePose) {
  ChainSkeleton chain(4);
  PlacedPose d(4), s(4);
  d.Fill(1.0f);
  s.Fill(2.0f);
  PlacedPose before(4);
  before.Fill(1.0f);
  // The first range starts at bone 4, one past the last bone of this chain. The second is valid
  // and would add to all four bones, but the walk ends at the first range that starts too far, so
  // it is not applied either.
  const zyn::BoneWeightRange ranges[] = {{1.0f, 4, 9}, {1.0f, 0, 3}, {0, -1, 0}};
  d.slot.Combine(s.slot, &chain.skeleton, 1, ranges, 1.0f);
  EXPECT_TRUE(SameBits(d.slot, before.slot));
  EXPECT_TRUE(d.slot.HoldsPose());
}

TEST(PoseCombine, AddRelativeToRestOfTheRestPoseChangesNothing) {
  ChainSkeleton chain(kBones);
  PlacedPose rest(kBones), d(kBones), before(kBones);
  rest.slot.Reset(0.0f);
  // Adding the rest pose to an empty one makes translation equal the pivot and scale equal 1. In
  // the Combine below, source minus rest is then exactly 0, which is why the checks can ask for
  // equality.
  rest.slot.AddRestPose(nullptr, chain.skeleton, 1.0f);
  d.Fill(0.5f);
  before.Fill(0.5f);
  d.slot.SetHoldsPose(true);
  d.slot.Combine(rest.slot, &chain.skeleton, zyn::PoseSlot::kAddRelativeToRest, nullptr, 1.0f);
  for (uint32_t bone = 0; bone < kBones; ++bone) {
    EXPECT_EQ(d.slot.Transforms()[bone].translation.x, before.slot.Transforms()[bone].translation.x);
    EXPECT_EQ(d.slot.Transforms()[bone].scale.y, before.slot.Transforms()[bone].scale.y);
  }
}

TEST(PoseRestPose, SetsAnEmptyPoseAndAddsToAHeldOne) {
  ChainSkeleton chain(kBones);
  PlacedPose pose(kBones);
  pose.slot.Reset(0.0f);
  const zyn::BoneWeightRange ranges[] = {{0.5f, 0, 5}, {0.0f, 6, 8}, {1.0f, 9, 12}, {0, -1, 0}};
  // Each bone gets the call's weight times its range weight: bone 3 gets 2 x 0.5 = 1, bone 10 gets
  // 2 x 1 = 2.
  pose.slot.AddRestPose(ranges, chain.skeleton, 2.0f);
  EXPECT_TRUE(pose.slot.HoldsPose());
  EXPECT_FLOAT_EQ(pose.slot.Transforms()[3].translation.x, chain.segments[3].pivot[0] * 1.0f);
  EXPECT_FLOAT_EQ(pose.slot.Transforms()[3].scale.w, 1.0f);
  EXPECT_FLOAT_EQ(pose.slot.Transforms()[7].scale.x, 0.0f);  // weight 0: untouched
  EXPECT_FLOAT_EQ(pose.slot.Transforms()[10].translation.z, chain.segments[10].pivot[2] * 2.0f);
  // The pose is held now, so this call adds: bone 10 goes from 2 to 3. A null range list covers
  // all bones with weight 1.
  pose.slot.AddRestPose(nullptr, chain.skeleton, 1.0f);
  EXPECT_FLOAT_EQ(pose.slot.Transforms()[10].translation.z, chain.segments[10].pivot[2] * 3.0f);
  EXPECT_FLOAT_EQ(pose.slot.Transforms()[10].scale.y, 3.0f);
  EXPECT_FLOAT_EQ(pose.slot.Transforms()[10].rotation.x, 0.0f);
}

TEST(PoseRestPose, MatchesThePlainLoop) {
  ChainSkeleton chain(kBones);
  for (bool holds : {false, true}) {
    PlacedPose kernel(kBones), plain(kBones);
    kernel.Fill(0.5f);
    plain.Fill(0.5f);
    kernel.slot.SetHoldsPose(holds);
    kernel.slot.AddRestPose(kSplitRanges, chain.skeleton, 0.7f);
    zyn::ForEachBoneRange(kSplitRanges, kBones, [&](float r, uint32_t first, uint32_t end) {
      if (!(r > 0.0f)) return;
      // The two weights are multiplied first and the pivot after. Multiplying the pivot by each in
      // turn could round differently and break the bit comparison.
      const float wr = 0.7f * r;
      for (uint32_t bone = first; bone < end; ++bone) {
        float* d = &plain.slot.Transforms()[bone].rotation.x;
        const float* pivot = chain.segments[bone].pivot;
        for (uint32_t f = 0; f < 4; ++f) {
          // A held pose keeps its rotation, and only translation and scale grow. An empty one has
          // its rotation cleared, so that the values from Fill do not survive in the covered
          // bones.
          if (holds) {
            d[4 + f] = d[4 + f] + pivot[f] * wr;
            d[8 + f] = d[8 + f] + wr;
          } else {
            d[f] = 0.0f;
            d[4 + f] = pivot[f] * wr;
            d[8 + f] = wr;
          }
        }
      }
    });
    EXPECT_TRUE(SameBits(kernel.slot, plain.slot)) << "holds " << holds;
    EXPECT_TRUE(kernel.slot.HoldsPose());
  }
}

/// Interpolation's plain loop (unwrapping left to the shared routine).
void ScalarInterpolate(zyn::PoseSlot& d, const zyn::PoseSlot& s, const zyn::BoneWeightRange* ranges, float x) {
  const float a = 1.0f - x;
  bool root = false;
  zyn::ForEachBoneRange(ranges, d.BoneCount(), [&](float r, uint32_t first, uint32_t end) {
    // Here the range weight only switches a range on or off. Ranges of 0.5 and 1.0 blend by the
    // same x, unlike in Combine.
    if (!(r > 0.0f)) return;
    if (first == 0) {
      root = true;
      // Unwrapping must come before the blend, which would otherwise travel the long way round
      // between two nearly equal angles. The end check makes sure that the range reaches bone 1.
      if (end >= 2) zyn::UnwrapRotation(&d.Transforms()[1].rotation, s.Transforms()[1].rotation);
      // A special bone of -1 becomes the largest unsigned value, so the comparison with end
      // rejects it without a separate test. Only a range starting at bone 0 looks at the special
      // bone.
      const auto special = static_cast<uint32_t>(d.SpecialBone());
      if (special < end) zyn::UnwrapRotation(&d.Transforms()[special].rotation, s.Transforms()[special].rotation);
    } else if (first == 1) {
      zyn::UnwrapRotation(&d.Transforms()[1].rotation, s.Transforms()[1].rotation);
    }
    for (uint32_t bone = first; bone < end; ++bone) {
      float* dv = &d.Transforms()[bone].rotation.x;
      const float* sv = &s.Transforms()[bone].rotation.x;
      for (uint32_t f = 0; f < 12; ++f) dv[f] = sv[f] * x + dv[f] * a;
    }
  });
  if (root) {
    float* dr = &d.Buffer()->rootTranslation.x;
    const float* sr = &s.Buffer()->rootTranslation.x;
    // The root adds the weighted source on top of its full old value, while the bones scale their
    // old value by 1 - x.
    for (uint32_t f = 0; f < 8; ++f) dr[f] = dr[f] + sr[f] * x;
  }
}

TEST(PoseInterpolate, MatchesThePlainLoopAndUnwrapsBoneOneAndTheSpecialBone) {
  for (int32_t special : {-1, 5}) {
    PlacedPose source(kBones), kernel(kBones), plain(kBones);
    source.Fill(0.25f);
    kernel.Fill(-2.0f);
    plain.Fill(-2.0f);
    // Bone 1 and bone 5 a full turn apart on x.
    for (PlacedPose* p : {&kernel, &plain}) {
      p->slot.Transforms()[1].rotation = {3.0f, 0, 0, 0};
      p->slot.Transforms()[5].rotation = {3.0f, 0, 0, 0};
      p->slot.SetSpecialBone(special);
    }
    source.slot.Transforms()[1].rotation = {-3.0f, 0, 0, 0};
    source.slot.Transforms()[5].rotation = {-3.0f, 0, 0, 0};
    // The first range covers bones 0 to 5, so both bone 1 and special bone 5 fall inside the range
    // that starts at 0.
    kernel.slot.Interpolate(source.slot, nullptr, kSplitRanges, 0.3f);
    ScalarInterpolate(plain.slot, source.slot, kSplitRanges, 0.3f);
    EXPECT_TRUE(SameBits(kernel.slot, plain.slot));
    // Unwrapped: 3 - 2 pi = -3.28, then moved 30 percent towards -3.
    EXPECT_NEAR(kernel.slot.Transforms()[1].rotation.x, -3.2831855f * 0.7f - 0.9f, 1e-5f);
    // As the special bone, 5 is unwrapped and ends near -3.198 like bone 1. Otherwise it is
    // blended as it stands: 2.1 - 0.9 = 1.2.
    const float expected5 = special == 5 ? -3.2831855f * 0.7f - 0.9f : 3.0f * 0.7f - 0.9f;
    EXPECT_NEAR(kernel.slot.Transforms()[5].rotation.x, expected5, 1e-5f);
  }
}

// Combine and AddRestPose mark the destination as holding a pose; Interpolate does not, so an
// empty pose still counts as empty afterwards.
TEST(PoseInterpolate, LeavesTheHoldsPoseMark) {
  PlacedPose source(4), d(4);
  source.Fill(1.0f);
  d.Fill(2.0f);
  d.slot.SetHoldsPose(false);
  d.slot.Interpolate(source.slot, nullptr, nullptr, 0.5f);
  EXPECT_FALSE(d.slot.HoldsPose());
}

TEST(UnwrapRotation, Cases) {
  struct Row {
    zyn::Vector4 a, b, expected;
  };
  const float turn = 6.2831855f;
  // In the second row the angles are 6 apart, more than half a turn (about 3.14), so 3 becomes
  // about -3.283, only 0.283 from -3.
  const Row rows[] = {
      {{1, 0, 0, 7}, {1 + 0.49f * turn, 0, 0, 0}, {1, 0, 0, 7}},            // within half a turn: unchanged
      {{3, 0, 0, 7}, {-3, 0, 0, 0}, {3 - turn, 0, 0, 7}},                   // one turn back, w kept
      {{0, 2, 0, 0}, {0, 2 + 2.2f * turn, 0, 0}, {0, 2 - 2 * turn, 0, 0}},  // two turns along its own direction
      {{0, 0, 0, 0}, {0, 0, -4, 0}, {0, 0, -turn, 0}},                      // zero: takes b's direction
  };
  for (const Row& row : rows) {
    zyn::Vector4 a = row.a;
    zyn::UnwrapRotation(&a, row.b);
    EXPECT_NEAR(a.x, row.expected.x, 1e-5f);
    EXPECT_NEAR(a.y, row.expected.y, 1e-5f);
    EXPECT_NEAR(a.z, row.expected.z, 1e-5f);
    // Exact, unlike the other three, since w is passed through and not computed.
    EXPECT_EQ(a.w, row.expected.w);
  }
}

}  // namespace
}  // namespace test
