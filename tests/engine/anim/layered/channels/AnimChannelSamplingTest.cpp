/*
 * Checks how a layer turns clip keys into a bone pose. A channel picks two keys by its time, the
 * blend mode weighs the channels, and the layer mixes the result into the pose by its kind,
 * weight, bone weight table and mirroring. Most tests play a ramp clip, in which the x of bone b
 * is b plus a step for each key, so expected values can be worked out by hand. The last test
 * compares a reused layer with a fresh one, to show that nothing kept between evaluations goes
 * stale.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

#include "engine/anim/layered/AnimBlendWeights.h"
#include "engine/anim/layered/channels/AnimChannelSampling.h"
#include "tests/engine/anim/layered/LayeredTestSupport.h"

namespace {

using namespace zyn;

constexpr uint32_t kBones = 4;

// A rig whose layer 0 plays clip `id` on channel 0 (looping or not) at time t.
void PlayAt(test::LayeredRig& rig, const AnimClip* clip, float t, bool loop, uint32_t layer = 0) {
  AnimChannel& channel = *rig.Layer(layer).GetChannel(0);
  if (loop) channel.mode |= kChannelLoop;
  // The channel is given the clip by address, so tests declare the LoadedClip ahead of the rig;
  // the rig is then destroyed first.
  channel.SetAnim(clip, -1, t, nullptr, nullptr);
}

TEST(AnimLayerSampling, TimeZeroShowsKeyZeroUnlessLoopingAndAWholeKeyTimeShowsTheKeyBefore) {
  test::LoadedClip clip(test::RampClip(50, kBones, 4, 2.0f));  // bone b: x = b + 2k
  // Bone 1 has the keys 1, 3, 5 and 7. Keys lie 100 apart and key k is reached at (k + 1) x 100,
  // so 150 is key 0.5, or x 2. Below 100 there is no earlier key: a looping channel comes from the
  // last one, any other holds key 0.
  struct Case {
    float time;
    bool loop;
    float boneOneX;
  } cases[] = {
      {0.0f, false, 1.0f},    // key 0
      {0.0f, true, 7.0f},     // from the last key (x 7) toward key 0
      {50.0f, true, 4.0f},    // halfway from key 3 (7) to key 0 (1)
      {100.0f, false, 1.0f},  // exactly key 1's time: key 0
      {150.0f, false, 2.0f},  // halfway from key 0 to key 1
      {400.0f, false, 7.0f},  // the end holds the last key
  };
  for (const Case& c : cases) {
    test::LayeredRig rig(kBones);
    PlayAt(rig, clip.Clip(), c.time, c.loop);
    rig.Layer().Evaluate(0, false);
    EXPECT_FLOAT_EQ(rig.Bone(1).translation.x, c.boneOneX) << "time " << c.time << " loop " << c.loop;
  }
}

TEST(AnimLayerSampling, KindsReplaceBlendOverAndAddWithTheLayerWeight) {
  test::LoadedClip base(test::RampClip(51, kBones, 2, 0.0f));     // bone b: x = b
  test::LoadedClip upper(test::RampClip(52, kBones, 2, 0.0f));
  struct Case {
    uint8_t kind;
    float weight;
    float boneTwoX;  // lower layer 2, upper layer 2
    float scale;
  } cases[] = {
      {kLayerReplace, 1.0f, 2.0f, 1.0f},
      {kLayerBlendOver, 0.25f, 2.0f, 1.0f},   // 2 x 0.75 + 2 x 0.25
      {kLayerAdditive, 0.5f, 3.0f, 1.0f},     // 2 + 0.5 x 2, scale adds 0.5 x (1 - 1)
  };
  for (const Case& c : cases) {
    test::LayeredRig rig(kBones, 2);
    PlayAt(rig, base.Clip(), 50.0f, false, 0);
    PlayAt(rig, upper.Clip(), 50.0f, false, 1);
    rig.Layer(1).kind = c.kind;
    rig.Layer(1).weight = c.weight;
    // The lower layer has to be evaluated first, since the upper one blends over or adds to the
    // pose it leaves behind.
    rig.Layer(0).Evaluate(0, false);
    rig.Layer(1).Evaluate(0, false);
    EXPECT_NEAR(rig.Bone(2).translation.x, c.boneTwoX, 1e-5f) << "kind " << int(c.kind);
    EXPECT_NEAR(rig.Bone(2).scale.x, c.scale, 1e-5f) << "kind " << int(c.kind);
  }
}

TEST(AnimLayerSampling, AReplaceLayerAtPartWeightKeepsTheBindPoseForTheRest) {
  test::LoadedClip clip(test::RampClip(53, kBones, 2, 0.0f));
  test::LayeredRig rig(kBones);
  PlayAt(rig, clip.Clip(), 50.0f, false);
  rig.Layer().weight = 0.25f;
  rig.Layer().Evaluate(0, false);
  // The 0.75 not covered by the clip is taken from the bone's pivot, and for the scale from 1.
  const float pivot = rig.chain.segments[3].pivot[0];
  EXPECT_NEAR(rig.Bone(3).translation.x, 0.75f * pivot + 0.25f * 3.0f, 1e-5f);
  EXPECT_NEAR(rig.Bone(3).scale.y, 0.75f + 0.25f, 1e-5f);
}

TEST(AnimLayerSampling, AllWeightsZeroStillSamplesTheLastChannelAtWeightZero) {
  test::LoadedClip clip(test::RampClip(54, kBones, 2, 0.0f));
  test::LayeredRig rig(kBones);
  AnimLayer& layer = rig.Layer();
  layer.SetChannelCount(2);
  layer.channels[0].SetAnim(clip.Clip(), -1, 50.0f, nullptr, nullptr);
  layer.channels[1].SetAnim(clip.Clip(), -1, 50.0f, nullptr, nullptr);
  layer.blendMode = 25;  // a callback mode without a callback keeps the weights
  layer.ZeroWeights();
  // Set after ZeroWeights, so the layer itself counts in full and only the channels are at 0.
  layer.weight = 1.0f;
  // A value that has to vanish: 42 x 0 from the pose plus 1 x 0 from the clip gives 0. If the
  // layer skipped sampling because its weights are 0, the 42 would stay.
  rig.component.Pose()[1].translation.x = 42.0f;
  layer.Evaluate(0, false);
  EXPECT_FLOAT_EQ(rig.Bone(1).translation.x, 0.0f) << "replaced with weight 0 and keep factor 0";
  EXPECT_NE(layer.channels[1].mode & kChannelMotionWritten, 0);
  EXPECT_EQ(layer.channels[0].mode & kChannelMotionWritten, 0) << "channel 0 was not sampled";
}

TEST(AnimLayerSampling, ABoneWeightTableLimitsTheBonesAndMovesUntrackedOnesTowardTheirBind) {
  test::LoadedClip clip(test::RampClip(55, 2, 2, 0.0f));  // tracks for bones 0 and 1 only
  test::LayeredRig rig(kBones);
  PlayAt(rig, clip.Clip(), 50.0f, false);
  // Each entry is a weight with its first and last bone, and the kBoneRangeEnd entry closes the
  // table. Bone 2 is in a range but has no track; bone 3 has neither a range nor a track, and is
  // still expected at its bind value.
  const BoneWeightRange table[] = {{0.0f, 0, 0}, {1.0f, 1, 2}, {0.0f, kBoneRangeEnd, kBoneRangeEnd}};
  rig.Layer().boneWeights = table;
  // The 9 is neither a key nor a bind value asked for below, so it marks a bone that the
  // evaluation left untouched.
  for (uint32_t b = 0; b < kBones; ++b) rig.component.Pose()[b].translation.x = 9.0f;
  rig.Layer().Evaluate(0, false);
  EXPECT_FLOAT_EQ(rig.Bone(0).translation.x, 9.0f) << "weight 0: untouched";
  EXPECT_FLOAT_EQ(rig.Bone(1).translation.x, 1.0f);
  EXPECT_FLOAT_EQ(rig.Bone(2).translation.x, rig.chain.segments[2].pivot[0]) << "no track: its bind value";
  EXPECT_FLOAT_EQ(rig.Bone(3).translation.x, rig.chain.segments[3].pivot[0]) << "past the last track: bind";
}

TEST(AnimLayerSampling, AMirroredLayerReflectsAndSwapsRunsInsideChannelZero) {
  test::LoadedClip clip(test::RampClip(56, kBones, 2, 0.0f));
  test::LayeredRig rig(kBones);
  // Each run swaps a number of bones between two starting bones, and the zero run ends the list.
  // The first swaps bones 1 and 2; the second would cover five bones from 2 and 3 on.
  rig.skeleton.mirrorRuns = {{1, 2, 1}, {2, 3, 5}, {0, 0, 0}};
  PlayAt(rig, clip.Clip(), 50.0f, false);
  AnimLayer& layer = rig.Layer();
  layer.channels[0].boneCount = 3;  // bone 3 lies outside channel 0
  layer.flags |= kLayerMirrorRequested;
  // Turns the request into the active flag that is checked next, so it has to run before Evaluate.
  layer.ResolveMirror();
  ASSERT_NE(layer.flags & kLayerMirrorActive, 0);
  rig.component.Pose()[3].translation.x = 5.0f;
  layer.Evaluate(0, false);
  EXPECT_FLOAT_EQ(rig.Bone(1).translation.x, -2.0f) << "bone 2's reflected pose swapped in";
  EXPECT_FLOAT_EQ(rig.Bone(2).translation.x, -1.0f);
  EXPECT_FLOAT_EQ(rig.Bone(3).translation.x, 5.0f) << "the second run would reach past channel 0: dropped";
}

TEST(AnimLayerSampling, AMirroredBlendOverLayerMirrorsTheLowerPoseFirst) {
  test::LoadedClip clip(test::RampClip(57, kBones, 2, 0.0f));
  test::LayeredRig rig(kBones);
  PlayAt(rig, clip.Clip(), 50.0f, false);
  AnimLayer& layer = rig.Layer();
  layer.kind = kLayerBlendOver;
  layer.weight = 0.5f;
  layer.flags |= kLayerMirrorRequested;
  layer.ResolveMirror();
  // With 4 in the pose and 1 in the clip, the order of steps shows in the result: without the
  // first mirroring the blend would give 2.5 and the layer -2.5.
  rig.component.Pose()[1].translation.x = 4.0f;
  layer.Evaluate(0, false);
  // Mirrored before: -4; blended half with 1: -1.5; mirrored after: 1.5.
  EXPECT_FLOAT_EQ(rig.Bone(1).translation.x, 1.5f);
}

TEST(AnimBlendModes, EveryBuiltInModeAsOneTable) {
  struct Case {
    // Modes 6 and 7 differ in where the middle channel sits: at x -0.25 its 0.75 is the second
    // weight in mode 6 and the first in mode 7. Mode 9 gives the first channel what the two axes
    // leave over; at 0.8 and 0.6 they add up to 1.4, so nothing is left and both are divided by
    // 1.4.
    uint8_t mode;
    float x, y;
    std::vector<float> weights;
    uint32_t sync;
  } cases[] = {
      {0, 0.3f, 0.7f, {1}, 0},
      {2, 0.25f, 0.0f, {0.75f, 0.25f}, 2},
      {3, 0.5f, 0.5f, {0.25f, 0.25f, 0.5f}, 3},
      {4, 0.25f, 0.5f, {0.375f, 0.125f, 0.375f, 0.125f}, 4},
      {5, -0.5f, 0.5f, {0.25f, 0.25f, 0, 0.25f, 0.25f, 0}, 0},
      {5, 0.5f, 0.0f, {0, 0.5f, 0.5f, 0, 0, 0}, 0},
      {6, -0.25f, 0.0f, {0.25f, 0.75f, 0}, 0},
      {6, 0.25f, 0.0f, {0, 0.75f, 0.25f}, 0},
      {7, -0.25f, 0.0f, {0.75f, 0.25f, 0}, 0},
      {8, 0.4f, 0.0f, {0.6f, 0.4f}, 0},
      {9, 0.8f, 0.6f, {0, 0, 0.8f / 1.4f, 0, 0.6f / 1.4f}, 5},
      {9, -0.25f, 0.25f, {0.5f, 0.25f, 0, 0, 0.25f}, 5},
      {10, 0.5f, 0.75f, {0, 0, 0, 0, 0.25f, 0.25f, 0, 0.25f, 0.25f}, 0},
      {11, 0.25f, 0.5f, {0.25f, 0.25f, 0, 0.5f}, 0},
      {11, 1.5f, 0.25f, {0, 0, 0.75f, 0.25f}, 0},
      {15, 0.5f, 0.5f, {1}, 0},
  };
  for (const Case& c : cases) {
    const AnimBlendResult r = BlendModeWeights(c.mode, c.x, c.y);
    // Has to stop the test on a mismatch, because the loop below reads c.weights up to r.count.
    ASSERT_EQ(r.count, c.weights.size()) << "mode " << int(c.mode);
    EXPECT_EQ(r.syncCount, c.sync) << "mode " << int(c.mode);
    for (uint32_t i = 0; i < r.count; ++i) EXPECT_NEAR(r.weights[i], c.weights[i], 1e-6f) << "mode " << int(c.mode) << " w" << i;
  }
}

TEST(AnimBlendModes, SyncGivesTheWeightedAverageLengthAndLeavesRatesAloneWithoutOne) {
  test::LoadedClip longer(test::RampClip(58, kBones, 40, 0.0f));
  test::LoadedClip shorter(test::RampClip(59, kBones, 20, 0.0f));
  test::LayeredRig rig(kBones);
  AnimLayer& layer = rig.Layer();
  layer.SetChannelCount(2);
  layer.channels[0].SetAnim(longer.Clip(), -1, 0.0f, nullptr, nullptr);
  layer.channels[1].SetAnim(shorter.Clip(), -1, 0.0f, nullptr, nullptr);
  layer.blendMode = 2;
  // Half of 40 keys and half of 20 make an average of 30. Each channel's rate is its own length
  // over that average, so both clips get through in the same time.
  layer.SetBlendParameters(0.5f, 0.0f, 0.0f);
  layer.Evaluate(0, false);
  EXPECT_FLOAT_EQ(layer.channels[0].rate, 40.0f / 30.0f);
  EXPECT_FLOAT_EQ(layer.channels[1].rate, 20.0f / 30.0f);

  // Rates that no sync of these clips would give. With both channels cleared there is no length to
  // average, and a division by it must not reach the rates.
  layer.channels[0].rate = 0.5f;
  layer.channels[1].rate = 2.0f;
  layer.channels[0].Clear();
  layer.channels[1].Clear();
  layer.Evaluate(0, false);
  EXPECT_FLOAT_EQ(layer.channels[0].rate, 0.5f) << "no weighted length: rates unchanged";
  EXPECT_FLOAT_EQ(layer.channels[1].rate, 2.0f);
}

}  // namespace

namespace {

TEST(AnimLayerSampling, ExtraTracksReachTheDrawableUnlessTheLayerKeepsTheBoneFloats) {
  packer::AnimClipWriter writer = test::RampClip(63, kBones, 2, 0.0f);
  writer.extraTracks = {{3, 1, packer::ClipCurve::Full({2.0f, 4.0f})},      // custom vector 2, x
                        {-1, 2, packer::ClipCurve::Full({10.0f, 20.0f})}};  // bone 1, y
  test::LoadedClip clip(writer);
  for (bool keep : {false, true}) {
    // Declared ahead of the rig, which is given its address, so the hooks outlive the rig.
    test::FakeAnimHooks hooks;
    test::LayeredRig rig(kBones, 1, &hooks);
    rig.Layer().keepFloatTracks = keep;
    // Key 0.5 of both tracks: 2 and 4 give 3, 10 and 20 give 15. The shader value arrives either
    // way, the bone floats only when the layer does not keep them.
    PlayAt(rig, clip.Clip(), 150.0f, false);  // halfway from key 0 to key 1
    rig.Layer().Evaluate(0, false);
    ASSERT_EQ(hooks.shaderValues.size(), 1u);
    EXPECT_EQ(hooks.shaderValues[0].first, 2u);
    EXPECT_FLOAT_EQ(hooks.shaderValues[0].second.x, 3.0f);
    if (keep) {
      EXPECT_TRUE(hooks.boneFloats.empty());
    } else {
      ASSERT_EQ(hooks.boneFloats.size(), kBones);
      EXPECT_FLOAT_EQ(hooks.boneFloats[1].y, 15.0f);
      EXPECT_EQ(hooks.boneFloatMask, 2);
    }
  }
}

}  // namespace

namespace {

// What one evaluation of a layer reads besides the channel's time.
struct SamplingInputs {
  const AnimClip* clip;
  std::vector<BoneWeightRange> table;
  int32_t first;
  int32_t last;
  std::vector<AnimBoneIdPair> ids;
};

// Applies `inputs` to a rig whose layer may still hold what an earlier evaluation kept, then
// evaluates it over a pose of known bits.
void EvaluateWith(test::LayeredRig& rig, const SamplingInputs& inputs, std::vector<BoneWeightRange>& table) {
  AnimLayer& layer = rig.Layer();
  // Ids and clip are set again only when they differ. Doing it on every call could reset the layer
  // and hide a kept result that should have been renewed.
  if (rig.skeleton.ids.size() != inputs.ids.size() ||
      !std::equal(inputs.ids.begin(), inputs.ids.end(), rig.skeleton.ids.begin(),
                  [](const AnimBoneIdPair& a, const AnimBoneIdPair& b) { return a.id == b.id && a.bone == b.bone; })) {
    rig.skeleton.ids = inputs.ids;
    layer.SetSkeleton(&rig.skeleton);
  }
  // The longest table comes first, so later ones fit the same storage. A layer that noticed
  // changes by the table's address alone would miss them.
  table.assign(inputs.table.begin(), inputs.table.end());  // in place: the same address
  layer.boneWeights = table.data();
  AnimChannel& channel = *layer.GetChannel(0);
  if (channel.clip != inputs.clip) channel.SetAnim(inputs.clip, -1, 150.0f, nullptr, nullptr);
  // A failed ASSERT only leaves this helper; the calling test carries on with its comparison.
  ASSERT_TRUE(channel.SetBoneRange(inputs.first, inputs.last));
  for (uint32_t b = 0; b < rig.chain.segments.size(); ++b) {
    // The same 7s go into both rigs, so bones that an evaluation leaves alone compare equal and a
    // bone written by only one of them stands out.
    rig.component.Pose()[b] = {{7.0f, 7.0f, 7.0f, 7.0f}, {7.0f, 7.0f, 7.0f, 7.0f}, {7.0f, 7.0f, 7.0f, 7.0f}};
  }
  layer.Evaluate(0, false);
}

TEST(AnimLayerSampling, WhatSamplingKeepsBetweenFramesFollowsEveryInputThatChanges) {
  constexpr uint32_t kRigBones = 6;
  test::LoadedClip wide(test::RampClip(64, kRigBones, 3, 2.0f));
  test::LoadedClip narrow(test::RampClip(65, 3, 3, -1.0f));
  const BoneWeightRange end = {0.0f, kBoneRangeEnd, kBoneRangeEnd};
  // The first range covers bones 0 and 1 in full, the second bones 2 to 5 at half, and the end
  // entry closes the table.
  SamplingInputs inputs = {wide.Clip(), {{1.0f, 0, 1}, {0.5f, 2, 5}, end}, 0, 5, {}};
  struct Step {
    const char* change;
    std::function<void(SamplingInputs&)> apply;
  } steps[] = {
      {"nothing", [](SamplingInputs&) {}},
      {"a weight of the table", [](SamplingInputs& in) { in.table[1].weight = 1.0f; }},
      {"a range's last bone", [](SamplingInputs& in) { in.table[0].last = 3; }},
      {"a range's weight to -0", [](SamplingInputs& in) { in.table[0].weight = -0.0f; }},
      {"the channel's bones", [](SamplingInputs& in) { in.first = 1, in.last = 3; }},
      {"the animation", [&](SamplingInputs& in) { in.clip = narrow.Clip(); }},
      {"the skeleton's ids", [](SamplingInputs& in) { in.ids = {{0, 4}, {1, 1}, {2, 2}}; }},
      {"the range again", [](SamplingInputs& in) { in.first = 2, in.last = 5; }},
      {"the table's length", [&](SamplingInputs& in) { in.table = {{0.75f, 0, 5}, end}; }},
  };
  test::LayeredRig kept(kRigBones);
  std::vector<BoneWeightRange> keptTable;
  // Changes add up: each step edits the same inputs, so the kept rig carries its history along
  // while the fresh rig sees the current inputs for the first time.
  for (const Step& step : steps) {
    step.apply(inputs);
    EvaluateWith(kept, inputs, keptTable);
    test::LayeredRig fresh(kRigBones);
    std::vector<BoneWeightRange> freshTable;
    EvaluateWith(fresh, inputs, freshTable);
    // Compared bit for bit with no tolerance, so even a zero of the other sign counts, which
    // matters for the step that sets a weight to -0.
    EXPECT_EQ(memcmp(kept.component.Pose(), fresh.component.Pose(), kRigBones * sizeof(AnimBoneTransform)), 0)
        << "after changing " << step.change;
  }
}

}  // namespace
