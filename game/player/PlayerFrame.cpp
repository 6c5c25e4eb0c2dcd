#include "game/player/PlayerFrame.h"

#include <cmath>

#include "engine/collision/components/CollideComponent.h"
#include "engine/collision/components/CollideComponentArray.h"
#include "engine/core/events/EventId.h"
#include "engine/core/math/Angles.h"
#include "engine/core/math/Quaternion.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/GameFlagComponent.h"
#include "engine/instance/componentcore/TransformComponent.h"
#include "engine/instance/drawing/InstanceDrawable.h"
#include "engine/physics/PhysicsBody.h"
#include "game/physics/ProxyComponent.h"
#include "game/physics/ProxyComponentArray.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "game/player/InjuryState.h"
#include "game/player/Player.h"
#include "game/player/senses/PlayerSenses.h"
#include "game/player/statecontrol/PlayerProperties.h"
#include "game/player/statecontrol/PlayerStateControl.h"
#include "game/player/records/PlayerList.h"
#include "game/player/activities/MpActivities.h"
#include "game/player/combat/PlayerCombat.h"
#include "game/player/handlers/attach/RopeRenderer.h"
#include "game/player/motion/FacingSteer.h"
#include "game/player/services/PlayerAnimationService.h"
#include "game/player/services/camera/PlayerCameraService.h"
#include "game/player/services/input/PlayerFrameShell.h"
#include "game/player/services/network/PlayerNetwork.h"
#include "game/player/services/PlayerRepulsor.h"
#include "game/player/views/PlayerLookFrame.h"
#include "platform/processor/PortableMath.h"

