// The goal checks around a fight: engaging the target, taking and holding cover, and stepping
// towards a hostile the NPC has just sensed.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "engine/core/statics/Service.h"
#include "engine/instance/components/health/HealthComponent.h"
#include "engine/instance/components/health/HealthComponentArray.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/controller/AiControllerComponent.h"
#include "game/npc/cover/CoverSearchChecks.h"
#include "game/npc/cover/CoverServices.h"
#include "game/npc/goap/GoapAgent.h"
#include "game/npc/goap/GoapArgumentForms.h"
#include "game/npc/goap/GoapGoalChecks.h"
#include "game/npc/goap/GoapGoalWords.h"
#include "game/npc/goap/GoapKindTables.h"
#include "game/npc/interact/NpcUsedObjects.h"
#include "game/npc/markers/UnitAiRegistry.h"
#include "game/npc/senses/NpcInteractionOffers.h"
#include "game/npc/senses/SenseSystem.h"
#include "tests/game/npc/FakeNavigation.h"
#include "tests/game/npc/NpcWorld.h"
#include "tests/game/npc/UnitAiFixture.h"
#include "tests/support/MiddlewareSystemFixture.h"
#include "tests/support/PlacedLayout.h"
#include "tools/packer/objects/combat/HealthDataWriter.h"

namespace test {
namespace {

using Move = GOAP::MoveRequirement;

/// Offers an attack interaction of every object while the test says so.
class AttackOffers final : public NpcInteractionOffers {
 public:
  // The out record is written only when an offer is returned. The follow offer depends on
  // followState alone, so a test can set it without also enabling attacks.
  bool Find(const zyn::Instance&, int32_t, int32_t kind, NpcInteractionOffer* out) override {
    if (kind == kNpcFollowInteraction && followState >= 0) {
      out->kind = kind;
      out->state = followState;
      return true;
    }
    if (!offers || kind != kNpcAttackInteraction) return false;
    out->kind = kind;
    return true;
  }
  // These answers never refuse, so a test's outcome does not hang on who may use an object.
  bool AllowsUsers(const zyn::Instance&, const NpcInteractionOffer&, uint32_t, const zyn::Instance&) override {
    return true;
  }
  bool AcceptsObject(const NpcComponent&, const zyn::Instance&, int32_t) override { return true; }
  bool IsFreeAndUnowned(const zyn::Instance&) override { return true; }
  bool offers = false;
  int32_t followState = -1;  ///< the follow interaction's use state; negative: none offered
};

/// An NPC at the origin and a hostile 600 ahead on x.
class GoapEngageRowsTest : public ::testing::Test {
 protected:
  // Returning each point unchanged from the navigation lets tests compare goal positions with
  // exact coordinates.
  GoapEngageRowsTest() {
    controller.npc = npc;
    agent->SetOwner(&controller);
    navigation.nearestNavigable = [](const zyn::Vector3& p) { return p; };
  }
  // The goal block is shared by all calls in a test. A check writes into it, so a reference taken
  // from it shows the result of the latest call, not of the one before the reference was taken.
  bool Check(int32_t kind) { return GOAP::GoalCheckTable[kind].check(*agent, goal); }
  // The value is copied into the NPC definition at a byte offset, with no conversion. T must
  // therefore be the type that the check reads there, which is why callers spell it out.
  template <typename T>
  void Word(uint32_t offset, T value) {
    std::memcpy(reinterpret_cast<uint8_t*>(&world.data.Data()) + offset, &value, sizeof value);
  }

