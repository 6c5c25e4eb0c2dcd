// Combine (blend, add, add relative to rest), Interpolate and a four-way blend of 60- and
// 120-bone poses: the engine's kernels beside a plain per-float loop and Eigen arrays
// mapped over the same 12 floats a bone.

#include <benchmark/benchmark.h>

#include <Eigen/Dense>
#include <vector>

#include "engine/anim/graph/pose/PoseSlot.h"

namespace {

// Times ways of mixing one pose into another in place. Each operation has three benchmarks
// (engine, plain loop, Eigen) that start from the same seeds, so their figures can be set side by
// side. A Pose owns the storage and shows the same bytes as a slot, a flat float pointer or an
// Eigen view; Bones supplies the skeleton and the rest offsets. Setup stays before the timed loop.
// Outside the four-way blend, d is both input and output, so its values carry over between
// iterations.
constexpr uint32_t kFloatsPerBone = 12;
constexpr float kWeight = 0.5f;
// The weights add up to 1, so the result is a weighted average: with seeds 1 to 4 the first float
// becomes 1*0.4 + 2*0.3 + 3*0.2 + 4*0.1 = 2.0.
constexpr float kFourWay[4] = {0.4f, 0.3f, 0.2f, 0.1f};

struct Pose {
  explicit Pose(uint32_t bones, float seed) : memory(zyn::PoseSlot::ExternalSize(bones)) {
    slot.PlaceExternal(bones, memory.data());
    float* f = Floats();
    // A ramp from seed to seed + 0.096 that restarts every 97 floats. As 97 is not a multiple of
    // 12, the restart falls on a different lane each time: float 97 is lane 1 of bone 8.
    for (uint32_t i = 0; i < bones * kFloatsPerBone; ++i) f[i] = seed + 0.001f * static_cast<float>(i % 97);
    // The plain and Eigen versions cover the bone floats only and leave these root fields alone.
    slot.Buffer()->rootTranslation = {seed, 0, 0, 0};
    slot.Buffer()->rootRotation = {0, seed, 0, 0};
    slot.SetHoldsPose(true);
  }
  // Indexing past rotation from here relies on the transforms being packed, 12 floats each with no
  // padding, in the order rotation, translation, scale.
  float* Floats() { return &slot.Transforms()[0].rotation.x; }
  // A view, not a copy: assigning to it writes the pose itself. Eigen stores columns contiguously
  // by default, so a column is one bone and a row is one lane. Aligned16 is a promise to Eigen
  // that Floats() lies on a 16-byte boundary.
  Eigen::Map<Eigen::ArrayXXf, Eigen::Aligned16> Array() {
    return {Floats(), kFloatsPerBone, static_cast<Eigen::Index>(slot.BoneCount())};
  }
  // Backs the slot, so it must keep its buffer while the slot is in use; declared first, it is
  // also destroyed last.
  std::vector<unsigned char> memory;
  zyn::PoseSlot slot;
};

// A single chain of bones whose pivots differ in x, so the rest offset varies from bone to bone.
// segments must stay declared before skeleton, which takes its data pointer during construction.
struct Bones {
  explicit Bones(uint32_t count) : segments(count), skeleton(segments.data(), count) {
    for (uint32_t i = 0; i < count; ++i) {
      segments[i] = {};
      segments[i].pivot[0] = 0.01f * static_cast<float>(i);
      segments[i].pivot[1] = 0.1f;
      // Bone 0 gets -1, having no parent; bone 5 gets 4.
      segments[i].parent = static_cast<int32_t>(i) - 1;
    }
  }
  std::vector<zyn::SkeletonSegment> segments;
  zyn::Skeleton skeleton;
};

uint32_t BoneCountOf(const benchmark::State& state) { return static_cast<uint32_t>(state.range(0)); }

// --- Combine, blend (mode 0, weight 0.5) -------------------------------------------------

void BM_BlendEngine(benchmark::State& state) {
  const uint32_t n = BoneCountOf(state);
  Bones bones(n);
  Pose d(n, 1.0f), s(n, 2.0f);
  for (auto _ : state) {
    d.slot.Combine(s.slot, &bones.skeleton, zyn::PoseSlot::kBlend, nullptr, kWeight);
    benchmark::ClobberMemory();
  }
}

void BM_BlendPlainLoop(benchmark::State& state) {
  const uint32_t n = BoneCountOf(state);
  Pose d(n, 1.0f), s(n, 2.0f);
  float* df = d.Floats();
  const float* sf = s.Floats();
  const float k = 1.0f - kWeight;
  for (auto _ : state) {
    // Repeated passes draw d towards s and stay bounded: the first float goes 1.0, 1.5, 1.75 and
    // on towards 2.0.
    for (uint32_t i = 0; i < n * kFloatsPerBone; ++i) df[i] = sf[i] * kWeight + df[i] * k;
    benchmark::ClobberMemory();
  }
}

void BM_BlendEigen(benchmark::State& state) {
  const uint32_t n = BoneCountOf(state);
  Pose d(n, 1.0f), s(n, 2.0f);
  auto da = d.Array();
  const auto sa = s.Array();
  for (auto _ : state) {
    da = sa * kWeight + da * (1.0f - kWeight);
    benchmark::ClobberMemory();
  }
}

// --- Combine, add (mode 1, weight 0.5) ---------------------------------------------------

void BM_AddEngine(benchmark::State& state) {
  const uint32_t n = BoneCountOf(state);
  Bones bones(n);
  // The ramp outweighs this tiny seed: source floats reach about 0.096, so one pass adds at most
  // about 0.048 to a float of d, which is not reset between passes.
  Pose d(n, 1.0f), s(n, 1e-6f);
  for (auto _ : state) {
    d.slot.Combine(s.slot, &bones.skeleton, zyn::PoseSlot::kAdd, nullptr, kWeight);
    benchmark::ClobberMemory();
  }
}

void BM_AddPlainLoop(benchmark::State& state) {
  const uint32_t n = BoneCountOf(state);
  Pose d(n, 1.0f), s(n, 1e-6f);
  float* df = d.Floats();
  const float* sf = s.Floats();
  for (auto _ : state) {
    for (uint32_t i = 0; i < n * kFloatsPerBone; ++i) df[i] = df[i] + sf[i] * kWeight;
    benchmark::ClobberMemory();
  }
}

void BM_AddEigen(benchmark::State& state) {
  const uint32_t n = BoneCountOf(state);
  Pose d(n, 1.0f), s(n, 1e-6f);
  auto da = d.Array();
  const auto sa = s.Array();
  for (auto _ : state) {
    da += sa * kWeight;
    benchmark::ClobberMemory();
  }
}

// --- Combine, add relative to rest (mode 3, weight 0.5) -----------------------------------

void BM_AddRelativeEngine(benchmark::State& state) {
  const uint32_t n = BoneCountOf(state);
  Bones bones(n);
  Pose d(n, 1.0f), s(n, 1.0f);
  for (auto _ : state) {
    d.slot.Combine(s.slot, &bones.skeleton, zyn::PoseSlot::kAddRelativeToRest, nullptr, kWeight);
    benchmark::ClobberMemory();
  }
}

void BM_AddRelativePlainLoop(benchmark::State& state) {
  const uint32_t n = BoneCountOf(state);
  Bones bones(n);
  Pose d(n, 1.0f), s(n, 1.0f);
  for (auto _ : state) {
    for (uint32_t bone = 0; bone < n; ++bone) {
      float* dv = &d.slot.Transforms()[bone].rotation.x;
      const float* sv = &s.slot.Transforms()[bone].rotation.x;
      const float* pivot = bones.segments[bone].pivot;
      for (uint32_t f = 0; f < 4; ++f) dv[f] = dv[f] + sv[f] * kWeight;
      // Lanes 4 to 7 are the translation, so all four pivot floats are read. For bone 10, lane 4,
      // the source is 1.027 and the pivot 0.1, which adds (1.027 - 0.1) * 0.5 = 0.4635.
      for (uint32_t f = 4; f < 8; ++f) dv[f] = dv[f] + (sv[f] - pivot[f - 4]) * kWeight;
      // Rest scale is one, so only the departure from it is added: a source of 1.008 adds 0.004.
      for (uint32_t f = 8; f < 12; ++f) dv[f] = dv[f] + (sv[f] - 1.0f) * kWeight;
    }
    benchmark::ClobberMemory();
  }
}

void BM_AddRelativeEigen(benchmark::State& state) {
  const uint32_t n = BoneCountOf(state);
  Bones bones(n);
  Pose d(n, 1.0f), s(n, 1.0f);
  // The rest offsets as a 12-float-a-bone array: zero rotation, the pivot, a scale of one.
  Eigen::ArrayXXf rest = Eigen::ArrayXXf::Zero(kFloatsPerBone, n);
  // Filled before timing starts, so the Eigen figure includes reading this array but not building
  // it.
  for (uint32_t bone = 0; bone < n; ++bone) {
    for (uint32_t f = 0; f < 4; ++f) rest(4 + f, bone) = bones.segments[bone].pivot[f];
    rest.block(8, bone, 4, 1).setOnes();
  }
  auto da = d.Array();
  const auto sa = s.Array();
  for (auto _ : state) {
    da += (sa - rest) * kWeight;
    benchmark::ClobberMemory();
  }
}

// --- Interpolate (weight 0.5) ------------------------------------------------------------

void BM_InterpolateEngine(benchmark::State& state) {
  const uint32_t n = BoneCountOf(state);
  Bones bones(n);
  Pose d(n, 1.0f), s(n, 1.0f);
  for (auto _ : state) {
    d.slot.Interpolate(s.slot, &bones.skeleton, nullptr, kWeight);
    benchmark::ClobberMemory();
  }
}

void BM_InterpolatePlainLoop(benchmark::State& state) {
  const uint32_t n = BoneCountOf(state);
  Pose d(n, 1.0f), s(n, 1.0f);
  float* df = d.Floats();
  const float* sf = s.Floats();
  const float a = 1.0f - kWeight;
  for (auto _ : state) {
    // Has to come before the blend, since it receives d's rotation by pointer and the loop then
    // reads that rotation. It is applied to bone 1 alone, so the pose needs at least two bones.
    zyn::UnwrapRotation(&d.slot.Transforms()[1].rotation, s.slot.Transforms()[1].rotation);
    for (uint32_t i = 0; i < n * kFloatsPerBone; ++i) df[i] = sf[i] * kWeight + df[i] * a;
    benchmark::ClobberMemory();
  }
}

void BM_InterpolateEigen(benchmark::State& state) {
  const uint32_t n = BoneCountOf(state);
  Pose d(n, 1.0f), s(n, 1.0f);
  auto da = d.Array();
  const auto sa = s.Array();
  for (auto _ : state) {
    zyn::UnwrapRotation(&d.slot.Transforms()[1].rotation, s.slot.Transforms()[1].rotation);
    da = sa * kWeight + da * (1.0f - kWeight);
    benchmark::ClobberMemory();
  }
}

// --- Four-way blend: the first source sets, the other three add ----------------------------

void BM_FourWayEngine(benchmark::State& state) {
  const uint32_t n = BoneCountOf(state);
  Bones bones(n);
  Pose d(n, 0.0f), s0(n, 1.0f), s1(n, 2.0f), s2(n, 3.0f), s3(n, 4.0f);
  for (auto _ : state) {
    // Cleared on each pass so that the first add sets the pose; otherwise it would pile onto the
    // previous pass's result.
    d.slot.SetHoldsPose(false);
    d.slot.Combine(s0.slot, &bones.skeleton, zyn::PoseSlot::kAdd, nullptr, kFourWay[0]);
    d.slot.Combine(s1.slot, &bones.skeleton, zyn::PoseSlot::kAdd, nullptr, kFourWay[1]);
    d.slot.Combine(s2.slot, &bones.skeleton, zyn::PoseSlot::kAdd, nullptr, kFourWay[2]);
    d.slot.Combine(s3.slot, &bones.skeleton, zyn::PoseSlot::kAdd, nullptr, kFourWay[3]);
    benchmark::ClobberMemory();
  }
}

void BM_FourWayPlainLoop(benchmark::State& state) {
  const uint32_t n = BoneCountOf(state);
  Pose d(n, 0.0f), s0(n, 1.0f), s1(n, 2.0f), s2(n, 3.0f), s3(n, 4.0f);
  float* df = d.Floats();
  const float* sources[4] = {s0.Floats(), s1.Floats(), s2.Floats(), s3.Floats()};
  for (auto _ : state) {
    // Plain assignment discards the last pass's result, so d needs no reset here. The sources are
    // then added in separate sweeps over the pose, matching the engine's one call per source.
    for (uint32_t i = 0; i < n * kFloatsPerBone; ++i) df[i] = sources[0][i] * kFourWay[0];
    for (uint32_t k = 1; k < 4; ++k) {
      for (uint32_t i = 0; i < n * kFloatsPerBone; ++i) df[i] = df[i] + sources[k][i] * kFourWay[k];
    }
    benchmark::ClobberMemory();
  }
}

void BM_FourWayEigen(benchmark::State& state) {
  const uint32_t n = BoneCountOf(state);
  Pose d(n, 0.0f), s0(n, 1.0f), s1(n, 2.0f), s2(n, 3.0f), s3(n, 4.0f);
  auto da = d.Array();
  const auto a0 = s0.Array(), a1 = s1.Array(), a2 = s2.Array(), a3 = s3.Array();
  for (auto _ : state) {
    da = a0 * kFourWay[0];
    da += a1 * kFourWay[1];
    da += a2 * kFourWay[2];
    da += a3 * kFourWay[3];
    benchmark::ClobberMemory();
  }
}

// Registers two runs per benchmark; the argument is the bone count that BoneCountOf reads back
// through range(0).
#define POSE_BENCH(name) BENCHMARK(name)->Arg(60)->Arg(120)
POSE_BENCH(BM_BlendEngine);
POSE_BENCH(BM_BlendPlainLoop);
POSE_BENCH(BM_BlendEigen);
POSE_BENCH(BM_AddEngine);
POSE_BENCH(BM_AddPlainLoop);
POSE_BENCH(BM_AddEigen);
POSE_BENCH(BM_AddRelativeEngine);
POSE_BENCH(BM_AddRelativePlainLoop);
POSE_BENCH(BM_AddRelativeEigen);
POSE_BENCH(BM_InterpolateEngine);
POSE_BENCH(BM_InterpolatePlainLoop);
POSE_BENCH(BM_InterpolateEigen);
POSE_BENCH(BM_FourWayEngine);
POSE_BENCH(BM_FourWayPlainLoop);
POSE_BENCH(BM_FourWayEigen);

}  // namespace

// Defines main, so it must stay outside the unnamed namespace.
BENCHMARK_MAIN();
