// The projectile's pair filters and contact handlers per class of what it meets: the
// responses and hit list they answer from, the shooter and finished projectiles they refuse,
// what counts as an impact on a character, and that they only post (never deliver) messages.
#include <gtest/gtest.h>

#include "engine/collision/CollisionGeomEntry.h"
#include "engine/collision/CollisionPrimRef.h"
#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/contacts/ContactPoint.h"
#include "engine/physics/shapes/PhysicsShape.h"
#include "engine/physics/shapes/ShapeUserRecord.h"
#include "game/physics/collision/CollisionClasses.h"
#include "game/physics/families/projectiles/ProjectileComponent.h"
#include "game/physics/families/projectiles/ProjectileHitFilters.h"
#include "game/physics/families/projectiles/ProjectileParts.h"
#include "game/physics/families/projectiles/ProjectileShapeCallbacks.h"
#include "tests/game/physics/families/projectiles/ScriptedProjectileParts.h"
#include "tests/support/InstanceFixtures.h"

namespace projectile_hit_filters_test {

// Builds one projectile and one target as bare shapes whose user records name their owning
// instances, so a filter or contact handler can be called directly, without stepping a physics
// world. Scripted parts sit in the projectile parts slot while a test runs and supply the
// projectile component and the hit responses. A test changes the component, the responses or the
// contact, then reads the returned bool: true lets the pair touch or keeps the contact, false
// refuses or drops it.
class ProjectileHitFiltersTest : public testing::Test {
 protected:
  ProjectileHitFiltersTest() : use(zyn::ProjectilePartsSlot(), parts) {
    projectile.owner = &world.Add(1);
    parts.projectile = &projectile;
    target = &world.Add(2);
    test::MakeOwnedShape(&arrowShape, &arrowUser, projectile.owner, zyn::kProjectileShapeClass);
    test::MakeOwnedShape(&targetShape, &targetUser, target, zyn::collision_class::kPlayer);
    // The target comes first and the projectile second, and the handler tests below keep this
    // order. Reversed shapes are tried on a pair filter instead.
    contact.shape1 = &targetShape;
    contact.shape2 = &arrowShape;
  }

