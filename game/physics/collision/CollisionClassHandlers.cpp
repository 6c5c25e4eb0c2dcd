/*
 * Decides, for contacts between shapes of two collision classes, which messages are posted, which
 * proxies record the touch, which sound records are made and whether the solver sees the contacts.
 * The install function puts the handlers into the world's class table. A handler that must know
 * which side is which sorts the batch's first contact into a Pair, whose Sides take owner, surface
 * and listener from the shapes' user records, and then hands the batch to the small helpers.
 * Nothing is kept here between calls: messages go to ContactMessages, and the world is fetched
 * again for each post.
 */
#include "game/physics/collision/CollisionClassHandlers.h"

#include "engine/collision/components/CollideComponent.h"
#include "engine/collision/components/CollideComponentArray.h"
#include "engine/collision/CollisionPrimRef.h"
#include "engine/instance/Instance.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "engine/physics/contacts/ContactPoint.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/shapes/PhysicsShape.h"
#include "engine/physics/sound/PhysicsSoundManager.h"
#include "engine/physics/sound/PhysicsSoundRecord.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/shapes/ShapeUserRecord.h"
#include "game/physics/collision/CharacterContactQueries.h"
#include "game/physics/collision/CollisionClasses.h"
#include "game/physics/collision/ContactMessages.h"
#include "game/physics/multibody/MultibodyClient.h"
#include "game/physics/ProxyComponent.h"

namespace zyn {
namespace {

/// Relative speed (squared) from which a touch between loose objects is worth a message.
constexpr float kNotifiedSpeedSquared = 2.5600002f;

/// One side of a pair as the handlers read it.
struct Side {
  PhysicsShape* shape = nullptr;
  Instance* owner = nullptr;
  const CollisionPrimRef* primitive = nullptr;
  ProxyComponent* listener = nullptr;

