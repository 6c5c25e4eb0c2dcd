/*
 * Turns a contact between two instances into work that runs after the step: the callback resolves
 * both shapes to their owners and posts only the handles, and the posted function looks the
 * instances up again and tells each about the other. Impact damage goes out for the same pair.
 */
#include "game/physics/effects/ImpactNotifier.h"

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/physics/contacts/ContactPoint.h"
#include "engine/physics/shapes/PhysicsShape.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/shapes/ShapeUserRecord.h"
#include "game/physics/effects/ImpactDamage.h"
#include "game/physics/multibody/MultibodySystem.h"

namespace zyn {
namespace {

Instance* ImpactOwner(const PhysicsShape* shape) {
  const ShapeUserRecord* record = GetShapeUserRecord(shape);
  return record != nullptr ? record->owner : nullptr;
}

// Runs after the step with both instances live: P's script first, then Q's.
void TellOfImpact(const InstanceHandle* handles, uint32_t, const void*) {
  Instance* p = GetInstance(handles[0]);
  Instance* q = GetInstance(handles[1]);
  if (p == nullptr || q == nullptr) return;
  // Both answers are taken before either notification, so nothing P's impact method does can alter
  // the answer Q's call receives.
  const uintptr_t answerP = Instance::Query(p, kImpactQuery);
  const uintptr_t answerQ = Instance::Query(q, kImpactQuery);
  ImpactNotifier& notifier = GetImpactNotifier();
  notifier.NotifyImpact(*p, *q, answerP, answerQ);
  notifier.NotifyImpact(*q, *p, answerQ, answerP);
}

}  // namespace

void GameContactCallback(ContactPoint* contacts, uint32_t count, bool accepted) {
  PhysicsWorld* world = GetMultibodyClient().World();
  if (count == 0 || world == nullptr) return;
  // The first contact's shapes stand for the whole pair, hence the earlier check for a zero count.
  Instance* p = ImpactOwner(contacts[0].shape1);
  Instance* q = ImpactOwner(contacts[0].shape2);
  if (p == nullptr || q == nullptr || p == q) return;
  if (accepted) {
    const InstanceHandle handles[2] = {p->handle, q->handle};
    world->Commands().PostGame(&TellOfImpact, handles, 2, nullptr, 0);
  }
  PostImpactDamage(*world, contacts, count);
}

ServiceSlot<ImpactNotifier>& ImpactNotifierSlot() {
  static NoImpactNotifier least;
  static ServiceSlot<ImpactNotifier> slot(least);
  return slot;
}

}  // namespace zyn
