// Rope and grapple arrows meeting the world, a crate and a character: a miss pushes a crate,
// releases the arrow with the data's release mode and takes its rope in; a stick grows the
// rope and tells the shooter through its rope variables and events; a grapple names what it
// caught; a networked shot's predicted hit holds the rope at launch.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "engine/core/variables/VariableRef.h"
#include "game/components/GameplayComponentArrays.h"
#include "game/components/projectiles/ProjectileImpactParts.h"
#include "game/components/projectiles/ProjectileResponses.h"
#include "tests/game/components/projectiles/ProjectileContactFixtures.h"
#include "tests/game/components/projectiles/RopeArrowFixture.h"
#include "tests/game/components/weapons/WeaponFixtures.h"
#include "tests/support/RayWorld.h"

namespace projectile_rope_test {

namespace response = zyn::ProjectileResponse;
using weapon_test::EventCount;

// Where a box primitive keeps its rope-attachable byte (the tough-pull byte follows).
constexpr uint32_t kBoxRopeByte = 70;

// Adds contacts to the rope fixture. A test sets the data block, fires with FireRope, applies one
// contact with Hit, and runs UpdateEventSystem before it reads an EventCount. State, rope and
// variables live on the arrow and the player, so tests that loop over cases remove the arrow at
// the end of each pass.
class RopeArrowContactsTest : public ProjectileRopeTest {
 protected:
  RopeArrowContactsTest() {
    zyn::SensibleComponentArray().Construct("SensibleComponentArray");
    data().attachWithoutJoint = 1;
  }
  ~RopeArrowContactsTest() override {
    zyn::SensibleComponentArray().Construct("SensibleComponentArray");
  }
  // A reference into the fixture's own definition: a change stays for the arrows fired later in
  // the same test, so each pass of a loop has to set again whatever it varies.
  zyn::ProjectileData& data() { return definition.fields.block; }

  // Fires a rope arrow at `at` whose shooter asked for a rope (request bit 0), with its shape.
  // With a predicted contact the shot is networked and the contact applies at launch.
  ProjectileComponent& FireRope(uint32_t id, const Vector3& at, const zyn::PredictedContact* predicted = nullptr) {
    ProjectileComponent& arrow = Arrow(id, at);
    // The arrow's own shape is registered before the launch, so it is there for a predicted
    // contact, which applies inside LaunchProjectile.
    shapes.Own(*arrow.owner, nullptr);
    zyn::ProjectileShot shot;
    shot.shooter = player.handle;
    shot.weapon = bow.handle;
    shot.requestFlags = ProjectileComponent::kExtraRequestFlag;
    // Derived from the pointer, so the flag and the contact passed to LaunchProjectile cannot
    // disagree.
    shot.predictedHit = predicted != nullptr;
    // The arrow flies along +y at 30. The tests fire it from y 100 and put the contact at y 101,
    // just ahead of it.
    zyn::LaunchProjectile(arrow, shot, V(0, 30, 0), predicted);
    return arrow;
  }
  // A box primitive whose rope bytes are as given.
  const zyn::CollisionPrimRef* Box(uint8_t ropeAttachable, uint8_t toughPull) {
    const zyn::CollisionPrimRef* primitive = rays.Primitive(zyn::kPrimBox, {.group = 3, .subGroup = 4});
    // Writes into the primitive's own record, bytes 70 and 71, so the change holds for whoever
    // reads this primitive afterwards.
    uint8_t* record = const_cast<uint8_t*>(primitive->data.Get());
    record[kBoxRopeByte] = ropeAttachable;
    record[kBoxRopeByte + 1] = toughPull;
    return primitive;
  }
  // One contact of the arrow with `other` (the world when null) at `point`, applied this frame.
  void Hit(ProjectileComponent& arrow, zyn::Instance* other, const zyn::CollisionPrimRef* primitive,
           const Vector3& point, bool character = false) {
    // Sending only queues the contact; the next line applies it, which lets a test check the
    // arrow's state directly after Hit. The normal (0, -1, 0) faces the arrow coming along +y.
    projectile_test::SendContact(arrow, shapes.Touch(other, primitive, point, V(0, -1, 0)), character);
    zyn::ProcessQueuedProjectileContacts();
  }
  zyn::VariableRef Variable(const char* name) { return zyn::VariableRef::MakeInstanceVariable(player, name); }

