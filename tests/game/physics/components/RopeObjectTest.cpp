// The rope object: its end modes, the rope joint of each pair, the simulated rope hanging from
// a held end, detaching and shifting, the visible ends; the rope's scene entity and the rope
// renderable adapter over it.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/PhysicsJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/physics/components/RopeObject.h"
#include "game/physics/components/RopeRenderable.h"
#include "game/physics/components/RopeScene.h"
#include "tests/engine/physics/PhysicsFixtures.h"
#include "tests/support/InstanceFixtures.h"

namespace {

using test::V;
using zyn::RopeObject;
using zyn::Vector3;

constexpr float kGravity = 0.9492f;

// The fixture points the rope at its own physics world by hand, because Construct is given none.
// `physics` is declared before `rope`, so the world is built first and destroyed last.
struct RopeTest : ::testing::Test {
  RopeTest() {
    rope.Construct();
    rope.world = &physics.world;
  }
  // Release runs in the destructor body, before the members go, so a joint the rope still holds is
  // given back while its world is alive.
  ~RopeTest() override { rope.Release(); }

  /// Ends 50 apart along x at height 100, neither held nor on a body.
  zyn::RopeDef Def() {
    // Value-initialised, so the holds are 0, no body is set and the jiggle strength is 0. A test
    // sets just the fields that choose its end modes; an end with neither hold nor body becomes a
    // free end.
    zyn::RopeDef def{};
    def.endA = V(0, 0, 100);
    def.endB = V(50, 0, 100);
    def.ropeGravity = kGravity;
    def.ropeMassPerLength = 0.1f;
    def.insetA = 1.0f;
    def.insetB = 2.0f;
    def.jointSoftness = 0.25f;
    return def;
  }
  zyn::PhysicsBody* Box(const Vector3& at) { return test::MakeBox(physics.world, 1.0f, V(2, 2, 2), at); }

