// The projectile objects of families 21 and 48 as a whole: launched at an aim, a target's
// origin or along the launcher's heading, flying frame by frame until their sweep meets
// something, one live per launcher, dropped onto the ground or removed over a hole, a trail
// that ends at the blast radius, damage once or on every impact, a stuck target that vanishes,
// and the contacts of a frame weighed down to the longest.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <vector>

#include "engine/collision/components/CollideComponent.h"
#include "engine/collision/components/CollideComponentArray.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/random/RuntimeRand.h"
#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/components/health/DamageMessage.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "engine/instance/lifecycle/InstanceRemoval.h"
#include "engine/instance/objects/ObjectRegistry.h"
#include "engine/instance/objects/ObjectTable.h"
#include "engine/physics/PhysicsBody.h"
#include "game/components/families/FamilyAnimCommands.h"
#include "game/components/families/FamilyMessages.h"
#include "game/components/neighbours/DrawingNeighbour.h"
#include "game/components/neighbours/SoundNeighbour.h"
#include "game/components/projectiles/CatchDistance.h"
#include "game/components/projectiles/ProjectileNeighbours.h"
#include "game/components/projectiles/ProjectileLaunchParts.h"
#include "game/components/projectiles/ProjectileObjectFamily.h"
#include "game/components/projectiles/ProjectileObjectImpact.h"
#include "game/components/projectiles/ThrownObjectContacts.h"
#include "game/physics/RigidbodyComponent.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "game/physics/families/thrown/ThrownObjectParts.h"
#include "tests/game/components/families/FamilyFixtures.h"

namespace projectile_object_family_test {

using zyn::Instance;
using zyn::ThrownObjectFamilyData;
using zyn::Vector3;

// The constructor registers its record under this id and the destructor erases it, so a request
// made with it finds the test's own data_.
constexpr uint32_t kArrowId = 4200;

// What each instance was sent, in order.
std::vector<std::pair<const Instance*, uint32_t>> g_received;
// Keeps who was told and which message, but drops the payload, so tests using this receiver can
// count damage messages without seeing the amount.
void Receive(Instance* instance, uint32_t id, const void*) { g_received.emplace_back(instance, id); }

// Counts from the last g_received.clear(). The fixture's constructor clears the list, and a test
// that loops over cases has to clear it again to get a count per case.
uint32_t CountReceived(const Instance& instance, uint32_t id) {
  uint32_t count = 0;
  for (const auto& [who, what] : g_received) count += who == &instance && what == id ? 1 : 0;
  return count;
}

/// Births instances of the arrow at the asker's position; rays answer what the test scripts.
class FakeLaunchParts final : public zyn::ProjectileLaunchParts {
 public:
  // The ray is noted before it is answered, so rays also holds the misses. With no script set each
  // ray misses and hit is left untouched.
  bool CastRay(const Vector3& from, const Vector3& to, uint32_t mask, Instance*, zyn::ProjectileRayHit* hit) override {
    rays.push_back({from, to, mask});
    return ray ? ray(from, to, hit) : false;
  }
  // A negative bone stands for the instance's origin. Bone 30 of an instance at (0, 40, 0) is at
  // (0, 40, 30), which lets a test tell a bone aim from an origin aim by its z.
  Vector3 BonePosition(Instance& instance, int32_t bone) override {
    Vector3 at = instance.position;
    if (bone >= 0) at.z += static_cast<float>(bone);  // bone n stands n above the origin
    return at;
  }
  // Object facts, position and rotation are filled in before ProjectileObjectInit runs on the
  // instance. beforeInit runs ahead of that init and onBirth after it, but both come before the
  // shot is handed back to be launched, so whatever they attach is there for the launch.
  Instance* BirthAtBone(Instance& at, int32_t bone, uint32_t objectId) override {
    Instance& born = world->Add(nextId++, &zyn::ForwardFamilyEvent);
    born.objectData = &zyn::FindObjectRecord(objectId)->facts;
    born.position = BonePosition(at, bone);
    born.rotation = at.rotation;
    if (beforeInit) beforeInit(born);
    zyn::ProjectileObjectInit(&born, nullptr);
    if (onBirth) onBirth(born);
    births.push_back(&born);
    return &born;
  }
  // Taking the heading from rotation.z lets a test turn the launcher without a camera. The game's
  // own version of this method is tested on its own at the end.
  float LaunchHeading(Instance& launcher) override { return launcher.rotation.z; }
  // A launcher at rest adds nothing to the shot, so the expected velocities below come from the
  // launch speed alone.
  Vector3 LauncherVelocity(Instance&) override { return {}; }
  // Notes the damage and radius of a blast and hurts nobody, so any damage message a target gets
  // came straight from the impact.
  void Explode(Instance&, float damage, int32_t radius, int32_t) override { blasts.push_back({damage, radius}); }
  // Notes the request without touching a body. A test can then ask whether a given shot's bodies
  // were to be taken out.
  void RemoveBodies(Instance& instance) override { bodiesRemoved.push_back(&instance); }

  struct Ray {
    Vector3 from, to;
    uint32_t mask;
  };
  ::test::InstanceWorld* world = nullptr;
  // Starts well above the ids the tests give their own instances (10 to 21), so a born shot
  // doesn't share an id with a launcher or target.
  uint32_t nextId = 900;
  // Scripts the answer to each cast. While it is empty the world has no walls and no ground.
  std::function<bool(const Vector3&, const Vector3&, zyn::ProjectileRayHit*)> ray;
  std::function<void(Instance&)> beforeInit;
  std::function<void(Instance&)> onBirth;
  std::vector<Ray> rays;
  // Holds every instance born here, including shots whose launch came back null. The destructor
  // walks this list to clean up, and a test can reach a removed shot through it.
  std::vector<Instance*> births;
  std::vector<std::pair<float, int32_t>> blasts;
  std::vector<Instance*> bodiesRemoved;
};

class ProjectileObjectFamilyTest : public testing::Test {
 protected:
  // The record keeps a pointer to data_, not a copy, so a test changes how its shots behave by
  // editing data_ before it fires. The event system and the hierarchy table are set up ahead of
  // any birth.
  ProjectileObjectFamilyTest() {
    zyn::InitEventSystem();
    zyn::HierarchyComponentTable().Construct("HierarchyComponentArray");
    g_received.clear();
    launch_.world = &scene_.world;
    // Zeroed data means no flags, no drop radius and no speed-up window, so each test sets just
    // the fields it is about.
    std::memset(&data_, 0, sizeof data_);
    data_.head = {0, 21, zyn::ObjectFamilyTag::kTag};
    // A test that needs a fixed lifetime overwrites this word with a number of frames, such as 30.
    data_.lifetimeWord = ThrownObjectFamilyData::kWordSelects;
    data_.launchAnim = data_.flyAnim = data_.stuckAnim = data_.stuckOnLiveAnim = ThrownObjectFamilyData::kNoAnimation;
    zyn::ObjectRecord* object = zyn::CreateObjectRecord(kArrowId);
    object->state = zyn::kObjectResident;
    object->facts.objectId = kArrowId;
    object->facts.familyRecord = &data_;
    object->facts.familyRecordSize = sizeof data_;
    // The same seed for each test gives the same sequence of random numbers, so a run can be
    // repeated.
    zyn::RuntimeSeedRand(1);
  }
  // Pending removals, user data, the object record and the hierarchy table are held outside the
  // fixture. They are cleared here so that the next test doesn't meet entries for instances that
  // went with this scene.
  ~ProjectileObjectFamilyTest() override {
    for (Instance* born : launch_.births) {
      zyn::ForgetInstanceRemoval(*born);
      zyn::DestroyUserDataComponent(*born);
    }
    zyn::EraseObjectRecord(kArrowId);
    zyn::HierarchyComponentTable().Construct("HierarchyComponentArray");
  }

