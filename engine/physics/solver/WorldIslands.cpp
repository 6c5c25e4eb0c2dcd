// The world's island solve: islands gathered depth-first from the awake bodies and handed
// to the job workers in batches as they are built; a job prepares, solves and advances the
// bodies of each island of its batch on the island's slice of the step's scratch block.
// Once every job has finished, this thread places the bodies island by island in the
// order they were built, so the results are the same at any worker count.
#include <cassert>
#include <cstring>

#include "engine/core/FatalError.h"
#include "engine/core/jobs/JobChain.h"
#include "engine/core/jobs/JobHarness.h"
#include "engine/core/jobs/JobSystem.h"
#include "engine/physics/PhysicsWorld.h"

namespace zyn {

namespace {

/// Batches per thread (the workers and the waiting thread) that a step's islands are cut
/// into, so that a thread that drew cheap islands takes another batch instead of idling.
constexpr uint32_t kBatchesPerThread = 4;
/// The least cost of a batch: about as much work as handing a job over costs many times.
constexpr uint32_t kMinBatchCost = 256;
/// Cost of an island in rough units of work: a row weighs about what a body does twice.
constexpr uint32_t kCostPerRow = 2;

uint32_t IslandCost(const PhysicsIsland& island) { return island.bodyCount + kCostPerRow * island.rowBound; }

uintptr_t AlignUp(uintptr_t value) { return (value + kIslandScratchAlign - 1) & ~static_cast<uintptr_t>(kIslandScratchAlign - 1); }

template <class T>
T** CopyPointers(uint8_t** cursor, T* const* source, uint32_t count) {
  T** copy = reinterpret_cast<T**>(AlignUp(reinterpret_cast<uintptr_t>(*cursor)));
  if (count != 0) std::memcpy(copy, source, sizeof(T*) * count);
  *cursor = reinterpret_cast<uint8_t*>(copy + count);
  return copy;
}

}  // namespace

/// The time-step job over a batch of islands: input 0 is the batch's island pointers, input
/// 1 the step parameters; each island works on its own slice of the batch's scratch.
class JobHarness_TSProcessJob final : public JobHarness {
 public:
  using JobHarness::JobHarness;
  void Run() override {
    const JobBlock batch = job_.GetInput(0);
    PhysicsIsland* const* islands = static_cast<PhysicsIsland* const*>(batch.data);
    const uint32_t count = batch.size / static_cast<uint32_t>(sizeof(PhysicsIsland*));
    const PhysicsStepParams params = *static_cast<const PhysicsStepParams*>(job_.GetInput(1).data);
    const bool notLastSubStep = job_.GetParam(0) != 0;
    for (uint32_t i = 0; i < count; ++i) Process(*islands[i], params, notLastSubStep);
  }

 private:
  static void Process(PhysicsIsland& island, const PhysicsStepParams& params, bool notLastSubStep) {
    const PhysicsStepParams* shared = island.stepParams;
    island.stepParams = &params;
    island.Prepare();
    assert(island.rowCount <= island.rowBound);
    if (island.rowCount != 0) {
      uint8_t* cursor = static_cast<uint8_t*>(island.scratch);
      island.bodies = CopyPointers(&cursor, island.staticBodies, island.bodyCount);
      island.joints = CopyPointers(&cursor, island.staticJoints, island.jointCount);
      island.contacts = CopyPointers(&cursor, island.staticContacts, island.contactCount);
      island.Solve(reinterpret_cast<void*>(AlignUp(reinterpret_cast<uintptr_t>(cursor))));
    }
    island.AdvanceBodies(notLastSubStep);
    island.stepParams = shared;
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

void PhysicsWorld::AddIslandJob(uint32_t first, uint32_t end, bool notLastSubStep) {
  PhysicsIsland* const* batch = islandList_ + first;
  uint8_t* scratch = static_cast<uint8_t*>(batch[0]->scratch);
  PhysicsIsland* last = batch[end - first - 1];
  Job job;
  job.Reset();
  job.AddInput(batch, static_cast<uint32_t>(sizeof(PhysicsIsland*)) * (end - first));
  job.AddInput(stepParams_, sizeof(PhysicsStepParams));
  job.PushParam(notLastSubStep ? 1u : 0u);
  job.SetScratch(scratch, static_cast<uint32_t>(static_cast<uint8_t*>(last->scratch) + last->scratchSize - scratch));
  job.run = &RunJobHarness<JobHarness_TSProcessJob>;
  jobChain_->AddJob(job);
}

void PhysicsWorld::SolveIslands(float dt, bool notLastSubStep) {
  FillStepParams(dt);
  for (PhysicsBody* body = activeBodies_; body != nullptr; body = body->next) body->flags &= ~PhysicsBody::kVisited;
  for (PhysicsJoint* joint = activeJoints_; joint != nullptr; joint = joint->next) {
    joint->flags &= ~(PhysicsJoint::kVisited | PhysicsJoint::kStepFlag);
  }
  for (uint32_t i = 0; i < contactCount_; ++i) contacts_[i].flags &= static_cast<uint8_t>(~ContactManifold::kVisited);
  constexpr uint32_t kNoIsland = PhysicsBody::kAsleep | PhysicsBody::kImmovable | PhysicsBody::kVisited |
                                 PhysicsBody::kExcluded;
  // Batches are cut by the cost of the last step, which the next one mostly repeats.
  const uint32_t threads = JobWorkerCount() + 1;
  const uint32_t share = islandCostLastStep_ / (threads * kBatchesPerThread);
  const uint32_t batchGoal = share > kMinBatchCost ? share : kMinBatchCost;
  uint32_t bodyOffset = 0, jointOffset = 0, contactOffset = 0, scratchOffset = 0;
  uint32_t batchFirst = 0, batchCost = 0, totalCost = 0;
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
    // The joints count their rows in the job: the slice is sized for the most they can have.
    uint32_t rowBound = PhysicsIsland::kRowsPerJoint * joints;
    for (uint32_t n = 0; n < contacts; ++n) rowBound += island->contacts[n]->rowCount;
    island->rowBound = rowBound;
    const uint32_t size = PhysicsIsland::JobScratchSizeFor(bodies, joints, contacts, rowBound);
    if (scratchOffset + size > scratchBytes_) {
      FatalError("physics: island of %u bodies, %u joints, %u contacts and %u rows needs %u scratch bytes at %u of %u\n",
                 bodies, joints, contacts, rowBound, size, scratchOffset, scratchBytes_);
    }
    island->scratch = scratchBlock_ + scratchOffset;
    island->scratchSize = size;
    scratchOffset += size;  // sizes are multiples of 16, so every slice stays aligned
    const uint32_t cost = IslandCost(*island);
    batchCost += cost;
    totalCost += cost;
    if (batchCost >= batchGoal) {
      AddIslandJob(batchFirst, islandCount_, notLastSubStep);
      batchFirst = islandCount_;
      batchCost = 0;
    }
  }
  if (batchFirst != islandCount_) AddIslandJob(batchFirst, islandCount_, notLastSubStep);
  islandCostLastStep_ = totalCost;
  if (islandCount_ != 0) {
    jobChain_->Kick();
    jobChain_->WaitAll();
  }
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
