// A projectile's life: the range limit, the fixed fall under any gravity, the time-out
// actions, what a projectile without data skips, the shooter chain and idle contacts.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/events/EventSystem.h"
#include "engine/core/statics/Service.h"
#include "engine/instance/Instance.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/core/events/EventManager.h"
#include "engine/core/math/Quaternion.h"
#include "game/components/projectiles/ProjectileTimeoutEventListener.h"
#include "game/components/weapons/WeaponLaterParts.h"
#include "game/components/KillUnlessQueued.h"
#include "game/components/projectiles/ProjectileComponentArray.h"
#include "game/components/projectiles/ProjectileData.h"
#include "game/components/projectiles/ProjectileNeighbours.h"
#include "game/physics/RigidbodyComponent.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "tests/support/InstanceFixtures.h"

namespace projectile_life_test {

using zyn::ProjectileComponent;
using zyn::ProjectileState;
using zyn::Vector3;

// Most calls do nothing or give a fixed answer. Tests steer the projectile through keepsStuck,
// offline and activeRopeArrow, and read back the animations and effect records it asked for.
struct FakeNeighbours final : zyn::ProjectileNeighbours {
  void PlayAnimation(zyn::Instance&, uint16_t animation, bool) override { played.push_back(animation); }
  void HoldAnimationEnd(zyn::Instance&) override {}
  void RaiseScriptEvent(zyn::Instance&, const char*) override {}
  void PlayEffect(zyn::Instance&, const void* record) override { effects.push_back(record); }
  void RemoveAttachedEffect(zyn::Instance&, uint32_t) override {}
  void StopEffects(zyn::Instance&) override {}
  void HideStuck(zyn::Instance&) override {}
  void SetCollideReleaseBit(zyn::Instance&, bool) override {}
  // With this answer a released projectile has nothing under it, which the online wake test
  // depends on.
  bool HitsBelow(zyn::Instance&, float) override { return false; }
  bool KeepsStuck(zyn::Instance&) override { return keepsStuck; }
  void PlayImpactEffects(ProjectileComponent&) override {}
  void DrawRopePoints(zyn::RopeSceneEntity&, const void*, const Vector3*, uint32_t) override {}
  void DrawRopeParticles(zyn::RopeSceneEntity&, const void*, const zyn::RopeSim&) override {}
  // One slot serves every player: the instance passed in is ignored, so a test can follow only one
  // player's rope arrow at a time.
  zyn::Instance* ActiveRopeArrow(zyn::Instance&) override { return activeRopeArrow; }
  void SetActiveRopeArrow(zyn::Instance&, zyn::Instance* arrow) override { activeRopeArrow = arrow; }
  void RestartPlayerRope(zyn::Instance&) override {}
  void ClearPlayerRope(zyn::Instance&) override {}
  bool PlayerRopePinPoint(zyn::Instance&, int32_t, Vector3*) override { return false; }
  void SetGrappleTarget(zyn::Instance&, const zyn::InstanceHandle&) override {}
  void PushStuckProjectile(zyn::Instance&, zyn::Instance&) override {}
  void WatchProjectile(zyn::Instance&, bool) override {}
  void SendProjectileAttached(zyn::Instance&, ProjectileComponent&) override {}
  bool IsOffline() override { return offline; }
  bool IsHost() override { return true; }
  void SendLaunch(ProjectileComponent&) override {}
  void NoticeLanding(zyn::Instance&, float) override {}

