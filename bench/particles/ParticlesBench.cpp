// The emitter passes over 300 emitters of three sample definitions (a flame, a smoke and a
// spray), each with a pool of 121 particles (36,300 records; about 25,000 of them live once
// the emitters have run for the warm-up): the live particles aged, moved, coloured, faced to
// the camera and written as quads every frame, at 0, 1, 2, 4 and all-but-one job workers.
// Beside it, a plain scalar loop over a copy of those same live particles (taken after the
// same warm-up) does the same kinds of work (ageing, motion, colour, corners, quads) without
// the definitions' tracks, the per-view set-up or the jobs.
//
// Counters: particles updated and quads written per frame, and a checksum of every vertex
// byte after a fixed warm-up of 40 frames, which must be equal at every worker count (every
// batch draws from its own seed, drawn in batch order).
//   build/release/bench/particles/bench_particles

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench/jobs/MaxBenchWorkers.h"
#include "engine/core/jobs/JobSystem.h"
#include "engine/core/random/Random.h"
#include "engine/fx/EffectInstance.h"
#include "engine/fx/EmitterDefinitions.h"
#include "engine/fx/EmitterLifecycle.h"
#include "engine/fx/EmitterProcess.h"
#include "engine/fx/EmitterSystem.h"
#include "engine/fx/FXView.h"
#include "engine/fx/process/EmitterPasses.h"
#include "engine/fx/process/EmitterStart.h"
#include "engine/resource/DTPDataSection.h"
#include "engine/resource/ResolveSection.h"
#include "engine/resource/SectionFormat.h"
#include "engine/world/emitters/EffectSetRecord.h"
#include "tools/packer/objects/EffectSetWriter.h"
#include "tests/support/EffectsViewAlongY.h"

namespace {

constexpr uint32_t kDesignDataType = 7;
constexpr uint32_t kSetId = 0x5100;
constexpr int kDefinitions = 3;
constexpr int kEmitters = 300;
constexpr int32_t kBaseParticles = 120;  // pools of 121
constexpr int kWarmUpFrames = 40;
constexpr float kFrameScale = 1.0f;
constexpr float kSecondsPerFrame = 1.0f / 30.0f;

class ScopedWorkers {
 public:
  explicit ScopedWorkers(uint32_t workers) {
    unsetenv("VALLORN_JOB_WORKERS");
    zyn::InitJobSystemWithCounts(true, workers + 3, workers + 3, 1);
  }
  ~ScopedWorkers() {
    zyn::ShutdownEmitters();  // the chains belong to this job system
    zyn::ShutdownJobSystem();
  }
};

/// The set of three emitter records, placed once as design data.
struct SampleSet {
  zyn::DTPDataSection designData;
  zyn::EmitterDefinition* definitions[kDefinitions] = {};
  zyn::EffectInstance owner = {};  ///< the effect every emitter belongs to

  SampleSet() {
    zyn::SetResolveSection(kDesignDataType, &designData);
    packer::EffectSetSource set;
    set.dtpId = kSetId;
    for (int i = 0; i < kDefinitions; ++i) {
      packer::EffectEmitterSource emitter;
      emitter.record.flagsA = zyn::EmitterDataRecord::kEnabled;
      set.emitters.push_back(emitter);
    }
    const packer::ByteLayout layout = packer::WriteEffectSet(set);
    bool existed = false;
    const auto size = static_cast<uint32_t>(layout.bytes.size());
    designData.AllocateTyped(kSetId, 0, 0, size, &existed);
    auto* bytes = static_cast<uint8_t*>(designData.GetData(static_cast<zyn::ResolveHandle>(kSetId)));
    std::memcpy(bytes, layout.bytes.data(), size);
    layout.FixUpPointers(bytes);
    designData.Construct(static_cast<zyn::ResolveHandle>(kSetId), zyn::ResolveSectionRecord{});
    auto* records = reinterpret_cast<zyn::EffectSetRecord*>(bytes)->emitters.Get();
    for (int i = 0; i < kDefinitions; ++i) {
      definitions[i] = zyn::AcquireEmitterDefinition(&records[i], kSetId);
      Shape(*definitions[i], i);
    }
  }

