#pragma once
// The rigid-body world: fixed pools of bodies, shapes, joints and contact manifolds sized
// once by Init, a 32 x 32 table of pair handlers by collision class, the contact cache
// that warm-starts the next step, and the step in fixed stages. Each step cuts the awake
// bodies into islands and hands them to the job workers in batches, which prepare, solve
// and advance their bodies; what calls the game or meets other islands (the joints'
// preparation, the fast bodies' sweeps, moving the shapes, sleep) runs on the calling
// thread in the islands' order, so the result does not depend on the number of workers.
//
//   zyn::PhysicsWorld world;
//   world.Init({600, 1900, 100, 300, 1200, 15});
//   zyn::PhysicsBody* body = world.AllocBody();  ...
//   world.Step(1.0f, false);     // or BeginStep ... ContactStage4, SolveStep, EndStep
//
// The world owns the collision world its shapes' entries live in: its broad phase finds the
// pairs, its static items are the scene the bodies meet, and its casts see the shapes.
//
// During a step (BeginStep to EndStep) nothing is created; removals asked for then are
// queued and run, in order, right after EndStep. Game code inside the step posts its
// commands to Commands().

#include <atomic>
#include <cstdint>
#include <memory>

#include "engine/collision/CollisionWorld.h"
#include "engine/core/jobs/Job.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector.h"
#include "engine/physics/contacts/CollisionPairs.h"
#include "engine/physics/contacts/ContactManifold.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsCommandQueue.h"
#include "engine/physics/solver/PhysicsIsland.h"
#include "engine/physics/PhysicsJoint.h"
#include "engine/physics/shapes/PhysicsShape.h"
#include "engine/physics/PhysicsStepParams.h"
#include "engine/physics/WorldBroadPhaseOwners.h"

namespace zyn {

class JobChain;
struct ContactPoint;

struct PhysicsWorldSettings {
  int32_t bodyCapacity;
  int32_t shapeCapacity;
  int32_t spareCapacity;  ///< kept, not used
  int32_t jointCapacity;
  int32_t contactCapacity;
  int32_t cacheEntriesPerShape;
};

/// Decides whether two shapes may touch.
using PairFilterFunction = bool (*)(int32_t context, PhysicsShape* shape1, PhysicsShape* shape2);
/// Reacts to the finished contacts of a pair; false keeps them from the solver.
using PairContactHandler = bool (*)(ContactPoint* contacts, uint32_t count);
using JointEventCallback = void (*)(JointLimitEvent* event);
using JointRemovedCallback = void (*)(PhysicsJoint* joint);
/// Told of every finished dynamic pair, with whether its class handler accepted it.
using GlobalContactCallback = void (*)(ContactPoint* contacts, uint32_t count, bool accepted);

/// What a removal did.
enum class PhysicsRemoval : uint8_t {
  kDone,      ///< removed now
  kDeferred,  ///< the step is locked: queued, runs right after EndStep
  kIgnored,   ///< null or not in use
};

/// One remembered contact point of the cache.
struct CachedContactPoint {
  Vector3 position;
  Vector3 impulse;  ///< normal impulse x normal + the two friction impulses x tangents
  CachedContactPoint* next;
  PhysicsShape* secondShape;
  uint8_t used;
};

/// One pair a shape remembers: the partner and its cached points.
struct ContactCacheEntry {
  PhysicsShape* partner;
  CachedContactPoint* points;
  uint32_t stamp;
};

class PhysicsWorld {
 public:
  static constexpr uint32_t kCollisionClasses = 32;
  static constexpr uint32_t kStaticIslands = 150;
  static constexpr uint8_t kDefaultIterations = 5;
  static constexpr uint32_t kLockBodies = 1;
  static constexpr uint32_t kLockShapes = 2;
  static constexpr uint32_t kLockJoints = 8;
  /// The collision world's flat entries and static items beside the shapes' entries.
  static constexpr uint32_t kFlatEntries = 500;
  static constexpr uint32_t kStaticItems = 10000;

  PhysicsWorld() = default;
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  /// Allocates every pool and the step-wide arrays from the capacities, chains the free
  /// lists, sets the defaults and creates the job chain. Negative capacities count as 0.
  void Init(const PhysicsWorldSettings& settings);
  /// Frees everything Init allocated (the destructor does it too).
  void Destroy();
  bool IsInitialised() const { return bodies_ != nullptr; }

  void SetGravity(const Vector3& value);
  /// The rotation that takes straight down to the gravity direction.
  void GetGravityRotation(Quaternion* out) const;

