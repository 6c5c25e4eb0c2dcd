// A projectile's physics-facing steps on real bodies: launch, homing with its limits and
// release, curving, the attachment side, alignment, pinning, detonation, pending spawns, the
// grab answers, the shape lookup and attachment.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/collision/CollisionPrimRef.h"
#include "engine/core/events/EventId.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/memory/MemorySystem.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/lifecycle/InstanceRemoval.h"
#include "engine/instance/components/health/HealthComponentArray.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/shapes/PhysicsShape.h"
#include "engine/physics/shapes/ShapeUserRecord.h"
#include "game/physics/multibody/MultibodySystem.h"
#include "game/physics/RigidbodyComponent.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "game/physics/families/reactions/ExplosionDamage.h"
#include "game/physics/families/projectiles/ProjectileComponent.h"
#include "game/physics/families/projectiles/ProjectileFamilyData.h"
#include "game/physics/families/projectiles/ProjectileParts.h"
#include "game/physics/families/spawning/SpawnParts.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/QuietServices.h"
#include "tests/support/RayWorld.h"

namespace {

using zyn::Vector3;

// Tolerance for results of plain float arithmetic. Checks that depend on estimated normalisation,
// angle conversion or a measured distance use the looser 1e-3 or 1e-2.
constexpr float kNear = 1e-4f;

// Set by the fixture for the length of one test, because the message callback is a plain function
// without state of its own.
std::vector<std::pair<uint32_t, uint32_t>>* g_projectileMessages = nullptr;  ///< {unique id, message id}

void RecordProjectileMessage(zyn::Instance* instance, uint32_t id, const void*) {
  if (g_projectileMessages != nullptr) g_projectileMessages->push_back({instance->uniqueId, id});
}

// Notes which instances were asked to leave the physics world and removes nothing, so a test can
// count repeated requests for the same projectile.
struct RemovalRecorder final : ::test::QuietMultibodyClient {
  void RemoveInstance(zyn::Instance& instance) override { removed.push_back(&instance); }
  std::vector<zyn::Instance*> removed;
};

// Stands in for the game around the projectile. Questions are answered from fields a test can set
// or from fixed values, and most requests are merely noted. Release and Attach therefore change
// nothing on the component; a test that needs the resulting flag must set it by hand.
struct ScriptedProjectileParts final : zyn::ProjectileParts {
  void Release(zyn::ProjectileComponent&, uint32_t flag) override { releases.push_back(flag); }
  void Attach(zyn::ProjectileComponent&) override { ++attaches; }
  void AttachToSegment(zyn::Instance&, zyn::Instance& parent, uint8_t segment) override {
    segmentAttaches.push_back({&parent, segment});
  }
  bool PassesThrough(zyn::ProjectileComponent&) override { return passes; }
  int32_t CollisionMode(zyn::ProjectileComponent&) override { return collisionMode; }
  bool HeldElsewhere(zyn::Instance&) override { return heldElsewhere; }
  // The exact opposite of HeldElsewhere, so the two answers cannot contradict each other.
  bool HeldHere(zyn::Instance&) override { return !heldElsewhere; }
  void NotifyNetworkHit(uint32_t netRef, zyn::Instance&, uint8_t segment, const Vector3&,
                        const zyn::Quaternion&) override {
    networkHits.push_back({netRef, segment});
  }
  void RefreshNetwork(uint32_t netRef) override { refreshed.push_back(netRef); }
  bool HasNpc(zyn::Instance& instance) override { return npcs.count(&instance) != 0; }
  bool NpcMoverVelocity(zyn::Instance&, Vector3*) override { return false; }
  int32_t GrabPermission(zyn::Instance&) override { return permission; }
  bool NpcAllowsGrab(zyn::Instance&) override { return npcAllows; }
  int32_t GameFlagGrabAnswer(zyn::Instance&, zyn::Instance&, const zyn::CollisionPrimRef*) override {
    return flagAnswer;
  }
  bool TakeGrab(zyn::Instance&, zyn::Instance&, uint32_t part, const zyn::CollisionPrimRef*, uint8_t) override {
    grabs.push_back(part);
    return true;
  }
  // Moves the instance at once, so a test can read the new position straight after the call.
  void Place(zyn::Instance& projectile, const Vector3& position) override { projectile.position = position; }
  void ClearIntroParent(zyn::Instance&) override { ++introCleared; }
  void RemoveMarker(zyn::Instance&, uint32_t marker) override { removedMarkers.push_back(marker); }
  // A fixed segment, which the pinning test expects to find again in pinSegment.
  int32_t SegmentAt(zyn::Instance&, const Vector3&) override { return 4; }
  zyn::ProjectileComponent* ProjectileOf(zyn::Instance&) override { return nullptr; }
  zyn::Instance* Shooter(zyn::Instance&) override { return nullptr; }
  bool HoldsLiveInstance(zyn::Instance&) override { return false; }
  uint32_t HitResponse(zyn::ProjectileComponent&, zyn::Instance*, const zyn::CollisionPrimRef*, uint32_t) override {
    return 1;
  }
  bool PlayerHitTest(zyn::Instance&, zyn::ProjectileComponent&, const zyn::Vector3&) override { return true; }
  void DestroyParts(zyn::ProjectileComponent&) override {}