  ::test::RayWorld rays;
  projectile_test::ContactShapes shapes;
};

// The world's surfaces: only a fake impact part tells them.
class RopeArrowWorldTest : public RopeArrowContactsTest {
 protected:
  projectile_test::FakeImpale parts;
  // Must stay below parts: members are destroyed in reverse order, so the slot is given back
  // before the fake goes away.
  zyn::ScopedService<zyn::ProjectileImpactParts> useParts{zyn::ProjectileImpactPartsSlot(), parts};
};

TEST_F(RopeArrowWorldTest, ARopeArrowOnAWallWithoutTheRopeSurfaceIsReleasedAndTheShooterHearsNothing) {
  data().releaseMode = zyn::ReleaseMode::kRicochet;
  EventCount attached("evRopeProjectileAttached", player);
  ProjectileComponent& arrow = FireRope(1, V(0, 100, 10));
  // The line and the variable must exist before the hit, or the checks that they are gone
  // afterwards would pass without any release.
  ASSERT_NE(arrow.ropeLine, nullptr);
  ASSERT_TRUE(RopeOut());
  Hit(arrow, nullptr, nullptr, V(0, 101, 10));
  EXPECT_EQ(arrow.state, ProjectileState::kReleased);
  EXPECT_EQ(arrow.releaseMode, zyn::ReleaseMode::kRicochet);
  EXPECT_EQ(arrow.ropeLine, nullptr);
  EXPECT_EQ(arrow.ropeSim, nullptr);
  EXPECT_FALSE(RopeOut());
  // Run although no event is expected, so that one still waiting would be counted and fail the
  // check.
  zyn::UpdateEventSystem(0.0f, 0.0f);
  EXPECT_EQ(attached.count, 0);
  EXPECT_FALSE(Variable("playerropearrowhitenemy").GetBool());
  EXPECT_EQ(Variable("playerropearrowhitmass").GetFloat(), 0.0f);
}

TEST_F(RopeArrowWorldTest, TerrainTakesTheRopeByItsSurfaceOrTheShootersTraitWithinRange) {
  struct Case {
    uint32_t surface;
    bool trait;
    float maxDistance;  // with a range limit; 0: none
    bool sticks;
  };
  // The contact is 1 unit past the point of launch, y 100 to 101. That is within a range of 50 and
  // beyond one of 0.5, so the last two rows differ only in the limit.
  const Case cases[] = {
      {zyn::kWorldSurfaceRopeAttachable, false, 0.0f, true},
      {zyn::kWorldSurfaceRopeWithTrait, true, 0.0f, true},
      {zyn::kWorldSurfaceRopeWithTrait, false, 0.0f, false},  // the surface needs the trait
      {0, true, 0.0f, false},
      {zyn::kWorldSurfaceRopeAttachable, false, 50.0f, true},
      {zyn::kWorldSurfaceRopeAttachable, false, 0.5f, false},  // the wall lies beyond the range
  };
  uint32_t id = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "surface " << c.surface << " trait " << c.trait << " range " << c.maxDistance);
    parts.worldSurface = c.surface;
    parts.ropeTrait = c.trait;
    // A 0 in the table switches the limit off again, since the block is shared by all rows; the
    // maximum then goes back to 200.
    data().rangeLimited = c.maxDistance > 0.0f ? 1 : 0;
    data().maxDistance = c.maxDistance > 0.0f ? c.maxDistance : 200.0f;
    // Each variable starts at a value a stick on terrain must overwrite: -1 becomes 99999 and both
    // flags become false. After a miss the starting values must still be there, which shows that a
    // release writes none of the three.
    Variable("playerropearrowhitmass").SetFloat(-1.0f);
    Variable("playerropearrowhitenemy").SetBool(1);
    Variable("playerropearrowtoughpull").SetBool(1);
    // Made anew in each pass, so the counts start from zero for every row.
    EventCount attached("evRopeProjectileAttached", player);
    ProjectileComponent& arrow = FireRope(id++, V(0, 100, 10));
    Hit(arrow, nullptr, nullptr, V(0, 101, 10));
    zyn::UpdateEventSystem(0.0f, 0.0f);
    EXPECT_EQ(arrow.state, c.sticks ? ProjectileState::kAttached : ProjectileState::kReleased);
    EXPECT_EQ(arrow.ropeSim != nullptr, c.sticks);
    EXPECT_EQ(RopeOut(), c.sticks);
    EXPECT_EQ(attached.count, c.sticks ? 1 : 0);
    EXPECT_EQ(Variable("playerropearrowhitmass").GetFloat(), c.sticks ? 99999.0f : -1.0f);
    EXPECT_EQ(Variable("playerropearrowhitenemy").GetBool() != 0, !c.sticks);
    EXPECT_EQ(Variable("playerropearrowtoughpull").GetBool() != 0, !c.sticks);
    // A player has one rope at a time, and a new rope arrow would release an older one still
    // stuck. Removing it here keeps that release out of the next row.
    zyn::RemoveProjectileComponent(*arrow.owner);
  }
}