  /// A looping rate emitter: full tracks and gradients, a box of particles rising at their
  /// own speed and gravity, turning (flame), drifting (smoke) or tumbling (spray).
  static void Shape(zyn::EmitterDefinition& d, int which) {
    for (zyn::EmitterTrack& t : d.tracks) {
      std::memset(t.keys, 255, sizeof t.keys);
      t.constant = 1;
      t.constantValue = 1.0f;
    }
    for (zyn::EmitterGradientChannel& c : d.gradients) {
      std::memset(c.keys, 255, sizeof c.keys);
      c.constant = 1;
      c.constantValue = 1.0f;
    }
    d.options[0] = 1;
    d.options[10] = 1;
    d.options[22] = 1;
    d.options[20] = which == 2 ? 0 : 1;  // the spray turns freely, the others face the camera
    d.integers[0] = kBaseParticles;
    d.params[0] = 10.0f;
    d.params[2] = 20000.0f;
    d.params[3] = 1.0f + static_cast<float>(which);
    d.params[13] = d.params[14] = d.params[15] = 1.0f;
    d.params[18] = 20.0f + 10.0f * static_cast<float>(which);
    d.params[36] = which == 2 ? 1.0f : -0.05f;  // gravity, a negative one lifts
    d.vectors[2] = {40.0f, 40.0f, 10.0f, 0.0f};
    d.vectors[5] = {0.0f, 0.0f, 150.0f - 40.0f * static_cast<float>(which), 0.0f};
    d.vectors[9] = {0.5f, 0.5f, 1.0f, 0.0f};  // rotation rates of the free-turning spray
  }
};

SampleSet& Samples() {
  static SampleSet samples;
  return samples;
}

/// A fresh scene: the emitters in a grid in front of the camera, the shared seed fixed.
void BuildScene() {
  zyn::ShutdownEmitters();
  zyn::RandomLcgSeed() = 20260;
  for (int i = 0; i < kEmitters; ++i) {
    zyn::EmitterDefinition& d = *Samples().definitions[i % kDefinitions];
    zyn::EmitterInstance& e = *zyn::GetEmitterSystem().pool.Allocate();
    zyn::ResetEmitterRecord(e);
    e.definition = zyn::AcquireEmitterDefinition(d.record, kSetId);
    const int32_t slots = zyn::AllocateEmitterParticles(e, d);
    e.vertices.Allocate(slots, &e.usedVertices);
    e.owningEffect = &Samples().owner;
    e.fixedPosition = {static_cast<float>(i % 20) * 150.0f - 1500.0f, 3000.0f + static_cast<float>(i / 20) * 100.0f,
                       0.0f, 0.0f};
    e.flags |= zyn::EmitterInstance::kFlagWorldPlaced;
    zyn::InitEmitterFromDefinition(e, d);
    zyn::GetEmitterSystem().lists.PushByState(e);
    zyn::CountLiveEmitter(e.definition, 1);
  }
}

struct FrameFigures {
  uint32_t particles;
  uint32_t quads;
};

FrameFigures RunFrame() {
  test::LookAlongY();
  zyn::StartEmitterPass0(0, kFrameScale, nullptr, 0);
  zyn::StartEmitterPass1();
  zyn::FinishEmitterProcess();
  zyn::CountEmitterFrame();
  return {zyn::GetEmitterPassCounters().particles, zyn::GetEmitterPassCounters().quads};
}

uint64_t VertexChecksum() {
  uint64_t hash = 1469598103934665603ull;
  zyn::EmitterSystem& system = zyn::GetEmitterSystem();
  for (int32_t i = 0; i < zyn::kEmitterPoolSize; ++i) {
    const zyn::EmitterInstance& e = system.pool.Record(i);
    if (!e.IsAllocated() || e.vertices.Vertices() == nullptr) continue;
    const auto* bytes = reinterpret_cast<const uint8_t*>(e.vertices.Vertices());
    const size_t size = e.usedVertices.load() * sizeof(zyn::EmitterBatchVertex);
    for (size_t b = 0; b < size; ++b) hash = (hash ^ bytes[b]) * 1099511628211ull;
  }
  return hash;
}

void BM_EmitterPasses(benchmark::State& state) {
  const ScopedWorkers workers(static_cast<uint32_t>(state.range(0)));
  BuildScene();
  for (int frame = 0; frame < kWarmUpFrames; ++frame) RunFrame();
  const uint64_t checksum = VertexChecksum();
  uint64_t particles = 0;
  uint64_t quads = 0;
  for (auto _ : state) {
    const FrameFigures f = RunFrame();
    particles += f.particles;
    quads += f.quads;
  }
  const auto frames = static_cast<double>(state.iterations());
  state.counters["particles"] = static_cast<double>(particles) / frames;
  state.counters["quads"] = static_cast<double>(quads) / frames;
  state.counters["checksum"] = static_cast<double>(checksum % 1000000007ull);
  state.counters["particles/s"] = benchmark::Counter(static_cast<double>(particles), benchmark::Counter::kIsRate);
}

/// The plain loop's particle: what a particle needs for the same kinds of work.
struct PlainParticle {
  float age, life, size;
  float position[3];
  float velocity[3];
  float colour[4];
};

struct PlainVertex {
  uint32_t colour;
  float position[3];
  float uv[2];
  float normal[3];
  float tangent[3];
};
static_assert(sizeof(PlainVertex) == 48);

/// The live particles of every emitter after the passes' warm-up, as the plain loop keeps them.
std::vector<PlainParticle> LiveParticlesAfterWarmUp() {
  const ScopedWorkers workers(0);
  BuildScene();
  for (int frame = 0; frame < kWarmUpFrames; ++frame) RunFrame();
  std::vector<PlainParticle> copied;
  zyn::EmitterSystem& system = zyn::GetEmitterSystem();
  for (int32_t i = 0; i < zyn::kEmitterPoolSize; ++i) {
    const zyn::EmitterInstance& e = system.pool.Record(i);
    if (!e.IsAllocated()) continue;
    for (const zyn::Particle* p = e.particles.Newest(); p != nullptr; p = e.particles.Linked(*p, false)) {
      PlainParticle plain;
      plain.age = p->age;
      plain.life = p->life > 0.0f ? p->life : 1.0f;
      plain.size = p->currentSize;
      const float position[3] = {p->position.x, p->position.y, p->position.z};
      const float velocity[3] = {p->velocity.x, p->velocity.y, p->velocity.z};
      const float colour[4] = {p->colour0.x, p->colour0.y, p->colour0.z, p->colour0.w};
      std::copy(position, position + 3, plain.position);
      std::copy(velocity, velocity + 3, plain.velocity);
      std::copy(colour, colour + 4, plain.colour);
      copied.push_back(plain);
    }
  }
  return copied;
}

void BM_ScalarLoop(benchmark::State& state) {
  std::vector<PlainParticle> particles = LiveParticlesAfterWarmUp();
  std::vector<PlainVertex> vertices(particles.size() * 4);
  const float dt = kFrameScale * kSecondsPerFrame;
  const float gravity = -0.05f * -981.0f * dt;
  const float eye[3] = {0.0f, 1.0f, 0.0f};
  uint64_t quads = 0;
  uint64_t updated = 0;
  for (auto _ : state) {
    size_t written = 0;
    for (PlainParticle& p : particles) {
      p.age += dt;
      if (p.age >= p.life) p.age -= p.life;  // respawned in place
      const float t = p.age / p.life;
      p.velocity[2] += gravity;
      for (int a = 0; a < 3; ++a) p.position[a] += p.velocity[a] * dt;
      const float fade = 1.0f - t;
      const float colour[4] = {p.colour[0] * fade, p.colour[1] * fade, p.colour[2] * fade, p.colour[3] * fade};
      // Facing the camera: the quad's normal towards the eye, its corners across it.
      float n[3] = {eye[0] - p.position[0], eye[1] - p.position[1], eye[2] - p.position[2]};
      const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
      if (length > 0.0f)
        for (float& c : n) c /= length;
      const float h = p.size * 0.5f;
      const float side[3] = {n[1], -n[0], 0.0f};
      const float up[3] = {0.0f, 0.0f, 1.0f};
      const uint32_t packed = static_cast<uint32_t>(colour[3] * 255.0f) << 24 | static_cast<uint32_t>(colour[0] * 255.0f) << 16 |
                              static_cast<uint32_t>(colour[1] * 255.0f) << 8 | static_cast<uint32_t>(colour[2] * 255.0f);
      static constexpr float kCorners[4][2] = {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}};
      for (int c = 0; c < 4; ++c) {
        PlainVertex& v = vertices[written++];
        v.colour = packed;
        for (int a = 0; a < 3; ++a) {
          v.position[a] = p.position[a] + (side[a] * kCorners[c][0] + up[a] * kCorners[c][1]) * h;
          v.normal[a] = n[a];
          v.tangent[a] = side[a];
        }
        v.uv[0] = kCorners[c][0] > 0 ? 1.0f : 0.0f;
        v.uv[1] = kCorners[c][1] > 0 ? 0.0f : 1.0f;
      }
    }
    benchmark::DoNotOptimize(vertices.data());
    benchmark::ClobberMemory();
    updated += particles.size();
    quads += written / 4;
  }
  const auto frames = static_cast<double>(state.iterations());
  state.counters["particles"] = static_cast<double>(updated) / frames;
  state.counters["quads"] = static_cast<double>(quads) / frames;
  state.counters["particles/s"] = benchmark::Counter(static_cast<double>(updated), benchmark::Counter::kIsRate);
}

void WorkerArgs(benchmark::internal::Benchmark* bench) {
  for (uint32_t workers : {0u, 1u, 2u, 4u}) bench->Arg(workers);
  if (bench::MaxWorkers() > 4) bench->Arg(bench::MaxWorkers());
  bench->UseRealTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_ScalarLoop)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EmitterPasses)->Apply(WorkerArgs);

}  // namespace

BENCHMARK_MAIN();
