// The proxy component: its body, joint and capsule, the drive toward the animation's target,
// masks and locks across a chain, contacts and yielding, attach points.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/collision/CollisionGeomEntry.h"
#include "engine/physics/contacts/ContactPoint.h"
#include "engine/physics/PhysicsJoint.h"
#include "game/physics/ProxyComponentArray.h"
#include "engine/instance/drawing/DrawableBoundsSources.h"
#include "game/physics/GameDrawableBounds.h"
#include "tests/game/physics/multibody/MultibodyFixtures.h"

namespace {

using test::MultibodyScene;
using test::kTolerance;
using zyn::ProxyComponent;
using zyn::Vector3;

// Proxy definitions and attach points in low blocks, as object data is.
class ProxyDefinitions {
 public:
  // The numbers the tests count with: standing is 10 up with radius 8, crouching 5 up with radius
  // 6. Both definitions start from the standing point and differ only in the chained byte.
  ProxyDefinitions() {
    stand = NewPoint(0.0f, 0.0f, 10.0f, 40.0f, 8.0f);
    crouch = NewPoint(0.0f, 0.0f, 5.0f, 20.0f, 6.0f);
    root = NewDef(0, stand);
    chained = NewDef(1, stand);
  }
  // Each point is allocated on its own, so its address stays good when the vector grows.
  // Definitions and proxies keep that raw address, and the points live as long as this object.
  zyn::ProxyAttachPoint* NewPoint(float x, float y, float z, float length, float radius) {
    points_.emplace_back(new zyn::ProxyAttachPoint{});
    zyn::ProxyAttachPoint* p = points_.back().get();
    p->offset[0] = x;
    p->offset[1] = y;
    p->offset[2] = z;
    p->length = length;
    p->radius = radius;
    return p;
  }
  // The defaults that later checks rely on: mass 10, wake level 2, collision class 6 and a base
  // force of 5.
  zyn::ProxyDef* NewDef(uint8_t chainedByte, const zyn::ProxyAttachPoint* point) {
    defs_.emplace_back(new zyn::ProxyDef{});
    zyn::ProxyDef* d = defs_.back().get();
    d->chained = chainedByte;
    d->defaultPoint = point;
    d->collisionClass = 6;
    d->mass = 10.0f;
    d->forceBase = 5.0f;
    d->speedForce = 1.0f;
    d->wakeLevel = 2;
    d->flagBytes[1] = 1;
    return d;
  }
  zyn::ProxyAttachPoint* stand;
  zyn::ProxyAttachPoint* crouch;
  zyn::ProxyDef* root;
  zyn::ProxyDef* chained;

 private:
  std::vector<std::unique_ptr<zyn::ProxyAttachPoint>> points_;
  std::vector<std::unique_ptr<zyn::ProxyDef>> defs_;
};

class ProxyTest : public testing::Test {
 protected:
  // The component array is shared by all tests, so it is constructed afresh before each one.
  ProxyTest() { zyn::ConstructProxyComponentArray(); }
  // A destructor's body runs before the members are destroyed, so the scene and its world still
  // exist while the proxies are cleared.
  ~ProxyTest() override { zyn::ConstructProxyComponentArray(); }  // proxies go before the world
  zyn::Instance& NewOwner(uint32_t id) {
    zyn::Instance& owner = scene.instances.Add(id);
    return owner;
  }
  // Reads through the shape, so the proxy must have one.
  uint8_t FlagsOf(const ProxyComponent& p) const { return p.shape->collisionEntry->flags; }

