// A projectile's contacts on a world of a floor and a crate: what is queued and when, which
// contact of a frame is applied, the responses against the world, objects and characters as
// tables, the network's records, the pin pull to a wall and the damage of a hit.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/events/EventSystem.h"
#include "engine/core/statics/Service.h"
#include "engine/instance/Instance.h"
#include "engine/instance/damage/DamageComponentArray.h"
#include "engine/instance/damage/DamageDefinition.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/contacts/ContactPoint.h"
#include "game/components/projectiles/ProjectileComponentArray.h"
#include "game/components/projectiles/ProjectileContacts.h"
#include "game/components/projectiles/ProjectileData.h"
#include "game/components/projectiles/ProjectileImpactParts.h"
#include "game/components/projectiles/ProjectileResponses.h"
#include "game/physics/RigidbodyComponent.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "tests/game/components/projectiles/ProjectileContactFixtures.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/PlacedLayout.h"
#include "tests/support/RayWorld.h"
#include "tools/packer/objects/combat/DamageDefinitionWriter.h"

namespace projectile_contacts_test {

using projectile_test::FakeImpale;
using zyn::ProjectileComponent;
using zyn::ProjectileState;
using zyn::QueuedContact;
using zyn::Vector3;
namespace response = zyn::ProjectileResponse;

// Answers the hit rules from fields a test can set and keeps each damage amount it is told, so a
// test can check both the number of hits priced and their values.
struct FakeRules final : zyn::ProjectileHitRules {
  int32_t ResponseOverride(zyn::Instance&, zyn::Instance&, const zyn::CollisionPrimRef*) override { return override; }
  bool HealthAccepts(zyn::Instance&, const zyn::CollisionPrimRef*) override { return false; }
  bool PinAllowed(zyn::Instance&, const zyn::CollisionPrimRef*) override { return true; }
  void RecordDamage(zyn::Instance&, zyn::Instance&, const zyn::CollisionPrimRef*, int32_t amount) override {
    recorded.push_back(amount);
  }
  bool RopeAttachPermitted(zyn::Instance&) override { return ropePermitted; }
  bool NpcAllowsRope(zyn::Instance&) override { return npcAllowsRope; }
  std::vector<int32_t> recorded;
  // With -1 the rules claim no response of their own; any other value is a response that takes the
  // hit over, as the rope cases show.
  int32_t override = -1;
  bool ropePermitted = true;
  bool npcAllowsRope = true;
};

class ProjectileContactsTest : public testing::Test {
 protected:
  // The two fakes are declared before the services that refer to them, so they are built first and
  // destroyed last.
  ProjectileContactsTest() : useParts(zyn::ProjectileImpactPartsSlot(), parts), useRules(zyn::ProjectileHitRulesSlot(), rules) {
    zyn::InitEventSystem();
    zyn::ConstructRigidbodyComponentArray();
    zyn::ProjectileComponentArray().Construct("ProjectileComponentArray");
    definition = {};
    for (zyn::ProjectileAnimEntry* entry : {&data().releaseAnim, &data().flightAnim, &data().attachedAnim,
                                            &data().stoppedAnim})
      entry->animation = zyn::kNoProjectileAnim;
    // Timers and animations are switched off explicitly, so that a state change in a test comes
    // from a contact or from a call the test makes.
    data().timers[0] = data().timers[1] = data().timers[2] = -1;
    // The body is a plain member that no physics world made, so attaching is set to work without a
    // joint.
    data().attachWithoutJoint = 1;
    body.Reset(nullptr);
    body.mass = 2.0f;
    // Mass and inverse mass are separate fields and must agree. Tests rely on both: the pin pull
    // reports the mass of 2, and an impulse of 4 gives a speed of 2.
    body.inverseMass = 0.5f;
    ownPrimitive = rays.Primitive(zyn::kPrimSphere, {.group = 1, .subGroup = 2});
    cratePrimitive = rays.Primitive(zyn::kPrimBox, {.group = 3, .subGroup = 4});
  }
  // The component arrays are shared by all tests, so they are emptied here and the next test
  // starts without leftover arrows, bodies or damage components.
  ~ProjectileContactsTest() override {
    zyn::DamageComponentArray().RemoveAll();
    zyn::ProjectileComponentArray().Construct("ProjectileComponentArray");
    zyn::ConstructRigidbodyComponentArray();
    zyn::UpdateEventSystem(0.0f, 0.0f);
  }
  zyn::ProjectileData& data() { return definition.block; }

