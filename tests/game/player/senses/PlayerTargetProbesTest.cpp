// The player's target markup read through its owner, the surface probes at it, the surface
// of an alarm effect at a bone, and markup target lists.
#include <gtest/gtest.h>

#include "engine/core/events/EventId.h"
#include "engine/core/events/EventSystem.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/world/markup/Markup.h"
#include "game/player/Player.h"
#include "game/player/PlayerFamily.h"
#include "game/player/records/PlayerList.h"
#include "game/player/senses/PlayerSenses.h"
#include "game/player/senses/PlayerSurfaceReads.h"
#include "game/player/senses/SenseTargetList.h"
#include "game/player/senses/SenseWorld.h"
#include "game/player/views/PlayerViewRender.h"
#include "tests/game/player/PlayerFixtures.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/RayWorld.h"
#include "tests/game/player/SessionNetwork.h"

namespace test {
namespace player_target_probes_test {

using zyn::Instance;

// Static hits carry surface 3, shapes surface 5; the default surface and the liquid level
// are the test's, the fallback surface 77.
class KindSurfaces final : public zyn::PlayerSurfaceReads {
 public:
  // Different ids for the two kinds of hit let a test tell from the number alone whether a probe
  // met the floor (3) or a box (5).
  uint32_t SurfaceIdOfHit(const zyn::RayQuery& hit) override { return hit.kind == zyn::RayQuery::kStatic ? 3 : 5; }
  bool DefaultSurface(Instance&, uint32_t* surface) override {
    *surface = defaultSurface;
    // Zero stands for no default: the output is still written, but the result says not to use it.
    return defaultSurface != 0;
  }
  bool LiquidLevel(Instance&, float* level) override {
    *level = liquidLevel;
    // The level is written even when the answer is false, so a test can offer a high level that
    // has to be ignored.
    return inLiquid;
  }
  // No other source in these tests yields 77, so seeing it proves the liquid branch was taken.
  uint32_t FallbackSurfaceId() override { return 77; }
  uint32_t defaultSurface = 0;
  bool inLiquid = false;
  float liquidLevel = 0.0f;
};

// One hero with a player that targets a markup owned by a second instance. The player is built
// directly rather than through the player list, so the fixture owns it and tests set its fields by
// hand.
class PlayerTargetProbesTest : public testing::Test {
 protected:
  PlayerTargetProbesTest() {
    zyn::InitEventSystem();
    // The player list is shared by the whole process, so it is emptied before and after each test.
    zyn::GetPlayerList().Clear();
    hero = &world.Add(7);
    record.Set<int32_t>(960, 21);  // the first of her four body-surface bones
    record.Attach(*hero);
    owner = &world.Add(8);
    player = std::make_unique<zyn::Player>(hero);
    player->markup = &markup;
    // The markup is held by raw pointer and the owner by handle. The handle is what lets the
    // player notice that the owner is gone, since the pointer alone would still look usable.
    player->markupOwner = owner->handle;
    player->attachPoint = {0.0f, 0.0f, 5.0f, 0.0f};
  }
  ~PlayerTargetProbesTest() override {
    // The destructor body runs before any member is destroyed, so the player goes while the hero,
    // the record and the surface service still exist.
    player.reset();
    zyn::GetPlayerList().Clear();
  }