  MultibodyScene scene;
  // Declared after the scene because it refers to the scene's client, and so it is released before
  // that client goes.
  zyn::ScopedService<zyn::MultibodySystem> useClient{zyn::MultibodyClientSlot(), scene.client};
  ProxyDefinitions defs;
};

TEST_F(ProxyTest, ARootGetsACapsuleOnABodyDrivenByAnOrientationLock) {
  zyn::Instance& hero = NewOwner(10);
  ProxyComponent* proxy = zyn::CreateProxyComponent(hero, defs.root);
  ASSERT_NE(proxy, nullptr);
  EXPECT_EQ(proxy->flags & (ProxyComponent::kRoot | ProxyComponent::kCollisionOn | 0x100u),
            ProxyComponent::kRoot | ProxyComponent::kCollisionOn | 0x100u);
  ASSERT_NE(proxy->body, nullptr);
  ASSERT_NE(proxy->joint, nullptr);
  EXPECT_EQ(proxy->shape->collisionEntry->type, zyn::kEntryCapsule);
  EXPECT_FLOAT_EQ(proxy->shape->collisionEntry->radius, 8.0f);
  EXPECT_EQ(proxy->shape->collisionClass, 6);
  EXPECT_EQ(FlagsOf(*proxy), 47);
  EXPECT_EQ(proxy->body->mass, 10.0f);
  EXPECT_EQ(proxy->body->canSleep, 0);
  EXPECT_EQ(proxy->body->wakeLevel, 2);
  EXPECT_EQ(proxy->body->owner, &hero);
  EXPECT_EQ(proxy->joint->kind, static_cast<uint8_t>(zyn::JointKind::kOrientationLock));
  EXPECT_EQ(proxy->joint->bodyA, nullptr);
  EXPECT_TRUE(proxy->joint->flags & zyn::PhysicsJoint::kKeepColliding);
  const zyn::ShapeUserRecord* record = zyn::GetShapeUserRecord(proxy->shape);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->owner, &hero);
  // Contacts on the shape are reported to the proxy through this raw pointer, which is why it has
  // to be cleared when the proxy goes before its shape.
  EXPECT_EQ(record->contactListener, proxy);
  zyn::RemoveProxyComponent(hero);
  // The world is not locked here, so the body, shape and joint leave at once. During a step the
  // removal waits for the step's end.
  EXPECT_EQ(scene.World().BodyCount(), 0u);
  EXPECT_EQ(scene.World().ShapeCount(), 0u);
  EXPECT_EQ(scene.World().JointCount(), 0u);
}

TEST_F(ProxyTest, UpdateResetJumpsAndTheDrivePullsTowardTheTarget) {
  zyn::Instance& hero = NewOwner(10);
  hero.position = Vector3{100, 0, 0, 0};
  ProxyComponent* proxy = zyn::CreateProxyComponent(hero, defs.root);
  // A reset puts the body straight on the target, so the gap measured next starts from exactly
  // 100.
  proxy->Update(true, 1.0f);
  EXPECT_NEAR(proxy->body->position.x, 100.0f, kTolerance);
  EXPECT_NEAR(proxy->body->position.z, 10.0f, kTolerance);  // the attach point's offset
  hero.position = Vector3{106, 0, 0, 0};
  proxy->Update(false, 4.0f);  // a long frame: the drive plans over two
  EXPECT_FLOAT_EQ(proxy->velocityFactor, 0.5f);
  // The body is 6 short of its target, since no step has moved it. The frame of 4 is cut to 2, so
  // the factor is 1/2 and the speed 6 * 0.5 = 3; an uncut frame would give 1.5.
  EXPECT_NEAR(proxy->joint->motorSpeed[0], 3.0f, kTolerance);
  EXPECT_EQ(proxy->joint->motorMaxForce[0], 3.4028235e38f);  // no contacts: the full force
  // A frame of no time skips the drive.
  proxy->joint->motorSpeed[0] = 0.0f;
  proxy->Update(false, 0.0f);
  // The gap of 6 is still there, so a drive would have written a speed again. The 0 and the kept
  // factor show that nothing was computed, and so nothing was divided by a zero time.
  EXPECT_EQ(proxy->joint->motorSpeed[0], 0.0f);
  EXPECT_FLOAT_EQ(proxy->velocityFactor, 0.5f);
  zyn::RemoveProxyComponent(hero);
}