  // Fires with speed 4 and no gravity, so a shot aimed along x stands at 4, 8 and 12 after one,
  // two and three frames. Returns null when the kind is refused or when the shot is already gone
  // by the end of its launch.
  Instance* Fire(Instance& launcher, const Vector3* aim, Instance* target = nullptr, int16_t bone = -1) {
    zyn::ProjectileSpawnRequest request;
    request.launcher = &launcher;
    request.objectId = kArrowId;
    request.launchSpeed = 4.0f;
    request.damage = 10.0f;
    request.gravity = 0.0f;
    request.aimPoint = aim;
    request.target = target;
    request.targetBone = bone;
    return zyn::SpawnProjectile(request);
  }
  // Dereferences the lookup without a check, so call it on a shot that was born and still has its
  // state.
  static zyn::ProjectileObjectState& State(Instance& arrow) { return *zyn::FindProjectileObjectState(&arrow); }
  // A removed shot is just queued, and its memory stays readable. Tests can therefore look at its
  // position or flags after it has gone.
  static bool Gone(const Instance& instance) { return (instance.flags & Instance::kQueuedForRemoval) != 0; }
  // Stops early once the shot is dying, so count is an upper limit: 40 frames on a shot with 30
  // left run until it goes. It drives the update alone; the step after contacts has to be called
  // separately.
  static void Frames(Instance& arrow, int count) {
    for (int i = 0; i < count && !arrow.IsDying(); ++i) zyn::ProjectileObjectProcess(&arrow, nullptr);
  }
  /// A ray that meets `what` (null: the world) at the plane x = wall.
  void WallAt(float wall, Instance* what) {
    // Answers a step that starts strictly before the plane and ends on or past it. With the wall
    // at 10 the step from 8 to 12 hits, while a ray starting at 10 misses. The hit point takes y
    // and z from the start of the ray, which is right for flight along x alone.
    launch_.ray = [wall, what](const Vector3& from, const Vector3& to, zyn::ProjectileRayHit* hit) {
      if (!(from.x < wall && to.x >= wall)) return false;
      hit->point = {wall, from.y, from.z, 0.0f};
      hit->instance = what;
      return true;
    };
  }

