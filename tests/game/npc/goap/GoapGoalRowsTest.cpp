// The goal checks that weigh the NPC against others (retaliation, squad moves, follows,
// uses and support through interactions, despawning, fleeing, engaging on sight, the stimulus
// an NPC investigates) and the
// native preconditions of the guard-ally, call-for-help and defensive-stance rows.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/statics/Service.h"
#include "game/npc/BattleConductor.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/controller/AiControllerComponent.h"
#include "game/npc/goap/GoapAgent.h"
#include "game/npc/goap/GoapArgumentForms.h"
#include "game/npc/goap/GoapCandidate.h"
#include "game/npc/goap/GoapGoalWords.h"
#include "game/npc/goap/GoapKindTables.h"
#include "game/npc/senses/NpcInteractionOffers.h"
#include "game/npc/senses/SenseSystem.h"
#include "game/npc/targeting/NpcTargetingData.h"
#include "tests/game/npc/FakeNavigation.h"
#include "tests/game/npc/NpcWorld.h"
#include "tests/support/MiddlewareSystemFixture.h"

namespace test {
namespace {

using Move = GOAP::MoveRequirement;

/// Offers the interactions a test names, of any object.
class ScriptedOffers final : public NpcInteractionOffers {
 public:
  // Answers by kind alone, whatever the object. A test switches an interaction on by setting
  // offeredKind; at its initial -1 a search for the follow interaction fails.
  bool Find(const zyn::Instance&, int32_t, int32_t kind, NpcInteractionOffer* out) override {
    if (kind != offeredKind) return false;
    out->kind = kind;
    out->userCount = users;
    return true;
  }
  // The user rules, the object test and the ownership test below pass for all input, so in these
  // tests a missing offer is the one refusal that can come from this service.
  bool AllowsUsers(const zyn::Instance&, const NpcInteractionOffer&, uint32_t, const zyn::Instance&) override {
    return true;
  }
  bool AcceptsObject(const NpcComponent&, const zyn::Instance&, int32_t) override { return true; }
  bool IsFreeAndUnowned(const zyn::Instance&) override { return true; }
  int32_t offeredKind = -1;
  uint32_t users = 0;
};

// Calls rows of the goal and action tables directly, with no planner between, for an NPC at the
// origin. The agent reaches the NPC through its owner, so the constructor links controller to NPC
// and agent to controller before a check runs. Tests then shape the NPC, its definition and the
// clock.
class GoapGoalRowsTest : public ::testing::Test {
 protected:
  GoapGoalRowsTest() {
    npc = world.Spawn(10, {0.0f, 0.0f, 0.0f, 0.0f});
    controller.npc = npc;
    agent->SetOwner(&controller);
  }
  bool Check(int32_t kind) { return GOAP::GoalCheckTable[kind].check(*agent, goal); }
  // Writes a definition setting that is addressed by byte offset and not by a named field. T
  // decides how many bytes are written, so it must match the width of the word at that offset;
  // Word<uint32_t> with 0u clears exactly four bytes.
  template <typename T>
  void Word(uint32_t offset, T value) {
    std::memcpy(reinterpret_cast<uint8_t*>(&world.data.Data()) + offset, &value, sizeof value);
  }
  // Lends the fixture's scratch step to the agent for the length of the call, so a precondition
  // can leave child step parameters there for the test to read. The pointer is cleared afterwards
  // because scratch is destroyed before agent. The step and cost outputs are dropped.
  bool Precondition(int32_t kind, const GoapActionParams& wanted) {
    GoapActionParams step{};
    float cost = 0.0f;
    agent->Candidates().scratchStep = &scratch;
    const bool usable = GOAP::ActionKindTable[kind].precondition(*agent, wanted, step, cost);
    agent->Candidates().scratchStep = nullptr;
    return usable;
  }