  bool keepsStuck = false;
  bool offline = true;
  zyn::Instance* activeRopeArrow = nullptr;
  std::vector<uint16_t> played;
  std::vector<const void*> effects;
};

class ProjectileLifeTest : public testing::Test {
 protected:
  // The event system and both component arrays are global, so they are set up afresh for each test
  // before any arrow is created.
  ProjectileLifeTest() : use(zyn::ProjectileNeighboursSlot(), neighbours) {
    zyn::InitEventSystem();
    zyn::ConstructRigidbodyComponentArray();
    zyn::ProjectileComponentArray().Construct("ProjectileComponentArray");
    definition = {};
    // Clearing the definition leaves animation 0 in these entries, which would count as a real
    // animation. They are marked empty so that only a test that sets one sees it played.
    for (zyn::ProjectileAnimEntry* entry : {&data().releaseAnim, &data().flightAnim, &data().attachedAnim,
                                            &data().stoppedAnim})
      entry->animation = zyn::kNoProjectileAnim;
    // The value -1 is what the packer writes for a timer nobody named. A test that needs a
    // countdown overwrites the slot before it launches.
    data().timers[0] = data().timers[1] = data().timers[2] = -1;
    body.Reset(nullptr);
    // The two masses must agree (1 / 2.0 = 0.5), so change them together.
    body.mass = 2.0f;
    body.inverseMass = 0.5f;
  }
  // This body runs before the members are destroyed, so the arrays drop their components while the
  // instances, the body and the definition they refer to still exist. The last event update also
  // runs while the fake neighbours are alive.
  ~ProjectileLifeTest() override {
    zyn::ProjectileComponentArray().Construct("ProjectileComponentArray");
    zyn::ConstructRigidbodyComponentArray();
    zyn::UpdateEventSystem(0.0f, 0.0f);
  }
  zyn::ProjectileData& data() { return definition.block; }
  // Every arrow made here shares the fixture's single body, so a velocity or flag left by one
  // arrow is seen by the next. Passing withData as false creates the component with a null
  // definition.
  ProjectileComponent& Arrow(uint32_t id, bool withData = true) {
    zyn::Instance& instance = world.Add(id);
    zyn::CreateRigidbodyComponent(instance, nullptr)->body = &body;
    ProjectileComponent* projectile = zyn::CreateProjectileComponent(instance, withData ? &definition : nullptr);
    EXPECT_NE(projectile, nullptr);
    return *projectile;
  }