  test::WorldFixture physics;
  RopeObject rope;
};

// An end that is held but has no body is a fixed point. With two of them there is nothing to
// constrain and nothing to simulate, so Setup succeeds while making neither joint nor particles.
// The length is still measured between the ends: 50 - 0 = 50.
TEST_F(RopeTest, TwoFixedEndsMakeNoJointAndNoRopeAndUpdatesDoNothing) {
  zyn::RopeDef def = Def();
  def.holdA = def.holdB = 1;
  ASSERT_TRUE(rope.Setup(def));
  EXPECT_EQ(rope.modeA, RopeObject::kFixedPoint);
  EXPECT_EQ(rope.modeB, RopeObject::kFixedPoint);
  EXPECT_EQ(rope.ropeJoint, nullptr);
  EXPECT_EQ(rope.rope.ParticleCount(), 0);
  EXPECT_FLOAT_EQ(rope.ropeLength, 50.0f);
  // True although nothing moves: Update returns false for a rope that is not set up, as the next
  // test shows.
  EXPECT_TRUE(rope.Update(1.0f));
  EXPECT_EQ(rope.GetEndB().x, 50.0f);
}

TEST_F(RopeTest, ARopeNoLongerThanItsInsetsOrOfNoLengthIsRefused) {
  zyn::RopeDef def = Def();
  def.holdA = def.holdB = 1;
  def.insetA = 20.0f;
  def.insetB = 30.0f;  // exactly the length
  // The distance must be strictly greater than the insets together: 20 + 30 = 50 is refused at
  // length 50, while 20 + 29 = 49 passes below.
  EXPECT_FALSE(rope.Setup(def));
  EXPECT_EQ(rope.modeA, RopeObject::kUnset);
  EXPECT_FALSE(rope.Update(1.0f));
  def.insetB = 29.0f;
  EXPECT_TRUE(rope.Setup(def));
  // Coinciding ends give length 0, which is refused even with no insets. The Setup just before
  // succeeded, so the unset mode checked afterwards shows that a refusal also wipes the modes of
  // an earlier rope.
  def.endB = def.endA;
  def.insetA = def.insetB = 0.0f;
  EXPECT_FALSE(rope.Setup(def));
  EXPECT_EQ(rope.modeB, RopeObject::kUnset);
}

// A body at one end and a body or a fixed point at the other need a joint but no simulated rope.
// Both holds stay at 1 in all three cases, and an end with a body is still jointed to it.
TEST_F(RopeTest, EachPairWithABodyGetsItsRopeJoint) {
  zyn::PhysicsBody* a = Box(V(0, 0, 100));
  zyn::PhysicsBody* b = Box(V(50, 0, 100));
  struct Case {
    bool bodyA, bodyB;
    zyn::PhysicsBody* expectA;
    zyn::PhysicsBody* expectB;
    float pointBx;  ///< the joint's second point
  };
  // With one body, that body takes the joint's second slot and the first slot is null, whichever
  // end of the rope it is on. In the last case body A therefore appears as the joint's bodyB.
  const Case cases[] = {{true, true, a, b, 50.0f}, {false, true, nullptr, b, 50.0f}, {true, false, nullptr, a, 0.0f}};
  // The same rope is set up three times without a Release between, so Setup itself has to give
  // back the previous joint. The count after the loop relies on this: three joints were made and
  // one may be left.
  for (const Case& c : cases) {
    zyn::RopeDef def = Def();
    def.holdA = def.holdB = 1;
    def.bodyA = c.bodyA ? a : nullptr;
    def.bodyB = c.bodyB ? b : nullptr;
    ASSERT_TRUE(rope.Setup(def));
    zyn::PhysicsJoint* joint = rope.ropeJoint;
    ASSERT_NE(joint, nullptr);
    EXPECT_EQ(joint->kind, static_cast<uint8_t>(zyn::JointKind::kRope));
    EXPECT_EQ(joint->bodyA, c.expectA);
    EXPECT_EQ(joint->bodyB, c.expectB);
    EXPECT_FLOAT_EQ(joint->jointParams[4], 50.0f);  // the current distance
    EXPECT_NE(joint->flags & zyn::PhysicsJoint::kKeepColliding, 0u);
    // The joint carries a pointer back to its rope, so a Setup that makes a new joint has to set
    // it again.
    EXPECT_EQ(joint->user, &rope);
    EXPECT_FLOAT_EQ(joint->rowSoftness[0], 0.25f);
    EXPECT_EQ(rope.rope.ParticleCount(), 0);
  }
  // One joint at a time: each Setup freed the one before.
  uint32_t joints = 0;
  for (zyn::PhysicsJoint* j = physics.world.ActiveJoints(); j != nullptr; j = j->next) ++joints;
  EXPECT_EQ(joints, 1u);

  // The world freeing the joint with its body clears the pointer.
  physics.world.RemoveBody(a);
  // The last case joined body `a` alone, so removing `a` is what takes the joint away. If the
  // order of the cases changes, the body removed here must change with it, or the joint would
  // survive and the check would fail.
  EXPECT_EQ(rope.ropeJoint, nullptr);
}

TEST_F(RopeTest, NoJointLeftRefusesTheRope) {
  // Uses up the world's joints until it has none to give. The rope below has a fixed end and a
  // body end, the combination that cannot do without a joint.
  while (physics.world.AllocJoint() != nullptr) {
  }
  zyn::RopeDef def = Def();
  def.holdA = 1;
  def.bodyB = Box(V(50, 0, 100));
  // A failed allocation is reported as a refusal, and both modes go back to unset although the
  // definition itself was valid.
  EXPECT_FALSE(rope.Setup(def));
  EXPECT_EQ(rope.modeA, RopeObject::kUnset);
  EXPECT_EQ(rope.modeB, RopeObject::kUnset);
}

// End A has neither hold nor body, so it is free and the rope is simulated. Particles are numbered
// from the free end: particle 0 is end A and particle n - 1 is the held end B.
TEST_F(RopeTest, AFreeEndHangsFromTheHeldEndAndJigglesEveryThirtyFrames) {
  zyn::RopeDef def = Def();
  def.holdB = 1;
  def.jiggleStrength = 3.0f;
  ASSERT_TRUE(rope.Setup(def));
  EXPECT_EQ(rope.modeA, RopeObject::kFreeEnd);
  EXPECT_EQ(rope.freeEndIsB, 0);
  const int32_t n = rope.rope.ParticleCount();
  ASSERT_GE(n, 2);
  EXPECT_EQ(rope.GetEndA().x, rope.rope.Particle(0).position.x);  // no planes: particle 0
  EXPECT_NEAR(rope.rope.Particle(n - 1).position.x, 50.0f, 0.1f);  // the held end is the last

  // The timer adds the step of each Update, so 31 steps of 1 leave it at 31. Reaching 30 does not
  // reset it; the 32nd update finds it past 30 and sets it to 0.
  for (int frame = 0; frame < 31; ++frame) ASSERT_TRUE(rope.Update(1.0f));
  // The held particle is driven: it is put exactly on the fixed end, where the layout after Setup
  // was checked just to within 0.1.
  EXPECT_EQ(rope.rope.Particle(n - 1).driven, 1);
  EXPECT_FLOAT_EQ(rope.rope.Particle(n - 1).position.x, 50.0f);
  EXPECT_FLOAT_EQ(rope.jiggleTimer, 31.0f);
  EXPECT_LT(rope.GetEndA().z, 100.0f);  // the free end falls
  ASSERT_TRUE(rope.Update(1.0f));
  EXPECT_EQ(rope.jiggleTimer, 0.0f);

  // With a plane the free end is the first particle off it.
  rope.rope.Particle(0).planeIndex = 0;
  // Index 0 already names a plane, so a particle on no plane must carry some other value. With
  // particle 0 on a plane, the end reported moves on to particle 1.
  EXPECT_EQ(rope.GetEndA().x, rope.rope.Particle(1).position.x);
}

// The mirror of the previous test, with the held end on a body instead of a fixed point. Particle
// 0 now lies at end B and the last particle at body A. A free end needs no joint, even though a
// body is involved.
TEST_F(RopeTest, AFreeEndBIsLaidOutFromBAndFollowsItsBody) {
  zyn::PhysicsBody* a = Box(V(0, 0, 100));
  zyn::RopeDef def = Def();
  def.bodyA = a;
  ASSERT_TRUE(rope.Setup(def));
  EXPECT_EQ(rope.modeB, RopeObject::kFreeEnd);
  EXPECT_EQ(rope.freeEndIsB, 1);
  EXPECT_EQ(rope.ropeJoint, nullptr);
  a->SetLinearVelocity(V(0, 2, 0));
  a->SetPosition(V(0, 5, 100));
  // Update carries the body's state over to the held particle, velocity as well as position: the
  // body was moved to y = 5 with speed 2 along y, and the particle shows both.
  ASSERT_TRUE(rope.Update(1.0f));
  const zyn::RopeParticle& held = rope.rope.Particle(rope.rope.ParticleCount() - 1);
  EXPECT_FLOAT_EQ(held.position.y, 5.0f);
  EXPECT_FLOAT_EQ(held.velocity.y, 2.0f);
  EXPECT_EQ(rope.GetEndB().x, rope.rope.Particle(0).position.x);
}

TEST_F(RopeTest, VisibleEndsLoseTheirInsetsUnlessTheEndsNearlyMeet) {
  zyn::RopeDef def = Def();
  def.holdA = def.holdB = 1;
  ASSERT_TRUE(rope.Setup(def));
  Vector3 a, b;
  rope.GetVisibleEnds(&a, &b);
  // Each visible end moves towards the other by its own inset: 0 + 1 = 1 for A and 50 - 2 = 48 for
  // B.
  EXPECT_FLOAT_EQ(a.x, 1.0f);
  EXPECT_FLOAT_EQ(b.x, 48.0f);
  // Written straight into the definition, because Setup would refuse it: the distance of 0.02 is
  // less than the insets' 3. So close together the insets would carry the ends past each other,
  // and the raw ends are returned instead.
  rope.def.endB = V(0.02f, 0, 100);  // |B - A|^2 = 0.0004
  rope.GetVisibleEnds(&a, &b);
  EXPECT_EQ(a.x, 0.0f);
  EXPECT_FLOAT_EQ(b.x, 0.02f);
}

// End A starts on a body and end B is fixed, so the rope begins with a joint and no particles.
// Detaching A has to exchange that joint for a simulated rope.
TEST_F(RopeTest, DetachingABodyEndFreesItKeepsThePlanesAndScattersTheParticles) {
  zyn::PhysicsBody* a = Box(V(0, 0, 100));
  zyn::RopeDef def = Def();
  def.bodyA = a;
  def.holdB = 1;
  ASSERT_TRUE(rope.Setup(def));
  ASSERT_NE(rope.ropeJoint, nullptr);
  a->SetPosition(V(0, 0, 90));
  // Added while the rope has no particles yet. The plane must outlive the switch to a simulated
  // rope, and its offset is read back after the detach.
  rope.AddRopePlane(V(0, 0, 1), -10.0f);
  rope.DetachEndA();
  EXPECT_EQ(rope.modeA, RopeObject::kFreeEnd);
  EXPECT_EQ(rope.def.bodyA.Get(), nullptr);
  EXPECT_FLOAT_EQ(rope.def.endA.z, 90.0f);  // where the body had taken it
  EXPECT_EQ(rope.ropeJoint, nullptr);
  Vector3 normals[2];
  float offsets[2];
  ASSERT_EQ(rope.rope.GetPlanes(normals, offsets), 1);
  EXPECT_EQ(offsets[0], -10.0f);
  // The bounds of 5 in the loop would also hold for particles at rest, so this flag asks for at
  // least one velocity component that is not zero.
  bool moved = false;
  for (int32_t i = 0; i < rope.rope.ParticleCount(); ++i) {
    const Vector3& v = rope.rope.Particle(i).velocity;
    EXPECT_LE(std::fabs(v.x), 5.0f);
    EXPECT_LE(std::fabs(v.z), 5.0f);
    moved = moved || v.x != 0.0f || v.y != 0.0f || v.z != 0.0f;
  }
  EXPECT_TRUE(moved);

  // Detaching the free end again changes nothing.
  const Vector3 first = rope.rope.Particle(0).position;
  rope.DetachEndA();
  EXPECT_EQ(rope.rope.Particle(0).position.x, first.x);

  // A shift moves the ends and the rope.
  rope.Shift(V(100, 0, 0));
  // No Update runs between the shift and the checks, so both differ by exactly the offset: the
  // fixed end goes from 50 to 150 and particle 0 moves by 100.
  EXPECT_FLOAT_EQ(rope.def.endB.x, 150.0f);
  EXPECT_FLOAT_EQ(rope.rope.Particle(0).position.x, first.x + 100.0f);
}

// A scene that runs out of entities or drawables on request and counts what it frees.
class ScriptedScene final : public zyn::RopeScene {
 public:
  // The failure flags are tested before the record is asked, so a refused request leaves the
  // record untouched. The remaining calls are passed on, except UnitLoaded, which answers from a
  // flag.
  zyn::RopeSceneEntity* NewEntity() override { return noEntity ? nullptr : record.NewEntity(); }
  void NameEntity(zyn::RopeSceneEntity* e, const char* name) override { record.NameEntity(e, name); }
  zyn::RopeDrawableRecord* NewRopeDrawable() override { return noDrawable ? nullptr : record.NewRopeDrawable(); }
  void InitEntity(zyn::RopeSceneEntity* e, uint32_t flags, const zyn::Matrix& m,
                  zyn::RopeDrawableRecord* d) override {
    record.InitEntity(e, flags, m, d);
  }
  bool UnitLoaded(zyn::Instance&) override { return unitLoaded; }
  void PlaceInCell(zyn::RopeSceneEntity* e, zyn::Instance* i, int32_t kind) override { record.PlaceInCell(e, i, kind); }
  void ReleaseEntity(zyn::RopeSceneEntity* e) override {
    // Null is not counted, so `released` is the number of real entities handed back.
    if (e != nullptr) ++released;
    record.ReleaseEntity(e);
  }
  void ReleaseDrawable(zyn::RopeDrawableRecord* d) override { record.ReleaseDrawable(d); }
  void SetSegment(zyn::RopeSceneEntity* e, const Vector3& a, const Vector3& b, const void* p) override {
    record.SetSegment(e, a, b, p);
  }
  void SetPolyline(zyn::RopeSceneEntity* e, uint32_t count, const Vector3* points, const void* p) override {
    record.SetPolyline(e, count, points, p);
  }
  void SetVisible(zyn::RopeSceneEntity* e, bool v) override { record.SetVisible(e, v); }
  void Refresh(zyn::RopeSceneEntity* e) override { record.Refresh(e); }

