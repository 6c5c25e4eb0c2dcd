/*
 * Finds where a moving stretch of rope touches collision geometry by testing it as a capsule at
 * sampled positions. SweepRopeSegment tests one straight stretch; the triangle and quad sweeps
 * call it at steps along a motion, and the triangle sweep merges its two swings into one contact.
 * Both gather the nearby entries once and reuse that list for their samples. Contacts come out in
 * list order, static entries before dynamic ones, not by distance. A -1 from a sample ends the
 * whole sweep and is passed up.
 */
#include "game/physics/families/ropes/RopeSweeps.h"

#include <algorithm>
#include <cmath>

#include "engine/collision/broadphase/BroadPhaseHandle.h"
#include "engine/collision/geometry/CapsuleMeshTests.h"
#include "engine/collision/components/CollideComponent.h"
#include "engine/collision/components/CollideComponentArray.h"
#include "engine/collision/CollisionGeomEntry.h"
#include "engine/collision/CollisionWorld.h"
#include "engine/collision/geometry/ContactUtilities.h"
#include "engine/collision/geometry/PairTests.h"
#include "engine/core/math/Quaternion.h"
#include "engine/instance/Instance.h"
#include "engine/physics/PhysicsMath.h"
#include "engine/physics/shapes/PhysicsShape.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/shapes/ShapeUserRecord.h"
#include "game/physics/multibody/MultibodySystem.h"

