/*
 * Turns damage, contacts and named requests into the break-up of a part object, in two steps.
 * HitPartObject, CheckContactTrigger and ArmTriggerById only store an action in the state through
 * ArmTrigger; the next ProcessPartObjectTriggers hands it to FireTrigger. That releases the parts
 * or starts a countdown, which later passes shake, cancel or finish. kArmed means a running
 * countdown, not a stored pending action. Actions are kept as pointers, so the definition has to
 * outlive their use.
 */
#include "game/components/families/partobject/PartObjectTriggers.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/instance/Instance.h"
#include "engine/instance/components/health/DamageMessage.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/contacts/ContactPoint.h"
#include "engine/script/natives/instances/InstanceScript.h"
#include "engine/script/natives/instances/NsInstance.h"
#include "game/components/families/FamilyAnimCommands.h"
#include "game/components/families/partobject/PartObjectBody.h"
#include "game/components/families/partobject/PartObjectMarkers.h"
#include "game/components/families/partobject/PartObjectObstacle.h"
#include "game/components/projectiles/ProjectileNeighbours.h"
#include "game/physics/RigidbodyComponent.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "game/physics/multibody/MultibodySystem.h"
#include "platform/processor/PortableMath.h"

namespace zyn {

namespace {

// The shake's clock: game milliseconds over this.
constexpr float kShakeClockDivisor = 0.03f;

bool ReleasesAtOnce(uint16_t kind) {
  return kind == PartTriggerAction::kRelease || kind == PartTriggerAction::kReleaseAtSegment;
}

// Gives -1 for a null instance as well as for a stranger; without the null test, a null would
// match an empty slot of the list.
int32_t PartIndexOf(const PartList& list, const Instance* part) {
  for (uint32_t i = 0; i < list.Size(); ++i) {
    if (part != nullptr && list.pieces[i] == part) return static_cast<int32_t>(i);
  }
  return -1;
}

void WakePartBody(const Instance* instance) {
  if (PhysicsBody* body = PieceBody(instance)) body->Wake();
}

}  // namespace

std::span<const PieceDefinition> PartObjectState::PartDefinitions() const {
  // The count is signed, so it is tested before the cast: -1 would turn into 4294967295 and then
  // be capped to a full list.
  if (definition == nullptr || definition->parts == nullptr || definition->partCount <= 0) return {};
  const auto count = std::min(static_cast<uint32_t>(definition->partCount), PartList::kCapacity);
  return {definition->parts.Get(), count};
}

PartHit PartHitFromDamage(const DamageMessage& damage) {
  const auto isPlayer = [](const Instance* instance) {
    return instance != nullptr && (instance->flags & Instance::kPlayerFlag) != 0;
  };
  PartHit hit = {};
  hit.condition.kind = static_cast<uint32_t>(damage.kind);
  hit.condition.byPlayer = isPlayer(damage.source) || isPlayer(damage.other);
  if (damage.hasDirection != 0) hit.condition.first = damage.direction;
  hit.hitInstance = damage.other;
  hit.hasPosition = damage.hasPosition != 0;
  if (hit.hasPosition) hit.position = damage.position;
  hit.record[0] = std::bit_cast<uint32_t>(damage.amount);
  hit.record[1] = static_cast<uint32_t>(damage.kind);
  hit.record[2] = static_cast<uint32_t>(damage.value);
  return hit;
}

void ArmTrigger(PartObjectState& state, const Vector3& point, const PartTriggerAction* action, PhysicsWorld* world) {
  // Nothing is released and kArmed is not set here, so a second call before the next process
  // replaces both the action and the point. A null action clears a pending one.
  state.pendingAction = action;
  state.triggerPoint = point;
  if (action == nullptr || !ReleasesAtOnce(action->kind)) return;
  if (world != nullptr && state.worldJoint != nullptr) world->FreeJoint(state.worldJoint);
  state.worldJoint = nullptr;
}

void ReleasePartObject(Instance& instance, PartObjectState& state, const PartTriggerAction& action, uint32_t now) {
  // The object's script hears of the release before its parts fly.
  if (ScriptObject* script = ScriptObjectOfInstance(&instance)) InstanceScriptSlot().Get().CallFixedEvent(*script);
  // ReleaseAllParts takes this body away from the object, so its velocity is copied out first;
  // with no body the parts start at rest.
  const PhysicsBody* compound = PieceBody(&instance);
  const Vector3 velocity = compound != nullptr ? compound->linearVelocity : Vector3{};
  ReleaseAllParts(instance, state, velocity, now);
  if ((action.flags & PartTriggerAction::kTellProjectileWatchers) != 0) {
    // The flying parts are the players' to watch as a launched projectile would be.
    ProjectileNeighboursSlot().Get().WatchProjectile(instance, false);
    state.stateFlags |= PartObjectState::kWatchersTold;
  }
  if ((action.flags & PartTriggerAction::kUpdateMarkup) != 0) {
    RefreshPartMarkup(state.parts);
    state.stateFlags |= PartObjectState::kMarkupUpdated;
  }
  if (action.releaseAnim != kNoFamilyAnim) {
    PlayAnimOnce(instance, action.releaseAnim);
    state.stateFlags |= PartObjectState::kReleaseAnimation;
  }
  UpdatePartObjectObstacle(instance, state, PartObstacleStep::kRelease);
}

void ReleaseAllParts(Instance& instance, PartObjectState& state, const Vector3& velocity, uint32_t now) {
  // The parts let go of the object's body before it goes, then each takes one of its own.
  const PhysicsBody* compound = PieceBody(&instance);
  // Only pointers to the shared body are cleared; a part with a body of its own keeps it. The loop
  // further down creates bodies just for parts without one, so a shared pointer left here would be
  // passed over.
  for (uint32_t i = 0; i < state.parts.Size(); ++i) {
    RigidbodyComponent* rigid = FindRigidbodyComponent(state.parts.pieces[i]);
    if (rigid != nullptr && rigid->body == compound) rigid->body = nullptr;
  }
  GetMultibodyClient().RemoveInstance(instance);
  // Released, the object is no body of its own: a rigid-body component left without one
  // would have a checkpoint's reload give it a whole body again among its flying parts.
  RemoveRigidbodyComponent(instance);
  state.stateFlags |= PartObjectState::kReleased;
  const std::span<const PieceDefinition> definitions = state.PartDefinitions();
  for (uint32_t i = 0; i < state.parts.Size(); ++i) {
    Instance* part = state.parts.pieces[i];
    if (part == nullptr) continue;
    // Parts and definitions pair up by index. A part beyond the definitions has no piece id to
    // build from and keeps the hit points it had.
    if (PieceBody(part) == nullptr && i < definitions.size()) CreatePartBody(*part, definitions[i].pieceId);
    if (PhysicsBody* body = PieceBody(part)) body->SetLinearVelocity(velocity);
    if (i < definitions.size()) state.parts.records[i].hitPoints = static_cast<int16_t>(definitions[i].hitPoints);
  }
  if (state.definition != nullptr) DistributePartValue(instance, state.parts, state.definition->distributedValue, true);
  SetAllPiecesLaunched(state.parts, definitions, now);
}

void FireTrigger(Instance& instance, PartObjectState& state, const PartTriggerAction& action, bool timed,
                 uint32_t now) {
  // `timed` tells a countdown that has run out from a fresh action. An untimed fire on an armed
  // object is dropped by the next test, so the running countdown keeps its action and fire time.
  if (state.Armed() && timed) {
    if (action.kind == PartTriggerAction::kDelayedRelease || action.kind == PartTriggerAction::kDelayedReleaseAtSegment) {
      ReleasePartObject(instance, state, action, now);
    }
    return;
  }
  if (state.Released() || state.Armed()) return;
  if (ReleasesAtOnce(action.kind)) {
    ReleasePartObject(instance, state, action, now);
    return;
  }
  if (action.kind != PartTriggerAction::kDelayedRelease && action.kind != PartTriggerAction::kDelayedReleaseAtSegment) {
    return;
  }
  state.stateFlags |= PartObjectState::kArmed;
  state.armedAction = &action;
  // A negative delay counts as 0. With 30 frames, 30 * 33.333332 rounds to 1000 ms, so arming at
  // 5000 gives a fire time of 6000.
  const int32_t delay = std::max(action.delayFrames, 0);
  state.fireTime = now + static_cast<uint32_t>(std::lround(static_cast<double>(delay) * kTriggerFrameMs));
  if (action.armedAnim != kNoFamilyAnim) PlayAnimOnce(instance, action.armedAnim);
}

bool HitPartObject(Instance& instance, PartObjectState& state, const PartHit& hit, PhysicsWorld* world) {
  if (state.Released()) {
    WakePartBody(hit.hitInstance != nullptr && PartIndexOf(state.parts, hit.hitInstance) >= 0 ? hit.hitInstance : nullptr);
    return false;
  }
  if (state.Armed() || (state.stateFlags & PartObjectState::kTriggersDisabled) != 0 || state.definition == nullptr) {
    return false;
  }
  // The object is woken before the conditions are looked at, so a hit that no trigger takes still
  // wakes it.
  WakePartBody(&instance);
  for (const TriggerDefinition& trigger : state.definition->Triggers()) {
    if (!TriggerAccepts(trigger, hit.condition)) continue;
    // Hits needed 0: the first hit arms, rather than the count wrapping round.
    if (state.hitsLeft > 0) --state.hitsLeft;
    std::copy(std::begin(hit.record), std::end(hit.record), std::begin(state.hitRecord));
    const int32_t part = PartIndexOf(state.parts, hit.hitInstance);
    state.lastHitPart = part < 0 ? PartObjectState::kNoPart : static_cast<uint16_t>(part);
    // One count serves the whole object, whichever trigger took the hit. With 2 hits left, the
    // first brings it to 1 and returns true without arming; the second brings it to 0 and arms.
    if (state.hitsLeft < 1) ArmTrigger(state, hit.hasPosition ? hit.position : instance.position, ActionOf(trigger), world);
    return true;
  }
  return false;
}

bool CheckContactTrigger(PartObjectState& state, std::span<const ContactPoint> contacts,
                         const TriggerDefinition& trigger, PhysicsWorld* world) {
  MultibodySystem& physics = GetMultibodyClient();
  for (const ContactPoint& contact : contacts) {
    // Squared lengths are compared, which spares the root: a motion of 1.5 gives 2.25 and is
    // skipped, one of 2 gives 4 and goes on.
    if (contact.relativeVelocity.LengthSquared() < kLeastContactMotionSquared) continue;
    if (std::fabs(physics.ComputeContactImpulse(contact)) <= trigger.strengthThreshold) continue;
    ArmTrigger(state, contact.position, ActionOf(trigger), world);
    return true;
  }
  return false;
}

bool ArmTriggerById(Instance& instance, PartObjectState& state, uint16_t id, PhysicsWorld* world) {
  if (state.Released() || state.definition == nullptr) return false;
  for (const TriggerDefinition& trigger : state.definition->Triggers()) {
    const PartTriggerAction* action = ActionOf(trigger);
    if (action == nullptr || action->id != id) continue;
    ArmTrigger(state, instance.position, action, world);
    return true;
  }
  return false;
}

void ProcessPartObjectTriggers(Instance& instance, PartObjectState& state, uint32_t now, float frameTime) {
  if (const PartTriggerAction* pending = state.pendingAction) {
    // Cleared before the fire, so the action fires once, and one armed while it runs, for instance
    // from the script call in ReleasePartObject, waits for the next pass instead of being wiped.
    state.pendingAction = nullptr;
    FireTrigger(instance, state, *pending, false, now);
  }
  // Read after the pending step, so a countdown started just above is handled in this same pass.
  // With a delay of 0 its fire time equals `now`, which is not below `now`, so the release waits
  // for a later pass.
  const PartTriggerAction* action = state.armedAction;
  if (!state.Released() && state.Armed() && action != nullptr) {
    const bool timedShake = (action->flags & PartTriggerAction::kShakeDuration) != 0;
    if (!timedShake || (state.stateFlags & PartObjectState::kContactMatched) != 0) {
      // For a timed shake, the time restarts while kContactMatched is set, so disarming needs an
      // unbroken run without a match.
      state.elapsedShake = 0.0f;
    } else {
      state.elapsedShake += frameTime;
    }
    // Tested before the fire time, so an action due for both disarms. A duration of 2 counted in
    // steps of 0.5 is still armed at 2.0 and disarms at 2.5.
    if (timedShake && state.elapsedShake > static_cast<float>(action->duration)) {
      state.stateFlags &= ~PartObjectState::kArmed;
    } else if (state.fireTime < now) {
      FireTrigger(instance, state, *action, true, now);
    } else {
      const float t = static_cast<float>(now) / kShakeClockDivisor;
      // The offset comes from the clock and the action alone and is the same for each part, so the
      // parts move together and keep their arrangement.
      const Vector3 offset = {Sin(t * action->frequency[0]) * action->amplitude[0],
                              Sin(t * action->frequency[1]) * action->amplitude[1],
                              Sin(t * action->frequency[2]) * action->amplitude[2], 0.0f};
      for (uint32_t i = 0; i < state.parts.Size(); ++i) {
        if (Instance* part = state.parts.pieces[i]) part->position += offset;
      }
    }
  }
  state.stateFlags &= ~PartObjectState::kContactMatched;
}

}  // namespace zyn
