// Animation clips and jobs against references in the same run:
// - decoding 60- and 120-bone clips (f32 rotation keys, s16 translation keys, a variable-rate
//   and a constant component a bone) beside a plain f32-key sampler and an Eigen Quaternionf nlerp;
// - bone matrices of a pose beside an Eigen Affine3f chain;
// - 50 IK solves of a three-joint leg (4 iterations) beside a plain CCD on Eigen;
// - bone matrices of 200 60-bone instances on the job workers beside one thread.

#include <benchmark/benchmark.h>

#include <Eigen/Dense>
#include <Eigen/Geometry>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench/jobs/MaxBenchWorkers.h"
#include "engine/anim/graph/clips/AnimClipDecode.h"
#include "engine/anim/graph/clips/AnimClipDecodeTable.h"
#include "engine/anim/graph/components/AnimFrameJobs.h"
#include "engine/anim/graph/pose/BoneMatrices.h"
#include "engine/anim/ik/IKRecords.h"
#include "engine/core/jobs/JobSystem.h"
#include "engine/core/memory/MemorySystem.h"
#include "tools/packer/anim/AnimClipWriter.h"

namespace {

constexpr int kFrames = 30;
constexpr int kIKSolves = 50;
constexpr int kInstances = 200;
constexpr uint32_t kInstanceBones = 60;

// Values stay within 0.3 of zero, so lanes 0 to 2, read as a rotation vector, turn a bone by at
// most 0.3 * sqrt(3), about 0.52 radians. The engine clip, both reference samplers and the sample
// pose draw their keys from here, which keeps their inputs alike.
float KeyAt(uint32_t bone, int frame, int lane) {
  return 0.3f * std::sin(0.1f * static_cast<float>(frame) + 0.7f * static_cast<float>(bone) + static_cast<float>(lane));
}

// A bone's parent is the one before it, and the root's parent is -1. Parents thus come before
// their children, so a single forward pass can build the world matrices.
std::vector<zyn::SkeletonSegment> Chain(uint32_t count) {
  std::vector<zyn::SkeletonSegment> bones(count);
  for (uint32_t i = 0; i < count; ++i) {
    bones[i] = {};
    bones[i].pivot[1] = 0.1f;
    bones[i].parent = static_cast<int32_t>(i) - 1;
  }
  return bones;
}

// A clip of `bones` channels placed in game-heap memory, with its decode table kept as a loaded
// clip's is.
struct BenchClip {
  explicit BenchClip(uint32_t bones) {
    packer::AnimClipWriter writer;
    writer.frameCount = kFrames;
    // The id is the bone count and also the key under which the decode table is registered below.
    // The destructor forgets the table by the id stored in the clip, so the two must stay equal.
    writer.animationId = static_cast<uint16_t>(bones);
    for (uint32_t b = 0; b < bones; ++b) {
      std::vector<packer::ClipCurve> curves;
      for (int lane = 0; lane < 6; ++lane) {
        std::vector<float> keys(kFrames);
        for (int f = 0; f < kFrames; ++f) keys[f] = KeyAt(b, f, lane);
        // Lanes 0 to 2 are the rotation and stay f32; the flag turns on for lanes 3 to 5, the
        // translation, which are stored as s16.
        curves.push_back(packer::ClipCurve::Full(keys, lane >= 3));
      }
      // Three keys and two numbers that add up to 29, the index of the last of the 30 frames; look
      // at them again when kFrames changes.
      curves.push_back(packer::ClipCurve::Variable({1.0f, 0.5f, -0.5f}, {10, 19}));
      curves.push_back(packer::ClipCurve::Constant(1.0f));
      writer.channels.push_back({static_cast<uint16_t>(b), 0x0377, curves});
    }
    const std::vector<uint8_t> bytes = writer.Write();
    memory = static_cast<uint8_t*>(zyn::GameHeap().Alloc(bytes.size(), zyn::kMemMisc));
    memcpy(memory, bytes.data(), bytes.size());
    // The block's address is handed over as 32 bits, so the clip has to lie below 4 GiB. That is
    // why the bytes are copied from the writer's vector into the game heap before they are placed.
    packer::PlaceAnimClip(memory, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(memory)));
    map.resize(bones);
    // Channel b drives bone b, matching the order in which the channels were written.
    for (uint32_t b = 0; b < bones; ++b) map[b] = static_cast<uint16_t>(b);
    zyn::RegisterClipDecodeTable(bones, Clip());
  }
  ~BenchClip() {
    // This must come before the free: the id is read out of the clip's own memory, and the table
    // would otherwise outlive the clip it was made for.
    zyn::ForgetClipDecodeTable(Clip().animationId);
    zyn::GameHeap().Free(memory);
  }
  const zyn::AnimClip& Clip() const { return *reinterpret_cast<const zyn::AnimClip*>(memory); }
  uint8_t* memory;
  std::vector<uint16_t> map;
};

