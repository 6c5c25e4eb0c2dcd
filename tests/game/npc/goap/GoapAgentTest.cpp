// The world-state values, the agent's memory of facts, its choice among candidate plans and
// its small look-ups.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "game/npc/goap/GoapAgent.h"
#include "game/npc/goap/WorldState.h"

namespace {

// These codes fill kKeyTypeCodes. The 9 at key 2 matches none of the three, so Set leaves that key
// alone and each comparison on it fails.
constexpr int32_t kTruthKey = 0;
constexpr int32_t kIntegerKey = 1;
constexpr int32_t kFloatKey = 2;

// The three helpers each write one member of the value, so a test must pick the helper that fits
// the type of the key it goes with.
GoapValue TruthValue(bool value) {
  GoapValue v;
  v.truth = value ? 1 : 0;
  return v;
}
GoapValue IntegerValue(int32_t value) {
  GoapValue v;
  v.integer = value;
  return v;
}
GoapValue FloatValue(float value) {
  GoapValue v;
  v.number = value;
  return v;
}

// Keys 0 integer, 1 float, 2 an unknown type code, 3.. truth values from bool base 3.
const int32_t kKeyTypeCodes[] = {kIntegerKey, kFloatKey, 9, kTruthKey, kTruthKey, kTruthKey, kTruthKey, kTruthKey};
// With 3 as the bool base and 8 as the key count, key 6 is bit 3 of the truth word and key 8 is
// the first one outside.
const GoapKeyTypes kSampleKeys{3, 8, kKeyTypeCodes};

TEST(WorldStateTest, SetStoresByTypeAndIgnoresUnknownTypesAndKeysOutsideTheDefinition) {
  WorldState state;
  WorldState::Set(state, kSampleKeys, 0, IntegerValue(-4));
  WorldState::Set(state, kSampleKeys, 1, FloatValue(2.5f));
  WorldState::Set(state, kSampleKeys, 2, IntegerValue(99));
  WorldState::Set(state, kSampleKeys, 6, TruthValue(true));  // bool base + 3
  EXPECT_EQ(state.cells[0].integer, -4);
  EXPECT_FLOAT_EQ(state.cells[1].number, 2.5f);
  EXPECT_EQ(state.cells[2].word, 0u);
  EXPECT_EQ(state.truths, 1u << 3);
  // Storing false has to clear the bit that the true value set, not merely skip setting it.
  WorldState::Set(state, kSampleKeys, 6, TruthValue(false));
  EXPECT_EQ(state.truths, 0u);

  const WorldState before = state;
  // Key 40 would be bit 40 - 3 = 37, beyond a 32-bit word, so the range check must come before the
  // shift.
  for (int32_t key : {-1, 8, 40}) WorldState::Set(state, kSampleKeys, key, TruthValue(true));
  EXPECT_EQ(state.truths, before.truths);
  // The truth word alone would not show a stray write into a cell, so the whole object is
  // compared.
  EXPECT_EQ(memcmp(&state, &before, sizeof state), 0);
}

TEST(WorldStateTest, WithoutATypeArrayEveryKeyIsATruthValue) {
  // A base of 0 makes the key equal to the bit number, so key 31 reaches the top bit of the 32-bit
  // truth word.
  const GoapKeyTypes keys{0, GoapKeyTypes::kMaxKeys, nullptr};
  WorldState state;
  WorldState::Set(state, keys, 31, TruthValue(true));
  EXPECT_EQ(state.truths, 1u << 31);
  EXPECT_TRUE(WorldState::Holds(state, keys, GoapCondition{31, TruthValue(true)}));
  // Key 5 was never set: a truth key that nobody wrote holds as false.
  EXPECT_TRUE(WorldState::Holds(state, keys, GoapCondition{5, TruthValue(false)}));
}

struct EqualsCase {
  int32_t key;
  GoapValue a;
  GoapValue b;
  bool equal;
};

TEST(WorldStateTest, ValueEqualsComparesByTheKeysType) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The float rows rule out a comparison of raw words: 0.0 and -0.0 differ in their bits yet are
  // equal, while a NaN has the same bits as itself yet is not. Key 2 and key -1 are unequal even
  // for identical values.
  const EqualsCase cases[] = {
      {0, IntegerValue(7), IntegerValue(7), true},   {0, IntegerValue(7), IntegerValue(8), false}, {1, FloatValue(1.0f), FloatValue(1.0f), true},
      {1, FloatValue(0.0f), FloatValue(-0.0f), true}, {1, FloatValue(nan), FloatValue(nan), false}, {2, IntegerValue(1), IntegerValue(1), false},
      {4, TruthValue(true), TruthValue(true), true}, {4, TruthValue(true), TruthValue(false), false}, {-1, IntegerValue(0), IntegerValue(0), false},
  };
  for (const EqualsCase& c : cases) {
    EXPECT_EQ(WorldState::ValueEquals(kSampleKeys, c.key, c.a, c.b), c.equal) << "key " << c.key << " words " << c.a.word << " " << c.b.word;
  }
}

