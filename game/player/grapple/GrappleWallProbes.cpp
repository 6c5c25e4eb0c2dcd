#include "game/player/grapple/GrappleWallProbes.h"

#include <cmath>

#include "engine/collision/CollisionWorld.h"
#include "engine/collision/rays/RayHitSurfaces.h"
#include "engine/core/math/Angles.h"
#include "engine/core/math/Euler.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/math/Scalar.h"
#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/TransformComponent.h"
#include "engine/physics/PhysicsBody.h"
#include "game/physics/families/ropes/GrappleRope.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/combat/PlayerCombat.h"
#include "game/player/grapple/GrappleLinks.h"
#include "game/player/handlers/markup/LedgeState.h"
#include "game/player/handlers/markup/SharedTraversal.h"
#include "game/player/statecontrol/PlayerActivityData.h"
#include "platform/processor/PortableMath.h"

namespace zyn {

namespace grapple_wall_probes {

using namespace activity;

// The bone whose translation is her bone-1 point, and the tuning word naming her reach bone.
constexpr int32_t kProbeBoneOne = 1;
constexpr uint32_t kTuningReachBone = 1116;
// The steep-wall band of a normal's angle from up (radians).
constexpr float kSteepLow = 1.0471976f, kSteepHigh = 2.0943952f;
// A reach measured at the origin stands for a reach of 100; the probe reaches 15 beyond it,
// half as far again along its direction.
constexpr float kSmallestReach = 1.1920929e-7f, kDefaultReach = 100.0f, kReachMargin = 15.0f, kReachScale = 1.5f;
// The swing wall's horizontal probes out from the arc's bottom, turned a quarter each try.
constexpr float kSwingProbeLength = 150.0f, kProbeQuarterTurn = 1.5707964f;
constexpr int kSwingProbeTries = 4;
// Her turn toward the wall: pitch and roll, and heading, radians per 30 Hz frame.
constexpr float kTiltStep = 0.06981317f, kHeadingStep = 0.20943952f;
// The entry that turns her against her swing instead of toward the wall.
constexpr int16_t kEntryFaceAgainstSwing = 369;
constexpr uint32_t kProbeAnyController = 4;
// The aim point straight ahead of her body.
constexpr float kAimAhead = 1000.0f;

const Vector3 kProbeUp = {0.0f, 0.0f, 1.0f, 0.0f};

bool ProbeNearZero(const Vector3& v) {
  return std::fabs(v.x) <= kNearZeroLane && std::fabs(v.y) <= kNearZeroLane && std::fabs(v.z) <= kNearZeroLane;
}

Vector3 ProbeFlat(const Vector3& v) { return {v.x, v.y, 0.0f, 0.0f}; }

float ProbeDistanceXY(const Vector3& a, const Vector3& b) {
  const float dx = a.x - b.x, dy = a.y - b.y;
  return std::sqrt(dx * dx + dy * dy);
}

/// A wall ray from her: the game world's cast with the probes' mask, ignoring her.
bool ProbeWallRay(Player& player, const Vector3& from, const Vector3& to, SimpleRayHit* hit) {
  return RayCastGameWorld(Grapple::kWallRayMask, from, to, hit, player.instance);
}

/// Where the rope leaves her: its user body, else her bone-1 point.
Vector3 ProbeRopeStart(const Player& player, const GrappleRope* rope) {
  return rope != nullptr && rope->userBody != nullptr ? rope->userBody->position : Grapple::BoneOnePoint(player);
}

/// The default-order angles of her rotation as the inverse rotation's order-21 angles.
Euler ProbeInverseAngles(const Matrix& rotation) {
  Matrix inverse;
  MatrixTranspose(&inverse, rotation);
  Euler angles;
  MatrixToEulerXYZr(&angles, inverse);
  return angles;
}

}  // namespace grapple_wall_probes

using namespace grapple_wall_probes;

Vector3 PlaneComponentScaled(const Vector3& a, const Vector3& v) {
  if (ProbeNearZero(a)) return v;
  const float length = v.Length();
  Vector3 u = v;
  u.NormalizeOrZero();
  const float s = Sin(SafeAcos(Dot3(a, u)));
  return Scale(Cross(Cross(a, u), a), s * length);
}

namespace Grapple {

bool IsSteepWall(const Vector3& normal) {
  const float angle = SafeAcos(Dot3(normal, kProbeUp));
  return angle > kSteepLow && angle < kSteepHigh;
}

bool IsSurfaceFlagged(const RayHit& hit) {
  return RayHitHasSurfaceFlag(hit, kRejectStaticSurface, kRejectDynamicSurface);
}

Vector3 BoneOnePoint(const Player& player) { return BonePoint(*player.instance, kProbeBoneOne); }

Vector3 ReachBonePoint(const Player& player) {
  return BonePoint(*player.instance, TuningInt(player, kTuningReachBone));
}

Vector3 FacingDirection(const Player& player) {
  Vector3 f = DirectionFromHeading(player.instance->rotation.z);
  f.NormalizeOrZero();
  return f;
}

bool FindWallInDirection(GrappleTargetSlot* slot, Player& player, const Vector3& d) {
  if (ProbeNearZero(d)) return false;
  const GrappleLinks g = FindGrappleOf(player.instance);
  if (g.item == nullptr || g.rope == nullptr) return false;
  const PhysicsBody* anchor = g.rope->GetAnchorBody();
  if (anchor == nullptr) return false;
  const Vector3 s = ProbeRopeStart(player, g.rope);
  Vector3 c = Sub(anchor->position, s);
  Vector3 e = ProbeFlat(c);
  e.NormalizeOrZero();
  if (ProbeNearZero(c)) {
    c = ProbeFlat(FacingDirection(player));
    c.NormalizeXYOrZero();
    e = c;
  }

  float reach = ProbeDistanceXY(ReachBonePoint(player), player.instance->position);
  if (reach < kSmallestReach) reach = kDefaultReach;
  reach += kReachMargin;

  SimpleRayHit hit;
  if (!ProbeWallRay(player, s, AddScaled(s, d, kReachScale * reach), &hit) || IsSurfaceFlagged(hit.hit)) return false;
  if (!IsSteepWall(hit.hit.normal)) return false;
  Vector3 n = ProbeFlat(hit.hit.normal);
  if (ProbeNearZero(n)) return false;
  n.NormalizeOrZero();
  // With the anchor on the wall's open side, the rope holds her off the wall by its reach
  // along the normal, so the wall must be that much nearer.
  if (Dot3(n, e) > 0.0f) reach -= std::fabs(Dot3(c, n));
  if (!(ProbeDistanceXY(s, hit.hit.point) < reach)) return false;
  slot->point = hit.hit.point;
  slot->direction = n;
  slot->valid = 1;
  slot->missCount = 0;
  return true;
}

bool FindSwingWall(GrappleTargetSlot* slot, Player& player) {
  const GrappleLinks g = FindGrappleOf(player.instance);
  if (g.item == nullptr) return false;
  slot->valid = 0;
  slot->missCount = 0;
  const PhysicsBody* anchor = g.rope != nullptr ? g.rope->GetAnchorBody() : nullptr;
  if (anchor == nullptr) return false;
  const Vector3 s = ProbeRopeStart(player, g.rope);
  const Vector3& a = anchor->position;
  const float length = Sub(a, s).Length();
  const Vector3 bottom = {a.x, a.y, a.z - length, 0.0f};

  SimpleRayHit hit;
  bool taken = false;
  // Along the rope's line to the arc's bottom first: an unflagged wall there must be steep.
  if (ProbeDistanceXY(a, s) > 0.0f && ProbeWallRay(player, s, bottom, &hit) && !IsSurfaceFlagged(hit.hit)) {
    if (!IsSteepWall(hit.hit.normal)) return false;
    taken = true;
  }
  Vector3 d = FacingDirection(player);
  for (int tries = 0; !taken && tries < kSwingProbeTries; ++tries) {
    taken = ProbeWallRay(player, bottom, AddScaled(bottom, d, kSwingProbeLength), &hit) && !IsSurfaceFlagged(hit.hit) &&
            IsSteepWall(hit.hit.normal) && IsNearAlongLine(bottom, hit.hit.point, hit.hit.normal);
    d = RotateVectorAboutZ(d, kProbeQuarterTurn);
  }
  if (!taken) return false;
  Vector3 n = ProbeFlat(hit.hit.normal);
  if (ProbeNearZero(n)) return false;
  n.Normalize();
  slot->point = hit.hit.point;
  slot->direction = n;
  ++slot->missCount;
  slot->valid = 1;
  return true;
}

void HangFromRope(Player& player, PlayerActivityData& data) {
  const GrappleLinks g = FindGrappleOf(player.instance);
  if (g.item == nullptr || g.rope == nullptr || g.rope->userBody == nullptr || g.rope->rappelBody == nullptr) return;
  Instance& instance = *player.instance;
  const float h = instance.position.z - BoneOnePoint(player).z;
  const Vector3& user = g.rope->userBody->position;
  const Vector3 move = {user.x - instance.position.x, user.y - instance.position.y, user.z + h - instance.position.z,
                        0.0f};
  player.AddSourceVector(move, kGrappleTurnSource);
  player.MoveBy(move, kGrappleTurnSource);

  const GrappleTargetSlot& first = data.ledge.grapple[0];
  const GrappleTargetSlot& third = data.ledge.grapple[2];
  if (first.valid == 0 && third.valid == 0) return;
  bool againstSwing = false;
  player.GetStateControlBool(kEntryFaceAgainstSwing, &againstSwing, kProbeAnyController);
  Vector3 f = ProbeFlat(data.grapple.velocity);
  if (againstSwing && !ProbeNearZero(f)) {
    f = Negate(f);
    f.NormalizeOrZero();
  } else {
    f = first.valid != 0 ? first.direction : third.direction;
  }

  // Row 1 is her backward axis: F there makes her face -F, into the wall.
  Matrix target;
  target.SetIdentity();
  target.SetAxes(Cross(f, kProbeUp), f, kProbeUp);
  Matrix current;
  current.FromEuler(instance.rotation);
  const Euler want = ProbeInverseAngles(target);
  Euler turned = ProbeInverseAngles(current);
  const float step = FrameStep();
  float* angles[3] = {&turned.x, &turned.y, &turned.z};
  const float goals[3] = {want.x, want.y, want.z};
  const float steps[3] = {kTiltStep * step, kTiltStep * step, kHeadingStep * step};
  for (int i = 0; i < 3; ++i) {
    TurnAngleTowards(angles[i], WrapAngleTwoPi(goals[i]), steps[i]);
    *angles[i] = WrapAngleTwoPi(*angles[i]);
  }
  // The transpose of an order-21 rotation is the default-order rotation of the negated
  // angles, so her new rotation's angles are the turned inverse angles negated.
  const Euler next = {WrapAngleTwoPi(-turned.x), WrapAngleTwoPi(-turned.y), WrapAngleTwoPi(-turned.z),
                      kEulerOrderDefault};
  const Euler& now = instance.rotation;
  player.RotateBy({next.x - now.x, next.y - now.y, next.z - now.z, kEulerOrderDefault}, kGrappleTurnSource);
  g.rope->userHeading = WrapAngleTwoPi(next.z + kPi);
}

const Vector3& GetAimPoint(Player& player, Vector3* out) {
  *out = {};
  const GrappleLinks g = FindGrappleOf(player.instance);
  if (g.item == nullptr) return *out;
  if (const PhysicsBody* anchor = g.rope != nullptr ? g.rope->GetAnchorBody() : nullptr) {
    *out = anchor->position;
    return *out;
  }
  if (PlayerCombat* combat = player.combat.get()) {
    if ((combat->flags & PlayerCombat::kAimTargetMode) != 0) {
      *out = combat->aimTarget.aimPoint;
      return *out;
    }
    if (const Instance* target = combat->CombatTarget()) {
      *out = target->position;
      return *out;
    }
  }
  // 1000 units ahead of her body: along minus row 1 of the bone's matrix (her own rotation
  // without the bone).
  const TransformComponent* transform = TransformComponent::Of(player.instance);
  Matrix frame;
  if (transform != nullptr && transform->current != nullptr &&
      static_cast<uint32_t>(kProbeBoneOne) < transform->matrixCount) {
    frame = transform->current[kProbeBoneOne];
  } else {
    frame.FromEuler(player.instance->rotation);
  }
  const Vector3 backward = {frame.m[1][0], frame.m[1][1], frame.m[1][2], 0.0f};
  *out = AddScaled(BoneOnePoint(player), backward, -kAimAhead);
  return *out;
}

}  // namespace Grapple
}  // namespace zyn
