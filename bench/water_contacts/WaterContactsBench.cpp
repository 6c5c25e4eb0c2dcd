// One water frame of four volumes holding 256 floating bodies each (the sixteen batches of 64
// full): the gathering from the physics world, the batches' flow jobs and the contact
// processing (buoyancy and drag), with 0, 1, 2, 4 and N job workers, beside the same
// gathering and processing with oneTBB's parallel_for filling the flows.
// Counters per frame: contacts processed, bodies floated, and the sum of the flows' x (equal
// for both when the same flows were computed).

#include <benchmark/benchmark.h>
#include <oneapi/tbb/parallel_for.h>
#include <oneapi/tbb/task_arena.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "bench/jobs/MaxBenchWorkers.h"
#include "engine/core/jobs/JobSystem.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/shapes/ShapeUserRecord.h"
#include "engine/physics/solver/MassProperties.h"
#include "game/components/water/WaterContacts.h"
#include "game/components/water/WaterFrame.h"
#include "game/physics/families/water/WaterVolume.h"

namespace {

using zyn::Vector3;

constexpr uint32_t kVolumes = 4;
constexpr uint32_t kBodiesPerVolume = 256;
constexpr float kLevel = 10.0f;
constexpr float kSpacing = 3.0f;
constexpr zyn::PhysicsWorldSettings kWorldSettings{1100, 1100, 0, 16, 256, 4};

// Keeps the job system up for one benchmark run. Declared before the Harbour in the jobs case, it
// is destroyed after it, so the scene is taken down while the job system still exists.
class ScopedWorkers {
 public:
  explicit ScopedWorkers(uint32_t workers) {
    unsetenv("VALLORN_JOB_WORKERS");
    zyn::InitJobSystemWithCounts(true, workers + 3, workers + 3, 1);
  }
  ~ScopedWorkers() { zyn::ShutdownJobSystem(); }
};

// Four volumes with currents towards their corners over a grid of floating boxes.
class Harbour {
 public:
  // Fills the engine's global arrays as well as its own world, so only one Harbour may exist at a
  // time. The arrays and component tables are set up before the first instance or volume is made.
  Harbour() {
    zyn::InitInstanceArray();
    zyn::ConstructInstanceComponentTables();
    zyn::InitWaterVolumeArray();
    world_.Init(kWorldSettings);
    for (uint32_t v = 0; v < kVolumes; ++v) {
      // Volumes stand 200 apart and reach 60 to each side, so the first spans -60 to 60 and the
      // second 140 to 260. They never overlap, and each box lies in one volume.
      const float x = 200.0f * static_cast<float>(v);
      zyn::Instance* owner = zyn::AllocateInstance();
      owner->position = {x, 0.0f, 0.0f, 0.0f};
      zyn::WaterVolume& volume = *zyn::AddWaterVolume(*owner, kLevel);
      volume.boxCentre = owner->position;
      volume.boxHalfExtents = {60.0f, 60.0f, 20.0f, 0.0f};
      volume.buoyancy = 2.0f;
      volume.firstDrag = 0.5f;
      volume.secondDrag = 0.1f;
      volume.currentTo = 1;
      volume.currentStrength = 3.0f;
      volume.currentPointB = {x + 70.0f, 70.0f, 0.0f, 0.0f};
      volume.quietFrames = 0;
      zyn::Instance* floater = zyn::AllocateInstance();
      for (uint32_t i = 0; i < kBodiesPerVolume; ++i) {
        // Lays the boxes out 16 by 16: i = 0 sits at offset (-24, -24) and i = 255 at (21, 21),
        // well inside the 60 half extent. The centres are 0.2 above the water level.
        const Vector3 at = {x - 24.0f + static_cast<float>(i % 16) * kSpacing,
                            -24.0f + static_cast<float>(i / 16) * kSpacing, kLevel + 0.2f, 0.0f};
        AddBox(*floater, at);
      }
    }
  }
  // Contacts go first because their batches point at volumes; the volumes, component tables and
  // instances follow.
  ~Harbour() {
    zyn::ClearWaterContacts();
    zyn::WaterVolumeArray().Reset();
    zyn::ConstructInstanceComponentTables();
    zyn::FreeAllInstances();
  }
  zyn::PhysicsWorld& World() { return world_; }