TEST(WorldStateTest, HoldsReadsTheBitOfTruthKeysAndTheCellOfOthers) {
  WorldState state;
  WorldState::Set(state, kSampleKeys, 0, IntegerValue(3));
  WorldState::Set(state, kSampleKeys, 4, TruthValue(true));
  EXPECT_TRUE(WorldState::Holds(state, kSampleKeys, GoapCondition{0, IntegerValue(3)}));
  EXPECT_FALSE(WorldState::Holds(state, kSampleKeys, GoapCondition{0, IntegerValue(2)}));
  EXPECT_TRUE(WorldState::Holds(state, kSampleKeys, GoapCondition{4, TruthValue(true)}));
  EXPECT_FALSE(WorldState::Holds(state, kSampleKeys, GoapCondition{5, TruthValue(true)}));
  EXPECT_TRUE(WorldState::Holds(state, kSampleKeys, GoapCondition{5, TruthValue(false)}));
  // Cell 2 is still zero and so is the wanted value, yet the condition fails, because an unknown
  // type is refused before the cell could matter.
  EXPECT_FALSE(WorldState::Holds(state, kSampleKeys, GoapCondition{2, IntegerValue(0)}));   // unknown type
  // Unlike the unset key 5 above, a key outside the definition does not count as false; no
  // condition on it can hold here.
  EXPECT_FALSE(WorldState::Holds(state, kSampleKeys, GoapCondition{20, TruthValue(false)}));  // outside
}

// Action rows: 0 and 1 take the integer key 0 as their effect, 2 has no effect; row 1 is
// native class 4 and always penalised.
const GoapCondition kSampleEffect{0, IntegerValue(0)};
// Row 0 counts all three entries and row 1 the first two. The entry with kGoapNoKey names no fact
// and adds no charge when candidates are compared.
const GoapCondition kSamplePreconditions[] = {{4, TruthValue(true)}, {0, IntegerValue(2)}, {kGoapNoKey, IntegerValue(0)}};
const GoapActionRow kSampleRows[] = {
    {&kSampleEffect, 3, kSamplePreconditions, -1, nullptr, 0},
    {&kSampleEffect, 2, kSamplePreconditions, 4, nullptr, 1},
    {nullptr, 0, nullptr, 4, nullptr, 0},
};
const GoapAgentDefinition kSampleDefinition{kSampleKeys, 3, kSampleRows};

class GoapAgentTest : public ::testing::Test {
 protected:
  // The agent's member initialiser has run before this body. The definition has static storage, so
  // it outlives each test's agent.
  GoapAgentTest() { agent->SetDefinition(0, &kSampleDefinition); }

  // Two results differ in target, in value or in both. Passing sizeof(zyn::InstanceHandle) as the
  // length makes the target the identifying part of a fact.
  static GoapActionParams Params(uint32_t targetSlot, int32_t value) {
    GoapActionParams params;
    params.target = zyn::InstanceHandle{targetSlot, 1};
    params.value = IntegerValue(value);
    return params;
  }

  // The agent takes the time as an argument, so tests move it by adding to this constant.
  static constexpr uint32_t kNow = 10000;
  std::unique_ptr<GoapAgent> agent = GoapAgent::Create(0.5f);
};

