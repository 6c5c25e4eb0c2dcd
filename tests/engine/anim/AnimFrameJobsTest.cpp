#include "engine/anim/graph/components/AnimFrameJobs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "engine/anim/graph/pose/PoseSlot.h"
#include "engine/anim/ik/IKComponentJob.h"
#include "tests/engine/anim/ClipTestSupport.h"
#include "tests/engine/anim/IKTestSupport.h"
#include "tests/engine/core/jobs/JobTestSupport.h"

namespace {

using packer::ClipCurve;

constexpr uint32_t kBones = 20;

packer::AnimClipWriter WalkingClip() {
  packer::AnimClipWriter clip;
  clip.frameCount = 8;
  for (uint16_t c = 0; c < kBones; ++c) {
    const float s = 0.1f * c;
    clip.channels.push_back({c, 0x0071,
                             {ClipCurve::Full({s, s + 0.2f, s + 0.5f, s + 0.1f, s, -s, 0.3f, 0.2f}, c % 2 != 0),
                              ClipCurve::Variable({s, 1.0f, -0.5f}, {3, 4}), ClipCurve::Constant(s),
                              ClipCurve::Full({0, 1, 2, 3, 4, 5, 6, 7})}});
  }
  clip.extraTracks = {{1, 2, ClipCurve::Full({0, 1, 2, 3, 4, 5, 6, 7})}, {-3, 1, ClipCurve::Constant(2.0f)}};
  return clip;
}

struct Skeleton {
  std::vector<zyn::SkeletonSegment> bones = std::vector<zyn::SkeletonSegment>(kBones);
  std::vector<uint16_t> map = std::vector<uint16_t>(kBones);
  Skeleton() {
    for (uint32_t i = 0; i < kBones; ++i) {
      bones[i] = {};
      const float pivot[4] = {0.0f, 1.0f, 0.1f * i, 0.0f};
      std::copy(pivot, pivot + 4, bones[i].pivot);
      bones[i].parent = static_cast<int32_t>(i) - 1;
      map[i] = static_cast<uint16_t>(kBones - 1 - i);
    }
  }
};

// Same bits in the pose and in every written field of the extra tracks (padding aside).
bool SameOutput(const zyn::AnimDecompressOutput& a, const zyn::AnimDecompressOutput& b) {
  return memcmp(a.pose, b.pose, kBones * sizeof(zyn::AnimBoneTransform)) == 0 &&
         memcmp(a.extras->custom, b.extras->custom, sizeof a.extras->custom) == 0 &&
         a.extras->customMask == b.extras->customMask && a.extras->boneMask == b.extras->boneMask &&
         memcmp(a.extras->Bones(), b.extras->Bones(), kBones * sizeof(zyn::Vector4)) == 0;
}

class AnimFrameJobsTest : public ::testing::TestWithParam<uint32_t> {};

TEST_P(AnimFrameJobsTest, JobResultsEqualInlineDecodingBitForBit) {
  jobtest::ScopedJobSystem system(jobtest::LogicalForWorkers(GetParam()), GetParam() == 0 ? "0" : nullptr);
  test::PlacedClip placed(WalkingClip());
  ASSERT_EQ(zyn::CheckAnimClip(&placed.Clip(), placed.Size()), zyn::AnimClipCheck::kGood);
  Skeleton skeleton;
  zyn::AnimFrameJobs jobs(64 * 1024);
  zyn::AnimPendingJobs pending;
  constexpr int kRequests = 16;
  zyn::AnimDecompressOutput outputs[kRequests];
  for (int i = 0; i < kRequests; ++i) {
    const auto request = test::MakeRequest(placed.Clip(), kBones, i % 8, 0.125f * (i % 5), zyn::kAnimRequestLoop);
    // Odd requests are filled where the job reads them, even ones copied there.
    zyn::AnimDecompressRequest* inPlace = i % 2 != 0 ? jobs.TakeRequest() : nullptr;
    if (inPlace != nullptr) *inPlace = request;
    outputs[i] = jobs.SubmitDecompress(&pending, inPlace != nullptr ? *inPlace : request, skeleton.map.data(),
                                       skeleton.bones.data());
    ASSERT_NE(outputs[i].pose, nullptr);
  }
  jobs.WaitForPending(pending);
  for (int i = 0; i < kRequests; ++i) {
    const auto request = test::MakeRequest(placed.Clip(), kBones, i % 8, 0.125f * (i % 5), zyn::kAnimRequestLoop);
    alignas(16) uint8_t expected[kBones * sizeof(zyn::AnimBoneTransform) + zyn::AnimExtraTrackArea::SizeFor(kBones)];
    auto* pose = reinterpret_cast<zyn::AnimBoneTransform*>(expected);
    auto* extras = reinterpret_cast<zyn::AnimExtraTrackArea*>(pose + kBones);
    zyn::DecodeClipFrame(request, skeleton.map.data(), skeleton.bones.data(), pose, extras, nullptr, nullptr);
    EXPECT_TRUE(SameOutput(outputs[i], {pose, extras, nullptr})) << "request " << i;
  }

  std::vector<zyn::AnimBoneTransform> pose(outputs[3].pose, outputs[3].pose + kBones);
  std::vector<zyn::Matrix> viaJob(kBones + 1), inlineBuilt(kBones + 1);
  viaJob[0] = inlineBuilt[0] = zyn::Matrix{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {5, 6, 7, 1}}};
  EXPECT_TRUE(jobs.SubmitBuildTransforms(kBones, pose.data(), skeleton.bones.data(), viaJob.data()));
  pose.assign(kBones, zyn::AnimBoneTransform{});   // the job works on its own copy
  jobs.WaitAll();
  EXPECT_EQ(jobs.Arena().Used(), 0u);
  std::vector<zyn::AnimBoneTransform> again(outputs[3].pose, outputs[3].pose + kBones);
  zyn::BuildBoneMatrices(kBones, again.data(), skeleton.bones.data(), inlineBuilt.data());
  EXPECT_EQ(memcmp(viaJob.data(), inlineBuilt.data(), viaJob.size() * sizeof(zyn::Matrix)), 0);
}