  ::test::InstanceWorld world;
  test::ScriptedProjectileParts parts;
  // Declared after parts, so it is constructed once parts exists and destroyed before parts goes
  // away.
  zyn::ScopedService<zyn::ProjectileParts> use;
  zyn::ProjectileComponent projectile;
  zyn::Instance* target = nullptr;
  zyn::PhysicsShape arrowShape{}, targetShape{};
  zyn::ShapeUserRecord arrowUser{}, targetUser{};
  zyn::ContactPoint contact{};
};

TEST_F(ProjectileHitFiltersTest, CharacterPairsRefuseTheShooterFinishedProjectilesAndRepeatsThatBounce) {
  using Filter = bool (*)(int32_t, zyn::PhysicsShape*, zyn::PhysicsShape*);
  // Both filters must obey the same rules, so one body runs on each. Every step undoes its own
  // change, since a leftover shooter or hit entry would make the second filter refuse for the
  // wrong reason.
  for (Filter filter : {&zyn::FilterProjectileCharacterPair, &zyn::FilterProjectileNpcPair}) {
    EXPECT_TRUE(filter(0, &targetShape, &arrowShape));
    projectile.shooter = target->handle;
    EXPECT_FALSE(filter(0, &targetShape, &arrowShape)) << "never the shooter";
    // The zero handle names no instance. Without this reset the target would still count as the
    // shooter, and the later refusals would prove nothing.
    projectile.shooter = {0, 0};
    projectile.state = zyn::ProjectileState::kReleased;
    EXPECT_FALSE(filter(0, &arrowShape, &targetShape)) << "finished";
    projectile.state = zyn::ProjectileState::kFlying;
    // Being on the hit list is not enough for a refusal: with the same entry the pair is refused
    // under kBounce and accepted under kStick.
    projectile.hitInstances = {target->handle};
    parts.responses[zyn::kCharacterHitResponse] = zyn::ProjectileResponse::kBounce;
    EXPECT_FALSE(filter(0, &targetShape, &arrowShape)) << "already hit, response 0";
    parts.responses[zyn::kCharacterHitResponse] = zyn::ProjectileResponse::kStick;
    EXPECT_TRUE(filter(0, &targetShape, &arrowShape)) << "already hit, another response";
    projectile.hitInstances.clear();
  }
  // The loop left no shooter, an empty hit list and a flying projectile, so this scripted answer
  // is the one remaining reason for the character filter to refuse.
  parts.playerHit = false;
  EXPECT_FALSE(zyn::FilterProjectileCharacterPair(0, &targetShape, &arrowShape)) << "the player's own test";
}

TEST_F(ProjectileHitFiltersTest, ObjectPairsRefuseOnlyAnAlreadyHitInstanceThatBounces) {
  EXPECT_TRUE(zyn::FilterProjectileObjectBodies(0, &targetShape, &arrowShape));
  projectile.hitInstances = {target->handle};
  // Object pairs take their answer from the kSecondHitResponse entry, whereas the character
  // filters above are steered through kCharacterHitResponse. Setting the wrong entry would leave
  // the result unchanged.
  parts.responses[zyn::kSecondHitResponse] = zyn::ProjectileResponse::kBounce;
  EXPECT_FALSE(zyn::FilterProjectileObjectBodies(0, &targetShape, &arrowShape));
  parts.responses[zyn::kSecondHitResponse] = zyn::ProjectileResponse::kStop;
  EXPECT_TRUE(zyn::FilterProjectileObjectBodies(0, &targetShape, &arrowShape));
}

TEST_F(ProjectileHitFiltersTest, ACharacterContactCountsFromAnImpactOfLengthOnePointSix) {
  parts.responses[zyn::kCharacterHitResponse] = zyn::ProjectileResponse::kBounce;
  // The velocity lies along x alone, so its length is that component. At 1.59 the contact is kept
  // although the response is kBounce; at 1.6 the limit is reached, the impact counts and the same
  // response drops it.
  contact.relativeVelocity = zyn::Vector3{1.59f, 0, 0, 0};
  EXPECT_TRUE(zyn::OnProjectileCharacterContacts(&contact, 1)) << "no impact: kept";
  contact.relativeVelocity = zyn::Vector3{1.6f, 0, 0, 0};
  EXPECT_FALSE(zyn::OnProjectileCharacterContacts(&contact, 1)) << "an impact the response drops";
  parts.responses[zyn::kCharacterHitResponse] = zyn::ProjectileResponse::kStick;
  EXPECT_TRUE(zyn::OnProjectileCharacterContacts(&contact, 1));
}

TEST_F(ProjectileHitFiltersTest, CharacterPairsRefuseATargetWhoseGeometryLostItsActiveBit) {
  zyn::CollisionGeomEntry entry{};
  targetShape.collisionEntry = &entry;
  for (const auto filter : {&zyn::FilterProjectileCharacterPair, &zyn::FilterProjectileNpcPair}) {
    entry.flags = zyn::CollisionGeomEntry::kNewFlags;
    EXPECT_TRUE(filter(0, &targetShape, &arrowShape));
    // Clears a single bit of the flags a new entry starts with, so the refusal can be traced to
    // that bit and to no other difference.
    entry.flags = zyn::CollisionGeomEntry::kNewFlags & ~zyn::CollisionGeomEntry::kSweptStatic;
    EXPECT_FALSE(filter(0, &targetShape, &arrowShape)) << "inactive geometry";
  }
  // The entry is a local of this test while the shape belongs to the fixture and outlives it, so
  // the pointer is taken back before the entry goes out of scope.
  targetShape.collisionEntry = nullptr;
}

TEST_F(ProjectileHitFiltersTest, APartOfItsParentTouchesForTheParent) {
  // The struck part belongs to the projectile's own parent: one instance on both sides.
  zyn::Instance& part = world.Add(3);
  part.parent = projectile.owner;
  targetUser.owner = &part;
  // A length of 2 is above the 1.6 limit, so this is a real impact and kBounce would drop it. A
  // kept contact below must therefore come from the shared instance, not from a weak touch.
  contact.relativeVelocity = zyn::Vector3{2, 0, 0, 0};
  parts.responses[zyn::kCharacterHitResponse] = zyn::ProjectileResponse::kBounce;
  EXPECT_FALSE(zyn::OnProjectileCharacterContacts(&contact, 1)) << "not flagged: a target of its own";
  // With the flag set, the part's receiver becomes its parent, which is the projectile's owner.
  // Both sides are then one instance and the contact that was just dropped is kept. The parent
  // link alone did not do this.
  zyn::GetObjectComponent(&part)->stateFlags |= zyn::kObjectPartOfParent;
  EXPECT_EQ(zyn::ProjectileHitReceiver(&part), projectile.owner);
  EXPECT_TRUE(zyn::OnProjectileCharacterContacts(&contact, 1)) << "the projectile touching its own parent";
  part.parent = nullptr;
  EXPECT_EQ(zyn::ProjectileHitReceiver(&part), &part) << "a flagged part without a parent stands for itself";
  EXPECT_EQ(zyn::ProjectileHitReceiver(nullptr), nullptr);

  // An NPC contact of a projectile that is itself a part is kept without a word.
  targetUser.owner = target;
  parts.responses[zyn::kCharacterHitResponse] = zyn::ProjectileResponse::kBounce;
  zyn::CollisionPrimRef primitive{};
  targetUser.primitive = &primitive;
  EXPECT_FALSE(zyn::OnProjectileNpcContacts(&contact, 1));
  // The flag now sits on the projectile's own instance rather than on the struck part. Contact and
  // response are the same as in the call before, so the flag alone turns the answer from dropped
  // to kept.
  zyn::GetObjectComponent(projectile.owner)->stateFlags |= zyn::kObjectPartOfParent;
  EXPECT_TRUE(zyn::OnProjectileNpcContacts(&contact, 1));
}

// One row of the table below: the response scripted for the struck object, and whether the object
// contact handler should then keep the contact.
struct ObjectCase {
  uint32_t response;
  bool kept;
};

TEST_F(ProjectileHitFiltersTest, ObjectContactsAreKeptByTheirResponse) {
  const ObjectCase cases[] = {{zyn::ProjectileResponse::kBounce, false},
                              {zyn::ProjectileResponse::kStick, false},
                              {zyn::ProjectileResponse::kStop, true},
                              {zyn::ProjectileResponse::kRope, true}};
  zyn::CollisionPrimRef primitive{};
  targetUser.primitive = &primitive;
  for (const ObjectCase& c : cases) {
    parts.responses[zyn::kSecondHitResponse] = c.response;
    // The response is printed on failure, because the loop would otherwise not tell which row went
    // wrong.
    EXPECT_EQ(zyn::OnProjectileObjectContacts(&contact, 1), c.kept) << c.response;
  }
  targetUser.owner = projectile.owner;  // one instance on both sides
  EXPECT_TRUE(zyn::OnProjectileObjectContacts(&contact, 1));
}

TEST_F(ProjectileHitFiltersTest, AResponseThreeLetsTheProjectilePassAfterTheStep) {
  zyn::PhysicsWorld physics;
  physics.Init({8, 8, 0, 4, 16, 2});
  zyn::PhysicsBody* body = physics.AllocBody();
  ASSERT_NE(body, nullptr);
  // The contact needs a body that belongs to a world, because the follow-up work is posted to that
  // world's command queue.
  contact.bodyB = body;
  zyn::CollisionPrimRef primitive{};
  targetUser.primitive = &primitive;
  parts.responses[zyn::kSecondHitResponse] = zyn::ProjectileResponse::kStick;
  EXPECT_FALSE(zyn::OnProjectileObjectContacts(&contact, 1));
  // The handler has already answered false for this contact, while the rest of its work still
  // waits in the queue. The test does not run the queue; it checks that something was posted.
  EXPECT_GT(physics.Commands().Count(), 0u) << "posted, not done in the step";
}

}  // namespace projectile_hit_filters_test