zyn::AnimDecompressRequest Request(const zyn::AnimClip& clip, uint32_t bones, int frame) {
  zyn::AnimDecompressRequest request = {};
  request.boneCount = bones;
  request.flags = zyn::kAnimRequestLoop;
  request.clip = &clip;
  request.weight = 1.0f;
  request.frame = frame;
  // Halfway between two keys, the same point at which the reference samplers blend, so that a
  // decode has to interpolate and cannot just copy a key.
  request.fraction = 0.5f;
  zyn::CopyBoneWeightRanges(request.ranges, nullptr);
  zyn::SetAllBones(request.drawableBones);
  return request;
}

// The request is made once, as the plain sampler's inputs are; each decode moves its frame.
void BM_DecodeEngine(benchmark::State& state) {
  const uint32_t n = static_cast<uint32_t>(state.range(0));
  BenchClip clip(n);
  const auto bones = Chain(n);
  std::vector<zyn::AnimBoneTransform> pose(n);
  zyn::AnimDecompressRequest request = Request(clip.Clip(), n, 0);
  for (auto _ : state) {
    zyn::DecodeClipFrame(request, clip.map.data(), bones.data(), pose.data(), nullptr, nullptr, nullptr);
    benchmark::DoNotOptimize(pose.data());
    // The frame runs from 0 to 29 and back to 0. At 29 the half step lies beyond the last key,
    // which is where the request's loop flag matters; the reference samplers stop at the pair 28
    // and 29 instead.
    request.frame = (request.frame + 1) % kFrames;
  }
}

// An upper-body layer: the request weighs only the last quarter of the bones, so three quarters
// of the channels are passed over.
void BM_DecodeEngineQuarterLayer(benchmark::State& state) {
  const uint32_t n = static_cast<uint32_t>(state.range(0));
  BenchClip clip(n);
  const auto bones = Chain(n);
  std::vector<zyn::AnimBoneTransform> pose(n);
  zyn::AnimDecompressRequest request = Request(clip.Clip(), n, 0);
  // Both ends are inclusive: 60 bones give 45 to 59 and 120 give 90 to 119. These entries replace
  // the ranges that Request filled in, and the next one ends the list.
  request.ranges[0] = {1.0f, static_cast<int16_t>(n - n / 4), static_cast<int16_t>(n - 1)};
  request.ranges[1] = {0.0f, zyn::kBoneRangeEnd, zyn::kBoneRangeEnd};
  request.flags |= zyn::kAnimRequestAccumulate;
  for (auto _ : state) {
    zyn::DecodeClipFrame(request, clip.map.data(), bones.data(), pose.data(), nullptr, nullptr, nullptr);
    benchmark::DoNotOptimize(pose.data());
    request.frame = (request.frame + 1) % kFrames;
  }
}

// The plain sampler: every frame stores all 12 floats of every bone; lerp between two frames.
void BM_DecodePlain(benchmark::State& state) {
  const uint32_t n = static_cast<uint32_t>(state.range(0));
  // Keys lie frame by frame, then bone by bone, twelve floats a bone. With 60 bones, lane 3 of
  // bone 5 in frame 2 is at (2 * 60 + 5) * 12 + 3 = 1503.
  std::vector<float> keys(static_cast<size_t>(kFrames) * n * 12);
  for (int f = 0; f < kFrames; ++f)
    for (uint32_t b = 0; b < n; ++b)
      for (int lane = 0; lane < 12; ++lane) keys[(f * n + b) * 12 + lane] = KeyAt(b, f, lane);
  std::vector<float> pose(n * 12);
  int frame = 1;
  for (auto _ : state) {
    const float* a = &keys[((frame - 1) * n) * 12];
    const float* b = &keys[(frame * n) * 12];
    for (uint32_t i = 0; i < n * 12; ++i) pose[i] = a[i] + (b[i] - a[i]) * 0.5f;
    benchmark::DoNotOptimize(pose.data());
    // Cycles through 1 to 29 (28 gives 29, 29 gives 1). It never becomes 0, so frame - 1 stays a
    // valid index.
    frame = frame % (kFrames - 1) + 1;
  }
}