TEST_F(ProxyTest, AChangedAttachPointKeepsTheShapeThenSmoothsAt20PerFrame) {
  zyn::Instance& hero = NewOwner(10);
  ProxyComponent* proxy = zyn::CreateProxyComponent(hero, defs.root);
  proxy->Update(true, 1.0f);
  const float before = proxy->target.z;
  defs.crouch->offset[2] = -35.0f;  // 45 below the standing offset
  proxy->SetAttachChoice(ProxyComponent::kDefaultChoiceProperty, 64, defs.crouch);
  proxy->Update(false, 1.0f);
  // The target starts at 10 and goes to -10, then -30, and the last frame covers only the 5 left
  // to reach -35 without overshooting.
  EXPECT_NEAR(proxy->target.z, before - 20.0f, kTolerance);
  proxy->Update(false, 1.0f);
  EXPECT_NEAR(proxy->target.z, before - 40.0f, kTolerance);
  proxy->Update(false, 1.0f);
  EXPECT_NEAR(proxy->target.z, -35.0f, kTolerance);
  EXPECT_FLOAT_EQ(proxy->radius, 6.0f);  // 8 toward 6 by at most 20 a frame
  proxy->SetAttachChoice(ProxyComponent::kDefaultChoiceProperty, 3, defs.crouch);  // not a point's type
  // The type decides, not the pointer: a real point passed with a type other than 64 leaves the
  // slot null.
  EXPECT_EQ(proxy->attachChoices[0], nullptr);
  zyn::RemoveProxyComponent(hero);
}

TEST_F(ProxyTest, MasksAndLocksAcrossAChain) {
  zyn::Instance& carrier = NewOwner(10);
  zyn::Instance& crate = NewOwner(11);
  ProxyComponent* root = zyn::CreateProxyComponent(carrier, defs.root);
  ProxyComponent* child = zyn::CreateProxyComponent(crate, defs.chained);
  // A chained definition gets no body of its own; it borrows the root's when it joins.
  ASSERT_EQ(child->body, nullptr);
  child->JoinRoot(&carrier);
  ASSERT_EQ(child->root, root);
  EXPECT_EQ(child->body, root->body);
  // The child belongs to the crate, yet its shape names the carrier, so whatever it touches is put
  // down to the root's owner.
  EXPECT_EQ(zyn::GetShapeUserRecord(child->shape)->owner, &carrier);
  // Any bit on the root masks the child with bit 0; clearing the last unmasks it.
  root->SetMaskBit(true, 3);
  // The child gets bit 0 whichever bit the root was given, here bit 3.
  EXPECT_EQ(child->mask, 1u);
  root->SetMaskBit(true, 5);
  root->SetMaskBit(false, 3);
  // Bit 5 is still set on the root, so clearing bit 3 is not enough to unmask the child.
  EXPECT_EQ(child->mask, 1u);
  root->SetMaskBit(false, 5);
  EXPECT_EQ(child->mask, 0u);
  // Locked with mask 0: flags 4 until the next update restores 47; the child stays masked.
  root->SetLocked(true);
  EXPECT_EQ(FlagsOf(*root), 4);
  EXPECT_EQ(child->mask, 1u);
  root->Update(false, 1.0f);
  // The root collides again although it is still locked; only the child stays masked for as long
  // as the lock lasts.
  EXPECT_EQ(FlagsOf(*root), 47);
  EXPECT_TRUE(root->flags & ProxyComponent::kCollisionOn);
  EXPECT_EQ(child->mask, 1u);
  root->SetMaskBit(true, 2);  // refused while locked
  EXPECT_EQ(root->mask, 0u);
  root->SetLocked(false);
  EXPECT_EQ(FlagsOf(*root), 47);
  EXPECT_EQ(child->mask, 0u);
  // Locked with a mask: flags 4 until the mask is gone; clearing still works.
  root->SetMaskBit(true, 1);
  root->SetLocked(true);
  root->Update(false, 1.0f);
  // With a mask bit set the update does not bring the flags back, unlike the lock with mask 0
  // above.
  EXPECT_EQ(FlagsOf(*root), 4);
  root->SetMaskBit(false, 1);
  // A lock refuses new bits but still lets old ones be cleared; otherwise a mask set before the
  // lock could not be lifted until the unlock.
  EXPECT_EQ(root->mask, 0u);
  root->Update(false, 1.0f);
  EXPECT_EQ(FlagsOf(*root), 47);
  // The child leaves when it goes; the root keeps its own shape.
  EXPECT_EQ(child->LeaveRoot(), root);
  EXPECT_EQ(root->nextChained, nullptr);
  // The child's shape sits on the root's body, so leaving the root gives it up.
  EXPECT_EQ(child->shape, nullptr);
  zyn::RemoveProxyComponent(crate);
  zyn::RemoveProxyComponent(carrier);
  EXPECT_EQ(scene.World().ShapeCount(), 0u);
}

