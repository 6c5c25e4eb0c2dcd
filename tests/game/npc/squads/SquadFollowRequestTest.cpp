// A member's request to follow its squad or to stop following it, as the squad answers it:
// members switch active and inactive, anything else is refused and both follow bits clear.
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/instance/Instance.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/squads/NpcSquads.h"
#include "game/npc/squads/Squad.h"
#include "tests/game/npc/squads/SquadFixture.h"

namespace {

// Each test pairs two calls: the squad's own answer through AcceptsFollow, and FollowSquad on the
// NPC, which turns that answer into the command bits.
class SquadFollowRequestTest : public ::testing::Test {
 protected:
  /// An NPC at (x, 0) that names the fixture's squad object as its squad.
  NpcComponent& InSquad(uint32_t id, float x) {
    NpcComponent* npc = GetInstanceNpcComponent(fixture.Npc(id, x, 0.0f));
    // This sets the NPC's side of the link alone. The squad's member list changes through
    // AddMember, so a test can have an NPC that names a squad which does not hold it.
    npc->squadHandle = fixture.object->handle;
    return *npc;
  }
  test::SquadFixture fixture;
};

TEST_F(SquadFollowRequestTest, AMemberFollowsAndStopsFollowingItsSquad) {
  Squad& squad = fixture.MakeSquad();
  NpcComponent& npc = InSquad(10, 100.0f);
  ASSERT_TRUE(squad.AddMember(npc.instance, true));
  EXPECT_FALSE(squad.IsActiveMember(npc.instance)) << "joined detached";

  EXPECT_TRUE(npc.FollowSquad(true));
  EXPECT_TRUE(npc.commands.squadFollow);
  EXPECT_FALSE(npc.commands.squadFollowRefused);
  EXPECT_TRUE(squad.IsActiveMember(npc.instance)) << "following makes it an active member";

  // The return value tells whether the NPC follows now, not whether the request was granted, so a
  // granted release also returns false.
  EXPECT_FALSE(npc.FollowSquad(false));
  EXPECT_FALSE(npc.commands.squadFollow);
  EXPECT_TRUE(npc.commands.squadFollowRefused) << "it let the squad go: the release bit";
  EXPECT_FALSE(squad.IsActiveMember(npc.instance));
  EXPECT_GE(squad.MemberIndex(npc.instance), 0) << "still a member";

  npc.UpdateSquadFollow(false);
  EXPECT_TRUE(npc.commands.squadFollow) << "within 600 of the squad object it follows again";
  EXPECT_TRUE(squad.IsActiveMember(npc.instance));
}

TEST_F(SquadFollowRequestTest, ASquadRefusesWhatItDoesNotHoldAsAMember) {
  Squad& squad = fixture.MakeSquad();
  struct Case {
    const char* what;
    bool member;
    bool dying;
  } const cases[] = {
      {"not a member", false, false},
      {"a member queued for removal", true, true},
  };
  // Both cases share one squad, so each gets an NPC with a fresh id.
  uint32_t id = 20;
  for (const Case& c : cases) {
    NpcComponent& npc = InSquad(id++, 100.0f);
    if (c.member) {
      ASSERT_TRUE(squad.AddMember(npc.instance, false)) << c.what;
    }
    // The flag comes after AddMember, so the NPC is in the member list and its dying state alone
    // causes the refusal.
    if (c.dying) npc.instance->flags |= zyn::Instance::kQueuedForRemoval;
    // Both bits start set. Were they clear beforehand, the checks below would pass even if a
    // refusal left them untouched.
    npc.commands.squadFollow = true;
    npc.commands.squadFollowRefused = true;
    EXPECT_FALSE(GetNpcSquads().AcceptsFollow(*fixture.object, npc, true)) << c.what;
    EXPECT_FALSE(npc.FollowSquad(true)) << c.what;
    EXPECT_FALSE(npc.commands.squadFollow) << c.what;
    EXPECT_FALSE(npc.commands.squadFollowRefused) << c.what;
  }
}

TEST_F(SquadFollowRequestTest, AnObjectThatCarriesNoSquadRefusesEveryRequest) {
  NpcComponent& npc = InSquad(30, 100.0f);  // the fixture's object, before its squad is made
  EXPECT_FALSE(GetNpcSquads().AcceptsFollow(*fixture.object, npc, true));
  // Letting go is refused here too, while a living member's release is granted.
  EXPECT_FALSE(GetNpcSquads().AcceptsFollow(*fixture.object, npc, false));
  EXPECT_FALSE(npc.FollowSquad(true));
}

}  // namespace