// Decodes and matrix builds go to the workers in batches: a wait for decodes still gathered
// (a batch not yet full) hands them over instead of waiting for ever, each counter is counted
// off by its own decodes, and a frame of any size ends with every item done.
TEST_P(AnimFrameJobsTest, BatchedItemsOfEveryCountAreDoneAndWaitedForOneByOne) {
  jobtest::ScopedJobSystem system(jobtest::LogicalForWorkers(GetParam()), GetParam() == 0 ? "0" : nullptr);
  test::PlacedClip placed(WalkingClip());
  Skeleton skeleton;
  constexpr uint32_t kBatch = zyn::AnimFrameJobs::kDecodesPerJob;
  zyn::AnimFrameJobs jobs(256 * 1024);
  // Both kinds' batches are no longer than the decodes': these counts end on a partial and on a
  // full batch of each.
  static_assert(zyn::AnimFrameJobs::kMatrixBuildsPerJob <= kBatch);
  for (const uint32_t count : {1u, kBatch - 1, kBatch, kBatch + 1, 2 * kBatch + 3}) {
    SCOPED_TRACE(count);
    // One counter per item: waiting for one item must not wait for its batch's neighbours.
    std::vector<zyn::AnimPendingJobs> pending(count);
    std::vector<zyn::AnimDecompressOutput> outputs(count);
    auto requestFor = [&](uint32_t i) {
      return test::MakeRequest(placed.Clip(), kBones, static_cast<int32_t>(i % 8), 0.25f, zyn::kAnimRequestLoop);
    };
    for (uint32_t i = 0; i < count; ++i) {
      outputs[i] = jobs.SubmitDecompress(&pending[i], requestFor(i), skeleton.map.data(), skeleton.bones.data());
      ASSERT_NE(outputs[i].pose, nullptr);
    }
    for (uint32_t i = count; i-- > 0;) {  // the last, still gathered, first
      jobs.WaitForPending(pending[i]);
      EXPECT_TRUE(pending[i].Idle());
      alignas(16) uint8_t expected[kBones * sizeof(zyn::AnimBoneTransform) + zyn::AnimExtraTrackArea::SizeFor(kBones)];
      auto* pose = reinterpret_cast<zyn::AnimBoneTransform*>(expected);
      auto* extras = reinterpret_cast<zyn::AnimExtraTrackArea*>(pose + kBones);
      zyn::DecodeClipFrame(requestFor(i), skeleton.map.data(), skeleton.bones.data(), pose, extras, nullptr, nullptr);
      EXPECT_TRUE(SameOutput(outputs[i], {pose, extras, nullptr})) << "decode " << i;
    }

    std::vector<std::vector<zyn::Matrix>> viaJobs(count, std::vector<zyn::Matrix>(kBones + 1));
    for (uint32_t i = 0; i < count; ++i) {
      viaJobs[i][0].SetIdentity();
      EXPECT_TRUE(jobs.SubmitBuildTransforms(kBones, outputs[i].pose, skeleton.bones.data(), viaJobs[i].data()));
    }
    jobs.WaitAll();
    for (uint32_t i = 0; i < count; ++i) {
      std::vector<zyn::Matrix> inlineBuilt(kBones + 1);
      inlineBuilt[0].SetIdentity();
      alignas(16) uint8_t decoded[kBones * sizeof(zyn::AnimBoneTransform) + zyn::AnimExtraTrackArea::SizeFor(kBones)];
      auto* pose = reinterpret_cast<zyn::AnimBoneTransform*>(decoded);
      zyn::DecodeClipFrame(requestFor(i), skeleton.map.data(), skeleton.bones.data(), pose,
                           reinterpret_cast<zyn::AnimExtraTrackArea*>(pose + kBones), nullptr, nullptr);
      zyn::BuildBoneMatrices(kBones, pose, skeleton.bones.data(), inlineBuilt.data());
      EXPECT_EQ(memcmp(viaJobs[i].data(), inlineBuilt.data(), inlineBuilt.size() * sizeof(zyn::Matrix)), 0)
          << "matrices " << i;
    }
    EXPECT_EQ(jobs.Arena().Used(), 0u);
  }
}

