/*
 * Checks how members stop counting for a squad: as stragglers, switched off, defeated, or together
 * with the squad itself. Tunings go into the fixture's settings block, then one squad method is
 * driven directly and the member list, the command bits and the removal flags are compared.
 * Leaving the squad and leaving the world are separate outcomes, so the tests look at both
 * MemberIndex or memberCount and the queued flag. The last test covers small lookups and limits.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/core/statics/Service.h"
#include "engine/instance/Instance.h"
#include "engine/instance/lifecycle/InstanceActivationParts.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/componentcore/UserDataComponent.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/squads/Squad.h"
#include "game/npc/squads/SquadCombatSettings.h"
#include "tests/game/npc/squads/SquadFixture.h"

namespace {

using namespace squad_settings;

class SquadMemberEndsTest : public ::testing::Test {
 protected:
  test::SquadFixture fixture;
};

// Hides the drawable of one instance.
class HiddenDrawables final : public zyn::InstanceActivationParts {
 public:
  // The interface has to be implemented in full, but the tests here rely on a single answer,
  // whether a drawable is hidden. The rest do nothing.
  void StopAnimationGraph(zyn::Instance&) override {}
  void TellAnimation(zyn::Instance&, const char*) override {}
  void SetFlammableActive(zyn::Instance&, bool) override {}
  bool FindCollideFlags(zyn::Instance&, uint32_t&) override { return false; }
  void SetCollideFlags(zyn::Instance&, uint32_t) override {}
  void SwitchCollision(zyn::Instance&, bool) override {}
  void ResetCollideState(zyn::Instance&) override {}
  void PlayLayeredAnimation(zyn::Instance&, const zyn::AnimPlayRequest&) override {}
  void HideDrawable(zyn::Instance&) override {}
  bool IsDrawableHidden(zyn::Instance& instance) override { return &instance == hidden; }
  // Compared by address; while it is null, no instance counts as hidden.
  const zyn::Instance* hidden = nullptr;
};

// Removal is queued as a flag, so the instance can still be read after the squad has given it up.
bool Queued(const zyn::Instance* instance) { return (instance->flags & zyn::Instance::kQueuedForRemoval) != 0; }

TEST_F(SquadMemberEndsTest, TheFarthestActiveMemberBeyondTheDistanceStragglesOncePerSecond) {
  // The check bit without the removal bit: a straggler leaves the squad but stays in the world.
  fixture.block.SetByte(kStragglerFlags, kStragglerCheck);
  fixture.block.SetFloat(kStragglerDistance, 400.0f);
  Squad& squad = fixture.MakeSquad();
  zyn::Instance* home = fixture.Npc(10, 0.0f, 0.0f);
  zyn::Instance* far = fixture.Npc(11, 600.0f, 0.0f);
  zyn::Instance* detached = fixture.Npc(12, 900.0f, 0.0f);
  squad.AddMember(home, false);
  squad.AddMember(far, false);
  squad.AddMember(detached, true);
  // Time adds up over calls. The first half second does nothing and the second completes the
  // interval, after which the timer is back at 1.
  squad.DropStraggler(0.5f);
  EXPECT_EQ(squad.memberCount, 3) << "the second has not come yet";
  squad.DropStraggler(0.5f);
  EXPECT_EQ(squad.MemberIndex(far), -1);
  // At 900 the detached member is farther out than the one dropped at 600, so it was passed over
  // for being detached and not for its distance.
  EXPECT_GE(squad.MemberIndex(detached), 0) << "a detached member never straggles";
  EXPECT_FALSE(Queued(far)) << "without bit 1 it only leaves";
  EXPECT_EQ(squad.stragglerTimer, 1.0f);
}

TEST_F(SquadMemberEndsTest, AStragglerIsRemovedFromTheWorldWhenTheTuningSaysSo) {
  fixture.block.SetByte(kStragglerFlags, kStragglerCheck | kStragglerRemoved);
  fixture.block.SetFloat(kStragglerDistance, 400.0f);
  Squad& squad = fixture.MakeSquad();
  squad.AddMember(fixture.Npc(10, 0.0f, 0.0f), false);
  zyn::Instance* far = fixture.Npc(11, 600.0f, 0.0f);
  squad.AddMember(far, false);
  HiddenDrawables hidden;
  hidden.hidden = far;
  zyn::ScopedService<zyn::InstanceActivationParts> useHidden(zyn::InstanceActivationPartsSlot(), hidden);
  squad.DropStraggler(1.0f);
  EXPECT_EQ(squad.memberCount, 2) << "not in the world: it is neither removed nor dropped";
  EXPECT_FALSE(Queued(far));
  hidden.hidden = nullptr;
  // A whole second again, because the call that found the member hidden used up the interval as
  // well.
  squad.DropStraggler(1.0f);
  EXPECT_EQ(squad.memberCount, 1);
  EXPECT_TRUE(Queued(far));
}

TEST_F(SquadMemberEndsTest, SwitchingAMemberOffAndOnAnswersOnlyForMembers) {
  fixture.block.SetAt<uint32_t>(kBlockStart + kAttackFlags, kClearsMoveParam);
  Squad& squad = fixture.MakeSquad();
  zyn::Instance* npc = fixture.Npc(10, 0.0f, 0.0f);
  squad.AddMember(npc, false);
  EXPECT_FALSE(squad.SetMemberActive(fixture.Npc(11, 0.0f, 0.0f), false)) << "no member";
  EXPECT_FALSE(squad.SetMemberActive(nullptr, false));
  // The boost names a member by handle. Switching that member off must clear it, or the squad
  // would go on boosting one that no longer takes part.
  squad.boostedMember = npc->handle;
  EXPECT_TRUE(squad.SetMemberActive(npc, false));
  EXPECT_FALSE(squad.IsActiveMember(npc));
  EXPECT_EQ(squad.boostedMember, (zyn::InstanceHandle{0, 0}));
  // The result tells whether the instance is a member, not whether anything changed.
  EXPECT_TRUE(squad.SetMemberActive(npc, false)) << "unchanged";
  // A slot is set by hand so that its reset to -1 can be seen when the member is switched on
  // again.
  squad.members[0].slot = 4;
  EXPECT_TRUE(squad.SetMemberActive(npc, true));
  EXPECT_TRUE(squad.IsActiveMember(npc));
  EXPECT_EQ(squad.members[0].slot, -1) << "the tuning clears its move parameter";
}

TEST_F(SquadMemberEndsTest, LossesUpToTheRoutShareDisengageTheSquad) {
  fixture.block.SetFloat(kRoutShare, 0.5f);
  fixture.block.SetFloat(kTargetForgetDelay, 3.0f);
  Squad& squad = fixture.MakeSquad();
  for (uint32_t i = 0; i < 4; ++i) squad.AddMember(fixture.Npc(10 + i, 0.0f, 0.0f), false);
  squad.engaged = true;
  squad.engagementMode = 0;
  NpcComponent& first = *squad.MemberNpcAt(0);
  // Set beforehand, so the later check shows that the defeat clears the command.
  first.commands.squadFollow = true;
  squad.OnMemberDefeated(first);
  EXPECT_EQ(squad.memberCount, 3);
  EXPECT_FALSE(first.commands.squadFollow) << "it follows the squad no more";
  EXPECT_TRUE(squad.engaged) << "1 lost of 4: below half";
  // Place 0 holds another NPC now, since removal moves the last member into the freed place.
  // Losses are counted against the four who joined: 1 / 4 is below 0.5, and 2 / 4 reaches it.
  squad.OnMemberDefeated(*squad.MemberNpcAt(0));
  EXPECT_FALSE(squad.engaged) << "2 lost of 4";
  EXPECT_EQ(squad.engagementMode, 1);
  // The forget delay of 3 seconds becomes the time for which new attacks are locked.
  EXPECT_EQ(squad.attackLockUntil, fixture.world.clock.now + 3000);
  EXPECT_EQ(squad.lastLossAt, fixture.world.clock.now);
}

TEST_F(SquadMemberEndsTest, TheSquadsEndTakesItsMembersWithIt) {
  Squad& squad = fixture.MakeSquad();
  zyn::Instance* a = fixture.Npc(10, 0.0f, 0.0f);
  zyn::Instance* b = fixture.Npc(11, 0.0f, 0.0f);
  squad.AddMember(a, false);
  squad.AddMember(b, false);
  // The squad lives in its object's user data, so destroying that component ends the squad, and
  // its members are queued for removal.
  zyn::DestroyUserDataComponent(*fixture.object);
  EXPECT_TRUE(Queued(a));
  EXPECT_TRUE(Queued(b));
}

TEST_F(SquadMemberEndsTest, SmallQueries) {
  fixture.block.SetByte(kEngageFlag, 1);
  fixture.block.SetAt<int32_t>(kBlockStart + kEngageMemberLimit, 2);
  fixture.block.SetFloat(kFrontDistance, 120.0f);
  Squad& squad = fixture.MakeSquad();
  EXPECT_EQ(GetSquadIfSquadInstance(fixture.object), &squad);
  zyn::Instance* npc = fixture.Npc(10, 0.0f, 0.0f);
  EXPECT_EQ(GetSquadIfSquadInstance(npc), nullptr);
  EXPECT_EQ(GetSquadIfSquadInstance(nullptr), nullptr);
  EXPECT_FALSE(squad.SettingsFlag1());
  EXPECT_TRUE(squad.HasRoom());
  squad.AddMember(npc, false);
  squad.AddMember(fixture.Npc(11, 0.0f, 0.0f), false);
  // Room ends at the tuned limit of 2, well before the 16 places of the member list are used.
  EXPECT_FALSE(squad.HasRoom()) << "two members reach the limit";
  squad.SetDistances(50.0f, 60.0f);
  EXPECT_EQ(squad.ringRadiusMin, 50.0f);
  EXPECT_EQ(squad.ringRadiusMax, 60.0f);
  // A negative distance asks for the tuned value, here 120 in place of -1.
  squad.SetDistances(-1.0f, 70.0f);
  EXPECT_EQ(squad.ringRadiusMin, 120.0f) << "negative: the tuned front distance";
  bfx::AreaHandle area;
  // kNavLayers is one past the last layer, since layers count from 0. The handle must come back
  // invalid and not be read from beyond the array.
  squad.GetLayerArea(&area, Squad::kNavLayers);
  EXPECT_FALSE(area.IsValid()) << "no such layer";
  squad.GetLayerArea(&area, 0);
  EXPECT_FALSE(area.IsValid()) << "no navigation in this world";
}

}  // namespace
