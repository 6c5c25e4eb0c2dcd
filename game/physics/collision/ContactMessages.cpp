/*
 * Queues contact events during a physics step and turns them into instance messages when the queue
 * runs. A Post function copies its contacts through Keep into one shared vector, then queues a
 * small struct holding the generation, first index and count beside the receiver's handle. The
 * matching Deliver function looks the records up again with Records, resolves the handles and
 * sends the message. BeginStep empties the vector and raises the generation, so a span taken
 * before it no longer resolves.
 */
#include "game/physics/collision/ContactMessages.h"

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/physics/shapes/PhysicsShape.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/shapes/ShapeUserRecord.h"

namespace zyn {
namespace {

/// What a posted contact message carries through the queue: the event and its records.
struct PostedContacts {
  // Records are named by index, not by pointer, because a later Keep may grow the vector and move
  // its storage before this message is delivered.
  EventId id;
  uint32_t generation;
  uint32_t first;
  uint32_t count;
};

/// What a posted offensive message carries: the records and the two shapes' parts.
struct PostedOffensive {
  uint32_t generation;
  uint32_t first;
  uint32_t count;
  const CollisionPrimRef* offensive;
  CollisionGeomEntry* offensiveEntry;
  const CollisionPrimRef* struckPrimitive;
  CollisionGeomEntry* struckEntry;
};

/// What a posted "evEnemyCollideWithPlayer" carries: the records and the other's handle.
struct PostedEnemy {
  uint32_t generation;
  uint32_t first;
  uint32_t count;
  InstanceHandle other;
};

// Null both for a shape without a user record and for a record without an owner; PostOffensive
// refuses to post in either case.
Instance* StruckOwner(const PhysicsShape& shape) {
  const ShapeUserRecord* record = GetShapeUserRecord(&shape);
  return record != nullptr ? record->owner : nullptr;
}

const CollisionPrimRef* PostedPrimitive(const PhysicsShape& shape) {
  const ShapeUserRecord* record = GetShapeUserRecord(&shape);
  return record != nullptr ? record->primitive : nullptr;
}

}  // namespace

ContactMessages& ContactMessages::Get() {
  static ContactMessages messages;
  return messages;
}

// The two lines belong together: clearing without a new generation would let an old span match
// records that a later step put at the same indices.
void ContactMessages::BeginStep() {
  records_.clear();
  ++generation_;
}

// The returned span covers just this call's copies. With 3 records already stored and 2 more
// added, it has first 3 and count 2.
ContactMessages::Span ContactMessages::Keep(const ContactPoint* contacts, uint32_t count) {
  const auto first = static_cast<uint32_t>(records_.size());
  records_.insert(records_.end(), contacts, contacts + count);
  return {generation_, first, count};
}

const ContactPoint* ContactMessages::Records(const Span& span) const {
  // The generation test catches spans from an earlier step, the second test catches spans that
  // reach past the stored records. First 3 and count 2 pass with 5 records stored and fail with 4.
  if (span.generation != generation_ || span.first + span.count > records_.size()) return nullptr;
  // The pointer holds until the vector next grows or is cleared, so a receiver that needs the
  // contacts later has to copy them.
  return records_.data() + span.first;
}

bool ContactMessages::PostContacts(PhysicsWorld& world, EventId id, Instance* receiver, const ContactPoint* contacts,
                                   uint32_t count) {
  // The check comes before Keep so that a refused message leaves no unused records behind.
  if (receiver == nullptr) return false;
  const Span span = Keep(contacts, count);
  const PostedContacts posted{id, span.generation, span.first, span.count};
  return world.Commands().PostGame(&DeliverContacts, &receiver->handle, 1, &posted, sizeof posted);
}

bool ContactMessages::PostOffensive(PhysicsWorld& world, Instance* receiver, const PhysicsShape& offensive,
                                    const PhysicsShape& struck, const ContactPoint* contacts, uint32_t count) {
  Instance* target = StruckOwner(struck);
  if (receiver == nullptr || target == nullptr) return false;
  const Span span = Keep(contacts, count);
  const PostedOffensive posted{span.generation,  span.first,           span.count,       PostedPrimitive(offensive),
                               offensive.collisionEntry, PostedPrimitive(struck), struck.collisionEntry};
  // The order is a contract with DeliverOffensive, which reads the receiver at index 0 and the
  // struck owner at index 1.
  const InstanceHandle handles[2] = {receiver->handle, target->handle};
  return world.Commands().PostGame(&DeliverOffensive, handles, 2, &posted, sizeof posted);
}

bool ContactMessages::PostEnemyContact(PhysicsWorld& world, Instance* receiver, Instance* other,
                                       const ContactPoint* contacts, uint32_t count) {
  if (receiver == nullptr || other == nullptr) return false;
  const Span span = Keep(contacts, count);
  // The other character is named in the payload only: its leaving does not hold the message back.
  const PostedEnemy posted{span.generation, span.first, span.count, other->handle};
  return world.Commands().PostGame(&DeliverEnemyContact, &receiver->handle, 1, &posted, sizeof posted);
}

void ContactMessages::DeliverContacts(const InstanceHandle* handles, uint32_t, const void* payload) {
  const auto& posted = *static_cast<const PostedContacts*>(payload);
  ContactMessages& messages = Get();
  const ContactPoint* records = messages.Records({posted.generation, posted.first, posted.count});
  Instance* receiver = GetInstance(handles[0]);
  // Handles are resolved at delivery because the receiver may have gone since the post; a dropped
  // message is not counted in delivered_.
  if (records == nullptr || receiver == nullptr) return;
  const ContactRecordsPayload message{records, posted.count};
  Instance::SendMessage(receiver, posted.id, &message);
  ++messages.delivered_;
}

void ContactMessages::DeliverOffensive(const InstanceHandle* handles, uint32_t, const void* payload) {
  const auto& posted = *static_cast<const PostedOffensive*>(payload);
  ContactMessages& messages = Get();
  const ContactPoint* records = messages.Records({posted.generation, posted.first, posted.count});
  Instance* striker = GetInstance(handles[0]);
  Instance* struck = GetInstance(handles[1]);
  // Both instances must still exist, since the payload gives the receiver a direct pointer to the
  // struck one.
  if (records == nullptr || striker == nullptr || struck == nullptr) return;
  const OffensiveContactPayload message{posted.offensive,  posted.offensiveEntry, struck, posted.struckPrimitive,
                                        posted.struckEntry, posted.count,          records};
  Instance::SendMessage(striker, kCollideWithOffensiveSphere, &message);
  ++messages.delivered_;
}

void ContactMessages::DeliverEnemyContact(const InstanceHandle* handles, uint32_t, const void* payload) {
  const auto& posted = *static_cast<const PostedEnemy*>(payload);
  ContactMessages& messages = Get();
  const ContactPoint* records = messages.Records({posted.generation, posted.first, posted.count});
  Instance* receiver = GetInstance(handles[0]);
  if (records == nullptr || receiver == nullptr) return;
  // The other character goes out as slot and id without being resolved here, so the receiver must
  // look it up and be ready to find it gone.
  const EnemyContactPayload message{posted.other.slotIndex, posted.other.uniqueId, records, posted.count};
  Instance::SendMessage(receiver, kEnemyCollideWithPlayer, &message);
  ++messages.delivered_;
}

}  // namespace zyn