namespace zyn {

namespace {

// Contacts the entry tests may gather before box and sphere entries are passed over.
constexpr uint32_t kBoxGatherLimit = 15;
// The tests compare with "greater than": at 16 gathered contacts a box is passed over but a sphere
// is still tested. From 17 only capsules are, until kGatheredRoom (20) ends the sweep.
constexpr uint32_t kSphereGatherLimit = 16;
// Room for the last test's contacts beyond the limits.
constexpr uint32_t kGatheredRoom = kSphereGatherLimit + 4;
// Entries the box query may find before they are sorted into static and dynamic.
constexpr uint32_t kQueriedEntries = 256;
constexpr Vector3 kCapsuleAxis = {0.0f, 0.0f, 1.0f, 0.0f};
// A rope segment meets a capsule at one point: the nearest one is all a sweep needs.
constexpr uint32_t kRopeCapsuleContacts = 1;
// A swing whose far end lies this close to its apex sweeps nothing.
constexpr float kSwingEpsilon = 1.1920929e-7f;
// Contacts each sample's sweep may give.
constexpr uint32_t kSampleContacts = 16;

// Null stands for a missing record as well as a record without an owner; the sweeps treat both as
// plain geometry, which can stop a rope but cannot forbid it.
Instance* RopeEntryOwner(const CollisionGeomEntry& entry) {
  const ShapeUserRecord* record = GetShapeUserRecord(static_cast<const PhysicsShape*>(entry.owner));
  return record != nullptr ? record->owner : nullptr;
}

// An entry without a handle counts as dynamic.
bool IsStatic(const CollisionGeomEntry& entry) {
  return entry.handle != nullptr && (entry.handle->flags & kHandleStaticBody) != 0;
}

bool CollisionSwitchedOff(const Instance& owner) {
  const CollideComponent* collide = FindCollideComponent(&owner);
  return collide != nullptr && (collide->flags & CollideComponent::kCollisionOff) != 0;
}

// An object that ropes pass through: its id, or its own answer.
bool IgnoresRopes(Instance& owner) {
  constexpr uint32_t kRopeIgnoreQuery = 391;
  return (owner.objectData != nullptr && owner.objectData->objectId == kRopeIgnoredObjectId) ||
         Instance::Query(&owner, kRopeIgnoreQuery) != 0;
}

// The order decides the answer: the attached instance is settled by skipAttachment alone, so its
// switched-off collision or ignored id has no say. sweep.ropeOwner must not be null, though its
// owner may be.
bool PassedOver(const RopeSegmentSweep& sweep, const RopeAttachments& attachments, Instance* owner) {
  if (owner == nullptr) return false;
  if (owner == sweep.ropeOwner->owner) return true;
  if (owner == attachments.attached) return sweep.skipAttachment;
  return CollisionSwitchedOff(*owner) || IgnoresRopes(*owner);
}

// The swept sphere (the rope segment as a capsule) against the entry; normals point from the
// entry towards the rope.
uint32_t TestEntry(const RopeSegmentSweep& sweep, const CollisionGeomEntry& entry, uint32_t gathered,
                   ContactHead* out) {
  switch (entry.type) {
    case kEntryBox:
      if (gathered > kBoxGatherLimit) return 0;
      return CollideBoxCapsule(out, entry.position, entry.orientation, phys::Scale(entry.size, 0.5f), sweep.start,
                               sweep.end, sweep.radius);
    case kEntryCapsule: {
      // The entry's capsule lies along its local z axis and `half` reaches from its centre to one
      // end: unrotated with length 40, the ends are at z +20 and -20 from the position.
      const Vector3 half = phys::Scale(QuaternionRotate(entry.orientation, kCapsuleAxis), entry.length * 0.5f);
      return CollideCapsuleCapsule(out, kRopeCapsuleContacts, phys::Sub(entry.position, half),
                                   phys::Add(entry.position, half), entry.radius, sweep.start, sweep.end, sweep.radius);
    }
    case kEntrySphere: {
      if (gathered > kSphereGatherLimit) return 0;
      const uint32_t count = CollideCapsuleSphere(out, sweep.start, sweep.end, sweep.radius, entry.position, entry.radius);
      // The rope is the first shape in this call, so the normals are turned round to match the
      // other cases; SweepRopeSegment shifts points along them and relies on the sign.
      for (uint32_t i = 0; i < count; ++i) out[i].normal = phys::Neg(out[i].normal);
      return count;
    }
    default:
      // Other entry types give no contact, so the rope passes through them and their owner is
      // never asked whether it forbids ropes.
      return 0;
  }
}

// Samples a sweep's diameter apart over a stretch, none between the ends of a stretch of no
// length; bounded so a long stretch or a tiny radius cannot run away.
int32_t SamplesBetween(float length, float radius) {
  // Length 50 with radius 5 gives 5 samples between the ends; the callers then test 7 positions
  // about 8.3 apart, under the diameter of 10.
  const float spacing = length / (2.0f * radius);
  // The negated test also catches the NaN of 0 / 0. A zero radius with a real length gives
  // infinity, which the cap below stops before the integer cast.
  if (!(spacing >= 0.0f)) return 0;
  return spacing < static_cast<float>(kMaxSwingSamples) ? static_cast<int32_t>(spacing) : kMaxSwingSamples;
}

// The contact of the swing's first sample that meets something: the last of its contacts whose
// squared distance from the apex is finite. 1, 0 or -1 as the triangle sweep.
int32_t SweepSwing(const RopeSwingTriangle& swing, const ShapeUserRecord& ropeOwner, float radius,
                   std::span<CollisionGeomEntry* const> entries, RopeContact* out) {
  // Only `to` is checked against the apex here; another sample that lands on the apex gives
  // nothing through SweepRopeSegment's own test for coinciding ends.
  if (!(phys::Sub(swing.to, swing.apex).Length() >= kSwingEpsilon)) return 0;
  const Vector3 edge = phys::Sub(swing.to, swing.from);
  const int32_t between = SamplesBetween(edge.Length(), radius);
  const float step = 1.0f / static_cast<float>(between + 1);
  for (int32_t k = 0; k <= between + 1; ++k) {
    const Vector3 sample = phys::MulAdd(swing.from, edge, step * static_cast<float>(k));
    RopeContact contacts[kSampleContacts];
    const int32_t found = SweepRopeSegment({&ropeOwner, swing.apex, sample, radius, false, false}, entries, contacts,
                                           kSampleContacts);
    if (found < 0) return -1;
    // Going backwards prefers the entry latest in the list, so among the kept contacts a dynamic
    // entry's wins over a static one's. If none is finite, the next sample is tried.
    for (int32_t i = found - 1; i >= 0; --i) {
      if (std::isfinite(phys::Sub(contacts[i].point, swing.apex).LengthSquared())) {
        *out = contacts[i];
        return 1;
      }
    }
  }
  return 0;
}

}  // namespace

uint32_t GatherRopeEntries(const CollisionWorld& world, const Vector3& low, const Vector3& high,
                           CollisionGeomEntry** out) {
  CollisionGeomEntry* found[kQueriedEntries];
  const uint32_t count = world.QueryShapes(low, high, found, kQueriedEntries);
  uint32_t statics = 0;
  // Two passes give each kind its own share, so crowded static geometry cannot push out the
  // dynamic entries found. With 30 static and 3 dynamic ones found, `out` gets 24 static, then the
  // 3 dynamic: 27 in all.
  for (uint32_t i = 0; i < count && statics < kRopeSweepEntries; ++i) {
    if (IsStatic(*found[i])) out[statics++] = found[i];
  }
  uint32_t dynamics = 0;
  for (uint32_t i = 0; i < count && dynamics < kRopeSweepEntries; ++i) {
    if (!IsStatic(*found[i])) out[statics + dynamics++] = found[i];
  }
  return statics + dynamics;
}

uint32_t GatherRopeEntriesNear(std::span<const Vector3> points, CollisionGeomEntry** out) {
  const PhysicsWorld* world = GetMultibodyClient().World();
  if (world == nullptr || points.empty()) return 0;
  Vector3 low = points[0], high = points[0];
  for (const Vector3& p : points) {
    low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z), 0.0f};
    high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z), 0.0f};
  }
  const Vector3 margin = {kRopeSweepMargin, kRopeSweepMargin, kRopeSweepMargin, 0.0f};
  return GatherRopeEntries(world->Collision(), phys::Sub(low, margin), phys::Add(high, margin), out);
}

