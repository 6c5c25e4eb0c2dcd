/*
 * Runs the storage and the step sequence of a rigid-body world whose records live in arrays
 * allocated once and recycled through free lists. Bodies, shapes and joints sit on either a free
 * or an active list, threaded through the same link field, so a record must leave one before it
 * joins the other. Step calls its stages in a fixed order: refreshed overlaps feed the pair
 * search, pairs and static contacts fill the manifold pool, and the solve reads that pool before
 * EndStep caches it. The lock flags turn removals asked for meanwhile into commands, which EndStep
 * runs after clearing the flags.
 */
#include "engine/physics/PhysicsWorld.h"

#include <cstring>
#include <new>

#include "engine/core/jobs/JobChain.h"
#include "engine/physics/contacts/CollisionPairs.h"
#include "engine/physics/contacts/FinishCollisionPairs.h"
#include "engine/physics/contacts/PairCandidates.h"
#include "engine/physics/PhysicsMath.h"
#include "engine/physics/RopeSim.h"
#include "engine/physics/contacts/StaticContacts.h"
#include "engine/physics/contacts/UnbodiedContacts.h"
#include "engine/physics/WorldQueryFilters.h"

namespace zyn {

namespace {

/// Room in the step-wide scratch block for one island's alignment and fixed slack.
constexpr uint32_t kIslandScratchOverhead = 527 + 4 * 16;
/// Cached points per manifold.
constexpr uint32_t kCachePointsPerContact = 5;
// About 0.000061 units; ShiftOrigin skips an offset only when all three axes lie strictly inside
// this bound, so exactly 1/16384 on one axis still moves the world.
constexpr float kLeastShift = 1.0f / 16384.0f;

// Settings are signed, so -5 becomes 0 here instead of wrapping to a huge unsigned count.
uint32_t Capacity(int32_t value) { return value > 0 ? static_cast<uint32_t>(value) : 0u; }

// Returns 16-byte aligned, zero-filled storage and adds its size to the running total. No
// constructor runs, so all-zero bytes are the starting state of the pooled types.
template <class T>
T* AllocArray(uint32_t count, uint32_t* bytes) {
  *bytes += static_cast<uint32_t>(sizeof(T)) * count;
  // A count of 0 still gets room for one element, so the pointer is non-null and IsInitialised
  // holds even for a world with no bodies.
  T* array = static_cast<T*>(::operator new(sizeof(T) * (count == 0 ? 1 : count), std::align_val_t{16}));
  std::memset(static_cast<void*>(array), 0, sizeof(T) * count);
  return array;
}

template <class T>
void FreeArray(T*& array) {
  // The alignment must match the one AllocArray passed to operator new. No destructors run, so
  // pooled types must not own anything that needs one.
  if (array != nullptr) ::operator delete(static_cast<void*>(array), std::align_val_t{16});
  // Nulling the caller's pointer lets Destroy run again, as it does when Init follows an explicit
  // Destroy.
  array = nullptr;
}

// Pushes a record at the front of a doubly linked list. The link fields are passed in because
// bodies and joints use prev/next while shapes use prevActive/nextActive.
template <class T>
void LinkHead(T*& head, T* record, T* T::*prevField, T* T::*nextField) {
  record->*prevField = nullptr;
  record->*nextField = head;
  if (head != nullptr) head->*prevField = record;
  head = record;
}

// The record must be on the list. A null prev is taken to mean it is the head, so a record that is
// on no list would replace the head with its own next and drop the rest. In C, B, A, unlinking B
// joins C to A and leaves the head at C.
template <class T>
void Unlink(T*& head, T* record, T* T::*prevField, T* T::*nextField) {
  if (record->*prevField != nullptr) {
    (record->*prevField)->*nextField = record->*nextField;
  } else {
    head = record->*nextField;
  }
  if (record->*nextField != nullptr) (record->*nextField)->*prevField = record->*prevField;
  record->*prevField = record->*nextField = nullptr;
}

}  // namespace

PhysicsWorld::~PhysicsWorld() { Destroy(); }

void PhysicsWorld::Init(const PhysicsWorldSettings& settings) {
  Destroy();
  settings_ = settings;
  const uint32_t bodyCapacity = Capacity(settings.bodyCapacity);
  const uint32_t shapeCapacity = Capacity(settings.shapeCapacity);
  const uint32_t jointCapacity = Capacity(settings.jointCapacity);
  const uint32_t contactCapacity = Capacity(settings.contactCapacity);
  const uint32_t entries = Capacity(settings.cacheEntriesPerShape);
  uint32_t bytes = sizeof(*this);
  bodies_ = AllocArray<PhysicsBody>(bodyCapacity, &bytes);
  shapes_ = AllocArray<PhysicsShape>(shapeCapacity, &bytes);
  // One shape entry per shape slot, which is why AllocShape can use AllocEntry's result without a
  // null check.
  collision_ = std::make_unique<CollisionWorld>(CollisionWorldSettings{shapeCapacity, kFlatEntries, kStaticItems});
  collision_->SetStaticFilter(&ObjectMaskFilter);
  collision_->SetDynamicFilter(&ShapeClassQueryFilter);
  collision_->SetEntryFilter(&ExcludedBodyFilter);
  // The world answers for its shapes' bodies, so the boxes can take velocity margins.
  owners_ = std::make_unique<WorldBroadPhaseOwners>(shapes_, shapeCapacity);
  collision_->GetBroadPhase().velocityMargins = true;
  bytes += static_cast<uint32_t>(sizeof(CollisionWorld) + sizeof(WorldBroadPhaseOwners)) + shapeCapacity * static_cast<uint32_t>(sizeof(CollisionGeomEntry));
  pairs_ = std::make_unique<CollisionPairs>(shapeCapacity);
  bytes += pairs_->Capacity() * static_cast<uint32_t>(sizeof(CollisionPair));
  pairShapes_ = AllocArray<PhysicsShape*>(shapeCapacity, &bytes);
  queryEntries_ = AllocArray<CollisionGeomEntry*>(shapeCapacity, &bytes);
  joints_ = AllocArray<PhysicsJoint>(jointCapacity, &bytes);
  contacts_ = AllocArray<ContactManifold>(contactCapacity, &bytes);
  // Five points for each manifold: 300 contacts give room for 1500 cached points.
  cachePoints_ = AllocArray<CachedContactPoint>(contactCapacity * kCachePointsPerContact, &bytes);
  // One flat table with a row of cacheEntriesPerShape entries per shape slot; CacheRow finds a row
  // from the shape's index.
  cacheRows_ = AllocArray<ContactCacheEntry>(shapeCapacity * entries, &bytes);
  bodyScratch_ = AllocArray<PhysicsBody*>(bodyCapacity, &bytes);
  jointScratch_ = AllocArray<PhysicsJoint*>(jointCapacity, &bytes);
  contactScratch_ = AllocArray<ContactManifold*>(contactCapacity, &bytes);
  islandStack_ = AllocArray<PhysicsBody*>(bodyCapacity, &bytes);
  // The step-wide arrays follow the capacities, so a world of any size steps.
  stepBodies_ = AllocArray<PhysicsBody*>(bodyCapacity, &bytes);
  stepJoints_ = AllocArray<PhysicsJoint*>(jointCapacity, &bytes);
  stepContacts_ = AllocArray<ContactManifold*>(contactCapacity, &bytes);
  stepMatrices_ = AllocArray<Matrix>(bodyCapacity, &bytes);
  stepTentative_ = AllocArray<TentativeVelocity>(bodyCapacity, &bytes);
  stepPoses_ = AllocArray<PendingPose>(bodyCapacity, &bytes);
  staticIslands_ = AllocArray<PhysicsIsland>(kStaticIslands, &bytes);
  islandList_ = AllocArray<PhysicsIsland*>(bodyCapacity, &bytes);
  prepareBatches_ = AllocArray<PrepareBatch>(bodyCapacity, &bytes);
  // One island scratch block for the whole step: every island of a legal step fits,
  // however the bodies, joints and manifolds are shared out among the islands.
  const uint32_t rows = PhysicsIsland::kRowsPerJoint * jointCapacity + PhysicsIsland::kRowsPerManifold * contactCapacity;
  // The overhead is charged once per body because there can be as many islands as bodies. It is
  // 591 bytes each, so 600 bodies add 354,600 bytes.
  scratchBytes_ = PhysicsIsland::JobScratchSizeFor(bodyCapacity, jointCapacity, contactCapacity, rows) +
                  kIslandScratchOverhead * bodyCapacity;
  scratchBlock_ = AllocArray<uint8_t>(scratchBytes_, &bytes);
  stepParams_ = AllocArray<PhysicsStepParams>(1, &bytes);
  bytesUsed_ = bytes;

  // Chains the free list in slot order: with three bodies, 0 leads to 1, 1 to 2, and 2 ends it.
  for (uint32_t i = 0; i < bodyCapacity; ++i) bodies_[i].next = i + 1 < bodyCapacity ? &bodies_[i + 1] : nullptr;
  for (uint32_t i = 0; i < shapeCapacity; ++i) {
    // The index picks the shape's cache row, so it must stay unique and unchanged while the slot
    // is recycled.
    shapes_[i].index = static_cast<int32_t>(i);
    shapes_[i].nextActive = i + 1 < shapeCapacity ? &shapes_[i + 1] : nullptr;
  }
  for (uint32_t i = 0; i < jointCapacity; ++i) joints_[i].next = i + 1 < jointCapacity ? &joints_[i + 1] : nullptr;
  // The array pointer is non-null even at capacity 0, so the head is set to null explicitly;
  // otherwise the spare element would be handed out as a body.
  freeBodies_ = bodyCapacity != 0 ? bodies_ : nullptr;
  freeShapes_ = shapeCapacity != 0 ? shapes_ : nullptr;
  freeJoints_ = jointCapacity != 0 ? joints_ : nullptr;
  activeBodies_ = nullptr;
  activeShapes_ = nullptr;
  activeJoints_ = nullptr;
  bodyCount_ = shapeCount_ = jointCount_ = contactCount_ = peakContactCount_ = 0;
  cachePointCount_ = 0;
  // Zero-filled cache entries carry stamp 0, so starting at 1 keeps them distinct from the first
  // frame.
  cacheFrame_ = 1;
  stepCount_ = 0;
  stageCounter_ = 0;
  lockFlags_ = 0;
  islandCount_ = 0;
  bodyCostLastStep_ = solveCostLastStep_ = 0;
  prepareRound_ = 0;
  jobChain_ = new JobChain(JobChainOptions{0, 1}, true);
}

void PhysicsWorld::Destroy() {
  owners_.reset();
  delete jobChain_;
  jobChain_ = nullptr;
  FreeArray(bodies_);
  FreeArray(shapes_);
  pairs_.reset();
  FreeArray(pairShapes_);
  FreeArray(queryEntries_);
  // The game's casts must not reach a world that is gone.
  if (collision_ != nullptr && &GetCollisionWorld() == collision_.get()) UseGameCollisionWorld(nullptr);
  collision_.reset();
  FreeArray(joints_);
  FreeArray(contacts_);
  FreeArray(cachePoints_);
  FreeArray(cacheRows_);
  FreeArray(bodyScratch_);
  FreeArray(jointScratch_);
  FreeArray(contactScratch_);
  FreeArray(islandStack_);
  FreeArray(stepBodies_);
  FreeArray(stepJoints_);
  FreeArray(stepContacts_);
  FreeArray(stepMatrices_);
  FreeArray(stepTentative_);
  FreeArray(stepPoses_);
  FreeArray(staticIslands_);
  FreeArray(islandList_);
  FreeArray(prepareBatches_);
  FreeArray(scratchBlock_);
  FreeArray(stepParams_);
  scratchBytes_ = 0;
}

// Keeps the cached length in step with the vector. Assigning gravity directly leaves
// gravityMagnitude stale, and both GetGravityRotation and ContactStage1 read it.
void PhysicsWorld::SetGravity(const Vector3& value) {
  gravity = value;
  gravityMagnitude = value.Length();
}

void PhysicsWorld::GetGravityRotation(Quaternion* out) const {
  // Written as a negated test so that a NaN magnitude also takes the identity instead of reaching
  // the division.
  if (!(gravityMagnitude > 0.0f)) {
    *out = phys::Identity();
    return;
  }
  out->FromTwoVectors(phys::Vec(0, 0, -1), phys::Scale(gravity, 1.0f / gravityMagnitude));
}

PhysicsBody* PhysicsWorld::AllocBody() {
  if (freeBodies_ == nullptr || (lockFlags_ & kLockBodies) != 0) return nullptr;
  PhysicsBody* body = freeBodies_;
  // Advance the free head now, because LinkHead below overwrites next with the active list's link.
  freeBodies_ = body->next;
  body->Reset(this);
  body->inUse = true;
  LinkHead(activeBodies_, body, &PhysicsBody::prev, &PhysicsBody::next);
  ++bodyCount_;
  return body;
}

// Shared tail of RemoveBody and FreeShape. The caller must already have taken the shape off its
// body, since only the world's own references are dropped here.
void PhysicsWorld::ReleaseShape(PhysicsShape* shape) {
  // Cache entries name shapes by pointer, so they go before the slot returns to the free list; a
  // later shape in the same slot would otherwise inherit the old one's points.
  ForgetCachedContacts(shape);
  collision_->FreeEntry(shape->collisionEntry);
  shape->collisionEntry = nullptr;
  Unlink(activeShapes_, shape, &PhysicsShape::prevActive, &PhysicsShape::nextActive);
  shape->inUse = false;
  shape->nextActive = freeShapes_;
  freeShapes_ = shape;
  --shapeCount_;
}

// Moves the joint from the active to the free list but leaves the bodies' joint nodes alone, so
// callers must deal with those themselves.
void PhysicsWorld::UnlinkJoint(PhysicsJoint* joint) {
  Unlink(activeJoints_, joint, &PhysicsJoint::prev, &PhysicsJoint::next);
  joint->inUse = false;
  joint->next = freeJoints_;
  freeJoints_ = joint;
  --jointCount_;
}

PhysicsRemoval PhysicsWorld::RemoveBody(PhysicsBody* body) {
  if (body == nullptr || !body->inUse) return PhysicsRemoval::kIgnored;
  if ((lockFlags_ & kLockBodies) != 0) {
    commands_.PostRemoval(PhysicsCommandQueue::Kind::kRemoveBody, body);
    return PhysicsRemoval::kDeferred;
  }
  PhysicsShape* shape = body->shapes;
  while (shape != nullptr) {
    // Read the link first: it is cleared below, before the loop advances.
    PhysicsShape* next = shape->nextOnBody;
    // Called while the shape still has its body and collision entry, so the callback can look at
    // both.
    if (shape->removalCallback != nullptr) shape->removalCallback(shape->user, shape);
    shape->body = nullptr;
    shape->nextOnBody = nullptr;
    ReleaseShape(shape);
    shape = next;
  }
  body->shapes = nullptr;
  JointNode* node = body->jointNodes;
  while (node != nullptr) {
    JointNode* next = node->next;
    PhysicsJoint* joint = node->joint;
    if (joint->removalCallback != nullptr) joint->removalCallback(joint->user, joint);
    if (jointRemovedCallback != nullptr) jointRemovedCallback(joint);
    if (node->other != nullptr) {
      // A joint embeds two nodes, one for each body's list. If this body's list holds nodeA, the
      // other body must drop nodeB, or its list would keep pointing into a freed joint. A null
      // other means there is no second body to update.
      node->other->RemoveJointNode(node == &joint->nodeA ? &joint->nodeB : &joint->nodeA);
    }
    UnlinkJoint(joint);
    node = next;
  }
  body->jointNodes = nullptr;
  Unlink(activeBodies_, body, &PhysicsBody::prev, &PhysicsBody::next);
  body->inUse = false;
  body->Reset(this);
  // Set after Reset, so that nothing Reset does to the body can disturb the free-list link.
  body->next = freeBodies_;
  freeBodies_ = body;
  --bodyCount_;
  return PhysicsRemoval::kDone;
}

PhysicsShape* PhysicsWorld::AllocShape() {
  if (freeShapes_ == nullptr || (lockFlags_ & kLockShapes) != 0) return nullptr;
  PhysicsShape* shape = freeShapes_;
  freeShapes_ = shape->nextActive;
  shape->Reset();
  shape->inUse = true;
  LinkHead(activeShapes_, shape, &PhysicsShape::prevActive, &PhysicsShape::nextActive);
  ++shapeCount_;
  // One entry per shape: the pool has the shapes' capacity.
  CollisionGeomEntry* entry = collision_->AllocEntry();
  // The back pointer lets QueryShapesInBox turn a found entry into its shape.
  entry->owner = shape;
  shape->collisionEntry = entry;
  return shape;
}

PhysicsRemoval PhysicsWorld::FreeShape(PhysicsShape* shape) {
  if (shape == nullptr || !shape->inUse) return PhysicsRemoval::kIgnored;
  if ((lockFlags_ & kLockShapes) != 0) {
    commands_.PostRemoval(PhysicsCommandQueue::Kind::kFreeShape, shape);
    return PhysicsRemoval::kDeferred;
  }
  if (shape->body != nullptr) shape->body->RemoveShape(shape);
  ReleaseShape(shape);
  shape->Reset();
  return PhysicsRemoval::kDone;
}

PhysicsJoint* PhysicsWorld::AllocJoint() {
  // The joint lock is taken only in SolveStep, so joints can still be created during the contact
  // stages, when bodies and shapes cannot.
  if ((lockFlags_ & kLockJoints) != 0 || freeJoints_ == nullptr) return nullptr;
  PhysicsJoint* joint = freeJoints_;
  freeJoints_ = joint->next;
  joint->Reset();
  joint->inUse = true;
  LinkHead(activeJoints_, joint, &PhysicsJoint::prev, &PhysicsJoint::next);
  ++jointCount_;
  return joint;
}

PhysicsRemoval PhysicsWorld::FreeJoint(PhysicsJoint* joint) {
  if (joint == nullptr || !joint->inUse) return PhysicsRemoval::kIgnored;
  // The whole operation waits for the end of a locked solve: a joint half-freed during
  // the step would leave its rider attached to nothing while still solved.
  if ((lockFlags_ & kLockJoints) != 0) {
    commands_.PostRemoval(PhysicsCommandQueue::Kind::kFreeJoint, joint);
    return PhysicsRemoval::kDeferred;
  }
  if (joint->bodyB != nullptr) {
    joint->bodyB->attachedTo = nullptr;
    joint->bodyB->flags &= ~PhysicsBody::kAttached;
  }
  if (joint->removalCallback != nullptr) joint->removalCallback(joint->user, joint);
  if (jointRemovedCallback != nullptr) jointRemovedCallback(joint);
  // Both bodies are woken while the joint still names them; Detach follows.
  if (joint->bodyA != nullptr) joint->bodyA->Wake();
  if (joint->bodyB != nullptr) joint->bodyB->Wake();
  joint->Detach();
  UnlinkJoint(joint);
  joint->Reset();
  return PhysicsRemoval::kDone;
}

// Manifolds are handed out by a bare counter and given back all at once by ClearContacts. The
// record is not cleared, so the caller must overwrite what an earlier step left in it.
ContactManifold* PhysicsWorld::AllocContact() {
  if (contactCount_ >= Capacity(settings_.contactCapacity)) return nullptr;
  return &contacts_[contactCount_++];
}

void PhysicsWorld::ClearContacts() {
  for (uint32_t i = 0; i < contactCount_; ++i) {
    ContactManifold& manifold = contacts_[i];
    if (manifold.bodyA != nullptr) manifold.bodyA->contacts = nullptr;
    if (manifold.bodyB != nullptr) manifold.bodyB->contacts = nullptr;
  }
  contactCount_ = 0;
}

// Stored in both orders, so a lookup for classes (3, 7) and one for (7, 3) give the same filter.
// Classes of 32 or more are ignored, and null removes the filter.
void PhysicsWorld::SetPairFilter(uint8_t a, uint8_t b, PairFilterFunction filter) {
  if (a >= kCollisionClasses || b >= kCollisionClasses) return;
  pairHandlers_[a][b].filter = filter;
  pairHandlers_[b][a].filter = filter;
}

void PhysicsWorld::SetPairContactHandler(uint8_t a, uint8_t b, PairContactHandler handler) {
  if (a >= kCollisionClasses || b >= kCollisionClasses) return;
  pairHandlers_[a][b].handler = handler;
  pairHandlers_[b][a].handler = handler;
}

PairFilterFunction PhysicsWorld::GetPairFilter(uint8_t a, uint8_t b) const {
  return a < kCollisionClasses && b < kCollisionClasses ? pairHandlers_[a][b].filter : nullptr;
}

PairContactHandler PhysicsWorld::GetPairContactHandler(uint8_t a, uint8_t b) const {
  return a < kCollisionClasses && b < kCollisionClasses ? pairHandlers_[a][b].handler : nullptr;
}

uint32_t PhysicsWorld::QueryShapesInBox(const Vector3& minimum, const Vector3& maximum, PhysicsShape** out,
                                        uint32_t capacity) {
  // Every entry of this world belongs to a shape, so the shapes' capacity bounds the answer.
  const uint32_t room = capacity < Capacity(settings_.shapeCapacity) ? capacity : Capacity(settings_.shapeCapacity);
  // The results pass through the world's single queryEntries_ buffer, so two threads must not run
  // this query at once. Room is cut to that buffer's size: asking for 5000 with 1900 shape slots
  // searches for at most 1900.
  const uint32_t found = collision_->QueryShapes(minimum, maximum, queryEntries_, room);
  uint32_t written = 0;
  for (uint32_t i = 0; i < found; ++i) {
    if (auto* shape = static_cast<PhysicsShape*>(queryEntries_[i]->owner)) out[written++] = shape;
  }
  return written;
}

uint32_t PhysicsWorld::QueryObjectsInBox(const Vector3& minimum, const Vector3& maximum, CollisionGeomEntry** out,
                                         uint32_t capacity) const {
  return collision_->QueryShapes(minimum, maximum, out, capacity);
}

// The stage counter reads 1 after BeginStep and 7 after SolveStep, then EndStep returns it to 0.
void PhysicsWorld::Step(float dt, bool notLastSubStep) {
  BeginStep(notLastSubStep);
  RefreshCollision();
  ContactStage1();
  ContactStage2();
  ContactStage3();
  ContactStage4(dt);
  SolveStep(dt, notLastSubStep);
  EndStep();
}

void PhysicsWorld::BeginStep(bool notLastSubStep) {
  lockFlags_ = kLockBodies | kLockShapes;
  // Velocity margins are taken once per frame, on its last sub-step.
  collision_->GetBroadPhase().perStepMargins = !notLastSubStep;
  ++stageCounter_;
}

void PhysicsWorld::RefreshCollision() {
  // The shapes' entries moved with their bodies; the overlap lists follow.
  collision_->GetBroadPhase().Update();
  ++stageCounter_;
}

void PhysicsWorld::ContactStage1() {
  // Contact generation starts each step from an empty manifold pool; the manifolds of
  // the last step have been cached by then.
  ClearContacts();
  pairs_->Begin(ContactParams{gravityMagnitude, contactSoftness});
  FindCollisionPairs(*this, *pairs_, pairShapes_, Capacity(settings_.shapeCapacity));
  // The pairs submitted here are completed by ContactStage3, so the two stages must both run, in
  // this order, within a step.
  pairs_->Submit();
  ++stageCounter_;
}

void PhysicsWorld::ContactStage2() {
  CollideUnbodiedShapes(*this);
  ++stageCounter_;
}

void PhysicsWorld::ContactStage3() {
  FinishCollisionPairs(*this, *pairs_);
  ++stageCounter_;
}
void PhysicsWorld::ContactStage4(float dt) {
  CollideBodiesWithStatic(*this, dt);
  ++stageCounter_;
}

void PhysicsWorld::SolveStep(float dt, bool notLastSubStep) {
  lockFlags_ |= kLockJoints;
  if (contactCount_ > peakContactCount_) peakContactCount_ = contactCount_;
  // With a dt of 0 or less nothing is solved, but the contacts found are still counted and EndStep
  // still updates the cache.
  if (dt > 0.0f) SolveIslands(dt, notLastSubStep);
  ++stageCounter_;
}

void PhysicsWorld::EndStep() {
  // Must come before the queued removals, while the shapes and bodies named by this step's
  // manifolds are still in place.
  UpdateContactCache();
  lockFlags_ = 0;
  stageCounter_ = 0;
  ++stepCount_;
  // Runs after the flags are cleared; a removal run under the lock would only queue itself again.
  commands_.RunAll(*this);
}

void PhysicsWorld::ShiftOrigin(const Vector3& offset) {
  if (offset.x > -kLeastShift && offset.x < kLeastShift && offset.y > -kLeastShift && offset.y < kLeastShift &&
      offset.z > -kLeastShift && offset.z < kLeastShift) {
    return;
  }
  for (PhysicsBody* body = activeBodies_; body != nullptr; body = body->next) {
    body->position = phys::Add(body->position, offset);
  }
  for (PhysicsShape* shape = activeShapes_; shape != nullptr; shape = shape->nextActive) {
    if (CollisionGeomEntry* entry = shape->collisionEntry) {
      // Both poses move by the same offset, so the travel between them is kept: 10 to 12 shifted
      // by 100 becomes 110 to 112, still 2.
      entry->SetPose(phys::Add(entry->previousPosition, offset), phys::Add(entry->position, offset));
    }
    // Without a body the local position is a world position. An attached shape's is relative to
    // its body, which has already moved.
    if (shape->body == nullptr) shape->localPosition = phys::Add(shape->localPosition, offset);
  }
  for (PhysicsJoint* joint = activeJoints_; joint != nullptr; joint = joint->next) {
    // With no body A, the anchor is a fixed world point and has to move too.
    if (joint->bodyA == nullptr) joint->anchorA = phys::Add(joint->anchorA, offset);
    if (joint->kind == static_cast<uint8_t>(JointKind::kPulley)) {
      // For a pulley these slots hold world points rather than directions, so they shift like
      // positions.
      joint->axesA[0] = phys::Add(joint->axesA[0], offset);
      joint->axesB[0] = phys::Add(joint->axesB[0], offset);
    }
    if (joint->kind == static_cast<uint8_t>(JointKind::kGear)) {
      if ((joint->flags & PhysicsJoint::kGearSliderA) != 0 && joint->bodyA != nullptr) {
        // A slider's parameter is a distance along its axis, so it changes by the offset's
        // projection: (10, 0, 0) adds 10 on an x axis and nothing on a y axis.
        joint->jointParams[0] += Dot3(offset, joint->AxisAWorld(2));
      }
      if ((joint->flags & PhysicsJoint::kGearSliderB) != 0) joint->jointParams[1] += Dot3(offset, joint->AxisBWorld(2));
    }
  }
  // Cached points are world positions; left behind, they would no longer lie near the contacts of
  // the next step.
  for (uint32_t i = 0; i < cachePointCount_; ++i) cachePoints_[i].position = phys::Add(cachePoints_[i].position, offset);
  RopeSim::ShiftAllOrigins(offset);
}

ContactCacheEntry* PhysicsWorld::CacheRow(const PhysicsShape* shape) const {
  // Shape 3 with 15 entries per shape starts at entry 45. The product is taken in size_t to avoid
  // wrapping at 32 bits where size_t is wider.
  return cacheRows_ + static_cast<size_t>(shape->index) * Capacity(settings_.cacheEntriesPerShape);
}

}  // namespace zyn
