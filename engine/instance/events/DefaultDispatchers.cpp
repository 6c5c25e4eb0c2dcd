/*
 * Gives an instance its default answers to queries and messages. A query walks its routine table
 * in enum order and stops at the first non-zero answer; a message goes through its whole table,
 * and then the grapple, hide and external-force messages get a built-in reaction. That reaction
 * reaches scripts, drawables, collision and bodies through the parts service, whose initial
 * implementation does nothing. The routine tables are plain globals without a lock, so installing
 * a routine must not overlap with dispatching.
 */
#include "engine/instance/events/DefaultDispatchers.h"

#include <cstdio>

#include "engine/core/events/EventId.h"
#include "engine/core/events/EventSystem.h"
#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/InstanceComponents.h"

namespace zyn {

namespace {

constexpr EventId kGrappleDetached = MakeEventId("evObjectGrappleDetached");
constexpr EventId kGrappled = MakeEventId("evObjectGrappled");
constexpr EventId kActionHide = MakeEventId("evActionHide");
constexpr EventId kApplyExternalForces = MakeEventId("evObjectApplyExternalForces");
// The numbered transition events the grapple messages send, and their numbers.
constexpr const char kTransitionEventFormat[] = "ObjTrans_%d";
constexpr int kGrappleDetachedTransition = 30;
constexpr int kGrappledTransition = 29;
constexpr uint32_t kTransitionNameBytes = 32;
// Collide flags the hide message switches: collision off (waking the bodies), and off by hiding.
constexpr uint32_t kCollideHiddenFlags = 0x8 | 0x2;

// Zero-initialised, so a slot that has not been filled is null and the dispatchers pass over it.
DefaultQueryRoutine g_queryRoutines[static_cast<uint32_t>(DefaultQuerySlot::kCount)] = {};
DefaultMessageRoutine g_messageRoutines[static_cast<uint32_t>(DefaultMessageSlot::kCount)] = {};

class LeastDefaultMessageParts final : public DefaultMessageParts {
 public:
  void RunGrappleScriptHandler(Instance&, bool) override {}
  void SetDrawableHidden(Instance&, bool) override {}
  void ChangeCollideFlags(Instance&, uint32_t, bool) override {}
  bool FindBodyPosition(Instance&, Vector3&) override { return false; }
  void WakeBody(Instance&) override {}
  void ApplyImpulse(Instance&, const Vector3&, const Vector3&) override {}
  void AddForce(Instance&, const Vector3&, const Vector3&) override {}
  void AddTorque(Instance&, const Vector3&) override {}
};

void SendTransition(Instance& instance, int number) { SendObjectTransition(instance, number, nullptr, 0); }

void Hide(Instance& instance, bool hidden, DefaultMessageParts& parts) {
  parts.SetDrawableHidden(instance, hidden);
  parts.ChangeCollideFlags(instance, kCollideHiddenFlags, hidden);
}

// The default dispatcher's hide also suspends the instance's updates.
void HideAndSuspend(Instance& instance, bool hidden, DefaultMessageParts& parts) {
  Hide(instance, hidden, parts);
  if (ObjectComponent* object = GetObjectComponent(&instance)) {
    // Just the suspended bit changes; the other state flags survive both hiding and showing.
    object->stateFlags = hidden ? (object->stateFlags | ObjectComponent::kSuspended)
                                : (object->stateFlags & ~ObjectComponent::kSuspended);
  }
}

// The body is looked up first: without one there is nothing to push, and its position stands in
// for a near-zero point. An impulse of (0, 5, 0) with point (0, 0, 0) is therefore applied at the
// body's position.
void ApplyForces(Instance& instance, const ExternalForces& forces, DefaultMessageParts& parts) {
  Vector3 body;
  if (!parts.FindBodyPosition(instance, body)) return;
  const Vector3 point = forces.point.IsNearZero() ? body : forces.point;
  // Waking comes before the pushes and happens even when all three vectors are near zero.
  parts.WakeBody(instance);
  if (!forces.impulse.IsNearZero()) parts.ApplyImpulse(instance, forces.impulse, point);
  if (!forces.force.IsNearZero()) parts.AddForce(instance, forces.force, point);
  if (!forces.torque.IsNearZero()) parts.AddTorque(instance, forces.torque);
}

}  // namespace

ServiceSlot<DefaultMessageParts>& DefaultMessagePartsSlot() {
  static LeastDefaultMessageParts least;
  static ServiceSlot<DefaultMessageParts> slot(least);
  return slot;
}

// The slot value indexes the table directly and must be below `kCount`; a second call for the same
// slot replaces the first routine.
void SetDefaultQueryRoutine(DefaultQuerySlot slot, DefaultQueryRoutine routine) {
  g_queryRoutines[static_cast<uint32_t>(slot)] = routine;
}

void SetDefaultMessageRoutine(DefaultMessageSlot slot, DefaultMessageRoutine routine) {
  g_messageRoutines[static_cast<uint32_t>(slot)] = routine;
}

void SendObjectTransition(Instance& instance, int number, const void* payload, int32_t size) {
  // The longest int, -2147483648, gives 20 characters plus the terminator, so the name always
  // fits.
  char name[kTransitionNameBytes];
  std::snprintf(name, sizeof(name), kTransitionEventFormat, number);
  if (EventManager* events = GetEventManager()) events->SendByName(name, &instance, size, payload, 0);
}

bool HandleHideMessage(Instance& instance, uint32_t messageId, const void* data) {
  if (messageId != kActionHide) return false;
  // The argument travels in the pointer itself: non-null hides, null shows, and it is not
  // dereferenced.
  Hide(instance, data != nullptr, DefaultMessagePartsSlot().Get());
  return true;
}

uintptr_t DefaultQueryDispatcher(Instance* instance, uint32_t queryId) {
  for (DefaultQueryRoutine routine : g_queryRoutines) {
    if (routine == nullptr) continue;
    if (const uintptr_t answer = routine(instance, queryId)) return answer;
  }
  return 0;
}

void DefaultMessageDispatcher(Instance* instance, uint32_t messageId, const void* data) {
  for (DefaultMessageRoutine routine : g_messageRoutines)
    if (routine != nullptr) routine(instance, messageId, data);
  // The built-in reactions follow the component routines, which return nothing and so cannot stop
  // the message here.
  DefaultMessageParts& parts = DefaultMessagePartsSlot().Get();
  if (messageId == kGrappleDetached || messageId == kGrappled) {
    const bool grappled = messageId == kGrappled;
    parts.RunGrappleScriptHandler(*instance, grappled);
    SendTransition(*instance, grappled ? kGrappledTransition : kGrappleDetachedTransition);
  } else if (messageId == kActionHide) {
    HideAndSuspend(*instance, data != nullptr, parts);
  } else if (messageId == kApplyExternalForces && data != nullptr) {
    ApplyForces(*instance, *static_cast<const ExternalForces*>(data), parts);
  }
}

}  // namespace zyn