int32_t SweepRopeSegment(const RopeSegmentSweep& sweep, std::span<CollisionGeomEntry* const> entries,
                         RopeContact* out, uint32_t capacity) {
  if (phys::Sub(sweep.end, sweep.start).IsNearZero()) return 0;
  RopeParts& parts = RopePartsSlot().Get();
  RopeAttachments attachments = {};
  if (sweep.ropeOwner->owner != nullptr) attachments = parts.AttachmentsOf(*sweep.ropeOwner->owner);
  ContactHead gathered[kGatheredRoom + kBoxContacts];
  Instance* owners[kGatheredRoom + kBoxContacts];
  uint32_t count = 0;
  for (CollisionGeomEntry* entry : entries) {
    Instance* owner = RopeEntryOwner(*entry);
    if (PassedOver(sweep, attachments, owner)) continue;
    if (count >= kGatheredRoom) break;
    // The contacts land past the gathered ones and count only once `count` moves on; those of an
    // entry skipped below are overwritten by the next test.
    const uint32_t found = TestEntry(sweep, *entry, count, gathered + count);
    if (found == 0) continue;
    // Asked only after a touch, so a forbidding object that is merely near does not matter. It
    // precedes the attachment check, so what the rope hangs from can still forbid it unless
    // skipAttachment passed it over.
    if (owner != nullptr && parts.ForbidsRopes(*owner)) return -1;
    // What the rope hangs from is no corner of it.
    if (owner != nullptr && (owner == attachments.attached || owner == attachments.attachment)) continue;
    for (uint32_t i = count; i < count + found; ++i) owners[i] = owner;
    count += found;
    if (sweep.stopAtFirst) break;
  }
  const uint32_t kept = std::min(count, capacity);
  for (uint32_t i = 0; i < kept; ++i) {
    // With a first separation of -2 and normal (0, 0, 1), a contact at z 10 gets its point at z
    // 12, while `position` keeps z 10.
    out[i] = {phys::MulAdd(gathered[i].point, gathered[i].normal, -gathered[0].separation), gathered[i].normal,
              gathered[i].point, owners[i]};
  }
  return static_cast<int32_t>(kept);
}

int32_t SweepRopeTriangle(RopeContact* out, const RopeSwingTriangle (&swings)[2], const ShapeUserRecord& ropeOwner,
                          float radius) {
  const Vector3 corners[6] = {swings[0].apex, swings[0].from, swings[0].to,
                              swings[1].apex, swings[1].from, swings[1].to};
  CollisionGeomEntry* near[kRopeSweepEntries * 2];
  const std::span<CollisionGeomEntry* const> entries(near, GatherRopeEntriesNear(corners, near));
  RopeContact found[2];
  bool has[2] = {false, false};
  for (int i = 0; i < 2; ++i) {
    const int32_t result = SweepSwing(swings[i], ropeOwner, radius, entries, &found[i]);
    if (result < 0) return -1;
    has[i] = result > 0;
  }
  if (!has[0] && !has[1]) return 0;
  if (has[0] != has[1]) {
    *out = has[0] ? found[0] : found[1];
    return 1;
  }
  const Vector3 along = phys::Sub(found[0].point, swings[0].apex);
  const float first = along.Length();
  // Contacts 100 and 140 from their apexes average 120, so the point moves to 1.2 times `along`
  // from the first apex. At distance 0 there is no direction to scale, and the point stays.
  const float average = (first + phys::Sub(found[1].point, swings[1].apex).Length()) / 2.0f;
  *out = found[0];
  if (first > 0.0f) out->point = phys::MulAdd(swings[0].apex, along, average / first);
  return 1;
}

int32_t SweepRopeQuad(RopeContact* out, uint32_t capacity, const RopeSegmentMotion& motion,
                      const ShapeUserRecord& ropeOwner, float radius) {
  const Vector3 corners[4] = {motion.from[0], motion.from[1], motion.to[0], motion.to[1]};
  CollisionGeomEntry* near[kRopeSweepEntries * 2];
  const std::span<CollisionGeomEntry* const> entries(near, GatherRopeEntriesNear(corners, near));
  const Vector3 moves[2] = {phys::Sub(motion.to[0], motion.from[0]), phys::Sub(motion.to[1], motion.from[1])};
  // The end that moves further sets the count, so below the cap neither end travels more than a
  // diameter between samples.
  const int32_t between = SamplesBetween(std::max(moves[0].Length(), moves[1].Length()), radius);
  const float step = 1.0f / static_cast<float>(between + 1);
  uint32_t count = 0;
  // Running to between + 1 tests both the first and the final position. One entry may give
  // contacts in several samples, and they are not merged. A full `out` ends the loop, so later
  // samples are not tested, not even for owners that forbid ropes.
  for (int32_t k = 0; k <= between + 1 && count < capacity; ++k) {
    const float t = step * static_cast<float>(k);
    const RopeSegmentSweep sweep = {&ropeOwner, phys::MulAdd(motion.from[0], moves[0], t),
                                    phys::MulAdd(motion.from[1], moves[1], t), radius, false, false};
    const int32_t found = SweepRopeSegment(sweep, entries, out + count, capacity - count);
    if (found < 0) return -1;
    count += static_cast<uint32_t>(found);
  }
  return static_cast<int32_t>(count);
}

}  // namespace zyn