 private:
  void AddBox(zyn::Instance& owner, const Vector3& at) {
    zyn::PhysicsBody* body = world_.AllocBody();
    zyn::MassProperties mass;
    mass.SetBox(1.0f, {1.0f, 1.0f, 1.0f, 0.0f});
    body->SetMassProperties(mass);
    body->SetPosition(at);
    zyn::PhysicsShape* shape = world_.AllocShape();
    shape->SetBox({0.5f, 0.5f, 0.5f, 0.0f}, {}, zyn::Quaternion{0.0f, 0.0f, 0.0f, 1.0f});
    body->AttachShape(shape);
    // The shape is given a raw pointer to the record, so each record is allocated on its own: its
    // address holds when the vector grows.
    records_.push_back(std::make_unique<zyn::ShapeUserRecord>(zyn::ShapeUserRecord{&owner, nullptr, nullptr, nullptr}));
    shape->SetOwner(records_.back().get());
  }

  zyn::PhysicsWorld world_;
  std::vector<std::unique_ptr<zyn::ShapeUserRecord>> records_;
};

// Call it only once the flows are filled. It adds in batch and contact order on one thread, so the
// order in which workers finish does not change the sum. The highest batch is an index, hence the
// inclusive bound.
double FlowSum() {
  double sum = 0.0;
  const zyn::WaterContactBatch* batches = zyn::WaterContactBatches();
  for (uint32_t b = 0; b <= zyn::HighestWaterBatch(); ++b)
    for (uint32_t i = 0; i < batches[b].count; ++i) sum += batches[b].contacts[i].flow.x;
  return sum;
}

void Report(benchmark::State& state, const zyn::WaterContactTotals& last, double flowSum) {
  state.counters["contacts"] = last.contacts;
  state.counters["floated"] = last.floated;
  state.counters["dropped"] = last.dropped;
  state.counters["flow x sum"] = flowSum;
}

void WorkerArgs(benchmark::internal::Benchmark* bench) {
  for (const uint32_t workers : {0u, 1u, 2u, 4u}) bench->Arg(workers);
  // Added only above 4, so that no worker count is run twice.
  if (bench::MaxWorkers() > 4) bench->Arg(bench::MaxWorkers());
  bench->UseRealTime()->Unit(benchmark::kMicrosecond);
}

void BM_WaterFrame_Jobs(benchmark::State& state) {
  ScopedWorkers workers(static_cast<uint32_t>(state.range(0)));
  Harbour harbour;
  zyn::WaterContactTotals last;
  double flowSum = 0.0;
  for (auto _ : state) {
    zyn::UpdateWaterVolumes(0.0f, &harbour.World());
    // Waits for the flow jobs; without it the sum and the contact processing could read flows
    // still being written.
    zyn::FinishWaterJobs();
    flowSum = FlowSum();
    last = zyn::ProcessWaterContacts();
  }
  Report(state, last, flowSum);
}

void BM_WaterFrame_Tbb(benchmark::State& state) {
  // The arena's concurrency includes the calling thread, hence the extra one: argument 0 runs the
  // loop on the caller alone, and 4 allows five threads.
  tbb::task_arena arena(static_cast<int>(state.range(0)) + 1);
  Harbour harbour;
  zyn::WaterContactTotals last;
  double flowSum = 0.0;
  for (auto _ : state) {
    zyn::ClearWaterContacts();
    zyn::WaterVolumeStore& volumes = zyn::WaterVolumeArray();
    for (uint16_t slot = volumes.FirstUsedSlot(); slot != zyn::kNoLink; slot = volumes.NextUsedSlot(slot))
      zyn::GatherWaterContacts(*volumes.FindUnchecked(slot), harbour.World());
    zyn::WaterContactBatch* batches = zyn::WaterContactBatches();
    arena.execute([&] {
      // The range's end is exclusive, so the + 1 takes in the highest batch. Each index writes
      // only its own batch's contacts and needs no lock, and the call returns when all flows are
      // done.
      tbb::parallel_for(0u, zyn::HighestWaterBatch() + 1, [&](uint32_t b) {
        zyn::WaterContactBatch& batch = batches[b];
        // The flow is computed from the batch's volume, so a batch without one has to be skipped.
        if (batch.volume == nullptr) return;
        for (uint32_t i = 0; i < batch.count; ++i)
          batch.contacts[i].flow = zyn::WaterFlowAt(*batch.volume, batch.contacts[i].position, batch.origin);
      });
    });
    flowSum = FlowSum();
    last = zyn::ProcessWaterContacts();
  }
  Report(state, last, flowSum);
}

BENCHMARK(BM_WaterFrame_Jobs)->Apply(WorkerArgs);
BENCHMARK(BM_WaterFrame_Tbb)->Apply(WorkerArgs);

}  // namespace

BENCHMARK_MAIN();
