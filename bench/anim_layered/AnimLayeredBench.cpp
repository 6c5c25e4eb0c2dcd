// Evaluating one layer of the layered player (blend mode 4; 1, 2 and 4 channels; 60 and 120
// bones) beside a plain reference written here: the same keys, uncompressed f32 arrays, blended
// with the same weights into the same pose layout.
//
// Each clip animates every bone's rotation vector and translation (six full-rate f32 curves).
//
// A second shape of the engine's evaluation, a mirrored layer blended at half weight over the
// pose below with a bone weight table, runs every channel through the join and mirror passes
// (the plain reference does neither: its figure is for comparing builds of the engine).

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/anim/graph/clips/AnimClipDecodeTable.h"
#include "engine/anim/layered/AnimBlendWeights.h"
#include "engine/anim/layered/AnimComponent.h"
#include "engine/core/memory/MemorySystem.h"
#include "engine/resource/AnimationTable.h"
#include "bench/anim_common/BenchClips.h"
#include "tools/packer/anim/AnimClipWriter.h"

namespace {

constexpr uint16_t kFrames = 30;
constexpr uint32_t kLanes = 6;
constexpr float kTime = 1234.5f;  // between keys 11 and 12
constexpr float kBlendX = 0.3f;
constexpr float kBlendY = 0.6f;

float KeyAt(uint32_t clip, uint32_t bone, uint32_t frame, uint32_t lane) {
  return 0.3f * std::sin(0.1f * static_cast<float>(frame) + 0.7f * static_cast<float>(bone) + static_cast<float>(lane) +
                         1.3f * static_cast<float>(clip));
}

// Bones before the half start take the whole layer weight, the rest half of it.
constexpr float kSecondHalfWeight = 0.5f;

struct Scene {
  Scene(uint32_t bones, uint32_t channels)
      : segments(bench::ChainSkeleton(bones)), skeleton{zyn::Skeleton(segments.data(), bones), {}, {}}, component(nullptr, 1) {
    for (uint32_t c = 0; c < channels; ++c) {
      clips.push_back(std::make_unique<bench::TableClip>(static_cast<uint16_t>(900 + bones + c), kFrames, bones,
                                                          [c](uint32_t b, uint32_t f, uint32_t lane) { return KeyAt(c, b, f, lane); }));
    }
    zyn::AnimLayer& layer = *component.GetLayer(0);
    layer.SetSkeleton(&skeleton);
    layer.SetChannelCount(channels);
    for (uint32_t c = 0; c < channels; ++c) layer.channels[c].SetAnim(clips[c]->Clip(), -1, kTime, nullptr, nullptr);
    layer.blendMode = 4;
    layer.SetBlendParameters(kBlendX, kBlendY, 0.0f);
  }
  // Blend over the pose below at half weight, bones weighted by halves, mirrored with one run
  // pair swapped.
  void BlendOverMirrored(uint32_t bones) {
    zyn::AnimLayer& layer = *component.GetLayer(0);
    layer.kind = zyn::kLayerBlendOver;
    layer.weight = 0.5f;
    const int16_t half = static_cast<int16_t>(bones / 2);
    table = {{1.0f, 0, static_cast<int16_t>(half - 1)},
             {kSecondHalfWeight, half, static_cast<int16_t>(bones - 1)},
             {0.0f, zyn::kBoneRangeEnd, zyn::kBoneRangeEnd}};
    layer.boneWeights = table.data();
    skeleton.mirrorRuns = {{1, static_cast<uint8_t>(half), static_cast<uint8_t>(half - 1)}, {0, 0, 0}};
    layer.flags |= zyn::kLayerMirrorRequested;
    layer.ResolveMirror();
  }
  std::vector<zyn::SkeletonSegment> segments;
  std::vector<zyn::BoneWeightRange> table;
  zyn::AnimLayerSkeleton skeleton;
  zyn::AnimComponent component;
  std::vector<std::unique_ptr<bench::TableClip>> clips;
};

void BM_LayerEvaluate(benchmark::State& state) {
  const uint32_t bones = static_cast<uint32_t>(state.range(0));
  const uint32_t channels = static_cast<uint32_t>(state.range(1));
  Scene scene(bones, channels);
  zyn::AnimLayer& layer = *scene.component.GetLayer(0);
  for (auto _ : state) {
    layer.Evaluate(0, false);
    benchmark::DoNotOptimize(scene.component.Pose());
    benchmark::ClobberMemory();
  }
}

void BM_LayerEvaluateBlendOverMirrored(benchmark::State& state) {
  const uint32_t bones = static_cast<uint32_t>(state.range(0));
  Scene scene(bones, static_cast<uint32_t>(state.range(1)));
  scene.BlendOverMirrored(bones);
  zyn::AnimLayer& layer = *scene.component.GetLayer(0);
  for (auto _ : state) {
    layer.Evaluate(0, false);
    benchmark::DoNotOptimize(scene.component.Pose());
    benchmark::ClobberMemory();
  }
}

// The reference: keys as plain arrays [clip][frame][bone][lane], the same key pair and
// fraction, the same blend-mode weights over the weight sum, written into the same pose records
// (first channel stores, the others add), scale 1.
void BM_PlainReference(benchmark::State& state) {
  const uint32_t bones = static_cast<uint32_t>(state.range(0));
  const uint32_t channels = static_cast<uint32_t>(state.range(1));
  std::vector<float> keys(channels * kFrames * bones * kLanes);
  for (uint32_t c = 0; c < channels; ++c) {
    for (uint32_t f = 0; f < kFrames; ++f) {
      for (uint32_t b = 0; b < bones; ++b) {
        for (uint32_t l = 0; l < kLanes; ++l) keys[((c * kFrames + f) * bones + b) * kLanes + l] = KeyAt(c, b, f, l);
      }
    }
  }
  std::vector<zyn::AnimBoneTransform> pose(bones);
  for (auto _ : state) {
    const zyn::AnimBlendResult blend = zyn::BlendModeWeights(4, kBlendX, kBlendY);
    float sum = 1.1754944e-38f;
    for (uint32_t c = 0; c < channels; ++c) sum += blend.weights[c];
    const int32_t key = static_cast<int32_t>(kTime / 100.0f);
    const float fraction = (kTime - static_cast<float>(key) * 100.0f) / 100.0f;
    for (uint32_t c = 0; c < channels; ++c) {
      const float w = blend.weights[c] / sum;
      const float* a = &keys[((c * kFrames + key - 1) * bones) * kLanes];
      const float* b = &keys[((c * kFrames + key) * bones) * kLanes];
      for (uint32_t bone = 0; bone < bones; ++bone) {
        float v[kLanes];
        for (uint32_t l = 0; l < kLanes; ++l) v[l] = w * (a[bone * kLanes + l] + (b[bone * kLanes + l] - a[bone * kLanes + l]) * fraction);
        zyn::AnimBoneTransform& out = pose[bone];
        if (c == 0) {
          out.rotation = {v[0], v[1], v[2], 0.0f};
          out.translation = {v[3], v[4], v[5], 0.0f};
          out.scale = {w, w, w, w};
        } else {
          out.rotation = {out.rotation.x + v[0], out.rotation.y + v[1], out.rotation.z + v[2], 0.0f};
          out.translation = {out.translation.x + v[3], out.translation.y + v[4], out.translation.z + v[5], 0.0f};
          out.scale = {out.scale.x + w, out.scale.y + w, out.scale.z + w, out.scale.w + w};
        }
      }
    }
    benchmark::DoNotOptimize(pose.data());
    benchmark::ClobberMemory();
  }
}

void Shapes(benchmark::internal::Benchmark* b) {
  for (int bones : {60, 120}) {
    for (int channels : {1, 2, 4}) b->Args({bones, channels});
  }
}

BENCHMARK(BM_LayerEvaluate)->Apply(Shapes);
BENCHMARK(BM_PlainReference)->Apply(Shapes);
BENCHMARK(BM_LayerEvaluateBlendOverMirrored)->Apply(Shapes);

}  // namespace

BENCHMARK_MAIN();
