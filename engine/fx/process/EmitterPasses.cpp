/*
 * Turns the emitter lists into batched jobs on two job chains, the parked list for pass 0 and the
 * active list for pass 1. Batches are formed on the calling thread into one shared pointer table;
 * a worker then reads its slice of that table and the shared context, and updates the emitters in
 * it. Pass 0 has to start first in a frame, since it resets the table and sets the frame step and
 * player data that pass 1 reuses. Live particles and quads are counted afterwards by a separate
 * walk over the pool.
 */
#include "engine/fx/process/EmitterPasses.h"

#include "engine/core/jobs/Job.h"
#include "engine/core/jobs/JobChain.h"
#include "engine/core/jobs/JobHarness.h"
#include "engine/core/random/Random.h"
#include "engine/fx/EmitterCommandQueue.h"
#include "engine/fx/EmitterDefinitions.h"
#include "engine/fx/EmitterLifecycle.h"
#include "engine/fx/EmitterProcess.h"
#include "engine/fx/EmitterSystem.h"
#include "engine/fx/WindSystem.h"
#include "engine/fx/process/EmitterCommandActions.h"
#include "engine/fx/process/EmitterJobUpdate.h"
#include "engine/fx/process/EmitterStart.h"

namespace zyn {

namespace {

// Frame steps arrive counted in thirtieths of a second: a step of 2.0 becomes about 0.067 s in the
// context.
constexpr float kSecondsPerFrame = 1.0f / 30.0f;
constexpr int32_t kSliceRounding = 4;
constexpr uint32_t kJobSizeSetting = 32768;

EmitterProcessContext gContext;
EmitterPassCounters gCounters;
EmitterInstance* gTable[kEmitterTableSize];
// Reset when pass 0 starts and not between the passes, so pass 1's slices come after pass 0's,
// which queued jobs may still be reading.
int32_t gTableUsed = 0;

bool IsBatchable(const EmitterDefinition* d) { return d != nullptr && HasData(*d) && IsLoaded(*d); }

// Weighs storage, not live particles, so an emitter with room but nothing alive yet still gets its
// update.
int32_t ParticleWeight(const EmitterInstance& e) { return e.particles.Capacity() + e.particles.SpareCount(); }

}  // namespace

/// One batch of emitters on a worker: each updated in turn with the job's own effects seed.
class JobHarness_fxEmitterProcess final : public JobHarness {
 public:
  using JobHarness::JobHarness;
  void Run() override {
    const auto count = static_cast<int32_t>(job_.GetParam(0));
    const auto pass = static_cast<int32_t>(job_.GetParam(1));
    uint32_t seed = static_cast<uint32_t>(job_.GetParam(2));
    if (count == 0) return;
    const auto& context = *static_cast<const EmitterProcessContext*>(job_.GetOutput(0).data);
    auto* const* slice = static_cast<EmitterInstance* const*>(job_.GetInput(0).data);
    const ScopedLcgSeed own(seed);
    EmitterJobScratch scratch;
    scratch.viewCount = context.viewCounts[pass];
    scratch.playerUnit = context.playerUnit;
    scratch.views = &context.views[pass];
    scratch.windMasks = context.windMasks;
    for (int32_t i = 0; i < count; ++i) {
      EmitterInstance* e = slice[i];
      if (e == nullptr || ParticleWeight(*e) == 0) continue;
      JobUpdateEmitter(*e, *e->definition, context.frameStep, scratch);
    }
  }
};

namespace {

/// Reserves the batch's slice and queues its job; false when the table has no room left.
bool QueueJob(int pass, int32_t first, int32_t count, JobChain& chain) {
  if (gTableUsed >= kEmitterTableStop) return false;
  // Rounds the slice up to four entries: a batch of 5 reserves 8, entries 5 to 7 are nulled, and
  // the job's input still spans just 5.
  const int32_t reserved = (count + kSliceRounding - 1) / kSliceRounding * kSliceRounding;
  for (int32_t i = count; i < reserved && first + i < kEmitterTableSize; ++i) gTable[first + i] = nullptr;
  gTableUsed = first + reserved;
  // Seeds are drawn here, in batch order, so a frame's particles do not depend on which
  // worker runs which batch.
  const uint32_t seed = StepRandomLcg();
  Job job;
  job.Reset();
  job.AddInput(&gTable[first], static_cast<uint32_t>(sizeof(EmitterInstance*)) * static_cast<uint32_t>(count));
  // Run reads these parameters by position: count, pass, seed. The pass goes along because
  // gContext.pass is overwritten when the next pass is built.
  job.PushParam(static_cast<uint64_t>(count));
  job.PushParam(static_cast<uint64_t>(pass));
  job.PushParam(static_cast<uint64_t>(seed));
  job.AddOutput(&gContext, static_cast<uint32_t>(sizeof gContext));
  job.run = &RunJobHarness<JobHarness_fxEmitterProcess>;
  job.sizeHint = kJobSizeSetting;
  chain.AddJob(job);
  ++gCounters.jobs;
  ++gCounters.totalJobs;
  return true;
}

void BuildPassJobs(int pass) {
  JobChain& chain = GetEmitterChain(pass);
  gContext.pass = pass;
  gContext.list = pass == 0 ? kEmitterListParked : kEmitterListActive;
  EmitterInstance* start = GetEmitterSystem().lists.Head(gContext.list);
  while (start != nullptr) {
    const int32_t first = gTableUsed;
    EmitterInstance* resume = nullptr;
    // A stretch of emitters that cannot be batched gives zero taken with a non-null resume, so no
    // job is queued and the walk goes on.
    const int32_t taken = FormEmitterBatch(pass, start, resume);
    if (taken > 0 && !QueueJob(pass, first, taken, chain)) break;
    gCounters.emitters += static_cast<uint32_t>(taken);
    start = resume;
  }
}

}  // namespace

EmitterProcessContext& GetEmitterProcessContext() { return gContext; }
EmitterPassCounters& GetEmitterPassCounters() { return gCounters; }

int32_t FormEmitterBatch(int pass, EmitterInstance* start, EmitterInstance*& resume) {
  resume = nullptr;
  if (gTableUsed >= kEmitterTableStop) return 0;
  EmitterLists& lists = GetEmitterSystem().lists;
  const int list = pass == 0 ? kEmitterListParked : kEmitterListActive;
  int32_t taken = 0;
  int32_t weight = 0;
  EmitterInstance* e = start;
  for (int32_t looked = 0; looked < kEmitterBatchLook && e != nullptr; ++looked) {
    EmitterInstance* next = lists.Next(list, *e);
    if (!IsBatchable(e->definition)) {
      e->generation = (e->generation + 1) & EmitterInstance::kGenerationMask;
      PostEmitterCommand(kEmitterCommandDestroy, static_cast<uint32_t>(e->poolIndex));
      e = next;
      continue;
    }
    if (gTableUsed + taken >= kEmitterTableSize) return taken;
    weight += ParticleWeight(*e);
    // The emitter that would overfill the batch starts the next one: weights 30, 30, 10 close
    // after two. With nothing taken yet it is accepted whatever its weight, or the walk would
    // stall on it. Leaving before PreUpdateEmitter matters, since the next batch would otherwise
    // step it a second time.
    if (weight > kEmitterBatchWeight && taken > 0) {
      resume = e;
      return taken;
    }
    EmitterDefinition& d = *e->definition;
    if (pass == 1) PreUpdateEmitter(*e, d, gContext.frameStep);
    if (pass == 1 || d.Kind() == 2 || d.Kind() == 3 || d.Kind() == 4) RefreshEmitterPlacement(*e);
    gTable[gTableUsed + taken] = e;
    ++taken;
    e = next;
  }
  resume = e;
  return taken;
}

void StartEmitterPass0(uint32_t /*ignored*/, float frameStep, const Vector3* playerPosition, uint32_t playerUnit) {
  InstallEmitterCommandActions();
  gCounters.jobs = 0;
  gCounters.emitters = 0;
  ++gCounters.totalFrames;
  const int32_t viewCount = GetEffectsViewCount(0);
  ProcessWaitingEmitters(&GetEffectsView(0), viewCount);
  GetEmitterSystem().running[0] = true;
  gContext.frameStep = frameStep * kSecondsPerFrame;
  gContext.playerPosition = playerPosition != nullptr ? *playerPosition : Vector3{};
  gContext.playerUnit = playerUnit;
  gContext.viewCounts[0] = viewCount;
  gContext.views[0] = viewCount > 0 ? GetEffectsView(0) : FXView{};
  gContext.windMasks = nullptr;
  gTableUsed = 0;
  BuildPassJobs(0);
}

void StartEmitterPass1() {
  GetEmitterSystem().running[1] = true;
  const int32_t viewCount = GetEffectsViewCount(1);
  gContext.viewCounts[1] = viewCount;
  if (viewCount == 0) return;
  gContext.views[1] = GetEffectsView(1);
  BuildPassJobs(1);
}

void CountEmitterFrame() {
  EmitterSystem& system = GetEmitterSystem();
  gCounters.particles = 0;
  gCounters.quads = 0;
  int32_t walked = 0;
  // The walk is capped at the pool's size, so links that form a ring cannot hang the frame.
  for (EmitterInstance* e = system.pool.Head(); e != nullptr && walked < kEmitterPoolSize; ++walked) {
    gCounters.particles += static_cast<uint32_t>(e->particles.LiveCount());
    gCounters.quads += (e->stateFlags >> EmitterInstance::kStateQuadShift) & EmitterInstance::kStateQuadMask;
    e = e->links[kEmitterListAll].next >= 0 ? &system.pool.Record(e->links[kEmitterListAll].next) : nullptr;
  }
}

}  // namespace zyn