void BM_DecodeEigenNlerp(benchmark::State& state) {
  const uint32_t n = static_cast<uint32_t>(state.range(0));
  std::vector<Eigen::Quaternionf> rotations(static_cast<size_t>(kFrames) * n);
  std::vector<Eigen::Vector3f> translations(static_cast<size_t>(kFrames) * n), scales(translations.size());
  for (int f = 0; f < kFrames; ++f)
    for (uint32_t b = 0; b < n; ++b) {
      const Eigen::Vector3f v(KeyAt(b, f, 0), KeyAt(b, f, 1), KeyAt(b, f, 2));
      rotations[f * n + b] = Eigen::Quaternionf(Eigen::AngleAxisf(v.norm(), v.normalized()));
      translations[f * n + b] = Eigen::Vector3f(KeyAt(b, f, 3), KeyAt(b, f, 4), KeyAt(b, f, 5));
      scales[f * n + b] = Eigen::Vector3f::Ones();
    }
  std::vector<Eigen::Quaternionf> outRotation(n);
  std::vector<Eigen::Vector3f> outTranslation(n), outScale(n);
  int frame = 1;
  for (auto _ : state) {
    const size_t a = static_cast<size_t>(frame - 1) * n, b = static_cast<size_t>(frame) * n;
    for (uint32_t i = 0; i < n; ++i) {
      Eigen::Quaternionf q;
      // The plain average of the coefficients, normalised below, is an nlerp at one half. No sign
      // flip for the shorter arc is needed: rotations of at most 0.52 radians have a w above 0.96,
      // so the dot product of two of them is positive.
      q.coeffs() = (rotations[a + i].coeffs() + rotations[b + i].coeffs()) * 0.5f;
      outRotation[i] = q.normalized();
      outTranslation[i] = (translations[a + i] + translations[b + i]) * 0.5f;
      outScale[i] = (scales[a + i] + scales[b + i]) * 0.5f;
    }
    benchmark::DoNotOptimize(outRotation.data());
    benchmark::DoNotOptimize(outTranslation.data());
    frame = frame % (kFrames - 1) + 1;
  }
}

std::vector<zyn::AnimBoneTransform> SamplePose(uint32_t n) {
  std::vector<zyn::AnimBoneTransform> pose(n);
  for (uint32_t b = 0; b < n; ++b) {
    pose[b].rotation = {KeyAt(b, 3, 0), KeyAt(b, 3, 1), KeyAt(b, 3, 2), 0.0f};
    pose[b].translation = {KeyAt(b, 3, 3), 0.1f, KeyAt(b, 3, 5), 0.0f};
    pose[b].scale = {1.0f, 1.0f, 1.0f, 1.0f};
  }
  return pose;
}

// The last bone's world position as one counter, to three decimals: both sides place the
// chain's end alike (the float sums of two orders of operations differ in the last bits).
double EndPositionSum(float x, float y, float z) {
  return std::round(1000.0 * (static_cast<double>(x) + static_cast<double>(y) + static_cast<double>(z))) / 1000.0;
}

// A hash of the floats' bits (FNV-1a over their words), exact in a double: the engine side's
// results to the last bit, so a change meant to keep its arithmetic shows that it did.
double BitsChecksum(const float* values, size_t count) {
  // The unsigned multiply wraps by definition, and a 32-bit result fits a double exactly. The hash
  // depends on the order of the values and tells 0.0 from -0.0, although those compare equal.
  uint32_t hash = 2166136261u;
  for (size_t i = 0; i < count; ++i) {
    uint32_t bits;
    std::memcpy(&bits, &values[i], sizeof bits);
    hash = (hash ^ bits) * 16777619u;
  }
  return static_cast<double>(hash);
}