  ::test::InstanceWorld world;
  FakeNeighbours neighbours;
  // This must stay declared after neighbours. Members are built in order of declaration and
  // destroyed in reverse, so the fake exists for as long as the service slot refers to it.
  zyn::ScopedService<zyn::ProjectileNeighbours> use;
  zyn::ProjectileDataDefinition definition;
  zyn::PhysicsBody body;
};

TEST_F(ProjectileLifeTest, RangeLimitReleasesOnTheFirstUpdateThatReachesIt) {
  data().rangeLimited = 1;
  data().maxDistance = 10.0f;
  data().rangeReleaseMode = zyn::ReleaseMode::kDrop;
  data().timers[0] = 1;  // the flight timer is not used by a range-limited projectile
  ProjectileComponent& arrow = Arrow(1);
  zyn::LaunchProjectile(arrow, {}, Vector3{0, 5, 0, 0}, nullptr);
  ASSERT_EQ(arrow.state, ProjectileState::kFlying);
  // No physics step runs in these tests, so the arrow is moved by hand. The distance comes from
  // the owner's position (6), not from the launch speed times the step (5).
  arrow.owner->position = {0, 6, 0, 0};
  zyn::UpdateProjectile(arrow, {1.0f, 0});
  EXPECT_EQ(arrow.state, ProjectileState::kFlying);
  EXPECT_FLOAT_EQ(arrow.travelledDistance, 6.0f);
  // The total is now exactly 10, equal to maxDistance, so reaching the limit is enough and the
  // arrow need not pass it.
  arrow.owner->position = {0, 10, 0, 0};
  zyn::UpdateProjectile(arrow, {1.0f, 0});
  EXPECT_EQ(arrow.state, ProjectileState::kReleased);
  EXPECT_EQ(arrow.releaseMode, zyn::ReleaseMode::kDrop);
  EXPECT_NE(arrow.flags & ProjectileComponent::kReleasePending, 0u);
}

TEST_F(ProjectileLifeTest, FallCorrectionOnlyUnderAGravityWithAHorizontalPart) {
  struct Case {
    Vector3 gravity;
    Vector3 change;  // of the body's velocity over one update
  };
  // With only a vertical pull the velocity is left alone, whatever its strength. Otherwise the
  // whole gravity is cancelled and a fixed fall put in its place: for (1, 0, -3) the change is
  // (-1, 0, 2.0508), so adding gravity back leaves (0, 0, -0.9492).
  const Case cases[] = {
      {{0, 0, -3, 0}, {0, 0, 0, 0}},
      {{0, 0, -1, 0}, {0, 0, 0, 0}},
      {{1, 0, -3, 0}, {-1, 0, -0.9492f + 3.0f, 0}},
      {{0, -0.5f, -2, 0}, {0, 0.5f, -0.9492f + 2.0f, 0}},
  };
  ProjectileComponent& arrow = Arrow(1);
  zyn::LaunchProjectile(arrow, {}, Vector3{0, 0, 0, 0}, nullptr);
  zyn::PhysicsWorld physics;
  body.world = &physics;
  for (const Case& c : cases) {
    physics.gravity = c.gravity;
    body.linearVelocity = {};
    // The first update after a launch hands the body its launch velocity. Clearing the flag keeps
    // that step out, so the measured change comes from the fall correction alone.
    arrow.flags &= ~ProjectileComponent::kLaunched;
    zyn::UpdateProjectile(arrow, {1.0f, 0});
    EXPECT_NEAR(body.linearVelocity.x, c.change.x, 1e-5f);
    EXPECT_NEAR(body.linearVelocity.y, c.change.y, 1e-5f);
    EXPECT_NEAR(body.linearVelocity.z, c.change.z, 1e-5f);
  }
  // The physics world is local to this test while the body belongs to the fixture, so the pointer
  // is cleared before the world goes out of scope.
  body.world = nullptr;
}

TEST_F(ProjectileLifeTest, TimeOutActionsFourAndFiveSpareAProjectileHeldFast) {
  struct Case {
    uint32_t action;
    bool keepsStuck;
    bool special;
    ProjectileState after;
    bool killed;
  };
  // Actions 4 and 5 spare the arrow only when it is kept stuck and not in something special. When
  // they do not, 4 moves it to kDead, while 5 queues its removal and leaves the state attached.
  // Action 1 ignores keepsStuck, and 9 ends like an unspared 5.
  const Case cases[] = {
      {4, true, false, ProjectileState::kAttached, false}, {4, true, true, ProjectileState::kDead, true},
      {4, false, false, ProjectileState::kDead, true},     {5, true, false, ProjectileState::kAttached, false},
      {5, true, true, ProjectileState::kAttached, true},   {5, false, false, ProjectileState::kAttached, true},
      {1, true, false, ProjectileState::kDead, true},      {9, true, false, ProjectileState::kAttached, true},
  };
  uint32_t id = 1;
  for (const Case& c : cases) {
    data().timeOutAction = c.action;
    neighbours.keepsStuck = c.keepsStuck;
    // The holder is a live instance, so attachedTo resolves and the arrow does not count as having
    // lost its object. Holder ids start at 101, clear of the arrows' own ids from 1 to 8.
    zyn::Instance& holder = world.Add(100 + id);
    ProjectileComponent& arrow = Arrow(id++);
    arrow.state = ProjectileState::kAttached;
    arrow.attachedTo = holder.handle;
    if (c.special) arrow.flags |= ProjectileComponent::kStuckInSpecial;
    zyn::ProjectileTimeout(arrow);
    EXPECT_EQ(arrow.state, c.after) << "action " << c.action << " keeps " << c.keepsStuck << " special " << c.special;
    // Removal is checked apart from the state because the two can differ: action 5 can queue the
    // instance while it still reads as attached.
    EXPECT_EQ(zyn::QueuedForRemoval(*arrow.owner), c.killed) << "action " << c.action;
  }
}

TEST_F(ProjectileLifeTest, ADeadProjectileGoesWhenItsAnimationEnds) {
  ProjectileComponent& arrow = Arrow(1);
  arrow.state = ProjectileState::kDead;
  // A tick alone must leave the dead projectile in place. Only the animation-done message queues
  // it, so its last animation can play out.
  zyn::HandleProjectileMessage(arrow, {zyn::kMsgProjectileTick, nullptr});
  EXPECT_FALSE(zyn::QueuedForRemoval(*arrow.owner));
  zyn::HandleProjectileMessage(arrow, {zyn::kMsgAnimationDone, nullptr});
  EXPECT_TRUE(zyn::QueuedForRemoval(*arrow.owner));
}

TEST_F(ProjectileLifeTest, WithoutDataUpdateTimeOutAndReleaseSkipWhatReadsIt) {
  ProjectileComponent& arrow = Arrow(1, false);
  zyn::LaunchProjectile(arrow, {}, Vector3{0, 1, 0, 0}, nullptr);
  zyn::UpdateProjectile(arrow, {1.0f, 0});
  zyn::ProjectileTimeout(arrow);
  // The payload is a marker word carried in the pointer parameter itself, not the address of any
  // data.
  zyn::HandleProjectileMessage(arrow, {zyn::kMsgProjectileRelease, reinterpret_cast<const void*>(zyn::kReleaseMessageWord)});
  EXPECT_EQ(arrow.state, ProjectileState::kFlying);
  zyn::ReleaseProjectile(arrow, zyn::ReleaseMode::kRicochet);
  // The state is set by hand so that the next update takes the released path. With no data to read
  // release settings from, the ricochet leaves the speed at 3.
  arrow.state = ProjectileState::kReleased;
  body.linearVelocity = {0, 3, 0, 0};
  zyn::UpdateProjectile(arrow, {1.0f, 0});
  EXPECT_FLOAT_EQ(body.linearVelocity.y, 3.0f);
}

TEST_F(ProjectileLifeTest, FlightTimerTimesOutAndTheReleaseTimerKills) {
  data().timers[0] = 2;
  data().timers[2] = 1;
  data().timeOutAction = 2;  // stop
  ProjectileComponent& arrow = Arrow(1);
  zyn::LaunchProjectile(arrow, {}, Vector3{0, 1, 0, 0}, nullptr);
  zyn::UpdateProjectile(arrow, {1.0f, 0});
  EXPECT_EQ(arrow.state, ProjectileState::kFlying);
  // The flight timer goes 2, 1, 0 over two updates of 1.0, and the time-out action runs on the
  // update that reaches zero.
  zyn::UpdateProjectile(arrow, {1.0f, 0});
  EXPECT_EQ(arrow.state, ProjectileState::kStopped);
  EXPECT_NE(arrow.flags & ProjectileComponent::kStopSets, 0u);
  // The release timer of 1 counts from the release, not from the launch, so the two flight updates
  // have not used it up and one more update ends it.
  zyn::ReleaseProjectileWithDataMode(arrow);
  zyn::UpdateProjectile(arrow, {1.0f, 0});
  EXPECT_EQ(arrow.state, ProjectileState::kDead);
}

TEST_F(ProjectileLifeTest, TheArraysPassUpdatesEveryProjectileByItsClock) {
  data().timers[0] = 3;
  data().timeOutAction = 2;  // stop
  ProjectileComponent& a = Arrow(1);
  ProjectileComponent& b = Arrow(2);
  for (ProjectileComponent* arrow : {&a, &b}) zyn::LaunchProjectile(*arrow, {}, Vector3{0, 1, 0, 0}, nullptr);
  // Timers fall by the clock's step, not by one per call: 3 - 2 leaves 1. The second pass takes it
  // below zero, which must time out just as landing on zero does.
  zyn::UpdateAllProjectiles({2.0f, 0});
  EXPECT_FLOAT_EQ(a.flightTimer, 1.0f);
  zyn::UpdateAllProjectiles({2.0f, 0});
  EXPECT_EQ(a.state, ProjectileState::kStopped);
  EXPECT_EQ(b.state, ProjectileState::kStopped);
}

TEST_F(ProjectileLifeTest, ShooterChainEndsAtAPlayerAndStopsOnACycle) {
  ProjectileComponent& a = Arrow(1);
  ProjectileComponent& b = Arrow(2);
  // A shooter can itself be a projectile, so the search goes from handle to handle. Here a leads
  // to b and b back to a, and without a stop for repeats the search would never return.
  a.shooter = b.owner->handle;
  b.shooter = a.owner->handle;
  EXPECT_EQ(zyn::GetShootingPlayer(a), nullptr);
  ProjectileComponent& c = Arrow(3);
  a.shooter = c.owner->handle;
  c.shooter = b.owner->handle;  // a -> c -> b -> a
  EXPECT_EQ(zyn::GetShootingPlayer(b), nullptr);
  zyn::Instance& player = world.Add(9);
  player.flags |= zyn::Instance::kPlayerFlag;
  // Pointing b at the player opens the loop: from a the search now goes through c and b and ends
  // at the player, three steps away.
  b.shooter = player.handle;
  EXPECT_EQ(zyn::GetShootingPlayer(a), &player);
}

// A trail effect record in the program's static data (a data word can hold its address).
const uint32_t trail = 0x5EED;

TEST_F(ProjectileLifeTest, LaunchTakesTheRequestAndFlies) {
  data().trailEffect = zyn::Ptr32<const void>(&trail);
  data().flightAnim = {3, 17};
  zyn::Instance& shooter = world.Add(40);
  zyn::Instance& bow = world.Add(41);
  zyn::Instance& deer = world.Add(42);
  ProjectileComponent& arrow = Arrow(1);
  // A hit is put in beforehand to show that launching empties the list. Otherwise a relaunched
  // projectile would carry over hits from its earlier flight.
  arrow.hitInstances.push_back(deer.handle);
  zyn::ProjectileShot shot;
  shot.shooter = shooter.handle;
  shot.weapon = bow.handle;
  shot.target = deer.handle;
  shot.hasAimPoint = true;
  shot.aimPoint = {1, 2, 3, 0};
  shot.trailEffect = 9;
  shot.celebration = true;
  // All eight low bits are set in the request, yet extraFlags ends up as kExtraRequestFlag alone:
  // the request's bits are not copied across as they are.
  shot.requestFlags = 0xFF;
  arrow.owner->position = {4, 5, 6, 0};
  zyn::LaunchProjectile(arrow, shot, Vector3{0, 7, 0, 0}, nullptr);
  EXPECT_EQ(arrow.state, ProjectileState::kFlying);
  EXPECT_TRUE(arrow.hitInstances.empty());
  EXPECT_EQ(arrow.shooter, shooter.handle);
  EXPECT_EQ(arrow.weapon, bow.handle);
  EXPECT_EQ(arrow.requestTarget, deer.handle);
  EXPECT_EQ(arrow.owner->spawner, &shooter);
  // The requested aim point is kept in attachPoint, and the kAimPoint flag records that the launch
  // supplied it.
  EXPECT_EQ(arrow.attachPoint.z, 3.0f);
  EXPECT_EQ(arrow.flags & (ProjectileComponent::kAimPoint | ProjectileComponent::kCelebrated | ProjectileComponent::kLaunched),
            ProjectileComponent::kAimPoint | ProjectileComponent::kCelebrated | ProjectileComponent::kLaunched);
  EXPECT_EQ(arrow.extraFlags, ProjectileComponent::kExtraRequestFlag);
  EXPECT_EQ(arrow.trailEffect, 9u);
  // The last position starts at the owner's place at launch, so travel is measured from there and
  // not from the origin.
  EXPECT_EQ(arrow.lastPosition.y, 5.0f);
  EXPECT_EQ(arrow.launchVelocity.y, 7.0f);
  ASSERT_EQ(neighbours.effects.size(), 1u);
  EXPECT_EQ(neighbours.effects[0], &trail);
  ASSERT_EQ(neighbours.played.size(), 1u);
  EXPECT_EQ(neighbours.played[0], 17);
  // The record packs the tag in the low 16 bits and the animation above them: 3 + 17 * 65536 =
  // 1114115.
  EXPECT_EQ(arrow.animRecord, 3u | (17u << 16));
  // The first tick gives the body its launch velocity.
  zyn::UpdateProjectile(arrow, {1.0f, 0});
  EXPECT_EQ(body.linearVelocity.y, 7.0f);
  EXPECT_EQ(arrow.flags & ProjectileComponent::kLaunched, 0u);
}

// A projectile released in a mode, ticked once: the pending release sets its velocity.
void ReleaseAndTick(ProjectileComponent& arrow, uint32_t mode) {
  zyn::ReleaseProjectile(arrow, mode);
  // Setting the state here makes the tick take the released path whatever state the arrow was in,
  // so the helper can be called repeatedly on one arrow.
  arrow.state = ProjectileState::kReleased;
  zyn::HandleProjectileMessage(arrow, {zyn::kMsgProjectileTick, nullptr});
}

TEST_F(ProjectileLifeTest, ReleaseModesSetTheFreeBodysVelocityAndPush) {
  data().maxReleaseSpeed = 4.0f;
  data().releasePush = 2.0f;
  data().releaseDamping = 0.25f;
  ProjectileComponent& arrow = Arrow(1);
  body.linearVelocity = {0, 10, 0, 0};
  ReleaseAndTick(arrow, zyn::ReleaseMode::kClampSpeed);
  constexpr float kNormalised = 1e-2f;  // the direction comes from the fast normalisation
  EXPECT_NEAR(body.linearVelocity.y, 4.0f, kNormalised);
  // The push opposes the motion and grows with the speed that is left: the 10 is capped to 4, and
  // 4 times the releasePush of 2 gives 8.
  EXPECT_NEAR(body.userForce.y, -8.0f, kNormalised);
  EXPECT_FLOAT_EQ(body.linearDamping, 0.25f);
  EXPECT_EQ(arrow.flags & ProjectileComponent::kReleasePending, 0u);
  // The force from the first release is cleared so that the next check sees only what the drop
  // adds.
  body.userForce = {};
  ReleaseAndTick(arrow, zyn::ReleaseMode::kDrop);
  EXPECT_TRUE(body.linearVelocity.IsZero());
  // Dropping zeroes the velocity, so the direction has to be taken beforehand. The push is then
  // releasePush itself, 2, with no speed factor.
  EXPECT_NEAR(body.userForce.y, -2.0f, kNormalised);  // pushed back along the direction it had
}

TEST_F(ProjectileLifeTest, OnlineASleepingReleasedProjectileWithNothingBelowWakes) {
  ProjectileComponent& arrow = Arrow(1);
  arrow.state = ProjectileState::kReleased;
  // The sleep flag is set again on each pass. Offline the body stays asleep through the tick and
  // online the same tick wakes it, which is why the expected result equals offline.
  for (const bool offline : {true, false}) {
    neighbours.offline = offline;
    body.flags |= zyn::PhysicsBody::kAsleep;
    zyn::HandleProjectileMessage(arrow, {zyn::kMsgProjectileTick, nullptr});
    EXPECT_EQ(body.IsAsleep(), offline);
  }
}

TEST_F(ProjectileLifeTest, RicochetFromRestTakesItsDirectionFromTheBodysOrientation) {
  ProjectileComponent& arrow = Arrow(1);
  arrow.impactNormal = {0, 0, 1, 0};
  struct Case {
    float turn;  // about z
    float x, y;  // sign of the horizontal velocity it leaves with
  };
  // Without a turn the arrow leaves along -y. A quarter turn about z carries (0, -1) to (1, 0), so
  // it then leaves along +x.
  for (const Case& c : {Case{0.0f, 0.0f, -1.0f}, Case{1.5707964f, 1.0f, 0.0f}}) {
    zyn::Quaternion turned;
    turned.SetAxisAngle(Vector3{0, 0, 1, 0}, c.turn);
    body.orientation = turned;
    // The body keeps the velocity of the previous case, and any speed would supply a direction of
    // its own, so it is put back to rest.
    body.linearVelocity = {};
    ReleaseAndTick(arrow, zyn::ReleaseMode::kRicochet);
    EXPECT_GT(body.linearVelocity.z, 0.0f);
    // The factor keeps a component only where the case expects zero there, so this line and the
    // next check the sideways axis. The dot product further down checks that the other axis has
    // the right sign.
    EXPECT_NEAR(body.linearVelocity.x * (c.x == 0.0f ? 1.0f : 0.0f), 0.0f, 1e-3f);
    EXPECT_NEAR(body.linearVelocity.y * (c.y == 0.0f ? 1.0f : 0.0f), 0.0f, 1e-3f);
    EXPECT_GT(body.linearVelocity.x * c.x + body.linearVelocity.y * c.y, 0.0f) << c.turn;
  }
}

TEST_F(ProjectileLifeTest, LosingTheObjectItSticksInAppliesTheAttachLostAction) {
  data().releaseMode = zyn::ReleaseMode::kDrop;
  struct Case {
    uint32_t action;
    ProjectileState after;
  };
  uint32_t id = 1;
  for (const Case& c : {Case{zyn::kAttachLostKill, ProjectileState::kDead}, Case{zyn::kAttachLostStop, ProjectileState::kStopped},
                        Case{zyn::kAttachLostRelease, ProjectileState::kReleased}}) {
    data().attachLostAction = c.action;
    ProjectileComponent& arrow = Arrow(id++);
    arrow.state = ProjectileState::kAttached;
    arrow.flags |= ProjectileComponent::kAttachedToObject;
    // The flag says the arrow was stuck in an object while the handle finds none, and together
    // they mean that the object was lost.
    arrow.attachedTo = {1234, 99};  // resolves to nothing
    zyn::UpdateProjectile(arrow, {1.0f, 0});
    EXPECT_EQ(arrow.state, c.after) << c.action;
  }
}

TEST_F(ProjectileLifeTest, TheWeaponsRelaunchFliesAPlacedProjectileAgain) {
  ProjectileComponent& arrow = Arrow(1);
  // The call gets only the instance, so it has to find the projectile component itself. It sets
  // kLaunched again, so the next tick hands over a launch velocity.
  zyn::Relaunch(*arrow.owner);
  EXPECT_EQ(arrow.state, ProjectileState::kFlying);
  EXPECT_NE(arrow.flags & ProjectileComponent::kLaunched, 0u);
}

TEST_F(ProjectileLifeTest, ARangeLimitedArrowThatSticksTimesOutOnTheForcedTimeOutEvent) {
  data().rangeLimited = 1;
  data().timeOutAction = 2;  // stop
  zyn::Instance& player = world.Add(50);
  player.flags |= zyn::Instance::kPlayerFlag;
  ProjectileComponent& arrow = Arrow(1);
  // Only the shooter is filled in. The other two handles are empty, so the arrow has a player but
  // no weapon or target.
  zyn::LaunchProjectile(arrow, {player.handle, {0, 0}, {0, 0}}, Vector3{0, 1, 0, 0}, nullptr);
  zyn::SetProjectileState(arrow, ProjectileState::kAttached);
  ASSERT_EQ(arrow.state, ProjectileState::kAttached);
  // Attaching a range-limited arrow creates the listener, which is how the event sent below
  // reaches it.
  ASSERT_NE(arrow.timeoutListener, nullptr);
  EXPECT_EQ(neighbours.activeRopeArrow, arrow.owner);
  zyn::GetEventManager()->SendByName(zyn::ProjectileTimeoutEventListener::kEventName, arrow.owner, 0, nullptr, 0);
  // The event waits in the queue until this update delivers it, so the state must be checked after
  // this call.
  zyn::UpdateEventSystem(0.0f, 0.0f);
  EXPECT_EQ(arrow.state, ProjectileState::kStopped);
  zyn::RemoveProjectileComponent(*arrow.owner);  // deletes the listener and the player forgets the arrow
  EXPECT_EQ(neighbours.activeRopeArrow, nullptr);
}

TEST_F(ProjectileLifeTest, TheShootersMasterKeepsItsOlderRopeArrow) {
  data().responses[1] = zyn::ProjectileResponse::kRope;
  zyn::Instance& player = world.Add(50);
  player.flags |= zyn::Instance::kPlayerFlag;
  zyn::Instance& older = world.Add(51);
  // The older arrow needs no projectile component: it only has to be a different instance in the
  // player's slot.
  neighbours.activeRopeArrow = &older;
  ProjectileComponent& arrow = Arrow(1);
  zyn::LaunchProjectile(arrow, {player.handle, {0, 0}, {0, 0}}, Vector3{0, 1, 0, 0}, nullptr);
  // While another rope arrow is active the attach is turned down, and the new arrow keeps its
  // flying state instead of being left half attached.
  EXPECT_FALSE(zyn::OnProjectileAttached(arrow));
  EXPECT_EQ(arrow.state, ProjectileState::kFlying);
  neighbours.activeRopeArrow = nullptr;
  EXPECT_FALSE(zyn::OnProjectileAttached(arrow));  // no weapon to hang a rope from: no rope, no stick
  EXPECT_EQ(arrow.state, ProjectileState::kFlying);
}

}  // namespace projectile_life_test
