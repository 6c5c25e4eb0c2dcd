#pragma once
// The grapple rope's wrap nodes and lengths: the node pool with its used and free lists, the
// player's end (a user body standing for the player, a rappel body it hangs from, the distance
// joint between them), the wrapped and total lengths with the clamp between the tuning's
// minimum and maximum, adding a wrap node and the per-frame wrap maintenance.
//
//   zyn::InitRopeNodes(rope, count);
//   zyn::AddWrapNode(rope, corner, wrapped, nullptr);        // at the head
//   zyn::UpdateRopeLength(rope, player, anchored, playerDefaults, frameTime, nowMs);
//   zyn::FreeRopeNodes(rope);

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"
#include "game/physics/families/ropes/GrappleRope.h"
#include "game/physics/families/ropes/RopeTuning.h"

namespace zyn {

class Instance;

inline constexpr EventId kGrappleMaxLengthEvent = MakeEventId("evGrappleMaxLength");
/// The codes of "evGrappleRelease" the wrap maintenance sends: the rope cannot wrap, no node left.
inline constexpr uintptr_t kReleaseNoWrap = 9;
inline constexpr uintptr_t kReleaseNoNode = 2;
/// A wrap point closer than this to a node of the rope adds nothing.
inline constexpr float kWrapNodeSpacing = 5.0f;

/// Gives the rope a pool of `count` empty nodes, all free (an old pool is freed first).
void InitRopeNodes(GrappleRope& rope, uint32_t count);
/// Releases every node and frees the pool.
void FreeRopeNodes(GrappleRope& rope);
/// Clears the node's joint owner word and destroys its shape and body; zeroes the node.
void ReleaseRopeNode(RopeNode& node);
/// Releases every used node into the free list (each joint's owner word cleared); the
/// wrapped length becomes 0.
void ReleaseAllRopeNodes(GrappleRope& rope);
/// Moves the rope's points (its used nodes' wrap points, start, end and anchor points) by the
/// world's origin shift; the bodies move with the physics world.
void ShiftRopeOrigin(GrappleRope& rope, const Vector3& delta);
/// The first used node's body, else the anchor body.
PhysicsBody* RopeEndBody(const GrappleRope& rope);
/// The polyline length from the anchor through the used nodes (0 without an anchor body).
float RopeWrappedLength(const GrappleRope& rope);

/// The user body: a sphere of radius 30 standing for the player, placed at the position.
struct UserBodyParams {
  float mass;
  float linearDamping;
  float angularDamping;
};
PhysicsBody* CreateRopeUserBody(GrappleRope& rope, const Vector3& position, const Vector3& facing,
                                const UserBodyParams& params);
void ReleaseRopeUserBody(GrappleRope& rope);
/// The rappel body, jointed to the world at the position.
PhysicsBody* CreateRappelBody(GrappleRope& rope, const Vector3& position);
void ReleaseRappelBody(GrappleRope& rope);
/// Moves the rappel body to the position (identity orientation) when it is at least 1 unit
/// away, keeping where it was as the rope's last rappel position.
void MoveRappelBody(GrappleRope& rope, const Vector3& position);
/// The distance joint between the rappel body (at `anchor`) and the user body.
bool JoinRappelToUser(GrappleRope& rope, const Vector3& anchor);

/// Takes the node out of the used list into the free list (rebuilding the player's end when it
/// was the first) and recomputes the wrapped length.
void RemoveRopeNode(GrappleRope& rope, RopeNode& node);
/// Adds a wrap node at the point on the instance after `after` (null: at the head); false for
/// the rope's own owner or when no node is free.
bool AddWrapNode(GrappleRope& rope, const Vector3& point, Instance* instance, RopeNode* after);

/// One frame of the rope's length: the free length follows the wrapped one and the reeling,
/// clamped between the tuning's minimum and maximum; beyond the maximum the user is told
/// "evGrappleMaxLength" (every frame it stays there).
void UpdateRopeLength(GrappleRope& rope, Instance& user, Instance* anchored, const RopeTuning& defaults,
                      float frameTime, uint32_t nowMs);

/// The tests of the rope's physics objects the wrap maintenance asks.
class RopeWrapTests {
 public:
  virtual ~RopeWrapTests() = default;
  /// Whether the rope has let go of the node (the segment from start to end no longer bends there).
  virtual bool Released(const GrappleRope& rope, const RopeNode& node, const Vector3& start, const Vector3& end) = 0;
  /// Whether the segment passes through the world: -1 it cannot wrap, 0 it is clear, 1 it wraps
  /// at `point` on `instance`.
  virtual int32_t Wrap(const GrappleRope& rope, const Vector3& from, const Vector3& to, Vector3& point,
                       Instance*& instance) = 0;
  /// Whether the holder cannot see the rope's start.
  virtual bool StartHidden(Instance& holder, const Vector3& start) = 0;
};
/// The least tests: nothing is released, nothing wraps, the start is in sight.
ServiceSlot<RopeWrapTests>& RopeWrapTestsSlot();

/// The per-frame wrap maintenance: marks released nodes, then adds wraps from the last node
/// back to the start where the straight rope would pass through the world.
void UpdateRopeWraps(GrappleRope& rope);

}  // namespace zyn