// A pose handed to its matrix job is copied first, so the caller may change it at once.
TEST_P(AnimFrameJobsTest, APoseHandedToItsMatrixJobIsCopiedSoTheCallerMayChangeIt) {
  jobtest::ScopedJobSystem system(jobtest::LogicalForWorkers(GetParam()), GetParam() == 0 ? "0" : nullptr);
  Skeleton skeleton;
  zyn::AnimFrameJobs jobs(64 * 1024);
  const zyn::AnimBoneTransform bent = {{0.1f, 0.2f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f, 1.0f}};
  std::vector<zyn::AnimBoneTransform> pose(kBones, bent);
  const uint32_t poseBytes = kBones * sizeof(zyn::AnimBoneTransform);
  std::vector<zyn::Matrix> built(kBones + 1), expected(kBones + 1);
  for (auto* m : {&built, &expected}) (*m)[0].SetIdentity();
  zyn::BuildBoneMatrices(kBones, pose.data(), skeleton.bones.data(), expected.data());
  const uint32_t used = jobs.Arena().Used();
  EXPECT_TRUE(jobs.SubmitBuildTransforms(kBones, pose.data(), skeleton.bones.data(), built.data()));
  EXPECT_GE(jobs.Arena().Used() - used, poseBytes) << "a copy of the pose";
  pose.assign(kBones, zyn::AnimBoneTransform{});
  jobs.WaitAll();
  EXPECT_EQ(memcmp(built.data(), expected.data(), expected.size() * sizeof(zyn::Matrix)), 0);
}

INSTANTIATE_TEST_SUITE_P(Workers, AnimFrameJobsTest, ::testing::Values(0u, 2u));

// Holds a worker until opened, or gives up after a while so that a faulty wait fails the test
// instead of hanging it.
struct TimedGate {
  static constexpr uint32_t kGiveUpMs = 10000;
  platform::Event open{platform::EventReset::Manual};
  std::atomic<bool> entered{false};
  void Run() {
    entered.store(true);
    open.Wait(kGiveUpMs);
  }
};