  // A launched arrow at the origin flying down, its body and its own shape.
  ProjectileComponent& Arrow(uint32_t id = 1) {
    zyn::Instance& instance = world.Add(id);
    // Every arrow made here shares the fixture's one body and one pair of shapes. A test that
    // needs several arrows must remove each one before it makes the next.
    zyn::CreateRigidbodyComponent(instance, nullptr)->body = &body;
    ProjectileComponent* projectile = zyn::CreateProjectileComponent(instance, &definition);
    EXPECT_NE(projectile, nullptr);
    zyn::LaunchProjectile(*projectile, {}, Vector3{0, 0, -20, 0}, nullptr);
    body.linearVelocity = Vector3{0, 0, -20, 0};
    // Position and velocity are set after the launch, so they hold whatever the launch did: 10
    // above the origin, moving down at 20. A contact at z = 0 is therefore 10 along the flight.
    instance.position = Vector3{0, 0, 10, 0};
    shapes.Own(instance, ownPrimitive);
    return *projectile;
  }
  // A contact of the arrow with the other shape (its owner), or the world when null.
  zyn::ContactPoint Touch(zyn::Instance* other, const Vector3& point) {
    // The normal points up, straight against the flight, so a response that removes motion into
    // the surface takes away all the speed.
    return shapes.Touch(other, cratePrimitive, point, Vector3{0, 0, 1, 0});
  }
  void Send(ProjectileComponent& projectile, const zyn::ContactPoint& contact, bool character = false) {
    projectile_test::SendContact(projectile, contact, character);
  }

