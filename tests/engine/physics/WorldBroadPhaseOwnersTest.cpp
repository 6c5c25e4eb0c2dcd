// The physics world's answers to its broad phase: body motion and the joint margin, the
// owner's pair word, collision switched off by the owner's collide component, the answers'
// scope, and the boxes they fatten.
#include <gtest/gtest.h>

#include <map>

#include "engine/collision/broadphase/BroadPhase.h"
#include "engine/collision/broadphase/BroadPhaseHandle.h"
#include "engine/collision/broadphase/BroadPhaseOwners.h"
#include "engine/collision/CollisionGeomEntry.h"
#include "engine/collision/EntryInstances.h"
#include "engine/core/statics/Service.h"
#include "engine/instance/Instance.h"
#include "engine/physics/shapes/ShapeOwnerChecks.h"
#include "engine/physics/shapes/ShapeUserRecord.h"
#include "tests/engine/physics/PhysicsFixtures.h"

namespace {

using test::V;

/// Collide flag words by instance; instances not listed have no collide component.
class CollideFlagDoubles final : public zyn::EntryInstances {
 public:
  CollideFlagDoubles() : use_(zyn::EntryInstancesSlot(), *this) {}
  std::map<const zyn::Instance*, uint32_t> flags;
  bool GetShapeUser(const zyn::CollisionGeomEntry&, zyn::Instance**, const zyn::CollisionPrimRef**) override {
    return false;
  }
  bool IgnoreExempt(zyn::Instance&) override { return false; }
  // Hands out a pointer into the map, so a flag word changed between two questions shows in the
  // next answer. Null stands for an instance without the component, which differs from a component
  // whose flags are 0.
  uint32_t* CollideFlags(zyn::Instance& instance) override {
    auto found = flags.find(&instance);
    return found != flags.end() ? &found->second : nullptr;
  }
  zyn::Instance* FirstChild(zyn::Instance&) override { return nullptr; }
  zyn::Instance* NextSibling(zyn::Instance&) override { return nullptr; }