void BM_BoneMatricesEngine(benchmark::State& state) {
  const uint32_t n = static_cast<uint32_t>(state.range(0));
  const auto bones = Chain(n);
  const auto pose = SamplePose(n);
  // One slot more than there are bones: slot 0 is the world matrix the root starts from, and bone
  // b ends up in slot b + 1, so the last bone is in matrices[n].
  std::vector<zyn::Matrix> matrices(n + 1);
  for (auto _ : state) {
    // Needed on every pass, because building the root also writes into slot 0; without the reset
    // the next pass would start from the previous result.
    matrices[0].SetIdentity();
    zyn::BuildBoneMatrices(n, pose.data(), bones.data(), matrices.data());
    benchmark::DoNotOptimize(matrices.data());
  }
  // Row 3 of the matrix holds the translation.
  const float* end = matrices[n].m[3];
  state.counters["end_position"] = EndPositionSum(end[0], end[1], end[2]);
  // Covers all n + 1 matrices of 16 floats, slot 0 included: 61 * 16 = 976 values for 60 bones. It
  // reads them as one run of floats, so Matrix has to remain sixteen floats without padding.
  state.counters["matrix_bits"] = BitsChecksum(&matrices[0].m[0][0], matrices.size() * 16);
}

void BM_BoneMatricesEigen(benchmark::State& state) {
  const uint32_t n = static_cast<uint32_t>(state.range(0));
  const auto pose = SamplePose(n);
  std::vector<Eigen::Affine3f> world(n);
  for (auto _ : state) {
    Eigen::Affine3f parent = Eigen::Affine3f::Identity();
    for (uint32_t b = 0; b < n; ++b) {
      const Eigen::Vector3f r(pose[b].rotation.x, pose[b].rotation.y, pose[b].rotation.z);
      const float angle = r.norm();
      Eigen::Affine3f local = Eigen::Affine3f::Identity();
      local.translate(Eigen::Vector3f(pose[b].translation.x, pose[b].translation.y, pose[b].translation.z));
      // The guard keeps a zero rotation vector from being divided by its own length; such a bone
      // keeps the identity rotation.
      if (angle > 1e-6f) local.rotate(Eigen::AngleAxisf(angle, r / angle));
      local.scale(Eigen::Vector3f(pose[b].scale.x, pose[b].scale.y, pose[b].scale.z));
      world[b] = parent * local;
      parent = world[b];
    }
    benchmark::DoNotOptimize(world.data());
  }
  const Eigen::Vector3f end = world[n - 1].translation();
  state.counters["end_position"] = EndPositionSum(end.x(), end.y(), end.z());
}

// --- IK ------------------------------------------------------------------------------------

struct BenchLeg {
  zyn::IKBone bones[4];
  uint8_t dirty[16] = {};
  zyn::IKChain chain = {};
  zyn::IKSolveData data = {};
  // Puts the leg back to straight before a solve, so that repeated iterations do the same work.
  // The solve data points into this very object, so a leg must not be copied or moved, for
  // instance by a growing vector, between Reset and the solve.
  void Reset(float reach) {
    for (int32_t b = 0; b < 4; ++b) {
      bones[b] = {};
      bones[b].worldRotation = bones[b].localRotation = {0, 0, 0, 1};
      bones[b].animatedRotation = bones[b].savedRotation = bones[b].resultRotation = {0, 0, 0, 1};
      // Bones 0 and 1 sit at the origin, and bones 2 and 3 each hang one unit below their parent,
      // which makes a leg two units long with its end at y = -2.
      bones[b].localOffset = {0.0f, b >= 2 ? -1.0f : 0.0f, 0.0f, 0.0f};
      bones[b].parent = b - 1;
      bones[b].resultWeight = 1.0f;
      dirty[b] = b >= 1;
    }
    chain = {};
    chain.distance = -1.0f;
    chain.blendWeight = 1.0f;
    chain.blendCurve = 2;
    chain.endJoint = 2;
    chain.endBone = 3;
    chain.lastBone = 3;
    chain.jointCount = 3;
    chain.solverKind = zyn::kIKSolverCcd;
    chain.limitSet = -1;
    chain.weight = 1.0f;
    // Joints 0, 1 and 2 are bones 1, 2 and 3, so endJoint 2 and endBone 3 name the same bone.
    for (int j = 0; j < 3; ++j) chain.joints[j] = {static_cast<uint16_t>(j + 1), 1.0f, 0};
    // With reach from 0 to 0.49 the target is about 1.24 to 1.33 units from the hip, well within
    // the leg's length of 2. A miss therefore comes from the limited passes and not from distance.
    chain.targetPosition = {reach, -1.2f, 0.3f, 0.0f};
    data = {};
    data.chains = &chain;
    data.chainCount = 1;
    data.iterations = 4;
    data.tolerance = 0.001f;
    data.bones = bones;
    data.dirty = dirty;
    data.boneCount = 4;
    data.maxSpeed = -1.0f;
    data.timeStep = 1.0f;
    data.secondPass = 1;
    // Fills in the world positions of bones 1 to 3 from the local values just set; the solver
    // starts from these.
    zyn::IKForwardKinematics(&data, 1, 3);
  }
};

