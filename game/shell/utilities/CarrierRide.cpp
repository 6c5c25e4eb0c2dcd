/*
 * Keeps an instance in place on a moving carrier by storing its placement relative to one carrier
 * bone and working out where that placement lies once the bone has moved. RideCarrier makes the
 * link on a first ride and follows it later, then applies the resulting Ride directly to an
 * instance or through PlayerMoves for a player. Players take the carrier's displacement from
 * FollowCarrier instead, so following a link gives them only yaw. Both routes share carriedMotion,
 * the carrier's part of a player's movement, which FollowLink subtracts to find what the player
 * did itself.
 */
#include "game/shell/utilities/CarrierRide.h"

#include <cmath>

#include "engine/core/math/Euler.h"
#include "engine/core/math/Matrix.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/componentcore/TransformComponent.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"
#include "game/shell/utilities/GroundContacts.h"
#include "game/shell/utilities/GroundProbe.h"
#include "game/shell/utilities/PlayerMoves.h"
#include "game/shell/utilities/PointVelocity.h"
#include "game/shell/utilities/ProbeMessages.h"
#include "game/shell/utilities/ProbedComponents.h"

namespace zyn {

namespace {

/// A player's displacement below this on every axis does not move it.
constexpr float kLeastPlayerMove = 6.1035156e-05f;  // 2^-14

Vector3 Sub(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, 0}; }
float Length(const Vector3& v) { return std::sqrt(Dot3(v, v)); }

/// The carrier bone's world matrix: bone 0 for a negative bone, the instance's own matrix
/// without a transform or that bone.
Matrix BoneMatrix(Instance& carrier, int32_t bone) {
  Matrix out;
  out.SetIdentity();
  const TransformComponent* transform = TransformComponent::Of(&carrier);
  const uint32_t index = bone < 0 ? 0 : static_cast<uint32_t>(bone);
  if (transform != nullptr && transform->current != nullptr && index < transform->matrixCount) {
    out = transform->current[index];
  } else {
    carrier.GetWorldMatrix(out);
  }
  return out;
}

/// v in the axes of the bone (rows are axes, so the dot products give the coordinates).
Vector3 IntoBone(const Vector3& v, const Matrix& bone) {
  return {Dot3(v, reinterpret_cast<const Vector3&>(bone.m[0])), Dot3(v, reinterpret_cast<const Vector3&>(bone.m[1])),
          Dot3(v, reinterpret_cast<const Vector3&>(bone.m[2])), 0};
}

/// The instance's rotation rows relative to the bone, and (when given) a position's.
void RelinkLocal(Matrix& local, const Instance& instance, const Matrix& bone, bool rotation, const Vector3* at) {
  // The dot products stand in for an inverse, which holds only while the bone's rows are unit
  // length and perpendicular. With a null position the stored translation stays as it was.
  Matrix world;
  world.SetIdentity();
  instance.GetWorldMatrix(world);
  if (rotation) {
    for (int row = 0; row < 3; ++row) {
      const Vector3 axis = IntoBone(reinterpret_cast<const Vector3&>(world.m[row]), bone);
      local.m[row][0] = axis.x;
      local.m[row][1] = axis.y;
      local.m[row][2] = axis.z;
      local.m[row][3] = 0.0f;
    }
  }
  if (at != nullptr) local.SetTranslation(IntoBone(Sub(*at, bone.GetTranslation()), bone));
}

// Undoes RelinkLocal: the local placement times the bone's present matrix gives the world
// placement, so a bone that has moved since the link was stored yields a new position and
// rotation.
void PlaceOnBone(const Matrix& local, const Matrix& bone, Vector3& position, Euler& rotation) {
  Matrix world;
  MatrixMultiply(&world, local, bone);
  position = world.GetTranslation();
  position.w = 0.0f;
  MatrixToEuler(&rotation, world, kEulerOrderXYZr);
}

// Accepts null, because MakeLink passes the result of an id lookup straight in, and does nothing
// for an instance without an object component.
void SetObjectFlag(Instance* instance, bool on) {
  if (instance == nullptr) return;
  ObjectComponent* object = GetObjectComponent(instance);
  if (object == nullptr) return;
  if (on) {
    object->stateFlags |= kRiddenObjectFlag;
  } else {
    object->ClearFlag200();
  }
}

// Removes only the part of v that points into the surface; motion along or away from it is kept.
// The normal must be unit length. With normal (0, 0, 1), v = (3, 0, -2) has into = -2 and becomes
// (3, 0, 0).
void ClipIntoGround(Vector3& v, const Vector3& normal) {
  const float into = Dot3(v, normal);
  if (into < 0.0f) v = {v.x - into * normal.x, v.y - into * normal.y, v.z - into * normal.z, v.w};
}

// What one ride asks for: a world-space displacement and a yaw in radians, both zero when the
// instance is to stay put.
struct Ride {
  Vector3 displacement = {};
  float yaw = 0.0f;
  bool turned = false;
};

/// Follows an existing link: the carrier's bone moved the instance's local placement.
Ride FollowLink(Instance& instance, Player* player, HierarchyComponent& hierarchy, const Matrix& bone,
                const Vector3& carried) {
  Ride ride;
  // Movement since the previous position is the instance's own doing, except that a player's also
  // contains what FollowCarrier added. That part is subtracted here, before carriedMotion is
  // overwritten further down.
  Vector3 moved = Sub(instance.position, instance.previousPosition);
  if (player != nullptr) moved = Sub(moved, player->carriedMotion);
  const Vector3 turn = {instance.rotation.x - instance.previousRotation.x,
                        instance.rotation.y - instance.previousRotation.y,
                        instance.rotation.z - instance.previousRotation.z, 0};
  // The threshold grows with distance from the origin, as float rounding does: at length 1000 it
  // is about 0.012. The same value gates both the turn and the move.
  const float least = kCarrierChangeEpsilon * Length(instance.position);
  ride.turned = Length(turn) > least;
  // Own turns and moves are written into the link first, otherwise placing the instance back on
  // the bone would undo them.
  if (ride.turned) RelinkLocal(hierarchy.linkedLocal, instance, bone, true, nullptr);
  if (Length(moved) > least) {
    const Vector3 local = hierarchy.linkedLocal.GetTranslation();
    const Vector3 step = IntoBone(moved, bone);
    hierarchy.linkedLocal.SetTranslation({local.x + step.x, local.y + step.y, local.z + step.z, local.w});
  }
  Vector3 position;
  Euler rotation;
  PlaceOnBone(hierarchy.linkedLocal, bone, position, rotation);
  if (player != nullptr) {
    // No displacement is returned for a player, since FollowCarrier already moves it; returning
    // one too would carry it twice.
    player->carriedMotion = carried;
  } else {
    ride.displacement = Sub(position, instance.position);
  }
  // The carrier's yaw is passed on only when the instance did not turn itself. Differences beyond
  // a quarter turn are dropped, such as the -6.2 between 3.1 and -3.1, where the angle merely
  // wraps.
  const float yaw = rotation.z - instance.rotation.z;
  if (!ride.turned && std::fabs(yaw) <= kCarrierMaxYawChange) ride.yaw = yaw;
  return ride;
}

/// Makes a new link to the carrier's bone at the hit.
Ride MakeLink(Instance& instance, Player* player, HierarchyComponent& hierarchy, Instance& carrier, int32_t bone,
              const Matrix& boneMatrix, const Vector3& hitPoint, const Vector3& carried) {
  // The old carrier's flag is cleared before the new one's is set. When only the bone changes,
  // both are the same instance, and the reverse order would leave it unmarked.
  SetObjectFlag(FindInstanceByIntroID(hierarchy.linkedPlacementId), false);
  SetObjectFlag(&carrier, true);
  // Id and bone together are what RideCarrier compares next time to choose FollowLink over another
  // new link.
  hierarchy.linkedPlacementId = carrier.uniqueId;
  hierarchy.linkedBone = bone;
  // Linking drops the instance onto the hit, so its place on the bone is taken there.
  const Vector3 landed = {instance.position.x, instance.position.y, hitPoint.z, 0};
  RelinkLocal(hierarchy.linkedLocal, instance, boneMatrix, true, &landed);
  Ride ride;
  // A new link moves the instance only vertically: at height 10 with the hit at 9.5, the
  // displacement is (0, 0, -0.5).
  ride.displacement = {0, 0, hitPoint.z - instance.position.z, 0};
  if (player != nullptr) player->carriedMotion = carried;
  return ride;
}

// Sampled once, the linked state makes the LinkedInstanceStep calls before and after the moves
// come as a pair. One axis reaching the threshold applies the whole displacement, and the yaw is
// handled independently of it. Both height marks shift with the landing so that they stay level
// with the player.
void ApplyToPlayer(Player& player, const Ride& ride, float heightChange) {
  PlayerMoves& moves = PlayerMovesSlot().Get();
  const bool linked = player.GetLinkedInstance() != nullptr;
  if (linked) moves.LinkedInstanceStep(player);
  const Vector3& d = ride.displacement;
  if (std::fabs(d.x) >= kLeastPlayerMove || std::fabs(d.y) >= kLeastPlayerMove || std::fabs(d.z) >= kLeastPlayerMove) {
    player.AddSourceVector(d, Player::kSourceCarriedMotion);
    moves.MoveBy(player, d, Player::kSourceCarriedMotion);
    player.heightMarks[0] += heightChange;
    player.heightMarks[1] += heightChange;
    moves.CarriedMotionStep(player);
  }
  if (ride.yaw != 0.0f) {
    moves.TurnBy(player, {0, 0, ride.yaw, 0}, Player::kSourceCarriedMotion);
    moves.SendTurnEvents(player);
  }
  if (linked) moves.LinkedInstanceStep(player);
}

}  // namespace