  // Members are built in this order and destroyed in reverse. The fake navigation is in place
  // before the world spawns anyone, and the controller outlives the agent that points to it.
  // Moving a line can break either.
  ScopedMiddlewareSystem middleware{bfx::SystemParams{}};
  FakeNavigation navigation;
  UseFakeNavigation useNavigation{navigation};
  NpcWorld world;
  NpcComponent* npc = world.Spawn(10, {0.0f, 0.0f, 0.0f, 0.0f});
  zyn::Instance& enemy = world.SpawnHostile(20, {600.0f, 0.0f, 0.0f, 0.0f});
  AiControllerComponent controller;
  std::unique_ptr<GoapAgent> agent = GoapAgent::Create(0.0f);
  GoapActionParams goal{};
  AttackOffers offers;
  // The replacement is scoped to the fixture and declared after offers, so it ends before the
  // object it refers to is destroyed.
  zyn::ScopedService<NpcInteractionOffers> useOffers{NpcInteractionOffersSlot(), offers};
};

TEST_F(GoapEngageRowsTest, EngagingNeedsALiveTargetNoHalfArmedCoverCheckAndEnoughHealth) {
  EXPECT_FALSE(Check(GOAP::kGoalEngageTarget)) << "no target";
  npc->SetTarget(&enemy, true);
  ASSERT_TRUE(Check(GOAP::kGoalEngageTarget));
  EXPECT_EQ(GOAP::InstanceGoalOf(goal).subject, enemy.handle);
  EXPECT_EQ(GOAP::InstanceGoalOf(goal).second, (zyn::InstanceHandle{0, 0})) << "a plain target";
  // Armed without active refuses the goal, while both together allow it, so the check has to read
  // the two flags as a pair.
  npc->coverCheckArmed = true;
  EXPECT_FALSE(Check(GOAP::kGoalEngageTarget)) << "a cover check armed but not active";
  npc->coverCheckActive = true;
  EXPECT_TRUE(Check(GOAP::kGoalEngageTarget)) << "an active cover check";
  npc->coverCheckArmed = npc->coverCheckActive = false;

  // Until now the definition asked for no least health and the NPC passed without a health
  // component. Once a minimum is set, a missing component counts as failing it.
  Word<int32_t>(kNpcEngageMinHealthOffset, 60);
  EXPECT_FALSE(Check(GOAP::kGoalEngageTarget)) << "a least health but no health component";
  // The component array must exist before a component can be created in it.
  zyn::HealthComponentArray().Construct("HealthComponentArray");
  packer::ByteLayout layout;
  packer::AppendHealthData(layout, {});  // 100 points
  PlacedLayout healthData(layout);
  zyn::HealthComponent* health = zyn::CreateHealthComponent(*npc->instance, healthData.As<zyn::HealthData>(0));
  ASSERT_NE(health, nullptr);
  EXPECT_TRUE(Check(GOAP::kGoalEngageTarget)) << "100 of at least 60";
  health->currentHealth = 59;
  EXPECT_FALSE(Check(GOAP::kGoalEngageTarget)) << "59 of at least 60";
  health->currentHealth = 60;
  EXPECT_TRUE(Check(GOAP::kGoalEngageTarget)) << "exactly the least health";
  // The array is reached through a global accessor, so a component left in it would outlast this
  // test. The health pointer must not be used after this.
  zyn::HealthComponentArray().RemoveAll();
}

TEST_F(GoapEngageRowsTest, AnObjectToAttackKeepsTheNpcsChoiceOfFoeBesideIt) {
  zyn::Instance& crate = world.AddInstance(30, {200.0f, 0.0f, 0.0f, 0.0f});
  // The remembered hostile is not the target. It is there so that the goal has a foe to put beside
  // the crate.
  npc->RememberInstance(&enemy, -1.0f);
  npc->SetTarget(&crate, true);
  offers.offers = true;
  // The goal carries both: the crate as subject and the foe as second. With a hostile NPC as the
  // target, second stays {0, 0}.
  ASSERT_TRUE(Check(GOAP::kGoalEngageTarget));
  EXPECT_EQ(GOAP::InstanceGoalOf(goal).subject, crate.handle);
  EXPECT_EQ(GOAP::InstanceGoalOf(goal).second, enemy.handle) << "the remembered hostile";
}

/// The NPC stands in cover point 0 of unit 12 at the origin, which covers 45 degrees about +x.
class GoapHoldCoverTest : public GoapEngageRowsTest {
 protected:
  static constexpr int16_t kUnit = 12;
  // The unit is loaded and registered before ReserveCoverPoint, which has to look up point 0 of
  // unit 12. Load and GetStreamUnits must use the same slot, 3.
  GoapHoldCoverTest() {
    unit.Load(3);
    zyn::RegisterUnitAiData({kUnit, &unit.Ai(), &zyn::GetStreamUnits()[3], {}});
    // Being in cover is spread over several places: the reference, the reservation on the point,
    // the command flag and inCover. Tests withdraw them one at a time, so all must start out in
    // agreement.
    npc->coverRefs[NpcComponent::kReservedCover] = {kUnit, 0};
    EXPECT_TRUE(ReserveCoverPoint({kUnit, 0}, *npc->instance, true));
    npc->commands.coverReserved = true;
    npc->inCover = true;
    npc->SetTarget(&enemy, true);
    // The enemy starts at 600, outside this distance, so the cover does not hold until a test
    // changes something.
    world.data.Data().coverLeaveDistance = 400.0f;
  }
  // The registry keeps a pointer into unit. This body runs before the members are destroyed, so
  // the entry is gone before the data is.
  ~GoapHoldCoverTest() override { zyn::ClearLoadedAiData(); }