// The child outlives its root here. Its borrowed root and body pointers must be cleared, or
// removing the crate afterwards would work on a body that is gone.
TEST_F(ProxyTest, DestroyingARootReleasesItsChain) {
  zyn::Instance& carrier = NewOwner(10);
  zyn::Instance& crate = NewOwner(11);
  zyn::CreateProxyComponent(carrier, defs.root);
  ProxyComponent* child = zyn::CreateProxyComponent(crate, defs.chained);
  child->JoinRoot(&carrier);
  zyn::RemoveProxyComponent(carrier);
  EXPECT_EQ(child->root, nullptr);
  EXPECT_EQ(child->body, nullptr);
  EXPECT_EQ(scene.World().ShapeCount(), 0u);
  zyn::RemoveProxyComponent(crate);
}

// Fills in only what the proxy tests need; the rest, softness included, is zero. The negative
// separation means an overlap of 0.5, and b may be null for a contact without a second shape.
zyn::ContactPoint Touch(zyn::PhysicsShape* a, zyn::PhysicsShape* b) {
  zyn::ContactPoint c{};
  c.shape1 = a;
  c.shape2 = b;
  c.normal = Vector3{1, 0, 0, 0};
  c.separation = -0.5f;
  return c;
}

TEST_F(ProxyTest, TheProxyOfTheHigherWakeLevelYieldsAndKeepsItsForces) {
  zyn::Instance& big = NewOwner(10);
  zyn::Instance& small = NewOwner(11);
  ProxyComponent* a = zyn::CreateProxyComponent(big, defs.root);
  ProxyComponent* b = zyn::CreateProxyComponent(small, defs.root);
  a->yieldToLowerLevel = b->yieldToLowerLevel = true;
  a->body->wakeLevel = 3;
  const zyn::ContactPoint contact = Touch(a->shape, b->shape);
  // Both proxies are given the same contact, and each decides for itself whether it yields.
  a->OnContacts(&contact, 1, 1.0f);
  b->OnContacts(&contact, 1, 1.0f);
  EXPECT_EQ(a->ignoredContacts, 1);
  EXPECT_EQ(a->acceptedContacts, 0);
  // A yielding proxy keeps its full drive, so it goes on following its target, while the one that
  // accepts the contact is limited.
  EXPECT_EQ(a->joint->motorMaxForce[0], 3.4028235e38f);
  EXPECT_EQ(b->acceptedContacts, 1);
  EXPECT_FLOAT_EQ(b->joint->motorMaxForce[0], 5.0f);  // at rest: forceBase
  // The contact's normal is +1 along x, and b's shape is its second, so b stores it reversed. For
  // a, whose shape is the first, it stays +1.
  EXPECT_FLOAT_EQ(b->contacts[0].normal.x, -1.0f);    // turned away from b's shape
  EXPECT_FLOAT_EQ(b->minSeparation, -0.5f);
  a->EndContactFrame();
  a->body->wakeLevel = 2;  // equal levels: both accept
  a->OnContacts(&contact, 1, 1.0f);
  EXPECT_EQ(a->acceptedContacts, 1);
  EXPECT_FLOAT_EQ(a->AverageContactNormal(zyn::ProxyComponent::ContactSet::kAll).x, 1.0f);
  zyn::RemoveProxyComponent(big);
  zyn::RemoveProxyComponent(small);
}

TEST_F(ProxyTest, MoreThanTwentyContactsAreDroppedAndAPushLiftsTheVerticalLimit) {
  zyn::Instance& hero = NewOwner(10);
  ProxyComponent* proxy = zyn::CreateProxyComponent(hero, defs.root);
  zyn::ContactPoint batch[25];
  for (zyn::ContactPoint& c : batch) c = Touch(proxy->shape, nullptr);
  // Index 24 is the 25th contact and only the first 20 are kept, so this softness must not raise
  // the vertical limit from 5 to 1000.
  batch[24].softness = 1.0f;  // past the room: not seen
  proxy->OnContacts(batch, 25, 1.0f);
  EXPECT_EQ(proxy->acceptedContacts, 20);
  EXPECT_FLOAT_EQ(proxy->joint->motorMaxForce[2], 5.0f);
  // Moves the count of 20 into lastContacts and makes room again; otherwise the next contact would
  // be dropped and its softness not seen.
  proxy->EndContactFrame();
  batch[0].softness = 1.0f;
  proxy->OnContacts(batch, 1, 1.0f);
  EXPECT_FLOAT_EQ(proxy->joint->motorMaxForce[2], 1000.0f);
  EXPECT_EQ(proxy->lastContacts, 20);
  zyn::RemoveProxyComponent(hero);
}