  ::test::InstanceWorld world;
  ::test::RayWorld rays;
  // This fake reports a ragdoll and an idle impale for every instance, which leaves the pin test
  // free to start its pull.
  FakeImpale parts;
  FakeRules rules;
  zyn::ScopedService<zyn::ProjectileImpactParts> useParts;
  zyn::ScopedService<zyn::ProjectileHitRules> useRules;
  zyn::ProjectileDataDefinition definition;
  zyn::PhysicsBody body;
  projectile_test::ContactShapes shapes;
  const zyn::CollisionPrimRef* ownPrimitive = nullptr;
  const zyn::CollisionPrimRef* cratePrimitive = nullptr;
};

TEST_F(ProjectileContactsTest, IdleDropsContactsFlyingQueuesThemAndTheFrameAppliesOne) {
  data().responses[zyn::kWorldResponseSlot] = response::kStick;
  ProjectileComponent& arrow = Arrow();
  // The arrow was launched by the helper, so the state is forced back to test that a contact is
  // dropped on arrival and not kept for later.
  arrow.state = ProjectileState::kIdle;
  Send(arrow, Touch(nullptr, Vector3{0, 0, 0, 0}));
  EXPECT_TRUE(arrow.contactQueue.empty());
  arrow.state = ProjectileState::kFlying;
  Send(arrow, Touch(nullptr, Vector3{0, 0, 0, 0}));
  ASSERT_EQ(arrow.contactQueue.size(), 1u);
  EXPECT_FLOAT_EQ(arrow.contactQueue[0].distance, 10.0f);
  // Sending a contact only queues it. The state changes in this call, which also empties the
  // queue.
  zyn::ProcessQueuedProjectileContacts();
  EXPECT_TRUE(arrow.contactQueue.empty());
  EXPECT_EQ(arrow.state, ProjectileState::kAttached);
  EXPECT_NE(arrow.flags & ProjectileComponent::kAttachedToWorld, 0u);
  EXPECT_EQ(arrow.impactKind, zyn::kImpactOnWorld);
  // Attached, it takes no further contacts.
  Send(arrow, Touch(nullptr, Vector3{0, 0, 0, 0}));
  EXPECT_TRUE(arrow.contactQueue.empty());
}

// One response with the state it must leave the arrow in for each kind of contact. A row is run
// three times, each with a new arrow.
struct ResponseCase {
  uint32_t response;
  ProjectileState world;
  ProjectileState object;
  ProjectileState character;
};

// What each response does against each kind of contact, rope arrows aside (no rope here).
const ResponseCase kResponses[] = {
    {response::kBounce, ProjectileState::kFlying, ProjectileState::kFlying, ProjectileState::kFlying},
    {response::kSlide, ProjectileState::kFlying, ProjectileState::kFlying, ProjectileState::kFlying},
    {response::kStop, ProjectileState::kStopped, ProjectileState::kStopped, ProjectileState::kStopped},
    {response::kStick, ProjectileState::kAttached, ProjectileState::kAttached, ProjectileState::kAttached},
    {response::kShatter, ProjectileState::kReleased, ProjectileState::kReleased, ProjectileState::kReleased},
    {response::kStickAligned, ProjectileState::kReleased, ProjectileState::kAttached, ProjectileState::kFlying},
    {response::kDestroy, ProjectileState::kDead, ProjectileState::kDead, ProjectileState::kReleased},
    {5, ProjectileState::kFlying, ProjectileState::kFlying, ProjectileState::kFlying},
};

TEST_F(ProjectileContactsTest, ResponsesAgainstWorldObjectsAndCharacters) {
  enum Side { kWorld, kObject, kCharacter };
  uint32_t id = 10;
  zyn::Instance& shooter = world.Add(id++);  // a character stick needs a shooter
  for (const ResponseCase& c : kResponses) {
    for (Side side : {kWorld, kObject, kCharacter}) {
      SCOPED_TRACE(testing::Message() << "response " << c.response << " side " << side);
      // All three slots get the same response, so the outcome differs only by the way the contact
      // is handled and not by which slot was read.
      data().responses[0] = data().responses[1] = data().responses[2] = c.response;
      ProjectileComponent& arrow = Arrow(id++);
      arrow.shooter = shooter.handle;
      zyn::Instance& crate = world.Add(id++);
      // The crate has no NPC flag. What makes it a character here is the message that delivers the
      // contact, chosen by the last argument.
      Send(arrow, Touch(side == kWorld ? nullptr : &crate, Vector3{0, 0, 0, 0}), side == kCharacter);
      zyn::ProcessQueuedProjectileContacts();
      const ProjectileState expected = side == kWorld ? c.world : side == kObject ? c.object : c.character;
      EXPECT_EQ(arrow.state, expected);
      // A contact with the world names no instance, so nothing is added to the list of hits.
      EXPECT_EQ(arrow.hitInstances.size(), side == kWorld ? 0u : 1u);
      if (c.response == response::kDestroy && side == kCharacter) {
        // The arrow does not die at once against a character. It is released with its timer
        // already at 2, and the next test shows that a single tick then ends it.
        EXPECT_FLOAT_EQ(arrow.releaseTimer, 2.0f);
      }
      if (c.response == response::kSlide && side == kCharacter) {
        // The velocity of (0, 0, -20) lies wholly along the normal, so sliding leaves nothing of
        // it.
        EXPECT_FLOAT_EQ(body.linearVelocity.z, 0.0f);  // the push into the surface is gone
      }
      EXPECT_FALSE(crate.IsDying());
      // The next round's arrow uses the same body and shapes, so this one has to go first.
      zyn::RemoveProjectileComponent(*arrow.owner);
    }
  }
}

TEST_F(ProjectileContactsTest, ADestroyedCharacterHitReleasesTheProjectileToDieAtItsNextTick) {
  data().responses[zyn::kCharacterResponseSlot] = response::kDestroy;
  ProjectileComponent& arrow = Arrow();
  zyn::Instance& npc = world.Add(2);
  npc.flags |= zyn::Instance::kNpcFlag;
  Send(arrow, Touch(&npc, Vector3{0, 0, 0, 0}), true);
  zyn::ProcessQueuedProjectileContacts();
  EXPECT_EQ(arrow.state, ProjectileState::kReleased);
  // Processing the contact must leave the instance alive; its death belongs to the update that
  // follows.
  EXPECT_FALSE(arrow.owner->IsDying());
  zyn::UpdateProjectile(arrow, {1.0f, 0});  // the release's tick times it out: killed
  EXPECT_TRUE(arrow.owner->IsDying());
}

TEST_F(ProjectileContactsTest, TheNearestContactWinsUnlessTheFirstCameFromASweepingBody) {
  data().nearestContact = 1;
  // A stop ends the flight on the first contact applied, so the single recorded hit tells which of
  // the two was chosen.
  data().responses[zyn::kObjectResponseSlot] = response::kStop;
  uint32_t id = 10;
  for (bool firstSweeps : {true, false}) {
    SCOPED_TRACE(firstSweeps);
    ProjectileComponent& arrow = Arrow(id++);
    zyn::Instance& far = world.Add(id++);
    zyn::Instance& near = world.Add(id++);
    // The flag is raised only while the first contact is sent and is cleared before processing.
    // The queued contact must therefore remember it, since the body no longer shows it when the
    // choice is made.
    body.flags = firstSweeps ? zyn::PhysicsBody::kSweepReporting : 0u;
    Send(arrow, Touch(&far, Vector3{0, 0, 2, 0}));  // 8 units along the flight
    body.flags = 0;
    Send(arrow, Touch(&near, Vector3{0, 0, 8, 0}));  // 2 units along the flight
    zyn::ProcessQueuedProjectileContacts();
    ASSERT_EQ(arrow.hitInstances.size(), 1u);
    // A first contact from a sweeping body wins although it is 8 away; without the flag, the one 2
    // away wins.
    EXPECT_EQ(arrow.hitInstances[0], (firstSweeps ? far : near).handle);
    zyn::RemoveProjectileComponent(*arrow.owner);
  }
}

TEST_F(ProjectileContactsTest, OnAStationThatIsNotTheShootersMasterAStickBounces) {
  data().responses[zyn::kCharacterResponseSlot] = response::kStick;
  ProjectileComponent& arrow = Arrow();
  zyn::Instance& shooter = world.Add(5);
  zyn::Instance& npc = world.Add(2);
  arrow.shooter = shooter.handle;
  for (bool replicated : {false, true}) {
    SCOPED_TRACE(replicated);
    // A handle of 0 means the instance is not networked, so the plain stick holds. The loop ends
    // on the replicated round, and those handles stay set for the contact sent below.
    shooter.netHandle = replicated ? 7u : 0u;  // no master copy here
    arrow.owner->netHandle = replicated ? 9u : 0u;
    EXPECT_EQ(zyn::ProjectileResponseToCharacter(arrow, npc, nullptr, false),
              replicated ? response::kBounce : response::kStick);
  }
  Send(arrow, Touch(&npc, Vector3{0, 0, 0, 0}), true);
  zyn::ProcessQueuedProjectileContacts();
  EXPECT_EQ(arrow.state, ProjectileState::kFlying);
  // A bounce still records the victim, and the repeated contact below depends on that.
  EXPECT_EQ(arrow.hitInstances.size(), 1u);
  // The same instance never takes effect twice.
  arrow.owner->netHandle = shooter.netHandle = 0;
  Send(arrow, Touch(&npc, Vector3{0, 0, 0, 0}), true);
  zyn::ProcessQueuedProjectileContacts();
  EXPECT_EQ(arrow.state, ProjectileState::kFlying);
}

TEST_F(ProjectileContactsTest, APinnedVictimIsPulledToTheWallAndTheArrowSticks) {
  // The data asks for a bounce, so the attachment at the end can only come from the pin.
  data().responses[zyn::kCharacterResponseSlot] = response::kBounce;
  data().pinEnabled = 1;
  // The floor is 10 away and met head on, well inside both the distance and the angle allowed.
  data().maxPinDistance = 50.0f;
  data().maxPinAngle = 30.0f;
  // The pull runs at half the flight speed: 0.5 times -20 gives the -10 expected below.
  data().pinSpeedScale = 0.5f;
  rays.Settle();
  ProjectileComponent& arrow = Arrow();
  zyn::Instance& npc = world.Add(2);
  npc.flags |= zyn::Instance::kNpcFlag;
  Send(arrow, Touch(&npc, Vector3{0, 0, 10, 0}), true);  // the floor lies 10 below along the flight
  zyn::ProcessQueuedProjectileContacts();
  EXPECT_FLOAT_EQ(arrow.pinValue, 10.0f);
  EXPECT_FLOAT_EQ(arrow.pullVelocity.z, -10.0f);
  // The hit itself stops the body. The pull's speed waits in pullVelocity until the first pull
  // update hands it to the body.
  EXPECT_TRUE(body.linearVelocity.IsZero());
  // The first update starts the impale and sets the body moving; later ones only watch for its
  // arrival.
  zyn::UpdateProjectilePinPull(arrow);
  EXPECT_TRUE(parts.started);
  EXPECT_EQ(arrow.state, ProjectileState::kPulling);
  EXPECT_FLOAT_EQ(body.linearVelocity.z, -10.0f);
  zyn::UpdateProjectilePinPull(arrow);  // still on its way
  EXPECT_EQ(arrow.state, ProjectileState::kPulling);
  // Arrival is read from the body having lost its speed, so the test plays the wall's part by
  // zeroing it and placing the arrow just above the floor.
  body.linearVelocity = Vector3{};  // the wall stopped it
  arrow.owner->position = Vector3{0, 0, 0.5f, 0};
  zyn::UpdateProjectilePinPull(arrow);
  EXPECT_EQ(arrow.state, ProjectileState::kAttached);
  // The arrow ends up attached to the victim, not to the world, although it was the wall that
  // stopped it.
  EXPECT_EQ(arrow.attachedTo, npc.handle);
  EXPECT_FLOAT_EQ(parts.finishedMass, 2.0f);
}

TEST_F(ProjectileContactsTest, NetworkRecordsAreCheckedBeforeTheyApply) {
  data().responses[zyn::kWorldResponseSlot] = response::kStop;
  ProjectileComponent& arrow = Arrow();
  // The flag marks a predicted contact still waiting for its record. The first record clears it
  // even though that record is refused.
  arrow.extraFlags |= ProjectileComponent::kExtraPredictedContact;
  zyn::PredictedContact record;
  zyn::ApplyProjectileContactRecord(arrow, record);  // neither an instance nor the world
  EXPECT_EQ(arrow.extraFlags & ProjectileComponent::kExtraPredictedContact, 0);
  EXPECT_EQ(arrow.state, ProjectileState::kFlying);
  record.instance = {77, 12345};  // gone
  zyn::ApplyProjectileContactRecord(arrow, record);
  EXPECT_EQ(arrow.state, ProjectileState::kFlying);
  record = {};
  record.hitsWorld = true;
  // The record now names the world and fails only on its point. A NaN has to be tested for
  // directly, because every ordered comparison with it is false.
  record.point.x = std::numeric_limits<float>::quiet_NaN();
  zyn::ApplyProjectileContactRecord(arrow, record);
  EXPECT_EQ(arrow.state, ProjectileState::kFlying);
  // The same record with a finite point is accepted. The arrow takes the world's stop response and
  // is moved to the point given.
  record.point = Vector3{1, 2, 0, 0};
  zyn::ApplyProjectileContactRecord(arrow, record);
  EXPECT_EQ(arrow.state, ProjectileState::kStopped);
  EXPECT_FLOAT_EQ(arrow.owner->position.y, 2.0f);
}

TEST_F(ProjectileContactsTest, AVictimWithoutHealthIsPricedAsArmourClassFour) {
  packer::DamageDefinitionContents contents;
  packer::DamageEntryContents entry;
  // The crate has no health component, so its damage is looked up under key 4; this single entry
  // is found only if that key is used.
  entry.targetKey = 4;
  entry.hasOwnRule = true;
  entry.rule.kind = static_cast<uint32_t>(zyn::DamageRuleKind::kCurveOfInput);
  entry.rule.secondAmount = 100;
  // The speed of 20 is divided by this maximum to give 0.5, the straight curve returns 0.5, and
  // that times 100 gives 50. The weapon scale of 1 from the fake leaves the amount unchanged.
  entry.rule.inputMaximum = 40.0f;
  entry.rule.curve = {{0.0f, 0.0f}, {1.0f, 1.0f}};
  // The row is keyed by the arrow's own primitive, the part that strikes, and not by the crate's.
  contents.rows.push_back({.primitiveKind = ownPrimitive->Kind(),
                           .subGroup = zyn::CollisionPrimRef::GetSubGroup(*ownPrimitive),
                           .entries = {entry}});
  packer::ByteLayout layout;
  packer::AppendDamageDefinition(layout, contents);
  ::test::PlacedLayout placed(layout);
  data().responses[zyn::kObjectResponseSlot] = response::kBounce;
  ProjectileComponent& arrow = Arrow();
  zyn::CreateDamageComponent(*arrow.owner, placed.As<zyn::DamageDefinition>(0));
  zyn::Instance& crate = world.Add(2);
  Send(arrow, Touch(&crate, Vector3{0, 0, 0, 0}));
  zyn::ProcessQueuedProjectileContacts();
  ASSERT_EQ(rules.recorded.size(), 1u);
  EXPECT_EQ(rules.recorded[0], 50);  // 20 of 40 along the curve to 100
}

}  // namespace projectile_contacts_test