  zyn::LeastRopeScene record;
  bool noEntity = false;
  bool noDrawable = false;
  bool unitLoaded = false;
  int released = 0;
};

// The creation path takes its scene from the service slot, which ScopedService fills for the
// length of the test. The scene is declared before it and so outlives its registration.
TEST(RopeRenderableEntity, IsNamedFlaggedAndPlacedOrNullWhenTheSceneCannotGiveIt) {
  test::InstanceWorld instances;
  zyn::Instance& owner = instances.Add(100);
  ScriptedScene scene;
  zyn::ScopedService<zyn::RopeScene> use(zyn::RopeSceneSlot(), scene);

  zyn::RopeSceneEntity* global = RopeObject::CreateRopeRenderable(nullptr);
  ASSERT_NE(global, nullptr);
  EXPECT_STREQ(global->name, "RopeRenderable");
  EXPECT_EQ(global->flags, 0x5Bu);
  EXPECT_TRUE(global->initialised);
  EXPECT_NE(global->drawable, nullptr);
  EXPECT_EQ(global->cellKind, 0);
  scene.ReleaseEntity(global);

  scene.unitLoaded = true;
  zyn::RopeSceneEntity* placed = RopeObject::CreateRopeRenderable(&owner);
  // Bit 0x4 is not part of 0x5B, so the flags become 0x5F. It comes with the placement: this call
  // has an owner whose unit is loaded, the first had no owner and got cell kind 0.
  EXPECT_EQ(placed->flags, 0x5Bu | 0x4u);
  EXPECT_EQ(placed->cellKind, 2);
  EXPECT_EQ(placed->cellOwner, &owner);
  scene.ReleaseEntity(placed);

  scene.noDrawable = true;
  // The two releases above were counted too, so the count starts again here.
  scene.released = 0;
  EXPECT_EQ(RopeObject::CreateRopeRenderable(&owner), nullptr);
  EXPECT_EQ(scene.released, 1);  // the entity went back
  // `noDrawable` is still set, but the entity is asked for first, so creation already stops there
  // and has nothing to hand back.
  scene.noEntity = true;
  EXPECT_EQ(RopeObject::CreateRopeRenderable(&owner), nullptr);
}

TEST(RopeRenderableEntity, TheMarkupsRopeRenderableDrivesItsEntity) {
  ScriptedScene scene;
  zyn::ScopedService<zyn::RopeScene> use(zyn::RopeSceneSlot(), scene);
  zyn::RopeRenderable* rope = zyn::CreateRopeRenderable(nullptr);
  ASSERT_NE(rope->entity, nullptr);
  rope->SetEndPoints(V(1, 2, 3), V(4, 5, 6));
  rope->SetVisible(1);
  rope->Commit();
  EXPECT_EQ(rope->entity->ends[1].y, 5.0f);
  EXPECT_TRUE(rope->entity->visible);
  // Setting the end points, setting the visibility and committing cause one refresh between them,
  // so a caller can change several things and pay once.
  EXPECT_EQ(rope->entity->refreshes, 1u);
  const Vector3 bent[] = {V(0, 0, 0), V(5, 0, -1), V(10, 0, 0)};
  rope->SetPolyline(3, bent);  // bent through points in order, drawn with its rope data
  ASSERT_EQ(rope->entity->polyline.size(), 3u);
  EXPECT_EQ(rope->entity->polyline[1].z, -1.0f);
  // The renderable keeps its own copy of the points besides the entity's.
  EXPECT_EQ(rope->polyline.size(), 3u);
  // Destroy hands the entity back to the scene, so neither `rope` nor its entity may be used after
  // this.
  rope->Destroy();
  EXPECT_EQ(scene.released, 1);

  scene.noEntity = true;  // without an entity it still keeps what it is given
  zyn::RopeRenderable* bare = zyn::CreateRopeRenderable(nullptr);
  bare->SetVisible(1);
  EXPECT_EQ(bare->visible, 1);
  bare->Destroy();
}

}  // namespace
