/*
 * Tests one rope segment, taken as a capsule, against nearby collision entries and reports where
 * the rope touches them. A caller first gathers entries around the segment with the box query,
 * then hands them to the sweep. For each entry the sweep looks up the owner, passes over objects
 * the rope ignores, runs the test for the entry's shape and collects contacts in local arrays. The
 * entries' order matters, since the limits on gathered contacts favour those that come first.
 */
#include "game/physics/families/RopeSweeps.h"

#include <algorithm>

#include "engine/collision/BroadPhaseHandle.h"
#include "engine/collision/CapsuleMeshTests.h"
#include "engine/collision/CollideComponent.h"
#include "engine/collision/CollideComponentArray.h"
#include "engine/collision/CollisionGeomEntry.h"
#include "engine/collision/CollisionWorld.h"
#include "engine/collision/ContactUtilities.h"
#include "engine/collision/PairTests.h"
#include "engine/core/math/Quaternion.h"
#include "engine/instance/Instance.h"
#include "engine/physics/PhysicsMath.h"
#include "engine/physics/PhysicsShape.h"
#include "engine/physics/ShapeUserRecord.h"

namespace zyn {

namespace {

// Contacts the entry tests may gather before box and sphere entries are passed over.
constexpr uint32_t kBoxGatherLimit = 15;
constexpr uint32_t kSphereGatherLimit = 16;
// Room for the last test's contacts beyond the limits.
constexpr uint32_t kGatheredRoom = kSphereGatherLimit + 4;
// Entries the box query may find before they are sorted into static and dynamic.
constexpr uint32_t kQueriedEntries = 256;
constexpr Vector3 kCapsuleAxis = {0.0f, 0.0f, 1.0f, 0.0f};

Instance* EntryOwner(const CollisionGeomEntry& entry) {
  const ShapeUserRecord* record = GetShapeUserRecord(static_cast<const PhysicsShape*>(entry.owner));
  return record != nullptr ? record->owner : nullptr;
}

bool IsStatic(const CollisionGeomEntry& entry) {
  // An entry without a handle counts as dynamic.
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

bool PassedOver(const RopeSegmentSweep& sweep, const RopeAttachments& attachments, Instance* owner) {
  // Geometry without an owner is never passed over. For the attached object the sweep's own
  // setting decides alone, before the collision switch and the ignore query are looked at.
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
      // The limit is compared with the count before this test, so a box is still tested at 15
      // gathered contacts and a sphere at 16. From 17 to 19 only capsules are tested.
      if (gathered > kBoxGatherLimit) return 0;
      // The entry stores the full size while the test takes half extents.
      return CollideBoxCapsule(out, entry.position, entry.orientation, phys::Scale(entry.size, 0.5f), sweep.start,
                               sweep.end, sweep.radius);
    case kEntryCapsule: {
      // The capsule lies along its local z axis, centred on its position: a length of 2 puts the
      // ends 1 to either side.
      const Vector3 half = phys::Scale(QuaternionRotate(entry.orientation, kCapsuleAxis), entry.length * 0.5f);
      return CollideCapsuleCapsule(out, phys::Sub(entry.position, half), phys::Add(entry.position, half), entry.radius,
                                   sweep.start, sweep.end, sweep.radius);
    }
    case kEntrySphere: {
      if (gathered > kSphereGatherLimit) return 0;
      const uint32_t count = CollideCapsuleSphere(out, sweep.start, sweep.end, sweep.radius, entry.position, entry.radius);
      // The rope is the first shape in this test, so the normals are turned round to match the
      // other two.
      for (uint32_t i = 0; i < count; ++i) out[i].normal = phys::Neg(out[i].normal);
      return count;
    }
    default:
      return 0;
  }
}

}  // namespace

uint32_t GatherRopeEntries(const CollisionWorld& world, const Vector3& low, const Vector3& high,
                           CollisionGeomEntry** out) {
  CollisionGeomEntry* found[kQueriedEntries];
  const uint32_t count = world.QueryShapes(low, high, found, kQueriedEntries);
  uint32_t statics = 0;
  // Two passes put static entries ahead of dynamic ones. Each kind has its own limit, so `out`
  // needs room for twice kRopeSweepEntries, and many dynamic entries cannot crowd out the static
  // ones.
  for (uint32_t i = 0; i < count && statics < kRopeSweepEntries; ++i) {
    if (IsStatic(*found[i])) out[statics++] = found[i];
  }
  uint32_t dynamics = 0;
  for (uint32_t i = 0; i < count && dynamics < kRopeSweepEntries; ++i) {
    if (!IsStatic(*found[i])) out[statics + dynamics++] = found[i];
  }
  return statics + dynamics;
}

int32_t SweepRopeSegment(const RopeSegmentSweep& sweep, std::span<CollisionGeomEntry* const> entries,
                         RopeContact* out, uint32_t capacity) {
  // A segment of almost no length has no usable direction and gives no contacts.
  if (phys::Sub(sweep.end, sweep.start).IsNearZero()) return 0;
  RopeParts& parts = RopePartsSlot().Get();
  RopeAttachments attachments = {};
  if (sweep.ropeOwner->owner != nullptr) attachments = parts.AttachmentsOf(*sweep.ropeOwner->owner);
  ContactHead gathered[kGatheredRoom + kBoxContacts];
  Instance* owners[kGatheredRoom + kBoxContacts];
  uint32_t count = 0;
  for (CollisionGeomEntry* entry : entries) {
    Instance* owner = EntryOwner(*entry);
    if (PassedOver(sweep, attachments, owner)) continue;
    // A test starts with at most 19 contacts gathered, and the arrays' extra kBoxContacts places
    // take what it writes past the limit.
    if (count >= kGatheredRoom) break;
    const uint32_t found = TestEntry(sweep, *entry, count, gathered + count);
    if (found == 0) continue;
    // A touched object that forbids ropes fails the whole sweep: -1 is returned and contacts
    // gathered so far are dropped. This comes before the attachment check, so an attachment can
    // forbid ropes too.
    if (owner != nullptr && parts.ForbidsRopes(*owner)) return -1;
    // What the rope hangs from is no corner of it.
    if (owner != nullptr && (owner == attachments.attached || owner == attachments.attachment)) continue;
    for (uint32_t i = count; i < count + found; ++i) owners[i] = owner;
    // Only here does the count move on. Contacts skipped for an attachment stay uncounted, and the
    // next test writes over them.
    count += found;
    // Stops after the first entry that adds contacts, which may still be several contacts.
    if (sweep.stopAtFirst) break;
  }
  // Contacts beyond the caller's capacity are dropped from the end, so those of earlier entries
  // are kept.
  const uint32_t kept = std::min(count, capacity);
  for (uint32_t i = 0; i < kept; ++i) {
    out[i] = {phys::MulAdd(gathered[i].point, gathered[i].normal, -gathered[0].separation), gathered[i].normal,
              gathered[i].point, owners[i]};
  }
  return static_cast<int32_t>(kept);
}

}  // namespace zyn