  std::vector<uint32_t> releases;
  int attaches = 0;
  std::vector<std::pair<zyn::Instance*, uint8_t>> segmentAttaches;
  bool passes = false;
  int32_t collisionMode = 1;
  bool heldElsewhere = false;
  std::vector<std::pair<uint32_t, uint8_t>> networkHits;
  std::vector<uint32_t> refreshed;
  // Membership is what counts: an instance listed with the value false would still be reported as
  // an NPC.
  std::map<zyn::Instance*, bool> npcs;
  int32_t permission = 0;
  bool npcAllows = false;
  // The default of -1 is one of the answers that permit a grab, so a test must set another value
  // to see a refusal.
  int32_t flagAnswer = -1;
  std::vector<uint32_t> grabs;
  int introCleared = 0;
  std::vector<uint32_t> removedMarkers;
};

// One projectile at the origin with a rigid body that no world steps. Steering calls leave their
// result in body.userForce, where it can be read without being integrated. Messages, removals and
// requests to the game go to recorders, and the tuning is a zeroed record that each test fills in
// as it needs.
class ProjectileTest : public testing::Test {
 protected:
  ProjectileTest()
      : useClient(zyn::MultibodyClientSlot(), client), useParts(zyn::ProjectilePartsSlot(), parts) {
    g_projectileMessages = &messages;
    zyn::InitEventSystem();
    // The component arrays are shared by the whole process. They are rebuilt here and again in the
    // destructor, so no component from one test, with its pointer to that test's body, reaches the
    // next.
    zyn::ConstructRigidbodyComponentArray();
    zyn::HealthComponentArray().Construct("HealthComponentArray");
    projectile.owner = &Add(1, {0, 0, 0, 0});
    projectile.tuning = &tuning;
    body.Reset(nullptr);
    // Forces scale with the mass, so the expected pushes below carry a factor of 2: a velocity
    // change of 0.5 shows up as a force of 1.
    body.mass = 2.0f;
    zyn::CreateRigidbodyComponent(*projectile.owner, nullptr)->body = &body;
  }
  ~ProjectileTest() override {
    zyn::ConstructRigidbodyComponentArray();
    zyn::HealthComponentArray().Construct("HealthComponentArray");
    // Runs while the message list still exists and the recorder still points at it, so anything
    // delivered by this update has a valid place to go.
    zyn::UpdateEventSystem(0.0f, 0.0f);
    g_projectileMessages = nullptr;
  }
  // Instances must be made through here to be heard: this is where the recording callback is
  // attached, and Heard looks for entries by the id given here.
  zyn::Instance& Add(uint32_t id, const Vector3& at) {
    zyn::Instance& instance = world.Add(id, &RecordProjectileMessage);
    instance.position = at;
    return instance;
  }
  bool Heard(uint32_t uniqueId, uint32_t message) const {
    for (const auto& [id, m] : messages) {
      if (id == uniqueId && m == message) return true;
    }
    return false;
  }

