/*
 * Drives a projectile from launch through flight, sticking, stopping and release to its removal.
 * SetProjectileState runs the side effects of entering a state, while UpdateProjectile moves the
 * life on each frame through the tick message, the timers, the range limit and the watch on the
 * holder. Several paths write the state field directly after doing the entry work themselves, so a
 * change to an entry step has to be checked against those too. Handles to the shooter, weapon and
 * holder are resolved anew at each use and may give null. Effects, animations, scripts and network
 * messages go out through ProjectileNeighbours.
 */
#include "game/components/projectiles/ProjectileLife.h"

#include <cmath>

#include "engine/core/events/EventSystem.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/damage/DamageComponentArray.h"
#include "engine/instance/events/DefaultDispatchers.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "engine/instance/lifecycle/InstanceRemoval.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/resource/DTPDataSection.h"
#include "game/components/KillUnlessQueued.h"
#include "game/components/projectiles/ProjectileComponentArray.h"
#include "game/components/projectiles/ProjectileContacts.h"
#include "game/components/projectiles/ProjectileData.h"
#include "game/components/projectiles/ProjectileNeighbours.h"
#include "game/components/projectiles/ProjectileRope.h"
#include "game/components/projectiles/ProjectileTimeoutEventListener.h"
#include "game/components/weapons/WeaponComponent.h"