  // Members are destroyed in reverse order, so the agent and the controller go before the world
  // that spawned the NPC they refer to.
  NpcWorld world;
  NpcComponent* npc = nullptr;
  AiControllerComponent controller;
  std::unique_ptr<GoapAgent> agent = GoapAgent::Create(0.0f);
  GoapActionParams goal{};
  GoapPlanStep scratch;
  ScriptedOffers offers;
  // Declared after offers, so this registration ends while the object it refers to still exists.
  zyn::ScopedService<NpcInteractionOffers> useOffers{NpcInteractionOffersSlot(), offers};
};

// Both attackers stand inside the band of 100 to 500, at 300 and 400, and both hits are within the
// 5 s memory. The steps after the first success spoil one condition at a time for the latest
// attacker.
TEST_F(GoapGoalRowsTest, RetaliationTakesTheLatestLiveAttackerWithinItsMemoryAndBand) {
  zyn::Instance& early = world.SpawnHostile(20, {300.0f, 0.0f, 0.0f, 0.0f});
  zyn::Instance& late = world.SpawnHostile(30, {400.0f, 0.0f, 0.0f, 0.0f});
  Word<float>(kNpcRetaliateMinOffset, 100.0f);
  Word<float>(kNpcRetaliateMaxOffset, 500.0f);
  Word<float>(kNpcRetaliateMemoryOffset, 5.0f);
  EXPECT_FALSE(Check(GOAP::kGoalRetaliate)) << "nobody attacked";
  const uint32_t now = world.clock.now;
  // The last field tells whether the hit was direct: true for the early attacker, false for the
  // late one. The hits are 1000 ms and 500 ms old.
  npc->attackers.attackers[0] = {early.handle, now - 1000, 1.0f, true};
  npc->attackers.attackers[1] = {late.handle, now - 500, 1.0f, false};
  ASSERT_TRUE(Check(GOAP::kGoalRetaliate));
  EXPECT_EQ(GOAP::InstanceGoalOf(goal).subject, late.handle) << "the latest attacker";
  // The early attacker's direct hit would qualify, yet the check refuses. The latest attacker is
  // chosen first and then tested, with no falling back to an older one.
  Word<uint32_t>(kNpcRetaliateFlagsOffset, kNpcRetaliateDirectOnly);
  EXPECT_FALSE(Check(GOAP::kGoalRetaliate)) << "its hit was not direct";
  Word<uint32_t>(kNpcRetaliateFlagsOffset, 0u);
  // The late hit is now 500 + 4600 = 5100 ms old, just past the 5000 ms memory, and the early one
  // is older still at 5600 ms.
  world.clock.now += 4600;
  EXPECT_FALSE(Check(GOAP::kGoalRetaliate)) << "more than 5 s ago";
  // The clock goes back first so that age cannot be the cause of the next refusal. At 600 the late
  // attacker is past the maximum of 500, and the early one at 300 again does not take its place.
  world.clock.now = now;
  late.position = {600.0f, 0.0f, 0.0f, 0.0f};
  world.clock.now += 1;  // a new frame measures the distance again
  EXPECT_FALSE(Check(GOAP::kGoalRetaliate)) << "beyond the band";
}

// The table covers requests that do not wait, so its waits column is false throughout; the waiting
// request is tested after the loop.
TEST_F(GoapGoalRowsTest, ADespawnWaitsForTheNpcToBeDespawnableOnlyWhenItsRequestSaysSo) {
  struct Case {
    const char* what;
    bool requested, boosted, waits, exclusive, valid;
  };
  const Case cases[] = {
      {"no request", false, false, false, false, false},
      {"a request", true, false, false, false, true},
      {"a request during a speed boost", true, true, false, false, false},
      {"a request held by an exclusive use", true, false, false, true, false},
  };
  for (const Case& c : cases) {
    npc->despawnRequested = c.requested;
    npc->commands.speedBoost = c.boosted;
    npc->despawnWaits = c.waits;
    // A count of 1 makes entry 0 live, and kKeepBusy makes that use exclusive. Both are written in
    // each round so that nothing carries over from the case before.
    npc->usedObjects.count = c.exclusive ? 1 : 0;
    npc->usedObjects.entries[0].flags = c.exclusive ? NpcUsedObject::kKeepBusy : 0;
    EXPECT_EQ(Check(GOAP::kGoalDespawn), c.valid) << c.what;
  }
  // The last case leaves an exclusive use behind, which refuses a despawn by itself, so it is
  // cleared before the waiting request is tried.
  npc->usedObjects.count = 0;
  npc->despawnRequested = true;
  npc->commands.speedBoost = false;
  npc->despawnWaits = true;
  // Compared with IsDespawnable and not with a fixed answer, so the test holds whichever way this
  // bare NPC is judged.
  EXPECT_EQ(Check(GOAP::kGoalDespawn), npc->IsDespawnable()) << "a waiting request follows the despawn test";
}

TEST_F(GoapGoalRowsTest, AFleeRunsFromTheForcedFleeTargetFirstAndFacesNothing) {
  ScopedMiddlewareSystem middleware{bfx::SystemParams{}};  // the mover's area questions live in it
  FakeNavigation navigation;
  UseFakeNavigation useNavigation{navigation};
  // A flee needs an NPC that is free to move, and without a mover it is not, as the last check of
  // this test shows.
  npc->locomotion.mover = std::make_unique<FakeMover>();
  zyn::Instance& chaser = world.SpawnHostile(20, {300.0f, 0.0f, 0.0f, 0.0f});
  zyn::Instance& target = world.SpawnHostile(30, {500.0f, 0.0f, 0.0f, 0.0f});
  // The target and the forced flee target are both set and differ, so the handle in the goal shows
  // which of them takes precedence.
  npc->SetTarget(&target, true);
  npc->forcedFleeTarget = chaser.handle;
  ASSERT_TRUE(Check(GOAP::kGoalFlee));
  // This is a view into the goal block and not a copy, so it shows whatever the latest check
  // wrote.
  const Move& move = GOAP::MoveRequirementOf(goal);
  EXPECT_EQ(move.targetInstance, chaser.handle);
  // The move is bound to an instance and not to a point, so the fixed position flag must stay
  // clear.
  EXPECT_FALSE(move.Has(Move::kFixedPosition));
  EXPECT_TRUE(move.Has2(Move::kNoTargetFacing));
  // The zero handle names nobody, which lets the check go on to the rule for boosted NPCs. That
  // rule needs both the speed boost and the definition's flag.
  npc->forcedFleeTarget = {0, 0};
  npc->commands.speedBoost = true;
  world.data.Data().boostFleeFlags = NpcData::kFleesTargetWhenBoosted;
  ASSERT_TRUE(Check(GOAP::kGoalFlee));
  EXPECT_EQ(GOAP::MoveRequirementOf(goal).targetInstance, target.handle) << "boosted: away from its target";
  npc->locomotion.mover.reset();
  EXPECT_FALSE(Check(GOAP::kGoalFlee)) << "not free to move";
}

// The subject must offer the follow interaction before a follow goal is filled. The offer made for
// the follow half stays in place for the support half, which fills the same InteractionGoal form.
TEST_F(GoapGoalRowsTest, FollowAndSupportGoalsGoThroughTheInteractionTheSubjectOffers) {
  zyn::Instance& leader = world.AddInstance(40, {200.0f, 0.0f, 0.0f, 0.0f});
  npc->followHandle = leader.handle;
  EXPECT_FALSE(Check(GOAP::kGoalFollowInstance)) << "no follow interaction offered";
  offers.offeredKind = kNpcFollowInteraction;
  // The NPC's own wish to keep close is carried into the goal, where it is read back as
  // followClose.
  npc->followInstanceClose = true;
  ASSERT_TRUE(Check(GOAP::kGoalFollowInstance));
  const GOAP::InteractionGoal& follow = GOAP::InteractionGoalOf(goal);
  EXPECT_EQ(follow.subject, leader.handle);
  EXPECT_EQ(follow.kind, kNpcFollowInteraction);
  EXPECT_EQ(follow.followClose, 1);
  EXPECT_EQ(follow.index, -1);
  npc->coverCheckArmed = true;
  EXPECT_FALSE(Check(GOAP::kGoalFollowInstance)) << "a cover check in hand";
  // An armed check blocks goals that move the NPC, so it is disarmed before the support goal is
  // tried.
  npc->coverCheckArmed = false;

  npc->supportHandle = leader.handle;
  // One below the limit is refused and the limit itself passes, so the threshold is inclusive.
  npc->supportCount = world.data.Data().interactionCountLimit - 1;
  EXPECT_FALSE(Check(GOAP::kGoalSupportInstance)) << "the support has not reached the limit";
  npc->supportCount = world.data.Data().interactionCountLimit;
  ASSERT_TRUE(Check(GOAP::kGoalSupportInstance));
  EXPECT_EQ(GOAP::InteractionGoalOf(goal).subject, leader.handle);
  EXPECT_EQ(GOAP::InteractionGoalOf(goal).followClose, 1) << "support keeps close";
}

// The enemy at 300 is well within the engage distance of 1000, so distance plays no part in the
// two refusals. They come from the reaction window and then from the definition's flag.
TEST_F(GoapGoalRowsTest, EngagingOnSightNeedsTheReactionWindowAndTheEngageSwitch) {
  zyn::Instance& enemy = world.SpawnHostile(20, {300.0f, 0.0f, 0.0f, 0.0f});
  npc->SetTarget(&enemy, true);
  world.data.Data().engageFlags = NpcData::kEngagesOnSight;
  world.data.Data().engageDistance = 1000.0f;
  // The conductor is reached through Get and is not owned by the fixture, so the test sets the
  // alarm time itself and does not rely on what it holds.
  BattleConductor::Get().alarmUntil = 0;
  npc->sighting.reactionWindowUntil = 0;
  EXPECT_FALSE(Check(GOAP::kGoalEngageSighted)) << "outside the reaction window";
  // The window is an end time on the world clock, so this one stays open for the next 500 ms.
  npc->sighting.reactionWindowUntil = world.clock.now + 500;
  ASSERT_TRUE(Check(GOAP::kGoalEngageSighted));
  EXPECT_EQ(GOAP::InstanceGoalOf(goal).subject, enemy.handle);
  world.data.Data().engageFlags = 0;
  EXPECT_FALSE(Check(GOAP::kGoalEngageSighted)) << "the definition engages nobody on sight";
}

// Each of the three rows is first refused for a single missing condition and then passes once that
// condition is met. The threat at 600 serves as guarded threat, call subject and suppressor in
// turn.
TEST_F(GoapGoalRowsTest, TheGuardCallForHelpAndStanceRowsTestWhatTheirActionsNeed) {
  zyn::Instance& threat = world.SpawnHostile(20, {600.0f, 0.0f, 0.0f, 0.0f});
  GoapActionParams wanted{};
  // A view into wanted, so the threat set further down reaches the precondition without being
  // copied back.
  auto& guard = GOAP::GuardArgumentsOf(wanted);
  guard.guardPosition = {100.0f, 50.0f, 0.0f, 0.0f};
  EXPECT_FALSE(Precondition(GOAP::kActionGuardAlly, wanted)) << "no threat named";
  guard.threat = threat.handle;
  ASSERT_TRUE(Precondition(GOAP::kActionGuardAlly, wanted));
  // The precondition stored the walk as the first child of the lent scratch step. Its target is
  // the guard point and not the threat: y is 50, while the threat stands at y 0.
  const Move& walk = GOAP::MoveRequirementOf(scratch.childParams[0]);
  EXPECT_FLOAT_EQ(walk.position.y, 50.0f) << "the walk goes to the guard point";
  EXPECT_TRUE(walk.Has(Move::kFixedPosition));
  EXPECT_FALSE(walk.Has(Move::kCheckDirectPath));
  EXPECT_FLOAT_EQ(walk.maxDistance, 50.0f);
  EXPECT_TRUE(walk.Has2(Move::kRun));
  EXPECT_FALSE(walk.Has2(Move::kSightAtEnd));

  GoapActionParams help{};
  GOAP::FillInstanceGoal(help, threat.handle, {0, 0});
  // An alarm that ends exactly now still counts as running. The row passes one tick later, so the
  // comparison with the clock is strict.
  BattleConductor::Get().alarmUntil = world.clock.now;
  EXPECT_FALSE(Precondition(GOAP::kActionCallForHelp, help)) << "the alarm is not over";
  world.clock.now += 1;
  EXPECT_TRUE(Precondition(GOAP::kActionCallForHelp, help));

  world.data.Data().stanceRequestId = 700;
  world.data.Data().stanceMinDistance = 500.0f;
  // Naming a suppressor is not enough; the suppressed flag must be set as well.
  npc->suppressorHandle = threat.handle;
  EXPECT_FALSE(Precondition(GOAP::kActionDefensiveStance, help)) << "not suppressed";
  npc->suppressed = true;
  EXPECT_TRUE(Precondition(GOAP::kActionDefensiveStance, help)) << "600 from its suppressor";
  // The distance works as a minimum: with the suppressor 600 away, 500 allows the stance and 700
  // refuses it.
  world.data.Data().stanceMinDistance = 700.0f;
  EXPECT_FALSE(Precondition(GOAP::kActionDefensiveStance, help)) << "nearer than the stance's distance";
  // An id of 0 means the definition has no stance. The minimum distance goes to 0 with it, so
  // distance cannot be what refuses.
  world.data.Data().stanceRequestId = 0;
  world.data.Data().stanceMinDistance = 0.0f;
  EXPECT_FALSE(Precondition(GOAP::kActionDefensiveStance, help)) << "no stance to take";
}

/// Heard stimuli in the NPC's sense memory, ranked on a navigation where every point is
/// navigable; the NPC reacts to kinds 2 and 3.
class StimulusRankingTest : public ::testing::Test {
 protected:
  StimulusRankingTest() {
    npc = world.Spawn(10, {0.0f, 0.0f, 0.0f, 0.0f});
    // Each point is its own nearest navigable point, so a chosen stimulus keeps the exact position
    // at which it was heard.
    navigation.nearestNavigable = [](const zyn::Vector3& p) { return p; };
    std::memcpy(reinterpret_cast<uint8_t*>(&world.data.Data()) + kNpcInvestigationRadiusOffset, &kRadius, sizeof kRadius);
  }
  // Puts the stimulus on the x axis, which makes x its distance from the NPC at the origin. A
  // failed assertion here ends just this helper, and the calling test runs on.
  void Hear(int16_t kind, float x) {
    const zyn::Vector3 at = {x, 0.0f, 0.0f, 0.0f};
    ASSERT_NE(npc->senses.Sense(nullptr, SenSys::kSenseHeard, 10.0f, &at, 0, false, false, kind), nullptr);
  }
  static constexpr float kRadius = 1000.0f;

