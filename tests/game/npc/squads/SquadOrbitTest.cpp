/*
 * Drives a squad's movement around its target: the steady orbit, the repositioning steps, facing
 * the target, and the search for a point where members can stand or fly. The fixture places the
 * target at the origin, so positions in the cases are also offsets from it, and angles count from
 * the +y axis towards +x. Tuning values are written into the settings block that the squads read,
 * while a fake navigation decides which points are on the mesh or flyable. Radii are picked within
 * a range, so the tests check bounds rather than exact values. Claims on the target go through the
 * shared BattleConductor.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/math/Scalar.h"
#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "game/npc/BattleConductor.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/squads/Squad.h"
#include "game/npc/squads/SquadCombatSettings.h"
#include "tests/game/npc/squads/FakeSquadNavigation.h"
#include "tests/game/npc/squads/SquadFixture.h"

namespace {

using namespace squad_settings;

// Gives each radius pair its own range, so a radius tells which pair it came from: 300 to 400 when
// engaging, 700 to 800 when waiting, and 1000 to 2000 when repositioning.
class SquadOrbitTest : public ::testing::Test {
 protected:
  SquadOrbitTest() : target(fixture.world.AddInstance(800, {0.0f, 0.0f, 0.0f, 0.0f})) {
    fixture.block.SetFloat(kOrbitEngageLow, 300.0f);
    fixture.block.SetFloat(kOrbitEngageHigh, 400.0f);
    fixture.block.SetFloat(kOrbitWaitLow, 700.0f);
    fixture.block.SetFloat(kOrbitWaitHigh, 800.0f);
    fixture.block.SetFloat(kRepositionLow, 1000.0f);
    fixture.block.SetFloat(kRepositionHigh, 2000.0f);
    fixture.block.SetFloat(kOrbitHoldSeconds, 3.0f);
  }
  ~SquadOrbitTest() override {
    // These squads hang on the user data components of their objects. They are destroyed here
    // because the destructor body runs before the members go, while the world, the settings block
    // and the fake navigation still exist.
    for (zyn::Instance* object : others) zyn::DestroyUserDataComponent(*object);
  }
  // The position has to be set before the squad is made, as that is where its home lies. A test
  // that moves the object afterwards moves the squad but not its home.
  Squad& MakeSquad(const zyn::Vector3& at) {
    fixture.object->position = at;
    Squad& squad = fixture.MakeSquad();
    squad.target = target.handle;
    return squad;
  }
  // Adds a further squad on the same target, reading the same block as the fixture's own, so a
  // tuning change reaches both. The pushed squad belongs to the object's component, and the caller
  // must use a new id for each one. The read is checked with EXPECT because ASSERT cannot be used
  // in a function that returns a value.
  Squad& OtherSquad(uint32_t id, const zyn::Vector3& position) {
    zyn::Instance& object = fixture.world.AddInstance(id, position);
    zyn::GetObjectComponent(&object)->familyId = kSquadFamily;
    SquadSettings settings;
    const char* why = nullptr;
    EXPECT_TRUE(SquadSettings::Read(fixture.block.Record(), &settings, &why));
    auto* squad = new Squad(object, settings);
    zyn::GetOrCreateUserDataComponent(object).Push(squad);
    squad->target = target.handle;
    others.push_back(&object);
    return *squad;
  }
  // SetAt counts from the start of the record and the setting's offset from the start of the
  // block, hence the added kBlockStart. SetFloat takes the block offset directly.
  void SetUpdatesPerTurn(int32_t updates) { fixture.block.SetAt<int32_t>(kBlockStart + kOrbitUpdatesPerTurn, updates); }

  // The order of these members matters: target is an instance of the fixture's world, and useNav
  // refers to nav, so each must come after what it uses.
  test::SquadFixture fixture;
  zyn::Instance& target;
  std::vector<zyn::Instance*> others;
  test::FakeSquadNavigation nav;
  test::UseFakeSquadNavigation useNav{nav};
};

// Four updates per turn make a step of 2 pi / 4 = 0.5 pi. From 1.75 pi one step gives 2.25 pi,
// which wraps to 0.25 pi. Two steps back from there give -0.25 pi, wrapped to 1.75 pi, and then
// 1.25 pi.
TEST_F(SquadOrbitTest, TheOrbitStepsAQuarterTurnBothWaysAndWrapsAround) {
  SetUpdatesPerTurn(4);
  Squad& squad = MakeSquad({1000.0f, 0.0f, 0.0f, 0.0f});
  squad.AdvanceOrbit();
  EXPECT_NEAR(squad.orbitAngle, 0.5f * zyn::kPi, 1e-5f);
  EXPECT_GE(squad.orbitRadius, 700.0f) << "it cannot engage: the waiting radii";
  EXPECT_LE(squad.orbitRadius, 800.0f);
  squad.orbitAngle = 1.75f * zyn::kPi;
  squad.AdvanceOrbit();
  EXPECT_NEAR(squad.orbitAngle, 0.25f * zyn::kPi, 1e-5f) << "past a full turn it wraps";
  squad.orbitDecreasing = true;
  squad.AdvanceOrbit();
  squad.AdvanceOrbit();
  EXPECT_NEAR(squad.orbitAngle, 1.25f * zyn::kPi, 1e-5f) << "below 0 it wraps too";
  // Once the squad has its engagement, the next advance must pick from the other pair of radii.
  ASSERT_TRUE(squad.TryEngage(&target));
  squad.AdvanceOrbit();
  EXPECT_GE(squad.orbitRadius, 300.0f) << "engaging: the engaging radii";
  EXPECT_LE(squad.orbitRadius, 400.0f);
}

TEST_F(SquadOrbitTest, ATurnOfNoUpdatesLeavesTheOrbitStill) {
  Squad& squad = MakeSquad({1000.0f, 0.0f, 0.0f, 0.0f});
  // Zero would be a division by zero in the step size and a negative count would turn the orbit
  // backwards, so both must leave the angle and radius as they were.
  for (int32_t updates : {0, -3}) {
    SetUpdatesPerTurn(updates);
    squad.orbitAngle = 1.0f;
    squad.orbitRadius = 123.0f;
    squad.AdvanceOrbit();
    squad.UpdateOrbit(&target);
    EXPECT_EQ(squad.orbitAngle, 1.0f) << updates;
    EXPECT_EQ(squad.orbitRadius, 123.0f) << updates;
  }
}

TEST_F(SquadOrbitTest, ASecondSquadAlongsideInTheSameDirectionMakesTheFirstTurnAway) {
  SetUpdatesPerTurn(8);
  struct Case {
    zyn::Vector3 other;
    bool otherDecreasing;
    bool turns;
  };
  // Each refusing case fails one condition only. The squad at 90 degrees is about 1414 away,
  // within the distance limit, while the one at 4200 is only about 4 degrees round but some 3214
  // away. The turning case lies about 17 degrees round.
  const Case cases[] = {
      {{1000.0f, -300.0f, 0.0f, 0.0f}, false, true},   // ahead on its side, within 45 degrees
      {{1000.0f, 300.0f, 0.0f, 0.0f}, false, false},   // on the other side
      {{1000.0f, -300.0f, 0.0f, 0.0f}, true, false},   // orbiting the other way
      {{0.0f, -1000.0f, 0.0f, 0.0f}, false, false},    // 90 degrees round
      {{4200.0f, -300.0f, 0.0f, 0.0f}, false, false},  // beyond 3000 of it
  };
  Squad& squad = MakeSquad({1000.0f, 0.0f, 0.0f, 0.0f});
  BattleConductor& conductor = BattleConductor::Get();
  ASSERT_TRUE(conductor.RequestEngagement(fixture.object, &target, true)) << "the record's first claimant is active";
  uint32_t id = 901;
  for (const Case& c : cases) {
    Squad& other = OtherSquad(id++, c.other);
    other.orbitDecreasing = c.otherDecreasing;
    conductor.RequestEngagement(other.owner, &target, true);
    // The turning case leaves this set, so it is cleared before each update.
    squad.orbitDecreasing = false;
    squad.UpdateOrbit(&target);
    EXPECT_EQ(squad.orbitDecreasing, c.turns) << c.other.x << ", " << c.other.y;
    // Drops the claim of this case's squad, which otherwise would still count as a neighbour in
    // the next case.
    conductor.ReleaseInstance(other.owner, nullptr, -1);
  }
}

// One start takes five calls: four steps counting down from 4 to 1 and a fifth that begins the
// hold. With two repositions allowed, the eleventh call would be a third start, so it fails and
// disbands the squad.
TEST_F(SquadOrbitTest, RepositioningStepsFourTimesThenHoldsAndTheThirdStartReleasesTheMembers) {
  fixture.block.SetAt<int32_t>(kBlockStart + kRepositionsAllowed, 2);
  Squad& squad = MakeSquad({0.0f, -1000.0f, 0.0f, 0.0f});
  zyn::Instance* member = fixture.Npc(10, 0.0f, -1000.0f);
  squad.AddMember(member, false);
  squad.orbitAngle = 0.5f;
  squad.orbitRadius = 100.0f;
  const zyn::Vector3 at = target.position;
  // Bands of the span of 1000 for steps 4, 3, 2, 1.
  const float bands[5][2] = {{0, 0}, {450, 500}, {650, 720}, {950, 1000}, {600, 700}};
  for (int32_t start = 0; start < 2; ++start) {
    for (int8_t expected = 4; expected >= 1; --expected) {
      ASSERT_TRUE(squad.Reposition(at, true));
      // The sign of orbitSteps holds the direction of the turn, and only its size counts down.
      ASSERT_EQ(squad.orbitSteps < 0 ? -squad.orbitSteps : squad.orbitSteps, expected);
      EXPECT_GE(squad.orbitRadius, 1000.0f + bands[expected][0]);
      EXPECT_LE(squad.orbitRadius, 1000.0f + bands[expected][1]);
      EXPECT_GE(squad.orbitAngle, 0.0f);
      EXPECT_LE(squad.orbitAngle, 2.0f * zyn::kPi);
    }
    EXPECT_TRUE(squad.Reposition(at, true));
    EXPECT_EQ(squad.orbitSteps, 0);
    // The hold setting is in seconds and the clock in milliseconds: 3.0 becomes 3000. The clock
    // does not move in this test, so the second start comes while the first hold is still running.
    EXPECT_EQ(squad.orbitHoldUntil, fixture.world.clock.now + 3000);
    EXPECT_NEAR(squad.orbitAngle, 0.0f, 1e-5f) << "facing the target from the squad";
    EXPECT_LE(squad.orbitRadius, 1400.0f);
    EXPECT_TRUE(GetInstanceNpcComponent(member)->squadRepositioned);
    EXPECT_FALSE(squad.disbanded);
  }
  EXPECT_FALSE(squad.Reposition(at, true)) << "the third start";
  EXPECT_TRUE(squad.disbanded);
}

TEST_F(SquadOrbitTest, TheFirstStepTurnsTheWayThePointAheadLies) {
  Squad& squad = MakeSquad({0.0f, -1000.0f, 0.0f, 0.0f});
  squad.orbitAngle = 0.5f;  // the point ahead lies to the right of the line to the target
  squad.orbitRadius = 100.0f;
  ASSERT_TRUE(squad.Reposition(target.position, true));
  EXPECT_EQ(squad.orbitSteps, 4);
  // The first step goes 140 to 150 degrees round, and the small margin allows for float rounding
  // in the conversion to radians.
  EXPECT_GE(squad.orbitAngle, 140.0f * zyn::kPi / 180.0f - 1e-5f);
  EXPECT_LE(squad.orbitAngle, 150.0f * zyn::kPi / 180.0f + 1e-5f);
  // With the count at 0 the next call is a new start. Left at 4, it would continue the first turn
  // and never look at the new angle.
  squad.orbitSteps = 0;
  squad.orbitAngle = -0.5f;  // to the left: the other way round
  ASSERT_TRUE(squad.Reposition(target.position, true));
  EXPECT_EQ(squad.orbitSteps, -4);
}

TEST_F(SquadOrbitTest, WithoutAStartTheSquadFacesTheTargetOnlyFromAfarAndAside) {
  struct Case {
    zyn::Vector3 squadAt;
    bool faces;
  };
  // Home at (0, -2000), the target at the origin.
  const Case cases[] = {
      {{1000.0f, -1500.0f, 0.0f, 0.0f}, true},  // home and target 83 degrees apart
      {{0.0f, 1000.0f, 0.0f, 0.0f}, false},     // both straight ahead
      {{0.0f, -1200.0f, 0.0f, 0.0f}, false},    // between them: half a turn apart
      {{0.0f, -200.0f, 0.0f, 0.0f}, false},     // too near the target
      {{100.0f, -1900.0f, 0.0f, 0.0f}, false},  // too near home
  };
  Squad& squad = MakeSquad({0.0f, -2000.0f, 0.0f, 0.0f});
  for (const Case& c : cases) {
    fixture.object->position = c.squadAt;
    // 9 is more than a full turn, so a value left unwritten cannot pass for the facing angle.
    squad.orbitAngle = 9.0f;
    EXPECT_EQ(squad.Reposition(target.position, false), c.faces) << c.squadAt.x << ", " << c.squadAt.y;
    if (c.faces) {
      // The negated position is the direction from the squad to the target at the origin. With x
      // passed first, straight along +y gives 0.
      EXPECT_NEAR(squad.orbitAngle, zyn::FastAtan2(-c.squadAt.x, -c.squadAt.y), 1e-5f);
    }
  }
  // This is the position that did face the target above, so the refusal can only come from the
  // steps still to go.
  squad.orbitSteps = 2;
  fixture.object->position = cases[0].squadAt;
  EXPECT_FALSE(squad.Reposition(target.position, false)) << "not while repositioning";
}

TEST_F(SquadOrbitTest, TheOrbitPointOnTheMeshShrinksUntilTheFirstMemberCanStandThere) {
  // Two members are needed, since a lone one shortens the radius by 0.66 and would upset the
  // numbers below.
  Squad& squad = MakeSquad({1000.0f, 0.0f, 0.0f, 0.0f});
  squad.AddMember(fixture.Npc(10, 1000.0f, 0.0f), false);
  squad.AddMember(fixture.Npc(11, 1000.0f, 100.0f), false);
  // A zero vector is the fake's answer for a point off the mesh. Exactly 500 from the origin still
  // counts as on it.
  nav.project = [](const zyn::Vector3& p) {
    return p.x * p.x + p.y * p.y > 500.0f * 500.0f ? zyn::Vector3{0.0f, 0.0f, 0.0f, 0.0f} : p;
  };
  squad.orbitAngle = 0.0f;
  squad.orbitRadius = 900.0f;
  squad.engagementMode = 2;
  zyn::Vector3 point = squad.OrbitPointOnMesh(target.position);
  EXPECT_NEAR(point.y, 500.0f, 1e-3f) << "900, 700, then 500 stands";
  EXPECT_EQ(squad.engagementMode, 2);
  // After 900 fails, the next try would be 700, below this limit, so the search gives up and
  // engagementMode drops from 2 to 1.
  fixture.block.SetFloat(kOrbitSmallestRadius, 750.0f);
  point = squad.OrbitPointOnMesh(target.position);
  EXPECT_NEAR(point.y, 900.0f, 1e-3f) << "at the smallest radius it gives the plain orbit point";
  EXPECT_EQ(squad.engagementMode, 1);
  squad.memberCount = 1;
  EXPECT_NEAR(squad.OrbitPoint(target.position).y, 900.0f * 0.66f, 1e-3f) << "a lone member orbits closer";
}

// Adds the conditions one at a time: a member that can fly, a flight volume nearby, and a height
// range that is not empty. Each call before the last lacks just one more of them.
TEST_F(SquadOrbitTest, AFlyingMemberRaisesThePointItCanReach) {
  Squad& squad = MakeSquad({1000.0f, 0.0f, 0.0f, 0.0f});
  zyn::Instance* flier = fixture.Npc(10, 1000.0f, 0.0f);
  squad.AddMember(flier, false);
  zyn::Vector3 point = {0.0f, 0.0f, 50.0f, 0.0f};
  EXPECT_FALSE(squad.AnyFlierCanReach(&point, 100.0f, 200.0f)) << "no flier";
  GetInstanceNpcComponent(flier)->locomotion.canFly = true;
  EXPECT_FALSE(squad.AnyFlierCanReach(&point, 100.0f, 200.0f)) << "no flight volume near";
  nav.flyable = true;
  EXPECT_FALSE(squad.AnyFlierCanReach(&point, 100.0f, 0.0f)) << "no height range";
  ASSERT_TRUE(squad.AnyFlierCanReach(&point, 100.0f, 200.0f));
  // The point started at a height of 50, so these bounds are 100 and 200 above it.
  EXPECT_GE(point.z, 150.0f);
  EXPECT_LE(point.z, 250.0f);
}

}  // namespace
