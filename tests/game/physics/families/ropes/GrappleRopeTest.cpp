// The grapple rope's bodies, how its bends follow or leave their corners, and its swing angle.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <vector>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Quaternion.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsJoint.h"
#include "engine/physics/shapes/PhysicsShape.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/physics/multibody/MultibodySystem.h"
#include "game/physics/RigidbodyComponent.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "game/physics/families/ropes/GrappleRope.h"
#include "game/physics/families/ropes/RopeBends.h"
#include "game/physics/families/ropes/RopeBodies.h"
#include "game/physics/families/ropes/RopeHolder.h"
#include "game/physics/families/ropes/RopeSweeps.h"
#include "game/physics/families/ropes/RopeSwing.h"
#include "game/physics/families/ropes/RopeTension.h"
#include "game/physics/families/ropes/RopeUserMoves.h"
#include "game/physics/families/ropes/RopeWrap.h"
#include "tests/game/physics/multibody/MultibodyFixtures.h"
#include "tests/game/physics/families/thrown/ThrownFixtures.h"

namespace {

using test::ExpectNear;
using test::ThrownMessages;
using zyn::Vector3;

Vector3 RowOf(const zyn::Matrix& m, int row) { return {m.m[row][0], m.m[row][1], m.m[row][2], 0.0f}; }

// The holder's markers, attachments and carried object as the test sets them.
struct ScriptedRopeSweeps final : zyn::RopeParts {
  // Without hasHand the call fails and leaves out untouched, which is how the tests stand for a
  // holder with no hand point.
  bool HandPoint(zyn::Instance&, Vector3* out) override {
    if (!hasHand) return false;
    *out = hand;
    return true;
  }
  bool SecondMarkerPoint(zyn::Instance&, Vector3* out) override {
    *out = hang;
    return true;
  }
  zyn::RopeAttachments AttachmentsOf(zyn::Instance&) override { return attachments; }
  bool ForbidsRopes(zyn::Instance& instance) override { return forbidding.count(&instance) != 0; }
  bool HoldsCarriedOnRope(zyn::Instance&) override { return holdsCarried; }
  zyn::PhysicsBody* CarriedBody(zyn::Instance&) override { return carried; }
  zyn::RopeAttachments attachments = {};
  std::set<zyn::Instance*> forbidding;
  bool holdsCarried = false;
  zyn::PhysicsBody* carried = nullptr;
  bool hasHand = false;
  Vector3 hand = {};
  Vector3 hang = {};
};

// A rope between a player and its shot in the game's physics world.
struct HookedRope {
  HookedRope() {
    zyn::InitEventSystem();  // made once, kept for the program
    // The message list is shared between tests, so it is emptied here and again in the destructor;
    // tests can then count from zero.
    ThrownMessages().clear();
    // The player is added with a recording message handler, so what the rope sends to it can be
    // read back from ThrownMessages.
    player = &bodies.instances.Add(200, &test::RecordThrownMessage);
    shot = &bodies.instances.Add(201);
    rope.holder = player->handle;
    rope.shot = shot->handle;
    // The call is given the rope alone, so holder and shot must be set before it for the records
    // to name them.
    zyn::SetRopeOwnerRecords(rope);
  }
  // The rope's shapes are owned by the rope's records, not by the scene.
  ~HookedRope() {
    ThrownMessages().clear();
    // The records are members of rope, which is destroyed before bodies because it is declared
    // after it. The rope's shapes therefore drop their pointers here, while both still exist.
    for (zyn::PhysicsShape* shape = World().ActiveShapes(); shape != nullptr; shape = shape->nextActive) {
      if (IsRopeBody(shape->body)) shape->user = nullptr;
    }
  }
  // Rope bodies are told by their names, compared as text. A new kind of rope body needs its name
  // in this list, or its shapes keep their user pointers when the scene goes. A shape without a
  // body counts as not the rope's.
  static bool IsRopeBody(const zyn::PhysicsBody* body) {
    if (body == nullptr) return false;
    for (const char* name : {"Anchor PhysicsBody", "Bend PhysicsBody", "Planar Constraint PhysicsBody"}) {
      if (std::strcmp(body->name, name) == 0) return true;
    }
    return false;
  }
  zyn::PhysicsWorld& World() { return bodies.World(); }
  // An upright obstacle with a body at the point.
  zyn::Instance& Obstacle(const zyn::CollisionSet* set, const Vector3& at) {
    zyn::Instance& instance = bodies.AddInstance(set);
    // The position is set before CreateBody so that the body starts at the point.
    instance.position = at;
    EXPECT_TRUE(bodies.client.CreateBody(instance, 0, nullptr, nullptr, 0.0f));
    return instance;
  }
  // A wrapped or hooked instance with a body of its own, turned about z.
  zyn::Instance& Crate(float turn) {
    zyn::Instance& crate = bodies.AddInstance(builder.Box({.mass = 10, .dimensions = {4, 4, 4, 0}}).Build());
    EXPECT_TRUE(bodies.client.CreateBody(crate, 0, nullptr, nullptr, 0.0f));
    zyn::Quaternion q;
    // The turn is in radians about z. It is put on the body alone; the instance is not turned
    // here.
    q.FromEuler({0, 0, turn, zyn::kEulerOrderDefault});
    zyn::FindRigidbodyComponent(&crate)->body->SetOrientation(q);
    return crate;
  }

