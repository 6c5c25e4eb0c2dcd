/*
 * Makes and undoes the rope's hold on an instance through its anchor body. Attaching and stopping
 * both begin with the same release, which leaves the flag bits alone; those two routines set them
 * for their own outcome.
 */
#include "game/physics/families/ropes/GrappleHook.h"

#include "engine/instance/Instance.h"
#include "engine/physics/PhysicsJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/physics/families/ropes/GrappleRope.h"
#include "game/physics/families/ropes/RopeBodies.h"
#include "game/physics/families/ropes/RopeNodes.h"
#include "game/physics/multibody/MultibodySystem.h"

namespace zyn {

bool GrappleHookAttach(GrappleRope& rope, Instance& instance, const Vector3& point, const Vector3& facing) {
  // Must run before the new body is made: the release nulls the anchor pointers and would drop the
  // new ones.
  GrappleHookRelease(rope);
  if (!CreateRopeAnchorBody(rope, &instance, point, facing)) return false;
  rope.attached = instance.handle;
  rope.flags = (rope.flags | GrappleRope::kHooked) & ~GrappleRope::kReleased;
  return true;
}

void GrappleHookRelease(GrappleRope& rope) {
  if (rope.anchorBody != nullptr) {
    // The joint goes with the body; its owner word is cleared first so nothing calls back.
    if (rope.anchorJoint != nullptr) rope.anchorJoint->user = nullptr;
    if (PhysicsWorld* world = GetMultibodyClient().World()) world->RemoveBody(rope.anchorBody);
  }
  // Cleared even when there is no world, so a second release finds no body to remove.
  rope.anchorBody = nullptr;
  rope.anchorJoint = nullptr;
  rope.attached = {0, 0};
}

void StopGrappleRope(GrappleRope& rope) {
  GrappleHookRelease(rope);
  ReleaseAllRopeNodes(rope);
  ReleaseRappelBody(rope);
  ReleaseRopeUserBody(rope);
  rope.flags = (rope.flags & ~GrappleRope::kHooked) | GrappleRope::kReleased;
}

}  // namespace zyn
