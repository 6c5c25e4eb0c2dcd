#pragma once
// The grapple rope once it has hooked in: the anchor body jointed to what it hooked, the bends
// where the rope wraps around corners, and the planar body some traversal moves keep the
// player in. The projectile component keeps the record and its bend list; the rope routines
// (RopeBodies.h, RopeBends.h, RopeSwing.h) read and write it.
//
//   zyn::GrappleRope rope;
//   rope.shot = hook->handle;  rope.holder = player->handle;
//   zyn::SetRopeOwnerRecords(rope);
//   zyn::CreateRopeAnchorBody(rope, hooked, hitPoint, direction);

#include <cstdint>

#include "engine/core/events/EventId.h"
#include "engine/core/events/EventManager.h"
#include "engine/core/math/Vector.h"
#include "engine/physics/shapes/ShapeUserRecord.h"

namespace zyn {

class Instance;
class PhysicsBody;
class PhysicsJoint;

inline constexpr EventId kGrappleReleaseEvent = MakeEventId("evGrappleRelease");

/// One corner the rope wraps around.
struct RopeBend {
  /// Bits of flags: the bend sits on a corner found this update; the bend is to be removed.
  static constexpr uint32_t kActive = 0x1;
  static constexpr uint32_t kRemove = 0x2;

  uint32_t flags = 0;
  int32_t counter = 0;                 ///< updates since the corner was last found
  PhysicsBody* body = nullptr;
  PhysicsJoint* joint = nullptr;       ///< welds the body to the wrapped instance or the world
  InstanceHandle wrapped = {0, 0};     ///< {0, 0}: the world
  Vector3 point = {};
  Vector3 direction = {};
  Vector3 normal = {};                 ///< the corner's normal when last found
};

class PhysicsShape;

/// A wrap node of a grapple rope: a point the rope bends around, with its body, joint and
/// shape; a node is in the rope's used list (from the anchor outward) or its free list.
struct RopeNode {
  /// Bit of flags: the rope no longer touches the node (set by the wrap maintenance).
  static constexpr uint32_t kReleased = 0x2;
  static constexpr uint32_t kDataWords = 10;

  uint32_t flags = 0;
  uint32_t count = 0;
  PhysicsBody* body = nullptr;
  PhysicsJoint* joint = nullptr;
  PhysicsShape* shape = nullptr;
  uint32_t data[kDataWords] = {};
  InstanceHandle wrapped = {0, 0};  ///< the instance the node sits on; {0, 0}: the world
  Vector3 point = {};               ///< the wrap point
  RopeNode* previous = nullptr;
  RopeNode* next = nullptr;
};

struct GrappleRope {
  /// Bits of flags: the hook holds; the rope was let go.
  static constexpr uint32_t kHooked = 0x1;
  static constexpr uint32_t kReleased = 0x2;

  uint32_t flags = 0;
  InstanceHandle attached = {0, 0};  ///< the instance the rope pulls, {0, 0} for none
  InstanceHandle shot = {0, 0};    ///< the rope's projectile
  InstanceHandle holder = {0, 0};  ///< the character holding the rope
  /// Shape owner and joint user of the anchor and bends (names the holder) and of the planar
  /// body (names the shot).
  ShapeUserRecord ownerRecord = {};
  ShapeUserRecord shotRecord = {};
  PhysicsBody* anchorBody = nullptr;
  PhysicsJoint* anchorJoint = nullptr;
  PhysicsBody* planarBody = nullptr;
  PhysicsJoint* planarJoint = nullptr;
  PhysicsBody* playerBody = nullptr;  ///< the player's body the planar joint holds, or null
  PhysicsBody* farBody = nullptr;     ///< the rope's far end body, or null
  PhysicsJoint* carriedJoint = nullptr;  ///< welds a carried object to the far body, or null
  InstanceHandle hooked = {0, 0};
  Vector3 hookedDirection = {};       ///< the hook's direction in the hooked body's frame
  Vector3 anchorPoint = {};           ///< where the holder's end of the rope swings from
  Vector3 start = {};                 ///< the rope's first point beyond the holder
  float swingAngle = 0.0f;
  float swingSpeed = 0.0f;