namespace zyn {

namespace player_frame {

PlayerFrameCounts g_counts;  // main thread only

constexpr EventId kPhysicsCollide = MakeEventId("evPhysicsCollide");
constexpr EventId kCollideGravity = MakeEventId("evPhysicsCollideGravity");
// The id under which the stick feed's direction code is queued.
constexpr uint32_t kStickDirectionMessage = 0x1000000;
// Replicas beyond these squared distances from the first local player get no detailed steps,
// and beyond the second animate every other frame.
constexpr float kFullUpdateRangeSquared = 1000000.0f;
constexpr float kHalfRateRangeSquared = 9000000.0f;
// A hidden replica animates on the host every this many frames.
constexpr uint32_t kHiddenAnimationPeriod = 3;
// Flag word bit 6, cleared at the end of each frame.
constexpr uint32_t kFlagFrameBit6 = 1u << 6;
// Frame times are thirtieths of a second; code that needs seconds multiplies by this.
constexpr float kSecondsPerFrame = 0.033f;
// Look step: a turn smaller than one ulp of 1 is none; the look stops turning within a degree
// of the facing and turns at most a quarter turn from it.
constexpr float kLookTurnEpsilon = 1.1920929e-7f;
constexpr float kLookRate = 0.25f;
constexpr float kOneDegree = 0.017453292f;
constexpr float kLookTurnLimit = 1.5707964f;
constexpr float kLookPointDistance = 1000.0f;
constexpr float kLookHeightShare = 0.75f;
// The sense whose target her head looks at without a forced look.
constexpr int32_t kHeadLookSense = 2;

// The per-call flags of a routine: visible (the drawable is shown) and the detailed steps.
struct FrameFlags {
  bool visible = true;
  bool fullUpdate = true;
  float distanceSquared = 0.0f;  ///< to the first local player, for a throttled replica
};

Player* FirstLocalPlayer() {
  PlayerList& players = GetPlayerList();
  for (uint32_t i = 0; i < players.Count(); ++i)
    if (players.At(i).controlKind == Player::kControlLocal) return &players.At(i);
  return nullptr;
}

float DistanceSquared(const Vector3& a, const Vector3& b) {
  const float dx = a.x - b.x;
  const float dy = a.y - b.y;
  const float dz = a.z - b.z;
  return dx * dx + dy * dy + dz * dz;
}

// Step 3: in a session, a replica that nothing forces is throttled: hidden when its drawable
// was not drawn last frame, and without the detailed steps when hidden or far.
FrameFlags ThrottleReplica(Player& player) {
  FrameFlags flags;
  Instance& instance = *player.instance;
  const InstanceDrawable* drawable = InstanceDrawable::Of(&instance);
  if (GetPlayerNetwork().IsOffline() || drawable == nullptr || !GetPlayerAnimation().HasAnimatedComponent(instance))
    return flags;
  bool forced = player.targetChangeFlags[0] != 0 || !instance.IsNetActive(0);
  player.targetChangeFlags[0] = 0;
  // A current target gained or lost since the last frame forces the update once.
  const uint8_t hasTarget = player.GetTarget() != nullptr ? 1 : 0;
  if (player.targetChangeFlags[1] != hasTarget) {
    forced = true;
    player.targetChangeFlags[1] = hasTarget;
  }
  if (forced || instance.IsNetMaster()) return flags;
  constexpr uint8_t kDrawnLastFrame = InstanceDrawable::kDrawnCounted | InstanceDrawable::kDrawn;
  flags.visible = (drawable->flags & kDrawnLastFrame) == kDrawnLastFrame;
  const Player* local = FirstLocalPlayer();
  flags.distanceSquared = local != nullptr ? DistanceSquared(local->instance->position, instance.position) : 0.0f;
  flags.fullUpdate = flags.visible && flags.distanceSquared <= kFullUpdateRangeSquared;
  return flags;
}

// Step 2: her proxy's body moves as her force table's ballistic record says (both per frame).
void ProxyTakesBallisticVelocity(Player& player) {
  ProxyComponent* proxy = FindProxyComponent(player.instance);
  if (proxy == nullptr || proxy->body == nullptr || player.instance->ballistic == nullptr) return;
  const Vector3 velocity = player.forceTable.GetBodyVelocity(PlayerForceTable::kFrameWorld);
  if (velocity.IsFinite()) proxy->body->SetLinearVelocity(velocity);
}

// Step 6: a collision offset beyond 1/16384 on some axis moves the player as source 3.
void ApplyCollisionOffset(Player& player, CollideComponent* collide) {
  if (collide == nullptr || collide->accumulatedOffset.IsNearZero()) return;
  Instance::SendMessage(player.instance, kPhysicsCollide, nullptr);
  player.AddSourceVector(collide->accumulatedOffset, kSourceGroundSnap);
  player.MoveBy(collide->accumulatedOffset, kSourceGroundSnap);
}

// Step 10: the turn driver runs where the player's turn is decided.
bool RunsTurnDriver(Player& player) {
  bool truths[2] = {};
  if (!GetPlayerNetwork().ReplicatedTruths(*player.instance, truths)) return true;
  if (player.instance->IsNetMaster()) return player.controlKind == Player::kControlLocal;
  return !truths[0] && !truths[1];
}

// Step 17: the look heading eases toward its target and the look-at point holds or lapses.
void LookStep(Player& player, float frameTime) {
  PlayerLook& look = player.look;
  Instance& instance = *player.instance;
  const float d = WrapAnglePi(look.targetHeading - look.storedHeading);
  if (std::fabs(d) > kLookTurnEpsilon) {
    float heading = WrapAnglePi(look.storedHeading + d * frameTime * kLookRate);
    const float off = WrapAnglePi(heading - instance.rotation.z);
    if (std::fabs(off) > kOneDegree) {
      if (off > kLookTurnLimit) heading = instance.rotation.z + kLookTurnLimit;
      if (off < -kLookTurnLimit) heading = instance.rotation.z - kLookTurnLimit;
      look.storedHeading = heading;
      const float height = kLookHeightShare * player.data.F32(PlayerRecordField::kHeight);
      player.lookPoint = {instance.position.x + kLookPointDistance * Sin(heading),
                          instance.position.y - kLookPointDistance * Cos(heading), instance.position.z + height, 0.0f};
    } else {
      look.active = 0;
    }
  }
  if (player.lookDistance != 0.0f) {
    if (DistanceSquared(instance.position, player.lookPoint) > player.lookDistance * player.lookDistance) {
      if (look.countdown > 0.0f) look.countdown -= frameTime;
      if (look.countdown <= 0.0f) player.flagWord &= ~Player::kFlagLookActive;
    } else {
      player.flagWord |= Player::kFlagLookActive;
      look.countdown = player.lookHoldTime;
    }
  }
  // Bit 0 lives one frame: no look update of her third sense reads it yet.
  player.flagWord &= ~Player::kFlagLookActive;
  player.UpdateHeadTracking(ChooseHeadTarget(player));
}

// Step 19: offline every frame; in a session hidden and far replicas are staggered.
void AdvanceAnimation(Player& player, const FrameFlags& flags, float frameTime) {
  Instance& instance = *player.instance;
  PlayerAnimationService& animation = GetPlayerAnimation();
  PlayerNetwork& network = GetPlayerNetwork();
  if (network.IsOffline()) {
    animation.Animate(instance, frameTime);
    return;
  }
  if (!animation.HasAnimatedComponent(instance)) return;
  player.animationAccumulator += frameTime;
  const uint32_t n = GetShellNeighbour().FrameCounter() + network.PlayerInfoIndex(instance);
  if (!flags.visible) {
    if (network.IsHost() && n % kHiddenAnimationPeriod == 0) {
      animation.RequestPose(instance);
      player.animationAccumulator = 0.0f;
    }
    return;
  }
  if (flags.distanceSquared > kHalfRateRangeSquared && n % 2 != 0) return;
  animation.Animate(instance, player.animationAccumulator);
  player.animationAccumulator = 0.0f;
}

// Step 28: the root bone's velocity over the frame.
void PushRootVelocity(Player& player, float frameTime) {
  const TransformComponent* transform = TransformComponent::Of(player.instance);
  if (transform == nullptr || transform->current == nullptr || transform->previous == nullptr || frameTime <= 0.0f)
    return;
  const Vector3 now = transform->current->GetTranslation();
  const Vector3 before = transform->previous->GetTranslation();
  player.rootVelocityRing.Push(
      {(now.x - before.x) / frameTime, (now.y - before.y) / frameTime, (now.z - before.z) / frameTime, 0.0f});
}

// Step 7: the incoming ids join the deferred queue unless something holds them back; then
// the stick feed, whose direction code (when the stick moved) is queued too.
void FeedDeferred(Player& player) {
  constexpr uint32_t kGameFlagHoldsFeed = 0x1;
  if ((GameFlagComponent::GetFlags(player.instance->gameFlags) & kGameFlagHoldsFeed) == 0 &&
      (player.physicsFlags & Player::kPhysicsNoDeferred) == 0) {
    for (uint32_t i = 0; i < player.incomingMessages.Count(); ++i) player.QueueDeferred(player.incomingMessages[i], 0);
    player.incomingMessages.Clear();
  }
  if (player.stickInput == nullptr) return;
  if (const uint32_t code = player.UpdateStickInput()) player.QueueDeferred(kStickDirectionMessage, code);
  ++g_counts.stickFeeds;
  PlayerCameraView camera;
  if (GetPlayerCameraService().GetView(*player.instance, &camera)) ++g_counts.stickCameraFeeds;
}

// Step 25: a replica copies its enemy flag and aim point; a local player steps her senses,
// then her combat object's steps.
void CombatChain(Player& player, bool local, float frameTime) {
  if (local && player.senses != nullptr) player.senses->Update(frameTime);
  if (player.combat == nullptr) return;
  if (local) player.combat->UpdateLocal();
  else player.combat->UpdateRemote();
}

// Step 33: each deferred message goes to the dispatch, in order.
void DrainDeferred(Player& player) {
  for (uint32_t i = 0; i < player.deferredMessages.Count(); ++i) {
    const DeferredPlayerMessage message = player.deferredMessages[i];
    if (message.id == kCollideGravity && (player.physicsFlags & Player::kPhysicsGroundCollision) == 0) {
      ++GetPlayerMessageCounts().dropped;
      continue;
    }
    player.Dispatch(message.id, message.data);
  }
  player.ResetDeferred();
}

// Step 34: the navigation's repulsor of her takes her position, then her velocity.
void MoveRepulsor(Player& player) {
  if (player.repulsor == nullptr) return;
  Instance& instance = *player.instance;
  player.repulsor->SetPosition(instance.position);
  Vector3 velocity = {};
  instance.GetVelocity(velocity);
  player.repulsor->SetVelocity(velocity);
}

}  // namespace player_frame

PlayerFrameCounts& GetPlayerFrameCounts() { return player_frame::g_counts; }

void PlayerFrameUpdate(Instance* instance, void*) {
  if (Player* player = Player::Of(instance)) RunPlayerFrame(*player, GetShellNeighbour().FrameTime());
}

Instance* ChooseHeadTarget(Player& player) {
  if (player.combat != nullptr && player.combat->aim.lockState == WeaponAim::kLockHeld)
    return GetInstance(player.combat->aim.target);
  PlayerHeadTrack& forced = player.graphRecords.headTrack;
  if (forced.active && player.instance != nullptr) {
    Instance* target = FindInstance(forced.target.slotIndex, forced.target.uniqueId);
    if (target == nullptr) forced.active = false;
    else if (IsPointInViewCone(*player.instance, target->position, forced.settings[0], forced.settings[1])) return target;
  }
  return player.senses != nullptr ? player.senses->GetSenseTarget(player_frame::kHeadLookSense) : nullptr;
}

void RunPlayerFrame(Player& player, float frameStep) {
  namespace step = player_frame;
  Instance& instance = *player.instance;
  PlayerFrameShell& shell = GetPlayerFrameShell();
  PlayerAnimationService& animation = GetPlayerAnimation();
  const float frameTime = GetShellNeighbour().FrameTime();
  CollideComponent* collide = FindCollideComponent(&instance);
  const bool local = player.controlKind == Player::kControlLocal;
  ++step::g_counts.frames;

  // 1, 2, 3: the time scope, her proxy's velocity, the replica throttling.
  shell.BeginPlayerTimeScope();
  step::ProxyTakesBallisticVelocity(player);
  const step::FrameFlags flags = step::ThrottleReplica(player);
  // 4: a local player's control step; a replica's markup volumes.
  if (local) player.ControlStep(frameTime * step::kSecondsPerFrame);
  else player.UpdateMarkupVolumes(false);
  // 5, 6: the timers, the collision offset.
  player.UpdateTimers();
  step::ApplyCollisionOffset(player, collide);
  // 7: the message feed and the stick feed.
  step::FeedDeferred(player);
  // 8: the warp marks of a local player, then her interaction while she is still local.
  if (local) player.UpdateWarpMarks();
  if (local && player.controlKind == Player::kControlLocal) player.UpdateInteraction();
  // The action-kind mask starts the frame as the current kind's bit; her states add theirs.
  player_properties::GetPlayerActionKinds().Restart();
  // 9: the state control (a replica's controllers 2 and 3 are driven by its network object).
  if (player.stateControl != nullptr) player.stateControl->Update(player);
  // The rules' death trigger, once her states have run.
  PlayerMp::StepDeathTrigger(instance);
  // The zipline rope through her limbs and its sag under her, while she rides one.
  StepZiplineRope(player);
  // 10, 11: the turn driver, then the frame's velocity.
  if (step::RunsTurnDriver(player)) {
    SteerTurnDriver(player.facing, player.turnDriver, instance);
    player.turnDriver.Update(frameStep);
  }
  const Vector3 velocity = player.GetWorldVelocity();
  player.velocityRing.Push(velocity);
  // 12: the timed effect attachments, in seconds.
  player.timedAttachments.Step(frameTime * step::kSecondsPerFrame);
  // 13, 14: the forces move the player; the displacement leaves out the collision offset.
  player.forceTable.Integrate(frameTime);
  const Vector3 offset = collide != nullptr ? collide->accumulatedOffset : Vector3{};
  player.frameDisplacement = {instance.position.x - instance.previousPosition.x - offset.x,
                              instance.position.y - instance.previousPosition.y - offset.y,
                              instance.position.z - instance.previousPosition.z - offset.z, 0.0f};
  // 15: the displacement spheres of a player that gets the detailed steps.
  if (flags.fullUpdate) player.EmitDisplacementSpheres(local);
  // 16: the root motion inputs of the animation.
  if (animation.HasAnimatedComponent(instance)) {
    Quaternion orientation;
    QuaternionFromEuler(&orientation, instance.rotation);
    animation.SetRootMotionInputs(instance, velocity, orientation);
  }
  // 17, 18, 19, 20: the look step, the effect override, the animation (its root motion moves
  // her), the end of the source frame.
  if (local) step::LookStep(player, frameTime);
  if (player.effectOverride.activeBits != 0) player.UpdateEffectOverride(frameTime * step::kSecondsPerFrame);
  step::AdvanceAnimation(player, flags, frameTime);
  player.ApplyRootMotion();
  player.EndSourceFrame();
  // 21, 22, 23: the offset and flag bit 6 clear, the linked instance steps, the scope closes.
  if (collide != nullptr) collide->accumulatedOffset = {};
  player.flagWord &= ~step::kFlagFrameBit6;
  shell.LinkedInstanceStep(instance);
  player.FollowMarkupOwner();
  shell.EndPlayerTimeScope();
  // 24, 25: the position history; the combat chain with the detailed steps.
  player.StepPositionHistory();
  if (flags.fullUpdate) step::CombatChain(player, local, frameTime);
  // 26, 27: a local player's pad-shock proximity; her injury's health state follows the
  // injured item.
  if (local) player.padShock.Update();
  if (player.injury != nullptr) player.injury->Step();
  // 28, 29, 30: the root velocity, her carried objects, the animation layers.
  step::PushRootVelocity(player, frameTime);
  player.CheckCarriedObjects();
  animation.StepLayers(instance);
  // 33: the deferred messages.
  step::DrainDeferred(player);
  // 34: her repulsor follows her.
  step::MoveRepulsor(player);
  // 37: the cloth configuration her states asked for this frame, while her cloth still has the
  // one it had when they asked.
  player.ApplyClothRequest();
}

}  // namespace zyn
