/*
 * Answers the broad phase's questions about an entry from this world's shapes, their bodies and
 * their user records. Each question first maps the entry to a shape with ShapeOf; when that gives
 * null, it is passed on to previous_, so worlds that exist together form a chain.
 */
#include "engine/physics/WorldBroadPhaseOwners.h"

#include <functional>

#include "engine/collision/CollisionGeomEntry.h"
#include "engine/collision/EntryInstances.h"
#include "engine/instance/Instance.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/shapes/PhysicsShape.h"
#include "engine/physics/shapes/ShapeOwnerChecks.h"
#include "engine/physics/shapes/ShapeUserRecord.h"

namespace zyn {

// The members are initialized in declaration order, so shapes_ and count_ are already set when
// Exchange puts this object in force.
WorldBroadPhaseOwners::WorldBroadPhaseOwners(PhysicsShape* shapes, uint32_t count)
    : shapes_(shapes), count_(count), previous_(BroadPhaseOwnersSlot().Exchange(*this)) {}

// Restores previous_ without looking at what is in force now, so nested owners have to be
// destroyed in the reverse order of their creation.
WorldBroadPhaseOwners::~WorldBroadPhaseOwners() { BroadPhaseOwnersSlot().Exchange(previous_); }

const PhysicsShape* WorldBroadPhaseOwners::ShapeOf(const CollisionGeomEntry& entry) const {
  // Other broad phases share the slot: only an owner inside this world's pool is a shape.
  const auto* shape = static_cast<const PhysicsShape*>(entry.owner);
  // std::less orders pointers from unrelated arrays consistently, which the built-in < does not
  // promise. With count_ 4, shapes_ + 3 is accepted and shapes_ + 4 refused, and the pointer is
  // not dereferenced until it has passed.
  const std::less<const PhysicsShape*> before;
  if (shape == nullptr || before(shape, shapes_) || !before(shape, shapes_ + count_)) return nullptr;
  // The shape must point back at this entry; an owner pointer into the pool alone is not enough.
  return shape->collisionEntry == &entry ? shape : nullptr;
}

EntryMotion WorldBroadPhaseOwners::GetMotion(const CollisionGeomEntry& entry) {
  const PhysicsShape* shape = ShapeOf(entry);
  if (shape == nullptr) return previous_.GetMotion(entry);
  const PhysicsBody* body = shape->body;
  if (body == nullptr) return {};
  EntryMotion motion;
  motion.hasBody = true;
  motion.linearVelocity = body->linearVelocity;
  const ShapeUserRecord* record = GetShapeUserRecord(shape);
  // The margin needs a jointed body and a record that has an object record but no contact
  // listener.
  motion.jointMargin = body->jointNodes != nullptr && record != nullptr && record->objectRecord != nullptr &&
                       record->contactListener == nullptr;
  return motion;
}

uint32_t WorldBroadPhaseOwners::GetPairWord(const CollisionGeomEntry& entry) {
  const PhysicsShape* shape = ShapeOf(entry);
  if (shape == nullptr) return previous_.GetPairWord(entry);
  const ShapeUserRecord* record = GetShapeUserRecord(shape);
  // Shapes with an object record answer 0 even when they have an owner; the others share one word
  // per owner instance.
  if (record == nullptr || record->objectRecord != nullptr || record->owner == nullptr) return 0;
  return record->owner->handle.uniqueId;
}

bool WorldBroadPhaseOwners::CollisionOff(const CollisionGeomEntry& entry) {
  const PhysicsShape* shape = ShapeOf(entry);
  if (shape == nullptr) return previous_.CollisionOff(entry);
  const ShapeUserRecord* record = GetShapeUserRecord(shape);
  if (record == nullptr || record->owner == nullptr) return false;
  const uint32_t* flags = GetEntryInstances().CollideFlags(*record->owner);
  return flags != nullptr && (*flags & kCollideContactsOff) != 0;
}

}  // namespace zyn