  ::test::FamilyScene scene_;
  // Comes after scene_ because births live in that scene's world, and ahead of the service that
  // refers to it.
  FakeLaunchParts launch_;
  // Members are destroyed in reverse order, so this installed service goes before the fake it
  // points to.
  zyn::ScopedService<zyn::ProjectileLaunchParts> useLaunch_{zyn::ProjectileLaunchPartsSlot(), launch_};
  // Impacts and contacts run on the real parts. The launch side is the one replaced, so the
  // damage, sticking and removal tested below are the game's own.
  zyn::ScopedService<zyn::ProjectileObjectParts> useImpacts_{zyn::ProjectileObjectPartsSlot(),
                                                             zyn::ProjectileObjectImpactParts()};
  zyn::ScopedService<zyn::ThrownObjectParts> useThrown_{zyn::ThrownObjectPartsSlot(), zyn::ProjectileThrownObjectParts()};
  ThrownObjectFamilyData data_;
  // The usual launcher. It stands at the origin unless a test moves it, so a shot's x is also the
  // distance it has flown.
  Instance& bowman_ = scene_.world.Add(10, &Receive);
  // The usual target. Being a separate instance with the same receiver, its messages can be told
  // from the launcher's by pointer.
  Instance& post_ = scene_.world.Add(11, &Receive);
};

TEST_F(ProjectileObjectFamilyTest, FamiliesRegisterTheProjectileRoutines) {
  zyn::RegisterProjectileObjectFamilies();
  for (const uint32_t family : zyn::kProjectileFamilies) {
    const zyn::ObjectFamilyHandlers* handlers = zyn::FindObjectFamily(family);
    ASSERT_NE(handlers, nullptr) << family;
    EXPECT_EQ(handlers->birth, &zyn::ProjectileObjectInit);
    // One routine serves both birth and removal, so a change to ProjectileObjectInit affects both
    // ends of a shot's life.
    EXPECT_EQ(handlers->removal, &zyn::ProjectileObjectInit);
    EXPECT_EQ(handlers->update, &zyn::ProjectileObjectProcess);
    EXPECT_EQ(handlers->fourth, &zyn::ThrownObjectContact);
    EXPECT_EQ(handlers->lateUpdate, &zyn::ThrownObjectAfterContacts);
  }
}

TEST_F(ProjectileObjectFamilyTest, AKindOfAnotherFamilyIsRefused) {
  // The family is read from the data's head, not from the object id, so changing this one field is
  // enough to have the same object refused.
  data_.head.familyId = 22;
  const Vector3 aim = {40, 0, 0, 0};
  EXPECT_EQ(Fire(bowman_, &aim), nullptr);
  // The refusal comes before any instance is born, so there is nothing to clean up after it.
  EXPECT_TRUE(launch_.births.empty());
}

TEST_F(ProjectileObjectFamilyTest, AimsAtThePointTheTargetsOriginOrItsBone) {
  post_.position = {0, 40, 0, 0};
  const Vector3 aim = {40, 0, 0, 0};
  // towards needs no unit length, as it is normalized before the comparison. For bone 30 it is (0,
  // 40, 30), of length 50, so the direction is (0, 0.8, 0.6) and the velocity (0, 3.2, 2.4).
  struct Case {
    const char* name;
    const Vector3* aim;
    Instance* target;
    int16_t bone;
    Vector3 towards;
  };
  const Case cases[] = {
      {"aim point", &aim, nullptr, -1, {1, 0, 0, 0}},
      {"target origin", nullptr, &post_, -1, {0, 1, 0, 0}},
      {"target bone 30", nullptr, &post_, 30, {0, 40, 30, 0}},
  };
  for (const Case& c : cases) {
    Instance* arrow = Fire(bowman_, c.aim, c.target, c.bone);
    ASSERT_NE(arrow, nullptr) << c.name;
    Vector3 v = State(*arrow).velocity;
    Vector3 want = c.towards;
    want.NormalizeOrZero();
    // The distance to the aim must not change the speed: 40 away or 50 away, the shot leaves at 4.
    EXPECT_NEAR(v.Length(), 4.0f, 1e-3f) << c.name;
    v.NormalizeOrZero();
    // Two unit vectors have a dot product of 1 when they point the same way, so one check covers
    // all three axes.
    EXPECT_NEAR(zyn::Dot3(v, want), 1.0f, 1e-3f) << c.name;
    EXPECT_EQ(State(*arrow).stateHandler, &zyn::ProjectileFlightState) << c.name;
  }
}

TEST_F(ProjectileObjectFamilyTest, WithoutAimItFliesAlongTheLauncherHeading) {
  // A heading h turns the facing to (sin h, -cos h), which at a quarter turn gives (1, 0) and a
  // velocity of (4, 0).
  bowman_.rotation.z = 1.5707964f;  // a quarter turn: facing (0, -1) turns to (1, 0)
  Instance* arrow = Fire(bowman_, nullptr);
  ASSERT_NE(arrow, nullptr);
  EXPECT_NEAR(State(*arrow).velocity.x, 4.0f, 1e-4f);
  EXPECT_NEAR(State(*arrow).velocity.y, 0.0f, 1e-4f);
}

TEST_F(ProjectileObjectFamilyTest, FliesFrameByFrameUntilItsSweepMeetsThePost) {
  data_.kind = zyn::ProjectileImpactKind::kStick;
  // A lifetime of 30 frames is long enough to see the shot held in place and short enough to run
  // out within the 40 frames at the end.
  data_.lifetimeWord = 30;
  const Vector3 aim = {40, 0, 0, 0};
  WallAt(10.0f, &post_);
  Instance* arrow = Fire(bowman_, &aim);
  ASSERT_NE(arrow, nullptr);
  Frames(*arrow, 2);
  EXPECT_NEAR(arrow->position.x, 8.0f, 1e-4f);
  Frames(*arrow, 1);  // the step to 12 meets the post at 10
  // The shot is set at the hit point and not at the end of its step, so it doesn't sink two units
  // into the post.
  EXPECT_NEAR(arrow->position.x, 10.0f, 1e-4f);
  EXPECT_TRUE(State(*arrow).hit);
  // The target is kept as a handle and not as a pointer, so it is compared with the post's handle.
  EXPECT_EQ(State(*arrow).stuckTo, post_.handle);
  EXPECT_EQ(CountReceived(post_, zyn::kTakeDamageMessage), 1u);
  Frames(*arrow, 1);  // stopped: it holds in place and its lifetime runs
  EXPECT_EQ(State(*arrow).stateHandler, &zyn::ProjectileStoppedInPlaceState);
  EXPECT_NEAR(arrow->position.x, 10.0f, 1e-4f);
  // More frames than the lifetime has left; the loop in Frames ends by itself when the shot goes.
  Frames(*arrow, 40);
  EXPECT_TRUE(Gone(*arrow));
}

TEST_F(ProjectileObjectFamilyTest, DamagesOnceUnlessFlaggedForEveryImpact) {
  const Vector3 aim = {40, 0, 0, 0};
  for (const uint32_t flags : {0u, ThrownObjectFamilyData::kDamageEveryImpact}) {
    data_.projectileFlags = flags;
    // Cleared for each flag value, or the second shot's count would include the first one's hit.
    g_received.clear();
    Instance* arrow = Fire(bowman_, &aim);
    ASSERT_NE(arrow, nullptr);
    // Sending the hit message skips the sweep, so the same target can be struck twice in a row
    // without moving anything.
    Instance::SendMessage(arrow, zyn::projectile_message::kHit, &post_);
    Instance::SendMessage(arrow, zyn::projectile_message::kHit, &post_);
    EXPECT_EQ(CountReceived(post_, zyn::kTakeDamageMessage), flags == 0 ? 1u : 2u) << flags;
  }
}

// The kind is kKill, so a hit that counted would mark the shot for its end. A player who is passed
// leaves it unmarked, undamaging and still in flight.
TEST_F(ProjectileObjectFamilyTest, PassesPlayersAndBlastsWithoutDirectDamage) {
  const Vector3 aim = {40, 0, 0, 0};
  Instance& player = scene_.world.Add(12, &Receive);
  player.flags |= Instance::kPlayerFlag;
  data_.projectileFlags = ThrownObjectFamilyData::kPassesPlayers;
  data_.kind = zyn::ProjectileImpactKind::kKill;
  Instance* arrow = Fire(bowman_, &aim);
  Instance::SendMessage(arrow, zyn::projectile_message::kHit, &player);
  EXPECT_EQ(CountReceived(player, zyn::kTakeDamageMessage), 0u);
  EXPECT_FALSE(State(*arrow).kill);
  Frames(*arrow, 1);
  EXPECT_EQ(State(*arrow).stateHandler, &zyn::ProjectileFlightState);

  // Filled in by hand because Fire sets no blast radius. The post is no player, so the flag for
  // passing players, still set in data_, doesn't spare it.
  zyn::ProjectileSpawnRequest bomb;
  bomb.launcher = &bowman_;
  bomb.objectId = kArrowId;
  bomb.launchSpeed = 4.0f;
  bomb.damage = 30.0f;
  bomb.blastRadius = 12;
  bomb.gravity = 0.0f;
  bomb.aimPoint = &aim;
  Instance* shell = zyn::SpawnProjectile(bomb);
  Instance::SendMessage(shell, zyn::projectile_message::kHit, &post_);
  // With a blast radius the damage goes out through the blast. A direct message on top would hurt
  // the target twice for one hit.
  EXPECT_EQ(CountReceived(post_, zyn::kTakeDamageMessage), 0u);
  ASSERT_EQ(launch_.blasts.size(), 1u);
  EXPECT_EQ(launch_.blasts[0].first, 30.0f);
  EXPECT_EQ(launch_.blasts[0].second, 12);
}

TEST_F(ProjectileObjectFamilyTest, OneLivePerLauncherRemovesTheOlderShot) {
  data_.projectileFlags = ThrownObjectFamilyData::kOneLivePerLauncher;
  Instance& other = scene_.world.Add(13, &Receive);
  const Vector3 aim = {40, 0, 0, 0};
  Instance* first = Fire(bowman_, &aim);
  // Fired between the bowman's two shots, so a rule that removed whichever live shot came before
  // would take this one and fail the last check.
  Instance* theirs = Fire(other, &aim);
  Instance* second = Fire(bowman_, &aim);
  ASSERT_TRUE(first != nullptr && second != nullptr && theirs != nullptr);
  EXPECT_TRUE(Gone(*first));
  EXPECT_FALSE(Gone(*second));
  EXPECT_FALSE(Gone(*theirs));
}

TEST_F(ProjectileObjectFamilyTest, DropPlacementTriesThreeSpotsAndGoesOverAHole) {
  data_.projectileFlags = ThrownObjectFamilyData::kDropPlacement;
  data_.dropRadius = 50;
  const Vector3 aim = {40, 0, 0, 0};
  // No ray is scripted, so all three tries find a hole. The shot was still born, which is why it
  // is looked up in births.
  EXPECT_EQ(Fire(bowman_, &aim), nullptr);  // gone before its launch returned
  ASSERT_EQ(launch_.births.size(), 1u);
  Instance* overHole = launch_.births[0];
  ASSERT_EQ(launch_.rays.size(), 3u);
  for (const auto& ray : launch_.rays) {
    // Each try looks straight down, from one reach above the spot to one reach below it.
    EXPECT_NEAR(ray.from.z - ray.to.z, 2 * zyn::kDropRayReach, 1e-3f);
    // The launcher is at the origin and there is no drop offset, so the distance of a try from the
    // origin is its distance from the centre of the drop.
    EXPECT_LE(std::hypot(ray.from.x, ray.from.y), 50.0f);
  }
  EXPECT_TRUE(Gone(*overHole));

  launch_.rays.clear();
  int tries = 0;
  // Misses once and then finds ground at z = -3. The search must stop at the first spot that
  // answers, so two rays are cast and not three.
  launch_.ray = [&tries](const Vector3& from, const Vector3&, zyn::ProjectileRayHit* hit) {
    if (++tries < 2) return false;
    hit->point = {from.x, from.y, -3.0f, 0.0f};
    return true;
  };
  Instance* landed = Fire(bowman_, &aim);
  ASSERT_NE(landed, nullptr);
  EXPECT_EQ(launch_.rays.size(), 2u);
  EXPECT_FALSE(Gone(*landed));
  EXPECT_EQ(landed->position.z, -3.0f);
  EXPECT_EQ(State(*landed).stateHandler, &zyn::ProjectileLandedState);
}

TEST_F(ProjectileObjectFamilyTest, TrailEndsWhenItsRunReachesTheBlastRadius) {
  data_.mode = ThrownObjectFamilyData::kTrailMode;
  data_.trailStartWidth = 2;
  data_.trailEndWidth = 6;
  // With growth at 100 the width follows the share of the run that is done: after 8 of 10 units it
  // is 2 + (6 - 2) * 0.8 = 5.2.
  data_.trailGrowthPercent = 100;
  zyn::ProjectileSpawnRequest request;
  request.launcher = &bowman_;
  request.objectId = kArrowId;
  request.launchSpeed = 4.0f;
  // For a trail the blast radius is the length of its run, so at speed 4 it takes three frames: 4,
  // 8 and then 10.
  request.blastRadius = 10;
  request.gravity = 0.0f;
  const Vector3 aim = {40, 0, 0, 0};
  request.aimPoint = &aim;
  Instance* trail = zyn::SpawnProjectile(request);
  ASSERT_NE(trail, nullptr);
  ASSERT_EQ(State(*trail).stateHandler, &zyn::ProjectileTrailState);
  Frames(*trail, 2);
  EXPECT_FALSE(Gone(*trail));
  EXPECT_NEAR(trail->position.x, 8.0f, 1e-4f);
  EXPECT_NEAR(State(*trail).trail.width, 2.0f + 4.0f * 0.8f, 1e-4f);
  Frames(*trail, 1);  // 12 would pass the radius: it stops at 10 and ends
  EXPECT_NEAR(trail->position.x, 10.0f, 1e-4f);
  EXPECT_TRUE(Gone(*trail));
}

TEST_F(ProjectileObjectFamilyTest, AStickAndKillShotGoesWithAVanishedTarget) {
  data_.kind = zyn::ProjectileImpactKind::kStickAndKill;
  const Vector3 aim = {40, 0, 0, 0};
  Instance* onLive = Fire(bowman_, &aim);
  Instance::SendMessage(onLive, zyn::projectile_message::kHit, &post_);
  EXPECT_FALSE(Gone(*onLive));
  EXPECT_EQ(State(*onLive).attachHandle, post_.handle);

  Instance& doomed = scene_.world.Add(14, &Receive);
  Instance* onDying = Fire(bowman_, &aim);
  // The target starts dying after the shot is fired and before it is hit, so the shot meets an
  // instance that can no longer carry it.
  zyn::KillInstance(doomed);
  Instance::SendMessage(onDying, zyn::projectile_message::kHit, &doomed);
  EXPECT_TRUE(Gone(*onDying));
  // The destructor forgets removals for born shots alone. This target was added by the test, so
  // its pending removal has to be dropped here.
  zyn::ForgetInstanceRemoval(doomed);
}

TEST_F(ProjectileObjectFamilyTest, ContactsOfAFrameReportOnlyTheLongestPush) {
  const Vector3 aim = {40, 0, 0, 0};
  Instance& small = scene_.world.Add(15, &Receive);
  Instance* arrow = Fire(bowman_, &aim);
  const Vector3 before = arrow->position;
  zyn::ThrownContact weak;
  weak.toucher = &small;
  weak.vector = {0, 0, 1, 0};
  zyn::ThrownContact strong;
  strong.toucher = &post_;
  strong.vector = {0, 0, 3, 0};
  // The longer push comes first on purpose: a rule that kept the latest contact would pick the
  // weak one and fail.
  zyn::ThrownObjectContact(arrow, &strong);
  zyn::ThrownObjectContact(arrow, &weak);
  // The contacts are gathered first and settled here, once per frame. Without this call neither
  // the push nor the damage would show.
  zyn::ThrownObjectAfterContacts(arrow, nullptr);
  EXPECT_EQ(CountReceived(post_, zyn::kTakeDamageMessage), 1u);
  EXPECT_EQ(CountReceived(small, zyn::kTakeDamageMessage), 0u);
  // The shot moves by the longest push, 3, and not by the sum of both, 4.
  EXPECT_NEAR(arrow->position.z - before.z, 3.0f, 1e-5f);
}

TEST_F(ProjectileObjectFamilyTest, ATouchByItsOwnParentIsNeverReported) {
  data_.projectileFlags = ThrownObjectFamilyData::kReportTouches;
  const Vector3 aim = {40, 0, 0, 0};
  Instance* arrow = Fire(bowman_, &aim);
  // Both ends need a hierarchy component before one can be attached to the other.
  zyn::HierarchyComponent::Create(*arrow);
  zyn::HierarchyComponent::Create(post_);
  zyn::HierarchyComponent::Of(arrow)->AttachTo(&post_, 0, -1, 0, -1);
  ASSERT_EQ(zyn::HierarchyParentOf(arrow), &post_);
  zyn::ThrownContact touch;
  touch.toucher = &post_;
  // The parent's touch goes first, while hit is still false. After the other touch has set it,
  // this check could no longer tell whether the parent was left out.
  zyn::ThrownObjectContact(arrow, &touch);
  EXPECT_FALSE(State(*arrow).hit);
  // The launcher is not the shot's parent here, so the same touch from it does count.
  touch.toucher = &bowman_;
  zyn::ThrownObjectContact(arrow, &touch);
  EXPECT_TRUE(State(*arrow).hit);
}

}  // namespace projectile_object_family_test