namespace zyn {

namespace {

// Object-transition events of the life.
constexpr int kLaunchedTransition = 31;
constexpr int kStuckTransition = 33;
constexpr int kStoppedTransition = 34;
constexpr int kHolderLostTransition = 36;
// Time-out actions of the data.
constexpr uint32_t kTimeOutKill = 1;
constexpr uint32_t kTimeOutStop = 2;
constexpr uint32_t kTimeOutKillUnlessHeld = 4;
constexpr uint32_t kTimeOutKillKeepState = 5;
// A timer below zero counts as stopped; this is the value stored once it has run out.
constexpr float kNotRunning = -1.0f;
constexpr float kNearZero = 1.0f / 16384.0f;

ProjectileNeighbours& ProjectileNeighboursNow() { return ProjectileNeighboursSlot().Get(); }

Instance* ResolveProjectileHandle(const InstanceHandle& handle) { return handle.IsSet() ? GetInstance(handle) : nullptr; }

// An entry without an animation changes nothing, so animRecord keeps describing the last one that
// was played.
void PlayEntry(ProjectileComponent& projectile, const ProjectileAnimEntry& entry, bool toEnd) {
  if (projectile.owner == nullptr || entry.animation == kNoProjectileAnim) return;
  ProjectileNeighboursNow().PlayAnimation(*projectile.owner, entry.animation, toEnd);
  // The tag goes in the low bits and the animation from bit 16 up: tag 3 with animation 5 gives
  // 0x00050003.
  projectile.animRecord = static_cast<uint32_t>(entry.tag) | (static_cast<uint32_t>(entry.animation) << 16);
}

void SendProjectileTransition(ProjectileComponent& projectile, int number) {
  if (projectile.owner != nullptr) SendObjectTransition(*projectile.owner, number, nullptr, 0);
}

void ScriptEvent(ProjectileComponent& projectile, const char* name) {
  if (projectile.owner != nullptr) ProjectileNeighboursNow().RaiseScriptEvent(*projectile.owner, name);
}

// Zero means there is no trail. Clearing the field makes a repeated call harmless, which matters
// because sticking, stopping and releasing each call this and can follow one another.
void StopTrail(ProjectileComponent& projectile) {
  if (projectile.trailEffect == 0) return;
  if (projectile.owner != nullptr) ProjectileNeighboursNow().RemoveAttachedEffect(*projectile.owner, projectile.trailEffect);
  projectile.trailEffect = 0;
}

bool ShooterIsPlayer(const ProjectileComponent& projectile) {
  const Instance* shooter = ResolveProjectileHandle(projectile.shooter);
  return shooter != nullptr && (shooter->flags & Instance::kPlayerFlag) != 0;
}

// Event 24 to the NPCs around a projectile a player shot, on the host.
void NoticeLanding(ProjectileComponent& projectile) {
  // A shooter that no longer resolves counts as not being a player, so its projectile gives no
  // notice.
  if (projectile.data == nullptr || projectile.owner == nullptr || !ShooterIsPlayer(projectile)) return;
  if (ProjectileNeighboursNow().IsHost()) ProjectileNeighboursNow().NoticeLanding(*projectile.owner, projectile.data->landedNoticeRadius);
}

// Tells the players' watchers and the collide component of a launch or of a projectile that
// stuck to stay.
void Announce(ProjectileComponent& projectile, bool stuck) {
  static constexpr uint32_t kLaunchPayloadWord = 0x48C9CB22;
  static constexpr uint32_t kStuckPayloadWord = 0x3AA6F6E4;
  // Owner and data are used without a test here and in the payload, so callers must have checked
  // both. The watchers are told even when there is no event manager.
  ProjectileNeighboursNow().WatchProjectile(*projectile.owner, stuck);
  const uint32_t payload[2] = {stuck ? kStuckPayloadWord : kLaunchPayloadWord, projectile.data->collideMessageValue};
  if (EventManager* events = GetEventManager())
    events->SendByName("CollideComponentMessageHandler", projectile.owner, sizeof(payload), payload, 0);
}

void AnnounceLaunch(ProjectileComponent& projectile) { Announce(projectile, false); }
void AnnounceStuck(ProjectileComponent& projectile) { Announce(projectile, true); }

void EnterFlying(ProjectileComponent& projectile) {
  ProjectileNeighbours& neighbours = ProjectileNeighboursNow();
  // A shooter with an active rope arrow has that arrow's rope released before the new line is
  // made, and then just the shooter's net master makes the new one. Without an older arrow, or
  // without a shooter, the line is made on any station.
  if (AnyProjectileResponse(projectile.data, ProjectileResponse::kRope)) {
    Instance* shooter = ResolveProjectileHandle(projectile.shooter);
    Instance* older = shooter != nullptr ? neighbours.ActiveRopeArrow(*shooter) : nullptr;
    if (older != nullptr) {
      if (ProjectileComponent* arrow = FindProjectileComponent(older)) ReleaseProjectileRope(*arrow);
      if (shooter->IsNetMaster()) CreateProjectileRopeLine(projectile, true);
    } else {
      CreateProjectileRopeLine(projectile, true);
    }
  }
  if (projectile.data != nullptr && projectile.data->announceLaunch != 0 && projectile.owner != nullptr)
    AnnounceLaunch(projectile);
  if (projectile.data != nullptr) PlayEntry(projectile, projectile.data->flightAnim, true);
  ScriptEvent(projectile, "OnProjectileLaunched");
  SendProjectileTransition(projectile, kLaunchedTransition);
}

void EnterAttached(ProjectileComponent& projectile) {
  bool notOnNpc = false;
  // If the flag was set earlier, notOnNpc stays false and no noise is made below.
  if ((projectile.extraFlags & ProjectileComponent::kExtraStruckNpc) == 0) {
    Instance* on = ResolveProjectileHandle(projectile.attachedTo);
    // The attachment handle may not resolve, so the last contact stands in for it. If that is null
    // as well, the projectile counts as not being on an NPC.
    if (on == nullptr) on = projectile.lastContact;
    if (on != nullptr && (on->flags & Instance::kNpcFlag) != 0)
      projectile.extraFlags |= ProjectileComponent::kExtraStruckNpc;
    else
      notOnNpc = true;
  }
  Instance* shooter = ResolveProjectileHandle(projectile.shooter);
  // A missing shooter counts as authority, and so does an owner with a net handle of its own. Only
  // a local copy of someone else's shot fails the test.
  const bool authority = shooter == nullptr || shooter->IsNetMaster() ||
                         (projectile.owner != nullptr && projectile.owner->netHandle != 0);
  NoticeLanding(projectile);
  // A rope projectile without authority is queued for removal instead of being attached. The state
  // field keeps its former value, because the attach step that would store kAttached is skipped.
  if (AnyProjectileResponse(projectile.data, ProjectileResponse::kRope) && !authority) {
    if (projectile.owner != nullptr) QueueInstanceRemoval(*projectile.owner);
    return;
  }
  Instance* weapon = ResolveProjectileHandle(projectile.weapon);
  if (AnyProjectileResponse(projectile.data, ProjectileResponse::kRope) && weapon != nullptr)
    ProjectileNeighboursNow().SendProjectileAttached(*weapon, projectile);
  OnProjectileAttached(projectile);
  WeaponComponent* weaponComponent = FindWeaponComponent(weapon);
  // The noise is tied to hits on something other than an NPC, and it needs the weapon to still
  // exist with its component.
  if (notOnNpc && weaponComponent != nullptr && projectile.owner != nullptr)
    weaponComponent->EmitProjectileNoise(projectile.owner->position, ResolveProjectileHandle(projectile.attachedTo),
                                         projectile.owner, true);
}

void EnterStopped(ProjectileComponent& projectile) {
  NoticeLanding(projectile);
  StopTrail(projectile);
  if (projectile.data != nullptr) PlayEntry(projectile, projectile.data->stoppedAnim, false);
  // Clearing comes before setting, so a bit found in both masks ends up set.
  projectile.flags = (projectile.flags & ~ProjectileComponent::kStopClears) | ProjectileComponent::kStopSets;
  ScriptEvent(projectile, "OnProjectileStopped");
  SendProjectileTransition(projectile, kStoppedTransition);
}

// The release's common steps, also those of entering kReleased.
void StartRelease(ProjectileComponent& projectile) {
  StopTrail(projectile);
  if (projectile.data != nullptr) PlayEntry(projectile, projectile.data->releaseAnim, true);
  projectile.flags |= ProjectileComponent::kReleasePending;
  ReleaseProjectileRope(projectile);
}

// A stuck projectile whose holder is still there (attach-lost action other than 0 and a live
// holder) stays as it is; action 0 hides it in a live holder; a gone or dead holder applies
// the action.
void WatchHolder(ProjectileComponent& projectile) {
  // Needs both the data block and the owner; UpdateProjectile has returned before this point when
  // either is missing.
  const ProjectileData& data = *projectile.data;
  Instance* holder = ResolveProjectileHandle(projectile.attachedTo);
  const DamageComponent* damage = holder != nullptr ? FindDamageComponent(holder) : nullptr;
  // All four conditions must hold. A holder without a damage component counts as lost, and so does
  // a living holder once the projectile has no hierarchy parent.
  const bool held = holder != nullptr && projectile.owner->parent != nullptr && damage != nullptr && !holder->IsDying();
  if (held) {
    if (data.attachLostAction == kAttachLostKill) ProjectileNeighboursNow().HideStuck(*projectile.owner);
    return;
  }
  switch (data.attachLostAction) {
    case kAttachLostKill:
      KillProjectileInstance(projectile);
      projectile.state = ProjectileState::kDead;
      break;
    case kAttachLostStop:
      SetProjectileState(projectile, ProjectileState::kStopped);
      break;
    case kAttachLostRelease:
      // Reverses the clearing of this bit in OnProjectileAttached.
      ProjectileNeighboursNow().SetCollideReleaseBit(*projectile.owner, true);
      ReleaseProjectile(projectile, data.releaseMode);
      // Written directly, because SetProjectileState with kReleased would run the release steps a
      // second time.
      projectile.state = ProjectileState::kReleased;
      SendProjectileTransition(projectile, kHolderLostTransition);
      break;
    default:
      break;
  }
}

// Counts a running timer down; true when it ran out (it then stops).
bool CountProjectileTimer(float* timer, float frameTime) {
  // With frames of 1, a timer of 2.5 goes to 1.5 and 0.5, and the third call returns true and
  // stores -1. Later calls then return false, so running out is reported once. Reaching exactly 0
  // counts as run out.
  if (*timer < 0.0f) return false;
  *timer -= frameTime;
  if (*timer > 0.0f) return false;
  *timer = kNotRunning;
  return true;
}

}  // namespace

void KillProjectileInstance(ProjectileComponent& projectile) {
  // Leaves the state field alone; callers that want kDead store it themselves.
  if (projectile.owner != nullptr) KillUnlessQueued(*projectile.owner);
}

ProjectileState SetProjectileState(ProjectileComponent& projectile, ProjectileState state) {
  // Nothing compares the new state with the current one, so entering the same state again repeats
  // its effects. The effects run while the old state is still stored.
  switch (state) {
    case ProjectileState::kIdle:
      if (projectile.data != nullptr) PlayEntry(projectile, projectile.data->releaseAnim, true);
      break;
    case ProjectileState::kFlying:
      EnterFlying(projectile);
      break;
    case ProjectileState::kAttached:
      EnterAttached(projectile);
      // Returns without storing, since attaching can be refused and the projectile then keeps its
      // old state. The return value is the state asked for, so callers that need to know whether
      // it stuck must read the field.
      return state;
    case ProjectileState::kStopped:
      EnterStopped(projectile);
      break;
    case ProjectileState::kDead:
      KillProjectileInstance(projectile);
      break;
    case ProjectileState::kPulling:
      break;
    case ProjectileState::kReleased:
      StartRelease(projectile);
      break;
  }
  projectile.state = state;
  return state;
}

void LaunchProjectile(ProjectileComponent& projectile, const ProjectileShot& shot, const Vector3& velocity,
                      const PredictedContact* predicted) {
  // What an earlier flight hit must not count for this shot.
  projectile.hitInstances.clear();
  projectile.hitPrimitives.clear();
  projectile.lastContact = nullptr;
  projectile.shooter = shot.shooter;
  projectile.weapon = shot.weapon;
  projectile.requestTarget = shot.target;
  // Sent after the three handles are stored, so the projectile handed over already names this
  // shot's shooter, weapon and target.
  if (projectile.netHandle != 0 && projectile.CanWriteNetState()) ProjectileNeighboursNow().SendLaunch(projectile);
  if (shot.hasAimPoint) {
    projectile.flags |= ProjectileComponent::kAimPoint;
    projectile.attachPoint = shot.aimPoint;
  } else {
    // Cleared explicitly so that a component launched again doesn't keep the aim of its previous
    // shot.
    projectile.flags &= ~ProjectileComponent::kAimPoint;
  }
  if (projectile.owner != nullptr) {
    projectile.owner->spawner = ResolveProjectileHandle(shot.shooter);
    // The link to the parent has to go before flight begins: UpdateProjectile puts a flying
    // projectile that has a parent back to kIdle.
    if (HierarchyComponent* link = HierarchyComponent::Of(projectile.owner)) link->Detach();
  }
  projectile.trailEffect = shot.trailEffect;
  if (shot.celebration) projectile.flags |= ProjectileComponent::kCelebrated;
  if (projectile.owner != nullptr) {
    // Gives the first frame a starting point at the launch position instead of one left from
    // before.
    projectile.lastPosition = projectile.owner->position;
    if (const ProjectileData* data = projectile.data) {
      // A trail effect id takes precedence over the effect embedded in the data, even when the
      // lookup for that id finds nothing.
      const void* trail = data->trailEffectId != 0 ? FindDTPData(data->trailEffectId) : data->trailEffect.Get();
      if (trail != nullptr) ProjectileNeighboursNow().PlayEffect(*projectile.owner, trail);
    }
  }
  // Flag and velocity are in place before kFlying is entered, because entering it creates the rope
  // line and raises the script event and the transition.
  projectile.flags |= ProjectileComponent::kLaunched;
  projectile.launchVelocity = velocity;
  SetProjectileState(projectile, ProjectileState::kFlying);
  // The request flag is this shot's before its predicted contact is applied: that contact's
  // rope test reads it.
  projectile.extraFlags = static_cast<uint8_t>((projectile.extraFlags & ~ProjectileComponent::kExtraRequestFlag) |
                                               (shot.requestFlags & ProjectileComponent::kExtraRequestFlag));
  // Needs an online game, a shot marked as a predicted hit and a record. The prediction fields are
  // filled before the contact is applied, and this comes last so that the contact meets a
  // projectile that is already flying.
  if (!ProjectileNeighboursNow().IsOffline() && shot.predictedHit && predicted != nullptr) {
    projectile.extraFlags |= ProjectileComponent::kExtraPredictedContact;
    projectile.predictedInstance = predicted->instance;
    projectile.predictedGroup = predicted->group;
    projectile.predictedSubGroup = predicted->subGroup;
    projectile.predictedPending = true;
    ApplyProjectileContactRecord(projectile, *predicted);
  }
}

// Keeps the shooter, velocity, hit lists and trail as they are; LaunchProjectile is what resets
// them.
void RelaunchProjectile(ProjectileComponent& projectile) {
  projectile.flags |= ProjectileComponent::kLaunched;
  SetProjectileState(projectile, ProjectileState::kFlying);
}

Instance* FindPlayerAncestor(const ProjectileComponent& projectile) {
  // The walk starts at the parent, so the owner itself is never the answer.
  for (Instance* up = projectile.owner != nullptr ? projectile.owner->parent : nullptr; up != nullptr; up = up->parent)
    if ((up->flags & Instance::kPlayerFlag) != 0) return up;
  return nullptr;
}

bool OnProjectileAttached(ProjectileComponent& projectile) {
  ProjectileNeighbours& neighbours = ProjectileNeighboursNow();
  if (projectile.data != nullptr) PlayEntry(projectile, projectile.data->attachedAnim, true);
  // Set before any of the refusals below, so contacts are ignored even if the attachment then
  // returns false.
  projectile.flags |= ProjectileComponent::kIgnoreContacts;
  if (Instance* player = FindPlayerAncestor(projectile); player != nullptr && projectile.owner != nullptr)
    neighbours.PushStuckProjectile(*player, *projectile.owner);
  if (Instance* shooter = ResolveProjectileHandle(projectile.shooter)) {
    const bool isPlayer = (shooter->flags & Instance::kPlayerFlag) != 0;
    const bool rope = AnyProjectileResponse(projectile.data, ProjectileResponse::kRope);
    Instance* older = isPlayer && rope ? neighbours.ActiveRopeArrow(*shooter) : nullptr;
    // Comparing with the owner lets an arrow that is already the active one attach again without
    // removing itself.
    if (older != nullptr && older != projectile.owner) {
      // One rope arrow per player: the shooter's master keeps the older one; elsewhere the
      // older one goes.
      if (shooter->IsNetMaster()) return false;
      // The older arrow's rope is released while the arrow still exists. Then its removal is
      // queued and the shooter's slot emptied, so that the slot no longer names an instance about
      // to go.
      if (ProjectileComponent* arrow = FindProjectileComponent(older)) ReleaseProjectileRope(*arrow);
      QueueInstanceRemoval(*older);
      neighbours.SetActiveRopeArrow(*shooter, nullptr);
    }
    const bool grapple = AnyProjectileResponse(projectile.data, ProjectileResponse::kGrapple);
    // Grapple and rope projectiles need a rope to attach. A trapeze one doesn't, but still sets
    // the player's grapple target below.
    if ((grapple || rope) && !CreateProjectileRope(projectile, false)) return false;
    if (isPlayer && (grapple || rope || AnyProjectileResponse(projectile.data, ProjectileResponse::kTrapeze)))
      neighbours.SetGrappleTarget(*shooter, projectile.attachedTo);
    if (projectile.data != nullptr && projectile.data->rangeLimited != 0 && projectile.owner != nullptr) {
      if (isPlayer) neighbours.SetActiveRopeArrow(*shooter, projectile.owner);
      // The projectile owns its listener, so one from an earlier attachment is deleted before the
      // pointer is replaced. Deleting null is harmless.
      delete projectile.timeoutListener;
      projectile.timeoutListener = ProjectileTimeoutEventListener::Create(*projectile.owner);
    }
  }
  if (projectile.owner != nullptr) {
    neighbours.SetCollideReleaseBit(*projectile.owner, false);
    // The stuck message needs both the data's announce setting and kKeepOnTimeOut, the flag that
    // can also make ProjectileTimeout leave the projectile alone.
    if (projectile.data != nullptr && projectile.data->announceLaunch != 0 &&
        (projectile.flags & ProjectileComponent::kKeepOnTimeOut) != 0)
      AnnounceStuck(projectile);
  }
  // The trail ends and the script event and transition go out while the former state is still
  // stored.
  StopTrail(projectile);
  ScriptEvent(projectile, "OnProjectileStuck");
  SendProjectileTransition(projectile, kStuckTransition);
  projectile.state = ProjectileState::kAttached;
  return true;
}

void DestroyProjectileParts(ProjectileComponent& projectile) {
  ProjectileNeighbours& neighbours = ProjectileNeighboursNow();
  if (projectile.owner != nullptr) neighbours.StopEffects(*projectile.owner);
  projectile.hitInstances.clear();
  projectile.hitPrimitives.clear();
  projectile.hitPrimitive = nullptr;
  projectile.contactQueue.clear();
  // A stick joint still held goes back to its world: it would hold a body about to go.
  if (PhysicsJoint* joint = projectile.stickJoint) {
    // The projectile's pointer and the joint's callback are cleared before the joint is freed, so
    // freeing it can't call back into a component that is being taken apart.
    projectile.stickJoint = nullptr;
    joint->removalCallback = nullptr;
    if (joint->bodyB != nullptr && joint->bodyB->world != nullptr) joint->bodyB->world->FreeJoint(joint);
  }
  ReleaseProjectileRope(projectile);
  // What follows concerns just projectiles with a listener, which are the range-limited ones that
  // attached with a shooter.
  if (projectile.timeoutListener == nullptr) return;
  Instance* shooter = ResolveProjectileHandle(projectile.shooter);
  // The slot is emptied only if it still names this projectile; a newer arrow that took it over
  // stays active.
  if (shooter != nullptr && (shooter->flags & Instance::kPlayerFlag) != 0 && projectile.owner != nullptr &&
      neighbours.ActiveRopeArrow(*shooter) == projectile.owner)
    neighbours.SetActiveRopeArrow(*shooter, nullptr);
  delete projectile.timeoutListener;
  projectile.timeoutListener = nullptr;
}

void ReleaseProjectile(ProjectileComponent& projectile, uint32_t mode) {
  // The mode is stored ahead of the release steps, which set the pending flag. The release itself
  // then happens at the next tick.
  projectile.releaseMode = mode;
  StartRelease(projectile);
}

void ReleaseProjectileWithDataMode(ProjectileComponent& projectile) {
  // Without a data block there is no release mode to read: the projectile stays as it is.
  if (projectile.data == nullptr) return;
  ReleaseProjectile(projectile, projectile.data->releaseMode);
  projectile.state = ProjectileState::kReleased;
}

void ProjectileTimeout(ProjectileComponent& projectile) {
  // Without a data block there is no time-out action to apply.
  const ProjectileData* data = projectile.data;
  if (data == nullptr) return;
  // Comes before the effect, so a kept projectile with this setting times out without any visible
  // sign.
  if ((projectile.flags & ProjectileComponent::kKeepOnTimeOut) != 0 && data->ignoreKeptTimeOuts != 0) return;
  if (data->timeOutEffect != nullptr && projectile.owner != nullptr)
    ProjectileNeighboursNow().PlayEffect(*projectile.owner, data->timeOutEffect.Get());
  switch (data->timeOutAction) {
    case kTimeOutKill:
      KillProjectileInstance(projectile);
      projectile.state = ProjectileState::kDead;
      return;
    case kTimeOutStop:
      SetProjectileState(projectile, ProjectileState::kStopped);
      return;
    case kTimeOutKillUnlessHeld:
    case kTimeOutKillKeepState: {
      Instance* holder = ResolveProjectileHandle(projectile.attachedTo);
      // Held means still attached, to a holder that resolves and keeps what sticks in it, and not
      // marked kStuckInSpecial. Such a projectile stays. Its timer was already stopped before this
      // call, so the countdown won't bring it here again.
      const bool held = projectile.state == ProjectileState::kAttached && holder != nullptr &&
                        ProjectileNeighboursNow().KeepsStuck(*holder) &&
                        (projectile.flags & ProjectileComponent::kStuckInSpecial) == 0;
      if (held) return;
      KillProjectileInstance(projectile);
      // The two actions differ just here: one stores kDead, the other kills the instance and
      // leaves the state as it was.
      if (data->timeOutAction == kTimeOutKillUnlessHeld) projectile.state = ProjectileState::kDead;
      return;
    }
    // Values without a case of their own, such as 0 or 3, kill the instance and leave the state
    // field unchanged.
    default:
      KillProjectileInstance(projectile);
      return;
  }
}

void UpdateProjectile(ProjectileComponent& projectile, const ProjectileClock& clock) {
  Instance* owner = projectile.owner;
  if (owner == nullptr) return;
  if (projectile.state == ProjectileState::kFlying) {
    // Something has taken the projectile as a child, so it no longer flies on its own.
    if (owner->parent != nullptr) SetProjectileState(projectile, ProjectileState::kIdle);
    PhysicsBody* body = projectile.Body();
    if (body != nullptr && body->world != nullptr) {
      const Vector3& g = body->world->gravity;
      // Corrects worlds whose gravity has a sideways part; with purely vertical gravity no impulse
      // is applied.
      if (std::fabs(g.x) > kNearZero || std::fabs(g.y) > kNearZero) {
        // Cancels the sideways pull and brings the fall to kProjectileFall. With mass 2 and
        // gravity (0.3, 0, -0.5) the impulse is (-0.6, 0, -0.8984), which together with the
        // world's own pull leaves -0.9492 per unit of mass straight down.
        const Vector3 impulse = {-g.x * body->mass, -g.y * body->mass, (kProjectileFall - g.z) * body->mass, 0.0f};
        body->ApplyImpulseAtPoint(impulse, body->position);
      }
    }
  }
  // The tick comes before the timers and the range limit, so a release started further down is
  // carried out by the next frame's tick.
  HandleProjectileMessage(projectile, {kMsgProjectileTick, nullptr});
  // Waits until more than two frames have passed since the start stamp. With a frame time of 1 and
  // a stamp of 100, counter 102 is still too early and 103 sends the message. In floating point, a
  // counter below two frames gives a negative limit instead of wrapping round.
  if ((projectile.flags & ProjectileComponent::kStartedUnderWater) != 0 &&
      static_cast<float>(projectile.startStamp) < static_cast<float>(clock.timeCounter) - 2.0f * clock.frameTime)
    Instance::SendMessage(owner, kMsgProjectileUnderWater, nullptr);
  // The steps below read the data block; a projectile without one keeps only its tick.
  const ProjectileData* data = projectile.data;
  if (data == nullptr) {
    projectile.lastPosition = owner->position;
    return;
  }
  // Range-limited projectiles use no flight or attach timer; distance ends their flight instead.
  // For the others the state picks the timer, and states besides flying and attached have none
  // here.
  if (data->rangeLimited == 0) {
    float* timer = projectile.state == ProjectileState::kFlying     ? &projectile.flightTimer
                   : projectile.state == ProjectileState::kAttached ? &projectile.attachTimer
                                                                    : nullptr;
    if (timer != nullptr && CountProjectileTimer(timer, clock.frameTime)) {
      // Stored before the time-out action runs, so the data's release mode is already in the field
      // whatever that action does.
      projectile.releaseMode = data->releaseMode;
      ProjectileTimeout(projectile);
    }
  } else if (projectile.state == ProjectileState::kFlying && data->maxDistance <= projectile.travelledDistance) {
    // Reaching the maximum distance exactly is enough. This uses the mode meant for the range
    // limit, not the general release mode.
    ReleaseProjectile(projectile, data->rangeReleaseMode);
    projectile.state = ProjectileState::kReleased;
  }
  // Tested after the range check, so a projectile released just above already spends this frame's
  // time from its release timer.
  if (projectile.state == ProjectileState::kReleased && CountProjectileTimer(&projectile.releaseTimer, clock.frameTime)) {
    KillProjectileInstance(projectile);
    projectile.state = ProjectileState::kDead;
  }
  ProjectileNeighboursNow().PlayImpactEffects(projectile);
  UpdateProjectilePinPull(projectile);
  if ((projectile.flags & ProjectileComponent::kAttachedToObject) != 0) WatchHolder(projectile);
  // Overwritten after the tick and the steps above, which can therefore still compare the owner's
  // position with that of the previous frame.
  projectile.lastPosition = owner->position;
  UpdateProjectileRopeLine(projectile, clock.frameTime);
}

}  // namespace zyn
