/*
 * Decodes small hand-made clips and compares the poses with values worked out independently, or
 * bit for bit with another route through the decoder. Clips are described with a writer, placed in
 * memory, mostly run through the validity check, and then decoded into a pose prefilled with a
 * sentinel, so that lanes the decoder left alone can be told from those it wrote. The fast paths
 * (kept tables, swept runs, unit weights, skipped unwraps) are held to the results of the plain
 * ones. Decode tables registered by clip id are shared between tests, so a test that registers one
 * also forgets it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "engine/anim/graph/clips/AnimClipComponent.h"
#include "engine/anim/graph/clips/AnimClipDecode.h"
#include "engine/anim/graph/clips/AnimClipDecodeTable.h"
#include "tests/engine/anim/ClipTestSupport.h"

namespace {

using packer::ClipCurve;

constexpr uint32_t kBones = 3;
constexpr float kTolerance = 1e-5f;

// Bone records with distinct pivots.
std::vector<zyn::SkeletonSegment> Bones() {
  std::vector<zyn::SkeletonSegment> bones(kBones);
  for (uint32_t i = 0; i < kBones; ++i) {
    bones[i] = {};
    // The pivot is the neutral translation of a bone. Bone 1 gets (2, 2, -1, 0.5) and bone 2 gets
    // (3, 4, -1, 0.5), numbers the tests below expect in lanes that no curve drives.
    const float pivot[4] = {1.0f + i, 2.0f * i, -1.0f, 0.5f};
    std::copy(pivot, pivot + 4, bones[i].pivot);
    // A simple chain: bone 0 gets parent -1 and is the root.
    bones[i].parent = static_cast<int32_t>(i) - 1;
  }
  return bones;
}

// The value a curve holds at a frame, computed plainly in double.
double Reference(const ClipCurve& curve, int frame) {
  auto key = [&](size_t i) {
    const double k = curve.keys[i];
    // Short keys are stored in steps of 1/4096, so the reference rounds the same way: 0.1 becomes
    // 410/4096, about 0.1001. Constants are exempt and keep their full value.
    return curve.shortKeys && curve.kind != ClipCurve::Kind::kConstant ? std::lround(k * 4096.0) / 4096.0 : k;
  };
  switch (curve.kind) {
    case ClipCurve::Kind::kFull: return key(static_cast<size_t>(frame));
    case ClipCurve::Kind::kConstant: return key(0);
    case ClipCurve::Kind::kVariable: break;
  }
  // Variable curves hold a start value and then the change over each segment. For keys {0.5, 2,
  // -1} and lengths {2, 3}, frame 3 passes the first segment (0.5 + 2 = 2.5) and goes one third
  // into the second: 2.5 - 1/3, about 2.167.
  double value = key(0);
  int start = 0;
  size_t segment = 0;
  // A frame on a boundary still belongs to the segment that ends there, which gives the same
  // value. The second condition keeps the last segment in use for frames past the curve's end.
  while (curve.lengths[segment] < frame - start && segment + 1 < curve.lengths.size()) {
    start += curve.lengths[segment];
    value += key(++segment);
  }
  return value + (frame - start) * key(segment + 1) / curve.lengths[segment];
}

// The fraction is not clamped, so 1.5 extrapolates half a step past the frame.
double Lerp(const ClipCurve& curve, int previous, int frame, double fraction) {
  const double a = Reference(curve, previous);
  return a + (Reference(curve, frame) - a) * fraction;
}

// Six frames: bone 0 moved by one curve of each encoding, bone 2 turned and scaled.
packer::AnimClipWriter SixFrameClip() {
  // Mask bits 0-3 stand for rotation, 4-7 for translation and 8-11 for scale, and the curves
  // follow the set bits from the lowest up. 0x0070 is thus translation x, y and z; 0x0201 is
  // rotation x and scale y. The variable lengths add up to 5, the last frame.
  packer::AnimClipWriter clip;
  clip.frameCount = 6;
  clip.channels.push_back({10, 0x0070,
                           {ClipCurve::Full({0.0f, 0.5f, 1.5f, 1.0f, -2.0f, 0.25f}),
                            ClipCurve::Full({1.0f, -0.75f, 0.125f, 2.0f, 3.5f, -1.0f}, true),
                            ClipCurve::Variable({0.5f, 2.0f, -1.0f}, {2, 3})}});
  clip.channels.push_back({12, 0x0201,
                           {ClipCurve::Variable({0.25f, 0.5f, 0.125f, -0.25f}, {1, 3, 1}, true),
                            ClipCurve::Full({1.0f, 1.5f, 2.0f, 2.5f, 3.0f, 3.5f})}});
  return clip;
}

// Indexed by channel, giving the skeleton bone: channel 1 drives bone 2, and bone 1 is left
// without a channel.
const uint16_t kMap[] = {0, 2};

struct DecodeFixture : ::testing::Test {
  std::vector<zyn::SkeletonSegment> bones = Bones();
  // Filled with 9s, which no curve or pivot here produces, so a lane that still reads 9 was not
  // written.
  std::vector<zyn::AnimBoneTransform> pose = std::vector<zyn::AnimBoneTransform>(kBones, Sentinel());
  static zyn::AnimBoneTransform Sentinel() { return {{9, 9, 9, 9}, {9, 9, 9, 9}, {9, 9, 9, 9}}; }
  // Does not reset the pose. A second decode in the same test works on the first one's results
  // unless the test assigns sentinels again, which matters when accumulating.
  void Decode(const zyn::AnimDecompressRequest& request, zyn::AnimExtraTrackArea* extras = nullptr,
              zyn::Vector4* rootT = nullptr, zyn::Vector4* rootR = nullptr) {
    zyn::DecodeClipFrame(request, kMap, bones.data(), pose.data(), extras, rootT, rootR);
  }
};

TEST_F(DecodeFixture, EveryEncodingMatchesAPlainReferenceBetweenTwoFrames) {
  const packer::AnimClipWriter writer = SixFrameClip();
  test::PlacedClip placed(writer);
  ASSERT_EQ(zyn::CheckAnimClip(&placed.Clip(), placed.Size()), zyn::AnimClipCheck::kGood);
  const auto& c0 = writer.channels[0].curves;
  const auto& c1 = writer.channels[1].curves;
  // Starts at 1 because frame 0 has no frame before it and follows its own rules, tested further
  // down.
  for (int frame = 1; frame < 6; ++frame) {
    for (float fraction : {0.0f, 0.25f, 0.75f, 1.5f}) {
      Decode(test::MakeRequest(placed.Clip(), kBones, frame, fraction));
      const zyn::AnimBoneTransform& b0 = pose[0];
      const zyn::AnimBoneTransform& b2 = pose[2];
      SCOPED_TRACE(::testing::Message() << "frame " << frame << " fraction " << fraction);
      EXPECT_NEAR(b0.translation.x, Lerp(c0[0], frame - 1, frame, fraction), kTolerance);
      EXPECT_NEAR(b0.translation.y, Lerp(c0[1], frame - 1, frame, fraction), kTolerance);
      EXPECT_NEAR(b0.translation.z, Lerp(c0[2], frame - 1, frame, fraction), kTolerance);
      EXPECT_FLOAT_EQ(b0.translation.w, 0.5f) << "unanimated lanes keep the neutral transform";
      EXPECT_FLOAT_EQ(b0.scale.x, 1.0f);
      EXPECT_NEAR(b2.rotation.x, Lerp(c1[0], frame - 1, frame, fraction), kTolerance);
      EXPECT_NEAR(b2.scale.y, Lerp(c1[1], frame - 1, frame, fraction), kTolerance);
      // Bone 2's pivot y, 2 * 2.
      EXPECT_FLOAT_EQ(b2.translation.y, 4.0f);
      EXPECT_FLOAT_EQ(pose[1].rotation.x, 9.0f) << "a bone no channel drives is left alone";
    }
  }
}

TEST_F(DecodeFixture, AKeptDecodeTableGivesTheSameBitsAsOneLaidOutForTheDecode) {
  const packer::AnimClipWriter writer = SixFrameClip();
  test::PlacedClip placed(writer);
  // The same description placed a second time: equal contents and id at another address, which is
  // what the lookup has to tell apart.
  test::PlacedClip other(writer);
  const zyn::AnimClip& clip = placed.Clip();
  ASSERT_EQ(zyn::CheckAnimClip(&clip, placed.Size()), zyn::AnimClipCheck::kGood);
  // Nothing is registered yet, so the first round of decodes has to lay out its own table each
  // time.
  EXPECT_EQ(zyn::FindClipDecodeTable(clip), nullptr);
  std::vector<std::vector<zyn::AnimBoneTransform>> laidOut;
  for (int frame = 0; frame < 6; ++frame) {
    Decode(test::MakeRequest(clip, kBones, frame, 0.375f, zyn::kAnimRequestLoop));
    laidOut.push_back(pose);
  }
  zyn::RegisterClipDecodeTable(clip.animationId, clip);
  const zyn::AnimClipDecodeTable* kept = zyn::FindClipDecodeTable(clip);
  ASSERT_NE(kept, nullptr);
  // Each channel's full-rate entries, f32 before s16, then its curves.
  const zyn::AnimDecodeChannel& c0 = kept->channels[0];
  const zyn::AnimDecodeChannel& c1 = kept->channels[1];
  // Channel 0 owns key entries 0 and 1, one f32 and one s16, and curve 0. Channel 1 continues from
  // there, at key entry 2 and curve 1.
  EXPECT_EQ(std::vector<int>({c0.firstKey, c0.floatKeys, c0.shortKeys, c0.firstCurve, c0.curves}),
            std::vector<int>({0, 1, 1, 0, 1}));
  EXPECT_EQ(std::vector<int>({c1.firstKey, c1.floatKeys, c1.shortKeys, c1.firstCurve, c1.curves}),
            std::vector<int>({2, 1, 0, 1, 1}));
  // Slot 5 is translation y, the curve written with short keys.
  EXPECT_EQ(kept->keys[1].slot, 5u) << "the s16 run follows the f32 one";
  EXPECT_EQ(zyn::FindClipDecodeTable(other.Clip()), nullptr) << "another clip under the same id is not this one";
  for (int frame = 0; frame < 6; ++frame) {
    pose.assign(kBones, Sentinel());
    Decode(test::MakeRequest(clip, kBones, frame, 0.375f, zyn::kAnimRequestLoop));
    // Compares bytes rather than values within a tolerance, so a different order of float
    // operations would already fail.
    EXPECT_EQ(memcmp(pose.data(), laidOut[frame].data(), sizeof(zyn::AnimBoneTransform) * kBones), 0) << frame;
  }
  // Registration is global, so the table is dropped before the clip it was made from goes out of
  // scope.
  zyn::ForgetClipDecodeTable(clip.animationId);
  EXPECT_EQ(zyn::FindClipDecodeTable(clip), nullptr);
}

TEST_F(DecodeFixture, FrameZeroShowsKeyZeroUnlessLoopingThenCarriesTheRootOverTheLoop) {
  packer::AnimClipWriter writer = SixFrameClip();
  // The root's travel over one loop. It is added to the first channel only when decoding wraps
  // from the last frame to frame 0.
  writer.loopRootTranslation[0] = 10.0f;
  test::PlacedClip placed(writer);
  Decode(test::MakeRequest(placed.Clip(), kBones, 0, 0.25f));
  // Key 0 as it stands: without looping there is no earlier frame to blend from, so the fraction
  // of 0.25 has no effect.
  EXPECT_FLOAT_EQ(pose[0].translation.x, 0.0f);
  EXPECT_FLOAT_EQ(pose[0].translation.z, 0.5f);

  Decode(test::MakeRequest(placed.Clip(), kBones, 0, 0.5f, zyn::kAnimRequestLoop));
  // From the last key (0.25) to key 0 moved past the loop's end (0 + 10).
  EXPECT_FLOAT_EQ(pose[0].translation.x, 0.25f + (10.0f - 0.25f) * 0.5f);
  // Halfway from 3.5 to 1 is 2.25. A carry applied to this channel as well would move it.
  EXPECT_NEAR(pose[2].scale.y, 3.5f + (1.0f - 3.5f) * 0.5f, kTolerance) << "only the first channel is carried";
}

TEST_F(DecodeFixture, HoldFramesAndConstantChannelsShowOneFrameWhateverTheFraction) {
  packer::AnimClipWriter writer = SixFrameClip();
  writer.holdFrames = {3};
  writer.channels[1].curves = {ClipCurve::Constant(0.5f), ClipCurve::Constant(2.0f)};
  test::PlacedClip placed(writer);
  Decode(test::MakeRequest(placed.Clip(), kBones, 3, 0.75f));
  // Frame 2's key. The fraction of 0.75 would otherwise give 1.125 on the way to frame 3's key of
  // 1.
  EXPECT_FLOAT_EQ(pose[0].translation.x, 1.5f) << "the held frame shows its previous frame";
  // The frame after the hold blends normally again, from frame 3's 1.0 to frame 4's -2.0, which
  // gives -1.25.
  Decode(test::MakeRequest(placed.Clip(), kBones, 4, 0.75f));
  EXPECT_FLOAT_EQ(pose[0].translation.x, 1.0f + (-2.0f - 1.0f) * 0.75f);
  EXPECT_FLOAT_EQ(pose[2].rotation.x, 0.5f);
  EXPECT_FLOAT_EQ(pose[2].scale.y, 2.0f);
}

TEST_F(DecodeFixture, WeightsMasksAccumulationAndFill) {
  test::PlacedClip placed(SixFrameClip());
  // Bones 0 and 1 weigh 0.5 and bone 2 weighs 0. The list ends at the entry holding kBoneRangeEnd.
  // With the request's own 0.5, the first two come out at 0.25.
  const zyn::BoneWeightRange ranges[] = {{0.5f, 0, 1}, {0.0f, 2, 2}, {0.0f, zyn::kBoneRangeEnd, zyn::kBoneRangeEnd}};
  zyn::AnimDecompressRequest request = test::MakeRequest(placed.Clip(), kBones, 2, 1.0f, zyn::kAnimRequestFill);
  zyn::CopyBoneWeightRanges(request.ranges, ranges);
  request.weight = 0.5f;
  // Says which bones the clip drives, 0 and 2. Fill relies on it to find bone 1 as missing.
  request.bonesPresent[0] = 0b101;
  Decode(request);
  EXPECT_FLOAT_EQ(pose[0].translation.x, 1.5f * 0.25f) << "range weight times request weight";
  EXPECT_FLOAT_EQ(pose[0].scale.x, 0.25f);
  EXPECT_FLOAT_EQ(pose[1].translation.x, 2.0f * 0.25f) << "fill: the weighted neutral transform";
  EXPECT_FLOAT_EQ(pose[1].scale.w, 0.25f);
  EXPECT_FLOAT_EQ(pose[2].scale.y, 0.0f) << "a bone of weight 0 is zeroed";

  pose.assign(kBones, Sentinel());
  // A fresh request drops the ranges and weight set above, so what is added is the full 1.5.
  request = test::MakeRequest(placed.Clip(), kBones, 2, 1.0f, zyn::kAnimRequestAccumulate);
  request.drawableBones[0] = 0b001;
  Decode(request);
  EXPECT_FLOAT_EQ(pose[0].translation.x, 9.0f + 1.5f) << "accumulating adds";
  EXPECT_FLOAT_EQ(pose[2].scale.y, 9.0f) << "an undrawn bone is left when accumulating";
}

// Fill over a skeleton of several bone-set words: each bone of a weighted range that no channel
// drives gets the neutral transform at the last such range's weight; bones past the skeleton, in
// ranges of weight 0 or driven by the clip are left alone. Ranges start and end inside words and
// across their edges.
TEST_F(DecodeFixture, FillReachesEveryMissingBoneOfWeightedRangesAcrossWords) {
  // Four 32-bit words, the last only partly used: bones 96 to 99.
  constexpr uint32_t kWide = 100;
  test::PlacedClip placed(SixFrameClip());
  std::vector<zyn::SkeletonSegment> wide(kWide);
  for (uint32_t i = 0; i < kWide; ++i) {
    wide[i] = {};
    const float pivot[4] = {1.0f + i, -0.5f * i, 2.0f, 0.25f};
    std::copy(pivot, pivot + 4, wide[i].pivot);
    wide[i].parent = static_cast<int32_t>(i) - 1;
  }
  // The ranges overlap on purpose. Bone 25 lies in the first two, and as a weight of 0 does not
  // fill, it gets 0.5 * 0.5 = 0.25. Bone 33 is also in the third, which wins with 1 * 0.5. The
  // fourth runs past the skeleton's last bone, 99.
  const zyn::BoneWeightRange ranges[] = {{0.5f, 5, 40}, {0.0f, 20, 35}, {1.0f, 31, 64}, {0.25f, 90, 120},
                                         {0.0f, zyn::kBoneRangeEnd, zyn::kBoneRangeEnd}};
  zyn::AnimDecompressRequest request = test::MakeRequest(placed.Clip(), kWide, 2, 0.5f, zyn::kAnimRequestFill);
  zyn::CopyBoneWeightRanges(request.ranges, ranges);
  request.weight = 0.5f;
  std::fill_n(request.bonesPresent, zyn::kBoneSetWords, 0u);
  // Marks bones on both sides of the word edges (31 and 32, 63 and 64) as driven, so an edge
  // handled one bone off would overwrite a sentinel or miss a fill.
  for (const uint32_t b : {0u, 2u, 6u, 31u, 32u, 63u, 64u, 95u}) request.bonesPresent[b / 32] |= 1u << (b % 32);
  const zyn::AnimBoneTransform sentinel = Sentinel();
  std::vector<zyn::AnimBoneTransform> out(kWide, sentinel);
  zyn::DecodeClipFrame(request, kMap, wide.data(), out.data(), nullptr, nullptr, nullptr);
  // Starts past bones 0 and 2, which the clip writes through kMap.
  for (uint32_t b = 3; b < kWide; ++b) {
    SCOPED_TRACE(::testing::Message() << "bone " << b);
    float weight = -1.0f;   // no weighted range fills it
    for (const zyn::BoneWeightRange& range : ranges) {
      // The loop also visits the list's end entry, which has to be passed over. A later match
      // overwrites an earlier one, so the last weighted range decides.
      if (range.first != zyn::kBoneRangeEnd && range.weight > 0.0f && static_cast<int32_t>(b) >= range.first &&
          static_cast<int32_t>(b) <= range.last) {
        weight = range.weight * request.weight;
      }
    }
    if (weight < 0.0f || zyn::HasBone(request.bonesPresent, b)) {
      EXPECT_EQ(memcmp(&out[b], &sentinel, sizeof(zyn::AnimBoneTransform)), 0);
      continue;
    }
    EXPECT_EQ(out[b].rotation.x, 0.0f);
    EXPECT_EQ(out[b].translation.x, wide[b].pivot[0] * weight);
    EXPECT_EQ(out[b].translation.w, wide[b].pivot[3] * weight);
    EXPECT_EQ(out[b].scale.y, weight);
  }
}

// Decodes whose every weight is 1 (no weights read) or 0 or 1 (no multiply) must give the bits of a
// decode weighing the same bones by 1 through the general path: three range lists weighing bones
// 0-2 by 1 take the three paths (the default list; a second range of 1 read; a range of 0.5 on a
// bone past the skeleton). NaN and infinite keys, hold frames, storing and adding included.
TEST_F(DecodeFixture, WholeAndUnitWeightsGiveTheBitsOfWeighingByOne) {
  // Multiplying or adding in a different order can change NaN, infinity and signed zero where
  // ordinary numbers agree, so such keys go into one curve below.
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  constexpr float kInf = std::numeric_limits<float>::infinity();
  packer::AnimClipWriter writer = SixFrameClip();
  writer.holdFrames = {3};
  writer.channels[1].curves[1] = ClipCurve::Full({1.0f, kNaN, kInf, -0.0f, -kInf, 3.5f});
  test::PlacedClip placed(writer);
  ASSERT_EQ(zyn::CheckAnimClip(&placed.Clip(), placed.Size()), zyn::AnimClipCheck::kGood);
  // The second range repeats bone 1's weight. The resulting weights are those of the default
  // request, but the list is no longer the default one.
  const zyn::BoneWeightRange unit[] = {{1.0f, 0, kBones - 1}, {1.0f, 1, 1}, {0.0f, zyn::kBoneRangeEnd, zyn::kBoneRangeEnd}};
  // The 0.5 applies to bone 3, just past the skeleton, so it changes no result and only rules out
  // the path for weights of 0 and 1.
  const zyn::BoneWeightRange general[] = {{1.0f, 0, kBones - 1},
                                          {0.5f, kBones, kBones},
                                          {0.0f, zyn::kBoneRangeEnd, zyn::kBoneRangeEnd}};
  for (const uint8_t flags : {uint8_t{zyn::kAnimRequestLoop}, uint8_t{zyn::kAnimRequestAccumulate}}) {
    for (int frame = 0; frame < 6; ++frame) {
      for (const float fraction : {0.0f, 0.375f, 1.0f}) {
        SCOPED_TRACE(::testing::Message() << "flags " << int{flags} << " frame " << frame << " fraction " << fraction);
        zyn::AnimDecompressRequest request = test::MakeRequest(placed.Clip(), kBones, frame, fraction, flags);
        pose.assign(kBones, Sentinel());
        Decode(request);
        // Has to be a copy, because the decodes below reuse pose.
        const std::vector<zyn::AnimBoneTransform> whole = pose;
        for (const zyn::BoneWeightRange* ranges : {unit, general}) {
          zyn::CopyBoneWeightRanges(request.ranges, ranges);
          pose.assign(kBones, Sentinel());
          Decode(request);
          // Compares memory because NaN differs from itself and -0 equals +0 under ordinary float
          // comparison.
          EXPECT_EQ(memcmp(pose.data(), whole.data(), sizeof(zyn::AnimBoneTransform) * kBones), 0)
              << (ranges == unit ? "unit" : "general");
        }
      }
    }
  }
}

// Sixteen channels over eight frames: plain runs (0-5 and 7-12) around a constant channel, a
// channel animating the translation's w lane (no pivot there), and two whose rotations turn by
// more than half a turn between frames, so the unwrap may move them.
packer::AnimClipWriter RunsClip() {
  constexpr uint32_t kChannels = 16;
  constexpr uint32_t kFrames = 8;
  packer::AnimClipWriter clip;
  clip.frameCount = kFrames;
  clip.loopRootTranslation[0] = 0.25f;
  for (uint16_t c = 0; c < kChannels; ++c) {
    std::vector<float> turn, slide;
    for (uint32_t f = 0; f < kFrames; ++f) {
      // Channels 14 and 15 jump by about 5 radians between neighbouring frames, more than pi,
      // which puts them outside the plain runs.
      const float big = c >= 14 && f % 2 == 1 ? 5.0f : 0.0f;
      turn.push_back(0.1f * std::sin(0.5f * f + c) + big);
      slide.push_back(0.2f * std::cos(0.3f * f + c));
    }
    if (c == 6) {
      // Rotation x and translation x, both constant: this channel has nothing to interpolate and
      // splits the sequence after channel 5.
      clip.channels.push_back({c, 0x0011, {ClipCurve::Constant(0.5f), ClipCurve::Constant(-0.25f)}});
    } else if (c == 13) {
      // Bit 7 of the mask is translation w. It ends the second run at channel 12.
      clip.channels.push_back({c, 0x00F1, {ClipCurve::Full(turn), ClipCurve::Full(slide), ClipCurve::Full(slide, true),
                                           ClipCurve::Constant(2.0f), ClipCurve::Full(slide)}});
    } else {
      // The plain shape: rotation x, translation x, y and z, and scale x. It mixes f32, s16 and
      // variable curves, whose lengths 3 + 4 reach the last frame, 7.
      clip.channels.push_back({c, 0x0171, {ClipCurve::Full(turn), ClipCurve::Full(slide), ClipCurve::Full(slide, true),
                                           ClipCurve::Variable({1.0f, 0.5f, -0.25f}, {3, 4}), ClipCurve::Full(turn)}});
    }
  }
  return clip;
}

// A decode sweeps the runs of plain channels whose bones follow in order and weigh alike; the
// bits must be those of the channel-by-channel loop (reached here through a request whose second
// range makes the weights per bone, but weighs every bone as the whole request does).
TEST(ClipDecodeRunsTest, SweptRunsGiveTheBitsOfTheChannelByChannelLoop) {
  constexpr uint32_t kSkeleton = 20;
  test::PlacedClip placed(RunsClip());
  const zyn::AnimClip& clip = placed.Clip();
  ASSERT_EQ(zyn::CheckAnimClip(&clip, placed.Size()), zyn::AnimClipCheck::kGood);
  zyn::RegisterClipDecodeTable(clip.animationId, clip);
  const zyn::AnimClipDecodeTable* table = zyn::FindClipDecodeTable(clip);
  ASSERT_NE(table, nullptr);
  // Without this the comparison below could pass with nothing swept at all.
  ASSERT_EQ(table->runCount, 2u);
  EXPECT_EQ(std::vector<int>({table->runs[0].firstChannel, table->runs[0].channels, table->runs[1].firstChannel,
                              table->runs[1].channels}),
            std::vector<int>({0, 6, 7, 6}));
  std::vector<zyn::SkeletonSegment> bones(kSkeleton);
  for (uint32_t b = 0; b < kSkeleton; ++b) {
    bones[b] = {};
    // Every third bone has a pivot w of -0. Adding +0 to it would give +0, a difference that the
    // byte comparison shows.
    const float pivot[4] = {0.1f * b, 1.0f, -1.0f, b % 3 == 0 ? -0.0f : 0.5f + b};
    std::copy(pivot, pivot + 4, bones[b].pivot);
  }
  struct MapCase {
    const char* name;
    std::vector<uint16_t> map;
  };
  std::vector<uint16_t> inOrder(16), shifted(16), broken(16), unmapped(16), pastTheEnd(16);
  for (uint16_t c = 0; c < 16; ++c) {
    inOrder[c] = c;
    shifted[c] = static_cast<uint16_t>(c + 3);
    broken[c] = c;
    unmapped[c] = c;
    // Channels 10 to 15 land on bones 20 to 25, beyond the skeleton of 20, so the second run has
    // to stop partway.
    pastTheEnd[c] = static_cast<uint16_t>(c + 10);
  }
  // Breaks the bone order inside the first run, channels 0 to 5.
  std::swap(broken[3], broken[4]);
  // Leaves a gap inside the second run, channels 7 to 12.
  unmapped[9] = zyn::kUnmappedChannel;
  const MapCase maps[] = {{"in order", inOrder},     {"shifted", shifted},         {"two swapped", broken},
                          {"one unmapped", unmapped}, {"past the end", pastTheEnd}, {"one bone", std::vector<uint16_t>(16, 0)}};
  const zyn::BoneWeightRange end = {0.0f, zyn::kBoneRangeEnd, zyn::kBoneRangeEnd};
  for (const MapCase& m : maps) {
    for (const float weight : {1.0f, 0.5f}) {
      for (const uint8_t flags : {uint8_t{0}, uint8_t{zyn::kAnimRequestLoop},
                                  uint8_t{zyn::kAnimRequestAccumulate | zyn::kAnimRequestFill}}) {
        for (int frame = 0; frame < 8; ++frame) {
          SCOPED_TRACE(::testing::Message() << m.name << ", weight " << weight << ", flags " << int{flags} << ", frame "
                                            << frame);
          // With one bone, the map sends each channel to bone 0, so the channels write over or add
          // to one another and their order counts. The name is compared as text, not by pointer.
          const uint32_t boneCount = m.name == std::string("one bone") ? 1 : kSkeleton;
          zyn::AnimDecompressRequest request = test::MakeRequest(clip, boneCount, frame, 0.375f, flags);
          // Marks the even bones from 0 to 14 as present whatever the map says. Both decodes get
          // the same set, so the fill has to treat them alike.
          request.bonesPresent[0] = 0x5555;
          const zyn::BoneWeightRange whole[] = {{weight, 0, kSkeleton - 1}, end};
          // The extra range gives bone 1 the weight it already has. The values stay equal while
          // the weights are now looked up for each bone.
          const zyn::BoneWeightRange perBone[] = {{weight, 0, kSkeleton - 1}, {weight, 1, 1}, end};
          std::vector<zyn::AnimBoneTransform> swept(kSkeleton, DecodeFixture::Sentinel());
          // Both decodes have to start from equal poses, since the accumulating ones add to what
          // is there.
          std::vector<zyn::AnimBoneTransform> oneByOne = swept;
          zyn::CopyBoneWeightRanges(request.ranges, whole);
          zyn::DecodeClipFrame(request, m.map.data(), bones.data(), swept.data(), nullptr, nullptr, nullptr);
          zyn::CopyBoneWeightRanges(request.ranges, perBone);
          zyn::DecodeClipFrame(request, m.map.data(), bones.data(), oneByOne.data(), nullptr, nullptr, nullptr);
          EXPECT_EQ(memcmp(swept.data(), oneByOne.data(), sizeof(zyn::AnimBoneTransform) * kSkeleton), 0);
        }
      }
    }
  }
  zyn::ForgetClipDecodeTable(clip.animationId);
}

// Requests a step short of "every bone weighs 1 and is drawn" must still weigh bone 2 (channel 1)
// by what they ask.
TEST_F(DecodeFixture, RequestsShortOfWholeWeightsWeighEachBone) {
  test::PlacedClip placed(SixFrameClip());
  struct Case {
    const char* name;
    // Unused places are filled with end entries, so the list is closed however many ranges a case
    // gives.
    zyn::BoneWeightRange ranges[3];
    float requestWeight;
    uint32_t drawable;
    float boneTwoWeight;
  };
  const zyn::BoneWeightRange end = {0.0f, zyn::kBoneRangeEnd, zyn::kBoneRangeEnd};
  const Case cases[] = {
      {"bone 2 undrawn", {{1.0f, 0, kBones - 1}, end, end}, 1.0f, 0b011, 0.0f},
      {"the range stops short", {{1.0f, 0, kBones - 2}, end, end}, 1.0f, 0b111, 0.0f},
      {"a later range of 0", {{1.0f, 0, kBones - 1}, {0.0f, 2, 2}, end}, 1.0f, 0b111, 0.0f},
      {"the range starts at 1", {{1.0f, 1, kBones - 1}, end, end}, 1.0f, 0b111, 1.0f},
      {"half the request", {{1.0f, 0, kBones - 1}, end, end}, 0.5f, 0b111, 0.5f},
  };
  // The untouched request weighs bone 2 by 1; its result is the yardstick that the cases scale.
  zyn::AnimDecompressRequest request = test::MakeRequest(placed.Clip(), kBones, 2, 1.0f);
  Decode(request);
  const zyn::AnimBoneTransform whole = pose[2];
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case sets all three fields it varies, so nothing carries over from the case before in
    // the shared request.
    zyn::CopyBoneWeightRanges(request.ranges, c.ranges);
    request.weight = c.requestWeight;
    request.drawableBones[0] = c.drawable;
    pose.assign(kBones, Sentinel());
    Decode(request);
    EXPECT_FLOAT_EQ(pose[2].rotation.x, whole.rotation.x * c.boneTwoWeight);
    EXPECT_FLOAT_EQ(pose[2].translation.y, whole.translation.y * c.boneTwoWeight);
    EXPECT_FLOAT_EQ(pose[2].scale.y, whole.scale.y * c.boneTwoWeight);
  }
}

TEST_F(DecodeFixture, RotationsTakeTheShortWayAndRootOutputsAreUnweighted) {
  packer::AnimClipWriter writer;
  writer.frameCount = 2;
  // Rotation x goes from 3 to -3: 6 radians apart as numbers, but only about 0.28 apart as turns.
  writer.channels.push_back({0, 0x0011, {ClipCurve::Full({3.0f, -3.0f}), ClipCurve::Full({1.0f, 3.0f})}});
  test::PlacedClip placed(writer);
  zyn::AnimDecompressRequest request = test::MakeRequest(placed.Clip(), kBones, 1, 0.5f);
  request.weight = 0.5f;
  zyn::Vector4 rootT, rootR;
  Decode(request, nullptr, &rootT, &rootR);
  // 3 is unwrapped to 3 - 2pi, so halfway lies at -pi rather than at 0.
  const float unwrapped = 3.0f - 6.2831855f;
  EXPECT_NEAR(rootR.x, unwrapped + (-3.0f - unwrapped) * 0.5f, kTolerance);
  // Halfway from 1 to 3. The request's weight of 0.5 shows only in the pose, as 2 * 0.5 = 1.
  EXPECT_FLOAT_EQ(rootT.x, 2.0f);
  EXPECT_FLOAT_EQ(pose[0].translation.x, 1.0f) << "the pose is weighted";
}

// The unwrap in double, as the decode does it: rotation vector a moved by whole turns toward b.
void ReferenceUnwrap(double a[3], const double b[3]) {
  constexpr double kTurn = 6.2831855;
  // Measured in whole turns, so the threshold of 0.25 on the square means a distance of more than
  // half a turn.
  const double d[3] = {(b[0] - a[0]) / kTurn, (b[1] - a[1]) / kTurn, (b[2] - a[2]) / kTurn};
  const double s2 = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
  if (!(s2 > 0.25)) return;
  const double lengthA = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
  // Rounds the distance to the nearest number of turns and takes that much off along a's own
  // direction. For a = 3 and b = -3 the distance is 0.955, rounded to 1, and a becomes 3 - 6.283 =
  // -3.283. The tests pass no zero vector as a, so the division is defined.
  const double scale = kTurn * std::trunc(std::sqrt(s2) + 0.5) / lengthA;
  for (int i = 0; i < 3; ++i) a[i] -= a[i] * scale;
}

// Rotations that cross half a turn between some frames, over the loop's end, and (for the root)
// only once its carry over the loop is added: every frame, looped or not, against the plain
// unwrap, so a frame whose unwrap the table skips would show a whole turn apart.
TEST_F(DecodeFixture, TheUnwrapIsSkippedOnlyWhereItMovesNothing) {
  constexpr int kFrames = 5;
  // The step from 3 to -3 at frame 2 needs the unwrap. Over the loop, 0.2 to 0.5 does not, but
  // with the carry of 6 it becomes 0.2 to 6.5, more than half a turn.
  const std::vector<float> rootX = {0.5f, 3.0f, -3.0f, -2.9f, 0.2f};
  const std::vector<float> rootY = {0.1f, 0.1f, 0.2f, 0.2f, 0.1f};
  // No step inside the clip exceeds 2 radians. The jump of 6 appears only when looping from the
  // last frame back to the first.
  const std::vector<float> otherX = {-3.0f, -1.0f, 1.0f, 2.0f, 3.0f};
  packer::AnimClipWriter writer;
  writer.frameCount = kFrames;
  writer.loopRootRotation[0] = 6.0f;
  writer.channels.push_back({0, 0x0003, {ClipCurve::Full(rootX), ClipCurve::Full(rootY)}});
  writer.channels.push_back({1, 0x0001, {ClipCurve::Full(otherX)}});
  test::PlacedClip placed(writer);
  ASSERT_EQ(zyn::CheckAnimClip(&placed.Clip(), placed.Size()), zyn::AnimClipCheck::kGood);
  const zyn::OwnedClipDecodeTable table = zyn::MakeClipDecodeTable(placed.Clip());
  int skipped = 0, kept = 0;
  // The conditional picks which counter to increment. Both have to end above zero, or the decodes
  // below would exercise only one of the two branches.
  for (uint32_t i = 0; i < table->varyingChannels * kFrames; ++i) (zyn::UnwrapMayMove(*table, i) ? kept : skipped)++;
  EXPECT_GT(skipped, 0);
  EXPECT_GT(kept, 0);
  constexpr float kFraction = 0.25f;
  for (const uint8_t flags : {uint8_t{0}, uint8_t{zyn::kAnimRequestLoop}}) {
    for (int frame = 0; frame < kFrames; ++frame) {
      SCOPED_TRACE(::testing::Message() << "frame " << frame << " flags " << int{flags});
      Decode(test::MakeRequest(placed.Clip(), kBones, frame, kFraction, flags));
      const bool wraps = frame == 0 && flags != 0;
      const int previous = frame > 0 ? frame - 1 : (wraps ? kFrames - 1 : 0);
      // At frame 0 without looping, previous and current are the same key, so the fraction makes
      // no difference to the result.
      const double fraction = frame == 0 && !wraps ? 1.0 : kFraction;
      double rootA[3] = {rootX[previous], rootY[previous], 0.0};
      // The carry goes to the root's target before the unwrap, because it can be what pushes the
      // distance past half a turn.
      const double rootB[3] = {rootX[frame] + (wraps ? 6.0 : 0.0), rootY[frame], 0.0};
      ReferenceUnwrap(rootA, rootB);
      double otherA[3] = {otherX[previous], 0.0, 0.0};
      const double otherB[3] = {otherX[frame], 0.0, 0.0};
      ReferenceUnwrap(otherA, otherB);
      EXPECT_NEAR(pose[0].rotation.x, rootA[0] + (rootB[0] - rootA[0]) * fraction, kTolerance);
      EXPECT_NEAR(pose[0].rotation.y, rootA[1] + (rootB[1] - rootA[1]) * fraction, kTolerance);
      // Channel 1 drives bone 2.
      EXPECT_NEAR(pose[2].rotation.x, otherA[0] + (otherB[0] - otherA[0]) * fraction, kTolerance);
    }
  }
}

TEST_F(DecodeFixture, ExtraTracksFillCustomAndPerBoneVectors) {
  packer::AnimClipWriter writer = SixFrameClip();
  // Each entry is a target, a component and a curve. A positive target n goes to custom vector n -
  // 1; zero and below go to bone -n. Components count from 1, so 3 is z and 4 is w.
  writer.extraTracks = {{2, 3, ClipCurve::Full({0, 1, 2, 3, 4, 5})},
                        {0, 1, ClipCurve::Constant(7.0f)},
                        {-1, 4, ClipCurve::Variable({1.0f, 5.0f}, {5})},
                        {-2, 5, ClipCurve::Constant(9.0f)},
                        {-200, 1, ClipCurve::Constant(9.0f)}};
  test::PlacedClip placed(writer);
  ASSERT_EQ(zyn::CheckAnimClip(&placed.Clip(), placed.Size()), zyn::AnimClipCheck::kGood);
  // The spare 16 bytes leave room to align. The 0xEE fill makes a vector that decoding failed to
  // clear show up as something other than 0.
  std::vector<uint8_t> area(zyn::AnimExtraTrackArea::SizeFor(kBones) + 16, 0xEE);
  // Rounds the address up to a multiple of 16: adding 15 and clearing the low four bits moves it
  // by at most 15 bytes.
  auto* extras = reinterpret_cast<zyn::AnimExtraTrackArea*>(reinterpret_cast<uintptr_t>(area.data() + 15) & ~uintptr_t{15});
  Decode(test::MakeRequest(placed.Clip(), kBones, 2, 0.5f), extras);
  EXPECT_FLOAT_EQ(extras->custom[1].z, 1.5f);
  EXPECT_EQ(extras->customMask, 0b10);
  EXPECT_FLOAT_EQ(extras->Bones()[0].x, 7.0f);
  // Frame 2 at fraction 0.5 is curve position 1.5. The curve rises by 5 over 5 frames from 1,
  // which gives 2.5.
  EXPECT_FLOAT_EQ(extras->Bones()[1].w, 1.0f + 5.0f * 1.5f / 5.0f);
  EXPECT_FLOAT_EQ(extras->Bones()[2].x, 0.0f) << "component 5 stores nothing; bone 200 is past the skeleton";
  // This mask goes by component, not by bone: bit 0 for the x given to bone 0 and bit 3 for the w
  // given to bone 1.
  EXPECT_EQ(extras->boneMask, 0b1001);
}

TEST_F(DecodeFixture, AClipOfExtraTracksAloneDecodesWithoutChannelBlocks) {
  packer::AnimClipWriter writer;
  writer.frameCount = 3;
  writer.extraTracks = {{1, 1, ClipCurve::Full({0, 2, 4})}};
  test::PlacedClip placed(writer);
  ASSERT_EQ(zyn::CheckAnimClip(&placed.Clip(), placed.Size()), zyn::AnimClipCheck::kGood);
  // With no channels the mask block is a null pointer, which the decodes below have to cope with.
  ASSERT_EQ(placed.Clip().masks, nullptr);
  std::vector<uint8_t> area(zyn::AnimExtraTrackArea::SizeFor(kBones) + 16);
  auto* extras = reinterpret_cast<zyn::AnimExtraTrackArea*>(reinterpret_cast<uintptr_t>(area.data() + 15) & ~uintptr_t{15});
  Decode(test::MakeRequest(placed.Clip(), kBones, 2, 0.5f), extras);
  // Halfway between the keys of frames 1 and 2, 2 and 4.
  EXPECT_FLOAT_EQ(extras->custom[0].x, 3.0f);
  const float weights[kBones] = {1, 1, 1};
  // There is no channel to write, so the sentinel has to survive this entry point too.
  zyn::DecodeSingleFrameClip(kBones, placed.Clip(), kMap, weights, bones.data(), 1.0f, pose.data(), false);
  EXPECT_FLOAT_EQ(pose[0].rotation.x, 9.0f);
}

TEST_F(DecodeFixture, OneFrameClipsStoreOrAddAndSkipBonesPastTheSkeleton) {
  packer::AnimClipWriter writer;
  // Bits 3 and 4: rotation w, whose key of 5 must not reach the pose, and translation x.
  writer.channels.push_back({0, 0x0018, {ClipCurve::Constant(5.0f), ClipCurve::Constant(6.0f)}});
  writer.channels.push_back({1, 0x0001, {ClipCurve::Constant(1.0f)}});
  writer.channels.push_back({2, 0x0100, {ClipCurve::Constant(3.0f)}});
  test::PlacedClip placed(writer);
  ASSERT_EQ(zyn::CheckAnimClip(&placed.Clip(), placed.Size()), zyn::AnimClipCheck::kGood);
  // Channel 1 goes to bone 7, past the three bones given, and is skipped. Its key still has to be
  // stepped over for channel 2 to read its own.
  const uint16_t map[] = {0, 7, 1};
  // Weights are indexed by bone, not by channel. Bone 1 gets 3 * 0.5 * 2 = 3, and bone 0's
  // translation 6 * 1 * 2 = 12.
  const float weights[kBones] = {1.0f, 0.5f, 1.0f};
  zyn::DecodeSingleFrameClip(kBones, placed.Clip(), map, weights, bones.data(), 2.0f, pose.data(), false);
  EXPECT_FLOAT_EQ(pose[0].rotation.w, 0.0f) << "the rotation's fourth word is forced to 0";
  EXPECT_FLOAT_EQ(pose[0].translation.x, 12.0f);
  EXPECT_FLOAT_EQ(pose[1].scale.x, 3.0f) << "the third channel's key, past the skipped channel's";
  EXPECT_FLOAT_EQ(pose[2].rotation.x, 9.0f);
  zyn::DecodeSingleFrameClip(kBones, placed.Clip(), map, weights, bones.data(), 2.0f, pose.data(), true);
  // The last argument makes the decode add, so the same 12 lands on top of the first 12.
  EXPECT_FLOAT_EQ(pose[0].translation.x, 24.0f);
}

TEST(SampleClipRootTest, InterpolatesTheFirstChannelFromTheOrigin) {
  packer::AnimClipWriter writer;
  writer.frameCount = 3;
  // Rotation z and translation x.
  writer.channels.push_back({0, 0x0014, {ClipCurve::Full({0.0f, 0.0f, 1.0f}), ClipCurve::Full({2.0f, 4.0f, 8.0f})}});
  test::PlacedClip placed(writer);
  zyn::Quaternion rotation;
  zyn::Vector4 translation;
  // A frame lasts 100 time units here, and the first one blends from the origin to key 0: at 50, x
  // is half of 2. At 250 it is midway between keys 1 and 2, (4 + 8) / 2 = 6. Past the end, at 400,
  // the last key holds.
  const struct {
    float time, x, rotZ;
  } cases[] = {{0.0f, 0.0f, 0.0f}, {50.0f, 1.0f, 0.0f}, {250.0f, 6.0f, 0.5f}, {400.0f, 8.0f, 1.0f}};
  for (const auto& c : cases) {
    zyn::SampleClipRoot(&rotation, &translation, placed.Clip(), c.time);
    EXPECT_FLOAT_EQ(translation.x, c.x) << c.time;
    // Turns the quaternion, which rotates about z alone, back into its angle.
    EXPECT_NEAR(2.0f * std::atan2(rotation.z, rotation.w), c.rotZ, kTolerance) << c.time;
  }
}

// The table's worked-out segments against a cursor walking the clip's own streams: the same bits
// for every pair of frames, forward, backward and past the curve's end, f32 and s16 alike.
TEST(ClipDecodeTableTest, CurveSegmentsGiveTheCursorsBitsAtEveryPairOfFrames) {
  packer::AnimClipWriter writer;
  writer.frameCount = 12;
  // The lengths add up to 12 and 16, both beyond the last frame, 11. The pairs below run to 13,
  // past the end of the first curve.
  writer.channels.push_back({0, 0x0003,
                             {ClipCurve::Variable({0.3f, 0.7f, -1.9f, 0.01f, 2.5f}, {1, 4, 2, 5}),
                              ClipCurve::Variable({-0.6f, 0.125f, 1.75f}, {7, 9}, true)}});
  test::PlacedClip placed(writer);
  const zyn::AnimClip& clip = placed.Clip();
  ASSERT_EQ(zyn::CheckAnimClip(&clip, placed.Size()), zyn::AnimClipCheck::kGood);
  std::vector<uint8_t> block(zyn::ClipDecodeTableBytes(clip) + zyn::kDecodeTableAlignment);
  // Moves forward by 1 up to the full alignment, even from an aligned address. The extra bytes in
  // the block cover that, and the table lives inside the block rather than owning memory.
  void* aligned = block.data() + (zyn::kDecodeTableAlignment - reinterpret_cast<uintptr_t>(block.data()) % zyn::kDecodeTableAlignment);
  const zyn::AnimClipDecodeTable* table = zyn::FillClipDecodeTable(clip, aligned);
  const uint16_t* types = clip.types.Get();
  const uint8_t* keys = clip.keys.Get() + zyn::kClipKeyLead;
  for (uint32_t c = 0; c < 2; ++c) {
    // Reading advances both stream pointers, so components have to be read in the order they were
    // written, with none left out.
    const zyn::AnimClipComponent component = zyn::ReadClipComponent(&types, &keys, clip.frameCount);
    const zyn::AnimDecodeCurve& curve = table->curves[c];
    ASSERT_EQ(curve.slot, c);
    for (int32_t a = 0; a < 14; ++a) {
      // The full square of pairs covers b before, at and after a, so a segment found for a cannot
      // be assumed to serve b as well.
      for (int32_t b = 0; b < 14; ++b) {
        float valueA, valueB;
        zyn::EvaluateDecodeCurvePair(curve, table->segments, a, b, &valueA, &valueB);
        const float cursorA = zyn::EvaluateCurveAt(component, a), cursorB = zyn::EvaluateCurveAt(component, b);
        ASSERT_EQ(memcmp(&valueA, &cursorA, sizeof valueA), 0) << c << " at " << a;
        ASSERT_EQ(memcmp(&valueB, &cursorB, sizeof valueB), 0) << c << " at " << b << " after " << a;
      }
    }
  }
}


// Each varying channel's row at each frame holds its twelve slots: keys at that frame (s16
// converted, curves evaluated, with the bits a walk of the clip's streams gives), constants, and
// neutral values elsewhere (+0 in the translation lanes that take the bone's pivot). Channels of
// constants alone take no rows, and slots past the scale are dropped.
TEST(ClipDecodeTableTest, FrameRowsHoldEveryChannelsSlotsAtEveryFrame) {
  packer::AnimClipWriter writer;
  writer.frameCount = 4;
  writer.channels.push_back(
      {0,
       0x2161,
       {ClipCurve::Full({0.5f, -1.25f, 2.0f, 0.75f}), ClipCurve::Full({1.0f, -0.5f, 0.25f, 3.0f}, true),
        ClipCurve::Constant(4.0f), ClipCurve::Variable({0.3f, 0.7f, -1.9f}, {1, 2}),
        ClipCurve::Full({9.0f, 9.0f, 9.0f, 9.0f})}});
  writer.channels.push_back({1, 0x0110, {ClipCurve::Constant(2.0f), ClipCurve::Constant(0.5f)}});
  writer.channels.push_back({2, 0x0008, {ClipCurve::Variable({-0.6f, 0.125f}, {3}, true)}});
  test::PlacedClip placed(writer);
  const zyn::AnimClip& clip = placed.Clip();
  ASSERT_EQ(zyn::CheckAnimClip(&clip, placed.Size()), zyn::AnimClipCheck::kGood);
  const zyn::OwnedClipDecodeTable table = zyn::MakeClipDecodeTable(clip);
  ASSERT_EQ(table->varyingChannels, 2u);
  EXPECT_FALSE(table->channels[1].varies);
  EXPECT_EQ(table->channels[1].pivotLanes, 0b1110) << "a constant drives translation x";
  EXPECT_EQ(table->channels[0].pivotLanes, 0b1001) << "a key and a constant drive y and z";
  constexpr float kNeutral[zyn::kDecodeSlots] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1};
  const uint16_t* types = clip.types.Get();
  const uint8_t* keys = clip.keys.Get() + zyn::kClipKeyLead;
  for (uint32_t c = 0; c < clip.channelCount; ++c) {
    std::vector<std::vector<float>> expected(clip.frameCount,
                                             std::vector<float>(kNeutral, kNeutral + zyn::kDecodeSlots));
    for (uint32_t bits = writer.channels[c].mask; bits != 0; bits &= bits - 1) {
      const uint32_t slot = static_cast<uint32_t>(std::countr_zero(bits));
      const zyn::AnimClipComponent component = zyn::ReadClipComponent(&types, &keys, clip.frameCount);
      const auto valueAt = [&](uint32_t f) {
        switch (component.type) {
          case zyn::kAnimFullRate: return component.Key(f);
          case zyn::kAnimVariableRate: return zyn::EvaluateCurveAt(component, static_cast<int32_t>(f));
          default: return component.Key(0);
        }
      };
      for (uint32_t f = 0; f < clip.frameCount && slot < zyn::kDecodeSlots; ++f) expected[f][slot] = valueAt(f);
    }
    if (!table->channels[c].varies) continue;
    for (uint32_t f = 0; f < clip.frameCount; ++f) {
      const uint32_t at = f * table->varyingChannels + table->channels[c].rowBytes / sizeof(zyn::AnimDecodeFrame);
      const float* row = table->frames[at].slots;
      EXPECT_EQ(memcmp(row, expected[f].data(), sizeof(float) * zyn::kDecodeSlots), 0)
          << "channel " << c << " frame " << f;
    }
  }
}

}  // namespace