  // The player's end: the user body standing for the player, the rappel body it hangs from
  // and the distance joint between them; the wrap nodes and the lengths.
  PhysicsShape* userShape = nullptr;
  PhysicsBody* userBody = nullptr;
  PhysicsJoint* ropeJoint = nullptr;
  PhysicsShape* rappelShape = nullptr;
  PhysicsBody* rappelBody = nullptr;
  PhysicsJoint* rappelJoint = nullptr;
  Vector3 rappelLastPosition = {};  ///< where the rappel body was before its last move
  float userHeading = 0.0f;
  uint32_t reelStartTime = 0;   ///< game ms after which reeling shortens the rope
  RopeNode* usedNodes = nullptr;
  RopeNode* freeNodes = nullptr;
  RopeNode* pool = nullptr;     ///< owned, poolCount nodes
  uint32_t poolCount = 0;
  float reelSpeed = 0.0f;       ///< units per 30 Hz frame
  float totalLength = 0.0f;     ///< free length + wrapped length
  float previousTotalLength = 0.0f;
  float wrappedLength = 0.0f;
  uint8_t reelInput[2] = {};    ///< rope up, rope down
  Vector3 endPoint = {};        ///< the rope's end towards the holder
  Vector3 lastStart = {};
  Vector3 lastEnd = {};
  InstanceHandle endInstance = {0, 0};  ///< the instance at the rope's end; its linked instance holds it

  // The grapple's hold: where it stuck, how far from the character, its pull and when.
  Vector3 attachPoint = {};     ///< the character's hand when the hook stuck
  float hookDistance = 0.0f;    ///< from the stuck point to the character
  float pull = 0.0f;            ///< the tuning's pull value (D)
  uint32_t stuckMs = 0;         ///< game ms when it stuck
  int16_t handSegment = -1;     ///< the character's segment the rope leaves from
  uint8_t handFlags[2] = {};    ///< the holder's animation holds the rope in the first, second hand

  // What the player's grapple handlers read and reset: when the rope last changed and the
  // value that goes with the reel speed.
  uint32_t changeMs = 0;        ///< game ms of the rope's last change
  float reelCompanion = 0.0f;

  // What the grapple item's launch leaves on the rope: the line is out, with the item's three
  // rope values; and the reel's turn.
  uint8_t launched = 0;
  int32_t ropeValues[3] = {};
  float reelAngle = 0.0f;       ///< radians in [0, 2 pi), turned back by the reel speed

  /// The holder's instance while it lives, else null.
  Instance* GetOwnerInstance() const;
  void SetEndPoint(const Vector3& point) { endPoint = point; }
  /// One frame of the line while its holder lives: the simulation's step and its nodes, the
  /// end moved to the first node's point (the anchor point without nodes), the reel turned by
  /// its speed. False, with nothing done, when the holder is gone.
  bool Update(float frameTime);
  /// The body the rope hangs from: its first wrap node's, else the anchor body; null when the
  /// rope has neither.
  PhysicsBody* GetAnchorBody() const {
    return usedNodes != nullptr && usedNodes->body != nullptr ? usedNodes->body : anchorBody;
  }

  // The player's end as her grapple activities make and remove it (RopePlayerEnd.cpp); the
  // offset is in her frame from her position.
  /// A user body at her, joined to the rappel body or else to the rope's end body; only while
  /// the rope is attached to a live instance. False when nothing was made.
  bool AttachUserBody(Instance& player, const Vector3& offset);
  /// A rappel body at her, joined to the user body when there is one. False when none was made.
  bool AttachRappelBody(Instance& player, const Vector3& offset);
  /// Removes the user body with its joint; the rappel body with its joints.
  void DetachUserBody();
  void DetachSecondBody();
  /// Removes both bodies and leaves the player's end as a fresh rope has it (no reel).
  void DetachAndReset();

  // What the player's swing activities measure and hold on the rope (RopeUserMoves.cpp).
  /// The signed angle (radians) of the rope from the user body up to the anchor body against
  /// the vertical, in the plane across `direction`: positive toward direction x up, the side
  /// RopeSideOf calls positive. A zero direction gives the unsigned angle from straight up. 0
  /// without both bodies or for a rope of no length.
  float SideOf(const Vector3& direction) const;
  /// Holds the user body in the plane through `point` across `normal` with the planar body (a
  /// plane held before is let go first). Nothing without a user body or a world with room.
  void CreatePlaneConstraint(const Vector3& point, const Vector3& normal);
  /// Moves and turns the held plane to the point and the normal `facing`; nothing without one.
  void OrientPlaneConstraint(const Vector3& point, const Vector3& facing);
  /// Lets the held plane go (its joint goes with its body).
  void ReleasePlaneConstraint();
  /// The length change still asked for by a scripted target length (target - length); 0
  /// without a target. A target reached within this frame's step is cleared.
  float GetPendingLengthChange(float frameTime) const;
};

/// Points the two owner records at the holder's and the shot's instances (null when gone).
void SetRopeOwnerRecords(GrappleRope& rope);
/// The side of the rope a direction points to: the vertical component of (anchor point - the
/// user body's position, or the rope's end point without one) x direction; positive to the left.
float RopeSideOf(const GrappleRope& rope, const Vector3& direction);

}  // namespace zyn