  InstanceWorld world;
  test_player::PlayerRecordBytes record;
  RayWorld rays;
  KindSurfaces surfaces;
  // Must follow surfaces in the declaration order, so that it is destroyed first and the slot
  // never refers to a dead object.
  zyn::ScopedService<zyn::PlayerSurfaceReads> useSurfaces{zyn::PlayerSurfaceReadsSlot(), surfaces};
  Instance* hero = nullptr;
  Instance* owner = nullptr;
  zyn::Markup markup;
  std::unique_ptr<zyn::Player> player;
};

TEST_F(PlayerTargetProbesTest, TheTargetReadsNullOnceItsOwnerIsGone) {
  EXPECT_EQ(player->GetTarget(), &markup);
  EXPECT_EQ(player->GetTargetUnlessSuppressed(), &markup);
  zyn::FreeInstanceSlot(owner->handle.slotIndex);
  EXPECT_EQ(player->GetTarget(), nullptr);
  // An unset handle and a stale one both lead to no instance, yet they mean different things:
  // unset skips the owner check and returns the pointer, stale hides the target.
  player->markupOwner = {0, 0};  // no owner to check: the pointer as it is
  EXPECT_EQ(player->GetTarget(), &markup);
}

TEST_F(PlayerTargetProbesTest, ProbesRunByTheTargetsFlags) {
  struct Case {
    uint32_t flags;
    bool box;        // a box stands in front of her chest
    uint32_t attach; // the surfaces found
    uint32_t body;
  };
  // Bit 0x40000000 alone fills both surfaces: the attach surface is 3 from the floor, and the body
  // surface is 5 when the box is hit or 3 through the low probe when it is not. The other two bits
  // fill one surface each and leave the other at 0.
  const Case cases[] = {
      {0x00000001, false, 0, 0},   // no probe's flag
      {0x40000000, false, 3, 3},   // the body probe misses: the low probe finds the floor
      {0x40000000, true, 3, 5},    // the body probe hits the box: no low probe
      {0x00008000, false, 0, 3},   // the low probe alone
      {0x08000000, false, 3, 0},   // the attach probe alone
  };
  Instance& crate = world.Add(20);
  for (const Case& c : cases) {
    // Each case has a ray world of its own, so the box of one case is not there to be hit in the
    // next. It is settled after the box is added and before any probe runs.
    RayWorld local;
    if (c.box) local.AddBox({0.0f, -50.0f, 20.0f, 0.0f}, {10.0f, 10.0f, 10.0f, 0.0f}, &crate);
    local.Settle();
    markup.flags = c.flags;
    // No probe can return 99, so an expected 0 shows that both surfaces are cleared even when
    // their probes do not run.
    player->attachSurface = player->bodySurface = 99;
    player->ProbeTargetSurfaces();
    EXPECT_EQ(player->attachSurface, c.attach) << std::hex << c.flags;
    EXPECT_EQ(player->bodySurface, c.body) << std::hex << c.flags;
  }
  // A stale owner changes nothing.
  zyn::FreeInstanceSlot(owner->handle.slotIndex);
  // The flags are still 0x08000000 from the last case, which with a live owner sets the body
  // surface to 0. Keeping 42 therefore shows that the owner is checked before anything is cleared.
  player->bodySurface = 42;
  player->ProbeTargetSurfaces();
  EXPECT_EQ(player->bodySurface, 42u);
}

// The surface is chosen in order: a non-zero override, then the surfaces probed at the target,
// then the one last found. Bone 21 reads the body surface because the fixture's record lists it as
// a body bone.
TEST_F(PlayerTargetProbesTest, ABoneTakesTheProbedSurfaceAndTheOverrideAlways) {
  player->attachSurface = 4;
  player->bodySurface = 6;
  EXPECT_EQ(player->GetSurfaceIdForBone(21), 6u);  // a body bone
  EXPECT_EQ(player->GetSurfaceIdForBone(2), 4u);
  // Zero means the attach probe found nothing, so a bone outside the body set falls back to the
  // body surface, 6.
  player->attachSurface = 0;
  EXPECT_EQ(player->GetSurfaceIdForBone(2), 6u);
  player->surfaceOverride = 9;
  EXPECT_EQ(player->GetSurfaceIdForBone(21), 9u);
  player->surfaceOverride = 0;
  player->markup = nullptr;  // no target: the surface last found stays
  // Reads store their result in currentSurface, so the earlier override would have left 9 there.
  // Setting 12 tells the kept value apart, and the surface stub offers neither a default nor a
  // liquid to replace it.
  player->currentSurface = 12;
  EXPECT_EQ(player->GetSurfaceIdForBone(21), 12u);
}

TEST_F(PlayerTargetProbesTest, BelowHerLiquidsLevelABoneTakesTheFallbackSurface) {
  // The hero's height of 10 is compared strictly with the level: at 10.5 she is below it and gets
  // 77, at exactly 10.0 she is not and gets the default, 8.
  hero->position = {0.0f, 0.0f, 10.0f, 0.0f};
  player->currentSurface = 12;
  struct Case {
    const char* what;
    uint32_t defaultSurface;
    bool inLiquid;
    float level;
    bool target;
    uint32_t override;
    uint32_t surface;
  };
  // Together the rows fix the precedence: override 9, target 6, liquid 77, default 8, last found
  // 12. The first row has to stay first, because every read overwrites currentSurface and 12 is
  // set only once, before the loop.
  const Case cases[] = {
      {"dry, no default: the last found", 0, false, 0.0f, false, 0, 12},
      {"dry with a default", 8, false, 0.0f, false, 0, 8},
      {"below the liquid's level", 8, true, 10.5f, false, 0, 77},
      {"at the level exactly", 8, true, 10.0f, false, 0, 8},
      {"a level without the liquid flag", 8, false, 50.0f, false, 0, 8},
      {"below the level at a target", 8, true, 50.0f, true, 0, 6},
      {"below the level with an override", 8, true, 50.0f, false, 9, 9},
  };
  // Bone 2 is no body bone, so it reaches this value only because the fixture leaves the attach
  // surface empty; a non-zero one would win.
  player->bodySurface = 6;
  for (const Case& c : cases) {
    surfaces.defaultSurface = c.defaultSurface;
    surfaces.inLiquid = c.inLiquid;
    surfaces.liquidLevel = c.level;
    player->markup = c.target ? &markup : nullptr;
    player->surfaceOverride = c.override;
    EXPECT_EQ(player->GetSurfaceIdForBone(2), c.surface) << c.what;
    EXPECT_EQ(player->currentSurface, c.surface) << c.what << ": kept for the next read";
  }
}

// Answers query 4108 with the argument's first word.
uintptr_t AnswerFirstWord(zyn::Instance*, uint32_t id) {
  // The argument travels beside the call in static query data, not as a parameter. It is read as a
  // uint32_t, so whoever sends query 4108 must point it at one; any other id, or no data, answers
  // 0.
  const void* data = zyn::Instance::QueryData();
  return id == 4108 && data != nullptr ? *static_cast<const uint32_t*>(data) : 0;
}

TEST(PlayerSensesTeardownTest, ARemovedPlayerLeavesTheOthersSensesAndTheRemovalMessageToo) {
  zyn::InitEventSystem();
  zyn::GetPlayerList().Clear();
  InstanceWorld world;
  test_player::PlayerRecordBytes record;
  Instance& first = world.Add(7);
  Instance& second = world.Add(8);
  Instance& crate = world.Add(9, nullptr, &AnswerFirstWord);
  record.Attach(first);
  record.Attach(second);
  zyn::Player* a = zyn::GetPlayerList().CreatePlayer(first);
  zyn::GetPlayerList().CreatePlayer(second);
  const zyn::SenseDefinition anything = {0, 0, 1, {}};
  const zyn::SenseDefinition* const definitions[zyn::kSenseCount] = {&anything, &anything, nullptr};
  a->senses = std::make_unique<zyn::PlayerSenses>(&first, definitions);
  a->senses->AddToSense(&second, 0, -1);
  a->senses->AddToSense(&crate, 1, -1);
  a->senses->RefreshSense(1);
  const uint32_t yes = 1, no = 0;
  // The crate is the only candidate in sense 1, and its handler returns the word it is given, so 1
  // comes back as true and 0 as false.
  EXPECT_TRUE(a->senses->QuerySecondSenseTarget(&yes));
  EXPECT_FALSE(a->senses->QuerySecondSenseTarget(&no));
  // The senses are not updated between the removal and the check, so the removal itself must take
  // the second player out of the first one's sense 0.
  zyn::GetPlayerList().Remove(&second);
  EXPECT_EQ(a->senses->List(0).nodeCount, 0);
  // "evSenseTargetRemove" takes the instance out of her senses.
  a->senseTarget = crate.handle;
  zyn::PlayerMessage(&first, zyn::MakeEventId("evSenseTargetRemove"), &crate);
  EXPECT_EQ(a->senses->List(1).nodeCount, 0);
  EXPECT_FALSE(a->senseTarget.IsSet());
  EXPECT_FALSE(a->senses->QuerySecondSenseTarget(&yes));
  // The list outlives this test, so it is emptied while the world, the record and the definitions
  // its players refer to are still in scope.
  zyn::GetPlayerList().Clear();
}

// A session: online, this station hosting.
// A game mode that keeps friendly players out and refuses (as protected) what it is told.
class RulingWorld final : public zyn::SenseWorld {
 public:
  bool AreAlliancesFriendly(int32_t a, int32_t b) override { return a == b; }
  bool AreAlliancesHostile(int32_t a, int32_t b) override { return a != b; }
  // Compares addresses, so a null refused pointer matches no candidate and switches the refusal
  // off.
  bool IsRefusedOnline(Instance& candidate) override { return &candidate == refused; }
  bool FriendlyTargetsExcluded() override { return true; }
  bool TestCondition(int32_t, float, Instance&, Instance&, const zyn::Vector3&) override { return false; }
  float CoverAimAlignment(Instance&, const zyn::Vector3&) override { return -1.0f; }
  bool BlocksSight(Instance&) override { return true; }
  Instance* refused = nullptr;
};

TEST(PlayerSensesSessionTest, FriendlyPlayersAreSkippedAndProtectedOnesRefusedOnlyOnline) {
  zyn::InitEventSystem();
  zyn::GetPlayerList().Clear();
  InstanceWorld world;
  test_player::PlayerRecordBytes friendRecord, foeRecord;
  friendRecord.Set<int32_t>(zyn::PlayerRecordField::kAlliance, 4);
  foeRecord.Set<int32_t>(zyn::PlayerRecordField::kAlliance, 5);
  Instance& self = world.Add(7);
  Instance& ally = world.Add(8);
  Instance& foe = world.Add(9);
  // Sharing one record gives self and ally the same alliance, 4, while the foe's own record says
  // 5; the rules above call equal alliances friendly.
  friendRecord.Attach(self);
  friendRecord.Attach(ally);
  foeRecord.Attach(foe);
  ally.position = {0.0f, -10.0f, 0.0f, 0.0f};  // the nearer
  foe.position = {0.0f, -20.0f, 0.0f, 0.0f};
  zyn::Player* me = zyn::GetPlayerList().CreatePlayer(self);
  zyn::GetPlayerList().CreatePlayer(ally);
  zyn::GetPlayerList().CreatePlayer(foe);
  ally.flags |= Instance::kPlayerFlag;
  foe.flags |= Instance::kPlayerFlag;
  zyn::SenseDefinition nearest;
  nearest.bandCount = 1;
  nearest.bands[0].conditionCount = 1;
  // Kind 1 with direction 0 puts the nearest first, so the ally at 10 leads the foe at 20 until
  // the rules take it out.
  nearest.bands[0].conditions[0] = {1, 0, 0.0f, {}};
  const zyn::SenseDefinition* const definitions[zyn::kSenseCount] = {&nearest, nullptr, nullptr};
  me->senses = std::make_unique<zyn::PlayerSenses>(&self, definitions);
  me->senses->AddToSense(&ally, 0, -1);
  me->senses->AddToSense(&foe, 0, -1);
  me->senses->Update(1.0f);
  zyn::SenseTargetList& sense = me->senses->List(0);
  RulingWorld rules;
  rules.refused = &foe;
  // Installed while still offline, so the first two checks show the rules being ignored rather
  // than missing.
  zyn::ScopedService<zyn::SenseWorld> useRules(zyn::SenseWorldSlot(), rules);
  zyn::SenseTargetEntry foeEntry;
  foeEntry.handle = foe.handle;
  // Offline the game mode's rules do not apply: the nearest is chosen, the refused one valid.
  EXPECT_EQ(zyn::GetInstance(sense.FindBest(&self)->entry.handle), &ally);
  EXPECT_TRUE(sense.IsCandidateValid(foeEntry, false));
  // From here on the session counts as online. The list is neither refilled nor updated, so the
  // changed results show that the rules are applied at each query, not when a candidate is added.
  test::SessionNetwork online;
  zyn::ScopedService<zyn::PlayerNetwork> useOnline(zyn::PlayerNetworkSlot(), online);
  EXPECT_FALSE(sense.IsCandidateValid(foeEntry, false));
  EXPECT_EQ(sense.FindBest(&self), nullptr);  // the ally is friendly, the foe refused
  rules.refused = nullptr;
  EXPECT_EQ(zyn::GetInstance(sense.FindBest(&self)->entry.handle), &foe);
  // The senses hold pointers to self and to the local definition, so they are released while both
  // are alive.
  me->senses.reset();
  zyn::GetPlayerList().Clear();
}

// A view whose screen offset is a point's x in thousandths across; points below the ground
// are not shown.
class ScriptedOffsets final : public zyn::PlayerViewRender {
 public:
  void ResetViews() override {}
  void DropView(int32_t) override {}
  void EnableView(int32_t) override {}
  float GetNearPlane(int32_t) override { return 5.0f; }
  bool ProjectToView(zyn::Vector3*, const zyn::Vector3&, int32_t) override { return false; }
  zyn::Vector3 ProjectToViewOffset(bool* visible, const zyn::Vector3& point, int32_t view, float margin) override {
    // These checks run inside the comparison itself: they confirm that it passes the player's own
    // view index and a margin of 10.
    EXPECT_EQ(view, 0);
    EXPECT_EQ(margin, 10.0f);
    *visible = point.z >= 0.0f;
    // An x of 300 becomes an offset of 0.3, and the sign is kept, so the comparison has to work
    // with magnitudes.
    return {point.x / 1000.0f, 0.0f, 50.0f, 0.0f};
  }
};

TEST(PlayerSensesScreenSortTest, TheCandidateNearestTheViewCentreLeadsUnlessTheCentreOneIsUnseen) {
  zyn::InitEventSystem();
  zyn::GetPlayerList().Clear();
  InstanceWorld world;
  test_player::PlayerRecordBytes record;
  Instance& self = world.Add(7);
  record.Attach(self);
  zyn::Player* me = zyn::GetPlayerList().CreatePlayer(self);
  me->viewIndex = 0;
  // Instances of earlier cases stay in the world, so the ids keep counting up: eight cases of two
  // take 20 to 35.
  uint32_t next = 20;
  struct Case {
    const char* what;
    float ax, az, bx, bz;  // the two candidates' x (their offset) and height (seen at 0 and above)
    int16_t direction;
    bool withView;  // a view is there
    bool aPreferred;
  };
  // A candidate at offset 0 wins if seen and loses if not, whatever the other's offset. Otherwise
  // the magnitudes decide: 0.3 against 0.1 picks the second, direction 1 turns that round, and 0.2
  // against -0.2 leaves the first in front.
  const Case cases[] = {
      {"the first on the centre and seen", 0, 0, 100, 0, 0, true, true},
      {"the first on the centre but unseen", 0, -5, 100, 0, 0, true, false},
      {"the second on the centre and seen", 300, 0, 0, 0, 0, true, false},
      {"the second on the centre but unseen", 300, 0, 0, -5, 0, true, true},
      {"both off the centre: the nearer", 300, 0, -100, 0, 0, true, false},
      {"both off the centre, the other order: the farther", 300, 0, -100, 0, 1, true, true},
      {"equally far: the first", 200, 0, -200, 0, 0, true, true},
      {"no view: the first counts as on the centre, unseen", 300, 0, 100, 0, 0, false, false},
  };
  for (const Case& c : cases) {
    ScriptedOffsets offsets;
    zyn::LeastPlayerViewRender none;
    // The two renderers are sibling types, so the cast to their base gives the conditional one
    // common reference type. Both are declared earlier and outlive the service that refers to one
    // of them.
    zyn::ScopedService<zyn::PlayerViewRender> use(zyn::PlayerViewRenderSlot(),
                                                  c.withView ? static_cast<zyn::PlayerViewRender&>(offsets) : none);
    Instance& a = world.Add(next++);
    Instance& b = world.Add(next++);
    a.position = {c.ax, -100.0f, c.az, 0.0f};
    b.position = {c.bx, -100.0f, c.bz, 0.0f};
    zyn::SenseDefinition screen;
    screen.bandCount = 1;
    screen.bands[0].conditionCount = 1;
    screen.bands[0].conditions[0] = {18, c.direction, 0.0f, {}};
    zyn::SenseTargetList list(&self, 0, &screen);
    list.AddCandidate(&self, &a, 1, -1);
    list.AddCandidate(&self, &b, 1, -1);
    // Neither Update nor SortBand is called, so the band is expected to keep the order of adding.
    // The expectation below relies on this: first stands for a and its neighbour for b.
    zyn::SenseTargetNode* first = list.Band(0).first;
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->next, nullptr);
    EXPECT_EQ(list.CompareBySort(screen.bands[0], &self, first, first->next), c.aPreferred ? first : first->next)
        << c.what;
  }
  zyn::GetPlayerList().Clear();
}

TEST(MarkupTargetListTest, MembershipBySegment) {
  zyn::Markup segmented, single, absent;
  segmented.segmentCount = 3;
  single.segmentCount = 0;
  const zyn::MarkupTargetEntry entries[] = {{&segmented, 2}, {&single, 5}, {&segmented, -1}};
  // Both lists share one array and differ only in their counts: two entries stop short of the -1
  // entry, three include it.
  const zyn::MarkupTargetList one = {2, 2, entries};  // without the any-segment entry
  const zyn::MarkupTargetList all = {3, 3, entries};
  EXPECT_TRUE(zyn::Player::IsMarkupInTargetList(&segmented, 2, one));
  EXPECT_FALSE(zyn::Player::IsMarkupInTargetList(&segmented, 1, one));
  // Asking for segment 0xFFFF means any segment, so the entry for segment 2 is enough.
  EXPECT_TRUE(zyn::Player::IsMarkupInTargetList(&segmented, 0xFFFF, one));
  EXPECT_TRUE(zyn::Player::IsMarkupInTargetList(&segmented, 1, all));
  EXPECT_TRUE(zyn::Player::IsMarkupInTargetList(&single, 9, one));  // no segments: any
  // The wildcards loosen only the segment: the markup itself must still be in the list.
  EXPECT_FALSE(zyn::Player::IsMarkupInTargetList(&absent, 0xFFFF, all));
}

}  // namespace player_target_probes_test
}  // namespace test
