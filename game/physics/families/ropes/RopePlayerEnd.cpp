// The player's end of the grapple rope as her grapple activities attach and detach it: the
// user body that stands for her while she is pulled or swings, the rappel body she hangs
// from, and the distance joint that holds the user body to the rope.
#include "engine/core/math/Matrix.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/physics/families/ropes/GrappleRope.h"
#include "game/physics/families/ropes/RopeNodes.h"
#include "game/physics/multibody/MultibodySystem.h"

namespace zyn {

namespace rope_player_end {

// The user body the activities make: the rappel body's mass and the rope bodies' damping
// (her object data names no body of its own).
constexpr UserBodyParams kUserBody = {55.0f, 0.02f, 0.02f};

// Her position plus the offset turned into the world by her rotation.
Vector3 PointAt(const Instance& player, const Vector3& offset) {
  Matrix m;
  m.FromEuler(player.rotation);
  Vector3 at = TransformVector({offset.x, offset.y, offset.z, 0.0f}, m);
  at += player.position;
  at.w = 0.0f;
  return at;
}

// Her forward: row 1 of her rotation, negated.
Vector3 ForwardOf(const Instance& player) {
  Matrix m;
  m.FromEuler(player.rotation);
  return {-m.m[1][0], -m.m[1][1], -m.m[1][2], 0.0f};
}

// A distance joint from the rope's end body to the user body, at their present distance.
bool JoinUserToEnd(GrappleRope& rope) {
  PhysicsWorld* world = GetMultibodyClient().World();
  PhysicsBody* end = RopeEndBody(rope);
  if (world == nullptr || end == nullptr || rope.userBody == nullptr) return false;
  PhysicsJoint* joint = world->AllocJoint();
  if (joint == nullptr) return false;
  Vector3 d = rope.userBody->position;
  d.SubAssign(end->position);
  joint->SetupRope(end, rope.userBody, end->position, rope.userBody->position, d.Length());
  joint->flags &= ~PhysicsJoint::kKeepColliding;
  joint->user = &rope.ownerRecord;
  rope.ropeJoint = joint;
  return true;
}

}  // namespace rope_player_end

bool GrappleRope::AttachUserBody(Instance& player, const Vector3& offset) {
  if (GetInstance(attached) == nullptr) return false;
  if (userBody != nullptr) ReleaseRopeUserBody(*this);
  const Vector3 at = rope_player_end::PointAt(player, offset);
  if (CreateRopeUserBody(*this, at, rope_player_end::ForwardOf(player), rope_player_end::kUserBody) == nullptr)
    return false;
  if (rappelBody != nullptr) return JoinRappelToUser(*this, rappelBody->position);
  rope_player_end::JoinUserToEnd(*this);
  return true;
}

bool GrappleRope::AttachRappelBody(Instance& player, const Vector3& offset) {
  if (rappelBody != nullptr) ReleaseRappelBody(*this);
  const Vector3 at = rope_player_end::PointAt(player, offset);
  if (CreateRappelBody(*this, at) == nullptr) return false;
  if (userBody != nullptr) JoinRappelToUser(*this, at);
  return true;
}

// The held plane holds the user body: it goes first, so nothing keeps the body after it.
void GrappleRope::DetachUserBody() {
  ReleasePlaneConstraint();
  ReleaseRopeUserBody(*this);
}

void GrappleRope::DetachSecondBody() { ReleaseRappelBody(*this); }

void GrappleRope::DetachAndReset() {
  ReleasePlaneConstraint();
  ReleaseRopeUserBody(*this);
  ReleaseRappelBody(*this);
  reelSpeed = 0.0f;
  reelCompanion = 0.0f;
  userHeading = 0.0f;
  rappelLastPosition = {};
}

}  // namespace zyn
