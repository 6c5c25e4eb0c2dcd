#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/core/math/Matrix.h"
#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "game/npc/BattleConductor.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/squads/Squad.h"
#include "game/npc/squads/SquadNavigation.h"
#include "tests/game/npc/squads/FakeSquadNavigation.h"
#include "tests/game/npc/squads/SquadFixture.h"
#include "tests/game/npc/squads/SquadRecorders.h"

namespace {

using namespace squad_settings;

class SquadMembersTest : public ::testing::Test {
 protected:
  test::SquadFixture fixture;
};

TEST_F(SquadMembersTest, TheSquadIsFoundFromItsObjectOnlyAndListedWithTheConductor) {
  Squad& squad = fixture.MakeSquad();
  EXPECT_EQ(GetSquadOfInstance(fixture.object), &squad);
  EXPECT_EQ(BattleConductor::Get().SquadCount(), 1u);
  EXPECT_EQ(squad.waypointIndex, -1);
  EXPECT_EQ(squad.waypointMode, 2);
  EXPECT_EQ(squad.engagementMode, 1);
  EXPECT_EQ(squad.useListSize, Squad::kDefaultUseListSize) << "no squad data record";
  zyn::Instance* npc = fixture.Npc(10, 0.0f, 0.0f);
  // Gives the NPC user data as well, so the lookup cannot turn it down merely for lacking that
  // component.
  zyn::GetOrCreateUserDataComponent(*npc);
  EXPECT_EQ(GetSquadOfInstance(npc), nullptr) << "an NPC is not of family 44, user data or not";
  EXPECT_EQ(GetSquadOfInstance(nullptr), nullptr);
  zyn::DestroyUserDataComponent(*npc);
}

TEST_F(SquadMembersTest, AddingIsRefusedWhenFullAndOnlyTogglesAnExistingMember) {
  Squad& squad = fixture.MakeSquad();
  // Fills all 16 places. ASSERT stops at the first failure, since the refusal below means nothing
  // unless the list is full.
  for (uint32_t i = 0; i < Squad::kMaxMembers; ++i)
    ASSERT_TRUE(squad.AddMember(fixture.Npc(10 + i, static_cast<float>(i) * 100.0f, 0.0f), false));
  zyn::Instance* seventeenth = fixture.Npc(40, 0.0f, 500.0f);
  EXPECT_FALSE(squad.AddMember(seventeenth, false));
  EXPECT_EQ(squad.memberCount, 16);
  EXPECT_EQ(squad.MemberIndex(seventeenth), -1);

  zyn::Instance* third = zyn::GetInstance(squad.members[2].handle);
  // The list is full and this still succeeds: an existing member is recognised before the capacity
  // is looked at.
  EXPECT_TRUE(squad.AddMember(third, true)) << "already a member: only its detached bit";
  EXPECT_EQ(squad.memberCount, 16);
  EXPECT_FALSE(squad.IsActiveMember(third));
  EXPECT_TRUE(squad.AddMember(third, false));
  EXPECT_TRUE(squad.IsActiveMember(third));

  // An instance without an NPC component, which a member needs.
  zyn::Instance& plain = fixture.world.AddInstance(50, {});
  EXPECT_FALSE(squad.AddMember(&plain, false)) << "no NPC";
  EXPECT_FALSE(squad.AddMember(nullptr, false));
}

TEST_F(SquadMembersTest, TheSquadsScriptHearsOfMembersAddedAndLeavingAndOfTheSquadEmptied) {
  using Events = std::vector<std::string>;
  test::RecordingSquadScript script;
  // Installed before the squad is made, so nothing the squad reports is missed.
  zyn::ScopedService<SquadScript> use(SquadScriptSlot(), script);
  Squad& squad = fixture.MakeSquad();
  zyn::Instance* a = fixture.Npc(10, 0.0f, 0.0f);
  zyn::Instance* b = fixture.Npc(11, 100.0f, 0.0f);
  ASSERT_TRUE(squad.AddMember(a, false));
  ASSERT_TRUE(squad.AddMember(a, true));
  // Quiet joining silences the added event alone. The same member's leaving is still reported
  // below.
  squad.quietJoins = true;
  ASSERT_TRUE(squad.AddMember(b, false));
  EXPECT_EQ(script.events, (Events{"added"})) << "neither a toggled member nor a quiet join is heard of";
  EXPECT_TRUE(squad.RemoveMember(b));
  EXPECT_TRUE(squad.RemoveMember(a));
  // Emptied follows the last member's own left event, so a script hears who went before it hears
  // that nobody remains.
  EXPECT_EQ(script.events, (Events{"added", "left", "left", "emptied"}));
  EXPECT_EQ(script.leaving, (std::vector<const zyn::Instance*>{b, a}));
}

TEST_F(SquadMembersTest, RemovingFromTheMiddleMovesTheLastMemberWithItsLeaderMark) {
  fixture.block.SetByte(kLeaderElection, 1);
  Squad& squad = fixture.MakeSquad();
  zyn::Instance* a = fixture.Npc(10, 500.0f, 0.0f);
  zyn::Instance* b = fixture.Npc(11, 400.0f, 0.0f);
  zyn::Instance* c = fixture.Npc(12, 10.0f, 0.0f);  // nearest the home point: leads
  // JoinSquad sets the NPC's own link as well as the squad's entry, so the test can see removal
  // clear both sides.
  for (zyn::Instance* npc : {a, b, c}) GetInstanceNpcComponent(npc)->JoinSquad(fixture.object);
  EXPECT_EQ(squad.memberCount, 3) << "joining adds the member";
  squad.ElectLeader();
  ASSERT_EQ(squad.LeaderInstance(), c);
  EXPECT_TRUE(squad.IsLeader(c));

  // The list goes from a, b, c to a, c. The leader is stored as an index, so it must change from 2
  // to 1, or it would point past the end.
  EXPECT_TRUE(squad.RemoveMember(b));
  EXPECT_EQ(squad.memberCount, 2);
  EXPECT_EQ(squad.MemberIndex(c), 1) << "the last moved into the freed place";
  EXPECT_EQ(squad.leader, 1);
  EXPECT_TRUE(squad.IsLeader(c)) << "and kept its leader mark";
  EXPECT_EQ(GetInstanceNpcComponent(b)->GetSquadInstance(), nullptr) << "the removed NPC left the squad";
  EXPECT_FALSE(squad.RemoveMember(b));

  // Removes the leader itself. The index is cleared and not passed to whoever is left; a new
  // leader takes another election.
  squad.RemoveMemberAt(1);
  EXPECT_EQ(squad.leader, -1) << "a removed leader leaves none";
  EXPECT_EQ(squad.LeaderInstance(), nullptr);
}

TEST_F(SquadMembersTest, TheLeaderChangesOnlyBeyondTheMarginAndEvery500Ms) {
  fixture.block.SetByte(kLeaderElection, 1);
  fixture.block.SetFloat(kLeaderMargin, 10.0f);
  Squad& squad = fixture.MakeSquad();
  zyn::Instance* first = fixture.Npc(10, 100.0f, 0.0f);
  zyn::Instance* second = fixture.Npc(11, 200.0f, 0.0f);
  squad.AddMember(first, false);
  squad.AddMember(second, false);
  // The first election runs at once; the 500 ms wait applies from then on.
  squad.ElectLeader();
  ASSERT_EQ(squad.LeaderInstance(), first);

  // The leader is 100 from the home point and the rival 90. The lead must exceed the margin, so 10
  // against 10 changes nothing, while 80 below gives 20.
  second->position = {90.0f, 0.0f, 0.0f, 0.0f};  // exactly the margin nearer
  fixture.world.clock.now += Squad::kLeaderCheckMs;
  squad.ElectLeader();
  EXPECT_EQ(squad.LeaderInstance(), first) << "10 nearer with a margin of 10 does not take over";

  second->position = {80.0f, 0.0f, 0.0f, 0.0f};
  // The election before this one kept the leader but still restarted the wait, so 499 ms is too
  // early and one more is enough.
  fixture.world.clock.now += Squad::kLeaderCheckMs - 1;
  squad.ElectLeader();
  EXPECT_EQ(squad.LeaderInstance(), first) << "not yet time";
  fixture.world.clock.now += 1;
  squad.ElectLeader();
  EXPECT_EQ(squad.LeaderInstance(), second);
  EXPECT_EQ(squad.members[0].flags & SquadMember::kLeader, 0) << "the old leader lost its mark";

  // The tuning is read on every question, so switching election off denies the mark even though
  // the squad still has a leader stored.
  fixture.block.SetByte(kLeaderElection, 0);
  EXPECT_FALSE(squad.IsLeader(second)) << "no leaders while election is off";
}

TEST_F(SquadMembersTest, TheCentroidCountsActiveMembersAndFallsBackToDetachedOnes) {
  Squad& squad = fixture.MakeSquad();
  // The remembered point stands in while the list is empty. Members that are present but all dying
  // give zero instead, as the last check shows.
  squad.lastPoint = {7.0f, 7.0f, 0.0f, 0.0f};
  EXPECT_EQ(squad.Centroid(false).x, 7.0f) << "no members: the last point";
  zyn::Instance* a = fixture.Npc(10, 100.0f, 0.0f);
  zyn::Instance* b = fixture.Npc(11, 300.0f, 0.0f);
  zyn::Instance* d = fixture.Npc(12, 1000.0f, 600.0f);
  squad.AddMember(a, false);
  squad.AddMember(b, false);
  squad.AddMember(d, true);
  EXPECT_EQ(squad.Centroid(false).x, 200.0f);
  // With the detached member included: (100 + 300 + 1000) / 3 in x and 600 / 3 = 200 in y.
  EXPECT_FLOAT_EQ(squad.Centroid(true).x, 1400.0f / 3.0f);
  EXPECT_EQ(squad.Centroid(true).y, 200.0f);
  // Dying members stay in the list, so the centroid has to skip them by their flag.
  a->flags |= zyn::Instance::kQueuedForRemoval;
  b->flags |= zyn::Instance::kQueuedForRemoval;
  EXPECT_EQ(squad.Centroid(false).x, 1000.0f) << "no active member lives: the detached ones";
  d->flags |= zyn::Instance::kQueuedForRemoval;
  EXPECT_EQ(squad.Centroid(false).x, 0.0f) << "none lives: zero";
}

TEST_F(SquadMembersTest, StandingStillTheFrontMemberIsTheFirstActiveOneNotTheNearest) {
  Squad& squad = fixture.MakeSquad();
  EXPECT_EQ(squad.FrontMember(), nullptr);
  zyn::Instance* far = fixture.Npc(10, 900.0f, 0.0f);
  zyn::Instance* near = fixture.Npc(11, 5.0f, 0.0f);
  squad.AddMember(far, true);
  squad.AddMember(near, false);
  squad.AddMember(fixture.Npc(12, 1.0f, 0.0f), false);
  EXPECT_EQ(squad.FrontMember(), near) << "the detached first member does not count";
  // By distance the member at 1 wins. With false the answer is the same as the front member, the
  // first active one, although it stands farther off at 5.
  EXPECT_EQ(squad.NearestMemberNpc(true)->instance->uniqueId, 12u);
  EXPECT_EQ(squad.NearestMemberNpc(false)->instance, near);
}

TEST_F(SquadMembersTest, SpreadingLeavesOnePlaceOfTheCircleEmpty) {
  Squad& squad = fixture.MakeSquad();
  for (uint32_t i = 0; i < 3; ++i) squad.AddMember(fixture.Npc(10 + i, 0.0f, 0.0f), false);
  // Three members on four places of a circle of 150 around the point: the gap lies where no
  // member's goal does (each goal within 0.15 of a step of its place).
  const zyn::Vector3 point = {1000.0f, 0.0f, 0.0f, 0.0f};
  squad.Spread(point);
  std::set<int> places;
  for (int32_t i = 0; i < squad.memberCount; ++i) {
    const zyn::Vector3 goal = squad.MemberNpcAt(i)->goalPoint;
    const float angle = std::atan2(goal.y - point.y, goal.x - point.x);
    // Members plus one gives the number of places, so three members divide the circle into four
    // quarter turns.
    const float step = 6.28318531f / 4.0f;
    // Negative angles are lifted by a full turn and then rounded to the nearest place. The offset
    // of at most 0.15 of a step is far below half a step, so rounding finds the place; the modulo
    // folds an angle just short of a full turn back to place 0.
    places.insert(static_cast<int>(std::lround((angle < 0.0f ? angle + 6.28318531f : angle) / step)) % 4);
    EXPECT_NEAR(std::hypot(goal.x - point.x, goal.y - point.y), 150.0f, 0.01f);
  }
  // A set drops duplicates, so three entries mean that no two members share a place.
  EXPECT_EQ(places.size(), 3u);
  EXPECT_EQ(places.count(squad.gapIndex), 0u) << "the gap is the place no member takes";
}

TEST_F(SquadMembersTest, TheAreaFrameLiesAlongTheAreasFirstEdgeAndNormal) {
  test::FakeSquadNavigation nav;
  test::UseFakeSquadNavigation use(nav);
  const zyn::Vector3 point = {5.0f, 6.0f, 7.0f, 0.0f};
  struct Case {
    const char* what;
    bool geometry;
    zyn::Vector3 start, end, normal;
    bool framed;
    zyn::Vector3 x, y;
  };
  // The y axis is the normal crossed with the edge: (0, 0, 1) x (0, 1, 0) = (-1, 0, 0). An edge of
  // no length, or one parallel to the normal, gives no such product, so those frames fall back to
  // the world axes.
  const Case cases[] = {
      {"no area", false, {}, {}, {}, false, {1, 0, 0, 0}, {0, 1, 0, 0}},
      {"an edge along +y on level ground", true, {0, 0, 0, 0}, {0, 10, 0, 0}, {0, 0, 1, 0}, true, {0, 1, 0, 0},
       {-1, 0, 0, 0}},
      {"an edge of no length", true, {3, 3, 0, 0}, {3, 3, 0, 0}, {0, 0, 1, 0}, false, {1, 0, 0, 0}, {0, 1, 0, 0}},
      {"a normal along the edge", true, {0, 0, 0, 0}, {0, 0, 4, 0}, {0, 0, 1, 0}, false, {1, 0, 0, 0}, {0, 1, 0, 0}},
  };
  for (const Case& c : cases) {
    nav.hasAreaGeometry = c.geometry;
    nav.areaEdgeStart = c.start;
    nav.areaEdgeEnd = c.end;
    nav.areaNormal = c.normal;
    zyn::Matrix frame;
    EXPECT_EQ(AreaFrameAtPoint(&frame, point, 2), c.framed) << c.what;
    EXPECT_NEAR(frame.m[0][0], c.x.x, 1e-6f) << c.what;
    EXPECT_NEAR(frame.m[0][1], c.x.y, 1e-6f) << c.what;
    EXPECT_NEAR(frame.m[1][0], c.y.x, 1e-6f) << c.what;
    EXPECT_NEAR(frame.m[1][1], c.y.y, 1e-6f) << c.what;
    // The point is written to the last row even when no frame could be built, so a caller that
    // ignores the result still gets a usable placement.
    EXPECT_EQ(frame.m[3][0], point.x) << c.what;
    EXPECT_EQ(frame.m[3][2], point.z) << c.what;
    EXPECT_EQ(frame.m[3][3], 1.0f) << c.what;
  }
}

TEST_F(SquadMembersTest, OnASlopeTheMembersGatherInThePlaneOfTheAreaUnderThePoint) {
  test::FakeSquadNavigation nav;
  test::UseFakeSquadNavigation use(nav);
  nav.hasAreaGeometry = true;
  nav.areaEdgeEnd = {10.0f, 0.0f, 0.0f, 0.0f};
  // A unit normal, 0.36 + 0.64 = 1. In this plane z rises 0.75 for each unit of y.
  nav.areaNormal = {0.0f, -0.6f, 0.8f, 0.0f};  // rising toward +y
  Squad& squad = fixture.MakeSquad();
  for (uint32_t i = 0; i < 4; ++i) squad.AddMember(fixture.Npc(10 + i, 0.0f, 0.0f), false);
  const zyn::Vector3 point = {1000.0f, 0.0f, 0.0f, 0.0f};
  squad.Spread(point);
  float highest = 0.0f;
  for (int32_t i = 0; i < squad.memberCount; ++i) {
    const zyn::Vector3 goal = squad.MemberNpcAt(i)->goalPoint;
    const zyn::Vector3 offset = {goal.x - point.x, goal.y - point.y, goal.z - point.z, 0.0f};
    // A zero product with the normal puts the goal in the area's plane. The next check shows that
    // the radius of 150 is measured along the slope and not on the level.
    EXPECT_NEAR(zyn::Dot3(offset, nav.areaNormal), 0.0f, 0.01f) << "member " << i << " stands on the slope";
    EXPECT_NEAR(std::sqrt(zyn::Dot3(offset, offset)), 150.0f, 0.01f);
    highest = std::max(highest, std::fabs(offset.z));
  }
  // Guards against a flat result. On this slope a goal can lie up to 150 * 0.6 = 90 above or below
  // the point.
  EXPECT_GT(highest, 10.0f) << "a level circle would leave every goal at the point's height";
}

TEST_F(SquadMembersTest, AnAlertWithoutDurationOnlyStampsAndAnAlertLapsesWithoutATarget) {
  Squad& squad = fixture.MakeSquad();
  zyn::Instance* enemy = fixture.Npc(10, 0.0f, 0.0f);
  squad.target = enemy->handle;
  // A time of 0 means now, as the stamp shows; the 1234 below is stored as given.
  squad.Alert(enemy, 0);
  EXPECT_EQ(squad.alertTime, fixture.world.clock.now);
  EXPECT_EQ(squad.Target(), enemy) << "no alert duration: the target stays";

  fixture.block.SetFloat(kAlertDuration, 5.0f);
  fixture.block.SetFloat(kAlertLapse, 2.0f);
  squad.Alert(enemy, 1234);
  EXPECT_EQ(squad.alertTime, 1234u);
  // With a duration tuned, the alert lets the target go and keeps the instance as its source. That
  // also leaves no live target to end the alert early.
  EXPECT_EQ(squad.Target(), nullptr);
  EXPECT_EQ(squad.alertSource, enemy->handle);
  fixture.world.clock.now = 1234 + 2000;
  squad.LapseAlert();
  EXPECT_TRUE(squad.alerted) << "not more than the lapse time yet";
  // The alert holds at exactly 2000 ms and ends at 2001, since the age must exceed the lapse time.
  fixture.world.clock.now += 1;
  squad.LapseAlert();
  EXPECT_FALSE(squad.alerted);
}

TEST_F(SquadMembersTest, TheStepDropsMembersWithoutMoversAndAnEmptySquadRemovesItsObject) {
  fixture.block.SetFloat(kEmptyLifetime, 0.05f);
  Squad& squad = fixture.MakeSquad();
  zyn::Instance* npc = fixture.Npc(10, 0.0f, 0.0f);
  squad.AddMember(npc, false);
  squad.AddMember(fixture.Npc(11, 0.0f, 0.0f), false);
  ASSERT_EQ(GetInstanceNpcComponent(npc)->locomotion.mover, nullptr) << "the world's NPCs have no movers";
  squad.Update(0.033f);
  // Removal fills the freed place from the end, so the step has to look at the same index again.
  // Moving on would skip the second member.
  EXPECT_EQ(squad.memberCount, 0) << "both dropped, the second moved into the first place and was seen too";
  EXPECT_EQ(fixture.object->flags & zyn::Instance::kQueuedForRemoval, 0);
  // The first step already counts as empty: 0.05 - 0.033 leaves 0.017, which the second step uses
  // up.
  squad.Update(0.033f);
  EXPECT_NE(fixture.object->flags & zyn::Instance::kQueuedForRemoval, 0) << "0.05 s of emptiness ran out";
}

}  // namespace