  /// A fresh body, or null when the pool is empty or the step is locked.
  PhysicsBody* AllocBody();
  /// Removes a body with its shapes and joints (queued while the step is locked).
  PhysicsRemoval RemoveBody(PhysicsBody* body);
  PhysicsShape* AllocShape();
  PhysicsRemoval FreeShape(PhysicsShape* shape);
  PhysicsJoint* AllocJoint();
  /// Frees a joint whole (queued from SolveStep to EndStep).
  PhysicsRemoval FreeJoint(PhysicsJoint* joint);
  /// The next manifold of this step, or null when full.
  ContactManifold* AllocContact();
  /// Forgets this step's manifolds and the bodies' contact lists.
  void ClearContacts();

  void SetPairFilter(uint8_t classA, uint8_t classB, PairFilterFunction filter);
  void SetPairContactHandler(uint8_t classA, uint8_t classB, PairContactHandler handler);
  PairFilterFunction GetPairFilter(uint8_t classA, uint8_t classB) const;
  PairContactHandler GetPairContactHandler(uint8_t classA, uint8_t classB) const;

  /// The shapes whose collision entries' boxes overlap the box, at most capacity (entries
  /// not owned by a shape are passed over); returns how many were written.
  uint32_t QueryShapesInBox(const Vector3& minimum, const Vector3& maximum, PhysicsShape** out, uint32_t capacity);
  /// The collision entries whose boxes overlap the box, as the collision world finds them.
  uint32_t QueryObjectsInBox(const Vector3& minimum, const Vector3& maximum, CollisionGeomEntry** out,
                             uint32_t capacity) const;

  /// Fills the warm starts of count new points of one pair from the cache.
  void FindCachedContacts(ContactPoint* points, uint32_t count);

  /// One whole step.
  void Step(float dt, bool notLastSubStep);
  void BeginStep(bool notLastSubStep);
  void RefreshCollision();
  void ContactStage1();
  void ContactStage2();
  void ContactStage3();
  void ContactStage4(float dt);
  void SolveStep(float dt, bool notLastSubStep);
  /// Updates the contact cache, unlocks, then runs the queued commands.
  void EndStep();
  /// Moves the whole world by offset (nothing for an offset below 1/16384 on every axis).
  void ShiftOrigin(const Vector3& offset);

  /// The collision world of the shapes and the static scene (valid after Init).
  CollisionWorld& Collision() const { return *collision_; }
  /// The queue of work that runs right after the step.
  PhysicsCommandQueue& Commands() { return commands_; }
  bool IsLocked() const { return lockFlags_ != 0; }

  // Tuning and callbacks, read by the step.
  Vector3 gravity = Vector3{0.0f, 0.0f, -3.0f, 0.0f};
  float gravityMagnitude = 3.0f;
  float contactSoftness = 0.0f;
  float bounceThreshold = 0.1f;
  float errorReduction = 0.1f;
  float contactSlop = 1.0f;
  float relaxation = 1.0f;
  float cacheMatchDistance = 10.0f;
  uint8_t solverIterations = kDefaultIterations;
  JointEventCallback jointEventCallback = nullptr;
  JointRemovedCallback jointRemovedCallback = nullptr;
  GlobalContactCallback globalContactCallback = nullptr;

  // Diagnostics.
  const PhysicsWorldSettings& Settings() const { return settings_; }
  uint32_t BodyCount() const { return bodyCount_; }
  uint32_t ShapeCount() const { return shapeCount_; }
  uint32_t JointCount() const { return jointCount_; }
  uint32_t ContactCount() const { return contactCount_; }
  uint32_t PeakContactCount() const { return peakContactCount_; }
  uint32_t CacheFrame() const { return cacheFrame_; }
  uint32_t CachePointCount() const { return cachePointCount_; }
  uint32_t StageCounter() const { return stageCounter_; }
  uint32_t BytesUsed() const { return bytesUsed_; }
  uint32_t StepCount() const { return stepCount_; }
  /// Islands of the last solve.
  uint32_t IslandCount() const { return islandCount_; }
  /// Island index of the last solve (in build order).
  const PhysicsIsland& Island(uint32_t index) const { return *islandList_[index]; }
  PhysicsBody* ActiveBodies() const { return activeBodies_; }
  PhysicsShape* ActiveShapes() const { return activeShapes_; }
  PhysicsJoint* ActiveJoints() const { return activeJoints_; }
  ContactManifold* Contact(uint32_t index) const { return &contacts_[index]; }
  /// A body's and a joint's slot in their pools.
  uint32_t BodyIndex(const PhysicsBody& body) const { return static_cast<uint32_t>(&body - bodies_); }
  uint32_t JointIndex(const PhysicsJoint& joint) const { return static_cast<uint32_t>(&joint - joints_); }
  /// The cache row of a shape (cacheEntriesPerShape entries).
  ContactCacheEntry* CacheRow(const PhysicsShape* shape) const;
  /// The bytes of the step-wide island scratch block.
  uint32_t IslandScratchBytes() const { return scratchBytes_; }