TEST_F(RopeArrowWorldTest, ARopeArrowInACharacterTellsBothOrLetsTheCharacterKnowItMissed) {
  data().responses[zyn::kCharacterResponseSlot] = response::kRope;
  uint32_t id = 1;
  for (bool attachable : {true, false}) {
    SCOPED_TRACE(attachable);
    // The ids 101 and 102 stay clear of the arrows' ids, 1 and 2.
    zyn::Instance& npc = world.Add(100 + id);
    npc.flags |= zyn::Instance::kNpcFlag;
    EventCount shooterHeard("evRopeProjectileAttached", player);
    EventCount npcHeard("evRopeProjectileAttachedOnAttachable", npc);
    EventCount npcMissed("evRopeProjectile_NotAttached", npc);
    ProjectileComponent& arrow = FireRope(id++, V(0, 100, 10));
    // The tough-pull byte is set in both passes, so the rope byte alone decides between sticking
    // and release.
    Hit(arrow, &npc, Box(attachable ? 1 : 0, 1), V(0, 101, 10), true);
    zyn::UpdateEventSystem(0.0f, 0.0f);
    EXPECT_EQ(arrow.state, attachable ? ProjectileState::kAttached : ProjectileState::kReleased);
    EXPECT_EQ(shooterHeard.count, attachable ? 1 : 0);
    EXPECT_EQ(npcHeard.count, attachable ? 1 : 0);
    EXPECT_EQ(npcMissed.count, attachable ? 0 : 1);
    EXPECT_EQ(parts.npcRopeArrow, attachable ? arrow.owner : nullptr);  // the NPC holds the arrow in it
    if (attachable) {
      EXPECT_TRUE(Variable("playerropearrowhitenemy").GetBool());
      EXPECT_TRUE(Variable("playerropearrowtoughpull").GetBool());
    }
    // The fake outlives the pass. Left alone, it would still name the first arrow when the second
    // pass expects null.
    parts.npcRopeArrow = nullptr;
    zyn::RemoveProjectileComponent(*arrow.owner);
  }
}

TEST_F(RopeArrowWorldTest, ARopeArrowInACrateWeighsItOrPushesItAndIsReleasedWithoutARopeSurface) {
  data().responses[zyn::kObjectResponseSlot] = response::kRope;
  data().impactImpulseScale = 1.0f;
  uint32_t id = 1;
  for (bool attachable : {true, false}) {
    SCOPED_TRACE(attachable);
    zyn::Instance& crate = world.Add(100 + id);
    // The component keeps a plain pointer to the body, so the fixture's list owns it and keeps it
    // alive past the end of this pass.
    bodies.push_back(std::make_unique<zyn::PhysicsBody>());
    bodies.back()->Reset(nullptr);
    bodies.back()->mass = 40.0f;
    zyn::CreateRigidbodyComponent(crate, nullptr)->body = bodies.back().get();
    EventCount crateHeard("evRopeProjectileAttachedOnAttachable", crate);
    ProjectileComponent& arrow = FireRope(id++, V(0, 100, 10));
    // Set after the launch, so that the push is worked out from exactly mass 1 and speed 30,
    // whatever the launch left in the body.
    arrow.Body()->mass = 1.0f;
    arrow.Body()->linearVelocity = V(0, 30, 0);
    // The fake's counter runs on through both passes, so the checks compare against its value just
    // before the hit.
    const int pushes = parts.queuedImpulses;
    Hit(arrow, &crate, Box(attachable ? 1 : 0, 0), V(0, 101, 10));
    zyn::UpdateEventSystem(0.0f, 0.0f);
    EXPECT_EQ(arrow.state, attachable ? ProjectileState::kAttached : ProjectileState::kReleased);
    EXPECT_EQ(arrow.ropeSim != nullptr, attachable);
    EXPECT_EQ(crateHeard.count, attachable ? 1 : 0);
    if (attachable) {
      EXPECT_EQ(parts.queuedImpulses, pushes);  // a rope that holds does not push
      EXPECT_EQ(Variable("playerropearrowhitmass").GetFloat(), 40.0f);
      EXPECT_FALSE(Variable("playerropearrowhitenemy").GetBool());
      EXPECT_FALSE(Variable("playerropearrowtoughpull").GetBool());
    } else {
      // The elastic push of the arrow's own velocity: (2 x 1 / 41) x 30 x 40 / 30, queued.
      EXPECT_EQ(parts.queuedImpulses, pushes + 1);
      // In numbers: 2 / 41 x 30 is about 1.463, times 40 / 30 gives about 1.951. The 41 is the sum
      // of both masses, 1 and 40, and the scale of 1 set above leaves the result as it is.
      EXPECT_NEAR(parts.lastImpulse.y, 80.0f / 41.0f, 1e-4f);
    }
    zyn::RemoveProjectileComponent(*arrow.owner);
  }
}

