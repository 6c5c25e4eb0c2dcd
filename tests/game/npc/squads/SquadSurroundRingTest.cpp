/*
 * Checks how Squad::Surround spreads members over a ring of slots around a point, and who gets a
 * slot, a place behind one or only the point itself. A fake navigation layer answers the ground,
 * projection and area queries and counts some of them, which shows whether a ring was built at
 * all. Most tests add members, push their goals far away, call Surround and then compare each
 * member's slot, the slot's holder and the goal point. The last test feeds broken numbers to the
 * ring, the orbit and the attack pacing together.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/instance/Instance.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/squads/Squad.h"
#include "game/npc/squads/SquadCombatSettings.h"
#include "tests/game/npc/squads/FakeSquadNavigation.h"
#include "tests/game/npc/squads/SquadFixture.h"

namespace {

using namespace squad_settings;

// A ring of radius 200 to 300 around a target at the origin; members closer than 500 use it.
class SquadSurroundRingTest : public ::testing::Test {
 protected:
  SquadSurroundRingTest() : target(fixture.world.AddInstance(800, {0.0f, 0.0f, 0.0f, 0.0f})) {
    fixture.block.SetFloat(kSurroundRadius, 400.0f);
    fixture.block.SetFloat(kRingRadiusMin, 200.0f);
    fixture.block.SetFloat(kRingRadiusMax, 300.0f);
    // In these tests the ring gets this base plus one slot per member, rounded down to an even
    // number: 4 + 5 = 9 gives 8, 4 + 2 gives 6 and 4 + 8 gives 12. The setting is an integer, so
    // it is not written with SetFloat.
    fixture.block.SetAt<int32_t>(kBlockStart + kRingBaseSlots, 4);
    fixture.block.SetFloat(kRingSpacing, 1.0f);
    fixture.block.SetByte(kRingForLoneMember, 1);
  }
  Squad& MakeSquad() {
    Squad& squad = fixture.MakeSquad();
    // The handle is stored directly rather than through SetTarget, which would also work out an
    // approach angle, a distance and an engagement mode.
    squad.target = target.handle;
    return squad;
  }
  NpcComponent* Member(Squad& squad, uint32_t id, float x, float y) {
    zyn::Instance* instance = fixture.Npc(id, x, y);
    EXPECT_TRUE(squad.AddMember(instance, false));
    return GetInstanceNpcComponent(instance);
  }
  /// Goals far away, so that every order moves them.
  static void FarGoals(const std::vector<NpcComponent*>& npcs) {
    for (NpcComponent* npc : npcs) npc->goalPoint = {99999.0f, 0.0f, 0.0f, 0.0f};
  }
  // Compares x and y only, to within half a unit; a test that cares about height checks z itself.
  static void ExpectAt(const zyn::Vector3& got, float x, float y, const char* what) {
    EXPECT_NEAR(got.x, x, 0.5f) << what;
    EXPECT_NEAR(got.y, y, 0.5f) << what;
  }

  // The order of these members matters: target refers to an instance created in fixture.world, and
  // useNav is built from nav, so each must come after what it uses.
  test::SquadFixture fixture;
  zyn::Instance& target;
  test::FakeSquadNavigation nav;
  test::UseFakeSquadNavigation useNav{nav};
  const zyn::Vector3 point = {0.0f, 0.0f, 0.0f, 0.0f};
};

TEST_F(SquadSurroundRingTest, FiveMembersGetARingOfEightSlotsOnTheGround) {
  nav.groundHeight = -20.0f;
  Squad& squad = MakeSquad();
  std::vector<NpcComponent*> npcs;
  // The members stand at x = 350 with y from -100 to 100, so they are 350 to about 364 from the
  // point. All are under the limit of 500, and all five want slots on the same side of the ring.
  for (uint32_t i = 0; i < 5; ++i) npcs.push_back(Member(squad, 10 + i, 350.0f, -100.0f + 50.0f * static_cast<float>(i)));
  FarGoals(npcs);
  squad.Surround(point);
  EXPECT_EQ(squad.slotCount, 8) << "4 + 5 made even";
  // One ray per slot, including the three slots that stay empty.
  EXPECT_EQ(nav.groundRays, 8u);
  std::vector<int32_t> held;
  for (int32_t i = 0; i < squad.memberCount; ++i) {
    const int32_t slot = squad.members[i].slot;
    ASSERT_GE(slot, 0) << i;
    for (int32_t other : held) EXPECT_NE(other, slot) << "one member a slot";
    held.push_back(slot);
    // The link is kept in both directions: the member stores its slot number and the slot stores
    // the member's index in squad.members. A change to one side has to update the other.
    EXPECT_EQ(squad.slots[slot].holder, i);
    EXPECT_FALSE(squad.slots[slot].blocked);
    EXPECT_EQ(squad.slots[slot].position.z, -20.0f) << "the slot stands on the ground the ray found";
    EXPECT_EQ(npcs[i]->goalPoint.x, squad.slots[slot].position.x);
    EXPECT_EQ(npcs[i]->goalSlot, slot);
  }
  EXPECT_FLOAT_EQ(squad.surroundPhase, 0.033f) << "everybody near: the ring turns";
}

TEST_F(SquadSurroundRingTest, ATargetOffTheMeshSendsEveryMemberToThePoint) {
  Squad& squad = MakeSquad();
  std::vector<NpcComponent*> npcs = {Member(squad, 10, 300.0f, 0.0f), Member(squad, 11, 0.0f, 300.0f),
                                     Member(squad, 12, -300.0f, 0.0f)};
  FarGoals(npcs);
  // Every projection lands 500 away from the place asked about, so the target counts as off the
  // mesh. The members are only 300 from the point, which rules out distance as the reason for
  // sending them there.
  nav.project = [](const zyn::Vector3& p) { return zyn::Vector3{p.x + 500.0f, p.y, p.z, 0.0f}; };
  squad.Surround(point);
  EXPECT_EQ(nav.groundRays, 0u) << "no ring is built";
  for (int32_t i = 0; i < squad.memberCount; ++i) {
    EXPECT_EQ(squad.members[i].slot, -1);
    ExpectAt(npcs[i]->goalPoint, 0.0f, 0.0f, "straight to the point");
  }
}

TEST_F(SquadSurroundRingTest, FarMembersGoStraightToThePointAndTheRingStandsStill) {
  Squad& squad = MakeSquad();
  NpcComponent* near = Member(squad, 10, 300.0f, 0.0f);
  NpcComponent* near2 = Member(squad, 11, 0.0f, 300.0f);
  // 600 is beyond the limit of 500 while the other two stand at 300. Slots are decided member by
  // member, but a single far member stops the turning of the whole ring.
  NpcComponent* far = Member(squad, 12, 600.0f, 0.0f);
  FarGoals({near, near2, far});
  squad.Surround(point);
  EXPECT_EQ(squad.members[2].slot, -1);
  ExpectAt(far->goalPoint, 0.0f, 0.0f, "the far member");
  EXPECT_GE(squad.members[0].slot, 0);
  EXPECT_GE(squad.members[1].slot, 0);
  EXPECT_EQ(squad.surroundPhase, 0.0f) << "someone is far: the ring does not turn";
}

TEST_F(SquadSurroundRingTest, AMemberNearItsOldSlotKeepsItThoughAFreeSlotIsNearer) {
  // Six slots (4 + 2): slot 0 at (200, 0), slot 5 at 60 degrees and radius 233.
  Squad& squad = MakeSquad();
  // From here slot 0 is 180 away, while slot 5, at about (116, 202), is only some 86 away.
  // Nearness alone would therefore pick slot 5 in both rounds, and only the old slot explains a 0.
  NpcComponent* a = Member(squad, 10, 200.0f, 180.0f);
  NpcComponent* b = Member(squad, 11, -299.0f, -50.0f);
  for (int32_t oldSlot : {-1, 0}) {
    FarGoals({a, b});
    squad.members[0].slot = oldSlot;
    squad.members[1].slot = -1;
    squad.Surround(point);
    ASSERT_EQ(squad.slotCount, 6);
    if (oldSlot < 0) {
      EXPECT_EQ(squad.members[0].slot, 5) << "without an old slot the nearest free one";
    } else {
      EXPECT_EQ(squad.members[0].slot, 0) << "within 0.66 R of its old slot it keeps it";
    }
    // Compared with the slot's present position and not with fixed numbers, because the ring turns
    // a little with each call while both members are near.
    ExpectAt(a->goalPoint, squad.slots[squad.members[0].slot].position.x,
             squad.slots[squad.members[0].slot].position.y, "its goal is its slot");
    EXPECT_EQ(squad.members[1].slot, 3) << "the other takes the slot beside it";
  }
  squad.members[0].slot = 0;
  a->instance->position = {200.0f, 300.0f, 0.0f, 0.0f};  // 300 from slot 0: beyond 0.66 R
  squad.Surround(point);
  // With its claim on slot 0 gone, the member chooses by distance again, and slot 5 is roughly 129
  // away against 300.
  EXPECT_EQ(squad.members[0].slot, 5);
}

TEST_F(SquadSurroundRingTest, ALoneMemberWalksStraightInUnlessTheRingIsForLoneMembersToo) {
  fixture.block.SetByte(kRingForLoneMember, 0);
  Squad& squad = MakeSquad();
  NpcComponent* lone = Member(squad, 10, 0.0f, 450.0f);
  FarGoals({lone});
  squad.Surround(point);
  // The direction from the point to the member is (0, 1), and scaled by kRingRadiusMin it gives
  // (0, 200). The member stops there instead of walking into the target.
  ExpectAt(lone->goalPoint, 0.0f, 200.0f, "the ring's inner radius on its own side");
  EXPECT_EQ(squad.members[0].slot, -1);
  EXPECT_EQ(nav.groundRays, 0u);
  fixture.block.SetByte(kRingForLoneMember, 1);
  FarGoals({lone});
  squad.Surround(point);
  EXPECT_GE(squad.members[0].slot, 0);
}

TEST_F(SquadSurroundRingTest, OverflowMembersStandBehindOccupiedSlotsFiveDeepAndTheRestGoToThePoint) {
  // Only the slot at angle 0, (200, 0), has ground under it.
  nav.ground = [](const zyn::Vector3& top) { return std::fabs(top.y) < 1.0f && top.x > 0.0f; };
  Squad& squad = MakeSquad();
  std::vector<NpcComponent*> npcs;
  for (uint32_t i = 0; i < 8; ++i)
    npcs.push_back(Member(squad, 10 + i, 0.0f, 480.0f - 20.0f * static_cast<float>(i)));  // the last is nearest
  FarGoals(npcs);
  squad.Surround(point);
  ASSERT_EQ(squad.slotCount, 12);
  EXPECT_EQ(squad.members[7].slot, 0) << "the nearest member takes the one slot";
  ExpectAt(npcs[7]->goalPoint, 200.0f, 0.0f, "the slot");
  // Outward from the point through the slot is (1, 0) and left of that is (0, 1), so the place is
  // (200 + 150, 0 + 300).
  ExpectAt(npcs[6]->goalPoint, 350.0f, 300.0f, "150 outward and 300 to the left of the slot");
  // Each further place is measured from the one before it. Outward now runs from the point through
  // (350, 300), which is about (0.759, 0.651), and left is (-0.651, 0.759). Going 150 outward and
  // 300 left from (350, 300) ends near (269, 625).
  const float ux = 350.0f / std::sqrt(350.0f * 350.0f + 300.0f * 300.0f), uy = 300.0f / std::sqrt(350.0f * 350.0f + 300.0f * 300.0f);
  ExpectAt(npcs[5]->goalPoint, 350.0f + 150.0f * ux - 300.0f * uy, 300.0f + 150.0f * uy + 300.0f * ux, "behind that one");
  int32_t atPoint = 0;
  // Standing behind a slot does not mean holding it: the five placed members and the two sent to
  // the point all keep -1.
  for (int32_t i = 0; i < 7; ++i) EXPECT_EQ(squad.members[i].slot, -1);
  for (NpcComponent* npc : npcs)
    if (npc->goalPoint.x == 0.0f && npc->goalPoint.y == 0.0f) ++atPoint;
  EXPECT_EQ(atPoint, 2) << "six placed: the slot and five behind; the last two go to the point";
}

TEST_F(SquadSurroundRingTest, TheNearerMemberChoosesFirstEvenWhenTheDistancesDifferByLessThanOne) {
  // One slot, (200, 0): the member nearer the point by a fraction of a squared unit takes it,
  // whichever comes first in the list.
  nav.ground = [](const zyn::Vector3& top) { return std::fabs(top.y) < 1.0f && top.x > 0.0f; };
  Squad& squad = MakeSquad();
  NpcComponent* farther = Member(squad, 10, 0.0f, 300.001f);
  NpcComponent* nearer = Member(squad, 11, 300.0f, 0.0f);
  // 300.001 squared is only about 0.6 more than 300 squared. A comparison that cut the difference
  // down to a whole number would see 0 and let the list order decide. The assertion makes sure
  // that the difference survives float rounding.
  ASSERT_LT(zyn::DistanceSquared3(nearer->instance->position, point),
            zyn::DistanceSquared3(farther->instance->position, point));
  for (int32_t round = 0; round < 2; ++round) {
    FarGoals({farther, nearer});
    squad.Surround(point);
    // The index is looked up each time because removing and adding the farther member changes the
    // order of the list between rounds.
    EXPECT_EQ(squad.members[squad.MemberIndex(nearer->instance)].slot, 0) << "round " << round;
    EXPECT_EQ(squad.members[squad.MemberIndex(farther->instance)].slot, -1) << "round " << round;
    // The other order: the farther member re-joins after the nearer.
    squad.RemoveMember(farther->instance);
    squad.AddMember(farther->instance, false);
    // A member near its old slot keeps it, so slots left from the first round would decide the
    // second one without any choosing.
    for (SquadMember& member : squad.members) member.slot = -1;
  }
}

TEST_F(SquadSurroundRingTest, SlotsWhereNoMemberCanStandAreNotTaken) {
  Squad& squad = MakeSquad();
  NpcComponent* a = Member(squad, 10, 300.0f, 0.0f);
  NpcComponent* b = Member(squad, 11, -300.0f, 0.0f);
  FarGoals({a, b});
  // Everywhere but near the point a member would stand 200 off: every slot is unreachable.
  nav.project = [](const zyn::Vector3& p) {
    // The point itself projects onto itself, so the target passes as on the mesh and the ring is
    // built. Every slot is shifted by 200 and refused, which is a different path from a target
    // that is off the mesh.
    return p.x * p.x + p.y * p.y < 1.0f ? p : zyn::Vector3{p.x + 200.0f, p.y, p.z, 0.0f};
  };
  squad.Surround(point);
  for (int32_t i = 0; i < squad.memberCount; ++i) {
    EXPECT_EQ(squad.members[i].slot, -1);
    EXPECT_EQ(squad.slots[0].holder, -1);
  }
  ExpectAt(a->goalPoint, 0.0f, 0.0f, "to the point");
  ExpectAt(b->goalPoint, 0.0f, 0.0f, "to the point");
}

TEST_F(SquadSurroundRingTest, ASlotsAreaIsLookedUpOnceUntilTheRingIsBuiltAnew) {
  Squad& squad = MakeSquad();
  Member(squad, 10, 300.0f, 0.0f);
  Member(squad, 11, -300.0f, 0.0f);
  squad.Surround(point);
  // Read after Surround, so that lookups made while building the ring do not count against
  // SlotArea; the same is done after the rebuild below.
  const uint32_t before = nav.areaLookups;
  squad.SlotArea(2, 3);
  squad.SlotArea(2, 3);
  EXPECT_EQ(nav.areaLookups, before + 1);
  EXPECT_TRUE(squad.slots[2].layerAreaValid[3]);
  // These are the values just outside the valid ranges: one below the first slot, one past the
  // last layer and one past the last slot.
  squad.SlotArea(-1, 0);
  squad.SlotArea(0, SurroundSlot::kNavLayers);
  squad.SlotArea(static_cast<int32_t>(Squad::kMaxSlots), 0);
  EXPECT_EQ(nav.areaLookups, before + 1) << "no slot, no layer: nothing asked";
  squad.Surround(point);
  const uint32_t rebuilt = nav.areaLookups;
  squad.SlotArea(2, 3);
  EXPECT_EQ(nav.areaLookups, rebuilt + 1) << "a rebuild clears the cache";
}

TEST_F(SquadSurroundRingTest, BrokenTuningNeitherHangsTheSquadNorTakesItOutOfItsRecords) {
  // Every word the ring, the orbit and the pacing read set to one broken value at a time.
  constexpr float kInf = std::numeric_limits<float>::infinity();
  const float values[] = {std::numeric_limits<float>::quiet_NaN(), kInf, -kInf, 1e30f, -1e30f, -1.0f, 0.0f};
  Squad& squad = MakeSquad();
  std::vector<NpcComponent*> npcs;
  for (uint32_t i = 0; i < 5; ++i) npcs.push_back(Member(squad, 10 + i, 100.0f * static_cast<float>(i), 50.0f));
  nav.flyable = true;
  npcs[0]->locomotion.canFly = true;
  for (float value : values) {
    // Fills each four-byte word from kAttackTurnSeconds up to and including kReachGraceSeconds,
    // whatever type is read from it. A word read as an integer therefore gets the bit pattern of
    // the float.
    for (uint32_t offset = kAttackTurnSeconds; offset < kReachGraceSeconds + 4; offset += 4)
      fixture.block.SetFloat(offset, value);
    // These four are kept in the squad itself and not in the settings, so they are broken
    // separately, as if an earlier frame had left a bad number behind.
    squad.ringRadiusMin = value;
    squad.ringRadiusMax = value;
    squad.orbitRadius = value;
    squad.surroundPhase = value;
    squad.Surround(point);
    EXPECT_LE(squad.slotCount, static_cast<int32_t>(Squad::kMaxSlots)) << value;
    // A holder is -1 for a free slot or an index into squad.members; with any other value,
    // following it would read outside the members.
    for (int32_t s = 0; s < squad.slotCount; ++s)
      EXPECT_TRUE(squad.slots[s].holder >= -1 && squad.slots[s].holder < squad.memberCount) << value;
    // Six steps over five members bring member 0 round twice, at step 0 and step 5, once with each
    // value of RequestAttack's last argument.
    for (uint32_t step = 0; step < 6; ++step) {
      squad.UpdateOrbit(&target);
      squad.Reposition(target.position, true);
      squad.Reposition(target.position, false);
      squad.OrbitPointOnMesh(target.position);
      squad.RequestAttack(*npcs[step % 5], &target, step % 2 == 0);
      squad.CountMemberAttack(*npcs[step % 5], &target);
      squad.UpdateAttackMode();
      EXPECT_TRUE(squad.orbitSteps >= -4 && squad.orbitSteps <= 4) << value;
    }
    // The calls above may leave the squad marked as disbanded, so the flag is cleared to let the
    // next value meet a working squad.
    squad.disbanded = false;
  }
}

}  // namespace
