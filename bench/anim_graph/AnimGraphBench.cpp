// 225 instances advancing and evaluating the sample two-state graph a frame (60 bones; each
// state a synchronised Blend of a walk and a run Fragment; a timed transition with a blend each
// way), beside a direct loop written here over the same clips: the same synchronised clock,
// both clips decoded into one pose with the blend's weights, the same bone matrices.
// Both run inline (0 workers), with the bone matrices built on the job workers, and with the
// clips' frames decoded on the workers too (every instance advanced and its decodes queued
// before any pose is built). Counters: "poses matched" counts the instances whose last matrices
// equal, bit for bit, those built again inline from where they stand; "decodes/frame" the
// decodes queued on the workers, "taken back/frame" those of them no worker had begun when the
// evaluation reached them (decoded then by the evaluation itself); "CPUs used" the processors
// the process kept busy meanwhile.

#include <benchmark/benchmark.h>

#include <time.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "bench/jobs/MaxBenchWorkers.h"
#include "engine/anim/graph/clips/AnimClip.h"
#include "engine/anim/graph/clips/AnimClipDecode.h"
#include "engine/anim/graph/clips/AnimClipDecodeTable.h"
#include "engine/anim/graph/components/AnimFrameJobs.h"
#include "engine/anim/graph/AnimGraphSet.h"
#include "engine/anim/graph/states/AnimStateGraph.h"
#include "engine/anim/graph/components/AnimatedComponent.h"
#include "engine/anim/graph/components/AnimatedComponentParts.h"
#include "engine/anim/graph/pose/BoneMatrices.h"
#include "engine/anim/graph/pose/PoseSlot.h"
#include "engine/anim/nodes/poses/AnimBlendNode.h"
#include "engine/anim/nodes/poses/AnimFragmentNode.h"
#include "engine/core/jobs/JobSystem.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/memory/MemorySystem.h"
#include "engine/core/statics/Service.h"
#include "engine/resource/AnimationTable.h"
#include "bench/anim_common/BenchClips.h"
#include "tools/packer/anim/AnimClipWriter.h"
#include "tools/packer/anim/AnimGraphWriter.h"

