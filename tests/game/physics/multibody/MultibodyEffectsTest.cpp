// Contact impulse estimates, messages, the physics push, explosions and wind.
#include <gtest/gtest.h>

#include <string>

#include "engine/collision/components/CollideComponentArray.h"
#include "engine/core/events/EventManager.h"
#include "engine/instance/components/health/DamageInfo.h"
#include "engine/physics/contacts/ContactPoint.h"
#include "engine/physics/solver/MassProperties.h"
#include "game/physics/collision/BodyParams.h"
#include "game/physics/effects/ExplosionDesc.h"
#include "game/physics/effects/ExplosionSight.h"
#include "game/physics/GameEntryInstances.h"
#include "game/physics/effects/PhysicsPushMessage.h"
#include "tests/game/physics/multibody/MultibodyFixtures.h"
#include "tests/support/StaticItemFixture.h"

namespace {

using test::CollisionSetBuilder;
using test::MultibodyScene;
using zyn::Vector3;
using test::kTolerance;


// A sphere body of radius 1 straight from the world, with neither an instance nor a shape: enough
// for code that reads only mass, inertia and position. The allocation is not checked, so the pool
// must have room.
zyn::PhysicsBody* Ball(zyn::PhysicsWorld& world, float mass, const Vector3& at) {
  zyn::PhysicsBody* body = world.AllocBody();
  zyn::MassProperties record;
  record.SetSphere(mass, 1.0f);
  body->SetMassProperties(record);
  body->SetPosition(at);
  return body;
}

TEST(MultibodyEffects, ContactImpulsesAndTheirZeroDenominators) {
  MultibodyScene scene;
  zyn::PhysicsBody* a = Ball(scene.World(), 2.0f, Vector3{0, 0, 0, 0});
  zyn::PhysicsBody* b = Ball(scene.World(), 2.0f, Vector3{0, 0, 2, 0});
  zyn::ContactPoint contact{};
  contact.position = Vector3{0, 0, 1, 0};
  contact.normal = Vector3{0, 0, 1, 0};
  // The normal points from A to B and the speed along it is negative, meaning the two are closing
  // in. The impulses keep that sign.
  contact.relativeVelocity = Vector3{0, 0, -3, 0};
  contact.restitution = 0.5f;
  contact.bodyA = a;
  contact.bodyB = b;
  // Head-on: the turning terms vanish, so both estimates are 1.5 x -3 / (1/2 + 1/2).
  EXPECT_NEAR(scene.client.ComputeLinearContactImpulse(contact), -4.5f, kTolerance);
  EXPECT_NEAR(scene.client.ComputeContactImpulse(contact), -4.5f, kTolerance);
  // Off-centre the turning gives way too: a smaller impulse.
  contact.position = Vector3{0.5f, 0, 1, 0};
  // Greater than -4.5 means nearer to zero. By the usual rigid-body formula an arm of 0.5 adds
  // 0.5² / 0.8 = 0.3125 to the denominator for each ball, 0.8 being 0.4 x 2 x 1². It grows from 1
  // to 1.625, and the impulse comes to about -2.77.
  EXPECT_GT(scene.client.ComputeContactImpulse(contact), -4.5f);
  // With neither body set there is no inverse mass to divide by, so both estimates must return
  // exactly 0 and not an infinity or a NaN.
  zyn::ContactPoint none{};
  none.normal = Vector3{0, 0, 1, 0};
  none.relativeVelocity = Vector3{0, 0, -3, 0};
  EXPECT_EQ(scene.client.ComputeLinearContactImpulse(none), 0.0f);
  EXPECT_EQ(scene.client.ComputeContactImpulse(none), 0.0f);
}

// The drawing callback captures nothing, so it reports through globals. They outlive a test, which
// is why the count is set to 0 before use.
std::string g_drawn;
int g_draws = 0;

TEST(MultibodyEffects, AMessageShowsFor299DrawsAndIsBounded) {
  MultibodyScene scene;
  g_draws = 0;
  scene.client.SetDebugText([](float x, float y, const char* text) {
    EXPECT_EQ(x, 9.0f);
    EXPECT_EQ(y, 390.0f);
    g_drawn = text;
    ++g_draws;
  });
  // Nothing has been logged yet, so a draw must not reach the callback.
  scene.client.DrawMessage();
  EXPECT_EQ(g_draws, 0);
  EXPECT_EQ(scene.client.LogMessage("body %d", 7), 6);
  // Drawing uses the message up: of 400 calls the first 299 reach the callback and the other 101
  // do nothing. Logging again is what would show a text once more.
  for (int i = 0; i < 400; ++i) scene.client.DrawMessage();
  EXPECT_EQ(g_draws, 299);
  EXPECT_EQ(g_drawn, "body 7");
  const std::string huge(2000, 'x');
  // The return value is the length kept, not the length asked for: unlike snprintf, which would
  // report 2000, it gives 511. The stored text must still be terminated, or measuring it in the
  // next line would run on.
  EXPECT_EQ(scene.client.LogMessage("%s", huge.c_str()), 511);
  EXPECT_EQ(std::string(scene.client.Message()).size(), 511u);
}

const zyn::PhysicsPushMessage* g_push = nullptr;

// The handler gets every event sent to the instance, so it picks out the push by id. The global
// stays null as long as none has come, provided the test clears it first.
void TakePush(zyn::Instance*, uint32_t id, const void* data) {
  if (id == zyn::kPhysicsPushMessage) g_push = static_cast<const zyn::PhysicsPushMessage*>(data);
}

TEST(MultibodyEffects, ThePushGoesToTargetsThatStay) {
  MultibodyScene scene;
  zyn::Instance& target = scene.instances.Add(500, &TakePush);
  zyn::Instance& source = scene.instances.Add(501);
  source.position = Vector3{1, 2, 3, 0};
  g_push = nullptr;
  const Vector3 impulse{0, 0, 5, 0};
  // The fourth argument is the point of the push. Null makes the source's position (1, 2, 3) stand
  // in for it, and the result 1 says that the message was delivered.
  EXPECT_EQ(scene.client.SendPhysicsPush(9, &target, &source, nullptr, impulse, Vector3{}, Vector3{}), 1u);
  ASSERT_NE(g_push, nullptr);
  EXPECT_FLOAT_EQ(g_push->point.z, 3.0f);  // no point: the source's position
  EXPECT_FLOAT_EQ(g_push->impulse.z, 5.0f);
  EXPECT_EQ(g_push->word, 9u);
  EXPECT_EQ(g_push->source, &source);
  g_push = nullptr;
  target.flags |= zyn::Instance::kQueuedForRemoval;
  EXPECT_EQ(scene.client.SendPhysicsPush(9, &target, &source, nullptr, impulse, Vector3{}, Vector3{}), 0u);
  EXPECT_EQ(scene.client.SendPhysicsPush(9, nullptr, &source, nullptr, impulse, Vector3{}, Vector3{}), 0u);
  // Cleared before both refused calls, so this covers the target queued for removal and the null
  // target together: neither may send anything.
  EXPECT_EQ(g_push, nullptr);
}

// A blast whose impulse falls in a straight line from 100 at the centre to 0 at the radius.
// Everything not set here is zero: no damage, no sight test, no instigator and nobody excluded.
// Players are not among the targets, so a test has to add what it needs.
zyn::ExplosionDesc Blast(const Vector3& centre, float radius) {
  zyn::ExplosionDesc blast{};
  blast.centre = centre;
  blast.radius = radius;
  blast.impulseAtEdge = 0;
  blast.impulseAtCentre = 100;
  blast.effectFlags = zyn::ExplosionDesc::kWakeBodies;
  blast.targetFlags = zyn::ExplosionDesc::kAffectOthers;
  return blast;
}

// At distance 0 there is no direction from the blast to the closest point, so up is used in its
// place; normalising a zero vector would give no usable push.
TEST(MultibodyEffects, AnExplosionOnTheShapePushesStraightUp) {
  MultibodyScene scene;
  CollisionSetBuilder set;
  set.Sphere({.mass = 10, .radius = 2});
  zyn::Instance& ball = scene.AddInstance(set.Build());
  ASSERT_TRUE(scene.client.CreateBody(ball, 0, nullptr, nullptr, 0.0f));
  zyn::PhysicsBody& body = *zyn::FindRigidbodyComponent(&ball)->body;
  // The centre is on the sphere's surface: the closest point is the centre itself.
  scene.client.ApplyExplosion(Blast(Vector3{2, 0, 0, 0}, 10.0f));
  const float falloff = 1.0f - 1.0f / 10.0f;
  EXPECT_NEAR(body.linearVelocity.x, 0.0f, kTolerance);
  // The falloff is that of a distance of 1, not 0: 1 - 1/10 = 0.9. The impulse 100 x 0.9 = 90 is
  // cut to a whole number and then divided by the mass of 10, which gives a speed of 9.
  EXPECT_NEAR(body.linearVelocity.z, std::trunc(100.0f * falloff) / 10.0f, 1e-2f);
  EXPECT_GT(body.angularVelocity.Length(), 0.0f);  // pushed at the side: it turns
}

TEST(MultibodyEffects, ExplosionsReachOnlyWhatTheyMayAndAreCapped) {
  MultibodyScene scene;
  CollisionSetBuilder set;
  set.Sphere({.mass = 1, .radius = 1});
  zyn::Instance& near = scene.AddInstance(set.Build());
  zyn::Instance& far = scene.AddInstance(set.Build());
  zyn::Instance& player = scene.AddInstance(set.Build());
  // Positions are set before CreateBody, because a body takes its place from the instance when it
  // is made.
  far.position = Vector3{50, 0, 0, 0};
  // About 3.2 from the blast to its surface, so well within the radius of 10. Only the player flag
  // keeps it from being pushed.
  player.position = Vector3{0, 3, 0, 0};
  player.flags |= zyn::Instance::kPlayerFlag;
  for (zyn::Instance* i : {&near, &far, &player}) ASSERT_TRUE(scene.client.CreateBody(*i, 0, nullptr, nullptr, 0.0f));
  zyn::ExplosionDesc blast = Blast(Vector3{-3, 0, 0, 0}, 10.0f);
  // The near ball's surface is 2 away, so the falloff is 0.8 and the uncapped impulse would be
  // 80000. The cap for a mass of 1 is 200, which makes the speed 200.
  blast.impulseAtCentre = 100000;
  scene.client.ApplyExplosion(blast);
  const zyn::PhysicsBody& pushed = *zyn::FindRigidbodyComponent(&near)->body;
  EXPECT_NEAR(pushed.linearVelocity.Length(), 200.0f, 0.5f);  // capped at 200 x mass
  EXPECT_EQ(zyn::FindRigidbodyComponent(&far)->body->linearVelocity.Length(), 0.0f);
  EXPECT_EQ(zyn::FindRigidbodyComponent(&player)->body->linearVelocity.Length(), 0.0f);
  blast.excluded = near.handle;
  // Falloff is distance over radius, so a radius of 0 leaves nothing to measure against. It is
  // tried through both entry points, the one for the whole world and the one for a single
  // instance.
  blast.radius = 0.0f;
  scene.client.ApplyExplosion(blast);  // no radius: nothing
  scene.client.ApplyExplosionToInstance(blast, &near);
}

// A ball at the origin, an explosion 10 to its -x side, and a wall halfway between.
struct SightScene {
  // The wall's item goes into this scene's collision world, so a test with several cases builds
  // one of these for each case and no wall is left over from the case before.
  explicit SightScene(const packer::StaticMeshSource& wallMesh) : wall(wallMesh) {
    set.Sphere({.mass = 1, .radius = 1});
    EXPECT_TRUE(scene.World().Collision().AddStaticItem(wall.item));
  }
  // The wall is declared after the scene and so destroyed before it. Taking the item out here,
  // ahead of all members, keeps the world from pointing at storage that is gone.
  ~SightScene() { scene.World().Collision().RemoveStaticItem(wall.item); }
  zyn::Instance& AddBall(const Vector3& at) {
    zyn::Instance& ball = scene.AddInstance(set.Build());
    ball.position = at;
    EXPECT_TRUE(scene.client.CreateBody(ball, 0, nullptr, nullptr, 0.0f));
    return ball;
  }
  // Bodies start at rest, so any speed above 0 means that a push got through.
  static float Speed(zyn::Instance& instance) {
    return zyn::FindRigidbodyComponent(&instance)->body->linearVelocity.Length();
  }
  MultibodyScene scene;
  CollisionSetBuilder set;
  test::StaticItemFixture wall;
  // The game's answers for the casts: shape owners, collide flags, the ignore marks.
  zyn::GameEntryInstances entries;
  // Declared after the entries it installs, so it is taken down before they go.
  zyn::ScopedService<zyn::EntryInstances> useEntries{zyn::EntryInstancesSlot(), entries};
};

// The wall faces -x, which is towards an explosion at -10 when it stands at -5. The flags are put
// on the source mesh, so they are in place before the fixture makes an item from it.
packer::StaticMeshSource WallAt(float x, uint32_t filterFlags = 0, uint32_t modelFlags = 0) {
  packer::StaticMeshSource mesh;
  test::AddWallFacingMinusX(&mesh, x, 4.0f);
  mesh.filterFlags = filterFlags;
  mesh.modelFlags = modelFlags;
  return mesh;
}

TEST(MultibodyEffects, TheFirstSightTestStopsAtTheStaticWorldItsFilterKeeps) {
  struct Case {
    const char* what;
    packer::StaticMeshSource wall;
    uint32_t effectFlags;
    bool pushed;
  };
  // The ball's surface is 9 from the blast, so with a radius of 20 the falloff is 0.55 and the
  // ball is always in reach. A speed of 0 can then only come from the sight test.
  const Case cases[] = {
      {"no test asked", WallAt(-5.0f), 0, true},
      {"a wall in between", WallAt(-5.0f), zyn::ExplosionDesc::kFirstSightTest, false},
      {"a wall behind the explosion", WallAt(-15.0f), zyn::ExplosionDesc::kFirstSightTest, true},
      {"a see-through wall (filter bit 0x40)", WallAt(-5.0f, 0x40), zyn::ExplosionDesc::kFirstSightTest, true},
  };
  for (const Case& c : cases) {
    SightScene s(c.wall);
    zyn::Instance& ball = s.AddBall(Vector3{0, 0, 0, 0});
    zyn::ExplosionDesc blast = Blast(Vector3{-10, 0, 0, 0}, 20.0f);
    // Added to the flags Blast has set, since a plain assignment would lose the one that wakes
    // bodies.
    blast.effectFlags |= c.effectFlags;
    s.scene.client.ApplyExplosion(blast);
    EXPECT_EQ(SightScene::Speed(ball) > 0.0f, c.pushed) << c.what;
  }
  zyn::StaticCollisionItem off{};
  SightScene s(WallAt(-5.0f, 0, 0x02));
  // The filter is asked directly here: false lets the ray pass the item, true makes the item block
  // it. An item that has no model at all still blocks.
  EXPECT_FALSE(zyn::ExplosionSightStaticFilter(s.wall.item, 0)) << "a switched-off model";
  EXPECT_TRUE(zyn::ExplosionSightStaticFilter(off, 0)) << "no model";
}

TEST(MultibodyEffects, TheSecondSightTestNeedsTheOwnerFirstOnTheRay) {
  // This wall stands behind the explosion, so it plays no part and only the balls can block the
  // ray.
  SightScene s(WallAt(-50.0f));
  zyn::Instance& target = s.AddBall(Vector3{0, 0, 0, 0});
  // Its surface spans x -5 to -3, so the ray from -10 meets it before the target, whose near side
  // is at -1.
  zyn::Instance& between = s.AddBall(Vector3{-4, 0, 0, 0});
  zyn::ExplosionDesc blast = Blast(Vector3{-10, 0, 0, 0}, 20.0f);
  blast.effectFlags |= zyn::ExplosionDesc::kSecondSightTest;
  // The target's shape is passed directly, so the ball in between is never pushed itself and acts
  // only as an obstacle.
  s.scene.client.ApplyExplosionToShape(blast, zyn::FindRigidbodyComponent(&target)->body->shapes);
  EXPECT_EQ(SightScene::Speed(target), 0.0f) << "another instance's shape is in the way";
  // The instigator is ignored by the cast (marked through its collide component's flags).
  zyn::InitCollideComponentArray();
  zyn::CollideComponent* collide =
      zyn::CreateCollideComponent(between.handle.slotIndex, between.handle.uniqueId, nullptr);
  ASSERT_NE(collide, nullptr);
  blast.instigator = between.handle;
  s.scene.client.ApplyExplosionToShape(blast, zyn::FindRigidbodyComponent(&target)->body->shapes);
  EXPECT_GT(SightScene::Speed(target), 0.0f);
  EXPECT_EQ(collide->flags & zyn::CollideComponent::kIgnoredByCast, 0u) << "the mark goes after the cast";
  // The component array is global. It is emptied and set up afresh, so neither the steps below nor
  // later tests find this component.
  zyn::RemoveCollideComponent(between.handle.slotIndex, between.handle.uniqueId);
  zyn::InitCollideComponentArray();
  // A player's shape is passed over by the filter.
  zyn::FindRigidbodyComponent(&target)->body->linearVelocity = Vector3{};
  // With the instigator cleared, nothing but the player flag can let the ray through now.
  blast.instigator = {};
  between.flags |= zyn::Instance::kPlayerFlag;
  s.scene.client.ApplyExplosionToShape(blast, zyn::FindRigidbodyComponent(&target)->body->shapes);
  EXPECT_GT(SightScene::Speed(target), 0.0f);
  // What the target carries counts as the target.
  between.flags &= ~zyn::Instance::kPlayerFlag;
  between.parent = &target;
  // The push before left the target moving. Without this reset the check below would pass on the
  // old speed.
  zyn::FindRigidbodyComponent(&target)->body->linearVelocity = Vector3{};
  s.scene.client.ApplyExplosionToShape(blast, zyn::FindRigidbodyComponent(&target)->body->shapes);
  EXPECT_GT(SightScene::Speed(target), 0.0f);
  // The link is taken off again, so the scene is torn down with no parent set.
  between.parent = nullptr;
}

zyn::DamageInfo g_damage;
int g_damages = 0;
int g_fires = 0;

// The damage is copied out of the event, so the test can read it after the sending call has
// returned.
void RecordDamage(zyn::Instance*, uint32_t id, const void* data) {
  if (id == zyn::MakeEventId("evObjectDamaged")) {
    g_damage = *static_cast<const zyn::DamageInfo*>(data);
    ++g_damages;
  }
  if (id == 0x293DD5B1u) ++g_fires;
}

TEST(MultibodyEffects, ExplosionDamageIsReportedForOwnersWithoutHealth) {
  MultibodyScene scene;
  CollisionSetBuilder set;
  set.Box({.dimensions = {2, 2, 2, 0}, .surface = 3});
  // Added directly so that it can have an event handler. Its set therefore has to be put into the
  // links by hand, before CreateStaticShapes looks for set 0.
  zyn::Instance& crate = scene.instances.Add(400, &RecordDamage);
  scene.links.Of(crate).sets.push_back(set.Build());
  // This gives the crate shapes but no body. The explosion must find it through its shapes alone.
  scene.client.CreateStaticShapes(crate, 0, nullptr, false);
  zyn::Instance& bomber = scene.instances.Add(401);
  zyn::ExplosionDesc blast = Blast(Vector3{5, 0, 0, 0}, 10.0f);
  blast.damageAtEdge = 10;
  blast.damageAtCentre = 110;
  blast.damageType = 7;
  blast.instigator = bomber.handle;
  blast.source = bomber.handle;
  blast.damageFlag = 1;
  g_damages = 0;
  scene.client.ApplyExplosion(blast);
  ASSERT_EQ(g_damages, 1);
  // The box reaches x 1 and the blast is at x 5, which leaves 4 of the radius of 10. Damage runs
  // from 10 at the edge to 110 at the centre, so the part added to the 10 is 100 x 0.6 = 60.
  EXPECT_EQ(g_damage.amount, 10 + 60);  // the closest face is 4 away: falloff 0.6
  EXPECT_EQ(g_damage.damageType, 7);
  EXPECT_EQ(g_damage.target, crate.handle);
  EXPECT_EQ(g_damage.source, bomber.handle);
  EXPECT_EQ(g_damage.flags, 0x0Cu | 0x10u);
  // The direction points from the blast to the crate: the blast lies on the +x side, hence -1.
  EXPECT_NEAR(g_damage.direction.x, -1.0f, 1e-3f);
  EXPECT_FLOAT_EQ(g_damage.impulse, 60.0f);  // no body: capped at 200, the impulse is 60
  scene.client.RemoveInstance(crate);
}

TEST(MultibodyEffects, WindPushesBodiesThatTakeIt) {
  MultibodyScene scene;
  CollisionSetBuilder sphereSet;
  sphereSet.Sphere({.mass = 1, .radius = 1});
  CollisionSetBuilder boxSet;
  boxSet.Box({.mass = 1, .dimensions = {2, 2, 2, 0}});
  zyn::Instance& leaf = scene.AddInstance(sphereSet.Build());
  zyn::Instance& crate = scene.AddInstance(boxSet.Build());
  zyn::Instance& still = scene.AddInstance(sphereSet.Build());
  zyn::BodyParams params = zyn::kDefaultBodyParams;
  params.windFactor = 2.0f;
  // Created asleep, so the test also shows that wind wakes the bodies it pushes.
  params.flags = zyn::BodyParams::kCreateAsleep | zyn::BodyParams::kCanSleep;
  for (zyn::Instance* i : {&leaf, &crate}) ASSERT_TRUE(scene.client.CreateBody(*i, 0, &params, nullptr, 0.0f));
  ASSERT_TRUE(scene.client.CreateBody(still, 0, nullptr, nullptr, 0.0f));  // wind factor 0
  // The wind is read from the links when ApplyWind runs, so it must be set before that call.
  scene.links.wind = Vector3{3, 0, 0, 0};
  scene.client.ApplyWind();
  const zyn::PhysicsBody& leafBody = *zyn::FindRigidbodyComponent(&leaf)->body;
  EXPECT_FALSE(leafBody.IsAsleep());
  // The sphere gets the wind times its factor, 3 x 2 = 6. Both sums are added up, so the check
  // holds whichever of them takes the force.
  EXPECT_NEAR(leafBody.forceSum.x + leafBody.userForce.x, 6.0f, kTolerance);
  const zyn::PhysicsBody& crateBody = *zyn::FindRigidbodyComponent(&crate)->body;
  // One face meets the wind: 0.1 x 9 x (1/3) x 1 along its normal, through the face centre.
  EXPECT_NEAR(crateBody.forceSum.x + crateBody.userForce.x, 0.1f * 9.0f / 3.0f, 1e-3f);
  const zyn::PhysicsBody& stillBody = *zyn::FindRigidbodyComponent(&still)->body;
  EXPECT_EQ(stillBody.forceSum.x + stillBody.userForce.x, 0.0f);
  // The owners' sounds hear the wind: its speed, and the last body's total force (the still one: 0).
  EXPECT_FLOAT_EQ(scene.links.sound[11], 3.0f);
  // Asked with count, because the value sent last is 0: reading a missing key with [] would give 0
  // as well and could not show that it was sent.
  EXPECT_TRUE(scene.links.sound.count(10));
}

}  // namespace