 private:
  void SolveIslands(float dt, bool notLastSubStep);
  /// The job record of `run` over islands [first, end); `done`, when given, is set to the
  /// prepare round once the job has finished.
  Job IslandJob(JobRunFunction run, uint32_t first, uint32_t end, bool notLastSubStep,
                std::atomic<uint32_t>* done = nullptr) const;
  /// Returns once prepare batch `batch` has finished this round, running queued island jobs
  /// meanwhile.
  void AwaitPrepareBatch(uint32_t batch);
  void FillStepParams(float dt);
  PhysicsIsland* TakeIsland(uint32_t index);
  void GatherIsland(PhysicsBody* start, uint32_t* bodies, uint32_t* joints, uint32_t* contacts);
  void UpdateContactCache();
  void ForgetCachedContacts(PhysicsShape* shape);
  void ReleaseShape(PhysicsShape* shape);
  void UnlinkJoint(PhysicsJoint* joint);
  ContactCacheEntry* FindCacheSlot(PhysicsShape* rowShape, PhysicsShape* partner);

  struct PairCell {
    PairFilterFunction filter;
    PairContactHandler handler;
  };

  PhysicsWorldSettings settings_{};
  PairCell pairHandlers_[kCollisionClasses][kCollisionClasses] = {};
  PhysicsBody* bodies_ = nullptr;
  PhysicsShape* shapes_ = nullptr;
  /// The shapes' entries, the static items and the broad phase over both.
  std::unique_ptr<CollisionWorld> collision_;
  /// The broad phase's owner answers for the shapes, in force from Init to Destroy.
  std::unique_ptr<WorldBroadPhaseOwners> owners_;
  /// The step's candidate pairs, and the shapes whose overlaps the search walks.
  std::unique_ptr<CollisionPairs> pairs_;
  PhysicsShape** pairShapes_ = nullptr;
  /// The entries a shape box query found, before they are turned into shapes.
  CollisionGeomEntry** queryEntries_ = nullptr;
  PhysicsJoint* joints_ = nullptr;
  ContactManifold* contacts_ = nullptr;
  PhysicsBody* freeBodies_ = nullptr;
  PhysicsShape* freeShapes_ = nullptr;
  PhysicsJoint* freeJoints_ = nullptr;
  PhysicsBody* activeBodies_ = nullptr;
  PhysicsShape* activeShapes_ = nullptr;
  PhysicsJoint* activeJoints_ = nullptr;
  CachedContactPoint* cachePoints_ = nullptr;
  uint32_t cachePointCount_ = 0;
  ContactCacheEntry* cacheRows_ = nullptr;
  uint32_t cacheFrame_ = 1;
  // Island building: the gathered records and the depth-first stack.
  PhysicsBody** bodyScratch_ = nullptr;
  PhysicsJoint** jointScratch_ = nullptr;
  ContactManifold** contactScratch_ = nullptr;
  PhysicsBody** islandStack_ = nullptr;
  // Step-wide arrays the islands take consecutive slices of.
  PhysicsBody** stepBodies_ = nullptr;
  PhysicsJoint** stepJoints_ = nullptr;
  ContactManifold** stepContacts_ = nullptr;
  Matrix* stepMatrices_ = nullptr;
  TentativeVelocity* stepTentative_ = nullptr;
  PendingPose* stepPoses_ = nullptr;
  uint8_t* scratchBlock_ = nullptr;
  uint32_t scratchBytes_ = 0;
  PhysicsIsland* staticIslands_ = nullptr;
  PhysicsIsland** islandList_ = nullptr;
  uint32_t islandCount_ = 0;
  /// The first round's batches of this step: where each ends in the island list, and the
  /// round its job last finished, which the joints of its islands wait for.
  struct PrepareBatch {
    std::atomic<uint32_t> doneRound;
    uint32_t end;
  };
  PrepareBatch* prepareBatches_ = nullptr;
  uint32_t prepareRound_ = 0;
  /// The summed costs of the last step's two rounds of island jobs, which size this step's
  /// batches.
  uint32_t bodyCostLastStep_ = 0;
  uint32_t solveCostLastStep_ = 0;
  PhysicsStepParams* stepParams_ = nullptr;
  uint32_t bytesUsed_ = 0;
  uint32_t bodyCount_ = 0;
  uint32_t shapeCount_ = 0;
  uint32_t jointCount_ = 0;
  uint32_t contactCount_ = 0;
  uint32_t peakContactCount_ = 0;
  uint32_t stepCount_ = 0;
  uint16_t stageCounter_ = 0;
  JobChain* jobChain_ = nullptr;
  uint32_t lockFlags_ = 0;
  PhysicsCommandQueue commands_;
};

}  // namespace zyn
