// The impale component on a ragdoll victim: which body a pin drags, the limp ragdoll and the
// pull's mass, a world out of joints, the anchor at the wall, the push that ends the pull,
// a pull whose arrow is gone, and the joint given back when the component goes.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/collision/CollisionGeomEntry.h"
#include "engine/instance/Instance.h"
#include "engine/instance/components/health/HealthComponent.h"
#include "engine/instance/components/health/HealthComponentArray.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/ragdolls/Ragdoll.h"
#include "engine/physics/shapes/PhysicsShape.h"
#include "game/components/projectiles/ImpaleComponent.h"
#include "game/physics/RigidbodyComponent.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "tests/game/physics/components/ComponentFixtures.h"

namespace impale_component_test {

using zyn::ImpaleComponent;
using zyn::Vector3;

Vector3 P(float x, float y, float z) { return Vector3{x, y, z, 0.0f}; }

// A ragdoll victim (pelvis 0, spine 1, thigh 2, shin 3 bodies) and a flying arrow with a body.
class ImpaleTest : public testing::Test {
 protected:
  ImpaleTest() {
    zyn::ImpaleComponentArray().Construct("ImpaleComponentArray");
    zyn::ConstructRigidbodyComponentArray();
    character.Create(true);
    arrowBody = test::MakeBox(character.physics.world, 1.0f, P(1, 1, 1), P(40, 0, 40));
    zyn::CreateRigidbodyComponent(arrow, nullptr)->body = arrowBody;
  }
  ~ImpaleTest() override {
    zyn::ImpaleComponentArray().Construct("ImpaleComponentArray");
    zyn::ConstructRigidbodyComponentArray();
  }

  zyn::Ragdoll& Doll() { return *zyn::FindRagdollComponent(&character.owner)->GetRagdoll(); }
  zyn::PhysicsBody* BoneBody(int32_t index) { return Doll().GetBone(index)->body; }
  static uint8_t EntryFlags(const zyn::PhysicsBody& body) { return body.shapes->collisionEntry->flags; }
  ImpaleComponent& Victim() { return *zyn::CreateImpaleComponent(character.owner); }

