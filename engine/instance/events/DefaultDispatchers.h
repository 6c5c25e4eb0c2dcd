#pragma once
// The query and message handlers of instances without a family of their own: a query is
// offered to each component type's query routine in a fixed order until one answers; a
// message is offered to every component type's message routine in a fixed order, and a few
// messages are then handled for the instance as a whole. Each component's subsystem installs
// its routines; a slot without a routine is skipped.
//
//   zyn::SetDefaultQueryRoutine(zyn::DefaultQuerySlot::kWeapon, &WeaponQuery);
//   object->InstallDefaultHandlers();                    // see InstanceComponents.h

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

/// The query routines in their order of asking.
enum class DefaultQuerySlot : uint32_t {
  kPortable, kPhysicsJoint, kNpc, kProjectile, kWeapon, kFlammable, kInteract, kRagdoll, kSensible,
  kCount
};
/// The message routines in their order of offering.
enum class DefaultMessageSlot : uint32_t {
  kFlammable, kPortable, kAiController, kNpc, kWeapon, kProjectile, kRagdoll, kFlag, kConsumable, kNetSync,
  kCount
};

using DefaultQueryRoutine = uintptr_t (*)(Instance* instance, uint32_t queryId);
using DefaultMessageRoutine = void (*)(Instance* instance, uint32_t messageId, const void* data);

/// Installs a component type's routine (null: none).
void SetDefaultQueryRoutine(DefaultQuerySlot slot, DefaultQueryRoutine routine);
void SetDefaultMessageRoutine(DefaultMessageSlot slot, DefaultMessageRoutine routine);

/// The first non-zero answer of the routines in order; 0 when none answers.
uintptr_t DefaultQueryDispatcher(Instance* instance, uint32_t queryId);
/// Offers the message to every routine in order, then handles the instance-wide messages.
void DefaultMessageDispatcher(Instance* instance, uint32_t messageId, const void* data);

/// Sends the object transition event "ObjTrans_<number>" to the instance with the payload.
void SendObjectTransition(Instance& instance, int number, const void* payload, int32_t size);

/// Family message handlers pass the messages they do not handle here: "evActionHide" with a
/// non-zero argument hides the drawable and switches collision off (collide flags 0x8 and
/// 0x2), with 0 shows it and switches collision back on. True when it was that message.
bool HandleHideMessage(Instance& instance, uint32_t messageId, const void* data);

/// The four vectors of "evObjectApplyExternalForces".
struct ExternalForces {
  Vector3 point;
  Vector3 impulse;
  Vector3 force;
  Vector3 torque;
};

/// What the instance-wide messages change in components other subsystems own.
class DefaultMessageParts {
 public:
  virtual ~DefaultMessageParts() = default;
  /// Runs the instance script's first (grapple detached) or second (grappled) fixed handler.
  virtual void RunGrappleScriptHandler(Instance& instance, bool grappled) = 0;
  /// Hides or shows the drawable.
  virtual void SetDrawableHidden(Instance& instance, bool hidden) = 0;
  /// Sets or clears collide flags, waking the bodies.
  virtual void ChangeCollideFlags(Instance& instance, uint32_t flags, bool set) = 0;
  /// The instance's physics body's position; false when it has none.
  virtual bool FindBodyPosition(Instance& instance, Vector3& position) = 0;
  virtual void WakeBody(Instance& instance) = 0;
  virtual void ApplyImpulse(Instance& instance, const Vector3& impulse, const Vector3& point) = 0;
  virtual void AddForce(Instance& instance, const Vector3& force, const Vector3& point) = 0;
  virtual void AddTorque(Instance& instance, const Vector3& torque) = 0;
};

/// The parts in force (least: no script, drawable, collide component or body).
ServiceSlot<DefaultMessageParts>& DefaultMessagePartsSlot();

}  // namespace zyn
