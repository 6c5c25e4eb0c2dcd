// The world's island solve, in two rounds of jobs over batches of consecutive islands:
// islands gathered depth-first from the awake bodies go to the workers as they are built,
// to prepare their bodies; then this thread prepares each island's joints (which call the
// game) in build order, as soon as that island's batch of bodies is ready, and hands the
// island on to be solved and advanced on its slice of the step's scratch block. The two
// rounds overlap: no island waits for another island's bodies. The costliest batch of the
// second round stays on this thread, which would only wait for it otherwise; so does a
// first round that fitted one batch last step (a few small islands: the hand-over and the
// wait would cost more than the work). Once every
// job has finished, this thread places the bodies island by island in build order, so the
// results are the same at any worker count.
#include <cstring>
#include <utility>

#include "engine/core/FatalError.h"
#include "engine/core/jobs/JobChain.h"
#include "engine/core/jobs/JobHarness.h"
#include "engine/core/jobs/JobSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "platform/processor/Pause.h"
#include "platform/threads/Thread.h"

namespace zyn {

namespace {

/// Batches per thread (the workers and the waiting thread) that a round of jobs is cut
/// into, so that a thread that drew cheap islands takes another batch instead of idling.
constexpr uint32_t kBatchesPerThread = 4;
/// The least cost of a batch: enough work to outweigh handing a job over many times.
constexpr uint32_t kMinBatchCost = 256;
/// A row costs the solve about what two bodies cost the rest of the island's work.
constexpr uint32_t kCostPerRow = 2;
/// Looks at a prepare batch still running, with a pause between, before yielding between
/// looks: a batch takes tens of microseconds, but on a busy machine its worker may need
/// this thread's processor.
constexpr uint32_t kPausedLooks = 256;

/// Cuts a round's islands into consecutive batches of about equal cost. The goal comes
/// from the same round of the last step, which the next step mostly repeats.
class IslandBatches {
 public:
  IslandBatches(uint32_t lastTotal, uint32_t threads) : lastTotal_(lastTotal) {
    const uint32_t share = lastTotal / (threads * kBatchesPerThread);
    goal_ = share > kMinBatchCost ? share : kMinBatchCost;
  }
  /// True when the whole round of the last step fitted one batch: handing it to a worker
  /// would cost this thread the hand-over and the wait for no work in parallel.
  bool RoundFitsOneBatch() const { return lastTotal_ <= goal_; }
  /// Counts an island in; true when the batch is full.
  bool Add(uint32_t cost) {
    cost_ += cost;
    total_ += cost;
    return cost_ >= goal_;
  }
  /// Ends the batch; its cost.
  uint32_t Close() {
    const uint32_t cost = cost_;
    cost_ = 0;
    return cost;
  }
  uint32_t Total() const { return total_; }

 private:
  uint32_t lastTotal_;
  uint32_t goal_;
  uint32_t cost_ = 0;
  uint32_t total_ = 0;
};

uintptr_t AlignUp(uintptr_t value) { return (value + kIslandScratchAlign - 1) & ~static_cast<uintptr_t>(kIslandScratchAlign - 1); }

template <class T>
T** CopyPointers(uint8_t** cursor, T* const* source, uint32_t count) {
  T** copy = reinterpret_cast<T**>(AlignUp(reinterpret_cast<uintptr_t>(*cursor)));
  if (count != 0) std::memcpy(copy, source, sizeof(T*) * count);
  *cursor = reinterpret_cast<uint8_t*>(copy + count);
  return copy;
}

}  // namespace

/// The islands of a batch job (input 0) and the step parameters (input 1), copied so that
/// each island reads them from the running thread for the duration of its work.
class IslandBatch {
 public:
  explicit IslandBatch(const Job& job)
      : islands_(static_cast<PhysicsIsland* const*>(job.GetInput(0).data)),
        count_(job.GetInput(0).size / static_cast<uint32_t>(sizeof(PhysicsIsland*))),
        params_(*static_cast<const PhysicsStepParams*>(job.GetInput(1).data)) {}

  /// Runs work on every island, pointed at the copied parameters meanwhile.
  template <class Work>
  void ForEach(Work work) const {
    for (uint32_t i = 0; i < count_; ++i) {
      PhysicsIsland& island = *islands_[i];
      const PhysicsStepParams* shared = island.stepParams;
      island.stepParams = &params_;
      work(island);
      island.stepParams = shared;
    }
  }