namespace {

constexpr uint32_t kInstances = 225;
constexpr uint32_t kBones = 60;
constexpr uint16_t kWalkFrames = 32;
constexpr uint16_t kRunFrames = 20;
constexpr uint16_t kWalkId = 0;  // the clips' places in the animation list
constexpr uint16_t kRunId = 1;
constexpr uint16_t kTableIdBase = 1700;  // where the clips sit in the animation table
constexpr float kFrameUnits = 100.0f;
constexpr float kWalkWeight = 0.7f;  // the walk state's run parameter is 1 - this
constexpr float kRunWeight = 0.8f;   // the run state's run parameter
constexpr float kStateFrames = 60.0f;       // frames a state plays before its transition
constexpr float kTransitionFrames = 10.0f;  // the blend each way
constexpr uint16_t kParameterName = 1;      // symbol id of the group's blend parameter
constexpr uint16_t kOutputName = 2;
// Per-frame job memory: two decoded clips and the matrices' pose copy per instance, with room to spare.
constexpr uint32_t kFrameJobBytes = 4u * 1024u * 1024u;

float KeyAt(uint32_t clip, uint32_t bone, uint32_t frame, uint32_t lane) {
  return 0.3f * std::sin(0.2f * static_cast<float>(frame) + 0.7f * static_cast<float>(bone) + static_cast<float>(lane) +
                         1.3f * static_cast<float>(clip));
}

template <class T>
std::vector<uint8_t> RecordBytes(const T& record, uint32_t trailing = 0) {
  std::vector<uint8_t> bytes(sizeof(T) + trailing, 0);
  memcpy(bytes.data(), &record, sizeof(T));
  return bytes;
}

packer::AnimNodeSource FragmentRecord(const char* name, uint16_t animation) {
  zyn::FragmentData data = {};
  data.animation = animation;
  data.looping = 1;
  data.rate = 1.0f;
  packer::AnimNodeSource node;
  node.name = name;
  node.typeName = zyn::AnimFragmentNode::kTypeName;
  node.parameters = RecordBytes(data);
  return node;
}

// Type 0: two poses, the parameter weighing the second (run) against the first (walk).
packer::AnimNodeSource BlendRecord() {
  zyn::BlendData data = {};
  data.type = 0;
  data.looping = 1;
  data.speed = 1.0f;
  data.synchronised = 1;
  data.fallback = -1;
  packer::AnimNodeSource node;
  node.name = "blend";
  node.typeName = zyn::AnimBlendNode::kTypeName;
  node.parameters = RecordBytes(data, 2);  // neither pose input is kept from dominance
  return node;
}

// A state: walk and run under the Blend, its parameter the group input's default.
packer::AnimStateSource BlendState(const char* name, float runWeight) {
  auto group = std::make_shared<packer::AnimGroupSource>();
  group->nodes = {FragmentRecord("walk", kWalkId), FragmentRecord("run", kRunId), BlendRecord()};
  packer::AnimValueDeclSource parameter;
  parameter.pinName = kParameterName;
  memcpy(parameter.payload.data(), &runWeight, sizeof(float));
  group->inputs.push_back(parameter);
  packer::AnimValueDeclSource output;
  output.pinName = kOutputName;
  group->outputs.push_back(output);
  group->links = {{0, 0, 2, 1}, {1, 0, 2, 0}, {packer::kAnimGroupPins, 0, 2, 2}, {2, 0, packer::kAnimGroupPins, 0}};
  packer::AnimStateSource state;
  state.name = name;
  state.group = group;
  return state;
}

packer::AnimTransitionSource TimedTransition(uint8_t from, uint8_t to) {
  packer::AnimConditionSource afterPlaying;
  afterPlaying.type = 0;  // state time
  afterPlaying.Put<float>(0, kStateFrames).Put<uint8_t>(4, 3);  // >= 60 frames
  packer::AnimTransitionSource transition;
  transition.fromState = from;
  transition.toState = to;
  transition.duration = kTransitionFrames;
  transition.groups.push_back({{afterPlaying}});
  return transition;
}

packer::AnimStateGraphSource SampleGraph() {
  packer::AnimStateGraphSource graph;
  graph.states = {BlendState("walk", 1.0f - kWalkWeight), BlendState("run", kRunWeight)};
  graph.transitions = {TimedTransition(0, 1), TimedTransition(1, 0)};
  return graph;
}

// The sample graph's object data, placed in the game heap where its 32-bit words reach.
class SampleObject {
 public:
  SampleObject() {
    packer::ByteLayout out;
    const uint32_t object = out.Append(packer::kAnimObjectGraphWordsEnd);
    packer::WriteAnimGraphLists(out, object, {SampleGraph()}, {}, nullptr, nullptr);
    size_ = out.bytes.size();
    base_ = static_cast<uint8_t*>(zyn::GameHeap().Alloc(size_ + 16, zyn::kMemMisc));
    packer::RelocateRecord(out, base_);
    set_ = std::make_unique<zyn::AnimGraphSet>(zyn::AnimGraphSource{base_ + object, nullptr, base_, base_ + size_,
                                                                    "bench object"});
  }
  ~SampleObject() {
    set_.reset();
    zyn::GameHeap().Free(base_);
  }
  SampleObject(const SampleObject&) = delete;
  SampleObject& operator=(const SampleObject&) = delete;
  zyn::AnimGraphSet* Set() { return set_.get(); }