  AiUnit unit{kUnit, "cover 0 0 0 1\ncover-kind 0 -1 0 45 1 0\ncover-approach 40 150 100 0 0\n"};
};

TEST_F(GoapHoldCoverTest, TheCoverHoldsWhileTheTargetIsNearOrOutflanksItOrTheCoverCloses) {
  EXPECT_FALSE(Check(GOAP::kGoalHoldCover)) << "a target far ahead, within the cover's angle";
  enemy.position = {300.0f, 0.0f, 0.0f, 0.0f};
  // The clock moves along with the enemy so that the time stamped into lastInCoverRange can be
  // told from an earlier one.
  world.clock.now += 100;
  ASSERT_TRUE(Check(GOAP::kGoalHoldCover)) << "within the hold range";
  EXPECT_EQ(npc->lastInCoverRange, world.clock.now);
  // At 600 the target is beyond the hold range of 400 again, so the angle alone decides: 90
  // degrees is outside the cover's 45.
  enemy.position = {0.0f, 600.0f, 0.0f, 0.0f};
  world.clock.now += 100;
  EXPECT_TRUE(Check(GOAP::kGoalHoldCover)) << "90 degrees off the cover's direction";
  enemy.position = {600.0f, 0.0f, 0.0f, 0.0f};
  world.clock.now += 100;
  // The enemy is back where the first check refused, so the flag is the one thing that can hold
  // the cover. ResolveNpcCover gives access to the live point, and the check sees the change at
  // once.
  ResolveNpcCover({kUnit, 0})->flags |= zyn::CoverPoint::kDisabled;
  EXPECT_TRUE(Check(GOAP::kGoalHoldCover)) << "the cover was switched off";
  ResolveNpcCover({kUnit, 0})->flags = 0;
  // With the flag cleared the goal is refused as at the start, so the earlier successes left
  // nothing behind that keeps it alive.
  EXPECT_FALSE(Check(GOAP::kGoalHoldCover));

  // Each row names a flag and the value that must refuse the goal. That value has to be the
  // opposite of the fixture's, because the loop restores the flag by negating it.
  const struct {
    const char* why;
    bool NpcComponent::*flag;
    bool value;
  } refusals[] = {
      {"not settled in cover", &NpcComponent::inCover, false},
      {"a cover check active", &NpcComponent::coverCheckActive, true},
  };
  // At 300 the target is within 400, so the cover would hold and each refusal below comes from the
  // flag.
  enemy.position = {300.0f, 0.0f, 0.0f, 0.0f};
  world.clock.now += 100;
  for (const auto& r : refusals) {
    npc->*r.flag = r.value;
    EXPECT_FALSE(Check(GOAP::kGoalHoldCover)) << r.why;
    npc->*r.flag = !r.value;
    // Checking again after the flag is restored shows that it caused the refusal, and that the
    // next row starts from a state that passes.
    EXPECT_TRUE(Check(GOAP::kGoalHoldCover)) << "after " << r.why;
  }
  npc->commands.coverReserved = false;
  EXPECT_FALSE(Check(GOAP::kGoalHoldCover)) << "no reserved cover";
}

TEST_F(GoapHoldCoverTest, AnAssaultingNpcHoldsItsCoverSixSecondsAfterTheAssaultBeganUnlessSuppressed) {
  // The target is still 600 ahead, which by itself does not hold the cover, so the success below
  // is due to the assault. The limit is inclusive: 5999 ms refuses and 6000 passes.
  npc->assaultMode = true;
  npc->assaultBegin = world.clock.now - 5999;
  EXPECT_FALSE(Check(GOAP::kGoalHoldCover)) << "too soon";
  npc->assaultBegin = world.clock.now - 6000;
  EXPECT_TRUE(Check(GOAP::kGoalHoldCover));
  npc->suppressed = true;
  EXPECT_FALSE(Check(GOAP::kGoalHoldCover)) << "suppressed";
}

TEST_F(GoapHoldCoverTest, TakingCoverWalksToTheCheckedPointUnlessTheNpcIsThereOrThePointIsGone) {
  EXPECT_FALSE(Check(GOAP::kGoalTakeCover)) << "no cover check";
  // The checked cover is a separate reference from the reserved one, though both name the same
  // point here. That is how the NPC can already be in the cover it is asked to take.
  npc->coverRefs[NpcComponent::kCheckedCover] = {kUnit, 0};
  npc->coverCheckArmed = true;
  Word<float>(kNpcCoverThereOffset, 50.0f);
  EXPECT_FALSE(Check(GOAP::kGoalTakeCover)) << "settled in that cover already";
  // Both conditions of being there are undone: the NPC is no longer settled, and at 300 it is
  // beyond the 50 that counts as arrived.
  npc->inCover = false;
  npc->instance->position = {300.0f, 0.0f, 0.0f, 0.0f};
  ASSERT_TRUE(Check(GOAP::kGoalTakeCover));
  // The reference points into the shared goal block, so after the next Check it shows the new
  // flags without being taken again.
  const Move& move = GOAP::MoveRequirementOf(goal);
  EXPECT_FLOAT_EQ(move.position.x, 0.0f);
  EXPECT_TRUE(move.Has(Move::kFixedPosition));
  EXPECT_FLOAT_EQ(move.minDistance, 0.0f);
  EXPECT_FLOAT_EQ(move.maxDistance, 100.0f) << "the cover's near radius";
  EXPECT_FLOAT_EQ(move.giveUpDistance, 750.0f);
  EXPECT_EQ(move.markupUnit, kUnit);
  EXPECT_EQ(move.markupIndex, 0);
  EXPECT_TRUE(move.Has3(Move::kMarkupDestination));
  EXPECT_TRUE(move.Has2(Move::kNoTargetFacing));
  EXPECT_TRUE(move.Has2(Move::kNoDistanceRun));
  EXPECT_FALSE(move.Has2(Move::kRun));
  // The definition's flag swaps the two movement words: kRun appears and kNoDistanceRun goes away.
  world.data.Data().guardFlags |= NpcData::kCoverRun;
  ASSERT_TRUE(Check(GOAP::kGoalTakeCover));
  EXPECT_TRUE(move.Has2(Move::kRun));
  EXPECT_FALSE(move.Has2(Move::kNoDistanceRun));

  // A refusal for this reason has side effects. It disarms the check and clears the reference, so
  // switching the point back on would not bring the goal back until a new cover check is armed.
  ResolveNpcCover({kUnit, 0})->flags |= zyn::CoverPoint::kDisabled;
  EXPECT_FALSE(Check(GOAP::kGoalTakeCover)) << "the point was switched off";
  EXPECT_FALSE(npc->coverCheckArmed) << "the check ends";
  EXPECT_FALSE(npc->coverRefs[NpcComponent::kCheckedCover].IsSet());
}

TEST_F(GoapHoldCoverTest, ARangedFighterTakesTheCoverItApproachesWithTheDefinitionsStay) {
  npc->locomotion.mover = std::make_unique<FakeMover>();
  Word<float>(kNpcRangedCoverMinTimeOffset, 2.0f);
  Word<float>(kNpcRangedCoverMaxTimeOffset, 5.0f);
  Word<float>(kNpcRangedCoverThreatDistanceOffset, 300.0f);
  Word<float>(kNpcRangedCoverExposureOffset, 90.0f);
  // An approached cover is not enough by itself; the goal stays refused until the definition's
  // flags ask for it.
  npc->coverRefs[NpcComponent::kApproachedCover] = {kUnit, 0};
  EXPECT_FALSE(Check(GOAP::kGoalRangedCover)) << "the definition does not ask for it";
  Word<uint32_t>(kNpcRangedCoverFlagsOffset, kNpcRangedCoverOn | kNpcRangedCoverNoShield | kNpcRangedCoverStaysSuppressed);
  ASSERT_TRUE(Check(GOAP::kGoalRangedCover));
  const GOAP::CoverArguments& cover = GOAP::CoverArgumentsOf(goal);
  EXPECT_EQ(cover.coverUnit, kUnit);
  EXPECT_EQ(cover.coverIndex, 0);
  EXPECT_EQ(cover.coverInstance, (zyn::InstanceHandle{0, 0}));
  EXPECT_FLOAT_EQ(cover.minTime, 2.0f);
  EXPECT_FLOAT_EQ(cover.maxTime, 5.0f);
  EXPECT_FLOAT_EQ(cover.minThreatDistance, 300.0f);
  // The definition holds degrees and the goal holds radians: 90 degrees becomes pi / 2, about
  // 1.5708.
  EXPECT_NEAR(cover.exposureGate, 1.5707964f, 1e-5f);
  // Of the definition's three flags, only staying while suppressed is passed on. The other two
  // decide whether the goal is offered at all.
  EXPECT_EQ(cover.coverFlags, GOAP::CoverArguments::kStayWhileSuppressed);
  npc->shieldPresent = true;
  EXPECT_FALSE(Check(GOAP::kGoalRangedCover)) << "it carries a shield";
  npc->shieldPresent = false;
  // Without an approached cover the check has to search for one, and that needs a target already
  // rated as a threat.
  npc->coverRefs[NpcComponent::kApproachedCover] = {};
  EXPECT_FALSE(Check(GOAP::kGoalRangedCover)) << "its target rates as no threat yet";
  // The block still held unit 12 from the success above. It is reset even on a refusal, so a
  // caller cannot pick up the earlier point.
  EXPECT_EQ(cover.coverUnit, -1) << "the refusal leaves the block reset";
}

/// Cover search checks that pass every point.
class PassingCoverChecks final : public CoverSearchChecks {
 public:
  // With sight, reach and allies never standing in the way, distance and angle decide which point
  // wins.
  bool SeesThreatFrom(NpcComponent&, const zyn::Vector3&, const NpcCoverPose*, zyn::Instance&, float) override {
    return true;
  }
  bool AllyNear(NpcComponent&, const zyn::Vector3&, float) override { return false; }
  // The point comes back unmoved, so the distances given in the cover lines are the ones the
  // search measures.
  bool ProjectOntoGraph(NpcComponent&, const zyn::Vector3& point, zyn::Vector3* out) override {
    *out = point;
    return true;
  }
  bool Reachable(NpcComponent&, const zyn::Vector3&, const zyn::Vector3&, const NpcCoverPathParams&, const zyn::Vector3*,
                 float) override {
    return true;
  }
  // No leader, no preset cover and no members means that nothing about a squad can steer the
  // search.
  NpcComponent* SquadLeader(zyn::Instance&) override { return nullptr; }
  bool SquadPresetCover(zyn::Instance&, NpcCoverRef*) override { return false; }
  int32_t SquadMemberCount(zyn::Instance&) override { return 0; }
};

/// A ranged fighter at the origin (facing -y) rated its target 600 ahead on x a threat; the
/// search keeps 100 from its feet within 45 degrees.
class GoapRangedCoverSearchTest : public GoapEngageRowsTest {
 protected:
  static constexpr int16_t kUnit = 14;
  GoapRangedCoverSearchTest() {
    Word<uint32_t>(kNpcRangedCoverFlagsOffset, kNpcRangedCoverOn);
    Word<float>(kNpcRangedCoverThreatDistanceOffset, 200.0f);
    Word<float>(kNpcRangedCoverFurtherOffset, 100.0f);
    Word<float>(kNpcRangedCoverInnerOffset, 100.0f);
    Word<float>(kNpcRangedCoverAngleOffset, 45.0f);
    Word<float>(kNpcRangedCoverMinTimeOffset, 3.0f);
    // Ten seconds is past the five during which a new spawn is treated differently; tests of that
    // case set their own time.
    npc->spawnTime = world.clock.now - 10000;  // long settled
  }
  ~GoapRangedCoverSearchTest() override { zyn::ClearLoadedAiData(); }
  // The search is called directly with a chosen rating, so no test here has to make the NPC rate
  // its target first.
  bool Search(int32_t rating = 1) { return SearchRangedCover(*npc, enemy, enemy, rating, goal); }
  void LoadCover(const char* lines) {
    // The old entry points into the unit that the next line destroys, so the registry must be
    // emptied first.
    zyn::ClearLoadedAiData();
    unit = std::make_unique<AiUnit>(kUnit, lines);
    unit->Load(3);
    zyn::RegisterUnitAiData({kUnit, &unit->Ai(), &zyn::GetStreamUnits()[3], {}});
  }
  // Each ally starts out as a usable shield. The reference lets a test spoil a single property, so
  // that a rejection has one cause.
  NpcComponent& Ally(uint32_t id, const zyn::Vector3& at) {
    NpcComponent* ally = world.Spawn(id, at);
    ally->shieldPresent = true;
    return *ally;
  }