TEST_F(RopeArrowContactsTest, AGrappleNamesAGrapplePointByTheCratesSensibleDefinition) {
  // One response in all three slots, so the crate and the terrain below are both met as a grapple.
  data().responses[0] = data().responses[1] = data().responses[2] = response::kGrapple;
  // The two definitions are opposite in every byte, and only the one with its third byte set
  // counts as a grapple point. A test of any other byte would swap the two results.
  const uint8_t grapplePoint[4] = {0, 0, 1, 0};
  const uint8_t plainSensible[4] = {1, 1, 0, 1};
  struct Case {
    const uint8_t* definition;  // null: no sensible component
    int atPoint;
    int atOther;
  };
  // A crate without a sensible component still holds the grapple; it is reported as another
  // object, just like one whose definition is not a grapple point.
  const Case cases[] = {{grapplePoint, 1, 0}, {plainSensible, 0, 1}, {nullptr, 0, 1}};
  uint32_t id = 1;
  for (const Case& c : cases) {
    zyn::Instance& crate = world.Add(100 + id);
    if (c.definition != nullptr) {
      ASSERT_NE(zyn::CreateSensibleComponent(crate, c.definition), nullptr);
    }
    EventCount atPoint("evGrappleProjectileAttachedToGrapplePoint", player);
    EventCount atOther("evGrappleProjectileAttachedToOtherObject", player);
    ProjectileComponent& arrow = FireRope(id++, V(0, 100, 10));
    // The rope byte is 0 and the arrow attaches all the same: a grapple does not ask for a rope
    // surface, where a rope response would release the arrow.
    Hit(arrow, &crate, Box(0, 0), V(0, 101, 10));
    zyn::UpdateEventSystem(0.0f, 0.0f);
    EXPECT_EQ(arrow.state, ProjectileState::kAttached);
    EXPECT_NE(arrow.ropeSim, nullptr);  // a grapple arrow hangs a rope too
    EXPECT_EQ(atPoint.count, c.atPoint);
    EXPECT_EQ(atOther.count, c.atOther);
    zyn::RemoveProjectileComponent(*arrow.owner);
  }
  // Terrain: its own event.
  EventCount atTerrain("evGrappleProjectileAttachedToTerrain", player);
  ProjectileComponent& arrow = FireRope(id++, V(0, 100, 10));
  Hit(arrow, nullptr, nullptr, V(0, 101, 10));
  zyn::UpdateEventSystem(0.0f, 0.0f);
  EXPECT_EQ(arrow.state, ProjectileState::kAttached);
  EXPECT_EQ(atTerrain.count, 1);
}

TEST_F(RopeArrowContactsTest, ANetworkedShotsPredictedTerrainHitHoldsTheRopeAtLaunch) {
  // Takes the fixture out of offline play, so the launch treats the shot as networked and uses the
  // predicted contact.
  neighbours.offline = false;
  zyn::PredictedContact predicted;
  predicted.hitsWorld = true;
  predicted.point = V(0, 101, 10);
  predicted.normal = V(0, -1, 0);
  struct Case {
    uint32_t surface;
    ProjectileState state;
  };
  const Case cases[] = {{zyn::kWorldSurfaceRopeAttachable, ProjectileState::kAttached}, {0, ProjectileState::kReleased}};
  uint32_t id = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.surface);
    // The surface travels inside the predicted contact, so this test can choose it without the
    // fake impact parts.
    predicted.worldSurface = c.surface;
    // There is no Hit after this: the state checked below comes from the launch alone.
    ProjectileComponent& arrow = FireRope(id++, V(0, 100, 10), &predicted);
    EXPECT_EQ(arrow.state, c.state);
    EXPECT_EQ(arrow.ropeSim != nullptr, c.state == ProjectileState::kAttached);
    EXPECT_EQ(Variable("playerropearrowhitmass").GetFloat(), c.state == ProjectileState::kAttached ? 99999.0f : 0.0f);
    // The mark of a waiting predicted contact is gone once it has been applied, whether the arrow
    // stuck or not, while the shooter's request for a rope stays set.
    EXPECT_EQ(arrow.extraFlags & ProjectileComponent::kExtraPredictedContact, 0);
    EXPECT_NE(arrow.extraFlags & ProjectileComponent::kExtraRequestFlag, 0);
    zyn::RemoveProjectileComponent(*arrow.owner);
    // The first row leaves 99999 here. The second expects 0 because a release does not write the
    // mass, so it has to start from 0.
    Variable("playerropearrowhitmass").SetFloat(0.0f);
  }
}

}  // namespace projectile_rope_test