  // The middleware comes first so that it is constructed before the navigation and the world, and
  // destroyed after them.
  ScopedMiddlewareSystem middleware{bfx::SystemParams{}};
  FakeNavigation navigation;
  UseFakeNavigation useNavigation{navigation};
  NpcWorld world{std::string(kSentryLines) + "npc-reactions 3\n"};
  NpcComponent* npc = nullptr;
  AiControllerComponent controller;
  std::unique_ptr<GoapAgent> agent = GoapAgent::Create(0.0f);
};

// The rows fix the order 2, then 3, then 5, then 4, with distance deciding between stimuli of the
// same kind. Kind 5 at 600 beats kind 4 at 300 whichever was heard first, so the order of hearing
// does not matter.
TEST_F(StimulusRankingTest, KindTwoComesFirstThenReactedKindsThenKindFiveNearerFirst) {
  struct Heard {
    int16_t kind;
    float x;
  };
  struct Case {
    const char* what;
    std::vector<Heard> heard;
    int32_t winner;  ///< 0: none
    float winnerX;
  };
  // The radius of 1000 bounds unreacted kinds: kind 4 at 1200 is dropped. A reacted kind is
  // exempt, so kind 3 at 1500 is still chosen.
  const Case cases[] = {
      {"an unreacted kind alone", {{4, 300.0f}}, 4, 300.0f},
      {"a reacted kind beats a nearer unreacted one", {{4, 300.0f}, {3, 800.0f}}, 3, 800.0f},
      {"kind 2 beats a nearer reacted kind", {{3, 300.0f}, {2, 900.0f}}, 2, 900.0f},
      {"the nearer of two kind 2", {{2, 500.0f}, {2, 300.0f}}, 2, 300.0f},
      {"an unreacted kind beyond the radius", {{4, 1200.0f}}, 0, 0.0f},
      {"a reacted kind beyond the radius", {{3, 1500.0f}}, 3, 1500.0f},
      {"a farther kind 5 replaces another unreacted kind", {{4, 300.0f}, {5, 600.0f}}, 5, 600.0f},
      {"a nearer unreacted kind does not replace kind 5", {{5, 600.0f}, {4, 300.0f}}, 5, 600.0f},
      {"kind 0 is no stimulus", {{0, 300.0f}}, 0, 0.0f},
  };
  for (const Case& c : cases) {
    // Stimuli of the previous row would otherwise compete with those of this one.
    npc->senses.ForgetAll();
    for (const Heard& h : c.heard) Hear(h.kind, h.x);
    NpcStimulusChoice choice;
    ASSERT_EQ(npc->PickStimulusToInvestigate(&choice), c.winner != 0) << c.what;
    if (c.winner == 0) continue;
    EXPECT_EQ(choice.kind, c.winner) << c.what;
    EXPECT_FLOAT_EQ(choice.point.x, c.winnerX) << c.what;
    // Kind 5 outranks kind 4 but is still not a reacted kind, so the flag must be false for it.
    EXPECT_EQ(choice.reacted, c.winner == 2 || c.winner == 3) << c.what;
  }
}

// Each part hears kind 4 at 300, which would be chosen if nothing stood against it, and then
// changes one thing. The memory is emptied between parts so that entry 0 is the stimulus just
// heard.
TEST_F(StimulusRankingTest, InvestigatedFutureAndAllyCoveredStimuliAreSkipped) {
  Hear(4, 300.0f);
  npc->senses.EntryAt(0).entryFlags |= SenSys::SenseMemoryEntry::kInvestigated;
  NpcStimulusChoice choice;
  EXPECT_FALSE(npc->PickStimulusToInvestigate(&choice)) << "already investigated";
  npc->senses.ForgetAll();
  Hear(4, 300.0f);
  npc->senses.EntryAt(0).firstTime = world.clock.now + 500;
  EXPECT_FALSE(npc->PickStimulusToInvestigate(&choice)) << "not begun yet";
  npc->senses.ForgetAll();
  Hear(4, 300.0f);
  NpcComponent* ally = world.Spawn(20, {0.0f, 500.0f, 0.0f, 0.0f});
  ally->investigating = true;
  // The distance that matters is from the ally's investigated point to the stimulus, not from the
  // ally itself: 350 - 300 = 50 covers it, while 600 - 300 = 300 below does not.
  ally->storedPointB = {350.0f, 0.0f, 0.0f, 0.0f};
  EXPECT_FALSE(npc->PickStimulusToInvestigate(&choice)) << "an ally investigates 50 away";
  ally->storedPointB = {600.0f, 0.0f, 0.0f, 0.0f};
  EXPECT_TRUE(npc->PickStimulusToInvestigate(&choice)) << "the ally looks 300 away";
}

TEST_F(StimulusRankingTest, TheInvestigationGoalFillsTheStimulusItChose) {
  // The ranking tests ask the NPC directly, so the fixture leaves this link out. A goal check
  // reaches the NPC through the agent's owner and needs it.
  controller.npc = npc;
  agent->SetOwner(&controller);
  uint8_t* words = reinterpret_cast<uint8_t*>(&world.data.Data());
  const uint32_t investigates = kNpcInvestigates;
  words[kNpcInvestigationSlotOffset] = 0xFF;  // no conductor slot asked
  words[kNpcReactedInvestigationSlotOffset] = 0xFF;
  Hear(4, 300.0f);
  // The last investigation ended 10000 - 8000 = 2000 ms ago, which is inside the 5000 ms during
  // which the animation is held back.
  world.clock.now = 10000;
  npc->lastInvestigationEnd = 8000;
  GoapActionParams goal{};
  EXPECT_FALSE(GOAP::GoalCheckTable[GOAP::kGoalInvestigate].check(*agent, goal)) << "the definition investigates nothing";
  std::memcpy(words + kNpcInvestigationFlagsOffset, &investigates, sizeof investigates);
  ASSERT_TRUE(GOAP::GoalCheckTable[GOAP::kGoalInvestigate].check(*agent, goal));
  // Refers into goal, so the expectations after the second check read the new result through the
  // same name.
  const GOAP::StimulusGoal& stimulus = GOAP::StimulusGoalOf(goal);
  EXPECT_FLOAT_EQ(stimulus.position.x, 300.0f);
  EXPECT_EQ(stimulus.stimulusType, 4);
  EXPECT_EQ(stimulus.lowAlert, 1) << "an unreacted kind";
  EXPECT_EQ(stimulus.playAnimation, 0) << "its last investigation ended less than 5 s ago";
  EXPECT_EQ(stimulus.unbounded, 0);
  // The clock reaches 16000, 8000 ms after the last investigation, so the animation may play
  // again. Kind 4 is still remembered, and the reacted kind 3 wins over it, which also ends the
  // low alert.
  world.clock.now += 6000;
  Hear(3, 200.0f);
  ASSERT_TRUE(GOAP::GoalCheckTable[GOAP::kGoalInvestigate].check(*agent, goal));
  EXPECT_EQ(stimulus.stimulusType, 3);
  EXPECT_EQ(stimulus.lowAlert, 0);
  EXPECT_EQ(stimulus.playAnimation, 1);
  zyn::Instance& enemy = world.SpawnHostile(30, {900.0f, 0.0f, 0.0f, 0.0f});
  npc->SetTarget(&enemy, true);
  EXPECT_FALSE(GOAP::GoalCheckTable[GOAP::kGoalInvestigate].check(*agent, goal)) << "a hostile target comes first";
}

TEST_F(StimulusRankingTest, AKnownHostileStandsInForAnUnreactedOrMissingStimulus) {
  controller.npc = npc;
  agent->SetOwner(&controller);
  uint8_t* words = reinterpret_cast<uint8_t*>(&world.data.Data());
  // The first flag allows investigating at all, and the second lets a known hostile stand in for a
  // stimulus.
  const uint32_t flags = kNpcInvestigates | kNpcInvestigatesKnownHostile;
  std::memcpy(words + kNpcInvestigationFlagsOffset, &flags, sizeof flags);
  words[kNpcInvestigationSlotOffset] = 0xFF;
  words[kNpcReactedInvestigationSlotOffset] = 0xFF;
  GoapActionParams goal{};
  EXPECT_FALSE(GOAP::GoalCheckTable[GOAP::kGoalInvestigate].check(*agent, goal)) << "nothing heard, nothing known";
  zyn::Instance& enemy = world.SpawnHostile(30, {700.0f, 0.0f, 0.0f, 0.0f});
  // The enemy is set as known hostile and not as target, because a hostile target makes the
  // investigate goal refuse.
  npc->knownHostile = enemy.handle;
  world.clock.now = 4000;
  ASSERT_TRUE(GOAP::GoalCheckTable[GOAP::kGoalInvestigate].check(*agent, goal)) << "the known hostile alone";
  const GOAP::StimulusGoal& stimulus = GOAP::StimulusGoalOf(goal);
  EXPECT_EQ(stimulus.stimulusType, 4);
  EXPECT_FLOAT_EQ(stimulus.position.x, 700.0f);
  EXPECT_EQ(stimulus.stimulusTime, 4000u) << "stamped now";
  EXPECT_EQ(stimulus.subject, enemy.handle);
  EXPECT_EQ(stimulus.unbounded, 1);
  EXPECT_EQ(stimulus.playAnimation, 0);
  // Kind 5 is the best of the unreacted kinds and, at 300, nearer than the hostile at 700, yet the
  // hostile still replaces it.
  Hear(5, 300.0f);
  ASSERT_TRUE(GOAP::GoalCheckTable[GOAP::kGoalInvestigate].check(*agent, goal));
  EXPECT_EQ(stimulus.stimulusType, 4) << "it replaces an unreacted stimulus";
  Hear(3, 200.0f);
  ASSERT_TRUE(GOAP::GoalCheckTable[GOAP::kGoalInvestigate].check(*agent, goal));
  EXPECT_EQ(stimulus.stimulusType, 3) << "a reacted stimulus stays";
  EXPECT_EQ(stimulus.unbounded, 0);
  // The clock stands at just 4000, so an NPC that has never investigated is not held to the 5 s
  // wait.
  EXPECT_EQ(stimulus.playAnimation, 1) << "it never investigated before";
}

}  // namespace
}  // namespace test