 private:
  uint8_t* base_;
  size_t size_;
  std::unique_ptr<zyn::AnimGraphSet> set_;
};

struct BenchParts final : zyn::AnimatedComponentParts {
  uint32_t Milliseconds() override { return 0; }
  float FrameTime() override { return 1.0f; }
  const zyn::AnimClip* GetClip(zyn::Instance*, uint16_t index) override {
    return index < 2 ? clips[index] : nullptr;
  }
  zyn::EventTrack GetClipEvents(zyn::Instance*, uint16_t) override { return {}; }
  void ApplyExtraTracks(zyn::Instance*, const zyn::AnimExtraTrackArea&, uint32_t, bool) override {}
  void MarkTransformsChanged(zyn::Instance*) override {}
  bool TestCondition(zyn::Instance*, int32_t) override { return false; }
  zyn::AnimLevelInputs LevelInputs(zyn::Instance*) override { return {true, true, 0.0f}; }
  zyn::Instance* FindSourceInstance(zyn::Instance*, uint32_t) override { return nullptr; }
  void RunAnimationEventScript(zyn::Instance*, int32_t) override {}
  const zyn::AnimClip* clips[2] = {};
};

class ScopedWorkers {
 public:
  explicit ScopedWorkers(uint32_t workers) {
    unsetenv("VALLORN_JOB_WORKERS");
    zyn::InitJobSystemWithCounts(workers != 0, workers + 3, workers + 3, 1);
  }
  ~ScopedWorkers() { zyn::ShutdownJobSystem(); }
  ScopedWorkers(const ScopedWorkers&) = delete;
  ScopedWorkers& operator=(const ScopedWorkers&) = delete;
};

// What both loops share: the clips, the skeleton, the workers and the frame's jobs.
struct Scene {
  explicit Scene(uint32_t workers)
      : system(workers),
        walk(kTableIdBase, kWalkFrames, kBones, [](uint32_t b, uint32_t f, uint32_t lane) { return KeyAt(0, b, f, lane); }),
        run(kTableIdBase + 1, kRunFrames, kBones, [](uint32_t b, uint32_t f, uint32_t lane) { return KeyAt(1, b, f, lane); }),
        segments(bench::ChainSkeleton(kBones)),
        jobs(kFrameJobBytes),
        matrices(kInstances, std::vector<zyn::Matrix>(kBones + 1)) {
    for (auto& m : matrices) m[0].SetIdentity();
  }
  zyn::AnimFrameJobs* Jobs(uint32_t workers) { return workers != 0 ? &jobs : nullptr; }
  ScopedWorkers system;
  bench::TableClip walk;
  bench::TableClip run;
  std::vector<zyn::SkeletonSegment> segments;
  zyn::AnimFrameJobs jobs;
  std::vector<std::vector<zyn::Matrix>> matrices;
};

// Counts the transitions the graphs take (a chain taken is one state change).
int32_t CountTransitions(void* data, uint32_t kind, void*, int32_t) {
  if (kind == zyn::kAnimNotifyChainTaken) ++*static_cast<uint64_t*>(data);
  return 0;
}

bool SameMatrices(const std::vector<zyn::Matrix>& a, const std::vector<zyn::Matrix>& b) {
  return a.size() == b.size() && memcmp(a.data(), b.data(), a.size() * sizeof(zyn::Matrix)) == 0;
}

// Processors the whole process kept busy over the frames: on a shared machine the workers may
// get far fewer than they are, which the time alone does not show.
class CpusUsed {
 public:
  CpusUsed() : cpu_(ProcessCpuSeconds()), wall_(std::chrono::steady_clock::now()) {}
  double Now() const {
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_).count();
    return wall > 0.0 ? (ProcessCpuSeconds() - cpu_) / wall : 0.0;
  }