namespace projectile_object_family_test {

TEST_F(ProjectileObjectFamilyTest, APlayersShotThroughAWallTurnsBackAQuarterAsFast) {
  bowman_.flags |= Instance::kPlayerFlag;
  bowman_.position = {-2, 0, 0, 0};  // the shot starts at its bow, past a wall at x = -1
  Instance& bow = scene_.world.Add(16, &Receive);
  // The wall answers rays that cross x = -1 going up, such as the one from the launcher at -2 to
  // the bow at 0. Its normal faces the launcher.
  launch_.ray = [](const Vector3& from, const Vector3& to, zyn::ProjectileRayHit* hit) {
    if (!(from.x < -1.0f && to.x >= -1.0f)) return false;
    hit->point = {-1, 0, 0, 0};
    hit->normal = {-1, 0, 0, 0};
    return true;
  };
  zyn::ProjectileSpawnRequest request;
  request.launcher = &bowman_;
  request.aimOwner = &bow;
  request.objectId = kArrowId;
  request.launchSpeed = 4.0f;
  request.gravity = 0.0f;
  const Vector3 aim = {40, 0, 0, 0};
  request.aimPoint = &aim;
  Instance* arrow = zyn::SpawnProjectile(request);
  ASSERT_NE(arrow, nullptr);
  // The speed falls from 4 to a quarter, 1, and the shot heads back along the wall's normal, hence
  // -1.
  EXPECT_NEAR(State(*arrow).velocity.x, -1.0f, 1e-4f);

  // The wall is still there, but with this flag the way from launcher to bow isn't looked at, so
  // the shot keeps its full speed.
  data_.projectileFlags = ThrownObjectFamilyData::kSkipLauncherRay;
  Instance* unchecked = zyn::SpawnProjectile(request);
  EXPECT_NEAR(State(*unchecked).velocity.x, 4.0f, 1e-4f);
}

TEST_F(ProjectileObjectFamilyTest, AShotFlaggedToOrientTurnsAlongItsFlight) {
  data_.projectileFlags = ThrownObjectFamilyData::kOrientAlongVelocity;
  const Vector3 aim = {40, 0, 0, 0};  // facing (0, -1) at birth, flying along +x
  Instance* arrow = Fire(bowman_, &aim);
  ASSERT_NE(arrow, nullptr);
  Frames(*arrow, 1);
  // Rotating the rest facing by the shot's quaternion shows where it points now, without relying
  // on how its angles are stored.
  const Vector3 facing = zyn::QuaternionRotate(arrow->GetRotationQuaternion(), {0, -1, 0, 0});
  EXPECT_NEAR(facing.x, 1.0f, 1e-3f);
  EXPECT_NEAR(facing.y, 0.0f, 1e-3f);
}

}  // namespace projectile_object_family_test