uint32_t RideCarrier(Instance& instance, Instance& carrier, int32_t bone, const Vector3& hitPoint, uint32_t flags,
                     const Vector3& normal) {
  GroundContacts& contacts = GroundContactsSlot().Get();
  const float scale = GameFrameScale();
  Vector3 velocity;
  // A velocity from the carrier's body is preferred; the bone-based one is the fallback.
  // Multiplied by the frame scale it becomes this frame's displacement.
  if (!BodyPointVelocity(carrier, instance.position, velocity)) {
    GetCarriedPointVelocity(&velocity, &instance, &carrier, bone, scale);
  }
  const Vector3 carried = {velocity.x * scale, velocity.y * scale, velocity.z * scale, velocity.w * scale};

  if (ProjectedMotion* motion = contacts.FindMotion(instance)) {
    ClipIntoGround(motion->acceleration, normal);
    // With no horizontal speed the velocity is zeroed rather than clipped, because clipping on a
    // slope creates sideways motion: (0, 0, -4) against normal (0.6, 0, 0.8) would become (1.92,
    // 0, -1.44) and slide the instance downhill.
    if (motion->velocity.x == 0.0f && motion->velocity.y == 0.0f) {
      motion->velocity = {};
    } else {
      ClipIntoGround(motion->velocity, normal);
    }
  }

  HierarchyComponent* hierarchy = HierarchyComponent::Of(&instance);
  if (hierarchy == nullptr) hierarchy = HierarchyComponent::Create(instance);
  // Without a hierarchy there is nowhere to keep a link, so nothing moves and no message is sent,
  // yet the caller still learns that the ground is a carrier.
  if (hierarchy == nullptr) return kGroundRidingCarrier;
  Player* player = (instance.flags & Instance::kPlayerFlag) != 0 ? GetPlayerList().FindPlayerOf(instance) : nullptr;
  const Matrix boneMatrix = BoneMatrix(carrier, bone);
  // Both must match: stepping to another bone of the same carrier needs a new local placement.
  const bool following = hierarchy->linkedPlacementId == carrier.uniqueId && hierarchy->linkedBone == bone;
  const Ride ride = following ? FollowLink(instance, player, *hierarchy, boneMatrix, carried)
                              : MakeLink(instance, player, *hierarchy, carrier, bone, boneMatrix, hitPoint, carried);

  const bool moved = ride.displacement.x != 0.0f || ride.displacement.y != 0.0f || ride.displacement.z != 0.0f;
  if ((flags & kProbeApplyMove) != 0) {
    if (player != nullptr) {
      // The height change is computed before the player is moved, while instance.position still
      // holds the old height.
      ApplyToPlayer(*player, ride, hitPoint.z - instance.position.z);
    } else {
      instance.position = {instance.position.x + ride.displacement.x, instance.position.y + ride.displacement.y,
                           instance.position.z + ride.displacement.z, instance.position.w};
      instance.rotation.z += ride.yaw;
    }
    if ((flags & kProbeKeepSegments) == 0) contacts.RefreshSegmentMatrices(instance, ride.displacement);
  }
  if ((flags & kProbeSendMessages) != 0) SendProbeMessage(instance, kCarrierRideMessage, nullptr);
  // Depends on the ride found, not on whether the apply bit let it take effect.
  if (moved || ride.yaw != 0.0f) ChangeGameFlags(instance, kGameFlagCarried, 0);
  return kGroundRidingCarrier;
}