// Holds `count` workers in gates until they are let go, so the test's own thread decides what
// runs where; they are let go at the latest when this goes.
class HeldWorkers {
 public:
  static constexpr uint32_t kMostWorkers = 2;
  explicit HeldWorkers(uint32_t count) : count_(count) {
    for (uint32_t i = 0; i < count_; ++i) busy_.AddJob(jobtest::MakeJob(&gates_[i]));
    for (uint32_t i = 0; i < count_; ++i) {
      while (!gates_[i].entered.load()) {
      }
    }
  }
  ~HeldWorkers() { LetGo(); }
  HeldWorkers(const HeldWorkers&) = delete;
  HeldWorkers& operator=(const HeldWorkers&) = delete;
  /// Opens the gates and waits until every held worker has left its gate.
  void LetGo() {
    for (uint32_t i = 0; i < count_; ++i) gates_[i].open.Signal();
    busy_.WaitAll();
  }
  TimedGate& Gate(uint32_t i) { return gates_[i]; }

 private:
  uint32_t count_;
  TimedGate gates_[kMostWorkers];
  zyn::JobChain busy_{{.ring = 0, .help = 0}, true};
};

// With every worker held elsewhere, a wait runs the awaited decode here, with the ones queued
// before it near the reads, and leaves the later ones to the workers.
TEST(AnimFrameJobsHelpTest, AWaitRunsTheDecodesNoWorkerTookOn) {
  constexpr uint32_t kWorkers = 2;
  jobtest::ScopedJobSystem system(jobtest::LogicalForWorkers(kWorkers));
  test::PlacedClip placed(WalkingClip());
  Skeleton skeleton;
  HeldWorkers held(kWorkers);
  zyn::AnimFrameJobs jobs(64 * 1024);
  constexpr uint32_t kDecodes = 3;
  zyn::AnimPendingJobs pending[kDecodes];
  zyn::AnimDecompressOutput outputs[kDecodes];
  auto requestFor = [&](uint32_t i) { return test::MakeRequest(placed.Clip(), kBones, static_cast<int32_t>(i + 2), 0.5f); };
  for (uint32_t i = 0; i < kDecodes; ++i) {
    outputs[i] = jobs.SubmitDecompress(&pending[i], requestFor(i), skeleton.map.data(), skeleton.bones.data());
    ASSERT_NE(outputs[i].pose, nullptr);
  }
  jobs.PrefetchAhead();  // the reads reach the second decode
  jobs.PrefetchAhead();
  jobs.WaitForPending(pending[1]);
  EXPECT_TRUE(pending[0].Idle()) << "queued before the awaited one: run too";
  EXPECT_TRUE(pending[1].Idle());
  EXPECT_FALSE(pending[2].Idle()) << "after it: left to the workers";
  alignas(16) uint8_t expected[kBones * sizeof(zyn::AnimBoneTransform) + zyn::AnimExtraTrackArea::SizeFor(kBones)];
  auto* pose = reinterpret_cast<zyn::AnimBoneTransform*>(expected);
  auto* extras = reinterpret_cast<zyn::AnimExtraTrackArea*>(pose + kBones);
  zyn::DecodeClipFrame(requestFor(1), skeleton.map.data(), skeleton.bones.data(), pose, extras, nullptr, nullptr);
  EXPECT_TRUE(SameOutput(outputs[1], {pose, extras, nullptr}));
  held.LetGo();
  jobs.WaitForPending(pending[2]);
  EXPECT_TRUE(pending[2].Idle());
  jobs.WaitAll();
}