 private:
  static double ProcessCpuSeconds() {
    timespec now = {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
  }
  double cpu_;
  std::chrono::steady_clock::time_point wall_;
};

uint32_t WorkersOf(const benchmark::State& state) { return static_cast<uint32_t>(state.range(0)); }
// The second argument: clip frames decoded on the workers (1) or inline (0).
bool DecodeJobsOf(const benchmark::State& state) { return state.range(1) != 0 && state.range(0) != 0; }

// One frame of the graphs: every instance advanced, then posed. Not inlined, so that an
// instruction count (callgrind --toggle-collect='*SampleFrame*') takes the frames alone.
[[gnu::noinline]] void SampleFrame(std::vector<std::unique_ptr<zyn::AnimatedComponent>>& components, Scene& scene,
                                   uint32_t workers) {
  for (uint32_t i = 0; i < kInstances; ++i) components[i]->Advance(1.0f);
  for (uint32_t i = 0; i < kInstances; ++i) {
    scene.matrices[i][0].SetIdentity();  // the root's build writes its own matrix into the world slot
    components[i]->BuildPose(scene.matrices[i].data(), scene.Jobs(workers));
  }
  scene.jobs.WaitAll();
  for (auto& component : components) component->RaiseUpdateSerial();
}

void BM_SampleGraph(benchmark::State& state) {
  const uint32_t workers = WorkersOf(state);
  Scene scene(workers);
  BenchParts parts;
  parts.clips[kWalkId] = scene.walk.Clip();
  parts.clips[kRunId] = scene.run.Clip();
  zyn::ScopedService<zyn::AnimatedComponentParts> use(zyn::AnimatedComponentPartsSlot(), parts);
  SampleObject object;
  std::vector<std::unique_ptr<zyn::AnimatedComponent>> components;
  uint64_t transitions = 0;
  for (uint32_t i = 0; i < kInstances; ++i) {
    components.push_back(std::make_unique<zyn::AnimatedComponent>(
        nullptr, zyn::Skeleton(scene.segments.data(), kBones), object.Set()));
    components.back()->SetNotifyFunction(&CountTransitions, &transitions);
    components.back()->StartGraph(false);
    // Spread the instances over the walk/run cycle.
    components.back()->Advance(static_cast<float>(i % 140));
  }
  // A frame to take the transitions the spreading jumps passed (one advance tests them once).
  for (auto& component : components) component->Advance(1.0f);
  if (transitions == 0) state.SkipWithError("the sample graph took no transition");
  transitions = 0;
  const bool decodeJobs = DecodeJobsOf(state);
  for (auto& component : components) component->SetDecodeJobs(decodeJobs ? &scene.jobs : nullptr);
  scene.jobs.WaitAll();
  const uint32_t queuedBefore = scene.jobs.DecompressJobs();
  const uint32_t withdrawnBefore = scene.jobs.WithdrawnDecodes();
  const CpusUsed cpus;
  for (auto _ : state) {
    SampleFrame(components, scene, workers);
    benchmark::DoNotOptimize(scene.matrices.data());
  }
  state.counters["CPUs used"] = cpus.Now();
  const uint32_t decodes = scene.jobs.DecompressJobs() - queuedBefore;
  const uint32_t withdrawn = scene.jobs.WithdrawnDecodes() - withdrawnBefore;
  if (decodeJobs && decodes == 0) state.SkipWithError("no decode was queued");
  // The last frame's poses again, built inline from where the graphs stand: the jobs' must match.
  std::vector<zyn::Matrix> inlineBuilt(kBones + 1);
  uint32_t matched = 0;
  for (uint32_t i = 0; i < kInstances; ++i) {
    components[i]->SetDecodeJobs(nullptr);
    inlineBuilt[0].SetIdentity();
    components[i]->BuildPose(inlineBuilt.data(), nullptr);
    matched += SameMatrices(inlineBuilt, scene.matrices[i]) ? 1 : 0;
  }
  for (auto& component : components) component->StopGraph();
  components.clear();
  state.counters["workers"] = workers;
  state.counters["decode jobs"] = decodeJobs ? 1 : 0;
  state.counters["transitions/frame"] =
      benchmark::Counter(static_cast<double>(transitions), benchmark::Counter::kAvgIterations);
  state.counters["decodes/frame"] = benchmark::Counter(static_cast<double>(decodes), benchmark::Counter::kAvgIterations);
  state.counters["taken back/frame"] =
      benchmark::Counter(static_cast<double>(withdrawn), benchmark::Counter::kAvgIterations);
  state.counters["poses matched"] = matched;
}

// The direct loop: a phase shared by both clips over the blended cycle length, the walk/run
// weight eased across each transition, both clips decoded into one pose, then the matrices.
// Within a transition it does what the graph's timed blend does: the state left and the state
// entered each decode both clips with their own weights, and the two poses are mixed.
class DirectInstance {
 public:
  explicit DirectInstance(float startFrames) : stateTime_(startFrames) {
    for (uint32_t b = 0; b < kBones; ++b) channelToBone_[b] = static_cast<uint16_t>(b);
    for (uint32_t c = kBones; c < zyn::kMaxClipChannels; ++c) channelToBone_[c] = zyn::kUnmappedChannel;
  }
  void Advance() {
    stateTime_ += 1.0f;
    const float cycle = kStateFrames * 2.0f;
    const float inState = std::fmod(stateTime_, cycle);
    const bool running = inState >= kStateFrames;
    const float sinceChange = running ? inState - kStateFrames : inState;
    targetWeight_ = running ? kRunWeight : 1.0f - kWalkWeight;
    previousWeight_ = running ? 1.0f - kWalkWeight : kRunWeight;
    blend_ = std::fmin(sinceChange / kTransitionFrames, 1.0f);
    runWeight_ = previousWeight_ + (targetWeight_ - previousWeight_) * blend_;
    const float length = (1.0f - runWeight_) * kWalkFrames + runWeight_ * kRunFrames;
    phase_ = std::fmod(phase_ + 1.0f / length, 1.0f);
  }
  void Evaluate(const Scene& scene, zyn::AnimBoneTransform* pose) const {
    if (!InTransition()) {
      DecodeState(scene, runWeight_, pose);
      return;
    }
    zyn::AnimBoneTransform left[kBones];
    DecodeState(scene, previousWeight_, left);
    DecodeState(scene, targetWeight_, pose);
    for (uint32_t b = 0; b < kBones; ++b) pose[b] = Mix(left[b], pose[b], blend_);
  }
  // Queues both clips' frames at full weight on the jobs, for each state that plays.
  void Submit(Scene& scene) {
    for (uint32_t s = 0; s < (InTransition() ? 2u : 1u); ++s) {
      outputs_[s][0] = scene.jobs.SubmitDecompress(&pending_, Request(scene.walk.Clip(), 1.0f, false),
                                                   channelToBone_, scene.segments.data());
      outputs_[s][1] = scene.jobs.SubmitDecompress(&pending_, Request(scene.run.Clip(), 1.0f, false),
                                                   channelToBone_, scene.segments.data());
    }
  }
  // Waits for them and blends them into the pose with the blend's weights, asking for the
  // outputs further on as the graph's evaluation does.
  void Combine(Scene& scene, zyn::AnimBoneTransform* pose) const {
    scene.jobs.PrefetchAhead();
    scene.jobs.PrefetchAhead();
    scene.jobs.WaitForPending(pending_);
    if (!InTransition()) {
      MixState(outputs_[0], runWeight_, pose);
      return;
    }
    zyn::AnimBoneTransform left[kBones];
    MixState(outputs_[1], previousWeight_, left);
    MixState(outputs_[0], targetWeight_, pose);
    for (uint32_t b = 0; b < kBones; ++b) pose[b] = Mix(left[b], pose[b], blend_);
  }