  test::RagdollCharacter character;
  zyn::Instance& arrow = character.instances.Add(7);
  zyn::PhysicsBody* arrowBody = nullptr;
};

TEST_F(ImpaleTest, APinDragsTheBonesBodyItsAncestorsOrTheNearestAndLoosensTheRagdoll) {
  struct Case {
    int32_t bone;
    Vector3 pin;
    int32_t body;
  };
  const Case cases[] = {
      {test::kShin, P(10, 0, 40), 3},
      {test::kFoot, P(10, 0, 0), 3},   // no body of its own: the shin's
      {test::kHead, P(0, 0, 150), 1},  // the spine's
      {-1, P(12, 0, 80), 2},           // no bone: the body nearest the pin, the thigh
  };
  const float ragdollMass = Doll().GetTotalMass();
  ASSERT_GT(ragdollMass, 0.0f);
  for (const Case& c : cases) {
    ImpaleComponent& impale = Victim();
    impale.Start(arrow, c.pin, c.bone, P(0, 50, 0));
    ASSERT_EQ(impale.state, ImpaleComponent::kPulling) << c.bone;
    EXPECT_EQ(impale.bodyIndex, c.body) << c.bone;
    EXPECT_EQ(impale.pinnedBone, c.bone);
    EXPECT_EQ(impale.pinnedBody, BoneBody(c.body));
    ASSERT_NE(impale.joint, nullptr);
    EXPECT_EQ(impale.joint->bodyA, arrowBody);
    EXPECT_EQ(impale.joint->bodyB, impale.pinnedBody);
    EXPECT_EQ(impale.joint->flags & zyn::PhysicsJoint::kKeepColliding, 0u);
    EXPECT_EQ(impale.joint->user, &arrow);
    EXPECT_EQ(EntryFlags(*impale.pinnedBody) & zyn::CollisionGeomEntry::kDynamicPairs, 0);
    // The arrow weighs twice the whole ragdoll, whatever it weighed.
    EXPECT_FLOAT_EQ(arrowBody->mass, 2.0f * ragdollMass);
    // Limp: every ragdoll joint slack, every body's contact values kept and zeroed.
    ASSERT_EQ(impale.savedValues.size(), 4u);
    EXPECT_EQ(impale.loosened, 1);
    for (int32_t i = 0; i < 4; ++i) {
      const zyn::RagdollBone& bone = *Doll().GetBone(i);
      if (bone.joint != nullptr) {
        EXPECT_FLOAT_EQ(bone.joint->warmStartFactor, ImpaleComponent::kLooseJointBlend);
      }
      EXPECT_EQ(bone.body->shapes->friction, 0.0f) << i;
      EXPECT_EQ(bone.body->shapes->restitution, 0.0f) << i;
    }

    // Finish idles the component and gives the body its pairs back; the joint stays.
    zyn::PhysicsJoint* joint = impale.joint;
    impale.Finish();
    EXPECT_EQ(impale.state, ImpaleComponent::kIdle);
    EXPECT_EQ(impale.pinnedBone, -1);
    EXPECT_EQ(impale.bodyIndex, -1);
    EXPECT_EQ(impale.pinnedBody, nullptr);
    EXPECT_FALSE(impale.projectile.IsSet());
    EXPECT_NE(EntryFlags(*BoneBody(c.body)) & zyn::CollisionGeomEntry::kDynamicPairs, 0);
    EXPECT_EQ(impale.joint, joint);
    EXPECT_TRUE(joint->inUse);
    // The component going away gives the joint back rather than leave it holding the victim.
    zyn::RemoveImpaleComponent(character.owner);
    EXPECT_FALSE(joint->inUse);
  }
}

TEST_F(ImpaleTest, ASecondStartWhilePullingOrAnchoredChangesNothing) {
  ImpaleComponent& impale = Victim();
  impale.Start(arrow, P(10, 0, 40), test::kShin, P(0, 0, 0));
  zyn::PhysicsJoint* joint = impale.joint;
  impale.Start(arrow, P(0, 0, 100), test::kPelvis, P(0, 0, 0));
  EXPECT_EQ(impale.bodyIndex, 3);
  EXPECT_EQ(impale.joint, joint);
  impale.AttachRope(P(10, 30, 40), P(0, -1, 0));
  ASSERT_EQ(impale.state, ImpaleComponent::kAnchored);
  impale.Start(arrow, P(0, 0, 100), test::kPelvis, P(0, 0, 0));
  EXPECT_EQ(impale.state, ImpaleComponent::kAnchored);
  EXPECT_EQ(impale.bodyIndex, 3);
}

TEST_F(ImpaleTest, AWorldOutOfJointsStillPullsNothingAndFinishIdles) {
  zyn::PhysicsWorld& world = character.physics.world;
  while (world.AllocJoint() != nullptr) {
  }
  ImpaleComponent& impale = Victim();
  impale.Start(arrow, P(10, 0, 40), test::kShin, P(0, 0, 0));
  EXPECT_EQ(impale.state, ImpaleComponent::kPulling);
  EXPECT_EQ(impale.joint, nullptr);
  EXPECT_EQ(impale.pinnedBody, nullptr);
  EXPECT_EQ(impale.loosened, 0);  // nothing dragged: the ragdoll stays as it was
  // Anchoring a pull that holds no body only marks it anchored.
  EXPECT_TRUE(impale.AttachRope(P(10, 30, 40), P(0, -1, 0)));
  EXPECT_EQ(impale.state, ImpaleComponent::kAnchored);
  EXPECT_EQ(impale.joint, nullptr);
  impale.Finish();
  EXPECT_EQ(impale.state, ImpaleComponent::kIdle);
}

TEST_F(ImpaleTest, TheArrivingArrowAnchorsThePinnedBodyAtTheWall) {
  ImpaleComponent& impale = Victim();
  impale.Start(arrow, P(10, 0, 40), test::kShin, P(0, 0, 0));
  zyn::PhysicsBody& shin = *BoneBody(3);
  shin.linearVelocity = P(0, 20, 0);
  arrow.position = P(10, 31, 40);
  const uint32_t joints = character.physics.world.JointCount();
  EXPECT_TRUE(impale.AttachRope(P(10, 30, 40), P(0, -1, 0)));
  EXPECT_EQ(impale.state, ImpaleComponent::kAnchored);
  EXPECT_EQ(impale.anchorPoint.y, 30.0f);
  EXPECT_EQ(impale.anchorNormal.y, -1.0f);
  EXPECT_EQ(shin.position.y, 30.0f);
  EXPECT_TRUE(shin.linearVelocity.IsZero());
  EXPECT_TRUE(shin.angularVelocity.IsZero());
  ASSERT_NE(impale.joint, nullptr);
  EXPECT_EQ(impale.joint->bodyA, nullptr);  // the world
  EXPECT_EQ(impale.joint->bodyB, &shin);
  EXPECT_NE(impale.joint->flags & zyn::PhysicsJoint::kKeepColliding, 0u);
  EXPECT_EQ(impale.joint->anchorA.y, 31.0f);  // the world side is at the arrow
  EXPECT_EQ(EntryFlags(shin) & zyn::CollisionGeomEntry::kTestsStatic, 0);
  EXPECT_EQ(character.physics.world.JointCount(), joints);  // the pulling joint went back
}

TEST_F(ImpaleTest, AnchoringAVictimWithoutARagdollFinishesOnlyALiveOne) {
  zyn::HealthComponentArray().Construct("HealthComponentArray");
  for (const bool alive : {false, true}) {
    zyn::Instance& victim = character.instances.Add(alive ? 21 : 20);
    ImpaleComponent& impale = *zyn::CreateImpaleComponent(victim);
    if (alive) zyn::HealthComponentArray().Add(victim.handle.slotIndex, victim.handle.uniqueId)->currentHealth = 5;
    impale.state = ImpaleComponent::kPulling;
    impale.pinnedBone = test::kShin;
    impale.projectile = arrow.handle;
    EXPECT_TRUE(impale.AttachRope(P(10, 30, 40), P(0, -1, 0)));
    EXPECT_EQ(impale.state, ImpaleComponent::kAnchored) << alive;
    EXPECT_EQ(impale.pinnedBone, alive ? -1 : test::kShin);
    EXPECT_EQ(impale.projectile.IsSet(), !alive);
    EXPECT_EQ(impale.joint, nullptr);
  }
  zyn::HealthComponentArray().Construct("HealthComponentArray");
}

TEST_F(ImpaleTest, ReleaseStopsTheArrowAndPushesWithTheSharedMomentum) {
  struct Case {
    float pullMass;
    bool massless;    // every ragdoll body weighs nothing
    float expectedShare;  // of the ragdoll mass M times the velocity
  };
  const float m = Doll().GetTotalMass();
  const Case cases[] = {
      {0.0f, false, 0.0f},  // no pull mass: no push
      {m, false, 0.5f},     // M m / (M + m) with m = M
      {1e9f, false, 1.0f},  // a very heavy pull: nearly M v
      {0.0f, true, 0.0f},   // both 0: no push, and no division by zero
  };
  zyn::PhysicsBody& shin = *BoneBody(3);
  for (const Case& c : cases) {
    for (int32_t i = 0; i < 4; ++i) {
      zyn::PhysicsBody& body = *BoneBody(i);
      body.linearVelocity = P(0, 0, 0);
      body.angularVelocity = P(0, 0, 0);
      body.mass = c.massless ? 0.0f : body.mass;
    }
    arrowBody->linearVelocity = P(5, 5, 5);
    arrowBody->angularVelocity = P(1, 1, 1);
    ImpaleComponent& impale = Victim();
    impale.Release(arrow, c.pullMass, shin.position, P(0, 0.1f, 0));  // pinned at the shin's body
    EXPECT_TRUE(arrowBody->linearVelocity.IsZero());
    EXPECT_TRUE(arrowBody->angularVelocity.IsZero());
    EXPECT_NEAR(shin.linearVelocity.y, c.expectedShare * m * 0.1f * shin.inverseMass, 1e-3f) << c.pullMass;
    EXPECT_TRUE(shin.angularVelocity.IsZero());  // a linear push
    EXPECT_TRUE(shin.linearVelocity.IsFinite());
    EXPECT_TRUE(BoneBody(0)->linearVelocity.IsZero());  // only the nearest body moves
    zyn::RemoveImpaleComponent(character.owner);
  }
}

TEST_F(ImpaleTest, APullWhoseArrowIsGoneFinishesOnTheNextFrame) {
  ImpaleComponent& impale = Victim();
  impale.Start(arrow, P(10, 0, 40), test::kShin, P(0, 0, 0));
  zyn::UpdateAllImpales();
  EXPECT_EQ(impale.state, ImpaleComponent::kPulling);
  impale.projectile.uniqueId += 1;  // the slot now holds another instance
  zyn::UpdateAllImpales();
  EXPECT_EQ(impale.state, ImpaleComponent::kIdle);
  EXPECT_EQ(impale.pinnedBody, nullptr);
}

TEST_F(ImpaleTest, TheWorldRemovingABodyTakesTheJointFromTheComponent) {
  ImpaleComponent& impale = Victim();
  impale.Start(arrow, P(10, 0, 40), test::kShin, P(0, 0, 0));
  ASSERT_NE(impale.joint, nullptr);
  character.physics.world.RemoveBody(arrowBody);  // the arrow's body goes with its joint
  EXPECT_EQ(impale.joint, nullptr);
  zyn::PhysicsJoint* other = character.physics.world.AllocJoint();  // may reuse the freed joint
  ASSERT_NE(other, nullptr);
  zyn::RemoveImpaleComponent(character.owner);
  EXPECT_TRUE(other->inUse);  // never handed back by the component
}

}  // namespace impale_component_test