// A decode no worker has begun is taken back: its count drops at once, no thread decodes it
// later, and one already run cannot be taken back.
TEST(AnimFrameJobsHelpTest, AWithdrawnDecodeIsCountedOffAndNeverRun) {
  constexpr uint32_t kWorkers = 2;
  jobtest::ScopedJobSystem system(jobtest::LogicalForWorkers(kWorkers));
  test::PlacedClip placed(WalkingClip());
  Skeleton skeleton;
  HeldWorkers held(kWorkers);
  zyn::AnimFrameJobs jobs(64 * 1024);
  constexpr uint32_t kDecodes = 2;
  zyn::AnimPendingJobs pending[kDecodes];
  zyn::AnimDecompressOutput outputs[kDecodes];
  for (uint32_t i = 0; i < kDecodes; ++i) {
    const auto request = test::MakeRequest(placed.Clip(), kBones, static_cast<int32_t>(i + 2), 0.5f);
    outputs[i] = jobs.SubmitDecompress(&pending[i], request, skeleton.map.data(), skeleton.bones.data());
    ASSERT_NE(outputs[i].pose, nullptr);
  }
  constexpr uint8_t kUnwritten = 0xA5;
  memset(outputs[0].pose, kUnwritten, kBones * sizeof(zyn::AnimBoneTransform));
  jobs.Flush();
  ASSERT_TRUE(jobs.Withdraw(outputs[0]));
  EXPECT_TRUE(pending[0].Idle());
  EXPECT_FALSE(jobs.Withdraw(outputs[0])) << "taken back once";
  jobs.PrefetchAhead();
  jobs.PrefetchAhead();
  jobs.WaitForPending(pending[1]);  // runs it here, the workers being held
  EXPECT_FALSE(jobs.Withdraw(outputs[1])) << "already decoded";
  EXPECT_EQ(jobs.WithdrawnDecodes(), 1u);
  held.LetGo();
  const auto* bytes = reinterpret_cast<const uint8_t*>(outputs[0].pose);
  jobs.WaitAll();  // the workers reach the batch, and pass the withdrawn decode by
  EXPECT_TRUE(std::all_of(bytes, bytes + kBones * sizeof(zyn::AnimBoneTransform),
                          [](uint8_t byte) { return byte == kUnwritten; }))
      << "no thread decoded it";
}

// A wait for a decode far from the reads (left to the worker) that the worker is slow to reach
// stops spinning and sleeps, and the worker's finish wakes it.
TEST(AnimFrameJobsHelpTest, AWaitOutlastingTheSpinSleepsUntilTheDecodeFinishes) {
  jobtest::ScopedJobSystem system(jobtest::LogicalForWorkers(1));
  test::PlacedClip placed(WalkingClip());
  Skeleton skeleton;
  HeldWorkers held(1);
  TimedGate& gate = held.Gate(0);
  zyn::AnimFrameJobs jobs(256 * 1024);
  // More decodes than the wait looks at around the (unread) outputs: the last is the worker's.
  constexpr uint32_t kDecodes = 40;
  std::vector<zyn::AnimPendingJobs> pending(kDecodes);
  for (uint32_t i = 0; i < kDecodes; ++i) {
    const auto request = test::MakeRequest(placed.Clip(), kBones, static_cast<int32_t>(i % 8), 0.5f);
    ASSERT_NE(jobs.SubmitDecompress(&pending[i], request, skeleton.map.data(), skeleton.bones.data()).pose, nullptr);
  }
  std::thread opener([&gate] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // well past the spin
    gate.open.Signal();
  });
  jobs.WaitForPending(pending[kDecodes - 1]);
  EXPECT_TRUE(pending[kDecodes - 1].Idle());
  opener.join();
  jobs.WaitAll();
  held.LetGo();
  for (const zyn::AnimPendingJobs& each : pending) EXPECT_TRUE(each.Idle());
}

TEST(AnimFrameArenaTest, AFullArenaRefusesAndTheCallerDecodesInline) {
  jobtest::ScopedJobSystem system(1, "0");
  test::PlacedClip placed(WalkingClip());
  Skeleton skeleton;
  zyn::AnimFrameJobs jobs(sizeof(zyn::AnimDecompressRequest) + 64);
  zyn::AnimPendingJobs pending;
  const auto request = test::MakeRequest(placed.Clip(), kBones, 1, 0.5f);
  EXPECT_EQ(jobs.SubmitDecompress(&pending, request, skeleton.map.data(), skeleton.bones.data()).pose, nullptr);
  EXPECT_TRUE(pending.Idle());
  // A request filled in the frame's memory is refused alike when its output does not fit.
  zyn::AnimFrameJobs inPlaceJobs(sizeof(zyn::AnimDecompressRequest) + 64);
  zyn::AnimDecompressRequest* inPlace = inPlaceJobs.TakeRequest();
  ASSERT_NE(inPlace, nullptr);
  *inPlace = request;
  EXPECT_EQ(inPlaceJobs.SubmitDecompress(&pending, *inPlace, skeleton.map.data(), skeleton.bones.data()).pose, nullptr);
  EXPECT_TRUE(pending.Idle());
  EXPECT_EQ(inPlaceJobs.TakeRequest(), nullptr) << "the arena is used up";
  std::vector<zyn::Matrix> matrices(kBones + 1);
  matrices[0].SetIdentity();
  std::vector<zyn::AnimBoneTransform> pose(kBones, zyn::AnimBoneTransform{{0, 0, 0, 0}, {1, 0, 0, 0}, {1, 1, 1, 1}});
  EXPECT_FALSE(jobs.SubmitBuildTransforms(kBones, pose.data(), skeleton.bones.data(), matrices.data()));
  EXPECT_FLOAT_EQ(matrices[kBones].m[3][0], static_cast<float>(kBones)) << "built at once";
}