TEST_F(GoapAgentTest, CreateStartsEmpty) {
  // The fixture's agent already has a definition, so the empty state needs an agent of its own.
  auto fresh = GoapAgent::Create(0.75f);
  EXPECT_EQ(fresh->DefinitionIndex(), -1);
  EXPECT_EQ(fresh->Definition(), nullptr);
  EXPECT_EQ(fresh->Plan(), nullptr);
  EXPECT_EQ(fresh->Owner(), nullptr);
  EXPECT_EQ(fresh->CurrentParams(), nullptr);
  EXPECT_FLOAT_EQ(fresh->CommitTime(), 0.0f);
  EXPECT_FLOAT_EQ(fresh->CreationValue(), 0.75f);
  EXPECT_EQ(fresh->FactCount(), 0);
  EXPECT_EQ(fresh->CandidateCount(), 0u);
  EXPECT_EQ(fresh->ChooseCandidate(), -1);
  // With no definition set, the look-ups must answer "not found" instead of reading rows through
  // the null pointer.
  EXPECT_EQ(fresh->FindSettings(0), nullptr);
  EXPECT_EQ(fresh->FindActionRowByClass(4), -1);
}

TEST_F(GoapAgentTest, RememberingAKnownFactOnlyEverLengthensIt) {
  const uint8_t length = sizeof(zyn::InstanceHandle);
  agent->Remember(kNow, 2.0f, 0, Params(5, 0), length);
  agent->Remember(kNow, 1.0f, 0, Params(5, 0), length);  // shorter: unchanged
  ASSERT_EQ(agent->FactCount(), 1);
  EXPECT_EQ(agent->FactAt(0).expiryMs, kNow + 2000);
  // 10500 + 3250 = 13750 is later than the stored 12000, so it replaces it; the shorter call above
  // gave 11000 and did not.
  agent->Remember(kNow + 500, 3.25f, 0, Params(5, 0), length);
  EXPECT_EQ(agent->FactAt(0).expiryMs, kNow + 500 + 3250);
  agent->Remember(kNow, 1.0f, 0, Params(6, 0), length);  // another target: another fact
  agent->Remember(kNow, 1.0f, 1, Params(5, 0), length);  // another key: another fact
  EXPECT_EQ(agent->FactCount(), 3);
}

TEST_F(GoapAgentTest, RememberingAnExpiredFactAgainRenewsIt) {
  agent->Remember(kNow, 1.0f, 0, Params(5, 0), 0);
  // No recall ran in between, so the entry that ended at 11000 is still stored. It is reused,
  // giving 15000 + 1000 = 16000, and no second entry appears.
  agent->Remember(kNow + 5000, 1.0f, 0, Params(5, 0), 0);  // expired 4 s ago, not yet dropped
  ASSERT_EQ(agent->FactCount(), 1);
  EXPECT_EQ(agent->FactAt(0).expiryMs, kNow + 6000);
}

TEST_F(GoapAgentTest, AFullMemoryReplacesTheFirstOfTheFactsThatExpireFirst) {
  // Entries 1 and 2 tie for the earliest expiry at 10300, which shows that the lower index goes.
  // None has expired at kNow, so a full memory gives up a fact that is still valid.
  const float seconds[] = {0.5f, 0.3f, 0.3f, 0.9f, 1.0f, 1.1f, 1.2f, 1.3f};
  for (int32_t i = 0; i < 8; ++i) agent->Remember(kNow, seconds[i], i, Params(1, 0), 0);
  // The length of 4 differs from the stored 0, so this does not renew entry 2, and key 2 is then
  // held twice.
  agent->Remember(kNow, 4.0f, 2, Params(9, 0), 4);  // same key as fact 2, but a new fact
  ASSERT_EQ(agent->FactCount(), 8);
  EXPECT_EQ(agent->FactAt(1).key, 2);
  EXPECT_EQ(agent->FactAt(1).length, 4);
  EXPECT_EQ(agent->FactAt(1).expiryMs, kNow + 4000);
  EXPECT_EQ(agent->FactAt(2).expiryMs, kNow + 300);
}

TEST_F(GoapAgentTest, IdentifyingBytesBeyondTheRecordAreNotCompared) {
  // The length is cut to the record's size before it is stored. The repeated call must be cut the
  // same way before matching, or 255 would never equal the stored length and a duplicate would
  // appear.
  agent->Remember(kNow, 1.0f, 0, Params(5, 0), 255);
  ASSERT_EQ(agent->FactCount(), 1);
  EXPECT_EQ(agent->FactAt(0).length, sizeof(GoapActionParams));
  agent->Remember(kNow, 2.0f, 0, Params(5, 0), 255);
  EXPECT_EQ(agent->FactCount(), 1);
  EXPECT_EQ(agent->FactAt(0).expiryMs, kNow + 2000);
}