namespace projectile_contacts_test {

TEST_F(ProjectileContactsTest, ANetworkAttachTakesAPointOnlyWhenItIsANumberAndSticksToTheWorldWithoutAnInstance) {
  ProjectileComponent& arrow = Arrow();
  // An infinite point is refused just as a NaN is in a contact record, and the arrow flies on.
  zyn::AttachProjectileFromNetwork(arrow, nullptr, Vector3{std::numeric_limits<float>::infinity(), 0, 0, 0}, true);
  EXPECT_EQ(arrow.state, ProjectileState::kFlying);
  // The point is valid this time, so only the target, the arrow's own instance, can be the reason
  // for refusing.
  zyn::AttachProjectileFromNetwork(arrow, arrow.owner, Vector3{1, 1, 1, 0}, true);
  EXPECT_EQ(arrow.state, ProjectileState::kFlying) << "never onto itself";
  zyn::AttachProjectileFromNetwork(arrow, nullptr, Vector3{3, 4, 0, 0}, true);
  EXPECT_EQ(arrow.state, ProjectileState::kAttached);
  EXPECT_NE(arrow.flags & ProjectileComponent::kAttachedToWorld, 0u);
  EXPECT_FLOAT_EQ(arrow.attachPoint.y, 4.0f);
}

}  // namespace projectile_contacts_test