 private:
  bool InTransition() const { return blend_ < 1.0f; }
  static zyn::Vector4 Mix(const zyn::Vector4& a, const zyn::Vector4& b, float w) {
    return {a.x * (1.0f - w) + b.x * w, a.y * (1.0f - w) + b.y * w, a.z * (1.0f - w) + b.z * w,
            a.w * (1.0f - w) + b.w * w};
  }
  static zyn::AnimBoneTransform Mix(const zyn::AnimBoneTransform& a, const zyn::AnimBoneTransform& b, float w) {
    return {Mix(a.rotation, b.rotation, w), Mix(a.translation, b.translation, w), Mix(a.scale, b.scale, w)};
  }
  // One state's pose: the walk at 1 - w, the run at w added to it.
  void DecodeState(const Scene& scene, float w, zyn::AnimBoneTransform* pose) const {
    const zyn::AnimDecompressRequest walk = Request(scene.walk.Clip(), 1.0f - w, false);
    const zyn::AnimDecompressRequest run = Request(scene.run.Clip(), w, true);
    zyn::DecodeClipFrame(walk, channelToBone_, scene.segments.data(), pose, nullptr, nullptr, nullptr);
    zyn::DecodeClipFrame(run, channelToBone_, scene.segments.data(), pose, nullptr, nullptr, nullptr);
  }
  // The same from the clips' frames decoded at full weight.
  static void MixState(const zyn::AnimDecompressOutput (&clips)[2], float w, zyn::AnimBoneTransform* pose) {
    for (uint32_t b = 0; b < kBones; ++b) pose[b] = Mix(clips[0].pose[b], clips[1].pose[b], w);
  }
  zyn::AnimDecompressRequest Request(const zyn::AnimClip* clip, float weight, bool accumulate) const {
    zyn::AnimDecompressRequest request = {};
    request.boneCount = kBones;
    request.clip = clip;
    request.weight = weight;
    const float time = phase_ * static_cast<float>(clip->frameCount - 1) * kFrameUnits;
    const float whole = std::trunc(time / kFrameUnits);
    request.frame = static_cast<int32_t>(whole);
    request.fraction = (time - whole * kFrameUnits) / kFrameUnits;
    request.flags = static_cast<uint8_t>(zyn::kAnimRequestLoop | (accumulate ? zyn::kAnimRequestAccumulate : 0));
    zyn::CopyBoneWeightRanges(request.ranges, nullptr);
    zyn::SetAllBones(request.drawableBones);
    zyn::SetAllBones(request.bonesPresent);
    return request;
  }
  uint16_t channelToBone_[zyn::kMaxClipChannels];
  zyn::AnimPendingJobs pending_;
  /// The walk and run frames of the state entered [0] and, in a transition, the state left [1].
  zyn::AnimDecompressOutput outputs_[2][2] = {};
  float stateTime_;
  float phase_ = 0.0f;
  float runWeight_ = 1.0f - kWalkWeight;
  float previousWeight_ = kRunWeight;
  float targetWeight_ = 1.0f - kWalkWeight;
  float blend_ = 1.0f;
};

// One frame of the direct loop (not inlined, as SampleFrame).
[[gnu::noinline]] void DirectFrame(std::vector<std::unique_ptr<DirectInstance>>& instances, Scene& scene,
                                   std::vector<zyn::AnimBoneTransform>& pose, uint32_t workers, bool decodeJobs) {
  for (uint32_t i = 0; i < kInstances; ++i) {
    instances[i]->Advance();
    if (decodeJobs) instances[i]->Submit(scene);
  }
  for (uint32_t i = 0; i < kInstances; ++i) {
    if (decodeJobs) {
      instances[i]->Combine(scene, pose.data());
    } else {
      instances[i]->Evaluate(scene, pose.data());
    }
    zyn::Matrix* target = scene.matrices[i].data();
    target[0].SetIdentity();  // the root's build writes its own matrix into the world slot
    if (workers != 0) {
      scene.jobs.SubmitBuildTransforms(kBones, pose.data(), scene.segments.data(), target);
    } else {
      zyn::BuildBoneMatrices(kBones, pose.data(), scene.segments.data(), target);
    }
  }
  scene.jobs.WaitAll();
}

void BM_DirectLoop(benchmark::State& state) {
  const uint32_t workers = WorkersOf(state);
  Scene scene(workers);
  std::vector<std::unique_ptr<DirectInstance>> instances;
  for (uint32_t i = 0; i < kInstances; ++i) instances.push_back(std::make_unique<DirectInstance>(static_cast<float>(i % 140)));
  std::vector<zyn::AnimBoneTransform> pose(kBones);
  const bool decodeJobs = DecodeJobsOf(state);
  const CpusUsed cpus;
  for (auto _ : state) {
    DirectFrame(instances, scene, pose, workers, decodeJobs);
    benchmark::DoNotOptimize(scene.matrices.data());
  }
  state.counters["CPUs used"] = cpus.Now();
  // The last frame's poses again, decoded and built inline: the jobs' must match.
  std::vector<zyn::Matrix> inlineBuilt(kBones + 1);
  uint32_t matched = 0;
  for (uint32_t i = 0; i < kInstances; ++i) {
    instances[i]->Evaluate(scene, pose.data());
    inlineBuilt[0].SetIdentity();
    zyn::BuildBoneMatrices(kBones, pose.data(), scene.segments.data(), inlineBuilt.data());
    matched += SameMatrices(inlineBuilt, scene.matrices[i]) ? 1 : 0;
  }
  state.counters["workers"] = workers;
  state.counters["decode jobs"] = decodeJobs ? 1 : 0;
  state.counters["poses matched"] = matched;
}

// {workers, clip frames decoded on the workers}: inline, then 1, 2, 4 and every other core's
// worth of workers decoding, and 4 building only the matrices.
void Variants(benchmark::internal::Benchmark* bench) {
  bench->Args({0, 0});
  for (const int64_t workers : {int64_t{1}, int64_t{2}, int64_t{4}, static_cast<int64_t>(bench::MaxWorkers())}) {
    bench->Args({workers, 1});
  }
  bench->Args({4, 0});
}

BENCHMARK(BM_SampleGraph)->Apply(Variants)->UseRealTime();
BENCHMARK(BM_DirectLoop)->Apply(Variants)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