  // The order of these members matters. They are destroyed from the last to the first, so each
  // scoped service ends before the object it refers to, and the rope goes while the physics world
  // still stands.
  test::MultibodyScene bodies;
  zyn::ScopedService<zyn::MultibodySystem> useClient{zyn::MultibodyClientSlot(), bodies.client};
  ScriptedRopeSweeps sweeps;
  zyn::ScopedService<zyn::RopeParts> useSweeps{zyn::RopePartsSlot(), sweeps};
  test::CollisionSetBuilder builder;
  zyn::GrappleRope rope;
  zyn::Instance* player = nullptr;
  zyn::Instance* shot = nullptr;
};

TEST(RopeBodies, TheAnchorIsBallJointedToWhatTheHookHit) {
  HookedRope scene;
  zyn::Instance& crate = scene.Crate(1.5707964f);
  zyn::PhysicsBody* crateBody = zyn::FindRigidbodyComponent(&crate)->body;
  ASSERT_TRUE(zyn::CreateRopeAnchorBody(scene.rope, &crate, {10, 0, 0, 0}, {0, 0, 1, 0}));
  zyn::PhysicsBody& anchor = *scene.rope.anchorBody;
  EXPECT_STREQ(anchor.name, "Anchor PhysicsBody");
  // The anchor stands 1.5 off the hit point along the given direction: (10, 0, 0) + 1.5 * (0, 0,
  // 1).
  ExpectNear(anchor.position, {10, 0, 1.5f, 0}, 1e-5f);
  EXPECT_FLOAT_EQ(anchor.mass, 5.0f);
  EXPECT_FLOAT_EQ(anchor.linearDamping, 0.02f);
  EXPECT_EQ(anchor.owner, scene.shot);
  EXPECT_EQ(zyn::GetShapeUserRecord(anchor.shapes), &scene.rope.ownerRecord);
  EXPECT_EQ(scene.rope.ownerRecord.owner, scene.player);
  EXPECT_EQ(anchor.shapes->friction, 0.0f);
  const zyn::PhysicsJoint& joint = *scene.rope.anchorJoint;
  EXPECT_EQ(joint.bodyA, crateBody);
  EXPECT_EQ(joint.bodyB, &anchor);
  EXPECT_EQ(joint.flags & zyn::PhysicsJoint::kKeepColliding, 0u);
  EXPECT_EQ(joint.user, &scene.rope.ownerRecord);
  EXPECT_EQ(scene.rope.hooked, crate.handle);
  // The direction kept in the turned crate's frame maps back to the world's.
  ExpectNear(zyn::QuaternionRotate(crateBody->orientation, scene.rope.hookedDirection), {0, 0, 1, 0}, 1e-5f);

  // The copy starts with the crate's handle in hooked, so the checks below also show that hooking
  // to the world clears it. With no body to turn with, the direction is kept as it was given.
  zyn::GrappleRope toWorld = scene.rope;
  ASSERT_TRUE(zyn::CreateRopeAnchorBody(toWorld, nullptr, {0, 0, 0, 0}, {1, 0, 0, 0}));
  EXPECT_EQ(toWorld.anchorJoint->bodyA, nullptr);
  EXPECT_FALSE(toWorld.hooked.IsSet());
  ExpectNear(toWorld.hookedDirection, {1, 0, 0, 0}, 0.0f);
}

TEST(RopeBodies, ThePlanarBodyStandsInThePlaneOfItsNormal) {
  // With s in two components each normal has length 1, which the checks on the frame's rows rely
  // on. None of the normals points straight up or down, where the world up would have no part in
  // the plane.
  const float s = 1.0f / std::sqrt(2.0f);
  for (const Vector3& n : {Vector3{1, 0, 0, 0}, Vector3{s, 0, s, 0}, Vector3{0, s, -s, 0}}) {
    const zyn::PlanarFrame frame = zyn::MakePlanarFrame(n);
    EXPECT_NEAR(zyn::Dot3(frame.u, n), 0.0f, 1e-5f);
    // For n = (s, 0, s) the unit vector in the plane nearest to up is (-s, 0, s), whose z is
    // positive.
    EXPECT_GT(frame.u.z, 0.0f);  // the world up turned into the plane
    ExpectNear(frame.e, zyn::Cross(n, frame.u), 1e-6f);
    zyn::Matrix rows;
    zyn::QuaternionToMatrix(&rows, frame.orientation);  // a rotation: rows (-e, u, n)
    // The first row is -e because a quaternion can hold only a rotation. e is n x u, so (e, u, n)
    // would be a mirrored frame, while (u x n, u, n) is right-handed.
    ExpectNear(RowOf(rows, 0), {-frame.e.x, -frame.e.y, -frame.e.z, 0}, 1e-5f);
    ExpectNear(RowOf(rows, 1), frame.u, 1e-5f);
    ExpectNear(RowOf(rows, 2), n, 1e-5f);
  }

  HookedRope scene;
  zyn::Instance& body = scene.Crate(0.0f);
  // The plane's joint takes playerBody as its second body, so this has to be set before the plane
  // is created.
  scene.rope.playerBody = zyn::FindRigidbodyComponent(&body)->body;
  ASSERT_TRUE(zyn::CreatePlanarConstraintBody(scene.rope, {5, 5, 5, 0}, {1, 0, 0, 0}));
  zyn::PhysicsBody& planar = *scene.rope.planarBody;
  EXPECT_STREQ(planar.name, "Planar Constraint PhysicsBody");
  // Against the crate's 10 this mass is so large that the joint moves the held body and hardly the
  // plane.
  EXPECT_FLOAT_EQ(planar.mass, 50000.0f);
  EXPECT_EQ(planar.canSleep, 0);
  EXPECT_EQ(planar.owner, scene.shot);
  EXPECT_EQ(scene.rope.planarJoint->iterationCount, 20);
  EXPECT_EQ(scene.rope.planarJoint->bodyB, scene.rope.playerBody);
  // The plane's joint carries the shot's record, unlike the anchor's joint, which carries the
  // owner's.
  EXPECT_EQ(scene.rope.planarJoint->user, &scene.rope.shotRecord);

  // The plane is given a speed first so that the check below can show placing it stops it;
  // otherwise it would drift away from where it was put.
  planar.SetLinearVelocity({3, 0, 0, 0});
  zyn::PlacePlanarConstraint(scene.rope, {7, 0, 0, 0}, {0, 1, 0, 0});
  ExpectNear(planar.position, {7, 0, 0, 0}, 0.0f);
  EXPECT_TRUE(planar.linearVelocity.IsZero());
  zyn::Matrix rows;
  zyn::QuaternionToMatrix(&rows, planar.orientation);
  // The third row is the body's own z axis, which has to lie along the plane's normal.
  ExpectNear(RowOf(rows, 2), {0, 1, 0, 0}, 1e-5f);
}

// A bend 100 units beside a straight rope along x.
struct BendScene : HookedRope {
  // With no owner the bend is welded to the world. The straight rope runs from (0, 0) to (100, 0),
  // so the bend slides towards (50, 0), exactly 100 units away.
  BendScene() {
    EXPECT_TRUE(zyn::CreateBendBody(rope, bend, {50, 100, 0, 0}, {0, 1, 0, 0}, nullptr));
  }
  // True means that the bend has to go; false means that it stays, whether it slid, found a corner
  // or could not move.
  bool Update() { return zyn::UpdateRopeBend(rope, bend, start, end); }
  zyn::RopeBend bend;
  Vector3 start = {0, 0, 0, 0};
  Vector3 end = {100, 0, 0, 0};
};

TEST(RopeBends, ABendWithoutItsCornerSlides15Then30Then45AndThenGoes) {
  BendScene scene;
  EXPECT_STREQ(scene.bend.body->name, "Bend PhysicsBody");
  // The steps grow by 15: 100 - 15 = 85, 85 - 30 = 55 and 55 - 45 = 10.
  const float expected[] = {85.0f, 55.0f, 10.0f};
  for (float y : expected) {
    ASSERT_FALSE(scene.Update());
    ExpectNear(scene.bend.point, {50, y, 0, 0}, 1e-3f);
    ExpectNear(scene.bend.body->position, scene.bend.point, 0.0f);
    EXPECT_EQ(scene.bend.joint->bodyA, nullptr);  // welded to the world
    EXPECT_EQ(scene.bend.joint->bodyB, scene.bend.body);
  }
  EXPECT_TRUE(scene.Update());  // 10 is closer than the next step of 60
}

TEST(RopeBends, TheSlideStepStopsGrowingAt200) {
  BendScene scene;
  // Growing by 15 with each count, the step would by now be 300 or more; the limit makes it 200,
  // so 1000 becomes 800.
  scene.bend.counter = 20;
  // The bend is first moved far out, since at its usual 100 units a step of 200 would already
  // remove it.
  zyn::WeldBend(scene.rope, scene.bend, {50, 1000, 0, 0}, nullptr);
  ASSERT_FALSE(scene.Update());
  ExpectNear(scene.bend.point, {50, 800, 0, 0}, 1e-2f);
}

// The bend of BendScene above a wide box that fills the space down to the straight rope: the
// segments' swings towards the rope (near the bend, down to y = 95) graze its top at y = 94.
struct CornerScene : BendScene {
  // Centred at y = 48 with a height of 92, the box spans y = 2 to 94. The straight rope at y = 0
  // thus passes below it, and its top lies between that line and the bend at y = 100.
  CornerScene() { box = &Obstacle(builder.Box({.mass = 10, .dimensions = {200, 92, 20, 0}}).Build(), {50, 48, 0, 0}); }
  zyn::Instance* box = nullptr;
};

TEST(RopeBends, AFoundCornerTakesTheBendAndWeldsItToTheCornersOwner) {
  CornerScene scene;
  // The counter starts above zero so that its return to 0 can be seen: after a corner is found, a
  // later slide begins again at the smallest step.
  scene.bend.counter = 3;
  ASSERT_FALSE(scene.Update());
  EXPECT_NE(scene.bend.flags & zyn::RopeBend::kActive, 0u);
  EXPECT_EQ(scene.bend.counter, 0);
  EXPECT_EQ(scene.bend.wrapped, scene.box->handle);
  EXPECT_EQ(scene.bend.joint->bodyA, zyn::FindRigidbodyComponent(scene.box)->body);
  EXPECT_NEAR(scene.bend.normal.y, 1.0f, 1e-3f);  // off the box's top
  // Stood off the top by at least the stand-off, and welded there.
  EXPECT_GT(scene.bend.point.y, 94.0f + 2.5f - 1e-3f);
  ExpectNear(scene.bend.body->position, scene.bend.point, 0.0f);
}

TEST(RopeBends, AnOwnerForbiddingRopesReleasesTheRopeAndTheBendStays) {
  CornerScene scene;
  scene.sweeps.forbidding.insert(scene.box);
  // The flag is set beforehand so that the check below shows the update clearing it.
  scene.bend.flags = zyn::RopeBend::kActive;
  ASSERT_FALSE(scene.Update());
  ExpectNear(scene.bend.point, {50, 100, 0, 0}, 0.0f);
  EXPECT_EQ(scene.bend.flags & zyn::RopeBend::kActive, 0u);
  // The update still returned false, so the message to the holder is the only request to let the
  // rope go; it must be sent once.
  ASSERT_EQ(ThrownMessages().size(), 1u);
  EXPECT_EQ(ThrownMessages()[0].to, scene.player);
  EXPECT_EQ(ThrownMessages()[0].id, zyn::kGrappleReleaseEvent);
  EXPECT_EQ(ThrownMessages()[0].data, zyn::kGrappleReleaseForbidden);
}

TEST(RopeBends, WithoutAJointToSpareTheBendKeepsItsOldWeld) {
  BendScene scene;
  zyn::PhysicsJoint* const old = scene.bend.joint;
  // Joints are taken until AllocJoint returns null, which leaves the update none for a new weld.
  // They are kept so that they can be given back below.
  std::vector<zyn::PhysicsJoint*> taken;
  while (zyn::PhysicsJoint* joint = scene.World().AllocJoint()) taken.push_back(joint);
  // A failed weld has to leave everything as it was. If the point or the body had moved while the
  // old joint stayed, the two would no longer agree on where the bend is.
  ASSERT_FALSE(scene.Update());
  ExpectNear(scene.bend.point, {50, 100, 0, 0}, 0.0f);
  ExpectNear(scene.bend.body->position, {50, 100, 0, 0}, 0.0f);
  EXPECT_EQ(scene.bend.joint, old);
  EXPECT_EQ(old->bodyB, scene.bend.body);
  for (zyn::PhysicsJoint* joint : taken) scene.World().FreeJoint(joint);
  ASSERT_FALSE(scene.Update());  // with room again it slides on
  // The size of the step is left open; what counts is that the bend moves once a joint can be had.
  EXPECT_LT(scene.bend.point.y, 100.0f);
}

TEST(RopeBends, TheSweptTriangleIsClampedNearTheBend) {
  // The bend 10 from the start-end line: start and end come halfway in.
  const zyn::RopeTriangle deep = zyn::ClampRopeTriangle({{0, 0, 0, 0}, {10, 10, 0, 0}, {20, 0, 0, 0}});
  // The limit of 5 over the distance of 10 gives one half, so (0, 0) moves halfway to the bend at
  // (10, 10), to (5, 5), and (20, 0) likewise to (15, 5).
  ExpectNear(deep.start, {5, 5, 0, 0}, 1e-5f);
  ExpectNear(deep.bend, {10, 10, 0, 0}, 0.0f);
  ExpectNear(deep.end, {15, 5, 0, 0}, 1e-5f);
  // Within 5 of the line (or on it): unchanged.
  const zyn::RopeTriangle shallow = zyn::ClampRopeTriangle({{0, 0, 0, 0}, {10, 3, 0, 0}, {20, 0, 0, 0}});
  ExpectNear(shallow.end, {20, 0, 0, 0}, 1e-5f);
  const zyn::RopeTriangle onLine = zyn::ClampRopeTriangle({{0, 0, 0, 0}, {5, 0, 0, 0}, {20, 0, 0, 0}});
  // Here the distance to the line is 0, so a ratio of 5 to that distance must not be formed.
  ExpectNear(onLine.start, {0, 0, 0, 0}, 0.0f);
  // Start and end together: unchanged, and the bend goes.
  const zyn::RopeTriangle folded = zyn::ClampRopeTriangle({{7, 7, 0, 0}, {0, 0, 0, 0}, {7, 7, 0, 0}});
  ExpectNear(folded.start, {7, 7, 0, 0}, 0.0f);
  BendScene scene;
  // With start and end in one point there is no straight rope to slide towards, so the bend is
  // reported as done at once.
  EXPECT_TRUE(zyn::UpdateRopeBend(scene.rope, scene.bend, scene.start, scene.start));
}

TEST(RopeSwingAngle, LeansFromStraightDownSignedAcrossThePlane) {
  const float quarter = 1.5707964f;
  const float eighth = quarter / 2.0f;
  struct Case {
    const char* name;
    Vector3 far;
    Vector3 n;
    float angle;
  };
  // A zero normal gives the plain angle from straight down. With n = (1, 0, 0) the expected values
  // use h = (0, -1, 0), which is n x up. The part along h is left out of the angle and gives only
  // its sign: (1, 2, -1) counts as (1, 0, -1), 45 degrees, positive because it leans against h. A
  // rope of no length gives 0.
  const Case cases[] = {
      {"straight down", {0, 0, -1000, 0}, {0, 0, 0, 0}, 0.0f},
      {"level", {10, 0, 0, 0}, {0, 0, 0, 0}, quarter},
      {"no length", {0, 0, 0, 0}, {0, 0, 0, 0}, 0.0f},
      {"in the plane", {1, 0, -1, 0}, {1, 0, 0, 0}, eighth},
      {"leaning against h", {1, 2, -1, 0}, {1, 0, 0, 0}, eighth},
      {"leaning along h", {1, -2, -1, 0}, {1, 0, 0, 0}, -eighth},
      {"straight down in the plane", {0, 3, -1000, 0}, {1, 0, 0, 0}, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const float angle = zyn::RopeSwingAngle({{0, 0, 0, 0}, c.far}, c.n);
    ASSERT_FALSE(std::isnan(angle));
    // Near a cosine of 1 the angle is about the square root of twice the error, so an error of
    // 0.0002 in the cosine already gives 0.02 radians.
    EXPECT_NEAR(angle, c.angle, 0.02f);  // acos of fast-normalised vectors: steep near straight down
  }
}

TEST(RopeSwingAngle, TheSpanRunsFromThePlayerOrTheHandToTheNextBody) {
  BendScene scene;
  zyn::RopeSpan span;
  // The rope has no player body yet, so the near end can come only from the hand, and there is
  // none.
  EXPECT_FALSE(zyn::FindRopeSpan(scene.rope, &scene.bend, &span));  // no hand
  scene.sweeps.hasHand = true;
  scene.sweeps.hand = {1, 2, 3, 0};
  ASSERT_TRUE(zyn::FindRopeSpan(scene.rope, &scene.bend, &span));
  ExpectNear(span.near, {1, 2, 3, 0}, 0.0f);
  ExpectNear(span.far, {50, 100, 0, 0}, 0.0f);
  // The hand is there but neither a bend, an anchor body nor a hooked instance is, so the far end
  // is missing.
  EXPECT_FALSE(zyn::FindRopeSpan(scene.rope, nullptr, &span));  // no far end
  zyn::Instance& crate = scene.Crate(0.0f);
  // The instance is moved without its body, which shows that the far end is read from the
  // instance's position.
  crate.position = {9, 9, 9, 0};
  scene.rope.hooked = crate.handle;
  ASSERT_TRUE(zyn::FindRopeSpan(scene.rope, nullptr, &span));
  ExpectNear(span.far, {9, 9, 9, 0}, 0.0f);

  ASSERT_TRUE(zyn::CreateRopeAnchorBody(scene.rope, nullptr, {0, 0, 40, 0}, {0, 0, 1, 0}));
  scene.rope.playerBody = zyn::FindRigidbodyComponent(&crate)->body;
  ASSERT_TRUE(zyn::FindRopeSpan(scene.rope, &scene.bend, &span));
  // With the anchor and player bodies in place the span ends at the anchor's centre even though a
  // bend is passed in: 40 plus the stand-off of 1.5 is 41.5.
  ExpectNear(span.far, {0, 0, 41.5f, 0}, 0.0f);
}

// NormalizeOrZero works in place, so a copy is normalised and the argument keeps its length.
Vector3 Unit(const Vector3& v) {
  Vector3 u = v;
  u.NormalizeOrZero();
  return u;
}

TEST(RopeTension, PullsTheHookedBodyTheBendsAlongBothSegmentsAndTheCarriedBody) {
  HookedRope scene;
  zyn::Instance& crate = scene.Crate(0.0f);
  zyn::PhysicsBody& hooked = *zyn::FindRigidbodyComponent(&crate)->body;
  hooked.SetPosition({0, 0, 0, 0});
  zyn::Instance& box = scene.Crate(0.0f);
  zyn::PhysicsBody& carried = *zyn::FindRigidbodyComponent(&box)->body;
  carried.SetPosition({0, 0, 90, 0});
  scene.rope.hooked = crate.handle;
  scene.sweeps.hasHand = true;
  scene.sweeps.hand = {0, 0, 100, 0};
  scene.sweeps.hang = {10, 0, 90, 0};
  // The bends are listed from the hand towards the hook: hand (0, 0, 100), then (0, 50, 100), then
  // (50, 50, 0), then the hooked body at the origin. The expected pulls below follow this order.
  zyn::RopeBend bends[2];
  ASSERT_TRUE(zyn::CreateBendBody(scene.rope, bends[0], {0, 50, 100, 0}, {}, nullptr));
  ASSERT_TRUE(zyn::CreateBendBody(scene.rope, bends[1], {50, 50, 0, 0}, {}, nullptr));
  const float f = 4.0f;
  // The lambda returns by value, so the entries of before keep the old forces while the bodies go
  // on to gather new ones.
  const auto force = [](const zyn::PhysicsBody& body) { return body.userForce; };
  // The tests compare differences, so any force the bodies already have does not matter.
  const Vector3 before[4] = {force(hooked), force(carried), force(*bends[0].body), force(*bends[1].body)};
  const auto added = [](const Vector3& now, const Vector3& was) {
    return Vector3{now.x - was.x, now.y - was.y, now.z - was.z, 0};
  };

  ASSERT_TRUE(zyn::ApplyRopeTension(scene.rope, bends, f, &carried));
  // The hooked body is pulled to the nearest bend on its side, bends[1], and not straight to the
  // hand. The pull has the strength f whatever the segment's length.
  ExpectNear(added(force(hooked), before[0]), zyn::MulVectorScalar(Unit({50, 50, 0, 0}), f), 1e-4f);
  // The carried body hangs from the second marker: from (0, 0, 90) to (10, 0, 90) is straight
  // along x.
  ExpectNear(added(force(carried), before[1]), {f, 0, 0, 0}, 1e-4f);
  // From bends[0] one pull goes to bends[1], (50, 0, -100), and the other back to the hand, (0,
  // -50, 0). The two are made unit length separately and then added, so their sum is not of length
  // f.
  const Vector3 first = zyn::MulVectorScalar(Unit({50, 0, -100, 0}), f);
  const Vector3 firstBack = zyn::MulVectorScalar(Unit({0, -50, 0, 0}), f);
  ExpectNear(added(force(*bends[0].body), before[2]),
             {first.x + firstBack.x, first.y + firstBack.y, first.z + firstBack.z, 0}, 1e-4f);
  // From bends[1] one pull goes to the hooked body, (-50, -50, 0), and the other back to bends[0],
  // (-50, 0, 100).
  const Vector3 second = zyn::MulVectorScalar(Unit({-50, -50, 0, 0}), f);
  const Vector3 secondBack = zyn::MulVectorScalar(Unit({-50, 0, 100, 0}), f);
  ExpectNear(added(force(*bends[1].body), before[3]),
             {second.x + secondBack.x, second.y + secondBack.y, second.z + secondBack.z, 0}, 1e-4f);

  // Without bends the hooked body is pulled to the hand.
  const Vector3 was = force(hooked);
  ASSERT_TRUE(zyn::ApplyRopeTension(scene.rope, {}, f, nullptr));
  // From the origin to the hand at (0, 0, 100) the whole of f goes into z.
  ExpectNear(added(force(hooked), was), {0, 0, f, 0}, 1e-4f);
}

TEST(RopeTension, NothingPullsWithoutALiveHookedBodyOrWhenItIsTheCarriedOne) {
  HookedRope scene;
  scene.sweeps.hasHand = true;
  EXPECT_FALSE(zyn::ApplyRopeTension(scene.rope, {}, 1.0f, nullptr));  // hooked to nothing
  zyn::Instance& crate = scene.Crate(0.0f);
  zyn::PhysicsBody& hooked = *zyn::FindRigidbodyComponent(&crate)->body;
  scene.rope.hooked = crate.handle;
  const Vector3 was = hooked.userForce;
  // The hooked body is passed as the carried one too; the rope would then pull the holder's own
  // load, so nothing is applied.
  EXPECT_FALSE(zyn::ApplyRopeTension(scene.rope, {}, 1.0f, &hooked));
  scene.sweeps.hasHand = false;
  EXPECT_FALSE(zyn::ApplyRopeTension(scene.rope, {}, 1.0f, nullptr));
  ExpectNear(hooked.userForce, was, 0.0f);
  // The slot is the same and only the unique id differs, so the lookup has to compare both to see
  // that this handle's instance is not the one in the slot.
  scene.rope.hooked = zyn::InstanceHandle{crate.handle.slotIndex, crate.handle.uniqueId + 1};  // stale
  // The hand is given back so that the stale handle is the only thing left to make the call fail.
  scene.sweeps.hasHand = true;
  EXPECT_FALSE(zyn::ApplyRopeTension(scene.rope, {}, 1.0f, nullptr));
}

// A rope scene with a 4-unit box and a sphere of radius 2 standing in the world, upright.
struct ObstacleScene : HookedRope {
  // The box spans -2 to 2 on each axis and the ball's top is at z = 2 above x = 40. One rope at z
  // = 3 can therefore touch both.
  ObstacleScene() {
    box = &Obstacle(builder.Box({.mass = 10, .dimensions = {4, 4, 4, 0}}).Build(), {0, 0, 0, 0});
    ball = &Obstacle(test::CollisionSetBuilder().Sphere({.mass = 10, .radius = 2}).Build(), {40, 0, 0, 0});
  }
  // Gives the number of contacts written, at most capacity, or -1 when the rope touches an
  // instance that forbids ropes.
  int32_t Sweep(const Vector3& start, const Vector3& end, zyn::RopeContact* out, uint32_t capacity,
                bool stopAtFirst = false) {
    zyn::CollisionGeomEntry* near[zyn::kRopeSweepEntries * 2];
    // The entries are gathered from a region of 100 units each way, well beyond both obstacles, so
    // a sweep that finds nothing does so by its own test and not for want of entries.
    const uint32_t count = zyn::GatherRopeEntries(World().Collision(), {-100, -100, -100, 0}, {100, 100, 100, 0}, near);
    const zyn::RopeSegmentSweep sweep = {&rope.ownerRecord, start, end, 1.5f, stopAtFirst, false};
    return zyn::SweepRopeSegment(sweep, {near, count}, out, capacity);
  }
  zyn::Instance* box = nullptr;
  zyn::Instance* ball = nullptr;
};

TEST(RopeSweeps, ARopeLyingOnABoxOrASphereTouchesItFromTheRopesSide) {
  ObstacleScene scene;
  zyn::RopeContact found[16];
  // Across the box's top: the rope's sphere dips 0.5 into it.
  int32_t count = scene.Sweep({-20, 0, 3, 0}, {20, 0, 3, 0}, found, 16);
  ASSERT_GT(count, 0);
  EXPECT_EQ(found[0].owner, scene.box);
  // The rope's radius of 1.5 brings its lower side to z = 1.5, under the box's top at 2, and the
  // shortest way out is upwards.
  EXPECT_NEAR(found[0].normal.z, 1.0f, 1e-4f);  // out of the box, towards the rope
  // Over the sphere's top: its normal is turned to point at the rope as well.
  count = scene.Sweep({30, 0, 3, 0}, {50, 0, 3, 0}, found, 16);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(found[0].owner, scene.ball);
  EXPECT_NEAR(found[0].normal.z, 1.0f, 1e-3f);
  // Both, stopping at the first entry that gives contacts, and within the caller's room.
  count = scene.Sweep({-20, 0, 3, 0}, {50, 0, 3, 0}, found, 16, true);
  ASSERT_GT(count, 0);
  // The rope runs over both obstacles, so contacts with one owner show that the sweep ended after
  // the first entry that gave any.
  for (int32_t i = 0; i < count; ++i) EXPECT_EQ(found[i].owner, found[0].owner);
  EXPECT_EQ(scene.Sweep({-20, 0, 3, 0}, {50, 0, 3, 0}, found, 1), 1);
  EXPECT_EQ(scene.Sweep({-20, 0, 30, 0}, {50, 0, 30, 0}, found, 16), 0);  // high above
  // Start and end are the same point, which gives no direction to sweep in, even though the point
  // itself is close enough to touch the box.
  EXPECT_EQ(scene.Sweep({0, 0, 3, 0}, {0, 0, 3, 0}, found, 16), 0);        // no length
}

TEST(RopeSweeps, TheOwnerItsAttachmentAndSwitchedOffOnesArePassedOverAndForbiddingOnesRelease) {
  ObstacleScene scene;
  zyn::RopeContact found[16];
  const Vector3 start = {-20, 0, 3, 0}, end = {20, 0, 3, 0};
  // The box is made the owner in the record the sweep is given, so a rope does not catch on
  // whoever holds it.
  scene.rope.ownerRecord.owner = scene.box;  // the rope's own holder
  EXPECT_EQ(scene.Sweep(start, end, found, 16), 0);
  scene.rope.ownerRecord.owner = scene.player;
  scene.sweeps.attachments = {scene.box, nullptr};  // what the holder hangs from: no corner
  EXPECT_EQ(scene.Sweep(start, end, found, 16), 0);
  scene.sweeps.attachments = {};
  scene.sweeps.forbidding.insert(scene.box);
  // The result is -1 and not a count, so the caller can tell a rope that must be released from one
  // that touches nothing.
  EXPECT_EQ(scene.Sweep(start, end, found, 16), -1);
}

TEST(RopeSweeps, TheTwoSwingsMeetAtTheAverageDistanceAndLongEdgesStayBounded) {
  ObstacleScene scene;
  zyn::RopeContact contact{};
  // Two ropes hanging from above the box swing down across its top; the answer lies on the
  // first's line from its apex.
  const zyn::RopeSwingTriangle swings[2] = {{{-1, 0, 20, 0}, {-1, 0, 19, 0}, {-1, 0, 0, 0}},
                                            {{1, 0, 20, 0}, {1, 0, 19, 0}, {1, 0, 0, 0}}};
  // Each swing is an apex, the point the rope leaves and the point it moves to. Both apexes are at
  // z = 20 and the ends come down from 19 to 0, through the box's top at z = 2.
  ASSERT_EQ(zyn::SweepRopeTriangle(&contact, swings, scene.rope.ownerRecord, 1.5f), 1);
  EXPECT_EQ(contact.owner, scene.box);
  // The first rope hangs at x = -1 and the second at x = 1. The contact keeps to the first's line
  // and takes only its distance from both.
  EXPECT_NEAR(contact.point.x, -1.0f, 1e-4f);
  EXPECT_GT(contact.point.z, 2.0f - 1e-3f);
  // A zero radius would sample without end: the samples are bounded and the bare segments still
  // cross the box.
  EXPECT_EQ(zyn::SweepRopeTriangle(&contact, swings, scene.rope.ownerRecord, 0.0f), 1);
  // Nothing near: no contact.
  const zyn::RopeSwingTriangle away[2] = {{{0, 500, 20, 0}, {0, 500, 19, 0}, {0, 500, 0, 0}},
                                          {{0, 500, 20, 0}, {0, 500, 20, 0}, {0, 500, 20, 0}}};
  // All three points of the second triangle are the same, so a swing without any extent must also
  // end as no contact.
  EXPECT_EQ(zyn::SweepRopeTriangle(&contact, away, scene.rope.ownerRecord, 1.5f), 0);
}

TEST(RopeSweeps, AMovingSegmentGathersWhatItPassesUpToTheCallersRoom) {
  ObstacleScene scene;
  zyn::RopeContact found[8];
  // A rope segment lowered from z = 20 to z = 0 across the box: it meets the box's top.
  zyn::RopeSegmentMotion lowered = {{{-10, 0, 20, 0}, {10, 0, 20, 0}}, {{-10, 0, 0, 0}, {10, 0, 0, 0}}};
  // The sphere of the rope has to meet the box on the way down. At its last place, z = 0, the
  // segment lies inside the box.
  const int32_t count = zyn::SweepRopeQuad(found, 8, lowered, scene.rope.ownerRecord, 1.5f);
  ASSERT_GT(count, 0);
  EXPECT_LE(count, 8);
  for (int32_t i = 0; i < count; ++i) EXPECT_EQ(found[i].owner, scene.box);
  // With room for one contact the sweep reports 1, so the count is what was written and not what
  // was met.
  EXPECT_EQ(zyn::SweepRopeQuad(found, 1, lowered, scene.rope.ownerRecord, 1.5f), 1);
  // Moving past high above: nothing.
  const zyn::RopeSegmentMotion above = {{{-10, 0, 30, 0}, {10, 0, 30, 0}}, {{-10, 5, 30, 0}, {10, 5, 30, 0}}};
  EXPECT_EQ(zyn::SweepRopeQuad(found, 8, above, scene.rope.ownerRecord, 1.5f), 0);
  scene.sweeps.forbidding.insert(scene.box);
  // Forbidding is seen along the way as well: the same movement that gave contacts above now gives
  // -1.
  EXPECT_EQ(zyn::SweepRopeQuad(found, 8, lowered, scene.rope.ownerRecord, 1.5f), -1);
}

TEST(RopeWrap, SegmentEndsAreCutBack3UnitsOr45PercentOfAShortSegment) {
  ObstacleScene scene;
  zyn::RopeContact found[32];
  // The first edge ends 1 unit short of the box's side, its sphere 0.5 into it: cut back by 3, it
  // no longer reaches. The second crosses the box's top.
  zyn::RopeQuad quad = {{{-30, 0, 0, 0}, {-3, 0, 0, 0}, {-20, 0, 3, 0}, {20, 0, 3, 0}}};
  // The four points make two edges, first to second and third to fourth. Cutting 3 from the first
  // edge moves its end from x = -3 to -6, which is 4 from the box's side and out of reach of the
  // 1.5 radius.
  int32_t count = zyn::FindRopeWrapContacts(quad, found, scene.rope.ownerRecord, 32);
  ASSERT_GT(count, 0);
  for (int32_t i = 0; i < count; ++i) {
    EXPECT_EQ(found[i].owner, scene.box);
    // The box's top is at 2 and the stand-off is 2.5, so the points lie at 4.5 or higher.
    EXPECT_GT(found[i].point.z, 2.0f + 2.5f - 1e-3f);  // stood 2.5 off the top
  }
  // A 2-unit edge loses 0.9 at each end: over the box's middle it still touches.
  quad = {{{-1, 0, 3, 0}, {1, 0, 3, 0}, {0, 500, 0, 0}, {0, 510, 0, 0}}};
  // 45 percent of 2 units is 0.9, which leaves the piece from x = -0.1 to 0.1. A fixed cut of 3
  // would turn an edge shorter than 6 units back to front.
  EXPECT_GT(zyn::FindRopeWrapContacts(quad, found, scene.rope.ownerRecord, 32), 0);
  quad = {{{-30, 0, 0, 0}, {-3, 0, 0, 0}, {0, 500, 0, 0}, {0, 510, 0, 0}}};
  // The same first edge is tried with the second moved far away, so that no contact of the other
  // edge can hide one from this edge.
  EXPECT_EQ(zyn::FindRopeWrapContacts(quad, found, scene.rope.ownerRecord, 32), 0);
  scene.sweeps.forbidding.insert(scene.box);
  quad = {{{-20, 0, 3, 0}, {20, 0, 3, 0}, {0, 500, 0, 0}, {0, 510, 0, 0}}};
  EXPECT_EQ(zyn::FindRopeWrapContacts(quad, found, scene.rope.ownerRecord, 32), -1);
}

TEST(RopeHolder, ACarriedObjectIsWeldedToTheFarBodyAtTheHand) {
  HookedRope scene;
  zyn::Instance& crate = scene.Crate(0.0f);
  zyn::Instance& box = scene.Crate(0.0f);
  zyn::Instance& far = scene.Crate(0.0f);
  scene.sweeps.hasHand = true;
  scene.sweeps.hand = {1, 2, 30, 0};
  scene.sweeps.carried = zyn::FindRigidbodyComponent(&box)->body;
  scene.rope.farBody = zyn::FindRigidbodyComponent(&far)->body;
  Vector3 hand = {};
  // The conditions are granted one after another, and each refusal is checked before the next is
  // met. The hand, the carried body and the far body are already there, so the two refusals have
  // the reasons given beside them.
  EXPECT_FALSE(zyn::AttachRopeToCarriedObject(scene.rope, *scene.player, &hand));  // the state does not hold it
  scene.sweeps.holdsCarried = true;
  EXPECT_FALSE(zyn::AttachRopeToCarriedObject(scene.rope, *scene.player, &hand));  // hooked to nothing
  scene.rope.hooked = crate.handle;
  ASSERT_TRUE(zyn::AttachRopeToCarriedObject(scene.rope, *scene.player, &hand));
  // The hand's position is handed back through the pointer when the joint is made.
  ExpectNear(hand, {1, 2, 30, 0}, 0.0f);
  EXPECT_EQ(scene.rope.carriedJoint->bodyA, scene.sweeps.carried);
  EXPECT_EQ(scene.rope.carriedJoint->bodyB, scene.rope.farBody);
  EXPECT_EQ(scene.rope.carriedJoint->removalCallback, nullptr);
}

TEST(RopeHolder, TheAnchorPointRestartsUnderThePlayerAtTheHandsHeight) {
  BendScene scene;
  scene.player->position = {4, 5, 6, 0};
  // Both values start away from zero so that the reset can be seen, and so that the failed call
  // can be shown to leave them alone.
  scene.rope.swingAngle = 0.3f;
  scene.rope.swingSpeed = 0.1f;
  Vector3 hand = {};
  EXPECT_FALSE(zyn::ResetRopeAnchorPoint(scene.rope, &scene.bend, *scene.player, &hand));
  EXPECT_EQ(scene.rope.swingAngle, 0.3f);
  scene.sweeps.hasHand = true;
  scene.sweeps.hand = {0, 0, 42, 0};
  ASSERT_TRUE(zyn::ResetRopeAnchorPoint(scene.rope, &scene.bend, *scene.player, &hand));
  // x and y come from the player and z from the hand, so the rope starts again hanging straight,
  // without a sideways offset between hand and player.
  ExpectNear(scene.rope.anchorPoint, {4, 5, 42, 0}, 0.0f);
  // The rope's start is the point of the bend that was passed in.
  ExpectNear(scene.rope.start, {50, 100, 0, 0}, 0.0f);
  EXPECT_EQ(scene.rope.swingAngle, 0.0f);
  EXPECT_EQ(scene.rope.swingSpeed, 0.0f);
}

}  // namespace

namespace rope_user_moves_test {

// The player's swing moves on the rope: the plane that holds her user body, the rope's side
// angle against a wall normal, and the pull along the rope toward her.
TEST(GrappleRopeUserMoves, ThePlaneHoldsTheUserBodyAndIsReplacedOrLetGo) {
  HookedRope scene;
  scene.rope.userBody = zyn::FindRigidbodyComponent(&scene.Crate(0.0f))->body;
  scene.rope.CreatePlaneConstraint({5, 0, 0, 0}, {1, 0, 0, 0});
  ASSERT_NE(scene.rope.planarBody, nullptr);
  // The test sets userBody and not playerBody: creating the plane has to bring the user body into
  // the joint by itself.
  EXPECT_EQ(scene.rope.planarJoint->bodyB, scene.rope.userBody) << "the user body is held";
  zyn::Matrix rows;
  zyn::QuaternionToMatrix(&rows, scene.rope.planarBody->orientation);
  ExpectNear(RowOf(rows, 2), {1, 0, 0, 0}, 1e-5f);

  // The plane already exists, so it is moved and turned in place, with the new normal showing up
  // as the body's z axis.
  scene.rope.OrientPlaneConstraint({9, 1, 0, 0}, {0, -1, 0, 0});
  ExpectNear(scene.rope.planarBody->position, {9, 1, 0, 0}, 0.0f);
  zyn::QuaternionToMatrix(&rows, scene.rope.planarBody->orientation);
  ExpectNear(RowOf(rows, 2), {0, -1, 0, 0}, 1e-5f);

  scene.rope.CreatePlaneConstraint({5, 0, 0, 0}, {0, 1, 0, 0});  // the old plane goes first
  ASSERT_NE(scene.rope.planarBody, nullptr);
  EXPECT_EQ(scene.rope.planarJoint->bodyB, scene.rope.userBody);
  zyn::QuaternionToMatrix(&rows, scene.rope.planarBody->orientation);
  ExpectNear(RowOf(rows, 2), {0, 1, 0, 0}, 1e-5f);
  scene.rope.ReleasePlaneConstraint();
  EXPECT_EQ(scene.rope.planarBody, nullptr);
  // Releasing the plane clears playerBody but keeps userBody, which is why the next
  // CreatePlaneConstraint still has a body to hold.
  EXPECT_EQ(scene.rope.playerBody, nullptr);
  scene.rope.CreatePlaneConstraint({5, 0, 0, 0}, {1, 0, 0, 0});
  ASSERT_NE(scene.rope.planarBody, nullptr);
  // Detaching the user body goes further than a release, and it must take the plane down first:
  // the plane's joint still refers to that body.
  scene.rope.DetachUserBody();
  EXPECT_EQ(scene.rope.planarBody, nullptr) << "the plane goes with the body it holds";
  EXPECT_EQ(scene.rope.playerBody, nullptr);
  scene.rope.OrientPlaneConstraint({1, 1, 1, 0}, {1, 0, 0, 0});  // nothing held: nothing done

  zyn::GrappleRope bare;
  bare.CreatePlaneConstraint({}, {1, 0, 0, 0});
  EXPECT_EQ(bare.planarBody, nullptr) << "no user body, no plane";
}

TEST(GrappleRopeUserMoves, SideOfIsTheRopesSignedAngleWithinThePlaneAcrossTheDirection) {
  // SideOf needs just the two bodies' positions, so they stand here without a world or an owner.
  zyn::PhysicsBody user, anchor;
  user.position = {};
  zyn::GrappleRope rope;
  rope.userBody = &user;
  rope.anchorBody = &anchor;
  // These angles are measured from straight up, from the user body to the anchor, while
  // RopeSwingAngle measures from straight down. A direction leaves out the part of the rope along
  // it and gives the angle its sign: (50, 100, 100) counts as (0, 100, 100), 45 degrees.
  struct Case {
    Vector3 anchorAt, direction;
    float degrees;
  } cases[] = {
      {{0, 0, 100, 0}, {-1, 0, 0, 0}, 0.0f},
      {{0, 100, 100, 0}, {-1, 0, 0, 0}, 45.0f},     // toward n x up = (0, 1, 0)
      {{0, -100, 100, 0}, {-1, 0, 0, 0}, -45.0f},
      {{50, 100, 100, 0}, {-1, 0, 0, 0}, 45.0f},    // the part along the normal does not count
      {{100, 0, 0, 0}, {0, 0, 0, 0}, 90.0f},        // no direction: from straight up, unsigned
      {{0, -100, -100, 0}, {0, 0, 0, 0}, 135.0f},
  };
  for (const Case& c : cases) {
    anchor.position = c.anchorAt;
    // SideOf answers in radians; 57.29578 is 180 divided by pi.
    EXPECT_NEAR(rope.SideOf(c.direction) * 57.29578f, c.degrees, 1e-3f) << c.anchorAt.y << " " << c.degrees;
  }
  rope.anchorBody = nullptr;
  // Without an anchor body there is no rope to measure, and the answer is 0 even with a direction
  // given.
  EXPECT_EQ(rope.SideOf({1, 0, 0, 0}), 0.0f);
}

TEST(GrappleRopeUserMoves, PullAlongRopeDrawsTheAnchorTowardTheHolder) {
  HookedRope scene;
  zyn::PhysicsBody& anchor = *zyn::FindRigidbodyComponent(&scene.Crate(0.0f))->body;
  zyn::PhysicsBody& ridden = *zyn::FindRigidbodyComponent(&scene.Crate(0.0f))->body;
  anchor.SetPosition({0, 0, 100, 0});
  scene.player->position = {0, 0, 0, 0};
  EXPECT_FALSE(zyn::Grapple::PullAlongRope(scene.rope, 10.0f, nullptr)) << "no anchor body";
  scene.rope.anchorBody = &anchor;
  anchor.Wake();
  ridden.Wake();
  ASSERT_TRUE(zyn::Grapple::PullAlongRope(scene.rope, 10.0f, &ridden));
  // The holder is at the origin, 100 below the anchor, so the pull of 10 goes along -z; the
  // distance does not change its strength.
  ExpectNear(anchor.userForce, {0, 0, -10, 0}, 1e-5f);
  // The ridden body gets the same pull the other way, so the two forces add up to zero.
  ExpectNear(ridden.userForce, {0, 0, 10, 0}, 1e-5f);
  // The holder's handle is emptied while the anchor body stays, so the refusal comes from the
  // missing holder alone.
  scene.rope.holder = {0, 0};
  EXPECT_FALSE(zyn::Grapple::PullAlongRope(scene.rope, 10.0f, nullptr)) << "nothing to pull toward";
}

}  // namespace rope_user_moves_test
