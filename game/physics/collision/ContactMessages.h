#pragma once
// The contact messages the collision-class handlers send. Handlers run inside the locked
// step, so a message is posted to the world's deferred-command queue with its receiver by
// handle; the contact records it carries are copied here and live until the next step
// begins, after every command of this step has run. A receiver gone meanwhile gets nothing.
//
//   inside a handler:  zyn::ContactMessages::Get().PostContacts(world, zyn::kRigidBodyContactNotify, owner, c, n);
//   each step begins:  zyn::ContactMessages::Get().BeginStep();

#include <cstdint>
#include <vector>

#include "engine/core/events/EventId.h"
#include "engine/core/events/EventManager.h"
#include "engine/physics/contacts/ContactPoint.h"

namespace zyn {

class Instance;
class PhysicsShape;
class PhysicsWorld;
struct CollisionGeomEntry;
struct CollisionPrimRef;

inline constexpr EventId kRigidBodyContactNotify = MakeEventId("evRigidBodyContactNotify");
inline constexpr EventId kRigidBodyContactWithCharacterNotify = MakeEventId("evRigidBodyContactWithCharacterNotify");
inline constexpr EventId kCollideWithOffensiveSphere = MakeEventId("evCollideWithOffensiveSphere");
inline constexpr EventId kEnemyCollideWithPlayer = MakeEventId("evEnemyCollideWithPlayer");

/// The payload of the two contact notifications.
struct ContactRecordsPayload {
  const ContactPoint* records;
  uint32_t count;
};

/// The payload of "evCollideWithOffensiveSphere", sent to the offensive primitive's owner.
struct OffensiveContactPayload {
  const CollisionPrimRef* offensive;
  CollisionGeomEntry* offensiveEntry;
  Instance* struck;
  const CollisionPrimRef* struckPrimitive;
  CollisionGeomEntry* struckEntry;
  uint32_t count;
  const ContactPoint* records;
};

/// The payload of "evEnemyCollideWithPlayer": the other character's handle and the records.
struct EnemyContactPayload {
  uint32_t otherSlot;
  uint32_t otherId;
  const ContactPoint* records;
  uint32_t count;
};

class ContactMessages {
 public:
  /// The game's one store (main thread only).
  static ContactMessages& Get();

  /// Forgets the records of the messages of the step before (all of them delivered by now).
  void BeginStep();
  /// Posts `id` with copies of the records to the instance; false when it is null.
  bool PostContacts(PhysicsWorld& world, EventId id, Instance* receiver, const ContactPoint* contacts,
                    uint32_t count);
  /// Posts "evCollideWithOffensiveSphere" to the receiver (the offensive shape's owner, or
  /// whom it strikes for); false without a receiver or a struck owner.
  bool PostOffensive(PhysicsWorld& world, Instance* receiver, const PhysicsShape& offensive, const PhysicsShape& struck,
                     const ContactPoint* contacts, uint32_t count);
  /// Posts "evEnemyCollideWithPlayer" naming `other` to the receiver; false without both.
  bool PostEnemyContact(PhysicsWorld& world, Instance* receiver, Instance* other, const ContactPoint* contacts,
                        uint32_t count);
  /// Messages delivered since the start.
  uint32_t DeliveredCount() const { return delivered_; }

 private:
  struct Span {
    uint32_t generation;
    uint32_t first;
    uint32_t count;
  };
  Span Keep(const ContactPoint* contacts, uint32_t count);
  static void DeliverContacts(const InstanceHandle* handles, uint32_t handleCount, const void* payload);
  static void DeliverOffensive(const InstanceHandle* handles, uint32_t handleCount, const void* payload);
  static void DeliverEnemyContact(const InstanceHandle* handles, uint32_t handleCount, const void* payload);
  const ContactPoint* Records(const Span& span) const;

  std::vector<ContactPoint> records_;
  uint32_t generation_ = 0;
  uint32_t delivered_ = 0;
};

}  // namespace zyn
