/*
 * These tests check which member speaks for a squad, when the squad stays silent, and which events
 * make it bark. The recorders note each bark's kind and speaker in order, and the tests compare
 * the whole list, so an extra bark fails them as surely as a missing one. Barks are raised
 * directly with Bark, or come from defeats, new targets and attack grants.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/instance/Instance.h"
#include "game/npc/BattleConductor.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcData.h"
#include "game/npc/squads/Squad.h"
#include "game/npc/squads/SquadCombatSettings.h"
#include "tests/game/npc/NpcDataFixture.h"
#include "tests/game/npc/squads/SquadFixture.h"
#include "tests/game/npc/squads/SquadRecorders.h"

namespace {

using namespace squad_settings;
using Kinds = std::vector<uint32_t>;

class SquadBarksTest : public ::testing::Test {
 protected:
  // Member i stands at xs[i] on the x axis and keeps index i in the squad. No leader, target or
  // engagement is set up; the tests that need one add it.
  Squad& SquadOf(const std::vector<float>& xs) {
    Squad& squad = fixture.MakeSquad();
    for (size_t i = 0; i < xs.size(); ++i)
      EXPECT_TRUE(squad.AddMember(fixture.Npc(10 + static_cast<uint32_t>(i), xs[i], 0.0f), false));
    return squad;
  }

  test::SquadFixture fixture;
  test::SquadRecorders recorders;
};

TEST_F(SquadBarksTest, TheLeaderSpeaksForTheSquadElseTheActiveMemberNearestTheSquadObject) {
  Squad& squad = SquadOf({500.0f, 100.0f, 20.0f});
  // The member at 20 is nearest but inactive, so the choice falls to the one at 100.
  squad.SetMemberActive(zyn::GetInstance(squad.members[2].handle), false);
  zyn::Instance* far = zyn::GetInstance(squad.members[0].handle);
  zyn::Instance* near = zyn::GetInstance(squad.members[1].handle);

  squad.Bark(kSquadBarkAttackGranted);
  EXPECT_EQ(recorders.barks.kinds, (Kinds{kSquadBarkAttackGranted}));
  EXPECT_EQ(recorders.barks.speakers.back(), near) << "no leader: the nearest active member, not the detached one";

  squad.leader = 0;
  // The leader's index and the flag in its entry are set together by hand, without an election.
  squad.members[0].flags |= SquadMember::kLeader;
  squad.Bark(kSquadBarkNewTarget);
  EXPECT_EQ(recorders.barks.speakers.back(), far) << "the leader speaks, however far";

  // The squad's leader index still names this member, so the speaker must be checked for removal
  // on each bark.
  far->flags |= zyn::Instance::kQueuedForRemoval;
  squad.Bark(kSquadBarkRout);
  EXPECT_EQ(recorders.barks.speakers.back(), near) << "a leader being removed speaks no more";
  EXPECT_EQ(recorders.barks.kinds, (Kinds{kSquadBarkAttackGranted, kSquadBarkNewTarget, kSquadBarkRout}));
}

TEST_F(SquadBarksTest, SilentWithoutTwoMembersPastTheTenKindsForANoneEntryOrAVoiceSwitchedOff) {
  Squad& lone = SquadOf({100.0f});
  lone.Bark(kSquadBarkNewTarget);
  EXPECT_TRUE(recorders.barks.kinds.empty()) << "one member has nobody to bark to";

  // With a second member the squad can speak, so the silences that follow have other causes.
  lone.AddMember(fixture.Npc(30, 200.0f, 0.0f), false);
  // The count of kinds is one past the last valid index into the definition's table of barks.
  lone.Bark(NpcData::kSquadBarkKinds);
  EXPECT_TRUE(recorders.barks.kinds.empty()) << "kinds stop at 9";

  fixture.world.data.Data().squadBarks[kSquadBarkManeuver].voiceEntry = NpcSquadBark::kNone;
  lone.Bark(kSquadBarkManeuver);
  EXPECT_TRUE(recorders.barks.kinds.empty()) << "an entry of -1 says nothing";

  // Member 0 at 100 is nearer than the new one at 200, so it is the speaker. Its silence is not
  // made up for by the other member, whose voice is left alone.
  lone.MemberNpcAt(0)->voiceEnabled = false;
  lone.Bark(kSquadBarkMemberSpawned);
  EXPECT_TRUE(recorders.barks.kinds.empty()) << "the speaker's voice is off";
  lone.Bark(9);
  EXPECT_TRUE(recorders.barks.kinds.empty());

  lone.MemberNpcAt(0)->voiceEnabled = true;
  // The last valid kind is heard once the voice is back, so the silence just before was the
  // voice's doing and not the kind's.
  lone.Bark(9);
  EXPECT_EQ(recorders.barks.kinds, (Kinds{9}));
}

TEST(SquadBarkEntries, ADefinitionThatGivesNoSquadBarksIsSilentAndOneGivenIsReadAsItStands) {
  // Entries left out must read as kNone rather than 0, because 0 is a usable voice entry.
  const test::PackedNpcData plain(test::kSentryLines);
  for (const NpcSquadBark& bark : plain.Data().squadBarks) EXPECT_EQ(bark.voiceEntry, NpcSquadBark::kNone);
  const test::PackedNpcData one(std::string(test::kSentryLines) + "npc squad-bark-9 0\n");
  EXPECT_EQ(one.Data().squadBarks[9].voiceEntry, 0) << "entry 0 is a voice like any other";
  EXPECT_EQ(one.Data().squadBarks[8].voiceEntry, NpcSquadBark::kNone);
}

TEST_F(SquadBarksTest, ADefeatedMemberIsBarkedAndARoutBarksFirst) {
  // Half of four members is two losses: the first defeat makes 0.25 and is only barked, the second
  // makes 0.5 and brings the rout.
  fixture.block.SetFloat(kRoutShare, 0.5f);
  Squad& squad = SquadOf({0.0f, 10.0f, 20.0f, 30.0f});
  squad.engaged = true;
  squad.OnMemberDefeated(*squad.MemberNpcAt(0));
  EXPECT_EQ(recorders.barks.kinds, (Kinds{kSquadBarkMemberDefeated}));
  // The same member is reported again, since each report counts as one more loss.
  squad.OnMemberDefeated(*squad.MemberNpcAt(0));
  EXPECT_EQ(recorders.barks.kinds, (Kinds{kSquadBarkMemberDefeated, kSquadBarkRout, kSquadBarkMemberDefeated}));
}

TEST_F(SquadBarksTest, ANewTargetAndAnAttackGrantAreBarked) {
  fixture.block.SetAt<int32_t>(kBlockStart + kMaxAttackers, 2);
  fixture.block.SetFloat(kBaseAttackRange, 1000.0f);
  fixture.block.SetFloat(kAssaultRange, 1000.0f);
  fixture.block.SetFloat(kLeashDistance, 5000.0f);
  fixture.block.SetFloat(kOrbitEngageHigh, 1000.0f);
  Squad& squad = SquadOf({0.0f, 100.0f});
  for (int32_t i = 0; i < 2; ++i) squad.MemberNpcAt(i)->JoinSquad(fixture.object);
  zyn::Instance& enemy = fixture.world.SpawnHostile(40, {0.0f, 300.0f, 0.0f, 0.0f});
  // The squad claims the enemy first, as in the attack tests, so that it may take the target and
  // attack it.
  ASSERT_TRUE(BattleConductor::Get().RequestEngagement(fixture.object, &enemy, true));

  ASSERT_TRUE(squad.ConsiderTarget(&enemy));
  EXPECT_EQ(recorders.barks.kinds, (Kinds{kSquadBarkNewTarget}));
  EXPECT_TRUE(squad.ConsiderTarget(&enemy));
  EXPECT_EQ(recorders.barks.kinds.size(), 1u) << "the target it has is not new";

  // Fixes the mode, so the request is judged by the wide base range rather than by whatever mode
  // the new target brought.
  squad.engagementMode = Squad::kModeClose;
  ASSERT_TRUE(squad.RequestAttack(*squad.MemberNpcAt(0), &enemy, 0.0f, false, true, false));
  EXPECT_EQ(recorders.barks.kinds, (Kinds{kSquadBarkNewTarget, kSquadBarkAttackGranted}));
  squad.attacksSuspended = true;
  EXPECT_FALSE(squad.RequestAttack(*squad.MemberNpcAt(1), &enemy, 0.0f, false, true, false));
  EXPECT_EQ(recorders.barks.kinds.size(), 2u) << "a refusal says nothing";
}

}  // namespace