TEST_F(ProxyTest, AFirstTouchInAFrameOfNoUsableLengthStartsNow) {
  zyn::Instance& hero = NewOwner(10);
  ProxyComponent* proxy = zyn::CreateProxyComponent(hero, defs.root);
  const zyn::ContactPoint contact = Touch(proxy->shape, nullptr);
  for (float dt : {std::nanf(""), -3.0f, 1e30f}) {
    // The round before left a contact count behind; zeroing it makes each round a first touch
    // again.
    proxy->lastContacts = 0;
    proxy->OnContacts(&contact, 1, dt);
    // The comparison is unsigned, so a start time later than the touch would wrap to a huge value
    // and fail too.
    EXPECT_LE(proxy->lastTouchTime - proxy->touchStartTime, 60000u) << dt;
    proxy->EndContactFrame();
  }
  zyn::RemoveProxyComponent(hero);
}

TEST_F(ProxyTest, ARootRemovedDuringTheStepLeavesNoShapePointingAtIt) {
  zyn::Instance& hero = NewOwner(10);
  ProxyComponent* proxy = zyn::CreateProxyComponent(hero, defs.root);
  // Kept aside because the proxy must not be read once it is removed, while its shape stays in the
  // locked world until the step ends.
  zyn::PhysicsShape* shape = proxy->shape;
  scene.client.BeginFrame();
  scene.client.AdvanceStepPhases(1.0f, 2);  // the world is locked
  zyn::RemoveProxyComponent(hero);
  // The link has to go at once and not with the body: the step is still running, and a contact
  // found later in it would otherwise reach a removed proxy.
  EXPECT_EQ(shape->user, nullptr);
  EXPECT_EQ(scene.World().BodyCount(), 1u);  // removed once the step ends
  scene.client.FinishStep();
  EXPECT_EQ(scene.World().BodyCount(), 0u);
}

TEST_F(ProxyTest, AFullBodyPoolLeavesTheProxyWithoutShapeOrBody) {
  // Takes bodies until the pool answers null, so the proxy's own request has to fail.
  std::vector<zyn::PhysicsBody*> taken;
  while (zyn::PhysicsBody* body = scene.World().AllocBody()) taken.push_back(body);
  zyn::Instance& hero = NewOwner(10);
  ProxyComponent* proxy = zyn::CreateProxyComponent(hero, defs.root);
  // Creation still returns a proxy, so a caller has to check the body and shape as well as the
  // component.
  ASSERT_NE(proxy, nullptr);
  EXPECT_EQ(proxy->body, nullptr);
  EXPECT_EQ(proxy->shape, nullptr);
  proxy->Update(false, 1.0f);  // only recomputes
  EXPECT_EQ(scene.World().ShapeCount(), 0u);
  zyn::RemoveProxyComponent(hero);
  for (zyn::PhysicsBody* body : taken) scene.World().RemoveBody(body);
}

TEST_F(ProxyTest, TheDrawableOfAProxiedInstanceIsBoundedByTheProxysCapsule) {
  zyn::Instance& hero = NewOwner(11);
  ProxyComponent* proxy = zyn::CreateProxyComponent(hero, defs.root);
  ASSERT_NE(proxy, nullptr);
  zyn::Vector3 minimum, maximum;
  ASSERT_TRUE(zyn::GameDrawableBounds().ProxyBounds(hero, minimum, maximum));
  const zyn::Aabb capsule = proxy->shape->collisionEntry->ComputeBounds();
  // Both sides come from the same capsule bounds, so they are compared exactly, without a
  // tolerance.
  EXPECT_EQ(minimum.x, capsule.minimum.x);
  EXPECT_EQ(maximum.z, capsule.maximum.z);
  // The standing radius is 8, so the capsule is at least 2 * 8 = 16 wide.
  EXPECT_GE(maximum.x - minimum.x, 16.0f) << "at least the capsule's width";
  zyn::RemoveProxyComponent(hero);
  // Without a proxy the answer is false, and the two vectors are not to be used as bounds.
  EXPECT_FALSE(zyn::GameDrawableBounds().ProxyBounds(hero, minimum, maximum));
}

}  // namespace
