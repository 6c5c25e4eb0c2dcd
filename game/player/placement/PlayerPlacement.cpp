/*
 * Settles the player once physics has moved her: proxy contacts may push her, the ground tracker
 * and the foot rays run, and the frame's whole move is then handed to her attached hierarchy.
 * RunPlayerPlacement fixes the order, because the move is measured from a start point taken before
 * those steps. The foot probe keeps each foot's state in flagWord between frames, so its effects
 * play on a change and not on each frame of contact.
 */
#include "game/player/placement/PlayerPlacement.h"

#include <cmath>

#include "engine/collision/CollisionWorld.h"
#include "engine/collision/components/CollideComponent.h"
#include "engine/collision/components/CollideComponentArray.h"
#include "engine/core/events/EventId.h"
#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/TransformComponent.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "game/player/Player.h"
#include "game/player/PlayerAlarms.h"
#include "game/player/services/network/PlayerNetwork.h"
#include "platform/processor/PortableMath.h"

namespace zyn {

namespace player_placement {

constexpr EventId kControlEndOfPhysics = MakeEventId("evControlEOTProcess");

// Each foot: the bone its ray starts at, the bone its effects play for, and its ground bit.
struct Foot {
  // These are byte offsets into her record, not bone numbers; the probe reads a 32-bit bone index
  // at each.
  uint32_t rayBone;
  uint32_t effectBone;
  uint32_t groundBit;
};
constexpr Foot kFeet[2] = {{PlayerRecordField::kFootBones + 0, PlayerRecordField::kFootBones + 4, Player::kFlagFirstFootDown},
                           {PlayerRecordField::kFootBones + 8, PlayerRecordField::kFootBones + 12, Player::kFlagSecondFootDown}};

// The bone's position in the world: its model-space translation turned by her heading (a bone
// her skeleton lacks reads the identity, so the foot stands at her position).
Vector3 FootPosition(const Player& player, int32_t bone) {
  const TransformComponent* transform = TransformComponent::Of(player.instance);
  static constexpr float kNoOffset[4] = {};
  const float* t = transform != nullptr ? transform->GetBoneMatrix(bone).m[3] : kNoOffset;
  const Instance& instance = *player.instance;
  const float c = Cos(instance.rotation.z);
  const float s = Sin(instance.rotation.z);
  // Only x and y turn with the heading. At a quarter turn a translation of (10, 0, 5) lands at (x
  // + 0, y + 10, z + 5).
  return {instance.position.x + t[0] * c - t[1] * s, instance.position.y + t[0] * s + t[1] * c, instance.position.z + t[2], 0.0f};
}

// The ray must report a static hit: a hit of another kind counts as a lifted foot, and so does a
// world that is not initialised yet.
bool FootOnSurface(Player& player, const Vector3& foot, RayHit* hit) {
  CollisionWorld& world = GetCollisionWorld();
  if (!world.IsInitialised()) return false;
  const Vector3 below = {foot.x, foot.y, foot.z - kFootRayLength, 0.0f};
  return world.RayCast(kFootRayMask, foot, below, hit, player.instance, nullptr) && hit->kind == kRayHitStatic;
}

bool OffTheGround(const Player& player) {
  return (player.physicsFlags & Player::kPhysicsGroundCollision) == 0 || (player.stateFlags & Player::kStateSkewCheat) != 0;
}

}  // namespace player_placement

void RunFootProbe(Player& player) {
  namespace pp = player_placement;
  Instance& instance = *player.instance;
  if (pp::OffTheGround(player)) {
    if (HierarchyComponent* links = HierarchyComponent::Of(&instance)) links->Detach();
    // This path leaves the ground bits in flagWord as they are, so a foot that was down before and
    // is down on the next probe plays no new touch.
    player.posture = 0;
    player.postureBytes[0] = 0;
    player.postureBytes[1] = 0;
    return;
  }
  GroundTrackerCounts& counts = GetGroundTrackerCounts();
  for (const pp::Foot& foot : pp::kFeet) {
    const int32_t effectBone = player.data.I32(foot.effectBone);
    RayHit hit{};
    const bool down = pp::FootOnSurface(player, pp::FootPosition(player, player.data.I32(foot.rayBone)), &hit);
    if (down) {
      // With both feet down the second foot's primitive replaces the first's; with neither down
      // the last one stays.
      if (CollideComponent* collide = FindCollideComponent(&instance)) collide->groundPrimitive = hit.primitive;
      if ((player.flagWord & foot.groundBit) == 0) {
        PlayFootEffects(player, kFootDownKey, static_cast<uint8_t>(effectBone), 0);
        ++counts.footContacts[0];
        player.flagWord |= foot.groundBit;
      }
    } else if ((player.flagWord & foot.groundBit) != 0) {
      PlayFootEffects(player, kFootUpKey, static_cast<uint8_t>(effectBone), 0);
      ++counts.footContacts[1];
      player.flagWord &= ~foot.groundBit;
    }
  }
  if (player.ikHold == 0 && ((player.posture == 0 && !player.IsLinkedInstanceValid()) || player.forcedPosture != 0))
    player.CheckHeadLock();
}

void PlayerPostPhysics(Instance* instance, void*) {
  if (Player* player = Player::Of(instance)) RunPlayerPlacement(*player);
}

void RunPlayerPlacement(Player& player) {
  namespace pp = player_placement;
  Instance& instance = *player.instance;
  PlayerNetwork& network = GetPlayerNetwork();
  const float frameStep = GetShellNeighbour().FrameTime();
  // A replica starts from where her master placed her.
  Vector3 start = instance.position;
  // The start may be rewritten here, so everything below must use it and not the position held
  // before this call.
  network.StepReplica(instance, frameStep, &start);
  player.flagWord &= ~Player::kFlagPlaced;
  player.ProcessProxyContacts();
  player.groundTracker.Run(player, false);
  RunFootProbe(player);
  player.RefreshTarget();

  // Taken after the contacts, tracker and foot probe, so a push out of an overlap counts as part
  // of the frame's move.
  const Vector3 delta = {instance.position.x - start.x, instance.position.y - start.y, instance.position.z - start.z, 0.0f};
  player.TickLimbLocks();
  float v = delta.z + player.UpdateHeightFollow(start) + player.UpdateRootDrop(start);
  if (player.posture != 0 || player.forcedPosture != 0) v += player.data.F32(PlayerRecordField::kPostureHeightOffset);
  // The limit is squared, so moves up to 0.1 units are skipped: (0.06, 0.06) with v 0.05 sums to
  // 0.0097 and moves nothing.
  if (delta.x * delta.x + delta.y * delta.y + v * v > kPlacementMoveEpsilonSquared) {
    // In x and y this is the start point, but in height the corrections in v are taken off too.
    // From 100 down to 98 with a root drop of -6, v is -8 and the height passed is 106.
    const Vector3 from = {instance.position.x - delta.x, instance.position.y - delta.y, instance.position.z - v, 0.0f};
    player.MoveAttachedHierarchy(from);
  }
  // Stored even when the move was too small to pass on, so it always belongs to the current frame.
  player.placementOffset = v;

  if (pp::OffTheGround(player))
    if (CollideComponent* collide = FindCollideComponent(&instance))
      for (uint32_t& word : collide->groundWords) word = 0;
  Instance::SendMessage(&instance, pp::kControlEndOfPhysics, nullptr);
  player.UpdateType7Target();
  network.StepMaster(instance, frameStep);
}

}  // namespace zyn
