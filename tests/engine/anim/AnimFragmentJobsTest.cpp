// The Fragment's frame decode on the animation jobs: queued on the frame's last sub-step,
// waited for and combined when the pose is built, and bit-equal to decoding inline.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/anim/graph/components/AnimFrameJobs.h"
#include "engine/anim/graph/AnimGraph.h"
#include "engine/anim/graph/IAnimGraphNode.h"
#include "engine/anim/graph/AnimGraphSet.h"
#include "engine/anim/graph/components/AnimatedComponent.h"
#include "engine/anim/graph/components/AnimatedComponentParts.h"
#include "engine/anim/nodes/poses/AnimFragmentNode.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/statics/Service.h"
#include "tests/engine/anim/AnimGraphTestSupport.h"
#include "tests/engine/anim/ClipTestSupport.h"
#include "tests/engine/core/jobs/JobTestSupport.h"

namespace {

constexpr uint32_t kFragmentBones = 24;
constexpr uint16_t kFragmentPose = 3;  // the state's output pin symbol

packer::AnimClipWriter LoopingClip(bool rootMotion) {
  packer::AnimClipWriter clip;
  clip.frameCount = 12;
  clip.rootMotion = rootMotion;
  clip.loopRootTranslation[2] = 1.5f;
  for (uint16_t c = 0; c < kFragmentBones; ++c) {
    const float s = 0.05f * c;
    std::vector<float> keys;
    for (uint32_t f = 0; f < clip.frameCount; ++f) keys.push_back(s + 0.1f * static_cast<float>(f % 5));
    clip.channels.push_back({c, 0x0071,
                             {packer::ClipCurve::Full(keys), packer::ClipCurve::Constant(s),
                              packer::ClipCurve::Full(keys, c % 2 != 0), packer::ClipCurve::Constant(1.0f)}});
  }
  return clip;
}

// The clip as entry 0 of every instance's animation list.
struct OneClipParts final : zyn::AnimatedComponentParts {
  explicit OneClipParts(const zyn::AnimClip* only) : clip(only) {}
  uint32_t Milliseconds() override { return 0; }
  float FrameTime() override { return 1.0f; }
  const zyn::AnimClip* GetClip(zyn::Instance*, uint16_t index) override { return index == 0 ? clip : nullptr; }
  zyn::EventTrack GetClipEvents(zyn::Instance*, uint16_t) override { return {}; }
  void ApplyExtraTracks(zyn::Instance*, const zyn::AnimExtraTrackArea&, uint32_t, bool) override {}
  void MarkTransformsChanged(zyn::Instance*) override {}
  bool TestCondition(zyn::Instance*, int32_t) override { return false; }
  zyn::AnimLevelInputs LevelInputs(zyn::Instance*) override { return {true, true, 0.0f}; }
  zyn::Instance* FindSourceInstance(zyn::Instance*, uint32_t) override { return nullptr; }
  void RunAnimationEventScript(zyn::Instance*, int32_t) override {}
  const zyn::AnimClip* clip;
};

packer::AnimNodeSource LoopingFragment() {
  zyn::FragmentData data = {};
  data.animation = 0;
  data.looping = 1;
  data.rate = 1.0f;
  packer::AnimNodeSource node;
  node.name = "walk";
  node.typeName = zyn::AnimFragmentNode::kTypeName;
  node.parameters.resize(sizeof data);
  std::memcpy(node.parameters.data(), &data, sizeof data);
  return node;
}

std::vector<zyn::SkeletonSegment> Chain() {
  std::vector<zyn::SkeletonSegment> bones(kFragmentBones);
  for (uint32_t b = 0; b < kFragmentBones; ++b) {
    bones[b] = {};
    bones[b].parent = static_cast<int32_t>(b) - 1;
    bones[b].pivot[1] = 1.0f;
    bones[b].pivot[2] = 0.01f * static_cast<float>(b);
  }
  return bones;
}

// One graph animated twice, decoding on the jobs and inline; each step goes to both.
struct JobsBesideInline {
  explicit JobsBesideInline(bool rootMotion)
      : clip(LoopingClip(rootMotion)),
        parts(&clip.Clip()),
        object({test::OneStateGraph(LoopingFragment(), kFragmentPose)}),
        bones(Chain()),
        onJobs(nullptr, zyn::Skeleton(bones.data(), kFragmentBones), &object.set),
        inlined(nullptr, zyn::Skeleton(bones.data(), kFragmentBones), &object.set) {
    onJobs.SetDecodeJobs(&jobs);
    onJobs.StartGraph(false);
    inlined.StartGraph(false);
    a[0].SetIdentity();
    b[0].SetIdentity();
  }
  ~JobsBesideInline() {
    jobs.WaitAll();
    onJobs.StopGraph();
    inlined.StopGraph();
  }
  void Advance(float dt) {
    onJobs.Advance(dt);
    inlined.Advance(dt);
  }
  void RaiseUpdateSerial() {
    onJobs.RaiseUpdateSerial();
    inlined.RaiseUpdateSerial();
  }
  /// Builds both poses; true when they are alike bit for bit.
  bool PosesAlike() {
    onJobs.BuildPose(a.data());
    inlined.BuildPose(b.data());
    return std::memcmp(a.data(), b.data(), sizeof(zyn::Matrix) * a.size()) == 0;
  }