  PassingCoverChecks checks;
  zyn::ScopedService<CoverSearchChecks> useChecks{CoverSearchChecksSlot(), checks};
  std::unique_ptr<AiUnit> unit;
  const GOAP::CoverArguments& cover = GOAP::CoverArgumentsOf(goal);
};

TEST_F(GoapRangedCoverSearchTest, ACoverPointTowardsTheThreatIsChosenUnlessItIsTheCurrentCover) {
  // The side point lies straight ahead of the NPC, which faces -y, but 90 degrees off the line to
  // the enemy. The angle is therefore measured from the direction of the threat and not from the
  // NPC's facing.
  LoadCover("cover 300 0 0 1\ncover 0 -300 0 1\n");  // ahead towards the threat, and off to the side
  ASSERT_TRUE(Search());
  EXPECT_EQ(cover.coverUnit, kUnit);
  EXPECT_EQ(cover.coverIndex, 0) << "the side point lies outside the angle";
  EXPECT_EQ(cover.coverInstance, (zyn::InstanceHandle{0, 0}));
  EXPECT_FLOAT_EQ(cover.minTime, 3.0f);
  EXPECT_FLOAT_EQ(cover.minThreatDistance, 200.0f);
  // Both the reference and the flag are set, which marks point 0 as the NPC's own. The side point
  // is still outside the angle, so nothing is left to choose.
  npc->coverRefs[NpcComponent::kReservedCover] = {kUnit, 0};
  npc->commands.coverReserved = true;
  EXPECT_FALSE(Search()) << "it holds that cover already";
  EXPECT_EQ(cover.coverUnit, -1) << "the refusal leaves the block reset";
}

TEST(GoapRangedCoverWords, TheDefinitionsNamedWordsLandWhereTheSearchReadsThem) {
  // A definition that names its search without them looks nowhere: an angle of 0 takes no point.
  NpcWorld world(std::string(kSentryLines) +
                 "npc threat-flags 0x9\nnpc ranged-cover-further 100\nnpc ranged-cover-min-stay 2\n"
                 "npc ranged-cover-max-stay 4\nnpc ranged-cover-inner 50\nnpc ranged-cover-angle 90\n"
                 "npc ranged-cover-yaw-weight 0.5\nnpc ranged-cover-random 0.25\n");
  const NpcData& data = world.data.Data();
  EXPECT_EQ(ReadNpcWord<uint32_t>(data, kNpcRangedCoverFlagsOffset), kNpcRangedCoverOn | kNpcRangedCoverStaysSuppressed);
  // No two of the values are equal, so a word stored at another's offset would show up as a
  // mismatch.
  const struct {
    uint32_t offset;
    float value;
  } kWords[] = {{kNpcRangedCoverFurtherOffset, 100.0f},  {kNpcRangedCoverMinTimeOffset, 2.0f},
                {kNpcRangedCoverMaxTimeOffset, 4.0f},    {kNpcRangedCoverInnerOffset, 50.0f},
                {kNpcRangedCoverAngleOffset, 90.0f},     {kNpcRangedCoverYawWeightOffset, 0.5f},
                {kNpcRangedCoverRandomOffset, 0.25f}};
  for (const auto& word : kWords) EXPECT_FLOAT_EQ(ReadNpcWord<float>(data, word.offset), word.value) << word.offset;
}

TEST_F(GoapRangedCoverSearchTest, TheReferenceMustLieBeyondTheThreatAndInnerDistances) {
  LoadCover("cover 150 0 0 1\n");
  // A rating of 0 ends the search although the enemy's position and the cover point would both do.
  EXPECT_FALSE(Search(0)) << "no threat";
  enemy.position = {190.0f, 0.0f, 0.0f, 0.0f};
  EXPECT_FALSE(Search()) << "nearer than the least threat distance";
  // With the least threat distance at 0, the inner distance of 100 is the limit under test. An
  // enemy at exactly 100 is refused.
  Word<float>(kNpcRangedCoverThreatDistanceOffset, 0.0f);
  enemy.position = {100.0f, 0.0f, 0.0f, 0.0f};
  EXPECT_FALSE(Search()) << "at the inner distance of a settled spawn";
  // The point at 50 lies inside the inner distance. It can be taken while the spawn is younger
  // than 5000 ms: 4999 passes and 5000 does not.
  LoadCover("cover 50 0 0 1\n");
  npc->spawnTime = world.clock.now - 4999;
  EXPECT_TRUE(Search()) << "within five seconds of its spawn it searches from its feet";
  npc->spawnTime = world.clock.now - 5000;
  EXPECT_FALSE(Search());
}

TEST_F(GoapRangedCoverSearchTest, WithoutCoverTheNearestShieldedFriendAheadAndLevelShieldsIt) {
  // No cover is loaded in this test, so the search goes on to shielded allies, and at first there
  // are none.
  EXPECT_FALSE(Search()) << "no cover and no ally";
  // The NPC faces -y, so for allies "ahead" follows its facing and not the line to the enemy on
  // +x. At 550 this one is just within the 600 to the target.
  NpcComponent& far = Ally(31, {0.0f, -550.0f, 0.0f, 0.0f});
  // At 400 along and 300 up it is 500 away, nearer than the ally that should win. Allies 33 to 37
  // are nearer than 550 too, so dropping the rule that excludes one of them would change the
  // result.
  Ally(32, {0.0f, -400.0f, 300.0f, 0.0f});  // too high to aim past
  Ally(33, {0.0f, 300.0f, 0.0f, 0.0f});     // behind it
  NpcComponent& unshielded = Ally(34, {0.0f, -450.0f, 0.0f, 0.0f});
  unshielded.shieldPresent = false;
  NpcComponent& fallen = Ally(35, {0.0f, -460.0f, 0.0f, 0.0f});
  fallen.dead = true;
  NpcComponent& foe = Ally(36, {0.0f, -470.0f, 0.0f, 0.0f});
  foe.alliance = NpcWorld::kHostileAlliance;
  Ally(37, {0.0f, -50.0f, 0.0f, 0.0f});  // within the inner distance
  Ally(38, {0.0f, -700.0f, 0.0f, 0.0f});  // beyond the target's distance
  ASSERT_TRUE(Search());
  EXPECT_EQ(cover.coverInstance, far.instance->handle) << "the nearer ones are high, bare, dead, hostile or too near";
  // The mask singles out this flag, so the check does not depend on what else is set. The instance
  // replaces a cover point, which is why coverUnit stays -1.
  EXPECT_EQ(cover.coverFlags & GOAP::CoverArguments::kBehindInstance, GOAP::CoverArguments::kBehindInstance);
  EXPECT_EQ(cover.coverUnit, -1);
  // The tie goes to the one found later, so the comparison must accept an equal distance; a strict
  // one would keep the first.
  NpcComponent& twin = Ally(39, {0.0f, -550.0f, 0.0f, 0.0f});
  ASSERT_TRUE(Search());
  EXPECT_EQ(cover.coverInstance, twin.instance->handle) << "an equally near later ally wins";
}

TEST_F(GoapRangedCoverSearchTest, AnNpcAtAnObjectSeeksCoverOnlyWhenItsUseAllowsAndFromTheObjectOnceTheUseIsFull) {
  LoadCover("cover 300 0 0 1\n");
  zyn::Instance& post = world.AddInstance(40, {250.0f, 0.0f, 0.0f, 0.0f});
  // The count and the entry must both be set for the NPC to be at the object, and the flag makes
  // this its primary use.
  npc->usedObjects.count = 1;
  npc->usedObjects.entries[0].object = post.handle;
  npc->usedObjects.entries[0].flags = NpcUsedObject::kPrimary;
  EXPECT_FALSE(Search()) << "its use keeps it at the object";
  npc->rangedCoverWhileUsing = true;
  EXPECT_TRUE(Search()) << "the cover at 300 lies within the 600 to its target";
  // The reference point moves from the target, 600 away, to the object, 250 away. The same cover
  // at 300 was within the first distance and is beyond the second.
  offers.followState = NpcInteractionOffer::kStateTaken;
  EXPECT_FALSE(Search()) << "a full use measures from the object at 250: the cover at 300 lies beyond it";
  offers.followState = NpcInteractionOffer::kStateFull;
  // The NPC uses one object of the two it may, so the use does not count as full and the distance
  // is measured to the target again.
  world.data.Data().interactionCountLimit = 2;
  EXPECT_TRUE(Search()) << "full in state but short of the NPC's interaction limit";
}

TEST_F(GoapEngageRowsTest, ADisturbanceIsTheNearestFreshHostileWithinTheBand) {
  Word<float>(kNpcDisturbanceMinOffset, 200.0f);
  Word<float>(kNpcDisturbanceMaxOffset, 1200.0f);
  Word<float>(kNpcDisturbanceStepOffset, 100.0f);  // the band is 400 to 1200
  // One hostile is below the band and one above it. At 350 the nearer one exceeds the plain
  // minimum of 200, so its refusal shows that the step raises the lower bound.
  zyn::Instance& near = world.SpawnHostile(21, {350.0f, 0.0f, 0.0f, 0.0f});
  zyn::Instance& far = world.SpawnHostile(22, {0.0f, 1300.0f, 0.0f, 0.0f});
  for (zyn::Instance* sensed : {&near, &far}) npc->senses.Sense(sensed, SenSys::kSenseHeard, 10.0f, nullptr, 0, false, false, 1);
  EXPECT_FALSE(Check(GOAP::kGoalCheckDisturbance)) << "both outside the band";
  world.clock.now += 500;
  // The enemy is sensed half a second after the other two. At the next check it is 600 ms old and
  // they are 1100 ms old.
  npc->senses.Sense(&enemy, SenSys::kSenseHeard, 10.0f, nullptr, 0, false, false, 1);
  world.clock.now += 600;
  EXPECT_FALSE(Check(GOAP::kGoalCheckDisturbance)) << "the step leads off the navigation";
  // The step needs both a navigation area at its end and a route to it. The fake gives neither by
  // default, so the check above refused an otherwise fitting enemy.
  navigation.areaAt = [](const zyn::Vector3&) { return 3u; };
  navigation.routeFound = true;
  ASSERT_TRUE(Check(GOAP::kGoalCheckDisturbance)) << "the enemy at 600, sensed 600 ms ago";
  const Move& move = GOAP::MoveRequirementOf(goal);
  // The goal is a short step and not the enemy's own position: from the NPC at 0 towards 600, it
  // ends at 100.
  EXPECT_FLOAT_EQ(move.position.x, 100.0f) << "a step of 100 towards it";
  EXPECT_FLOAT_EQ(move.position.y, 0.0f);
  EXPECT_TRUE(move.Has(Move::kFixedPosition));
  EXPECT_FLOAT_EQ(move.maxDistance, 40.0f);
  EXPECT_FLOAT_EQ(move.giveUpDistance, 250.0f);
  EXPECT_FALSE(move.Has2(Move::kRun));
  EXPECT_TRUE(move.Has2(Move::kNoTargetFacing));
  EXPECT_TRUE(move.Has2(Move::kNoDistanceRun));
  // Unit 12 is not loaded in this test, so a reference that is merely set is enough to refuse the
  // goal.
  npc->coverRefs[NpcComponent::kApproachedCover] = {12, 0};
  EXPECT_FALSE(Check(GOAP::kGoalCheckDisturbance)) << "approaching a cover";
  npc->coverRefs[NpcComponent::kApproachedCover] = {};
  // 600 + 500 = 1100 ms since the enemy was sensed. The cover reference was cleared first, so age
  // is the reason for the refusal.
  world.clock.now += 500;
  EXPECT_FALSE(Check(GOAP::kGoalCheckDisturbance)) << "sensed more than a second ago";
}

}  // namespace
}  // namespace test