  ::test::InstanceWorld world;
  std::vector<std::pair<uint32_t, uint32_t>> messages;
  RemovalRecorder client;
  ScriptedProjectileParts parts;
  // Both slot holders come after client and parts in the class, so they are constructed later and
  // destroyed earlier than the objects they install.
  zyn::ScopedService<zyn::MultibodySystem> useClient;
  zyn::ScopedService<zyn::ProjectileParts> useParts;
  zyn::ProjectileFamilyData tuning{};
  zyn::PhysicsBody body;
  zyn::ProjectileComponent projectile;
};

TEST_F(ProjectileTest, PinningStoresTheScaledVelocityStopsTheBodyAndTellsBothSides) {
  zyn::Instance& wall = Add(2, {0, 10, 0, 0});
  body.linearVelocity = {0, 300, 0, 0};
  body.angularVelocity = {1, 2, 3, 0};
  projectile.netHandle = 55;
  // The factor 0.5 applies to the linear velocity alone: 300 is stored as 150, while the spin of 3
  // is stored as 3. Both have to be copied before the body is stopped, or zeros would be stored.
  projectile.Pin({{0, 9, 0, 0}, {0, -1, 0, 0}, wall.handle}, 0.5f, 7.0f);
  EXPECT_EQ(projectile.pinVelocity.y, 150.0f);
  EXPECT_EQ(projectile.pinSpin.z, 3.0f);
  EXPECT_TRUE(body.linearVelocity.IsZero());
  EXPECT_TRUE(body.angularVelocity.IsZero());
  EXPECT_EQ(projectile.flags & zyn::ProjectileComponent::kPinned, zyn::ProjectileComponent::kPinned);
  EXPECT_EQ(projectile.pinFlags, zyn::ProjectileComponent::kPinRecorded);
  EXPECT_EQ(projectile.pinValue, 7.0f);
  EXPECT_EQ(projectile.pinPosition.y, 9.0f);
  EXPECT_EQ(projectile.pinNormal.y, -1.0f);
  EXPECT_EQ(projectile.pinSegment, 4);
  EXPECT_EQ(projectile.pinnedTo, wall.handle);
  // The wall hears that it was hit by a pin and the projectile hears its own transition event.
  // These are two different messages to two receivers.
  EXPECT_TRUE(Heard(2, zyn::kEventActionPinned));
  EXPECT_TRUE(Heard(1, zyn::MakeEventId(zyn::kPinnedTransitionEvent)));
  EXPECT_EQ(parts.refreshed, (std::vector<uint32_t>{55}));
}

TEST_F(ProjectileTest, HomingPushesTowardsAQuarryAheadWithinTheForceLimit) {
  // The quarry lies about 2.9 degrees off the flight direction, well inside both limits, so the
  // first push is not cut by an angle.
  tuning.homingTurnLimit = 10.0f;
  tuning.homingPitchLimit = 10.0f;
  tuning.homingForceLimit = 100.0f;
  body.linearVelocity = {10, 0, 0, 0};
  zyn::Instance& quarry = Add(2, {100, 5, 0, 0});
  projectile.homingTarget = quarry.handle;
  projectile.SteerToTarget();
  // The wanted velocity keeps the speed of 10 and points at the quarry. With d about 100.125 it is
  // (9.9875, 0.4994), the change is (-0.0125, 0.4994), and times the mass the force is about
  // (-0.025, 0.999).
  const float d = std::sqrt(100.0f * 100.0f + 25.0f);
  const Vector3 expected = {(10 * 100 / d - 10) * 2, 10 * 5 / d * 2, 0, 0};
  EXPECT_NEAR(body.userForce.x, expected.x, kNear);
  EXPECT_NEAR(body.userForce.y, expected.y, kNear);
  EXPECT_TRUE(parts.releases.empty());

  // Shortened to the force limit.
  body.userForce = {};
  // The uncut push has a length of about 1, so a limit of 0.5 halves it. The length is compared
  // here, not the components.
  tuning.homingForceLimit = 0.5f;
  projectile.SteerToTarget();
  EXPECT_NEAR(std::sqrt(body.userForce.x * body.userForce.x + body.userForce.y * body.userForce.y), 0.5f, kNear);

  // A correction of 0.1 or less in velocity is not worth a force.
  body.userForce = {};
  // The needed change in velocity is now about 10 * 0.5 / 100 = 0.05, which is below the threshold
  // of 0.1.
  quarry.position = {100, 0.5f, 0, 0};
  projectile.SteerToTarget();
  EXPECT_TRUE(body.userForce.IsZero());
}

TEST_F(ProjectileTest, AQuarryBehindEndsTheHomingForGood) {
  tuning.homingTurnLimit = 10.0f;
  tuning.homingPitchLimit = 10.0f;
  tuning.homingForceLimit = 100.0f;
  body.linearVelocity = {10, 0, 0, 0};
  zyn::Instance& quarry = Add(2, {-50, 0, 0, 0});
  projectile.homingTarget = quarry.handle;
  // A marker other than zero lets the test see the end of homing: it is handed to RemoveMarker
  // once and then zeroed on the component.
  projectile.homingMarker = 12;
  projectile.SteerToTarget();
  EXPECT_EQ(projectile.homingMarker, 0u);
  EXPECT_EQ(parts.removedMarkers, (std::vector<uint32_t>{12}));
  EXPECT_TRUE(body.userForce.IsZero());
}

TEST_F(ProjectileTest, ATurnTooSharpForTheLimitsReleasesWhenTheQuarryWouldNotLieAhead) {
  tuning.homingTurnLimit = 10.0f;
  tuning.homingPitchLimit = 90.0f;
  tuning.homingForceLimit = 100.0f;
  body.linearVelocity = {10, 0, 0, 0};
  // The quarry is at right angles to the flight and one unit away. A turn cut to 10 degrees cannot
  // bring it ahead, so the projectile is released with flag 0 and gets no push.
  zyn::Instance& quarry = Add(2, {0, 1, 0, 0});  // right beside, a quarter turn away
  projectile.homingTarget = quarry.handle;
  projectile.SteerToTarget();
  EXPECT_EQ(parts.releases, (std::vector<uint32_t>{0}));
  EXPECT_TRUE(body.userForce.IsZero());

  // Far away the limited turn still leaves it ahead: the push turns by the limit only.
  parts.releases.clear();
  // The direction is the same quarter turn as before and just the distance has grown, which shows
  // that the release depends on distance as well as on the angle.
  quarry.position = {0, 1000, 0, 0};
  projectile.SteerToTarget();
  EXPECT_TRUE(parts.releases.empty());
  // The push is the difference between the flight turned by 10 degrees and the present flight,
  // times the mass: about (-0.304, 3.473). Its length of about 3.5 stays below the force limit of
  // 100.
  const float turn = 10.0f * 0.017453292f;
  EXPECT_NEAR(body.userForce.x, (10 * std::cos(turn) - 10) * 2, 1e-3f);
  EXPECT_NEAR(body.userForce.y, 10 * std::sin(turn) * 2, 1e-3f);

  // A climb steeper than the pitch limit is cut to it.
  body.userForce = {};
  // The turn limit is opened wide so that the pitch limit alone can cut. The quarry stands at a
  // climb of 45 degrees, which is reduced to 5 and gives a push of about (-0.076, 0, 1.743).
  tuning.homingTurnLimit = 90.0f;
  tuning.homingPitchLimit = 5.0f;
  quarry.position = {100, 0, 100, 0};
  projectile.SteerToTarget();
  const float pitch = 5.0f * 0.017453292f;
  EXPECT_NEAR(body.userForce.x, (10 * std::cos(pitch) - 10) * 2, 1e-3f);
  EXPECT_NEAR(body.userForce.z, 10 * std::sin(pitch) * 2, 1e-3f);
}

TEST_F(ProjectileTest, CurvingPushesSidewaysTowardsTheQuarryExceptInLevelFlight) {
  tuning.curveForce = 3.0f;
  // The sideways offset of 40 decides the side of the push and not its size, which comes from
  // curveForce. The mirrored position further down gives the same amount with the opposite sign.
  zyn::Instance& quarry = Add(2, {100, 40, 0, 0});
  projectile.homingTarget = quarry.handle;
  body.linearVelocity = {10, 0, 0, 0};  // level: no axis, the body refuses the force
  projectile.CurveToTarget();
  EXPECT_TRUE(body.userForce.IsZero());

  // A little climb gives the flight a sideways axis, which level flight lacked. The flight has no
  // y component, so a push at right angles to it can lie purely along y: 3 times the mass of 2 is
  // 6.
  body.linearVelocity = {10, 0, 5, 0};
  projectile.CurveToTarget();
  EXPECT_NEAR(body.userForce.y, 3.0f * 2.0f, 1e-2f) << "towards +y, at right angles to the flight";
  EXPECT_NEAR(body.userForce.x, 0.0f, kNear);
  EXPECT_NEAR(body.userForce.z, 0.0f, kNear);
  // The force is cleared between calls so that each check sees the push of one call alone.
  body.userForce = {};
  quarry.position = {100, -40, 0, 0};
  projectile.CurveToTarget();
  EXPECT_NEAR(body.userForce.y, -6.0f, 1e-2f);

  body.userForce = {};
  // A curve force of zero switches curving off, even with a target set and a climbing flight that
  // curved just before.
  tuning.curveForce = 0.0f;
  projectile.CurveToTarget();
  EXPECT_TRUE(body.userForce.IsZero());
}

TEST_F(ProjectileTest, AnAnchorBetweenTheProjectileAndItsTargetReleasesIt) {
  // The projectile stands at the origin, so an anchor at 10 and a target at 20 lie on the same
  // side of it. That is the case that releases, with flag 1. An anchor at -10 lies on the other
  // side and changes nothing.
  zyn::Instance& anchor = Add(2, {10, 0, 0, 0});
  zyn::Instance& hit = Add(3, {20, 0, 0, 0});
  projectile.attachedTo = anchor.handle;
  projectile.hitTarget = hit.handle;
  projectile.CheckAttachmentSide();
  EXPECT_EQ(parts.releases, (std::vector<uint32_t>{1}));
  anchor.position = {-10, 0, 0, 0};
  projectile.CheckAttachmentSide();
  EXPECT_EQ(parts.releases.size(), 1u) << "the anchor behind the projectile";
  anchor.position = {10, 0, 0, 0};
  // The scripted Release does not set this flag, so the test sets it. With the anchor back in the
  // releasing position, the flag is what prevents a second call.
  projectile.flags |= zyn::ProjectileComponent::kReleased;
  projectile.CheckAttachmentSide();
  EXPECT_EQ(parts.releases.size(), 1u) << "released once only";
}

TEST_F(ProjectileTest, KindOneWithTheAlignByteTurnsItsAxisAlongItsVelocity) {
  body.linearVelocity = {0, 0, -5, 0};
  // The align byte is already set, so the untouched identity orientation shows that the kind is
  // required as well.
  projectile.kind = 2;
  tuning.alignToVelocity = 1;
  projectile.AlignToVelocity();
  EXPECT_EQ(body.orientation.w, 1.0f);
  projectile.kind = zyn::kProjectileAlignsToVelocity;
  projectile.AlignToVelocity();
  // The projectile's lengthwise axis is its local -y. After aligning, that axis must point along
  // the velocity, which is -z here.
  const Vector3 axis = zyn::QuaternionRotate(body.orientation, {0, -1, 0, 0});
  EXPECT_NEAR(axis.z, -1.0f, 1e-3f);  // the rotation is built with estimated normalisations
  EXPECT_NEAR(axis.y, 0.0f, 1e-3f);
}

TEST_F(ProjectileTest, LaunchTakesTheBodysVelocitiesOrTheTransformsMotion) {
  zyn::Instance& thrower = Add(2, {});
  body.linearVelocity = {1, 2, 3, 0};
  body.angularVelocity = {0, 0, 4, 0};
  // The projectile has a body, so the launch velocity and spin are copied from it. The two vectors
  // passed in are stored as they are.
  projectile.SetLaunch(3, &thrower, {5, 0, 0, 0}, {6, 0, 0, 0});
  EXPECT_EQ(projectile.launchKind, 3);
  EXPECT_EQ(projectile.launcher, thrower.handle);
  EXPECT_EQ(projectile.launchA.x, 5.0f);
  EXPECT_EQ(projectile.launchB.x, 6.0f);
  EXPECT_EQ(projectile.launchVelocity.y, 2.0f);
  EXPECT_EQ(projectile.launchSpin.z, 4.0f);

  zyn::ProjectileComponent thrown;
  // This owner has no rigidbody component, so the velocity comes from the change of position: 4 -
  // 1 = 3 along x for a frame of 1. There is no spin to take, and it stays zero.
  thrown.owner = &thrower;
  thrower.previousPosition = {1, 1, 1, 0};
  thrower.position = {4, 1, 1, 0};
  thrown.SetLaunch(1, nullptr, {}, {});
  EXPECT_EQ(thrown.launchVelocity.x, 3.0f) << "moved 3 in a frame of 1";
  EXPECT_TRUE(thrown.launchSpin.IsZero());
  EXPECT_FALSE(thrown.launcher.IsSet());
}

TEST_F(ProjectileTest, DetonationExplodesUnlessForbiddenAndAlwaysLeavesThePhysicsWorld) {
  zyn::Instance& bystander = Add(2, {0, 50, 0, 0});
  (void)bystander;
  projectile.Detonate();
  // With damage and radius both zero, nothing explodes, yet the projectile still leaves the
  // physics world. The removal count goes up with every call below, whatever the explosion did.
  EXPECT_EQ(projectile.flags & zyn::ProjectileComponent::kExploded, 0u) << "no damage, no radius";
  EXPECT_EQ(client.removed.size(), 1u);

  tuning.explosionDamage = 50.0f;
  tuning.explosionRadius = 100.0f;
  tuning.noExplosion = 1;
  projectile.Detonate();
  // With noExplosion set, the exploded flag is raised all the same, although the intro parent is
  // not cleared. The flag therefore does not prove that an explosion took place.
  EXPECT_NE(projectile.flags & zyn::ProjectileComponent::kExploded, 0u);
  EXPECT_EQ(parts.introCleared, 0);
  EXPECT_EQ(client.removed.size(), 2u);

  // The exploded flag is still set from the call before, and the explosion happens nevertheless,
  // so that flag does not block a later detonation. The bystander is 50 units away, inside the
  // radius of 100, and hears both damage and force.
  tuning.noExplosion = 0;
  tuning.knockBackStrength = 2.9f;
  projectile.Detonate();
  EXPECT_EQ(parts.introCleared, 1);
  EXPECT_TRUE(Heard(2, zyn::MakeEventId("evObjectDamaged")));
  EXPECT_TRUE(Heard(2, zyn::MakeEventId(zyn::kEventCollideForce)));
  EXPECT_EQ(client.removed.size(), 3u);
}

/// Births spawned objects from the test's instances.
struct PendingSpawns final : zyn::SpawnParts {
  explicit PendingSpawns(::test::InstanceWorld& world) : world(world) {}
  const zyn::ObjectData* FindObjectData(uint16_t id) override {
    requested.push_back(id);
    return &data;
  }
  bool SegmentMatrix(zyn::Instance&, int32_t, zyn::Matrix*) override { return false; }
  void WorldMatrix(zyn::Instance&, zyn::Matrix* out) override { out->SetIdentity(); }
  uint16_t StreamUnit(zyn::Instance&) override { return 0; }
  bool CastUp(const Vector3&, const Vector3&, Vector3*) override { return false; }
  bool NetworkGameRunning() override { return false; }
  zyn::Instance* Birth(uint16_t, const Vector3&, const zyn::Euler&, const zyn::ObjectData&,
                       const zyn::NetBirthRecord*) override {
    // The id grows with the number of lookups so far, which keeps new instances apart from each
    // other and from the low ids used by the tests.
    return &world.Add(500 + static_cast<uint32_t>(requested.size()));
  }
  void CopyNetReference(zyn::Instance&, zyn::Instance&) override {}
  bool NearestPlayerPosition(const Vector3&, Vector3*) override { return false; }
  zyn::SpawnMotion Velocity(zyn::Instance&) override { return {}; }
  void SetVelocity(zyn::Instance&, const zyn::SpawnMotion&) override {}
  std::vector<zyn::Instance*> UberSections(zyn::Instance&) override { return {}; }
  void AttachTo(zyn::Instance&, zyn::Instance&, uint8_t, int32_t) override {}