namespace projectile_object_family_test {

// A physical projectile flies by its body, which sleeps, wakes and takes pushes; its velocity
// is the body's.
TEST_F(ProjectileObjectFamilyTest, APhysicalShotsBodyTakesWakeSleepAndPushes) {
  zyn::ConstructRigidbodyComponentArray();
  zyn::ObjectRecord* object = zyn::FindObjectRecord(kArrowId);
  object->facts.flags = 0x40;  // physical
  data_.bodyProfile = 1;
  const Vector3 aim = {40, 0, 0, 0};
  zyn::PhysicsBody body;
  body.Reset(nullptr);
  // The body is attached once the shot is initialised and before it is launched, so the launch
  // finds it and gives it the velocity.
  launch_.onBirth = [&body](Instance& born) { zyn::CreateRigidbodyComponent(born, nullptr)->body = &body; };
  Instance* arrow = Fire(bowman_, &aim);
  ASSERT_NE(arrow, nullptr);
  // The body flies it: launched along +x, held up against gravity; the motion record stays still.
  EXPECT_NEAR(body.linearVelocity.x, 4.0f, 1e-4f);
  EXPECT_NEAR(body.userForce.z, body.mass * 0.9492f, 1e-4f);
  const Vector3 before = arrow->position;
  Frames(*arrow, 1);
  // No physics step runs in this test, so an unchanged position shows that the frame itself
  // doesn't move a shot that has a body.
  EXPECT_EQ(arrow->position.x, before.x);
  // The holding force adds up: one share from the launch and one from the frame make two, with no
  // physics step in between.
  EXPECT_NEAR(body.userForce.z, 2 * body.mass * 0.9492f, 1e-4f);
  Instance::SendMessage(arrow, zyn::projectile_message::kWake, nullptr);
  // What the message does depends on its data: null here puts the body to sleep.
  EXPECT_TRUE(body.IsAsleep());
  // The push is read from an array of four vectors, so a single vector must not be passed. The
  // second one carries the push here and the others are zero.
  const Vector3 push[4] = {{}, {0, 0, 5, 0}, {}, {}};
  Instance::SendMessage(arrow, zyn::projectile_message::kPush, push);
  // A push also wakes the body, which the message before had put to sleep.
  EXPECT_FALSE(body.IsAsleep());
  EXPECT_GT(body.linearVelocity.z, 0.0f);
  EXPECT_EQ(zyn::GetProjectileVelocity(*arrow).z, body.linearVelocity.z);
  // The component still points at body, a local of this test, so the array is built afresh before
  // that local goes.
  zyn::ConstructRigidbodyComponentArray();
}

}  // namespace projectile_object_family_test

