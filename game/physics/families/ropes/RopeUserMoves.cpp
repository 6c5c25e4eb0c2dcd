/*
 * Measures the rope's lean, holds the user's body to a plane, and pulls the anchor towards the
 * player's end. The plane has a life cycle in the rope's own fields: creating it releases any
 * earlier one and makes userBody the playerBody, and releasing it removes the body from its world
 * and takes that assignment back.
 */
#include "game/physics/families/ropes/RopeUserMoves.h"

#include <cmath>

#include "engine/core/math/Scalar.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsMath.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/physics/families/ropes/GrappleRope.h"
#include "game/physics/families/ropes/RopeBodies.h"
#include "game/physics/families/ropes/RopeTuning.h"

namespace zyn {

namespace rope_user_moves {

constexpr Vector3 kUp = {0.0f, 0.0f, 1.0f, 0.0f};

}  // namespace rope_user_moves

// Gives the angle in radians between up and the line from userBody to the anchor. A zero direction
// gives an unsigned angle from 0 to pi, any other a signed one: for direction (0, 1, 0) the side
// axis is +x, so a rope along (1, 0, 1) gives about 0.785. Returns 0 when either body is missing.
float GrappleRope::SideOf(const Vector3& direction) const {
  const PhysicsBody* anchor = GetAnchorBody();
  if (userBody == nullptr || anchor == nullptr) return 0.0f;
  Vector3 r = phys::Sub(anchor->position, userBody->position);
  Vector3 n = direction;
  n.w = 0.0f;
  n.NormalizeOrZero();
  if (n.IsZero()) {
    r.NormalizeOrZero();
    return r.IsZero() ? 0.0f : SafeAcos(Dot3(r, rope_user_moves::kUp));
  }
  // The rope within the plane across n, measured from up toward n x up.
  const Vector3 inPlane = phys::MulAdd(r, n, -Dot3(r, n));
  Vector3 side = Cross(n, rope_user_moves::kUp);
  // For a vertical n the cross product is zero and stays so; the projected rope then has no up
  // part either, and the result is 0.
  side.NormalizeOrZero();
  const float up = Dot3(inPlane, rope_user_moves::kUp);
  const float across = Dot3(inPlane, side);
  if (up == 0.0f && across == 0.0f) return 0.0f;
  return std::atan2(across, up);
}

void GrappleRope::CreatePlaneConstraint(const Vector3& point, const Vector3& normal) {
  ReleasePlaneConstraint();
  if (userBody == nullptr) return;
  // Read after the release, which may itself have cleared playerBody. userBody is put in place
  // before the constraint is built from this rope, and the held value returns if that fails.
  PhysicsBody* held = playerBody;
  playerBody = userBody;
  if (!CreatePlanarConstraintBody(*this, point, normal)) playerBody = held;
}

void GrappleRope::OrientPlaneConstraint(const Vector3& point, const Vector3& facing) {
  PlacePlanarConstraint(*this, point, facing);
}

void GrappleRope::ReleasePlaneConstraint() {
  if (planarBody == nullptr) return;
  if (PhysicsWorld* world = planarBody->world) world->RemoveBody(planarBody);
  planarBody = nullptr;
  planarJoint = nullptr;
  // A playerBody that is no longer userBody belongs to someone else's assignment and is kept.
  if (playerBody == userBody) playerBody = nullptr;
}

// Although const, this can clear the shared target, so a second call in the same frame may return
// 0.
float GrappleRope::GetPendingLengthChange(float frameTime) const { return RopeLengthToTarget(this, frameTime); }

namespace Grapple {

bool PullAlongRope(GrappleRope& rope, float force, PhysicsBody* second) {
  PhysicsBody* anchor = rope.anchorBody;
  if (anchor == nullptr) return false;
  const RopeNode* last = rope.usedNodes;
  while (last != nullptr && last->next != nullptr) last = last->next;
  Vector3 toward;
  if (last != nullptr) {
    toward = last->point;
  } else if (const Instance* holder = GetInstance(rope.holder)) {
    toward = holder->position;
  } else {
    return false;
  }
  Vector3 d = phys::Sub(toward, anchor->position);
  d.NormalizeOrZero();
  if (d.IsZero()) return false;
  anchor->AddForce(phys::Scale(d, force));
  // Uses the anchor's direction reversed, not one worked out from the second body's position, so
  // the two forces cancel exactly.
  if (second != nullptr) second->AddForce(phys::Scale(d, -force));
  return true;
}

}  // namespace Grapple
}  // namespace zyn
