#pragma once
// How a part object's triggers arm and fire: hits counted down to the definition's hits
// needed, contacts strong enough to break it, named triggers from messages; an armed delayed
// trigger shakes the parts until its fire time (or disarms after its shake duration), and a
// fired one releases the parts as bodies of their own.
//
//   zyn::PartHit hit{...};
//   zyn::HitPartObject(instance, state, definition, hit, now);   // may arm a trigger
//   zyn::ProcessPartObjectTriggers(instance, state, now, frameTime);   // every frame

#include <cstdint>
#include <span>

#include "engine/core/math/Vector.h"
#include "game/components/families/partobject/PartObjectState.h"

namespace zyn {

class Instance;
class PhysicsWorld;
struct ContactPoint;
struct DamageMessage;

/// A 30 Hz frame in milliseconds, for trigger delays.
inline constexpr float kTriggerFrameMs = 33.333332f;
/// A contact's relative motion must be at least this long (1.6) to count.
inline constexpr float kLeastContactMotionSquared = 2.5600002f;

/// A hit as the part object reads it.
struct PartHit {
  TriggerHit condition;
  Instance* hitInstance;
  Vector3 position;
  bool hasPosition;
  uint32_t record[3];
};

/// The hit a damage message carries: its kind, whether a player dealt it (its source or the
/// other instance it names), its position when it has one, the instance it names as hit, and
/// the three words the object keeps of it (amount, kind and value).
PartHit PartHitFromDamage(const DamageMessage& damage);
/// Sets the action to fire at the next process at `point`; release kinds free the world joint.
void ArmTrigger(PartObjectState& state, const Vector3& point, const PartTriggerAction* action, PhysicsWorld* world);
/// Fires: an armed object's timed fire releases (delayed kinds); an object neither armed nor
/// released releases at once (kinds 0 and 1) or arms with a fire time (kinds 2 and 3).
void FireTrigger(Instance& instance, PartObjectState& state, const PartTriggerAction& action, bool timed,
                 uint32_t now);
/// Releases the parts: the object's script (when it has one) hears its fixed event first, then
/// the object's own bodies go, each part gets a body of its own moving
/// with the object's velocity, and the release animation (when any) starts.
void ReleasePartObject(Instance& instance, PartObjectState& state, const PartTriggerAction& action, uint32_t now);
/// The object's bodies go; every part gets a body of its own moving with `velocity`, its
/// definition's hit points, and is launched.
void ReleaseAllParts(Instance& instance, PartObjectState& state, const Vector3& velocity, uint32_t now);
/// A hit before release (triggers enabled, not armed): the first trigger whose condition takes
/// it counts a hit; when the hits needed are reached its action is armed at the hit.
/// After release the hit goes to the hit part's body. True when a trigger took it.
bool HitPartObject(Instance& instance, PartObjectState& state, const PartHit& hit, PhysicsWorld* world);
/// Contacts on a contact trigger: the first contact moving fast enough whose strength exceeds
/// the trigger's threshold arms its action. True when armed.
bool CheckContactTrigger(PartObjectState& state, std::span<const ContactPoint> contacts,
                         const TriggerDefinition& trigger, PhysicsWorld* world);
/// Arms the first trigger whose action has the id (not once released) at the object.
bool ArmTriggerById(Instance& instance, PartObjectState& state, uint16_t id, PhysicsWorld* world);
/// The per-frame trigger steps: a pending action fires; an armed object disarms after its
/// shake duration, fires at its fire time, or shakes its parts meanwhile. Clears the contact
/// match of the frame.
void ProcessPartObjectTriggers(Instance& instance, PartObjectState& state, uint32_t now, float frameTime);

}  // namespace zyn
