// The world's island solve: islands gathered depth-first from the awake bodies, each
// prepared on this thread and solved as a job on its slice of the step's scratch block,
// then integrated here in the order they were built.
#include <cstring>

#include "engine/core/FatalError.h"
#include "engine/core/jobs/JobChain.h"
#include "engine/core/jobs/JobHarness.h"
#include "engine/physics/PhysicsWorld.h"

namespace zyn {

namespace {


uintptr_t AlignUp(uintptr_t value) { return (value + kIslandScratchAlign - 1) & ~static_cast<uintptr_t>(kIslandScratchAlign - 1); }

template <class T>
T** CopyPointers(uint8_t** cursor, T* const* source, uint32_t count) {
  T** copy = reinterpret_cast<T**>(AlignUp(reinterpret_cast<uintptr_t>(*cursor)));
  if (count != 0) std::memcpy(copy, source, sizeof(T*) * count);
  *cursor = reinterpret_cast<uint8_t*>(copy + count);
  return copy;
}

}  // namespace

/// The island solve as a job: input 0 is the island, input 1 the step parameters; the
/// island's scratch slice comes as the job's scratch.
class JobHarness_TSProcessJob final : public JobHarness {
 public:
  using JobHarness::JobHarness;
  void Run() override {
    PhysicsIsland* island = static_cast<PhysicsIsland*>(job_.GetInput(0).data);
    const PhysicsStepParams params = *static_cast<const PhysicsStepParams*>(job_.GetInput(1).data);
    const PhysicsStepParams* shared = island->stepParams;
    island->stepParams = &params;
    uint8_t* cursor = static_cast<uint8_t*>(job_.scratch.data);
    island->bodies = CopyPointers(&cursor, island->staticBodies, island->bodyCount);
    island->joints = CopyPointers(&cursor, island->staticJoints, island->jointCount);
    island->contacts = CopyPointers(&cursor, island->staticContacts, island->contactCount);
    island->Solve(reinterpret_cast<void*>(AlignUp(reinterpret_cast<uintptr_t>(cursor))));
    island->stepParams = shared;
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

void PhysicsWorld::SolveIslands(float dt, bool notLastSubStep) {
  FillStepParams(dt);
  for (PhysicsBody* body = activeBodies_; body != nullptr; body = body->next) body->flags &= ~PhysicsBody::kVisited;
  for (PhysicsJoint* joint = activeJoints_; joint != nullptr; joint = joint->next) {
    joint->flags &= ~(PhysicsJoint::kVisited | PhysicsJoint::kStepFlag);
  }
  for (uint32_t i = 0; i < contactCount_; ++i) contacts_[i].flags &= static_cast<uint8_t>(~ContactManifold::kVisited);
  constexpr uint32_t kNoIsland = PhysicsBody::kAsleep | PhysicsBody::kImmovable | PhysicsBody::kVisited |
                                 PhysicsBody::kExcluded;
  uint32_t bodyOffset = 0, jointOffset = 0, contactOffset = 0, scratchOffset = 0;
  uint32_t jobs = 0;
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
    std::memcpy(island->staticBodies, bodyScratch_, sizeof(PhysicsBody*) * bodies);
    if (joints != 0) std::memcpy(island->staticJoints, jointScratch_, sizeof(PhysicsJoint*) * joints);
    if (contacts != 0) std::memcpy(island->staticContacts, contactScratch_, sizeof(ContactManifold*) * contacts);
    bodyOffset += bodies;
    jointOffset += joints;
    contactOffset += contacts;
    island->bodies = island->staticBodies;
    island->joints = island->staticJoints;
    island->contacts = island->staticContacts;
    island->Prepare();
    if (island->rowCount == 0) continue;
    const uint32_t size = island->JobScratchSize();
    if (scratchOffset + size > scratchBytes_) {
      FatalError("physics: island of %u bodies, %u joints, %u contacts and %u rows needs %u scratch bytes at %u of %u\n",
                 bodies, joints, contacts, island->rowCount, size, scratchOffset, scratchBytes_);
    }
    island->scratch = scratchBlock_ + scratchOffset;
    island->scratchSize = size;
    scratchOffset += size;  // sizes are multiples of 16, so every slice stays aligned
    Job job;
    job.Reset();
    job.AddInput(island, sizeof(PhysicsIsland));
    job.AddInput(stepParams_, sizeof(PhysicsStepParams));
    job.SetScratch(island->scratch, size);
    job.run = &RunJobHarness<JobHarness_TSProcessJob>;
    jobChain_->AddJob(job);
    ++jobs;
  }
  if (jobs != 0) {
    jobChain_->Kick();
    jobChain_->WaitAll();
  }
  for (uint32_t i = 0; i < islandCount_; ++i) {
    PhysicsIsland* island = islandList_[i];
    island->bodies = island->staticBodies;
    island->joints = island->staticJoints;
    island->contacts = island->staticContacts;
    island->Integrate(notLastSubStep);
  }
  for (uint32_t i = kStaticIslands; i < islandCount_; ++i) {
    delete islandList_[i];
    islandList_[i] = nullptr;
  }
  if (islandCount_ > kStaticIslands) islandCount_ = kStaticIslands;
}

}  // namespace zyn