namespace projectile_object_family_test {

TEST_F(ProjectileObjectFamilyTest, DropPlacementCentresTheOffsetTowardTheTarget) {
  data_.projectileFlags = ThrownObjectFamilyData::kDropPlacement;
  // The centre lies 10 units from the launcher toward the target at (0, 40), which is (0, 10).
  data_.dropOffset = 10;  // no radius: every try looks straight under the centre
  post_.position = {0, 40, 0, 0};
  Fire(bowman_, nullptr, &post_);
  // All three rays miss, so the shot is gone by the end of the launch; that is why the result of
  // Fire is not kept.
  ASSERT_EQ(launch_.rays.size(), 3u);
  for (const auto& ray : launch_.rays) {
    EXPECT_NEAR(ray.from.x, 0.0f, 1e-4f);
    EXPECT_NEAR(ray.from.y, 10.0f, 1e-4f);
    EXPECT_EQ(ray.mask, zyn::kDropRayMask);
  }
}

}  // namespace projectile_object_family_test

namespace projectile_object_family_test {

// What the launcher was told with its word, and the player ring of stopped shots.
std::vector<std::pair<uint32_t, uintptr_t>> g_words;
// Here data is a number carried in the pointer itself, so it is stored as an integer and must not
// be dereferenced.
void ReceiveWord(Instance*, uint32_t id, const void* data) { g_words.emplace_back(id, reinterpret_cast<uintptr_t>(data)); }
Instance* g_hand = nullptr;
uintptr_t AnswerHand(Instance*, uint32_t query) { return query == 385 ? reinterpret_cast<uintptr_t>(g_hand) : 0; }

// Has no distance for the launcher, so the shot's own distance of 5 is the one that decides.
class ReachOf final : public zyn::CatchDistanceParts {
 public:
  bool LauncherCatchDistance(const Instance&, float&) override { return false; }
  float OwnCatchDistance(const Instance&) override { return 5.0f; }
};

class StoppedRing final : public zyn::ProjectileNeighbours {
 public:
  void PlayAnimation(Instance&, uint16_t, bool) override {}
  void HoldAnimationEnd(Instance&) override {}
  void RaiseScriptEvent(Instance&, const char*) override {}
  void PlayEffect(Instance&, const void*) override {}
  void RemoveAttachedEffect(Instance&, uint32_t) override {}
  void StopEffects(Instance&) override {}
  void HideStuck(Instance&) override {}
  void SetCollideReleaseBit(Instance&, bool) override {}
  bool HitsBelow(Instance&, float) override { return true; }
  bool KeepsStuck(Instance&) override { return false; }
  void PlayImpactEffects(zyn::ProjectileComponent&) override {}
  void DrawRopePoints(zyn::RopeSceneEntity&, const void*, const Vector3*, uint32_t) override {}
  void DrawRopeParticles(zyn::RopeSceneEntity&, const void*, const zyn::RopeSim&) override {}
  Instance* ActiveRopeArrow(Instance&) override { return nullptr; }
  void SetActiveRopeArrow(Instance&, Instance*) override {}
  void RestartPlayerRope(Instance&) override {}
  void ClearPlayerRope(Instance&) override {}
  bool PlayerRopePinPoint(Instance&, int32_t, Vector3*) override { return false; }
  void SetGrappleTarget(Instance&, const zyn::InstanceHandle&) override {}
  // The one call this stub records; the player and the shot are kept in the order they were
  // passed.
  void PushStuckProjectile(Instance& player, Instance& projectile) override { pushed.emplace_back(&player, &projectile); }
  void WatchProjectile(Instance&, bool) override {}
  bool IsOffline() override { return true; }
  bool IsHost() override { return true; }
  void SendLaunch(zyn::ProjectileComponent&) override {}
  void SendProjectileAttached(Instance&, zyn::ProjectileComponent&) override {}
  void NoticeLanding(Instance&, float) override {}