// The key doubles as the action row whose effect says which value type to compare. Row 2 has no
// effect, so its fact answers 0 although it lasts until 19000.
TEST_F(GoapAgentTest, RecallMatchesTheKeyAndValueAndDropsExpiredFacts) {
  const uint8_t length = sizeof(zyn::InstanceHandle);
  agent->Remember(kNow, 1.0f, 0, Params(5, 2), length);
  agent->Remember(kNow, 3.0f, 1, Params(5, 2), 0);
  agent->Remember(kNow, 9.0f, 2, Params(5, 2), 0);
  EXPECT_EQ(agent->RecallRemaining(kNow + 200, 0, Params(5, 2), true), 800u);
  EXPECT_EQ(agent->RecallRemaining(kNow + 200, 0, Params(6, 2), true), 0u);   // another target
  // The target is the same here, but a fact stored with identifying bytes is not found by a recall
  // that leaves them out.
  EXPECT_EQ(agent->RecallRemaining(kNow + 200, 0, Params(5, 2), false), 0u);  // bytes not compared
  EXPECT_EQ(agent->RecallRemaining(kNow + 200, 1, Params(7, 2), false), 2800u);  // length 0: any data
  EXPECT_EQ(agent->RecallRemaining(kNow + 200, 1, Params(7, 3), false), 0u);     // another value
  EXPECT_EQ(agent->RecallRemaining(kNow + 200, 2, Params(5, 2), false), 0u);     // no effect key

  // At 11000 the fact is exactly at its expiry, and that already counts as expired. Removal moves
  // the last fact into the gap, so an index held across a recall may name another fact.
  EXPECT_EQ(agent->RecallRemaining(kNow + 1000, 0, Params(5, 2), true), 0u);  // expired: dropped
  EXPECT_EQ(agent->FactCount(), 2);
  EXPECT_EQ(agent->FactAt(0).key, 2);  // the last fact took its place
  agent->Forget(2);
  agent->Forget(7);  // absent: nothing
  ASSERT_EQ(agent->FactCount(), 1);
  EXPECT_EQ(agent->FactAt(0).key, 1);
}

TEST_F(GoapAgentTest, AFactForeverIsKeptForHalfTheClocksRange) {
  // Infinity has no integer value to convert to, so the lifetime must be capped first. Half of the
  // 32-bit range is about 2147 million ms, well above the bound even after a million ms have
  // passed.
  agent->Remember(kNow, std::numeric_limits<float>::infinity(), 1, Params(5, 2), 0);
  EXPECT_GT(agent->RecallRemaining(kNow + 1000000, 1, Params(5, 2), false), 1000000000u);
}

// Slots 0 and 1 of each step carry the values that kSamplePreconditions asks for, in the same
// order, so whether a precondition is met depends on the state alone.
GoapCandidate CandidateOf(float cost, bool ownState, std::initializer_list<int32_t> actionTypes) {
  GoapCandidate candidate;
  candidate.cost = cost;
  candidate.flags = ownState ? GoapCandidate::kOwnState : 0;
  for (int32_t type : actionTypes) {
    GoapPlanStep& step = candidate.steps[candidate.stepCount++];
    step.actionType = type;
    step.childParams[0].value = TruthValue(true);
    step.childParams[1].value = IntegerValue(2);
  }
  return candidate;
}