// How far a solve left the effector from its target, to three decimals: four passes of CCD
// from a straight leg do not reach every target, and both sides should miss alike.
double Miss(float dx, float dy, float dz) {
  return std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy + static_cast<double>(dz) * dz);
}
double Rounded(double value) { return std::round(1000.0 * value) / 1000.0; }

void BM_IKEngine(benchmark::State& state) {
  std::vector<BenchLeg> legs(kIKSolves);
  for (auto _ : state) {
    for (int i = 0; i < kIKSolves; ++i) {
      // The reset is part of the timed work here, as setting up the leg is in the Eigen version.
      // The reach must follow the same 0.01 * i there, or the two mean misses would belong to
      // different targets.
      legs[i].Reset(0.01f * i);
      zyn::SolveIK(&legs[i].data);
    }
    benchmark::DoNotOptimize(legs.data());
  }
  double miss = 0.0;
  std::vector<float> ends;
  for (const BenchLeg& leg : legs) {
    const zyn::Vector3& end = leg.bones[leg.chain.endBone].worldPosition;
    const zyn::Vector3& target = leg.chain.targetPosition;
    miss += Miss(end.x - target.x, end.y - target.y, end.z - target.z);
    ends.insert(ends.end(), {end.x, end.y, end.z});
  }
  state.counters["mean_miss"] = Rounded(miss / kIKSolves);
  state.counters["end_bits"] = BitsChecksum(ends.data(), ends.size());
}

// Plain CCD on Eigen: world positions of a three-joint leg, 4 iterations + 1 passes.
void BM_IKPlainEigen(benchmark::State& state) {
  struct Leg {
    Eigen::Quaternionf local[3];
    Eigen::Vector3f offset[3];
    Eigen::Vector3f position[4];
    Eigen::Quaternionf world[3];
  };
  std::vector<Leg> legs(kIKSolves);
  // Walks from the hip to the tip: a joint's world rotation is its parent's times its own local
  // one, and it carries the offset to the next position.
  auto forward = [](Leg& leg) {
    Eigen::Quaternionf parent = Eigen::Quaternionf::Identity();
    for (int j = 0; j < 3; ++j) {
      leg.world[j] = parent * leg.local[j];
      leg.position[j + 1] = leg.position[j] + leg.world[j] * leg.offset[j];
      parent = leg.world[j];
    }
  };
  for (auto _ : state) {
    for (int i = 0; i < kIKSolves; ++i) {
      Leg& leg = legs[i];
      for (int j = 0; j < 3; ++j) {
        leg.local[j] = Eigen::Quaternionf::Identity();
        // The third offset is zero, so position 3 equals position 2 and turning the last joint
        // could not move the end. The solve below therefore treats position 2 as the effector and
        // turns only joints 0 and 1.
        leg.offset[j] = Eigen::Vector3f(0.0f, j < 2 ? -1.0f : 0.0f, 0.0f);
      }
      leg.position[0] = Eigen::Vector3f::Zero();
      forward(leg);
      const Eigen::Vector3f target(0.01f * i, -1.2f, 0.3f);
      for (int pass = 0; pass <= 4 && (leg.position[2] - target).norm() > 0.001f; ++pass) {
        for (int j = 0; j < 2; ++j) {
          // The conjugate is the inverse only for a unit quaternion, which is why the local
          // rotations are normalised after each update.
          const Eigen::Quaternionf inverse = leg.world[j].conjugate();
          const Eigen::Vector3f e = inverse * (leg.position[2] - leg.position[j]);
          const Eigen::Vector3f t = inverse * (target - leg.position[j]);
          // Both directions are in the joint's own frame, so the correction is multiplied on the
          // right. It turns the joint until the effector lies on the line from the joint to the
          // target.
          leg.local[j] = (leg.local[j] * Eigen::Quaternionf::FromTwoVectors(e, t)).normalized();
          // Run after each joint and not once a pass, since the next joint needs the positions
          // this turn has just moved.
          forward(leg);
        }
      }
    }
    benchmark::DoNotOptimize(legs.data());
  }
  double miss = 0.0;
  for (int i = 0; i < kIKSolves; ++i) {
    const Eigen::Vector3f offset = legs[i].position[2] - Eigen::Vector3f(0.01f * i, -1.2f, 0.3f);
    miss += Miss(offset.x(), offset.y(), offset.z());
  }
  state.counters["mean_miss"] = Rounded(miss / kIKSolves);
}

