/*
 * Builds the anchor, bend and planar bodies of a hooked rope, with their joints, in the world that
 * the multibody client hands out. Each builder takes a shape, a body and then a joint, and gives
 * back what it already has when a later one can't be had. The rope or bend is written only after
 * the joint has been allocated, so a false return leaves its fields as they were. Anchor and bends
 * share one sphere helper, while the planar box takes its pose from MakePlanarFrame, both when it
 * is built and when it is placed again. WeldBend swaps a bend's joint and keeps its body.
 */
#include "game/physics/families/ropes/RopeBodies.h"

#include <cstdint>

#include "engine/collision/CollisionGeomEntry.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/physics/solver/MassProperties.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsJoint.h"
#include "engine/physics/PhysicsMath.h"
#include "engine/physics/shapes/PhysicsShape.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/physics/multibody/MultibodySystem.h"
#include "game/physics/RigidbodyComponent.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "game/physics/families/ropes/GrappleRope.h"

namespace zyn {

namespace {

constexpr char kAnchorName[] = "Anchor PhysicsBody";
constexpr char kBendName[] = "Bend PhysicsBody";
constexpr char kPlanarName[] = "Planar Constraint PhysicsBody";
constexpr Vector3 kPlanarWorldUp = {0.0f, 0.0f, 1.0f, 0.0f};
// The planar body rests only when nearly still, and never sleeps.
constexpr float kPlanarSleepLinear = 0.5f;
constexpr float kPlanarSleepAngular = 0.01f;
constexpr float kPlanarSleepDelay = 30.0f;
constexpr uint8_t kPlanarIterations = 20;

PhysicsWorld* RopeWorld() { return GetMultibodyClient().World(); }

// The instance's rigid body, or null (the world) for none.
PhysicsBody* RigidBodyOrWorld(Instance* instance) {
  const RigidbodyComponent* rigid = FindRigidbodyComponent(instance);
  // A component whose body is null also ends up joined to the world.
  return rigid != nullptr ? rigid->body : nullptr;
}

// The anchor's ball joint has nothing to tell on removal.
void IgnoreRemoval(void*, PhysicsJoint*) {}

void Frictionless(PhysicsShape& shape, ShapeUserRecord& owner) {
  shape.restitution = 0.0f;
  shape.friction = 0.0f;
  if (shape.collisionEntry != nullptr) shape.collisionEntry->SetFlags(0);
  shape.SetOwner(&owner);
}

// A body with one shape, or null (nothing left allocated) when the world has no room.
PhysicsBody* MakeBody(PhysicsWorld& world, PhysicsShape* shape) {
  // Lets callers pass on a failed shape allocation without a branch of their own.
  if (shape == nullptr) return nullptr;
  PhysicsBody* body = world.AllocBody();
  if (body == nullptr) {
    // The shape isn't attached to a body yet, so it has to be freed by itself; once attached, the
    // failure paths give back just the body.
    world.FreeShape(shape);
    return nullptr;
  }
  body->AttachShape(shape);
  return body;
}

// An anchor or bend body at the position: a frictionless sphere owned by the record.
PhysicsBody* MakeRopeSphere(PhysicsWorld& world, const char* name, ShapeUserRecord& record, Instance* owner,
                            const Vector3& position) {
  PhysicsShape* shape = world.AllocShape();
  if (shape != nullptr) {
    shape->SetSphere(kRopeBodyRadius, Vector3{});
    Frictionless(*shape, record);
  }
  PhysicsBody* body = MakeBody(world, shape);
  if (body == nullptr) return nullptr;
  MassProperties mass;
  // Mass comes first here, whereas the shape's SetSphere begins with the radius.
  mass.SetSphere(kRopeBodyMass, kRopeBodyRadius);
  body->SetMassProperties(mass);
  body->SetLinearDamping(kRopeBodyDamping);
  body->SetAngularDamping(kRopeBodyDamping);
  body->SetName(name);
  body->owner = owner;
  body->SetOrientation(phys::Identity());
  body->SetPosition(position);
  return body;
}

// Joins the rope body to another (null: the world) without collision between the two.
void PrepareRopeJoint(PhysicsJoint& joint, void* user, JointRemovalCallback removal) {
  joint.flags &= ~PhysicsJoint::kKeepColliding;
  // The joint keeps a pointer to one of the rope's records, so the rope must stay at its address
  // while the joint lives.
  joint.user = user;
  joint.removalCallback = removal;
}

}  // namespace

// Expects a unit normal that isn't vertical, since world up has no part within a horizontal plane.
PlanarFrame MakePlanarFrame(const Vector3& n) {
  PlanarFrame frame;
  // Takes from world up its part along n, which leaves the part within the plane. For n = (1, 0,
  // 0) that is u = (0, 0, 1) and e = n x u = (0, -1, 0).
  Vector3 u = phys::Sub(kPlanarWorldUp, phys::Scale(n, n.z));
  u.NormalizeOrZero();
  frame.u = u;
  frame.e = Cross(n, u);
  // Rows (e, u, n) would be a reflection, which no quaternion turns into: the rotation takes
  // -e instead, the same pose for the symmetric box.
  Matrix rows;
  // Cross(u, n) is -e. With n = (1, 0, 0) the rows are (0, 1, 0), (0, 0, 1) and (1, 0, 0), whose
  // determinant is +1: a proper rotation.
  rows.SetAxes(Cross(u, n), u, n);
  frame.orientation.FromMatrix(rows);
  return frame;
}

void RopeJointCallback(void*, PhysicsJoint*) {}

bool CreateRopeAnchorBody(GrappleRope& rope, Instance* hooked, const Vector3& hitPoint, const Vector3& direction) {
  PhysicsWorld* world = RopeWorld();
  if (world == nullptr) return false;
  const Vector3 position = phys::MulAdd(hitPoint, direction, kRopeBodyRadius);
  PhysicsBody* anchor = MakeRopeSphere(*world, kAnchorName, rope.ownerRecord, GetInstance(rope.shot), position);
  if (anchor == nullptr) return false;
  PhysicsJoint* joint = world->AllocJoint();
  if (joint == nullptr) {
    world->RemoveBody(anchor);
    return false;
  }
  PhysicsBody* hookedBody = RigidBodyOrWorld(hooked);
  // The ball joint sits at the sphere's centre, not at the hit point, which lies one radius away.
  joint->SetAnchor(hookedBody, anchor, position);
  PrepareRopeJoint(*joint, &rope.ownerRecord, &IgnoreRemoval);
  rope.anchorBody = anchor;
  rope.anchorJoint = joint;
  // A handle is kept instead of a pointer, so later code can look the instance up and notice that
  // it is gone.
  rope.hooked = hooked != nullptr ? hooked->handle : InstanceHandle{0, 0};
  // Held in the body's frame, the direction can follow the body as it turns; the world has no such
  // frame, so there it stays a world direction.
  rope.hookedDirection = hookedBody != nullptr ? phys::RotateInverse(hookedBody->orientation, direction) : direction;
  return true;
}

bool CreateBendBody(GrappleRope& rope, RopeBend& bend, const Vector3& point, const Vector3& direction,
                    Instance* wrapped) {
  PhysicsWorld* world = RopeWorld();
  if (world == nullptr) return false;
  // A bend belongs to the record's owner, while the anchor body belongs to the shot's instance.
  PhysicsBody* body = MakeRopeSphere(*world, kBendName, rope.ownerRecord, rope.ownerRecord.owner, point);
  if (body == nullptr) return false;
  PhysicsJoint* joint = world->AllocJoint();
  if (joint == nullptr) {
    world->RemoveBody(body);
    return false;
  }
  joint->SetupFixed(RigidBodyOrWorld(wrapped), body, point);
  PrepareRopeJoint(*joint, &rope.ownerRecord, &RopeJointCallback);
  bend.body = body;
  bend.joint = joint;
  bend.wrapped = wrapped != nullptr ? wrapped->handle : InstanceHandle{0, 0};
  bend.point = point;
  bend.direction = direction;
  return true;
}

bool WeldBend(GrappleRope& rope, RopeBend& bend, const Vector3& point, Instance* to) {
  PhysicsWorld* world = RopeWorld();
  if (world == nullptr || bend.body == nullptr) return false;
  // The new joint first: without one the bend stays welded where it was.
  PhysicsJoint* joint = world->AllocJoint();
  if (joint == nullptr) return false;
  if (bend.joint != nullptr) {
    // Cleared before the joint is freed, so that swapping the weld triggers no removal callback.
    bend.joint->removalCallback = nullptr;
    world->FreeJoint(bend.joint);
  }
  // Moved between the two joints: the old weld no longer holds the body, and the new one is set up
  // with the body already at its point.
  bend.body->SetPosition(point);
  joint->SetupFixed(RigidBodyOrWorld(to), bend.body, point);
  PrepareRopeJoint(*joint, &rope.ownerRecord, &RopeJointCallback);
  bend.joint = joint;
  bend.point = point;
  // A bend welded to the world, as one sliding without its corner is, has the empty handle here.
  bend.wrapped = to != nullptr ? to->handle : InstanceHandle{0, 0};
  return true;
}

bool CreatePlanarConstraintBody(GrappleRope& rope, const Vector3& point, const Vector3& normal) {
  PhysicsWorld* world = RopeWorld();
  if (world == nullptr) return false;
  const PlanarFrame frame = MakePlanarFrame(normal);
  PhysicsShape* shape = world->AllocShape();
  if (shape != nullptr) {
    // These are half extents, so the box measures 100 by 100 by 20.
    shape->SetBox(kPlanarBodyExtents, Vector3{}, phys::Identity());
    Frictionless(*shape, rope.shotRecord);
  }
  PhysicsBody* body = MakeBody(*world, shape);
  if (body == nullptr) return false;
  MassProperties mass;
  mass.SetBox(kPlanarBodyMass, phys::Scale(kPlanarBodyExtents, 2.0f));  // the same box by its full sides
  body->SetMassProperties(mass);
  body->SetLinearDamping(kPlanarBodyDamping);
  body->SetAngularDamping(kPlanarBodyDamping);
  body->sleepLinearSpeed = kPlanarSleepLinear;
  body->sleepAngularSpeed = kPlanarSleepAngular;
  body->sleepDelay = kPlanarSleepDelay;
  body->canSleep = 0;
  body->SetName(kPlanarName);
  body->owner = GetInstance(rope.shot);
  // The pose is set before the joint is made, so that the joint's point and axes match where the
  // body already is.
  body->SetOrientation(frame.orientation);
  body->SetPosition(point);
  PhysicsJoint* joint = world->AllocJoint();
  if (joint == nullptr) {
    world->RemoveBody(body);
    return false;
  }
  // The axes e and u span the plane in which the player is kept. That the orientation was built
  // with -e doesn't matter here, as both signs span the same plane.
  joint->SetupPlanar(body, rope.playerBody, point, frame.e, frame.u);
  PrepareRopeJoint(*joint, &rope.shotRecord, &RopeJointCallback);
  joint->iterationCount = kPlanarIterations;
  rope.planarBody = body;
  rope.planarJoint = joint;
  return true;
}

void PlacePlanarConstraint(GrappleRope& rope, const Vector3& point, const Vector3& normal) {
  // Does nothing until CreatePlanarConstraintBody has succeeded.
  if (rope.planarBody == nullptr) return;
  rope.planarBody->SetOrientation(MakePlanarFrame(normal).orientation);
  rope.planarBody->SetPosition(point);
  // A body this heavy would otherwise carry its old motion into the new plane and take the joined
  // player along.
  rope.planarBody->SetLinearVelocity(Vector3{});
  rope.planarBody->SetAngularVelocity(Vector3{});
}

}  // namespace zyn