// The two ends are taken toward each other, aligned, never overlapping, and refuse once they
// would meet; a reset frees both.
TEST(AnimFrameArenaTest, FrontAndBackTakesShareTheCapacityWithoutOverlap) {
  constexpr uint32_t kCapacity = 1000;
  zyn::AnimFrameArena arena(kCapacity);
  auto* front = static_cast<uint8_t*>(arena.Take(100));
  auto* back = static_cast<uint8_t*>(arena.TakeBack(200));
  ASSERT_NE(front, nullptr);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(back) % 16, 0u);
  EXPECT_GE(back, front + 100);
  EXPECT_TRUE(arena.Holds(front, 100));
  EXPECT_TRUE(arena.Holds(back, 200));
  EXPECT_FALSE(arena.Holds(front + 100, 16)) << "the gap between the ends";
  EXPECT_FALSE(arena.Holds(back, kCapacity));
  auto* second = static_cast<uint8_t*>(arena.TakeBack(100));
  ASSERT_NE(second, nullptr);
  EXPECT_LE(second + 100, back);
  const uint32_t left = kCapacity - arena.Used();
  EXPECT_EQ(arena.Take(left + 1), nullptr);
  EXPECT_EQ(arena.TakeBack(left + 1), nullptr);
  auto* middle = static_cast<uint8_t*>(arena.Take(left - 32));
  ASSERT_NE(middle, nullptr);
  EXPECT_LE(middle + left - 32, second);
  EXPECT_EQ(arena.TakeBack(48), nullptr) << "the back would run into the front";
  arena.Reset();
  EXPECT_EQ(arena.Used(), 0u);
  EXPECT_EQ(arena.Take(kCapacity - 32), front) << "reset frees both ends";
}

}  // namespace

namespace {

TEST_P(AnimFrameJobsTest, IKJobsSolveLikeTheInlineSolver) {
  jobtest::ScopedJobSystem system(jobtest::LogicalForWorkers(GetParam()), GetParam() == 0 ? "0" : nullptr);
  constexpr int kLegs = 8;
  std::vector<std::unique_ptr<test::Leg>> viaJobs, inlineSolved;
  zyn::JobChain chain;
  for (int i = 0; i < kLegs; ++i) {
    for (auto* legs : {&viaJobs, &inlineSolved}) {
      legs->push_back(std::make_unique<test::Leg>());
      legs->back()->chains[0].targetPosition = {0.1f * i, -1.5f, 0.2f, 0.0f};
      legs->back()->chains[0].solverKind = i % 2 == 0 ? zyn::kIKSolverCcd : zyn::kIKSolverCcdTwoBone;
    }
    zyn::SubmitIKJob(&chain, &viaJobs.back()->data);
    zyn::SolveIK(&inlineSolved.back()->data);
  }
  chain.WaitAll();
  for (int i = 0; i < kLegs; ++i) {
    EXPECT_EQ(memcmp(viaJobs[i]->bones.data(), inlineSolved[i]->bones.data(), 4 * sizeof(zyn::IKBone)), 0) << i;
    EXPECT_EQ(viaJobs[i]->chains[0].distance, inlineSolved[i]->chains[0].distance) << i;
  }
}

}  // namespace