 private:
  // Declared after the map, so it is destroyed before it.
  zyn::ScopedService<zyn::EntryInstances> use_;
};

/// Answers that mark every entry they are asked about, to tell them from the world's.
class MarkedOwners final : public zyn::BroadPhaseOwners {
 public:
  // Not zero, because zero is what the world answers for a shape without an owner; the two sources
  // can't be confused.
  static constexpr uint32_t kWord = 0x5eed;
  zyn::EntryMotion GetMotion(const zyn::CollisionGeomEntry&) override { return {true, V(1, 2, 3), true}; }
  uint32_t GetPairWord(const zyn::CollisionGeomEntry&) override { return kWord; }
  bool CollisionOff(const zyn::CollisionGeomEntry&) override { return true; }
};

// Looks the service up on each call, so a test sees at once when a world takes the slot or gives
// it back. Keeping the reference would hide that.
zyn::BroadPhaseOwners& Owners() { return zyn::GetBroadPhaseOwners(); }

TEST(WorldBroadPhaseOwnersTest, MotionComesFromTheShapesBodyWithTheJointMarginForObjectShapes) {
  test::WorldFixture fixture;
  zyn::PhysicsWorld& world = fixture.world;
  zyn::PhysicsShape* loose = world.AllocShape();
  loose->SetBox(V(1, 1, 1), V(0, 0, 0), zyn::phys::Identity());
  EXPECT_FALSE(Owners().GetMotion(*loose->collisionEntry).hasBody);

  // The chain gives its link a joint, one of the conditions for the joint margin. The free box at
  // the end of the test has the same kind of record but no joint.
  const test::Chain chain = test::MakeChain(world, 1, V(0, 0, 20));
  zyn::PhysicsBody* body = chain.links[0];
  body->SetLinearVelocity(V(3, -4, 5));
  const zyn::CollisionGeomEntry& entry = *body->shapes->collisionEntry;
  zyn::ShapeUserObject bone;
  zyn::ShapeUserObject proxy;
  zyn::Instance owner;
  struct Case {
    const char* name;
    bool hasRecord;
    bool hasObject;
    bool hasListener;
    bool jointMargin;
  };
  // The body's velocity is expected in every row; only the margin changes. It needs a record with
  // an object and without a listener, so the third row alone gets it.
  const Case cases[] = {
      {"no user record", false, false, false, false},
      {"no object", true, false, false, false},
      {"object", true, true, false, true},
      {"object and proxy", true, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    zyn::ShapeUserRecord record{&owner, nullptr, c.hasObject ? &bone : nullptr, c.hasListener ? &proxy : nullptr};
    body->shapes->SetOwner(c.hasRecord ? &record : nullptr);
    const zyn::EntryMotion motion = Owners().GetMotion(entry);
    EXPECT_TRUE(motion.hasBody);
    EXPECT_FLOAT_EQ(motion.linearVelocity.x, 3.0f);
    EXPECT_FLOAT_EQ(motion.linearVelocity.y, -4.0f);
    EXPECT_FLOAT_EQ(motion.linearVelocity.z, 5.0f);
    EXPECT_EQ(motion.jointMargin, c.jointMargin);
  }
  // Without joints an object's shape takes no joint margin.
  zyn::PhysicsBody* free = test::MakeBox(world, 1.0f, V(1, 1, 1), V(40, 0, 0));
  zyn::ShapeUserRecord record{&owner, nullptr, &bone, nullptr};
  free->shapes->SetOwner(&record);
  EXPECT_FALSE(Owners().GetMotion(*free->shapes->collisionEntry).jointMargin);
  // The records and the objects they point to were declared after the fixture and are destroyed
  // before it, so the shapes must let go of them here.
  body->shapes->SetOwner(nullptr);
  free->shapes->SetOwner(nullptr);
}

TEST(WorldBroadPhaseOwnersTest, PairWordIsTheOwnersIdUnlessAnObjectAnswersForTheShape) {
  test::WorldFixture fixture;
  zyn::PhysicsShape* shape = fixture.world.AllocShape();
  shape->SetBox(V(1, 1, 1), V(0, 0, 0), zyn::phys::Identity());
  const zyn::CollisionGeomEntry& entry = *shape->collisionEntry;
  // A shape without a record answers 0, the same word as one whose owner gives no id.
  EXPECT_EQ(Owners().GetPairWord(entry), 0u);
  zyn::Instance owner;
  // The handle holds a slot index and then a unique id. The expected word is the id 0x1234, so an
  // answer of 3 would mean that the wrong half was read.
  owner.handle = {3, 0x1234};
  zyn::ShapeUserObject bone;
  zyn::ShapeUserRecord byOwner{&owner, nullptr, nullptr, nullptr};
  zyn::ShapeUserRecord byObject{&owner, nullptr, &bone, nullptr};
  // A record may be present while its owner is null, so the answer must check both before it reads
  // the handle.
  zyn::ShapeUserRecord ownerless{nullptr, nullptr, nullptr, nullptr};
  shape->SetOwner(&byOwner);
  EXPECT_EQ(Owners().GetPairWord(entry), 0x1234u);
  shape->SetOwner(&byObject);
  EXPECT_EQ(Owners().GetPairWord(entry), 0u);
  shape->SetOwner(&ownerless);
  EXPECT_EQ(Owners().GetPairWord(entry), 0u);
  shape->SetOwner(nullptr);
}

TEST(WorldBroadPhaseOwnersTest, CollisionIsOffWhileTheOwnersCollideComponentSaysSo) {
  // Declared before the fixture, so that it outlives the world that asks it for flags.
  CollideFlagDoubles doubles;
  test::WorldFixture fixture;
  zyn::PhysicsShape* shape = fixture.world.AllocShape();
  shape->SetBox(V(1, 1, 1), V(0, 0, 0), zyn::phys::Identity());
  const zyn::CollisionGeomEntry& entry = *shape->collisionEntry;
  EXPECT_FALSE(Owners().CollisionOff(entry));  // no user record
  zyn::Instance owner;
  zyn::ShapeUserRecord record{&owner, nullptr, nullptr, nullptr};
  shape->SetOwner(&record);
  EXPECT_FALSE(Owners().CollisionOff(entry));  // no collide component
  // 0x4 and 0x8 each switch collision off alone, while 0x1 | 0x10 shows that other bits do not.
  // The zero row has the component present with nothing set, unlike the check above, where the
  // component is missing.
  const struct {
    uint32_t flags;
    bool off;
  } cases[] = {{0x0, false}, {0x1 | 0x10, false}, {0x4, true}, {0x8, true}, {zyn::kCollideContactsOff, true}};
  for (const auto& c : cases) {
    // The owner is set once and only the flag word changes here, so the answer has to be read
    // afresh each time and can't be stored when the owner is set.
    doubles.flags[&owner] = c.flags;
    EXPECT_EQ(Owners().CollisionOff(entry), c.off) << std::hex << c.flags;
  }
  shape->SetOwner(nullptr);
}

TEST(WorldBroadPhaseOwnersTest, AnswersHoldForTheWorldsLifetimeAndLeaveOtherEntriesToThePrevious) {
  MarkedOwners marked;
  // Must be in the slot before the fixture is built, since the world takes over from whatever it
  // finds there and passes on questions about foreign entries to it.
  zyn::ScopedService<zyn::BroadPhaseOwners> use(zyn::BroadPhaseOwnersSlot(), marked);
  // Value-initialised, so its owner word starts as null; the first question below relies on that.
  zyn::CollisionGeomEntry foreign{};
  {
    test::WorldFixture fixture;
    EXPECT_NE(&Owners(), &marked);
    zyn::PhysicsShape* shape = fixture.world.AllocShape();
    shape->SetBox(V(1, 1, 1), V(0, 0, 0), zyn::phys::Identity());
    EXPECT_EQ(Owners().GetPairWord(*shape->collisionEntry), 0u);
    EXPECT_FALSE(Owners().CollisionOff(*shape->collisionEntry));
    EXPECT_FALSE(Owners().GetMotion(*shape->collisionEntry).hasBody);
    // An entry the world does not own, with or without an owner word.
    EXPECT_EQ(Owners().GetPairWord(foreign), MarkedOwners::kWord);
    // The owner word is now set but does not point to a shape. The world must recognise its own
    // entries by something other than a non-null owner, or it would read this entry as a shape.
    foreign.owner = &foreign;
    EXPECT_TRUE(Owners().CollisionOff(foreign));
    EXPECT_TRUE(Owners().GetMotion(foreign).hasBody);
    // A second Init puts the previous answers back before taking the slot again.
    fixture.world.Init(test::kSmallWorld);
    EXPECT_NE(&Owners(), &marked);
  }
  // Also covers the second Init: had it saved the world's own answers as the previous ones, those
  // would come back here in place of the marked ones.
  EXPECT_EQ(&Owners(), &marked);
}

/// The box the broad phase keeps for a body's shape.
zyn::Aabb ItemBox(const zyn::PhysicsBody& body) {
  // The item's box is the one with margins, as the tree uses it. The handle's box is the tight one
  // that the test measures against.
  const zyn::Aabb& box = body.shapes->collisionEntry->handle->item->box;
  zyn::Aabb copy;
  copy.minimum = box.minimum;
  copy.maximum = box.maximum;
  return copy;
}

TEST(WorldBroadPhaseOwnersTest, AFastBodysBoxIsFattenedAlongItsVelocityOnTheLastSubStepOnly) {
  test::WorldFixture fixture;
  zyn::PhysicsWorld& world = fixture.world;
  // Resting bodies fill the tree, so a later move updates it item by item.
  for (int i = 0; i < 4; ++i) test::MakeBox(world, 1.0f, V(1, 1, 1), V(50.0f + 10.0f * static_cast<float>(i), 0, 0));
  zyn::PhysicsBody* body = test::MakeBox(world, 1.0f, V(2, 2, 2), V(0, 0, 0));
  // Enters all the bodies while this one is still at rest, so that the refreshes below are moves
  // of known items. True tells the world that more sub-steps follow in this frame.
  world.BeginStep(true);
  world.RefreshCollision();
  world.EndStep();
  body->SetLinearVelocity(V(8, 0, -2));
  // A reference, so that it shows the tight box of the latest refresh and not the one from before
  // the moves.
  const zyn::BroadPhaseHandle& handle = *body->shapes->collisionEntry->handle;

  // Not the frame's last sub-step: a body's box takes no margin at all.
  body->SetPosition(V(20, 0, 0));
  world.BeginStep(true);
  world.RefreshCollision();
  zyn::Aabb box = ItemBox(*body);
  // The velocity is already set here, so equal sides show that the kind of sub-step, not the
  // speed, decides whether there is a margin.
  EXPECT_FLOAT_EQ(box.minimum.x, handle.box.minimum.x);
  EXPECT_FLOAT_EQ(box.maximum.z, handle.box.maximum.z);
  world.EndStep();

  // The last sub-step: 1.5 x |velocity| per axis on top of 0.2 x size.
  body->SetPosition(V(-20, 0, 0));
  world.BeginStep(false);
  world.RefreshCollision();
  box = ItemBox(*body);
  const zyn::Aabb tight = handle.box;
  const zyn::Vector3 size = zyn::phys::Sub(tight.maximum, tight.minimum);
  // The size is measured from the tight box. For an edge of 2 and the velocity (8, 0, -2) the
  // margins are 0.4 + 12 = 12.4 in x, 0.4 in y and 0.4 + 3 = 3.4 in z. The sign of the velocity is
  // dropped, and both sides of an axis grow by the same amount.
  const zyn::Vector3 margin = V(0.2f * size.x + 1.5f * 8.0f, 0.2f * size.y, 0.2f * size.z + 1.5f * 2.0f);
  EXPECT_NEAR(box.minimum.x, tight.minimum.x - margin.x, 1e-4f);
  EXPECT_NEAR(box.maximum.x, tight.maximum.x + margin.x, 1e-4f);
  EXPECT_NEAR(box.minimum.y, tight.minimum.y - margin.y, 1e-4f);
  EXPECT_NEAR(box.maximum.y, tight.maximum.y + margin.y, 1e-4f);
  EXPECT_NEAR(box.minimum.z, tight.minimum.z - margin.z, 1e-4f);
  EXPECT_NEAR(box.maximum.z, tight.maximum.z + margin.z, 1e-4f);
  world.EndStep();
}

}  // namespace