 private:
  PhysicsIsland* const* islands_;
  uint32_t count_;
  PhysicsStepParams params_;
};

/// The first round: the bodies of a batch of islands are prepared. Output 0 is the batch's
/// done word, parameter 1 the round to set it to.
class JobHarness_IslandPrepareJob final : public JobHarness {
 public:
  using JobHarness::JobHarness;
  void Run() override {
    IslandBatch(job_).ForEach([](PhysicsIsland& island) { island.PrepareBodies(); });
    // Release: the prepared bodies are seen by the thread that reads the round.
    static_cast<std::atomic<uint32_t>*>(job_.GetOutput(0).data)
        ->store(static_cast<uint32_t>(job_.GetParam(1)), std::memory_order_release);
  }
};

/// The time-step job over a batch of islands: each island with rows copies its body, joint
/// and contact pointers into the start of its scratch slice and is solved on the rest;
/// then its bodies are advanced. Parameter 0 is notLastSubStep.
class JobHarness_TSProcessJob final : public JobHarness {
 public:
  using JobHarness::JobHarness;
  void Run() override {
    const bool notLastSubStep = job_.GetParam(0) != 0;
    IslandBatch(job_).ForEach([notLastSubStep](PhysicsIsland& island) {
      if (island.rowCount != 0) {
        uint8_t* cursor = static_cast<uint8_t*>(island.scratch);
        island.bodies = CopyPointers(&cursor, island.staticBodies, island.bodyCount);
        island.joints = CopyPointers(&cursor, island.staticJoints, island.jointCount);
        island.contacts = CopyPointers(&cursor, island.staticContacts, island.contactCount);
        island.Solve(reinterpret_cast<void*>(AlignUp(reinterpret_cast<uintptr_t>(cursor))));
      }
      island.AdvanceBodies(notLastSubStep);
    });
  }
};

void PhysicsWorld::FillStepParams(float dt) {
  PhysicsStepParams& p = *stepParams_;
  p.gravity = gravity;
  p.timeStep = dt;
  p.contactSlop = contactSlop;
  p.bounceThreshold = bounceThreshold;
  p.errorReductionInverse = errorReduction > 0.0f ? 1.0f / errorReduction : 0.0f;
  p.reportWarnings = 1;
  p.dt = dt;
  p.relaxation = relaxation;
  p.errorReduction = errorReduction;
}

void PhysicsWorld::GatherIsland(PhysicsBody* start, uint32_t* bodyTotal, uint32_t* jointTotal,
                                uint32_t* contactTotal) {
  uint32_t bodies = 0, joints = 0, contacts = 0, top = 0;
  start->flags |= PhysicsBody::kVisited;
  islandStack_[top++] = start;
  auto reach = [&](PhysicsBody* other) {
    if (other == nullptr || (other->flags & PhysicsBody::kVisited) != 0) return;
    other->flags = (other->flags | PhysicsBody::kVisited) & ~PhysicsBody::kAsleep;
    islandStack_[top++] = other;
  };
  while (top != 0) {
    PhysicsBody* body = islandStack_[--top];
    bodyScratch_[bodies++] = body;
    for (JointNode* node = body->jointNodes; node != nullptr; node = node->next) {
      PhysicsJoint* joint = node->joint;
      if ((joint->flags & PhysicsJoint::kVisited) != 0) continue;
      joint->flags |= PhysicsJoint::kVisited;
      jointScratch_[joints++] = joint;
      reach(node->other);
    }
    for (ContactNode* node = body->contacts; node != nullptr; node = node->next) {
      ContactManifold* manifold = node->manifold;
      if ((manifold->flags & ContactManifold::kVisited) != 0) continue;
      manifold->flags |= ContactManifold::kVisited;
      contactScratch_[contacts++] = manifold;
      reach(node->other);
    }
  }
  *bodyTotal = bodies;
  *jointTotal = joints;
  *contactTotal = contacts;
}

PhysicsIsland* PhysicsWorld::TakeIsland(uint32_t index) {
  if (index < kStaticIslands) return &staticIslands_[index];
  return new PhysicsIsland();
}

Job PhysicsWorld::IslandJob(JobRunFunction run, uint32_t first, uint32_t end, bool notLastSubStep,
                            std::atomic<uint32_t>* done) const {
  PhysicsIsland* const* batch = islandList_ + first;
  Job job;
  job.Reset();
  job.AddInput(batch, static_cast<uint32_t>(sizeof(PhysicsIsland*)) * (end - first));
  job.AddInput(stepParams_, sizeof(PhysicsStepParams));
  job.PushParam(notLastSubStep ? 1u : 0u);
  if (done != nullptr) {
    job.AddOutput(done, sizeof(*done));
    job.PushParam(prepareRound_);
  }
  if (run == &RunJobHarness<JobHarness_TSProcessJob>) {
    // The batch's scratch slices follow each other.
    uint8_t* scratch = static_cast<uint8_t*>(batch[0]->scratch);
    const PhysicsIsland& last = *batch[end - first - 1];
    job.SetScratch(scratch, static_cast<uint32_t>(static_cast<uint8_t*>(last.scratch) + last.scratchSize - scratch));
  }
  job.run = run;
  return job;
}

void PhysicsWorld::AwaitPrepareBatch(uint32_t batch) {
  const std::atomic<uint32_t>& done = prepareBatches_[batch].doneRound;
  // Acquire: pairs with the job's release, so its islands' bodies are seen prepared.
  for (uint32_t looks = 0; done.load(std::memory_order_acquire) != prepareRound_; ++looks) {
    if (jobChain_->Impl().RunQueuedJob()) continue;
    if (looks < kPausedLooks) {
      platform::SpinPause();
    } else {
      platform::YieldThread();
    }
  }
}

void PhysicsWorld::SolveIslands(float dt, bool notLastSubStep) {
  if (++prepareRound_ == 0) {
    // A batch done 2^32 rounds ago must not pass for done in this one.
    // At most one batch per island, and at most one island per body.
    const uint32_t batches = settings_.bodyCapacity > 0 ? static_cast<uint32_t>(settings_.bodyCapacity) : 0;
    for (uint32_t i = 0; i < batches; ++i) prepareBatches_[i].doneRound.store(0, std::memory_order_relaxed);
    prepareRound_ = 1;
  }
  FillStepParams(dt);
  for (PhysicsBody* body = activeBodies_; body != nullptr; body = body->next) body->flags &= ~PhysicsBody::kVisited;
  for (PhysicsJoint* joint = activeJoints_; joint != nullptr; joint = joint->next) {
    joint->flags &= ~(PhysicsJoint::kVisited | PhysicsJoint::kStepFlag);
  }
  for (uint32_t i = 0; i < contactCount_; ++i) contacts_[i].flags &= static_cast<uint8_t>(~ContactManifold::kVisited);
  constexpr uint32_t kNoIsland = PhysicsBody::kAsleep | PhysicsBody::kImmovable | PhysicsBody::kVisited |
                                 PhysicsBody::kExcluded;
  const uint32_t threads = JobWorkerCount() + 1;
  constexpr JobRunFunction kPrepareJob = &RunJobHarness<JobHarness_IslandPrepareJob>;
  constexpr JobRunFunction kSolveJob = &RunJobHarness<JobHarness_TSProcessJob>;

  // Gathering, with the bodies of each full batch prepared meanwhile.
  IslandBatches prepareCosts(bodyCostLastStep_, threads);
  uint32_t bodyOffset = 0, jointOffset = 0, contactOffset = 0;
  uint32_t batchFirst = 0;
  uint32_t prepareBatchCount = 0;
  const bool prepareHere = prepareCosts.RoundFitsOneBatch();
  auto addPrepareJob = [&](uint32_t end) {
    PrepareBatch& batch = prepareBatches_[prepareBatchCount++];
    batch.end = end;
    Job job = IslandJob(kPrepareJob, batchFirst, end, notLastSubStep, &batch.doneRound);
    if (prepareHere) {
      job.run(&job);
    } else {
      jobChain_->AddJob(job);
    }
    batchFirst = end;
  };
  islandCount_ = 0;
  for (PhysicsBody* start = activeBodies_; start != nullptr; start = start->next) {
    if ((start->flags & kNoIsland) != 0) continue;
    uint32_t bodies, joints, contacts;
    GatherIsland(start, &bodies, &joints, &contacts);
    PhysicsIsland* island = TakeIsland(islandCount_);
    islandList_[islandCount_++] = island;
    island->stepParams = stepParams_;
    island->bodyCount = bodies;
    island->jointCount = joints;
    island->contactCount = contacts;
    island->iterations = solverIterations;
    island->text[0] = '\0';
    island->staticBodies = stepBodies_ + bodyOffset;
    island->staticJoints = stepJoints_ + jointOffset;
    island->staticContacts = stepContacts_ + contactOffset;
    island->inverseInertias = stepMatrices_ + bodyOffset;
    island->tentative = stepTentative_ + bodyOffset;
    island->pendingPoses = stepPoses_ + bodyOffset;
    std::memcpy(island->staticBodies, bodyScratch_, sizeof(PhysicsBody*) * bodies);
    if (joints != 0) std::memcpy(island->staticJoints, jointScratch_, sizeof(PhysicsJoint*) * joints);
    if (contacts != 0) std::memcpy(island->staticContacts, contactScratch_, sizeof(ContactManifold*) * contacts);
    bodyOffset += bodies;
    jointOffset += joints;
    contactOffset += contacts;
    island->bodies = island->staticBodies;
    island->joints = island->staticJoints;
    island->contacts = island->staticContacts;
    if (prepareCosts.Add(bodies)) {
      prepareCosts.Close();
      addPrepareJob(islandCount_);
    }
  }
  if (batchFirst != islandCount_) addPrepareJob(islandCount_);
  bodyCostLastStep_ = prepareCosts.Total();
  if (islandCount_ == 0) return;
  jobChain_->Kick();

  // The joints in build order, each island's once its bodies are prepared; each island is
  // then solved and advanced on its scratch slice.
  IslandBatches solveCosts(solveCostLastStep_, threads);
  uint32_t scratchOffset = 0;
  uint32_t prepareBatch = 0;
  batchFirst = 0;
  // The costliest batch so far is held back; a costlier one takes its place and the held
  // one goes to the workers.
  struct {
    uint32_t first = 0, end = 0, cost = 0;
  } held;
  auto addSolveBatch = [&](uint32_t end, uint32_t cost) {
    uint32_t first = batchFirst;
    batchFirst = end;
    if (cost > held.cost) {
      std::swap(first, held.first);
      std::swap(end, held.end);
      held.cost = cost;
    }
    if (first != end) jobChain_->AddJob(IslandJob(kSolveJob, first, end, notLastSubStep));
  };
  AwaitPrepareBatch(prepareBatch);
  for (uint32_t i = 0; i < islandCount_; ++i) {
    if (i == prepareBatches_[prepareBatch].end) AwaitPrepareBatch(++prepareBatch);
    PhysicsIsland* island = islandList_[i];
    island->PrepareJoints();
    const uint32_t size = island->JobScratchSize();
    if (scratchOffset + size > scratchBytes_) {
      FatalError("physics: island of %u bodies, %u joints, %u contacts and %u rows needs %u scratch bytes at %u of %u\n",
                 island->bodyCount, island->jointCount, island->contactCount, island->rowCount, size, scratchOffset,
                 scratchBytes_);
    }
    island->scratch = scratchBlock_ + scratchOffset;
    island->scratchSize = size;
    scratchOffset += size;  // sizes are multiples of 16, so every slice stays aligned
    if (solveCosts.Add(island->bodyCount + kCostPerRow * island->rowCount)) {
      addSolveBatch(i + 1, solveCosts.Close());
    }
  }
  if (batchFirst != islandCount_) addSolveBatch(islandCount_, solveCosts.Close());
  solveCostLastStep_ = solveCosts.Total();
  jobChain_->Kick();
  // The held batch runs here while the workers run the rest.
  Job kept = IslandJob(kSolveJob, held.first, held.end, notLastSubStep);
  kept.run(&kept);
  jobChain_->WaitAll();

  for (uint32_t i = 0; i < islandCount_; ++i) {
    PhysicsIsland* island = islandList_[i];
    island->bodies = island->staticBodies;
    island->joints = island->staticJoints;
    island->contacts = island->staticContacts;
    island->PlaceBodies();
  }
  for (uint32_t i = kStaticIslands; i < islandCount_; ++i) {
    delete islandList_[i];
    islandList_[i] = nullptr;
  }
  if (islandCount_ > kStaticIslands) islandCount_ = kStaticIslands;
}

}  // namespace zyn
