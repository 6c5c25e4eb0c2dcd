// What a projectile object does when it hits something, the states it takes afterwards and the
// messages every state falls back to.
#include "engine/core/math/Vector.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/GameFlagComponent.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "engine/physics/PhysicsBody.h"
#include "game/components/families/FamilyAnimPlayer.h"
#include "game/components/families/FamilyMessages.h"
#include "game/components/fire/FireMessages.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "game/components/neighbours/SoundNeighbour.h"
#include "game/components/projectiles/ProjectileObjectFamily.h"
#include "game/components/projectiles/ProjectileObjectImpact.h"
#include "game/components/projectiles/ProjectileLaunchParts.h"
#include "game/physics/families/projectiles/ProjectileComponent.h"
#include "game/physics/families/thrown/ThrownStuck.h"

namespace zyn {
namespace projectile_impacts {

namespace Kind = ProjectileImpactKind;
/// The grapple-like kind: caught by its launcher, or flying back.
constexpr int32_t kCaught = ThrownObjectFamilyData::kGrappleKind;
/// What 0xB5615E4C tells the launcher.
constexpr uintptr_t kReturningWord = 6;
/// The object component's flag of a part whose owner takes its hits.
constexpr uint32_t kGameFlagBit = 0x10;
/// The returning projectile is back once this close to its launcher.
constexpr float kReturnedDistance = 1.0f;
constexpr uint32_t kLoop = 2;

// Only records the next state. The current handler keeps receiving messages until the pending one
// is taken up, unlike SetStateHandler, which the landing and returning paths call directly.
void Pend(ProjectileObjectState& state, ProjectileStateHandler handler) {
  state.pendingHandler = handler;
  state.pendingFlagged = true;
}

// Acceleration goes too, since a gravity term such as the one the ricochet state sets would
// otherwise be left to build up speed again.
void Halt(ProjectileObjectState& state) {
  state.velocity = {};
  state.acceleration = {};
}

bool NoImpactDamage(const ProjectileObjectState& state) {
  return (state.data.projectileFlags & ThrownObjectFamilyData::kNoImpactDamage) != 0;
}

// The launcher catches its projectile, or it flies back.
void Return(Instance& projectile) {
  ProjectileObjectState* state = FindProjectileObjectState(&projectile);
  // A launcher that no longer exists just gets no message. The state still changes, and the
  // returning state's first tick then removes the projectile.
  if (Instance* launcher = state != nullptr ? GetInstance(state->launcher) : nullptr)
    Instance::SendMessage(launcher, projectile_message::kGrappleRelease, reinterpret_cast<const void*>(kReturningWord));
  SetStateHandler(projectile, &ProjectileReturningState, 0);
}

// Both handles have to be cleared: with `attachHandle` left set, OnCommonTick would make the same
// object the stuck-to object again.
void ReleaseStick(Instance& projectile, ProjectileObjectState& state) {
  state.stuckTo = {0, 0};
  state.attachHandle = {0, 0};
  state.attachTime = 0.0f;
  state.stopped = false;
  // The test keeps a repeated release from entering a return that is already under way.
  if (state.stateHandler != &ProjectileReturningState) SetStateHandler(projectile, &ProjectileReturningState, 0);
}

// A dying instance counts as gone although its handle still resolves.
bool IsLive(InstanceHandle handle) {
  const Instance* instance = GetInstance(handle);
  return instance != nullptr && !instance->IsDying();
}

uintptr_t HandleContacts(Instance& projectile, const ProjectileContactList* list) {
  if (list == nullptr || !IsPhysicalProjectile(projectile)) return 0;
  // Dying is tested before each pair because an impact can remove the projectile partway through
  // the list.
  for (uint32_t i = 0; i < list->count && !projectile.IsDying(); ++i) {
    const ProjectileContactPair& pair = list->pairs[i];
    Instance* other = pair.sides[0] == &projectile ? pair.sides[1] : pair.sides[0];
    // A pair without bodies is passed on as null, which ProjectileImpact takes as a hit on the
    // world.
    ProjectileImpact(projectile, pair.hasBodies ? other : nullptr);
  }
  return 0;
}

bool JoinsPlayer(const Instance& projectile, const ProjectileContactList* list) {
  if (list == nullptr) return false;
  for (uint32_t i = 0; i < list->count; ++i) {
    const ProjectileContactPair& pair = list->pairs[i];
    const Instance* other = pair.sides[0] == &projectile ? pair.sides[1] : pair.sides[0];
    // Needed because `other` falls back to the first side when the projectile is on neither: a
    // pair of player and crate would give the player as `other`, yet it does not concern this
    // projectile.
    const bool joins = pair.sides[0] == &projectile || pair.sides[1] == &projectile;
    if (joins && other != nullptr && (other->flags & Instance::kPlayerFlag) != 0) return true;
  }
  return false;
}

// {point, impulse, force, torque}: the body wakes and takes each that is not zero, at the point
// (its own position for a zero point).
void Push(Instance& projectile, const Vector3* push) {
  // `push` has to point to four consecutive vectors; nothing here checks the length. A projectile
  // without a body ignores the push.
  PhysicsBody* body = ProjectileComponent::BodyOf(&projectile);
  if (body == nullptr) return;
  body->Wake();
  const Vector3 point = push[0].IsZero() ? body->position : push[0];
  if (!push[1].IsZero()) body->ApplyImpulseAtPoint(push[1], point);
  if (!push[2].IsZero()) body->AddForceAtPoint(push[2], point);
  if (!push[3].IsZero()) body->AddTorque(push[3]);
}

// Takes over a newly attached object as the stuck-to object. On the next tick the two handles are
// equal and the test fails, so for kind 4 the timer restarts and the motion halts once per new
// object, not on every tick.
void OnCommonTick(Instance& projectile, ProjectileObjectState& state) {
  Instance* attach = GetInstance(state.attachHandle);
  const bool other = attach != nullptr && attach->handle != state.launcher && attach->handle != state.stuckTo;
  if (other && !attach->IsDying()) {
    state.stuckTo = attach->handle;
    if (state.data.kind == Kind::kStickAndKill) {
      state.attachTime = 0.0f;
      Halt(state);
    }
  }
  (void)projectile;
}

// The impact routine changes the projectile through these.
class GameProjectileObjectParts final : public ProjectileObjectParts {
 public:
  const ThrownObjectFamilyData* Data(Instance& projectile) override { return ProjectileDataOf(projectile); }
  // Without a projectile state the defaults stay, and an amount of 0 makes the impact deal
  // nothing.
  ProjectileObjectDamage Damage(Instance& projectile) override {
    ProjectileObjectDamage damage;
    if (const ProjectileObjectState* state = FindProjectileObjectState(&projectile)) {
      damage.amount = state->damage;
      damage.kinds[0] = state->damageKinds[0];
      damage.kinds[1] = state->damageKinds[1];
      damage.blastRadius = static_cast<float>(state->blastRadius);
    }
    return damage;
  }
  Instance* Launcher(Instance& projectile) override {
    const ProjectileObjectState* state = FindProjectileObjectState(&projectile);
    return state != nullptr ? GetInstance(state->launcher) : nullptr;
  }
  // The player record's projectile-block word is not kept yet: no player blocks.
  bool PlayerBlocksProjectiles(Instance&) override { return false; }
  // The blast uses the damage times `damageScale`, while Damage reports the unscaled amount: 40
  // with a scale of 1.5 explodes for 60. It reads the state's current damage, so it must run
  // before kClearDamage.
  void Explode(Instance& projectile) override {
    if (const ProjectileObjectState* state = FindProjectileObjectState(&projectile))
      GetProjectileLaunchParts().Explode(projectile, state->damage * state->damageScale, state->blastRadius,
                                         state->blastFalloff);
  }
  void Apply(Instance& projectile, ProjectileObjectStep step, Instance* hit) override;
};

// Carries out one step on the projectile's state, and nothing for an instance that has none. Most
// steps only write fields; kLand switches state at once and kFinish may switch it or remove the
// projectile, while the two pending steps leave the switch for later.
void GameProjectileObjectParts::Apply(Instance& projectile, ProjectileObjectStep step, Instance* hit) {
  ProjectileObjectState* state = FindProjectileObjectState(&projectile);
  if (state == nullptr) return;
  switch (step) {
    case ProjectileObjectStep::kMarkHit:
      state->hit = true;
      break;
    case ProjectileObjectStep::kKill:
      // Only a flag: the projectile is not removed here, so the steps that follow in the same
      // impact still find its state.
      state->kill = true;
      break;
    case ProjectileObjectStep::kZeroMotionVelocity:
    case ProjectileObjectStep::kZeroBodyVelocity:  // a kinematic projectile's body is its motion
      Halt(*state);
      break;
    case ProjectileObjectStep::kStickTo:
      // The world has no handle to hold on to, so a null hit leaves the earlier stuck-to object
      // unchanged.
      if (hit != nullptr) {
        state->stuckTo = hit->handle;
        StoreAttachOffset(*hit, projectile);
      }
      break;
    case ProjectileObjectStep::kStopped:
      Halt(*state);
      state->stopped = true;
      break;
    case ProjectileObjectStep::kPendingStuck:
      Pend(*state, &ProjectileStuckState);
      break;
    case ProjectileObjectStep::kPendingStoppedInPlace:
      Pend(*state, &ProjectileStoppedInPlaceState);
      break;
    case ProjectileObjectStep::kLand:
      SetStateHandler(projectile, &ProjectileLandedState, 0);
      break;
    case ProjectileObjectStep::kFinish:
      ProjectileFinish(projectile);
      break;
    case ProjectileObjectStep::kClearHoming:
      state->homingTimeMs = 0;
      break;
    case ProjectileObjectStep::kClearDamage:
      state->damage = 0.0f;
      break;
  }
}

}  // namespace projectile_impacts

ProjectileObjectParts& ProjectileObjectImpactParts() {
  // One object serves all projectiles, because it has no fields and looks up the state of the
  // projectile it is given on each call.
  static projectile_impacts::GameProjectileObjectParts parts;
  return parts;
}

// Settles what becomes of a projectile after its impact, going by the object kind. It can be
// called repeatedly: a kind 4 projectile first gets attached to its live target, and when the
// stuck state calls again after the target has died, the same path reaches RemoveProjectile.
void ProjectileFinish(Instance& projectile) {
  using namespace projectile_impacts;
  ProjectileObjectState* state = FindProjectileObjectState(&projectile);
  if (state == nullptr) return;
  const int32_t kind = state->data.kind;
  // Tested before the lifetime, so a ricochet kind with a lifetime still bounces.
  if (kind == Kind::kRicochet) {
    SetStateHandler(projectile, &ProjectileRicochetState, 0);
    return;
  }
  if (state->data.HasLifetime()) return;  // the lifetime takes it out later
  if (kind != Kind::kStickAndKill && kind != kCaught) {
    // Kinds other than ricochet, stick-and-kill and caught end here, removed unless the data keeps
    // them physical.
    if ((state->data.projectileFlags & ThrownObjectFamilyData::kStaysPhysical) == 0) RemoveProjectile(projectile);
    return;
  }
  const bool held = (state->attachFlags & ProjectileObjectState::kHoldAttach) != 0;
  if (IsLive(state->stuckTo)) {
    // A held attachment to a live object is left exactly as it is, with neither a new attachment
    // nor a return.
    if (held) return;
    if (kind == Kind::kStickAndKill) {
      state->attachTime = 0.0f;
      // From here the stuck state's tick sees a non-zero attach handle and makes the projectile
      // follow the target, with its timer starting at 0.
      state->attachHandle = state->stuckTo;
      return;
    }
    Return(projectile);
    return;
  }
  // The target is gone: a caught kind still flies back to its launcher, while kind 4 falls through
  // to removal.
  if (kind == kCaught) {
    Return(projectile);
    return;
  }
  RemoveProjectile(projectile);
}

// Holds a projectile after its impact until ProjectileFinish decides its fate or its time runs
// out. Messages it does not use go to ProjectileCommonHandler, and so does a tick after its own
// work, unless the projectile was removed.
uintptr_t ProjectileStuckState(Instance* instance, const StateMessage& message) {
  using namespace projectile_impacts;
  ProjectileObjectState* state = FindProjectileObjectState(instance);
  if (state == nullptr) return 0;
  const int32_t kind = state->data.kind;
  switch (message.id) {
    case projectile_message::kHit:
      ProjectileImpact(*instance, reinterpret_cast<Instance*>(message.argument));
      return 0;
    case projectile_message::kReleaseStick:
      ReleaseStick(*instance, *state);
      return 0;
    case projectile_message::kTick:
      // A stuck-to object that went finishes the stick (kind 4 goes with it, kind 7 returns).
      if ((kind == Kind::kStickAndKill || kind == kCaught) && state->stuckTo.uniqueId != 0 && !IsLive(state->stuckTo)) {
        // A zero `uniqueId` means it never stuck to anything, so this branch needs a target that
        // was set and has since gone.
        ProjectileFinish(*instance);
        // ProjectileFinish may have removed the projectile, and the rest of the tick must not work
        // on a dying one.
        if (instance->IsDying()) return 0;
      } else if (kind == kCaught && IsLive(state->stuckTo)) {
        // While the target lives, each tick asks again, so the return starts as soon as the
        // attachment is no longer held.
        ProjectileFinish(*instance);
      } else if (kind == Kind::kHalt && !NoImpactDamage(*state)) {
        // Counts down the lifetime set on entry. From 2 with frames of 0.5 it reaches 0 and is
        // removed on the fourth tick; a lifetime word of 0 ends it on the first.
        state->lifetime -= GetShellNeighbour().FrameTime();
        if (state->lifetime <= 0.0f) {
          RemoveProjectile(*instance);
          return 0;
        }
      }
      if (state->attachHandle.uniqueId != 0) FollowStuckTarget(*instance, GetShellNeighbour().FrameTime());
      return ProjectileCommonHandler(*instance, message);
    case projectile_message::kFlightBegin:
      // This is how a ricochet leaves the stuck state: ProjectileFinish switches that kind to
      // ProjectileRicochetState.
      ProjectileFinish(*instance);
      return 0;
    case projectile_message::kLeave:
      GetFamilyAnimPlayer().SetChannelMode(*instance, 0, kLoop);
      return 0;
    case projectile_message::kEnter: {
      uint8_t animation = state->data.stuckOnLiveAnim;
      // The second choice applies when the first animation is missing or an alternative is set. It
      // may be missing as well, in which case nothing is played.
      if (animation == ThrownObjectFamilyData::kNoAnimation || state->altAnimation != 0) animation = state->data.stuckAnim;
      if (animation != ThrownObjectFamilyData::kNoAnimation) {
        GetFamilyAnimPlayer().PlayAnim(*instance, 0, animation);
        GetFamilyAnimPlayer().SetChannelMode(*instance, 0, kLoop);
      }
      // It stays where it stuck: its bodies go unless the data keeps it physical.
      if (kind > Kind::kHalt && (state->data.projectileFlags & ThrownObjectFamilyData::kStaysPhysical) == 0)
        GetProjectileLaunchParts().RemoveBodies(*instance);
      // Gives the tick's countdown its start value; only this kind is counted down in the stuck
      // state.
      if (kind == Kind::kHalt) state->lifetime = static_cast<float>(state->data.lifetimeWord);
      if (kind != Kind::kRicochet && !NoImpactDamage(*state)) state->stopRequest = animation;
      return 0;
    }
    default:
      return ProjectileCommonHandler(*instance, message);
  }
}

uintptr_t ProjectileStoppedInPlaceState(Instance* instance, const StateMessage& message) {
  ProjectileObjectState* state = FindProjectileObjectState(instance);
  if (state == nullptr) return 0;
  if (message.id == projectile_message::kEnter) {
    // Repeated on entry because the state is entered through a pending handler, some time after
    // the impact halted the motion.
    projectile_impacts::Halt(*state);
    // A lifetime already running is not restarted: with 2 left of 5 the projectile keeps 2. The
    // landed state differs and goes back to 5.
    if (state->data.HasLifetime() && !state->lifetimeRunning) {
      state->lifetime = static_cast<float>(state->data.lifetimeWord);
      state->lifetimeRunning = true;
    }
    return 0;
  }
  return ProjectileCommonHandler(*instance, message);
}

// Puts removal off to the next tick, so the projectile still exists while the message that expired
// it is being handled.
uintptr_t ProjectileExpiringState(Instance* instance, const StateMessage& message) {
  if (message.id == projectile_message::kTick) {
    RemoveProjectile(*instance);
    return 0;
  }
  return message.id == projectile_message::kEnter ? 0 : ProjectileCommonHandler(*instance, message);
}

// Steers the projectile to its launcher and removes it on arrival. The direction is worked out
// anew on each tick, so it follows a moving launcher.
uintptr_t ProjectileReturningState(Instance* instance, const StateMessage& message) {
  ProjectileObjectState* state = FindProjectileObjectState(instance);
  if (state == nullptr || message.id != projectile_message::kTick) {
    return state == nullptr || message.id == projectile_message::kEnter ? 0 : ProjectileCommonHandler(*instance, message);
  }
  const Instance* launcher = GetInstance(state->launcher);
  // With the launcher gone there is nowhere to return to.
  if (launcher == nullptr) {
    RemoveProjectile(*instance);
    return 0;
  }
  Vector3 back = {launcher->position.x - instance->position.x, launcher->position.y - instance->position.y,
                  launcher->position.z - instance->position.z, 0.0f};
  const float distance = back.Length();
  // It flies back as fast as it was launched, whatever its speed was at the impact.
  const float speed = state->startVelocity.Length();
  // A distance no greater than the speed also counts as back: at speed 5 a distance of 4 removes
  // it and 6 flies on. At speed 0 only the fixed distance can end the return.
  if (distance <= projectile_impacts::kReturnedDistance || distance <= speed) {
    RemoveProjectile(*instance);
    return 0;
  }
  back.NormalizeOrZero();
  state->velocity = {back.x * speed, back.y * speed, back.z * speed, 0.0f};
  state->acceleration = {};
  // The tick does not go on to the common handler, so OnCommonTick cannot take up a new stuck-to
  // object on the way back.
  return 0;
}

uintptr_t ProjectileRicochetState(Instance* instance, const StateMessage& message) {
  ProjectileObjectState* state = FindProjectileObjectState(instance);
  if (state == nullptr) return 0;
  if (message.id == projectile_message::kEnter) {
    // Turns back horizontally and keeps the vertical part: (10, 0, 4) becomes (-10, 0, 4). Gravity
    // then pulls it down along z.
    state->velocity = {-state->velocity.x, -state->velocity.y, state->velocity.z, 0.0f};
    state->acceleration = {0.0f, 0.0f, -state->gravity, 0.0f};
    return 0;
  }
  // A second kHit stops the projectile for good without going through ProjectileImpact, so it
  // deals no damage by this message.
  if (message.id == projectile_message::kHit) {
    projectile_impacts::Halt(*state);
    state->stopped = true;
    return 0;
  }
  return ProjectileCommonHandler(*instance, message);
}

uintptr_t ProjectileLandedState(Instance* instance, const StateMessage& message) {
  ProjectileObjectState* state = FindProjectileObjectState(instance);
  if (state == nullptr) return 0;
  if (message.id == projectile_message::kEnter) {
    projectile_impacts::Halt(*state);
    if (state->data.HasLifetime()) {
      // Landing restarts the lifetime at its full value even if it was already running.
      state->lifetime = static_cast<float>(state->data.lifetimeWord);
      state->lifetimeRunning = true;
    }
    return 0;
  }
  return ProjectileCommonHandler(*instance, message);
}

uintptr_t ProjectileCommonHandler(Instance& projectile, const StateMessage& message) {
  using namespace projectile_impacts;
  // A burning (or burnable) projectile reacts to the message first; then the message goes on.
  FlammableMessage(projectile, message.id, reinterpret_cast<const void*>(message.argument));
  ProjectileObjectState* state = FindProjectileObjectState(&projectile);
  if (state == nullptr) return HandleStandardMessage(projectile, message);
  // The cast is made before the message is known; `list` may be read only in the two contact
  // cases, where the argument really is a contact list.
  const auto* list = reinterpret_cast<const ProjectileContactList*>(message.argument);
  switch (message.id) {
    case projectile_message::kContactList:
      // The player pair only decides whether the list counts. Once one is found, all pairs are
      // handled, including those with other objects.
      return JoinsPlayer(projectile, list) ? HandleContacts(projectile, list) : 0;
    case projectile_message::kContacts:
      return HandleContacts(projectile, list);
    case projectile_message::kReleaseStick:
      ReleaseStick(projectile, *state);
      return 0;
    case projectile_message::kClearObjectFlag:
      if (ObjectComponent* object = GetObjectComponent(&projectile)) object->stateFlags &= ~ObjectComponent::kKeepsState;
      return HandleStandardMessage(projectile, message);
    case projectile_message::kImpulse:
      // Impulses add up here instead of replacing one another; a null argument adds nothing.
      if (message.argument != 0) state->accumulatedImpulse += *reinterpret_cast<const Vector3*>(message.argument);
      return 0;
    case projectile_message::kTick:
      OnCommonTick(projectile, *state);
      return 0;
    case projectile_message::kPinned:
      state->pinned = message.argument != 0 ? 1 : 0;
      return 0;
    case projectile_message::kSetGameFlag:
    case projectile_message::kClearGameFlag:
      // Sets or clears the one bit and leaves the other game flags alone. An instance without the
      // component ignores both messages.
      if (projectile.gameFlags != nullptr) {
        uint32_t& flags = projectile.gameFlags->gameFlags;
        flags = message.id == projectile_message::kSetGameFlag ? flags | kGameFlagBit : flags & ~kGameFlagBit;
      }
      return 0;
    case projectile_message::kExpire:
      SetStateHandler(projectile, &ProjectileExpiringState, 0);
      return 0;
    case projectile_message::kWake:
      if (PhysicsBody* body = ProjectileComponent::BodyOf(&projectile)) {
        // The argument is used as a yes or no here: non-zero wakes the body, zero puts it to
        // sleep.
        if (message.argument != 0) {
          body->Wake();
        } else {
          body->Sleep();
        }
      }
      return 0;
    case projectile_message::kPush:
      if (message.argument != 0) Push(projectile, reinterpret_cast<const Vector3*>(message.argument));
      return 0;
    case projectile_message::kStopSound:
      if (message.argument == 0) GetSoundNeighbour().StopSounds(projectile);
      return 0;
    case projectile_message::kLaunch:
    case projectile_message::kIgnored:
      // Consumed on purpose of the return value 0, without reaching HandleStandardMessage.
      return 0;
    default:
      return HandleStandardMessage(projectile, message);
  }
}

// Judged by the current handler alone, so a pending state does not count until it is entered.
// States not named here, such as landed, are not in flight.
bool IsProjectileInFlight(const Instance& projectile) {
  const ProjectileObjectState* state = FindProjectileObjectState(&projectile);
  if (state == nullptr) return false;
  const ProjectileStateHandler current = state->stateHandler;
  if (current == &ProjectileFlightState || current == &ProjectileRicochetState || current == &ProjectileExpiringState ||
      current == &ProjectileReturningState)
    return true;
  // A ricochet kind in the stuck state is only waiting for its bounce and so still counts as
  // flying.
  if (current == &ProjectileStuckState) return state->data.kind == projectile_impacts::Kind::kRicochet;
  if (current == &ProjectileStoppedInPlaceState)
    return (state->data.projectileFlags & ThrownObjectFamilyData::kStoppedNotInFlight) == 0;
  return false;
}

Vector3 GetProjectileVelocity(const Instance& projectile) {
  const ProjectileObjectState* state = FindProjectileObjectState(&projectile);
  if (state == nullptr) return {};
  const PhysicsBody* body = ProjectileComponent::BodyOf(&projectile);
  // The body's velocity is used only when a body profile is set, the projectile is physical and
  // the body exists. Otherwise the state's own velocity stands, or the trail's while in the trail
  // state.
  if (state->data.bodyProfile != 0 && IsPhysicalProjectile(projectile) && body != nullptr) return body->linearVelocity;
  return state->stateHandler == &ProjectileTrailState ? state->trail.velocity : state->velocity;
}

}  // namespace zyn