namespace projectile_contacts_test {

TEST_F(ProjectileContactsTest, ARopeHoldsByTheShootersPermissionAndOnAnNpcByItsOwnAndItsGameFlags) {
  ProjectileComponent& arrow = Arrow();
  zyn::Instance& shooter = world.Add(2);
  zyn::Instance& npc = world.Add(3);
  npc.flags |= zyn::Instance::kNpcFlag;
  zyn::Instance& crate = world.Add(4);
  arrow.shooter = shooter.handle;
  // The parts are called directly because the fake in the service slot allows every rope. They
  // still ask the fixture's FakeRules, which the cases below set.
  zyn::LeastProjectileImpactParts least;
  struct Case {
    bool permitted;
    bool npcAllows;
    int32_t override;
    bool onCrate;  // a plain object, and the world
    bool onNpc;
  };
  const Case cases[] = {
      {true, true, -1, true, true},
      {false, true, -1, false, false},              // the shooter may not
      {true, false, -1, true, false},               // the NPC will not
      {true, true, response::kRope, true, true},    // its game flags say rope
      {true, true, response::kStick, true, false},  // they claim the hit for another response
  };
  for (const Case& c : cases) {
    rules.ropePermitted = c.permitted;
    rules.npcAllowsRope = c.npcAllows;
    rules.override = c.override;
    // The override counts only for the NPC: in the last case it claims the hit for a stick, yet
    // the crate and the world still take the rope.
    EXPECT_EQ(least.CanRopeAttach(arrow, &crate, cratePrimitive), c.onCrate);
    EXPECT_EQ(least.CanRopeAttach(arrow, nullptr, nullptr), c.onCrate);
    EXPECT_EQ(least.CanRopeAttach(arrow, &npc, cratePrimitive), c.onNpc);
  }
  rules.ropePermitted = false;
  // Permission is still refused at this point, so the rope can hold only because there is no
  // shooter to ask.
  arrow.shooter = {0, 0};
  EXPECT_TRUE(least.CanRopeAttach(arrow, &crate, cratePrimitive)) << "no shooter to ask";
}

}  // namespace projectile_contacts_test

namespace projectile_contacts_test {

TEST_F(ProjectileContactsTest, AQueuedPushWakesTheHitBodyAndMovesItAtOnce) {
  ProjectileComponent& arrow = Arrow();
  zyn::LeastProjectileImpactParts least;
  // The body is put to sleep first, so the push has to wake it as well as change its speed.
  body.Sleep();
  body.position = Vector3{0, 0, 0, 0};
  body.linearVelocity = Vector3{};
  // No update runs between this call and the checks, so the wake and the new speed must come from
  // the call itself: 4 times the inverse mass of 0.5 is 2.
  least.QueueImpulse(*arrow.owner, nullptr, body.position, Vector3{4, 0, 0, 0});
  EXPECT_FALSE(body.IsAsleep());
  EXPECT_FLOAT_EQ(body.linearVelocity.x, 2.0f) << "the impulse over the mass of 2";
  zyn::Instance& ghost = world.Add(9);  // no body: nothing to push
  // The instance has no rigid body component, so the call has to return without effect; the test
  // passes if it simply comes back.
  least.QueueImpulse(ghost, nullptr, body.position, Vector3{4, 0, 0, 0});
}

}  // namespace projectile_contacts_test