// --- Bone matrices of 200 instances ------------------------------------------------------

class ScopedWorkers {
 public:
  explicit ScopedWorkers(uint32_t workers) {
    // Removes the variable from the process before the job system starts, so a value set in the
    // shell cannot play a part in the counts asked for here.
    unsetenv("VALLORN_JOB_WORKERS");
    zyn::InitJobSystemWithCounts(workers != 0, workers + 3, workers + 3, 1);
  }
  ~ScopedWorkers() { zyn::ShutdownJobSystem(); }
};

void BM_InstanceMatrices(benchmark::State& state) {
  const uint32_t workers = static_cast<uint32_t>(state.range(0));
  // Declared before the frame jobs, so it is destroyed after them and the job system is still
  // running while they are torn down.
  ScopedWorkers system(workers);
  const auto bones = Chain(kInstanceBones);
  const auto pose = SamplePose(kInstanceBones);
  std::vector<std::vector<zyn::Matrix>> matrices(kInstances, std::vector<zyn::Matrix>(kInstanceBones + 1));
  // Room for one pose per instance, 200 * 60 = 12,000 bone transforms, and 4096 bytes more.
  zyn::AnimFrameJobs jobs(kInstances * kInstanceBones * sizeof(zyn::AnimBoneTransform) + 4096);
  for (auto _ : state) {
    for (auto& m : matrices) {
      // Has to precede the submit: a worker may start on the job at once, and it reads and writes
      // this slot.
      m[0].SetIdentity();
      if (workers == 0) {
        zyn::BuildBoneMatrices(kInstanceBones, pose.data(), bones.data(), m.data());
      } else {
        jobs.SubmitBuildTransforms(kInstanceBones, pose.data(), bones.data(), m.data());
      }
    }
    // Waiting inside the loop makes the workers' time count and keeps the next round from
    // resetting matrices that are still being built. With 0 workers nothing was submitted.
    jobs.WaitAll();
    benchmark::DoNotOptimize(matrices.data());
  }
  state.counters["workers"] = workers;
}

BENCHMARK(BM_DecodeEngine)->Arg(60)->Arg(120);
BENCHMARK(BM_DecodeEngineQuarterLayer)->Arg(60)->Arg(120);
BENCHMARK(BM_DecodePlain)->Arg(60)->Arg(120);
BENCHMARK(BM_DecodeEigenNlerp)->Arg(60)->Arg(120);
BENCHMARK(BM_BoneMatricesEngine)->Arg(60)->Arg(120);
BENCHMARK(BM_BoneMatricesEigen)->Arg(60)->Arg(120);
BENCHMARK(BM_IKEngine);
BENCHMARK(BM_IKPlainEigen);
// Real time is measured because the default, the main thread's CPU time, would leave out what the
// workers do. Argument 0 is the single-thread reference.
BENCHMARK(BM_InstanceMatrices)->Arg(0)->Arg(2)->Arg(bench::MaxWorkers())->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