  std::vector<std::pair<Instance*, Instance*>> pushed;
};

class SoundStops final : public zyn::SoundNeighbour {
 public:
  void SetEmitterState(Instance&, int16_t) override {}
  void StopSounds(Instance& instance) override { stopped.push_back(&instance); }
  std::vector<Instance*> stopped;
};

class CameraAt final : public zyn::DrawingNeighbour {
 public:
  bool CameraAim(Instance&, Vector3&) override { return false; }
  // Differs from the 0.25 the test gives its launcher, so the result shows which heading was used.
  float CameraHeading() override { return 0.75f; }
  void DrawLine(const Vector3&, const Vector3&, uint32_t, bool, float) override {}
  void DrawRopePiece(const Vector3&, const Vector3&) override {}
  bool EnsureSurfaceTargets() override { return false; }
  void RenderSurfaceViews(float) override {}
  void SetModelParameter(Instance&, uint32_t, const zyn::Vector4&) override {}
  void BindSurfaceTargets(Instance&) override {}
  uint32_t DrawingMode() override { return 0; }
  bool SegmentPosition(Instance&, int32_t, Vector3&) override { return false; }
  bool Paused() override { return false; }
};

// The launcher's catch object is its answer to query 385; a grapple-kind shot strictly inside
// the catch distance of it is caught: the launcher hears 3 and the shot stops flying.
TEST_F(ProjectileObjectFamilyTest, AGrappleKindShotIsCaughtInsideTheCatchDistance) {
  ReachOf reach;
  zyn::ScopedService<zyn::CatchDistanceParts> useReach{zyn::CatchDistancePartsSlot(), reach};
  // The overrides are kept outside the fixture. With both at zero the 5 from ReachOf counts.
  zyn::SetCatchDistanceOverrides(0.0f, 0.0f);
  data_.kind = ThrownObjectFamilyData::kGrappleKind;
  // Needs its own receivers, because bowman_ neither keeps the data of a message nor answers
  // queries.
  Instance& thrower = scene_.world.Add(20, &ReceiveWord, &AnswerHand);
  Instance& hand = scene_.world.Add(21, &Receive);
  g_hand = &hand;
  const Vector3 aim = {40, 0, 0, 0};
  struct Case {
    float handX;
    bool caught;
  };
  // 4.9 is just inside, and 5.0 is exactly on the limit and must not count. -30 is behind the
  // shot: a check on the signed offset would take it for near, while the distance, 30, is too far.
  for (const Case c : {Case{4.9f, true}, Case{5.0f, false}, Case{-30.0f, false}}) {
    g_words.clear();
    Instance* hook = Fire(thrower, &aim);
    ASSERT_NE(hook, nullptr);
    // Placed relative to the shot after it is fired, so the distance at the tick is the one in the
    // case.
    hand.position = {hook->position.x + c.handX, hook->position.y, hook->position.z, 0};
    Instance::SendMessage(hook, zyn::projectile_message::kTick, nullptr);
    // Looks for exactly one release message carrying 3; a second one would fail as well.
    const bool told = std::count(g_words.begin(), g_words.end(),
                                 std::make_pair(zyn::projectile_message::kGrappleRelease, uintptr_t{3})) == 1;
    EXPECT_EQ(told, c.caught) << c.handX;
    EXPECT_EQ(State(*hook).velocity.IsZero(), c.caught) << c.handX;
  }
  // The hand goes with this test's scene, so the global must not keep pointing at it.
  g_hand = nullptr;
}

// A player's shot that stops in place joins the player's ring; another launcher's, or one
// that is killed, does not.
TEST_F(ProjectileObjectFamilyTest, APlayersStoppedShotJoinsThePlayersRing) {
  StoppedRing ring;
  zyn::ScopedService<zyn::ProjectileNeighbours> useRing{zyn::ProjectileNeighboursSlot(), ring};
  // Long enough for a stopped shot to outlast the one frame run below.
  data_.lifetimeWord = 30;
  const Vector3 aim = {40, 0, 0, 0};
  struct Case {
    bool player;
    int32_t kind;
    size_t pushed;
  };
  for (const Case c : {Case{true, zyn::ProjectileImpactKind::kStick, 1}, Case{false, zyn::ProjectileImpactKind::kStick, 0},
                       Case{true, zyn::ProjectileImpactKind::kKill, 0}}) {
    ring.pushed.clear();
    data_.kind = c.kind;
    // The bowman is shared by all the cases, so the flag has to be cleared as well as set, or the
    // second case would still be a player's.
    bowman_.flags = c.player ? bowman_.flags | Instance::kPlayerFlag : bowman_.flags & ~Instance::kPlayerFlag;
    Instance* arrow = Fire(bowman_, &aim);
    ASSERT_NE(arrow, nullptr);
    Instance::SendMessage(arrow, zyn::projectile_message::kHit, &post_);
    Frames(*arrow, 1);
    ASSERT_EQ(ring.pushed.size(), c.pushed) << c.kind;
    if (c.pushed == 1) {
      EXPECT_EQ(ring.pushed[0].first, &bowman_);
      EXPECT_EQ(ring.pushed[0].second, arrow);
    }
  }
}

// A trail whose launch ray met an object goes on its next tick, and that object takes the
// trail's scaled damage once.
TEST_F(ProjectileObjectFamilyTest, ATrailThatMetAnObjectGoesAndDamagesIt) {
  data_.mode = ThrownObjectFamilyData::kTrailMode;
  bowman_.flags |= Instance::kPlayerFlag;
  // Answers each ray with a hit on the post, wherever the ray runs, so the trail is already
  // blocked at launch.
  launch_.ray = [this](const Vector3&, const Vector3&, zyn::ProjectileRayHit* hit) {
    hit->point = {1, 0, 0, 0};
    hit->normal = {-1, 0, 0, 0};
    hit->instance = &post_;
    return true;
  };
  zyn::ProjectileSpawnRequest request;
  request.launcher = &bowman_;
  request.objectId = kArrowId;
  request.launchSpeed = 4.0f;
  request.damage = 7.0f;
  request.blastRadius = 10;
  request.gravity = 0.0f;
  const Vector3 aim = {40, 0, 0, 0};
  request.aimPoint = &aim;
  Instance* trail = zyn::SpawnProjectile(request);
  ASSERT_NE(trail, nullptr);
  EXPECT_TRUE(State(*trail).trail.hit);
  // The launch just notes the hit. The damage waits for the trail's next frame, which also removes
  // it.
  EXPECT_EQ(CountReceived(post_, zyn::kTakeDamageMessage), 0u);
  Frames(*trail, 1);
  EXPECT_TRUE(Gone(*trail));
  EXPECT_EQ(CountReceived(post_, zyn::kTakeDamageMessage), 1u);
}

// Inside the last window seconds of its lifetime a stopped shot's animation speeds up toward
// the expiry speed; before the window it plays at 1; data without a window leaves the rate.
TEST_F(ProjectileObjectFamilyTest, TheAnimationSpeedsUpInTheLifetimesLastWindow) {
  data_.kind = zyn::ProjectileImpactKind::kStick;
  data_.lifetimeWord = 60;
  // The rate runs from 1 at the start of the window to 3 at the end of the lifetime.
  data_.expirySpeed = 3.0f;
  const Vector3 aim = {40, 0, 0, 0};
  Instance* steady = Fire(bowman_, &aim);
  ASSERT_NE(steady, nullptr);
  Instance::SendMessage(steady, zyn::projectile_message::kHit, &post_);
  // 45 of 60 frames puts this shot well inside what would be the last second, yet with no window
  // set no rate is sent.
  Frames(*steady, 45);
  EXPECT_TRUE(scene_.player.rates.empty());
  // Set after the first shot has run its frames, because both shots read the same data.
  data_.speedUpWindow = 1;  // 30 frames
  Instance* arrow = Fire(bowman_, &aim);
  ASSERT_NE(arrow, nullptr);
  Instance::SendMessage(arrow, zyn::projectile_message::kHit, &post_);
  Frames(*arrow, 29);  // 31 frames left
  ASSERT_FALSE(scene_.player.rates.empty());
  EXPECT_EQ(scene_.player.rates.back(), 1.0f);
  // 29 + 16 = 45 frames leave 15 of the window's 30, so the rate is 1 + (3 - 1) * 0.5 = 2.
  Frames(*arrow, 16);  // 15 left: half the window gone
  EXPECT_NEAR(scene_.player.rates.back(), 2.0f, 1e-5f);
}

// A shot that stops, or sticks without the data keeping it physical, leaves the physics world.
TEST_F(ProjectileObjectFamilyTest, StoppingOrStickingTakesTheShotsBodiesOut) {
  data_.lifetimeWord = 30;
  const Vector3 aim = {40, 0, 0, 0};
  struct Case {
    int32_t kind;
    uint32_t flags;
    bool removed;
  };
  for (const Case c : {Case{zyn::ProjectileImpactKind::kStick, 0, true}, Case{ThrownObjectFamilyData::kGrappleKind, 0, true},
                       Case{ThrownObjectFamilyData::kGrappleKind, ThrownObjectFamilyData::kStaysPhysical, false}}) {
    data_.kind = c.kind;
    data_.projectileFlags = c.flags;
    Instance* arrow = Fire(bowman_, &aim);
    ASSERT_NE(arrow, nullptr);
    // Cleared after the launch, so a removal counted below comes from the hit or the frame after
    // it.
    launch_.bodiesRemoved.clear();
    Instance::SendMessage(arrow, zyn::projectile_message::kHit, &post_);
    Frames(*arrow, 1);
    // Asks whether the bodies were taken out at all, not how often, so repeated requests for the
    // same shot pass too.
    EXPECT_EQ(std::count(launch_.bodiesRemoved.begin(), launch_.bodiesRemoved.end(), arrow) != 0, c.removed)
        << c.kind << " " << c.flags;
  }
}

// A new shot leaves others' rays alone and keeps its state; launched, its launcher-held
// collision group goes off unless the data skips the launcher checks.
TEST_F(ProjectileObjectFamilyTest, ALaunchTurnsOffTheHeldCollisionGroup) {
  zyn::InitCollideComponentArray();
  // The component has to exist before ProjectileObjectInit runs, so that the init can mark it as
  // ignored by casts.
  launch_.beforeInit = [](Instance& born) {
    zyn::CreateCollideComponent(born.handle.slotIndex, born.handle.uniqueId, nullptr);
  };
  const Vector3 aim = {40, 0, 0, 0};
  for (const uint32_t flags : {0u, ThrownObjectFamilyData::kSkipLauncherRay}) {
    data_.projectileFlags = flags;
    Instance* arrow = Fire(bowman_, &aim);
    ASSERT_NE(arrow, nullptr);
    const zyn::CollideComponent* collide = zyn::FindCollideComponent(arrow);
    ASSERT_NE(collide, nullptr);
    EXPECT_NE(collide->flags & zyn::CollideComponent::kIgnoredByCast, 0u);
    EXPECT_NE(zyn::GetObjectComponent(arrow)->stateFlags & zyn::ObjectComponent::kKeepsState, 0u);
    // The group is off when the component holds exactly one rule, of the group kind, for value 9
    // with enable at 0. Any further rule would make this false.
    const bool groupOff = collide->ruleCount == 1 && collide->rules[0].kind == zyn::CollidePrimRule::kGroup &&
                          collide->rules[0].value == 9 && collide->rules[0].enable == 0;
    EXPECT_EQ(groupOff, flags == 0) << flags;
  }
  // Leaves an empty array behind, so components made for this test's shots don't reach the next
  // one.
  zyn::InitCollideComponentArray();
}

// A shot's animation commands go through the projectile families' handler: an animation's end
// marks the shot's state finished.
TEST_F(ProjectileObjectFamilyTest, AShotsAnimationEndMarksItFinished) {
  const Vector3 aim = {40, 0, 0, 0};
  Instance* arrow = Fire(bowman_, &aim);
  ASSERT_NE(arrow, nullptr);
  EXPECT_EQ(scene_.player.handler, &zyn::FamilyAnimCommandHandlerSignal);
  // Checked before the command is run, so the flag seen afterwards must have come from it.
  EXPECT_EQ(State(*arrow).stateFlags & zyn::FamilyState::kAnimationFinished, 0u);
  scene_.player.RunLayerCommand(*arrow, zyn::kAnimCommandClassFinished, 0, nullptr);
  EXPECT_NE(State(*arrow).stateFlags & zyn::FamilyState::kAnimationFinished, 0u);
}

// The stop-sound message with data 0 stops the shot's sounds; other data does nothing.
TEST_F(ProjectileObjectFamilyTest, StopSoundWithZeroDataStopsTheShotsSounds) {
  SoundStops sounds;
  zyn::ScopedService<zyn::SoundNeighbour> useSounds{zyn::SoundNeighbourSlot(), sounds};
  const Vector3 aim = {40, 0, 0, 0};
  Instance* arrow = Fire(bowman_, &aim);
  ASSERT_NE(arrow, nullptr);
  // The nonzero word goes first, while the list is still empty, so a stop it caused couldn't be
  // mistaken for the one that follows.
  Instance::SendMessage(arrow, zyn::projectile_message::kStopSound, reinterpret_cast<const void*>(uintptr_t{1}));
  EXPECT_TRUE(sounds.stopped.empty());
  Instance::SendMessage(arrow, zyn::projectile_message::kStopSound, nullptr);
  ASSERT_EQ(sounds.stopped.size(), 1u);
  EXPECT_EQ(sounds.stopped[0], arrow);
}

// Without an aim a player character fires along its camera's heading, anyone else along its own.
TEST(ProjectileLaunchHeading, APlayerFiresAlongItsCamera) {
  CameraAt camera;
  zyn::ScopedService<zyn::DrawingNeighbour> useCamera{zyn::DrawingNeighbourSlot(), camera};
  zyn::GameProjectileLaunchParts parts;
  // Zeroed flags make it no player at first. The same instance then gets the player flag, so
  // nothing else differs between the two checks.
  Instance launcher{};
  launcher.rotation.z = 0.25f;
  EXPECT_EQ(parts.LaunchHeading(launcher), 0.25f);
  launcher.flags |= Instance::kPlayerFlag;
  EXPECT_EQ(parts.LaunchHeading(launcher), 0.75f);
}

}  // namespace projectile_object_family_test
