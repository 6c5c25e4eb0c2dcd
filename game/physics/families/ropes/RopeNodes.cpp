/*
 * Keeps a rope's wrap points in a pool of nodes that move between a free list and a used list,
 * which runs from rope.start to rope.endPoint. UpdateRopeWraps asks the RopeWrapTests service
 * where the rope meets something and inserts nodes through AddWrapNode. UpdateRopeLength measures
 * the wrapped part and gives the rope joint the length that is left. That joint links the rappel
 * body to the user body, so adding or removing the head node rebuilds the rappel body at the new
 * place. Both also refresh wrappedLength, so that UpdateRopeLength counts just the movement since
 * then as a change.
 */
#include "game/physics/families/ropes/RopeNodes.h"

#include "engine/core/math/Angles.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsJoint.h"
#include "engine/physics/PhysicsMath.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/shapes/PhysicsShape.h"
#include "engine/physics/solver/MassProperties.h"
#include "game/physics/multibody/MultibodySystem.h"

namespace zyn {

namespace rope_nodes {

constexpr float kUserRadius = 30.0f;
constexpr float kRappelShapeRadius = 1.25f;
// Mass properties are computed for a slightly larger sphere than the 1.25 one that collides.
constexpr float kRappelMassRadius = 1.5f;
constexpr float kRappelMass = 55.0f;
constexpr float kRappelDamping = 0.02f;
constexpr float kFramesPerSecond = 30.0f;
constexpr const char* kUserName = "[GrappleRope] User PhysicsBody";
constexpr const char* kRappelName = "[GrappleRope] Rappel PhysicsBody";
constexpr uint32_t kRopeJointLength = 4;  // the distance joint's length parameter
constexpr uint32_t kQueryTuningRecord = 395;
constexpr float kRappelMoveThreshold = 1.0f;

PhysicsWorld* World() { return GetMultibodyClient().World(); }

Vector3 BodyPoint(const PhysicsBody* body, const Vector3& fallback) { return body != nullptr ? body->position : fallback; }

float Distance(const Vector3& a, const Vector3& b) {
  Vector3 d = a;
  d.SubAssign(b);
  return d.Length();
}

// Works on either list, but the head passed must be that of the list holding the node, or the head
// would go on pointing at it. Both links end up null, ready for the next list.
void Unlink(RopeNode*& head, RopeNode& node) {
  if (node.previous != nullptr) node.previous->next = node.next;
  if (node.next != nullptr) node.next->previous = node.previous;
  if (head == &node) head = node.next;
  node.previous = nullptr;
  node.next = nullptr;
}

// Overwrites both links, so a node in use has to go through Unlink first.
void PushFree(GrappleRope& rope, RopeNode& node) {
  node.next = rope.freeNodes;
  node.previous = nullptr;
  if (rope.freeNodes != nullptr) rope.freeNodes->previous = &node;
  rope.freeNodes = &node;
}

PhysicsBody* MakeSphereBody(PhysicsWorld& world, float shapeRadius, float massRadius, float mass, const char* name,
                            PhysicsShape*& shapeOut) {
  PhysicsShape* shape = world.AllocShape();
  if (shape == nullptr) return nullptr;
  shape->SetSphere(shapeRadius, Vector3{});
  PhysicsBody* body = world.AllocBody();
  if (body == nullptr) {
    world.FreeShape(shape);
    return nullptr;
  }
  body->AttachShape(shape);
  MassProperties properties;
  properties.SetSphere(mass, massRadius);
  body->SetMassProperties(properties);
  body->SetName(name);
  // Written on success alone; after a failure the caller's shape pointer is unchanged.
  shapeOut = shape;
  return body;
}

// The player's end goes to the point: a new rappel body there, joined to the user body.
void RebuildPlayerEnd(GrappleRope& rope, const Vector3& at) {
  // Released first because CreateRappelBody overwrites the rope's pointers. This also drops the
  // old rope joint; the new one gets its length from the distance between the point and the user
  // body.
  ReleaseRappelBody(rope);
  if (CreateRappelBody(rope, at) != nullptr && rope.userBody != nullptr) JoinRappelToUser(rope, at);
}

// The point towards the holder after the node, or the rope's end for the last node.
Vector3 NextPoint(const GrappleRope& rope, const RopeNode& node) {
  return node.next != nullptr ? node.next->point : rope.endPoint;
}

bool NearAnyNode(const GrappleRope& rope, const Vector3& point) {
  for (const RopeNode* node = rope.usedNodes; node != nullptr; node = node->next) {
    Vector3 d = node->point;
    d.SubAssign(point);
    // Compares squares to spare the root; a point exactly kWrapNodeSpacing away doesn't count as
    // near.
    if (d.LengthSquared() < kWrapNodeSpacing * kWrapNodeSpacing) return true;
  }
  return false;
}

RopeNode* LastNode(const GrappleRope& rope) {
  RopeNode* node = rope.usedNodes;
  while (node != nullptr && node->next != nullptr) node = node->next;
  return node;
}

// The fallback tests: no node is ever released, no stretch meets anything and the start is never
// hidden, so UpdateRopeWraps can run before real tests are supplied.
class NoWrapTests final : public RopeWrapTests {
 public:
  bool Released(const GrappleRope&, const RopeNode&, const Vector3&, const Vector3&) override { return false; }
  int32_t Wrap(const GrappleRope&, const Vector3&, const Vector3&, Vector3&, Instance*&) override { return 0; }
  bool StartHidden(Instance&, const Vector3&) override { return false; }
};

}  // namespace rope_nodes

const RopeTuningRecord* FindRopeTuningRecord(Instance* anchored) {
  // Starts with the instance itself and climbs its parents, so the nearest record wins. A null
  // instance gives null.
  for (Instance* at = anchored; at != nullptr; at = at->parent) {
    if (const auto* record = reinterpret_cast<const RopeTuningRecord*>(Instance::Query(at, rope_nodes::kQueryTuningRecord)))
      return record;
  }
  return nullptr;
}

void InitRopeNodes(GrappleRope& rope, uint32_t count) {
  // Gives up an earlier pool before a new one replaces it; with a count of 0 the rope is left
  // without nodes.
  FreeRopeNodes(rope);
  if (count == 0) return;
  rope.pool = new RopeNode[count];
  rope.poolCount = count;
  // Pushed from the back so that the first node handed out is pool[0]: for a count of 3 the order
  // is 2, 1, 0, and 0 ends up as the head.
  for (uint32_t i = count; i-- > 0;) rope_nodes::PushFree(rope, rope.pool[i]);
}

void FreeRopeNodes(GrappleRope& rope) {
  // Walks the whole pool instead of the lists, which covers used and free nodes alike; a free node
  // has nothing left to release. A second call finds a count of 0 and a null pool and does
  // nothing.
  for (uint32_t i = 0; i < rope.poolCount; ++i) ReleaseRopeNode(rope.pool[i]);
  delete[] rope.pool;
  rope.pool = nullptr;
  rope.poolCount = 0;
  rope.usedNodes = nullptr;
  rope.freeNodes = nullptr;
}

void ReleaseRopeNode(RopeNode& node) {
  // Cut off from its record before the body goes, so that code meeting the joint during removal
  // can't reach the rope through it.
  if (node.joint != nullptr) node.joint->user = nullptr;
  if (PhysicsWorld* world = rope_nodes::World()) {
    if (node.body != nullptr) {
      // A shape is freed by itself only when the node has no body; otherwise removing the body is
      // the whole release.
      world->RemoveBody(node.body);
    } else if (node.shape != nullptr) {
      world->FreeShape(node.shape);
    }
  }
  // The links, point and wrapped handle stay as they are: callers unlink the node themselves, and
  // AddWrapNode sets the other two anew.
  node.flags = 0;
  node.count = 0;
  node.body = nullptr;
  node.joint = nullptr;
  node.shape = nullptr;
  for (uint32_t& word : node.data) word = 0;
}

void ReleaseAllRopeNodes(GrappleRope& rope) {
  // Takes the head each time; Unlink moves the head on, which ends the loop. Unlike RemoveRopeNode
  // this leaves the rappel body where it is.
  while (RopeNode* node = rope.usedNodes) {
    ReleaseRopeNode(*node);
    rope_nodes::Unlink(rope.usedNodes, *node);
    rope_nodes::PushFree(rope, *node);
  }
  rope.wrappedLength = 0.0f;
}

void ShiftRopeOrigin(GrappleRope& rope, const Vector3& delta) {
  for (RopeNode* node = rope.usedNodes; node != nullptr; node = node->next) node->point += delta;
  // The points of the last update must move too, or the next UpdateRopeWraps would test a stretch
  // between two different origins. Bodies aren't touched here.
  for (Vector3* point : {&rope.start, &rope.endPoint, &rope.lastStart, &rope.lastEnd, &rope.anchorPoint}) *point += delta;
}

PhysicsBody* RopeEndBody(const GrappleRope& rope) {
  // Looks at the head node alone: if that has no body the answer is the anchor, even when later
  // nodes have one.
  return rope.usedNodes != nullptr && rope.usedNodes->body != nullptr ? rope.usedNodes->body : rope.anchorBody;
}

float RopeWrappedLength(const GrappleRope& rope) {
  if (rope.anchorBody == nullptr) return 0.0f;
  float length = 0.0f;
  // Sums the stretches from the anchor through the nodes in list order. Anchor (0, 0, 0) with
  // nodes at (3, 4, 0) and (3, 4, 10) gives 5 + 10 = 15. What lies beyond the last node isn't
  // counted, and an empty list gives 0.
  Vector3 from = rope.anchorBody->position;
  for (const RopeNode* node = rope.usedNodes; node != nullptr; node = node->next) {
    const Vector3 to = rope_nodes::BodyPoint(node->body, node->point);
    length += rope_nodes::Distance(from, to);
    from = to;
  }
  return length;
}

PhysicsBody* CreateRopeUserBody(GrappleRope& rope, const Vector3& position, const Vector3& facing,
                                const UserBodyParams& params) {
  PhysicsWorld* world = rope_nodes::World();
  if (world == nullptr) return nullptr;
  PhysicsBody* body = rope_nodes::MakeSphereBody(*world, rope_nodes::kUserRadius, rope_nodes::kUserRadius, params.mass,
                                                 rope_nodes::kUserName, rope.userShape);
  if (body == nullptr) return nullptr;
  body->SetLinearDamping(params.linearDamping);
  body->SetAngularDamping(params.angularDamping);
  body->owner = GetInstance(rope.holder);
  body->SetPosition(position);
  rope.userBody = body;
  // The height is dropped, so looking up or down doesn't alter the heading.
  rope.userHeading = HeadingOf(Vector3{facing.x, facing.y, 0.0f, 0.0f});
  return body;
}

void ReleaseRopeUserBody(GrappleRope& rope) {
  // The rope joint is attached to this body, so it is let go together with it.
  if (rope.ropeJoint != nullptr) rope.ropeJoint->user = nullptr;
  if (PhysicsWorld* world = rope_nodes::World()) world->RemoveBody(rope.userBody);
  rope.userBody = nullptr;
  rope.userShape = nullptr;
  rope.ropeJoint = nullptr;
}

PhysicsBody* CreateRappelBody(GrappleRope& rope, const Vector3& position) {
  PhysicsWorld* world = rope_nodes::World();
  if (world == nullptr) return nullptr;
  PhysicsBody* body = rope_nodes::MakeSphereBody(*world, rope_nodes::kRappelShapeRadius, rope_nodes::kRappelMassRadius,
                                                 rope_nodes::kRappelMass, rope_nodes::kRappelName, rope.rappelShape);
  if (body == nullptr) return nullptr;
  body->SetLinearDamping(rope_nodes::kRappelDamping);
  body->SetAngularDamping(rope_nodes::kRappelDamping);
  body->owner = GetInstance(rope.holder);
  body->SetPosition(position);
  rope.rappelBody = body;
  if (PhysicsJoint* joint = world->AllocJoint()) {
    // A null first body ties the rappel body to the world at its position. The body is kept and
    // returned even when no joint can be had.
    joint->SetAnchor(nullptr, body, position);
    joint->flags &= ~PhysicsJoint::kKeepColliding;
    joint->user = &rope.ownerRecord;
    rope.rappelJoint = joint;
  }
  return body;
}

void ReleaseRappelBody(GrappleRope& rope) {
  if (rope.rappelJoint != nullptr) rope.rappelJoint->user = nullptr;
  if (PhysicsWorld* world = rope_nodes::World()) world->RemoveBody(rope.rappelBody);
  rope.rappelBody = nullptr;
  rope.rappelShape = nullptr;
  rope.rappelJoint = nullptr;
  // This joint hangs from the rappel body too. With the pointer null, UpdateRopeLength measures
  // the straight distance until JoinRappelToUser makes a new joint.
  rope.ropeJoint = nullptr;
}

void MoveRappelBody(GrappleRope& rope, const Vector3& position) {
  PhysicsBody* body = rope.rappelBody;
  // Moves shorter than 1 unit are ignored.
  if (body == nullptr || rope_nodes::Distance(body->position, position) < rope_nodes::kRappelMoveThreshold) return;
  const Vector3 last = body->position;
  body->SetOrientation(phys::Identity());
  body->SetPosition(position);
  // A position that has become NaN or infinite still passes the distance test above, so the body
  // is moved back to a given place, but the bad value isn't recorded.
  if (last.IsFinite()) rope.rappelLastPosition = last;
}

bool JoinRappelToUser(GrappleRope& rope, const Vector3& anchor) {
  PhysicsWorld* world = rope_nodes::World();
  if (world == nullptr || rope.rappelBody == nullptr || rope.userBody == nullptr) return false;
  PhysicsJoint* joint = world->AllocJoint();
  if (joint == nullptr) return false;
  // The length starts as the present distance, so the rope is neither slack nor stretched when it
  // is joined.
  joint->SetupRope(rope.rappelBody, rope.userBody, anchor, rope.userBody->position,
                   rope_nodes::Distance(anchor, rope.userBody->position));
  joint->flags &= ~PhysicsJoint::kKeepColliding;
  joint->user = &rope.ownerRecord;
  rope.ropeJoint = joint;
  return true;
}

void RemoveRopeNode(GrappleRope& rope, RopeNode& node) {
  // Removing the head takes the player's end on to the next node, or to the anchor when there is
  // none. This must come before Unlink, which clears node.next. For a node further along, the
  // neighbours are simply linked to each other.
  if (node.previous == nullptr) {
    const Vector3 at = node.next != nullptr ? rope_nodes::BodyPoint(node.next->body, node.next->point)
                                            : rope_nodes::BodyPoint(rope.anchorBody, node.point);
    if (rope.rappelBody != nullptr) rope_nodes::RebuildPlayerEnd(rope, at);
  }
  ReleaseRopeNode(node);
  rope_nodes::Unlink(rope.usedNodes, node);
  rope_nodes::PushFree(rope, node);
  rope.wrappedLength = RopeWrappedLength(rope);
}

bool AddWrapNode(GrappleRope& rope, const Vector3& point, Instance* instance, RopeNode* after) {
  // The rope never wraps around its own holder.
  if (instance != nullptr && instance->handle == rope.holder) return false;
  RopeNode* node = rope.freeNodes;
  if (node == nullptr) return false;
  // Taken off the free list with both links null, which the head and empty-list cases below rely
  // on.
  rope_nodes::Unlink(rope.freeNodes, *node);
  node->point = point;
  node->wrapped = instance != nullptr ? instance->handle : InstanceHandle{0, 0};
  // A null `after` means a new head, so the player's end moves to the new point.
  if (after == nullptr && rope.rappelBody != nullptr) rope_nodes::RebuildPlayerEnd(rope, point);
  if (rope.usedNodes == nullptr) {
    rope.usedNodes = node;
  } else if (after != nullptr) {
    // Links the node between `after` and its follower: inserting N after A in A, B gives A, N, B.
    node->previous = after;
    node->next = after->next;
    if (after->next != nullptr) after->next->previous = node;
    after->next = node;
  } else {
    node->next = rope.usedNodes;
    rope.usedNodes->previous = node;
    rope.usedNodes = node;
  }
  rope.wrappedLength = RopeWrappedLength(rope);
  return true;
}

void UpdateRopeLength(GrappleRope& rope, Instance& user, Instance* anchored, const RopeTuning& defaults,
                      float frameTime, uint32_t nowMs) {
  const float wrapped = RopeWrappedLength(rope);
  // Length that leaves the wrapped part goes to the free part: with 100 wrapped before and 90 now,
  // the change is 10 and the joint grows by 10, so the total stays the same.
  const float change = rope.wrappedLength - wrapped;
  rope.wrappedLength = wrapped;
  const RopeTuning tuning = GetRopeTuning(defaults, anchored != nullptr ? FindRopeTuningRecord(anchored) : nullptr);
  float free = 0.0f;
  if (rope.ropeJoint != nullptr) {
    free = rope.ropeJoint->jointParams[rope_nodes::kRopeJointLength] + change;
    // Reeling starts once reelStartTime has passed; a speed of 30 over a frame time of 0.1 takes
    // off 3.
    if (nowMs > rope.reelStartTime) free -= rope.reelSpeed * frameTime;
    if (wrapped + free > tuning.maximum) {
      Instance::SendMessage(&user, kGrappleMaxLengthEvent, nullptr);
      // With a maximum of 500, 90 wrapped and 420 free, the user gets the message and the free
      // part is cut to 410.
      free = tuning.maximum - wrapped;
    } else if (wrapped + free < tuning.minimum) {
      free = tuning.minimum - wrapped;
    }
    // When the wrapped part alone reaches the maximum, nothing positive is left and the joint
    // keeps its old length: 520 wrapped of 500 gives -20 here, and a total of 500.
    if (free > 0.0f) rope.ropeJoint->SetLength(free);
  } else {
    const PhysicsBody* end = RopeEndBody(rope);
    free = end != nullptr ? rope_nodes::Distance(end->position, user.position) : 0.0f;
    // Without a joint there is no length to set, so going over the maximum is just reported and
    // the total may exceed it.
    if (wrapped + free > tuning.maximum) Instance::SendMessage(&user, kGrappleMaxLengthEvent, nullptr);
  }
  rope.previousTotalLength = rope.totalLength;
  rope.totalLength = free + wrapped;
}

ServiceSlot<RopeWrapTests>& RopeWrapTestsSlot() {
  // Declared before the slot that is given it: function statics are destroyed in reverse order, so
  // the fallback outlasts the slot.
  static rope_nodes::NoWrapTests least;
  static ServiceSlot<RopeWrapTests> slot(least);
  return slot;
}

void UpdateRopeWraps(GrappleRope& rope) {
  if (GetInstance(rope.hooked) == nullptr) return;
  Instance* end = GetInstance(rope.endInstance);
  Instance* holder = end != nullptr ? end->parent : nullptr;
  RopeWrapTests& tests = RopeWrapTestsSlot().Get();
  Vector3 start = rope.start;
  for (RopeNode* node = rope.usedNodes; node != nullptr; node = node->next) {
    if (tests.Released(rope, *node, start, rope_nodes::NextPoint(rope, *node))) {
      // The node is only marked here and stays in the list. `start` doesn't advance past it, so
      // the next node is tested as if this one were already gone.
      node->flags |= RopeNode::kReleased;
    } else {
      start = node->point;
    }
  }
  // Leaves before lastStart and lastEnd are stored, so they keep the values of the last full walk.
  if (holder != nullptr && tests.StartHidden(*holder, rope.start)) return;
  RopeNode* node = rope_nodes::LastNode(rope);
  while (true) {
    // Goes backwards through the stretches. With nodes A and B these are B to the end, A to B, and
    // finally, with a null node, lastStart to A.
    const Vector3 from = node != nullptr ? node->point : rope.lastStart;
    const Vector3 to = node != nullptr           ? rope_nodes::NextPoint(rope, *node)
                       : rope.usedNodes != nullptr ? rope.usedNodes->point
                                                   : rope.endPoint;
    Vector3 point = {};
    Instance* wrapped = nullptr;
    const int32_t answer = tests.Wrap(rope, from, to, point, wrapped);
    if (answer < 0) {
      // A negative answer asks for the rope's release, but the walk carries on with the stretch
      // before.
      Instance::SendMessage(holder, kGrappleReleaseEvent, reinterpret_cast<const void*>(kReleaseNoWrap));
    } else if (answer > 0 && !rope_nodes::NearAnyNode(rope, point)) {
      // After an insertion the walk starts again from the last node, since the new node has split
      // a stretch. This comes to an end because each insertion uses up a free node.
      if (AddWrapNode(rope, point, wrapped, node)) {
        node = rope_nodes::LastNode(rope);
        continue;
      }
      // Reached when no node is free, or when the wrapped instance is the rope's holder.
      Instance::SendMessage(holder, kGrappleReleaseEvent, reinterpret_cast<const void*>(kReleaseNoNode));
    }
    if (node == nullptr) break;
    node = node->previous;
  }
  // Stored once the whole walk is done, for the next update to start from.
  rope.lastEnd = rope.endPoint;
  rope.lastStart = rope.start;
}

}  // namespace zyn