  ::test::InstanceWorld& world;
  zyn::ObjectData data{};
  std::vector<uint16_t> requested;
};

TEST_F(ProjectileTest, PendingSpawnsGoOneAtATimeInOrder) {
  PendingSpawns spawns(world);
  zyn::ScopedService<zyn::SpawnParts> use(zyn::SpawnPartsSlot(), spawns);
  auto* records = static_cast<zyn::SpawnRecord*>(zyn::GameHeap().Alloc(2 * sizeof(zyn::SpawnRecord), zyn::kMemMisc));
  records[0] = {};
  records[0].objectId = 31;
  records[1] = {};
  records[1].objectId = 32;
  tuning.spawnRecords[1] = &records[0];
  tuning.spawnRecords[2] = &records[1];
  // Each of these bits stands for one entry: 0x20 for spawnRecords[0], 0x40 for [1] and 0x80 for
  // [2]. The first call takes the lowest set bit, spawns object 31 and leaves 0x80.
  projectile.flags = 0x40 | 0x80;
  projectile.SpawnPending();
  EXPECT_EQ(spawns.requested, (std::vector<uint16_t>{31}));
  EXPECT_EQ(projectile.flags, 0x80u);
  projectile.SpawnPending();
  // By now both bits are used up, so this extra call must spawn nothing.
  projectile.SpawnPending();
  EXPECT_EQ(spawns.requested, (std::vector<uint16_t>{31, 32}));
  EXPECT_EQ(projectile.flags, 0u);
  projectile.flags = 0x20;  // record 1 is missing: the bit goes, nothing is spawned
  projectile.SpawnPending();
  EXPECT_EQ(projectile.flags, 0u);
  EXPECT_EQ(spawns.requested.size(), 2u);
  // The tuning record holds just the addresses, so the memory is given back after the last call
  // that reads it.
  zyn::GameHeap().Free(records);
}

TEST_F(ProjectileTest, GrabsNeedTheTargetsPermissionAndAnNpcsConsent) {
  zyn::Instance& hit = Add(2, {});
  zyn::Instance& npc = Add(3, {});
  zyn::Instance& crate = Add(4, {});
  parts.npcs[&npc] = true;
  EXPECT_FALSE(projectile.CanGrab(&crate, nullptr)) << "no hit target";
  projectile.hitTarget = hit.handle;
  EXPECT_FALSE(projectile.CanGrab(&crate, nullptr)) << "no permission";
  parts.permission = 1;
  // The crate needs the hit target's permission and nothing more. The NPC is refused with the same
  // permission, because its own consent is asked in addition.
  EXPECT_TRUE(projectile.CanGrab(&crate, nullptr));
  EXPECT_FALSE(projectile.CanGrab(&npc, nullptr)) << "the NPC does not allow it";
  parts.npcAllows = true;
  // Even with permission and consent, the game flag answer can refuse: -1 and 9 let the grab go
  // on, 3 stops it.
  for (const auto& [answer, grabs] : std::vector<std::pair<int32_t, bool>>{{-1, true}, {9, true}, {3, false}}) {
    parts.flagAnswer = answer;
    EXPECT_EQ(projectile.CanGrab(&npc, nullptr), grabs) << answer;
  }
}

TEST_F(ProjectileTest, TheGrabProbeLooksBackAlongTheFlightAtAnNpcTarget) {
  ::test::RayWorld rays;
  zyn::Instance& npc = Add(3, {});
  zyn::Instance& crate = Add(4, {});
  // The box reaches from -11 to -9 along x, at the height of the probe. The flight goes towards
  // +x, so looking back means looking towards -x, and the near face is met after 9 units.
  rays.AddBox({-10, 0, 5, 0}, {1, 1, 1, 0}, &crate);
  rays.Settle();
  body.linearVelocity = {20, 0, 0, 0};
  // The last value is the part number, which must arrive unchanged in TakeGrab.
  const zyn::GrabProbe probe = {{0, 0, 5, 0}, npc.handle, nullptr, 6};
  float distance = -1.0f;
  EXPECT_FALSE(projectile.ProbeGrab(probe, 50.0f, 181.0f, &distance)) << "not an NPC";
  // The distance keeps its starting value when the target is not an NPC, so a caller cannot count
  // on it being written after every refusal.
  EXPECT_EQ(distance, -1.0f);
  parts.npcs[&npc] = true;
  // The reach of 5 ends before the face at 9, so the answer is false even though the target is now
  // an NPC.
  EXPECT_FALSE(projectile.ProbeGrab(probe, 5.0f, 181.0f, &distance)) << "too short to reach";
  // The limit of 181 degrees lies above the half turn of a face met head on, so the angle cannot
  // refuse here. The same probe with a limit of 90 is turned down below.
  EXPECT_TRUE(projectile.ProbeGrab(probe, 50.0f, 181.0f, &distance));
  EXPECT_NEAR(distance, 9.0f, 1e-3f);
  EXPECT_EQ(parts.grabs, (std::vector<uint32_t>{6}));
  // The face met looks back along the probe: its angle with the probe's direction is a half turn.
  EXPECT_FALSE(projectile.ProbeGrab(probe, 50.0f, 90.0f, &distance));
  EXPECT_NEAR(distance, 9.0f, 1e-3f) << "the distance is given without a grab too";
}

TEST_F(ProjectileTest, AttachingPlacesTheProjectileOffItsTargetAndTellsTheNetwork) {
  zyn::Instance& hit = Add(2, {10, 0, 0, 0});
  zyn::Instance& pinned = Add(3, {});
  tuning.attachOffset = 2.0f;
  projectile.hitTarget = hit.handle;
  projectile.netHandle = 9;
  // Without the pending flag the call still answers true: there is nothing to do, which is not a
  // failure. A false answer is kept for the copy held elsewhere.
  EXPECT_TRUE(projectile.UpdateAttachment({{10, 0, 0, 0}, 5}, false));
  EXPECT_EQ(parts.attaches, 0) << "no attach pending";
  projectile.flags = zyn::ProjectileComponent::kAttachPending;
  EXPECT_TRUE(projectile.UpdateAttachment({{10, 0, 0, 0}, 5}, true));
  EXPECT_NEAR(projectile.owner->position.x, 10.0f, kNear);
  // The projectile is not rotated, so its -y axis is the world's. The offset of 2 moves it from
  // the target position (10, 0) to (10, -2).
  EXPECT_NEAR(projectile.owner->position.y, -2.0f, kNear) << "two units along its -y axis";
  EXPECT_EQ(parts.attaches, 1);
  EXPECT_EQ(parts.networkHits.size(), 1u);
  EXPECT_EQ(parts.networkHits[0].second, 5);

  // The last of the four bytes is the segment to attach to, so 7 is passed on together with the
  // pinned instance as parent, rather than the segment 5 given in the call.
  const uint8_t info[4] = {0, 0, 0, 7};
  projectile.attachInfo = info;
  projectile.pinnedTo = pinned.handle;
  projectile.UpdateAttachment({{10, 0, 0, 0}, 5}, false);
  ASSERT_EQ(parts.segmentAttaches.size(), 1u);
  EXPECT_EQ(parts.segmentAttaches[0].first, &pinned);
  EXPECT_EQ(parts.segmentAttaches[0].second, 7);

  parts.heldElsewhere = true;
  projectile.owner->position = {};
  EXPECT_FALSE(projectile.UpdateAttachment({{10, 0, 0, 0}, 5}, true));
  EXPECT_EQ(projectile.owner->position.x, 0.0f) << "a copy held elsewhere is not moved";
  // The count still stands at 1 from the first attach: the call that passed false reported
  // nothing, and neither did the copy held elsewhere, although it passed true.
  EXPECT_EQ(parts.networkHits.size(), 1u);
}

TEST_F(ProjectileTest, FindShapeLooksForTheGroupAndSubGroupAmongTheBodysShapes) {
  ::test::RayWorld rays;  // owns the primitive records
  // Both primitives share group 3 and differ in the sub-group, so a search by group alone would
  // stop at the first shape.
  const zyn::CollisionPrimRef* wanted = rays.Primitive(zyn::kPrimBox, {.group = 3, .subGroup = 2});
  const zyn::CollisionPrimRef* other = rays.Primitive(zyn::kPrimBox, {.group = 3, .subGroup = 1});
  zyn::PhysicsShape first{}, second{};
  first.Reset();
  second.Reset();
  zyn::ShapeUserRecord firstUser = {projectile.owner, other, nullptr, nullptr};
  zyn::ShapeUserRecord secondUser = {projectile.owner, wanted, nullptr, nullptr};
  first.SetOwner(&firstUser);
  second.SetOwner(&secondUser);
  // The shapes are chained by hand as the body's list, with the wanted one second, so the search
  // has to walk past the first.
  body.shapes = &first;
  first.nextOnBody = &second;
  second.nextOnBody = nullptr;
  // The sub-group is given before the group, the reverse of the order in the primitive's
  // initialiser. Both are small integers, so swapped arguments would compile and just find nothing
  // or the wrong shape.
  EXPECT_EQ(zyn::ProjectileComponent::FindShape(*projectile.owner, 2, 3), &second);
  EXPECT_EQ(zyn::ProjectileComponent::FindShape(*projectile.owner, 1, 3), &first);
  EXPECT_EQ(zyn::ProjectileComponent::FindShape(*projectile.owner, 2, 4), nullptr);
  // The shapes are locals, while the body belongs to the fixture and lives longer, so the list is
  // emptied before they go.
  body.shapes = nullptr;
}

TEST_F(ProjectileTest, ControlMessagesTakeTheBodyOutOfThePhysicsWorldOrKillTheProjectile) {
  // The message id is handed back to the caller, both for a message that is acted on and, as the
  // next call shows, for an unknown one that changes nothing.
  EXPECT_EQ(projectile.HandleControl(zyn::kEventControlProcess), zyn::kEventControlProcess);
  EXPECT_EQ(client.removed.size(), 1u);
  EXPECT_EQ(projectile.HandleControl(0x1234), 0x1234u);
  EXPECT_EQ(client.removed.size(), 1u);

  // The animation's end kills the projectile unless it or its parent is on the way out.
  zyn::Instance& parent = Add(5, {});
  projectile.owner->parent = &parent;
  // A parent already queued for removal is enough to leave the projectile alone; its own flag must
  // stay clear.
  parent.flags = zyn::Instance::kQueuedForRemoval;
  projectile.HandleControl(zyn::kEventAnimationDone);
  EXPECT_EQ(projectile.owner->flags & zyn::Instance::kQueuedForRemoval, 0);
  parent.flags = 0;
  // With no parent and no removal pending, the same message now queues the projectile, which shows
  // that the parent's state was what held it back.
  projectile.owner->parent = nullptr;
  projectile.HandleControl(zyn::kEventAnimationDone);
  EXPECT_NE(projectile.owner->flags & zyn::Instance::kQueuedForRemoval, 0);
  // Takes back the removal queued just above, so the instance is not left on its way out when the
  // fixture is torn down.
  zyn::ForgetInstanceRemoval(*projectile.owner);
  projectile.SetTarget(projectile.owner);
  EXPECT_EQ(projectile.target, projectile.owner);
  // Setting a target fills both the single pointer and the list, which must hold just this one
  // entry.
  EXPECT_EQ(projectile.targets.size(), 1u);
}

}  // namespace