TEST_F(GoapAgentTest, TheChoiceChargesEveryUnmetPreconditionOfEveryStep) {
  // This is a reference to the agent's own list, so later edits to entries, flags and count take
  // effect without being handed back.
  GoapCandidates& candidates = agent->Candidates();
  candidates.entries[0] = CandidateOf(1.0f, false, {0});
  candidates.entries[1] = CandidateOf(0.99f, false, {0});
  candidates.count = 2;
  // The agent's state meets both preconditions of row 0; the second candidate's own
  // predicted state meets neither: 0.99 + 2 x 0.025 = 1.04.
  WorldState::Set(agent->State(), kSampleKeys, 4, TruthValue(true));
  WorldState::Set(agent->State(), kSampleKeys, 0, IntegerValue(2));
  candidates.entries[1].flags = GoapCandidate::kOwnState;
  EXPECT_EQ(agent->ChooseCandidate(), 0);
  // Without kOwnState the agent's state is used, both preconditions are met, and 0.99 beats 1.0.
  candidates.entries[1].flags = 0;
  EXPECT_EQ(agent->ChooseCandidate(), 1);

  // An always-penalised row pays for every precondition, met or not; equal costs keep the first.
  candidates.entries[2] = CandidateOf(0.95f, false, {1});
  candidates.entries[3] = CandidateOf(0.99f, false, {});
  candidates.count = 4;
  // The costs are now 1.00, 0.99, 0.95 + 2 x 0.025 = 1.00 and 0.99. Candidate 3 has no steps and
  // pays no charge; it ties with candidate 1, which comes first.
  EXPECT_EQ(agent->ChooseCandidate(), 1);
  candidates.entries[3].cost = 0.98f;
  EXPECT_EQ(agent->ChooseCandidate(), 3);
}

TEST_F(GoapAgentTest, RemoveCandidateMovesTheLastIntoItsPlace) {
  GoapCandidates& candidates = agent->Candidates();
  for (uint8_t i = 0; i < 3; ++i) candidates.entries[i] = CandidateOf(static_cast<float>(i), false, {});
  candidates.count = 3;
  agent->RemoveCandidate(0);
  ASSERT_EQ(agent->CandidateCount(), 2u);
  // The former entry 2 now sits at index 0, so removal does not keep the order and a loop that
  // removes must look at the same index again.
  EXPECT_FLOAT_EQ(candidates.entries[0].cost, 2.0f);
  agent->RemoveCandidate(1);  // the last: nothing to move
  EXPECT_EQ(agent->CandidateCount(), 1u);
  EXPECT_FLOAT_EQ(candidates.entries[0].cost, 2.0f);
  agent->RemoveCandidate(5);  // beyond the count: nothing
  EXPECT_EQ(agent->CandidateCount(), 1u);
}

TEST_F(GoapAgentTest, GoalAndActionMasksIgnoreIndicesBeyondThem) {
  agent->SetGoalEnabled(31, false);
  agent->SetActionEnabled(100, false);
  agent->SetGoalEnabled(32, false);
  agent->SetActionEnabled(128, false);
  agent->SetActionEnabled(-1, false);
  EXPECT_FALSE(agent->IsGoalEnabled(31));
  EXPECT_TRUE(agent->IsGoalEnabled(30));
  EXPECT_FALSE(agent->IsActionEnabled(100));
  EXPECT_TRUE(agent->IsActionEnabled(101));
  // An index past the mask, 32 for goals or 128 for actions, reads as enabled, since a request to
  // disable it is dropped.
  EXPECT_TRUE(agent->IsGoalEnabled(32));
  EXPECT_TRUE(agent->IsActionEnabled(128));
  agent->SetActionEnabled(100, true);
  EXPECT_TRUE(agent->IsActionEnabled(100));
}

TEST_F(GoapAgentTest, LookUpsOverTheDefinition) {
  // Rows 1 and 2 both have class 4, and the first match is returned. The next look-up shows that
  // -1 is compared like any other class and finds row 0.
  EXPECT_EQ(agent->FindActionRowByClass(4), 1);
  EXPECT_EQ(agent->FindActionRowByClass(-1), 0);
  EXPECT_EQ(agent->FindActionRowByClass(7), -1);

  GoapPlanStep step;
  agent->FillPreconditionSlots(1, step);
  EXPECT_EQ(step.childParams[0].key, 4);
  EXPECT_EQ(step.childParams[0].value.truth, 1);
  EXPECT_EQ(step.childParams[1].key, 0);
  EXPECT_EQ(step.childParams[1].value.integer, 2);
  // Row 1 has two preconditions, so the slots after them must be marked as naming nothing.
  EXPECT_EQ(step.childParams[2].key, kGoapNoKey);
  EXPECT_EQ(step.childParams[3].key, kGoapNoKey);
  // The step still holds keys from the call above, so this shows that an unknown row clears old
  // slots and does not just return.
  agent->FillPreconditionSlots(99, step);  // no such row: every slot names nothing
  EXPECT_EQ(step.childParams[0].key, kGoapNoKey);
}

}  // namespace