  test::PlacedClip clip;
  OneClipParts parts;
  zyn::ScopedService<zyn::AnimatedComponentParts> use{zyn::AnimatedComponentPartsSlot(), parts};
  test::GraphObject object;
  const std::vector<zyn::SkeletonSegment> bones;
  zyn::AnimFrameJobs jobs{64 * 1024};
  zyn::AnimatedComponent onJobs;
  zyn::AnimatedComponent inlined;
  std::vector<zyn::Matrix> a = std::vector<zyn::Matrix>(kFragmentBones + 1);
  std::vector<zyn::Matrix> b = std::vector<zyn::Matrix>(kFragmentBones + 1);
};

TEST(AnimFragmentJobs, PosesDecodedOnTheJobsEqualInlineDecodingFrameAfterFrame) {
  for (bool rootMotion : {false, true}) {
    for (uint32_t workers : {0u, 2u}) {
      SCOPED_TRACE(::testing::Message() << workers << " workers, root motion " << rootMotion);
      jobtest::ScopedJobSystem system(jobtest::LogicalForWorkers(workers), workers == 0 ? "0" : nullptr);
      JobsBesideInline both(rootMotion);
      const uint32_t queuedBefore = both.jobs.DecompressJobs();
      const uint32_t takenBefore = zyn::AnimFragmentNode::JobPosesTaken();
      // 30 frames of 0.7: through several loops of the 12-frame clip.
      for (uint32_t frame = 0; frame < 30; ++frame) {
        both.Advance(0.7f);
        ASSERT_TRUE(both.PosesAlike()) << "frame " << frame;
        both.jobs.WaitAll();
        both.RaiseUpdateSerial();
      }
      EXPECT_EQ(both.jobs.DecompressJobs() - queuedBefore, 30u) << "one decode queued a frame";
      EXPECT_EQ(zyn::AnimFragmentNode::JobPosesTaken() - takenBefore, 30u) << "and its pose used";
    }
  }
}

TEST(AnimFragmentJobs, AResultFromAnEarlierFrameOrSerialIsNotUsed) {
  jobtest::ScopedJobSystem system(jobtest::LogicalForWorkers(2));
  JobsBesideInline both(false);
  const uint32_t takenBefore = zyn::AnimFragmentNode::JobPosesTaken();
  both.Advance(1.0f);
  both.jobs.WaitAll();  // the frame ended before the pose was built: its output memory is gone
  EXPECT_TRUE(both.PosesAlike()) << "decoded inline instead";
  EXPECT_EQ(zyn::AnimFragmentNode::JobPosesTaken(), takenBefore) << "a result of an ended frame is not used";
  both.Advance(1.0f);
  // A serial the decode was not asked at: the evaluation's own serial check asks again.
  both.RaiseUpdateSerial();
  EXPECT_TRUE(both.PosesAlike());
  both.jobs.WaitAll();
  both.RaiseUpdateSerial();
  both.Advance(1.0f);
  // A restart after the advance (a request handled then) moves the clip the decode was asked for.
  for (zyn::AnimatedComponent* animated : {&both.onJobs, &both.inlined})
    const_cast<zyn::AnimGraph*>(animated->Graph())->Root()->Start(animated->Context(), {}, 350.0f);
  EXPECT_TRUE(both.PosesAlike()) << "the restarted clip's pose";
}

// Without workers the frame's decode is still gathered when the pose is built: the evaluation
// takes it back and decodes inline, and a second build in the same frame does not then read the
// output the decode never wrote.
TEST(AnimFragmentJobs, APoseBuiltAgainAfterItsDecodeWasTakenBackIsDecodedInlineAgain) {
  jobtest::ScopedJobSystem system(jobtest::LogicalForWorkers(0), "0");
  JobsBesideInline both(false);
  const uint32_t withdrawnBefore = both.jobs.WithdrawnDecodes();
  both.Advance(1.0f);
  EXPECT_TRUE(both.PosesAlike());
  EXPECT_EQ(both.jobs.WithdrawnDecodes() - withdrawnBefore, 1u);
  EXPECT_TRUE(both.PosesAlike()) << "built again in the same frame";
  both.jobs.WaitAll();
}

TEST(AnimFragmentJobs, AChannelMapLeftWhileItsDecodeIsQueuedIsFreedOnlyAfterTheDecode) {
  jobtest::ScopedJobSystem system(jobtest::LogicalForWorkers(2));
  test::PlacedClip clip(LoopingClip(false));
  OneClipParts parts(&clip.Clip());
  zyn::ScopedService<zyn::AnimatedComponentParts> use(zyn::AnimatedComponentPartsSlot(), parts);
  test::GraphObject object({test::OneStateGraph(LoopingFragment(), kFragmentPose)});
  const std::vector<zyn::SkeletonSegment> bones = Chain();
  zyn::AnimFrameJobs jobs(64 * 1024);
  for (uint32_t round = 0; round < 20; ++round) {
    zyn::AnimatedComponent animated(nullptr, zyn::Skeleton(bones.data(), kFragmentBones), &object.set);
    animated.SetDecodeJobs(&jobs);
    animated.StartGraph(false);
    animated.Advance(1.0f);  // queues the decode, which reads the Fragment's channel map
    animated.StopGraph();    // the Fragment goes while the decode may still run
    if (round % 2 == 0) animated.Advance(1.0f);  // frees what was handed over, after the decode
    jobs.WaitAll();
  }
}

// A frame as the game stages it for many instances: every instance advanced (its decodes
// queued), then every pose built with its matrices on the jobs, then the frame's wait. Returns
// each frame's matrices of every instance, one instance after another; with no workers nothing
// goes to the jobs at all.
std::vector<std::vector<zyn::Matrix>> ManyInstanceFrames(uint32_t workers, uint32_t* posesTaken) {
  constexpr uint32_t kInstances = 40;
  constexpr uint32_t kFrames = 12;
  constexpr uint32_t kSlots = kFragmentBones + 1;
  jobtest::ScopedJobSystem system(jobtest::LogicalForWorkers(workers), workers == 0 ? "0" : nullptr);
  test::PlacedClip clip(LoopingClip(true));
  OneClipParts parts(&clip.Clip());
  zyn::ScopedService<zyn::AnimatedComponentParts> use(zyn::AnimatedComponentPartsSlot(), parts);
  test::GraphObject object({test::OneStateGraph(LoopingFragment(), kFragmentPose)});
  const std::vector<zyn::SkeletonSegment> bones = Chain();
  zyn::AnimFrameJobs jobs(1024 * 1024);
  zyn::AnimFrameJobs* frameJobs = workers != 0 ? &jobs : nullptr;
  std::vector<std::unique_ptr<zyn::AnimatedComponent>> animated;
  for (uint32_t i = 0; i < kInstances; ++i) {
    animated.push_back(
        std::make_unique<zyn::AnimatedComponent>(nullptr, zyn::Skeleton(bones.data(), kFragmentBones), &object.set));
    animated.back()->StartGraph(false);
    animated.back()->Advance(0.37f * static_cast<float>(i));  // spread over the clip
    animated.back()->SetDecodeJobs(frameJobs);
  }
  const uint32_t takenBefore = zyn::AnimFragmentNode::JobPosesTaken();
  std::vector<std::vector<zyn::Matrix>> frames;
  for (uint32_t frame = 0; frame < kFrames; ++frame) {
    for (auto& component : animated) component->Advance(0.7f);
    std::vector<zyn::Matrix> matrices(kInstances * kSlots);
    for (uint32_t i = 0; i < kInstances; ++i) {
      matrices[i * kSlots].SetIdentity();
      animated[i]->BuildPose(&matrices[i * kSlots], frameJobs);
    }
    jobs.WaitAll();
    for (auto& component : animated) component->RaiseUpdateSerial();
    frames.push_back(std::move(matrices));
  }
  *posesTaken = zyn::AnimFragmentNode::JobPosesTaken() - takenBefore;
  for (auto& component : animated) component->StopGraph();
  return frames;
}

TEST(AnimFragmentJobs, ManyInstancesPoseTheSameBitsAtZeroAndFourWorkers) {
  uint32_t takenInline = 0, takenOnWorkers = 0;
  const std::vector<std::vector<zyn::Matrix>> inlined = ManyInstanceFrames(0, &takenInline);
  const std::vector<std::vector<zyn::Matrix>> onWorkers = ManyInstanceFrames(4, &takenOnWorkers);
  EXPECT_EQ(takenInline, 0u);
  EXPECT_EQ(takenOnWorkers, 40u * 12u) << "every pose from its decode on the workers";
  ASSERT_EQ(inlined.size(), onWorkers.size());
  for (size_t frame = 0; frame < inlined.size(); ++frame) {
    ASSERT_EQ(inlined[frame].size(), onWorkers[frame].size());
    EXPECT_EQ(std::memcmp(inlined[frame].data(), onWorkers[frame].data(), inlined[frame].size() * sizeof(zyn::Matrix)),
              0)
        << "frame " << frame;
  }
}

}  // namespace