  // The cast is unchecked, so a shape's contact listener has to be a ProxyComponent. A shape
  // without a user record leaves owner, primitive and listener null; it then reads as surface 0
  // and has nothing to record into.
  explicit Side(PhysicsShape* of) : shape(of) {
    if (const ShapeUserRecord* record = GetShapeUserRecord(of)) {
      owner = record->owner;
      primitive = record->primitive;
      listener = static_cast<ProxyComponent*>(record->contactListener);
    }
  }
  uint8_t Surface() const { return primitive != nullptr ? CollisionPrimRef::GetSurfaceType(*primitive) : 0; }
  /// Offensive in the narrow sense (9) or the wide one (9 or 7).
  bool Offensive() const { return Surface() == collision_class::kOffensive; }
  // Surface 7 passes this test but not Offensive(), so it can strike in PlayerStrike or NpcStrike,
  // yet not in OffensiveStrike or NpcNpcContact.
  bool OffensiveWide() const { return Offensive() || Surface() == collision_class::kOffensiveWide; }
  bool Struck() const { return Surface() == collision_class::kStruck; }
};

/// The pair's two sides, the one of class `first` (when either has it) as the first.
struct Pair {
  // Must stay declared before b: members are initialised in this order, and b takes the shape that
  // a left over.
  Side a;
  Side b;
  // Swaps only when shape1 lacks the class and shape2 has it. With first = 6, classes 2 and 6 come
  // out as 6 and 2, while 6 and 6 keep the contact's order, so a is then simply shape1.
  Pair(const ContactPoint& contact, uint8_t first)
      : a(contact.shape1 != nullptr && contact.shape1->collisionClass != first && contact.shape2 != nullptr &&
                  contact.shape2->collisionClass == first
              ? contact.shape2
              : contact.shape1),
        b(a.shape == contact.shape1 ? contact.shape2 : contact.shape1) {}
};

// May be null, so the helpers that post test it and drop the message in that case.
PhysicsWorld* HandlerWorld() { return GetMultibodyClient().World(); }

float StepDt() {
  // The step length is a member of the concrete client, hence the cast; with another client behind
  // the accessor the proxies are handed a step of 0.
  const auto* client = dynamic_cast<const MultibodyClient*>(&GetMultibodyClient());
  return client != nullptr ? client->StepDt() : 0.0f;
}

void MakeSoundRecords(const ContactPoint* contacts, uint32_t count) {
  PhysicsSoundManager* sounds = PhysicsSoundManager::Get();
  if (sounds == nullptr) return;
  for (uint32_t i = 0; i < count; ++i) {
    // When no record is given, only this contact goes without one and the loop carries on.
    if (PhysicsSoundRecord* record = sounds->AllocRecord(contacts[i].bodyA, contacts[i].bodyB, nullptr)) {
      record->FromContact(contacts[i]);
    }
  }
}

void Notify(EventId id, Instance* receiver, const ContactPoint* contacts, uint32_t count) {
  if (PhysicsWorld* world = HandlerWorld()) ContactMessages::Get().PostContacts(*world, id, receiver, contacts, count);
}

void NotifyBoth(EventId id, const Pair& pair, const ContactPoint* contacts, uint32_t count) {
  Notify(id, pair.a.owner, contacts, count);
  Notify(id, pair.b.owner, contacts, count);
}

/// The offensive message, to the offensive side's owner unless another receiver is named.
void Strike(const Side& offensive, const Side& struck, const ContactPoint* contacts, uint32_t count,
            Instance* receiver = nullptr) {
  // The receiver changes only who is told; the shapes go in the order offensive, struck, whichever
  // way round the contact holds them. A missing world or shape drops the strike.
  PhysicsWorld* world = HandlerWorld();
  if (world != nullptr && offensive.shape != nullptr && struck.shape != nullptr) {
    ContactMessages::Get().PostOffensive(*world, receiver != nullptr ? receiver : offensive.owner, *offensive.shape,
                                         *struck.shape, contacts, count);
  }
}

void Record(const Side& side, const ContactPoint* contacts, uint32_t count) {
  // A side without a listener is skipped, so handlers can call this for both sides without testing
  // first.
  if (side.listener != nullptr) side.listener->OnContacts(contacts, count, StepDt());
}

/// The material the side's shape shows to what touches it.
void TakeTouchedMaterial(const Side& toucher, const Side& touched) {
  if (toucher.owner == nullptr || touched.shape == nullptr) return;
  // The value lands on the toucher's component and replaces the one from its previous touch; an
  // owner without a collide component is left alone.
  if (CollideComponent* collide = FindCollideComponent(toucher.owner)) {
    if (const ShapeUserRecord* record = GetShapeUserRecord(touched.shape)) {
      collide->lastMaterial = GetShapeUserValue(*record);
    }
  }
}

}  // namespace

bool StaticContactNotify(ContactPoint* contacts, uint32_t count) {
  // The first contact stands for the whole batch: the owner of its body B is the receiver, and all
  // the contacts go with that one post.
  if (count != 0 && contacts[0].bodyB != nullptr) {
    Notify(kRigidBodyContactNotify, static_cast<Instance*>(contacts[0].bodyB->owner), contacts, count);
  }
  MakeSoundRecords(contacts, count);
  return true;
}

bool ObjectContactNotify(ContactPoint* contacts, uint32_t count) {
  // Made before the speed test, so slow touches get sound records even though they post no
  // message.
  MakeSoundRecords(contacts, count);
  bool fast = false;
  for (uint32_t i = 0; i < count; ++i) {
    const Vector3& v = contacts[i].relativeVelocity;
    // One fast contact is enough to notify about the whole batch. A relative velocity of (1, 1, 0)
    // gives 2 and stays quiet, (1, 1, 1) gives 3 and passes; comparing squares avoids a square
    // root.
    fast = fast || v.x * v.x + v.y * v.y + v.z * v.z >= kNotifiedSpeedSquared;
  }
  if (count == 0 || !fast) return true;
  const Pair pair(contacts[0], collision_class::kLooseObject);
  // Shapes of one instance, or two without owners, compare equal here and post nothing.
  if (pair.a.owner != pair.b.owner) NotifyBoth(kRigidBodyContactNotify, pair, contacts, count);
  return true;
}

bool OffensiveOrNotify(ContactPoint* contacts, uint32_t count) {
  if (count == 0) return true;
  const Pair pair(contacts[0], collision_class::kInstanceCollision);
  // The striking part's parent is its attachment's: a weapon held in her hand.
  Instance* parent = HierarchyParentOf(pair.a.owner);
  // With the narrow offensive surface and a player as parent, the strike is addressed to the
  // parent and not to the part's owner. Returning false keeps these contacts from the solver, and
  // neither notifications nor sound records are made.
  if (pair.a.Offensive() && parent != nullptr && (parent->flags & Instance::kPlayerFlag) != 0) {
    Strike(pair.a, pair.b, contacts, count, parent);
    return false;
  }
  NotifyBoth(kRigidBodyContactNotify, pair, contacts, count);
  MakeSoundRecords(contacts, count);
  return true;
}

bool OffensiveStrike(ContactPoint* contacts, uint32_t count) {
  // Shapes are read per contact instead of through a Pair, so every contact is judged by its own
  // surfaces and posted alone. A shape has one surface type, so at most one of the two tests holds
  // for a contact; 9 against 9 or 8 against 8 posts nothing.
  for (uint32_t i = 0; i < count; ++i) {
    const Side a(contacts[i].shape1);
    const Side b(contacts[i].shape2);
    if (a.Offensive() && b.Struck()) Strike(a, b, &contacts[i], 1);
    if (b.Offensive() && a.Struck()) Strike(b, a, &contacts[i], 1);
  }
  // The solver gets none of these contacts, whether or not something was struck.
  return false;
}

bool ProxyRecord(ContactPoint* contacts, uint32_t count) {
  // Only the second shape of the first contact is looked at, so it is that side's proxy that
  // records the batch.
  if (count != 0) Record(Side(contacts[0].shape2), contacts, count);
  return true;
}

bool CharacterContactNotify(ContactPoint* contacts, uint32_t count) {
  if (count == 0) return true;
  const Pair pair(contacts[0], collision_class::kPlayer);
  Record(pair.a, contacts, count);
  Record(pair.b, contacts, count);
  // Done in both directions, so each owner remembers the material of the other side.
  TakeTouchedMaterial(pair.a, pair.b);
  TakeTouchedMaterial(pair.b, pair.a);
  MakeSoundRecords(contacts, count);
  NotifyBoth(kRigidBodyContactWithCharacterNotify, pair, contacts, count);
  return true;
}

bool PlayerPlayerContact(ContactPoint* contacts, uint32_t count) {
  if (count == 0) return true;
  const Pair pair(contacts[0], collision_class::kPlayer);
  bool struck = false;
  if (pair.a.OffensiveWide()) {
    Strike(pair.a, pair.b, contacts, count);
    struck = true;
  }
  // Not an else: when both players' shapes are offensive, each strikes the other.
  if (pair.b.OffensiveWide()) {
    Strike(pair.b, pair.a, contacts, count);
    struck = true;
  }
  // A strike in either direction replaces the physical touch: the proxies record nothing and the
  // solver gets no contacts.
  if (struck) return false;
  Record(pair.a, contacts, count);
  Record(pair.b, contacts, count);
  return true;
}

bool PlayerStrike(ContactPoint* contacts, uint32_t count) {
  if (count == 0) return true;
  const Pair pair(contacts[0], collision_class::kPlayer);
  // Recorded before the surface test, so the player's proxy hears of the touch even when it turns
  // out to be a strike.
  Record(pair.a, contacts, count);
  if (!pair.b.OffensiveWide()) return true;
  Strike(pair.b, pair.a, contacts, count);
  return false;
}

bool NpcStrike(ContactPoint* contacts, uint32_t count) {
  if (count == 0) return true;
  const Pair pair(contacts[0], collision_class::kNpc);
  // Unlike PlayerStrike, the proxy records only a plain touch; once either side is offensive, the
  // contacts go to the strike alone.
  if (!pair.a.OffensiveWide() && !pair.b.OffensiveWide()) {
    Record(pair.a, contacts, count);
    return true;
  }
  // If both sides are offensive, only the NPC's strike is posted.
  if (pair.a.OffensiveWide()) {
    Strike(pair.a, pair.b, contacts, count);
  } else {
    Strike(pair.b, pair.a, contacts, count);
  }
  return false;
}

bool NpcObjectContact(ContactPoint* contacts, uint32_t count) {
  if (count == 0) return true;
  const Pair pair(contacts[0], collision_class::kNpc);
  Record(pair.a, contacts, count);
  // An NPC's strike ends here without the character notification. An offensive object instead
  // strikes the NPC and its owner is still notified. The contacts reach the solver in both cases.
  if (pair.a.OffensiveWide()) {
    Strike(pair.a, pair.b, contacts, count);
    return true;
  }
  if (pair.b.OffensiveWide()) Strike(pair.b, pair.a, contacts, count);
  Notify(kRigidBodyContactWithCharacterNotify, pair.b.owner, contacts, count);
  return true;
}

bool NpcThrownContact(ContactPoint* contacts, uint32_t count) {
  if (count == 0) return true;
  const Pair pair(contacts[0], collision_class::kNpc);
  Record(pair.a, contacts, count);
  NotifyBoth(kRigidBodyContactWithCharacterNotify, pair, contacts, count);
  return true;
}

bool NpcNpcContact(ContactPoint* contacts, uint32_t count) {
  if (count == 0) return true;
  const Pair pair(contacts[0], collision_class::kNpc);
  // Both or neither: a touch with a shape that has no listener, such as a body part without a
  // proxy, is not recorded by the other NPC.
  if (pair.a.listener != nullptr && pair.b.listener != nullptr) {
    Record(pair.a, contacts, count);
    Record(pair.b, contacts, count);
  }
  // Needs 9 on one side and 8 on the other, so the two cases exclude each other; surface 7 does
  // not strike between NPCs.
  const Side* striker = pair.a.Offensive() && pair.b.Struck()   ? &pair.a
                        : pair.b.Offensive() && pair.a.Struck() ? &pair.b
                                                                : nullptr;
  if (striker == nullptr || pair.a.owner == nullptr || pair.b.owner == nullptr) return true;
  const Side& struck = striker == &pair.a ? pair.b : pair.a;
  CharacterContactQueries& queries = GetCharacterContactQueries();
  // Friends are spared unless the striker is one that hits friends. The owners were tested for
  // null above because both queries take references.
  if (queries.AlliancesFriendly(*pair.a.owner, *pair.b.owner) && !queries.HitsFriends(*striker->owner)) return true;
  Strike(*striker, struck, contacts, count);
  return true;
}

bool NpcPlayerContact(ContactPoint* contacts, uint32_t count) {
  if (count == 0) return true;
  const Pair pair(contacts[0], collision_class::kNpc);
  const Side& npc = pair.a;
  const Side& player = pair.b;
  if (npc.OffensiveWide()) Strike(npc, player, contacts, count);
  if (player.OffensiveWide()) Strike(player, npc, contacts, count);
  PhysicsWorld* world = HandlerWorld();
  // Each side that has a listener is told about the other, with itself as the receiver, so a pair
  // of two proxies posts twice.
  if (world != nullptr && npc.listener != nullptr) {
    ContactMessages::Get().PostEnemyContact(*world, npc.owner, player.owner, contacts, count);
  }
  if (world != nullptr && player.listener != nullptr) {
    ContactMessages::Get().PostEnemyContact(*world, player.owner, npc.owner, contacts, count);
  }
  // From here on both sides are proxies; a strike by a shape without a listener has been posted
  // already and needs no record.
  if (npc.listener == nullptr || player.listener == nullptr) return true;
  Record(player, contacts, count);
  const PhysicsBody* playerBody = player.shape != nullptr ? player.shape->body : nullptr;
  const PhysicsBody* npcBody = npc.shape != nullptr ? npc.shape->body : nullptr;
  // The NPC's record is skipped only when the player's body has the lower wake level and the NPC
  // is in the yielding state. Levels 1 and 2 with that state leave the player alone recording;
  // equal levels let both record.
  const bool playerYields = playerBody != nullptr && npcBody != nullptr && playerBody->wakeLevel < npcBody->wakeLevel;
  const bool npcYields = npc.owner != nullptr &&
                         GetCharacterContactQueries().StateEntry(*npc.owner, character_state::kYieldsToPlayerEntry);
  if (!(playerYields && npcYields)) Record(npc, contacts, count);
  return true;
}

bool SoundRecordsOnly(ContactPoint* contacts, uint32_t count) {
  MakeSoundRecords(contacts, count);
  return true;
}

void InstallCollisionClassHandlers(PhysicsWorld& world) {
  using namespace collision_class;
  struct HandlerEntry {
    uint8_t a, b;
    PairContactHandler handler;
  };
  // Handlers that use Pair sort the sides themselves, but StaticContactNotify and ProxyRecord read
  // body B or shape2 directly and so rely on the order in which the contact holds its shapes.
  const HandlerEntry handlers[] = {
      {kLooseObject, kStaticWorld, &StaticContactNotify},     {kThrown, kStaticWorld, &StaticContactNotify},
      {kLooseObject, kLooseObject, &ObjectContactNotify},     {kPlayer, kDataProxy, &ObjectContactNotify},
      {kThrown, kLooseObject, &ObjectContactNotify},          {kThrown, kThrown, &ObjectContactNotify},
      {kInstanceCollision, kLooseObject, &OffensiveOrNotify}, {kThrown, kInstanceCollision, &OffensiveOrNotify},
      {kInstanceCollision, kInstanceCollision, &OffensiveStrike},
      {kPlayer, kStaticWorld, &ProxyRecord},                  {kNpc, kStaticWorld, &ProxyRecord},
      {kPlayer, kLooseObject, &CharacterContactNotify},       {kThrown, kPlayer, &CharacterContactNotify},
      {kPlayer, kPlayer, &PlayerPlayerContact},               {kPlayer, kInstanceCollision, &PlayerStrike},
      {kDataProxy, kStaticWorld, &SoundRecordsOnly},          {kDataProxy, kLooseObject, &SoundRecordsOnly},
      {kNpc, kLooseObject, &NpcObjectContact},                {kNpc, kInstanceCollision, &NpcStrike},
      {kThrown, kNpc, &NpcThrownContact},                     {kNpc, kNpc, &NpcNpcContact},
      {kNpc, kPlayer, &NpcPlayerContact},
  };
  for (const HandlerEntry& e : handlers) world.SetPairContactHandler(e.a, e.b, e.handler);
}

}  // namespace zyn