void FollowCarrier(Instance& instance) {
  // A flagged instance with no player record is left alone here, whereas RideCarrier treats it as
  // a plain instance.
  Player* player = (instance.flags & Instance::kPlayerFlag) != 0 ? GetPlayerList().FindPlayerOf(instance) : nullptr;
  if (player == nullptr || !player->IsLinkedInstanceValid()) return;
  Instance* carrier = player->GetLinkedInstance();
  if (HasRigidBody(*carrier)) return;  // its body carries the player itself
  const float scale = GameFrameScale();
  Vector3 velocity;
  GetCarriedPointVelocity(&velocity, &instance, carrier, player->link.bone, scale);
  const Vector3 d = {velocity.x * scale, velocity.y * scale, velocity.z * scale, velocity.w * scale};
  PlayerMoves& moves = PlayerMovesSlot().Get();
  // Stored so that the next FollowLink can tell this push from the player's own movement.
  player->carriedMotion = d;
  player->AddSourceVector(d, Player::kSourceCarriedMotion);
  moves.MoveBy(*player, d, Player::kSourceCarriedMotion);
  player->verticalOffset = {0, 0, d.z, 0};
  player->heightMarks[0] += d.z;
  player->heightMarks[1] += d.z;
  moves.CarriedMotionStep(*player);
}

}  // namespace zyn
