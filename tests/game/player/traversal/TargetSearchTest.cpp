// The order of the traversal target search: the entry-647 gate, authority, the rule filters,
// height and score selection, the clearance test and its sweep, the second selection that
// publishes the predicted markup, and the fallback to free motion.

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cstddef>
#include <limits>
#include <set>

#include "game/player/markup/MarkupLink.h"
#include "game/player/statecontrol/StateControlRunCounters.h"
#include "game/player/traversal/search/TraversalSearch.h"
#include "tests/game/player/traversal/PredictionRequestWriter.h"
#include "tests/game/player/traversal/TraversalRig.h"

namespace target_search_test {

using test_traversal::ConditionSpec;
using test_traversal::RequestSpec;
using test_traversal::RuleSetSpec;
using test_traversal::RuleSpec;
using test_traversal::WrittenRequest;
using zyn::Contact;
using zyn::TraversalSearch::SelectBest;
using zyn::Vector3;

// A condition that always holds: the candidate is reached within 1000 frames.
ConditionSpec Always(std::vector<uint32_t> bits = {}) { return {13, 0, 0, 1000.0f, std::move(bits)}; }

// The point lies on the z axis, so contacts made here differ only in markup, height and reach
// time. Tests that need a direction overwrite the point afterwards.
Contact At(zyn::Markup* m, float z, float time) {
  Contact c;
  c.markup = m;
  c.point = {0.0f, 0.0f, z, 0.0f};
  c.time = time;
  return c;
}

// GoogleTest builds a new fixture for each test, so the scripted host's recorded gatherings,
// applied targets and free motions start afresh. The run counters are not part of the fixture and
// keep their values between tests, so tests compare them by difference.
class TargetSearch : public ::testing::Test {
 protected:
  test_traversal::TraversalRig rig;
  zyn::MarkupPrediction prediction;
  zyn::MarkupLink link;
};

TEST_F(TargetSearch, HeightModeReplacesACloseContactOnlyWhenItIsReachedEarlier) {
  RequestSpec spec;
  // Landing mode makes SelectBest compare heights and reach times, where the request of the next
  // test makes it compare scores.
  spec.flags = zyn::PredictionRequest::kLandingMode;
  WrittenRequest written(spec);
  zyn::TraversalSearchContext ctx = rig.Context(written.Request());
  zyn::SearchList<Contact> contacts(8);
  // 5.0 first; 5.5 is within 1.0 but later; 7.0 is higher; 6.5 is within 1.0 of 7.0 and earlier.
  for (const Contact& c : {At(&rig.ledge, 5.0f, 10.0f), At(&rig.ledge, 5.5f, 12.0f), At(&rig.beam, 7.0f, 20.0f),
                           At(&rig.pole, 6.5f, 15.0f), At(&rig.zipline, 7.4f, 16.0f)}) {
    contacts.Push(c);
  }
  Contact best;
  ASSERT_TRUE(SelectBest(ctx, contacts, best, false));
  // The last contact, at 7.4, is 0.9 above the pole's 6.5 and so within 1.0, but its time of 16 is
  // later than 15, so it does not replace the pole. Against the beam's 7.0 and 20 it would have
  // won, so the order of the list matters.
  EXPECT_EQ(best.markup, &rig.pole);
  EXPECT_EQ(best.point.z, 6.5f);
}

TEST_F(TargetSearch, ScoreModeTakesTheStrictlyLowestScore) {
  RequestSpec spec;
  // The divisor turns reach time into score: 20 / 10 = 2.0 for the ledge and 10 / 10 = 1.0 for the
  // beam, before the share for the angle is added.
  spec.timeDivisor = 10;
  WrittenRequest written(spec);
  rig.host.referenceDirection = {1.0f, 0.0f, 0.0f, 0.0f};
  zyn::TraversalSearchContext ctx = rig.Context(written.Request());
  zyn::SearchList<Contact> contacts(8);
  Contact a = At(&rig.ledge, 0.0f, 20.0f);
  a.point = {1.0f, 0.0f, 0.0f, 0.0f};  // along the reference: angle 0, score 2.0
  Contact b = At(&rig.beam, 0.0f, 10.0f);
  b.point = {0.0f, 1.0f, 0.0f, 0.0f};  // square to it: 1.0 + 0.5
  Contact c = b;                       // the same score later in the list does not replace it
  c.markup = &rig.pole;
  for (const Contact& x : {a, b, c}) contacts.Push(x);
  Contact best;
  ASSERT_TRUE(SelectBest(ctx, contacts, best, false));
  EXPECT_EQ(best.markup, &rig.beam);
  EXPECT_NEAR(zyn::TraversalSearch::ScoreCandidate(a, ctx, ctx.referenceDirection), 2.0f, 1e-2f);
  EXPECT_NEAR(zyn::TraversalSearch::ScoreCandidate(b, ctx, ctx.referenceDirection), 1.5f, 1e-2f);
  // Online, another player's claim rules the contact out.
  rig.host.online = true;
  rig.host.claimed = &rig.beam;
  // With the beam claimed, the pole's 1.5 still beats the ledge's 2.0. The claimed contact stays
  // in the list and is passed over during the selection.
  ASSERT_TRUE(SelectBest(ctx, contacts, best, false));
  EXPECT_EQ(best.markup, &rig.pole);
}

TEST_F(TargetSearch, TheGateOfEntry647HoldsTheSearchBackWhileTheStateIsYoung) {
  RequestSpec spec;
  WrittenRequest written(spec);
  // The entry holds the search until the state is older than 10: time 5 is refused and time 11 is
  // let through.
  rig.host.ints[{0, 647}] = 10;
  rig.host.timeInState = 5.0f;
  zyn::StateControlRunCounters& counts = zyn::GetStateControlRunCounters();
  // A copy, not a reference: counts goes on changing as the searches run, and the differences
  // below need the values from before.
  const zyn::StateControlRunCounters before = counts;
  EXPECT_FALSE(prediction.UpdateLink(rig.character, link, written.Request()));
  EXPECT_EQ(rig.host.gatherings, 0);
  // The gate ends the update before the fallback as well, so a held-back search must not start
  // free motion either.
  EXPECT_TRUE(rig.host.freeMotions.empty());
  rig.host.timeInState = 11.0f;
  // Still false, because nothing was gathered to choose from; the gathering count is what shows
  // that the search ran this time.
  EXPECT_FALSE(prediction.UpdateLink(rig.character, link, written.Request()));
  EXPECT_EQ(rig.host.gatherings, 1);
  // Without a request there is no search either; only the one that ran is counted.
  rig.host.ints.clear();
  // The gate entry was cleared just above, so the missing request is the only thing left that can
  // stop this call.
  EXPECT_FALSE(prediction.UpdateLink(rig.character, link, nullptr));
  EXPECT_EQ(rig.host.gatherings, 1);
  EXPECT_EQ(counts.traversalSearches - before.traversalSearches, 1u);
  EXPECT_EQ(counts.traversalTargets, before.traversalTargets);
}

TEST_F(TargetSearch, WithAuthorityTheChosenContactBecomesTheTarget) {
  // Both points pass, and the beam's time of 4 beats the ledge's 10 although the ledge comes first
  // in the list.
  rig.host.gathered = {rig.On(rig.ledge, 0.5f, 10.0f), rig.On(rig.beam, 0.5f, 4.0f)};
  RequestSpec spec;
  WrittenRequest written(spec);
  const zyn::StateControlRunCounters before = zyn::GetStateControlRunCounters();
  EXPECT_TRUE(prediction.UpdateLink(rig.character, link, written.Request()));
  EXPECT_EQ(zyn::GetStateControlRunCounters().traversalChosen - before.traversalChosen, 1u);
  EXPECT_EQ(zyn::GetStateControlRunCounters().traversalTargets - before.traversalTargets, 1u);
  ASSERT_EQ(rig.host.applied.size(), 1u);
  EXPECT_EQ(rig.host.applied[0].markup, &rig.beam);  // reached sooner
  EXPECT_TRUE(rig.host.freeMotions.empty());
  // By request id: an unknown id searches nothing.
  rig.host.request = written.Request();
  EXPECT_TRUE(prediction.UpdateLinkFromEntry(rig.character, link, 1));
  EXPECT_FALSE(prediction.UpdateLinkFromEntry(rig.character, link, 2));
  // Two gatherings in all: one from UpdateLink and one from entry 1. Entry 2 finds no request and
  // returns before gathering.
  EXPECT_EQ(rig.host.gatherings, 2);
}

TEST_F(TargetSearch, AGatheredPointWithoutAMarkupMakesNoContact) {
  // Its time of 1 is earlier than the beam's 4, so if it became a contact it could win the
  // selection, and the terms below would read through a null markup.
  zyn::Candidate bare = rig.On(rig.ledge, 0.5f, 1.0f);
  bare.markup = nullptr;
  rig.host.gathered = {bare, rig.On(rig.beam, 0.5f, 4.0f)};
  RequestSpec spec;
  spec.terms = {{3, 1.0f, 1.0f, 0.0f}, {8, 0.0f, 1.0f, 0.0f}};  // terms that read the markup
  WrittenRequest written(spec);
  EXPECT_TRUE(prediction.UpdateLink(rig.character, link, written.Request()));
  ASSERT_EQ(rig.host.applied.size(), 1u);
  EXPECT_EQ(rig.host.applied[0].markup, &rig.beam);
  // The bare point is dropped before the contact list is built, not merely outscored in it.
  EXPECT_EQ(prediction.Lists().contacts.Count(), 1u);
}

TEST_F(TargetSearch, ACopyWithoutAuthorityGathersNothingAppliesNothingAndKeepsItsHeading) {
  // Both flags matter here: the character is a networked copy and this side does not hold
  // authority over it. A target that could be reached is supplied as well, so an empty result
  // comes from the missing authority.
  rig.host.networked = true;
  rig.host.authority = false;
  rig.host.gathered = {rig.On(rig.ledge, 0.5f, 10.0f)};
  rig.character.rotation.z = 1.25f;
  RequestSpec spec;
  // With this flag the fallback runs even though the search itself was skipped, which is why one
  // free motion is expected below.
  spec.flags = zyn::PredictionRequest::kAlwaysFallback;
  WrittenRequest written(spec);
  EXPECT_FALSE(prediction.UpdateLink(rig.character, link, written.Request()));
  EXPECT_EQ(rig.host.gatherings, 0);
  EXPECT_TRUE(rig.host.applied.empty());
  EXPECT_TRUE(rig.host.published.empty());
  // The link takes the character's own yaw, so a copy is not turned toward a target it did not
  // choose.
  EXPECT_EQ(link.heading, 1.25f);
  EXPECT_EQ(rig.host.freeMotions.size(), 1u);
}

TEST_F(TargetSearch, WhenNoRulePassesTheSecondSelectionPublishesThePrediction) {
  // A rule set that never passes: its one rule has no conditions.
  RuleSetSpec set;
  set.rules = {RuleSpec{}};
  RequestSpec spec;
  spec.ruleSet = set;
  WrittenRequest written(spec);
  rig.character.position = {0.0f, 0.0f, 1.0f, 0.0f};
  rig.host.gathered = {rig.On(rig.ledge, 0.5f, 10.0f)};
  EXPECT_FALSE(prediction.UpdateLink(rig.character, link, written.Request()));
  // Nothing may be applied from the second selection: the ledge failed the rule set, so it serves
  // only as a prediction, and UpdateLink still returns false.
  EXPECT_TRUE(rig.host.applied.empty());
  ASSERT_EQ(rig.host.published.size(), 1u);
  EXPECT_EQ(rig.host.published[0].first, 4.0f);  // the ledge at 5 less her height
  // She stands still: the contact time is the largest float.
  EXPECT_EQ(rig.host.published[0].second, FLT_MAX);
}

TEST_F(TargetSearch, AContactOfClassThreeIsNotTakenAndTheFallbackRuns) {
  RuleSetSpec set;
  set.rules = {RuleSpec{}};
  set.rules[0].conditions = {Always()};
  // The copy keeps the one rule and changes only its conditions. The first set lets the candidate
  // through and the chosen set then classes it, so the refusal comes after a contact exists rather
  // than from the first filter.
  RuleSetSpec chosen = set;
  chosen.rules[0].conditions = {{43, 0, 0, 0.0f, {}}};  // landing tags: a deep candidate becomes class 3
  RequestSpec spec;
  spec.ruleSet = set;
  spec.chosenRuleSet = chosen;
  spec.flags = zyn::PredictionRequest::kAlwaysFallback;
  spec.clearanceMode = 1;
  WrittenRequest written(spec);
  rig.host.objectData.dropLimits[0] = 100.0f;
  rig.host.objectData.dropLimits[1] = 100.0f;
  zyn::Candidate c = rig.On(rig.beam, 0.5f, 0.0f);
  // The class starts at 0, so a class of 3 can come only from the rules.
  c.cls = 0;
  rig.host.gathered = {c};
  EXPECT_FALSE(prediction.UpdateLink(rig.character, link, written.Request()));
  EXPECT_TRUE(rig.host.applied.empty());
  ASSERT_EQ(rig.host.freeMotions.size(), 1u);
}

TEST_F(TargetSearch, RuleSetsFilterByTypeListsAndTagTheirBits) {
  RuleSetSpec set;
  set.flags = zyn::RuleSet::kApplyToGathered;  // the list includes
  set.types = {1, 15};
  set.bits = {3};
  RuleSpec onlyBeams;
  // The flag is added with |= to keep the spec's default flags; assigning it would drop the
  // conditions flag, and a rule without that flag never holds.
  onlyBeams.flags |= zyn::TraversalRule::kFirstApplies;
  onlyBeams.firstTypes = {15};
  onlyBeams.bits = {4};
  onlyBeams.conditions = {Always({5})};
  set.rules = {onlyBeams};
  RequestSpec spec;
  spec.ruleSet = set;
  WrittenRequest written(spec);
  zyn::TraversalSearchContext ctx = rig.Context(written.Request());
  struct Case {
    zyn::Markup* markup;
    bool passes;
  };
  for (const Case& k : {Case{&rig.beam, true}, Case{&rig.ledge, false}, Case{&rig.pole, false}}) {
    zyn::Candidate c = rig.On(*k.markup, 0.5f, 2.0f);
    zyn::SearchList<zyn::Candidate> passing(4);
    EXPECT_EQ(zyn::TraversalSearch::ApplyRuleSet(*written.Request()->ruleSet, ctx, c, &passing, true), k.passes);
    EXPECT_EQ(passing.Count(), k.passes ? 1u : 0u);
    // A passing candidate gathers one bit each from the set, the rule and the condition: 8 + 16 +
    // 32 = 56. The condition would hold at time 2 for the others too, so their 0 shows that the
    // type lists turn a candidate away before any condition is tested.
    EXPECT_EQ(c.tags[0], k.passes ? (1u << 3 | 1u << 4 | 1u << 5) : 0u);
  }
  // An excluded markup never passes.
  rig.host.excluded = &rig.beam;
  zyn::Candidate c = rig.On(rig.beam, 0.5f, 2.0f);
  // The beam passed this same set a moment ago, so the exclusion alone decides. The list argument
  // may be null when only the result is wanted.
  EXPECT_FALSE(zyn::TraversalSearch::ApplyRuleSet(*written.Request()->ruleSet, ctx, c, nullptr, true));
}

// The unprepared ApplyRuleSet is the reference here. The plan is an optimisation and must give the
// same result, tags, class and clearance, first for single candidates and then for a whole list.
TEST_F(TargetSearch, APreparedRuleSetMeasuresEveryCandidateAsTheUnpreparedOne) {
  constexpr uint32_t kOwn = zyn::RuleCondition::kEnabled | zyn::RuleCondition::kOwnThreshold;
  constexpr uint32_t kDefault = zyn::RuleCondition::kEnabled;
  constexpr uint32_t kInverted = kOwn | zyn::RuleCondition::kInvert;
  // Fixed and candidate vectors, the reference point under a rule offset, a threshold read
  // from the markup's data (kind 11), inverted and disabled conditions, the class kinds, and
  // the distance, height, direction and length kinds a prepared set measures once for a list.
  const std::vector<ConditionSpec> table = {
      {0, 5, 4, 25.0f, {1}, kOwn},
      {1, 18, 24, 30.0f, {2}, kOwn},
      {2, 0, 4, 120.0f, {3}, kOwn},
      {3, 0, 1, 4.0f, {4}, kOwn},
      {5, 12, 5, 2.0f, {5}, kInverted},
      {6, 14, 24, 70.0f, {6}, kOwn},
      {7, 24, 15, 80.0f, {7}, kOwn},
      {11, 0, 0, 0.0f, {8}, kDefault},
      {13, 0, 0, 0.0f, {9}, kDefault},
      {14, 0, 0, 0.0f, {10}, kOwn},
      {7, 23, 15, 45.0f, {11}, kOwn},
      {46, 0, 0, 5.0f, {12}, kOwn},
      {36, 17, 10, 3.0f, {13}, 0},
      {4, 0, 4, 1.0f, {14}, kOwn},
      {5, 4, 5, 0.5f, {15}, kInverted},
      {7, 4, 24, 30.0f, {0}, kOwn},
      {35, 4, 15, 20.0f, {1}, kOwn},
      {0, 24, 10, 18.0f, {2}, kInverted},
      {3, 24, 0, 3.0f, {3}, kOwn},
      {13, 0, 0, 6.0f, {4}, kInverted},
  };
  // With tag bits on every condition each is measured as it comes; without them the
  // measurements that read only the candidate are taken once for the whole list.
  for (bool conditionBits : {true, false}) {
    SCOPED_TRACE(conditionBits ? "conditions set tag bits" : "conditions set no tag bits");
    // Work on a copy, since the second pass clears the bits and the table must stay as written.
    std::vector<ConditionSpec> conditions = table;
    if (!conditionBits) {
      for (ConditionSpec& c : conditions) c.bits.clear();
    }
    RuleSetSpec set;
    set.flags = zyn::RuleSet::kApplyToGathered | zyn::RuleSet::kTypesExclude;  // no type left out
    set.bits = {14};
    // The start runs 0, 3, 6 up to 15, which makes six rules. The first holds conditions 0 to 3
    // and the second 3 to 6, so a shared condition is measured within two different rules.
    for (size_t first = 0; first + 3 < conditions.size(); first += 3) {  // four each, overlapping by one
      RuleSpec rule;
      rule.reference[0] = 2.0f;
      rule.reference[2] = 1.0f;
      // The six rules set bits 15 to 20, so the tags record which rule held as well as whether one
      // did.
      rule.bits = {15 + static_cast<uint32_t>(first / 3) % 16};
      rule.conditions.assign(conditions.begin() + static_cast<std::ptrdiff_t>(first),
                             conditions.begin() + static_cast<std::ptrdiff_t>(std::min(first + 4, conditions.size())));
      set.rules.push_back(rule);
    }
    RequestSpec spec;
    spec.flags = zyn::PredictionRequest::kClassify;
    spec.ruleSet = set;
    WrittenRequest written(spec);
    rig.character.rotation.z = 0.7f;
    rig.host.velocity = {0.5f, 2.0f, 1.0f, 0.0f};
    rig.host.totalVelocity = {1.0f, -1.0f, 0.0f, 0.0f};
    rig.host.traversalData.tiltLimit = 10.0f;
    const zyn::TraversalSearchContext ctx = rig.Context(written.Request());
    const zyn::RuleSet& rules = *written.Request()->ruleSet;
    zyn::RulePlan plan;
    ASSERT_TRUE(zyn::TraversalSearch::PrepareRuleSet(rules, ctx, plan));
    // A condition that sets tag bits has to be tested on its own candidate for the bits to be
    // written, so the plan shares measurements only in the pass without bits.
    EXPECT_EQ(plan.measurementCount == 0, conditionBits);
    std::set<uint32_t> outcomes;  // the tags with the result in bit 31
    for (zyn::Markup* m : {&rig.ledge, &rig.beam, &rig.zipline, &rig.pole}) {
      for (float parameter : {0.1f, 0.5f, 0.9f, 1.5f}) {
        // A parameter counts along the segments, so 1.5 lies on the second one and exists only on
        // a markup with at least two.
        if (parameter >= static_cast<float>(m->segmentCount)) continue;
        for (float time : {1.0f, 6.0f, 20.0f}) {
          for (bool stop : {true, false}) {
            // Two equal candidates are needed because ApplyRuleSet writes tags and class into the
            // one it is given; reusing one would carry the first call's tags into the second.
            zyn::Candidate plain = rig.On(*m, parameter, time), prepared = plain;
            zyn::SearchList<zyn::Candidate> plainPassing(4), preparedPassing(4);
            const bool expected = zyn::TraversalSearch::ApplyRuleSet(rules, ctx, plain, &plainPassing, stop);
            EXPECT_EQ(zyn::TraversalSearch::ApplyRuleSet(rules, ctx, prepared, &preparedPassing, stop, &plan),
                      expected);
            EXPECT_EQ(prepared.tags[0], plain.tags[0]);
            EXPECT_EQ(prepared.tags[1], plain.tags[1]);
            EXPECT_EQ(prepared.cls, plain.cls);
            EXPECT_EQ(prepared.clearance, plain.clearance);
            EXPECT_EQ(preparedPassing.Count(), plainPassing.Count());
            // Each distinct mix of tags and result is kept once. The count checked after the loops
            // guards against a table in which every candidate ends the same way, where equal
            // answers would prove little.
            outcomes.insert(plain.tags[0] | plain.tags[1] << 16 | (expected ? 1u << 31 : 0u));
          }
        }
      }
    }
    EXPECT_GE(outcomes.size(), 4u);  // the table reaches many outcomes

    // The prepared loop over a whole list passes the same candidates, in order, with the same
    // tags and classes as the set applied to each one alone; a list longer than the plan
    // measures at a time is measured in parts.
    constexpr uint32_t kListLength = zyn::RulePlan::kRows + 40;
    zyn::SearchList<zyn::Candidate> list(kListLength), listPassing(kListLength), plainPassing(kListLength);
    // Stops one short of the capacity, keeping the last place for the candidate without a markup
    // that is pushed after the loops.
    for (uint32_t round = 0; list.Count() + 1 < kListLength; ++round) {
      for (zyn::Markup* m : {&rig.ledge, &rig.beam, &rig.zipline, &rig.pole}) {
        for (float parameter : {0.1f, 0.5f, 0.9f, 1.5f}) {
          if (parameter >= static_cast<float>(m->segmentCount)) continue;
          for (float time : {1.0f, 6.0f, 20.0f}) {
            // This leaves only the innermost loop; the outer ones run on, but meet the same full
            // count and add nothing more.
            if (list.Count() + 1 == kListLength) break;
            // Adding 0, 1 or 2 by round varies the times, so a time of 6 also appears as 7 and 8
            // and later rows do not merely repeat the first.
            zyn::Candidate plain = rig.On(*m, parameter, time + static_cast<float>(round % 3));
            // Pushed before ApplyRuleSet writes into plain, so the list entry starts without tags
            // and the prepared loop must set them itself.
            list.Push(plain);
            zyn::TraversalSearch::ApplyRuleSet(rules, ctx, plain, &plainPassing, true);
          }
        }
      }
    }
    list.Push(zyn::Candidate{});  // a gathered point without a markup passes nothing
    zyn::TraversalSearch::ApplyPreparedRuleSet(plan, ctx, list, listPassing);
    ASSERT_EQ(listPassing.Count(), plainPassing.Count());
    // These two checks make sure the list holds both passing and failing candidates; otherwise a
    // loop that passed everything or nothing could still match.
    EXPECT_GT(listPassing.Count(), 0u);
    EXPECT_LT(listPassing.Count(), list.Count());
    for (uint32_t i = 0; i < listPassing.Count(); ++i) {
      EXPECT_EQ(listPassing[i].markup, plainPassing[i].markup);
      EXPECT_EQ(listPassing[i].parameter, plainPassing[i].parameter);
      EXPECT_EQ(listPassing[i].time, plainPassing[i].time);
      EXPECT_EQ(listPassing[i].tags[0], plainPassing[i].tags[0]);
      EXPECT_EQ(listPassing[i].tags[1], plainPassing[i].tags[1]);
      EXPECT_EQ(listPassing[i].cls, plainPassing[i].cls);
    }
  }
}

TEST_F(TargetSearch, MeasurementsTakenOnceForAListKeepEachKindsBoundary) {
  constexpr uint32_t kOwn = zyn::RuleCondition::kEnabled | zyn::RuleCondition::kOwnThreshold;
  constexpr uint32_t kInverted = kOwn | zyn::RuleCondition::kInvert;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* what;
    ConditionSpec condition;
    Vector3 point;  // her position is the origin; the segment runs from the point 10 along +x
    bool holds;
    bool shared;  // measured once for the list
  };
  // At the exact threshold the signed heights hold, 5 against 5.0, while absolute height,
  // distance, segment length and time do not. For distance, the point (3, 4, 0) is 5 away: it
  // fails at 5.0 and holds at 5.01. Inverting swaps the result at the boundary too. The shared
  // path must keep each of these edges.
  const Case cases[] = {
      {"height below, at the threshold", {4, 0, 4, 5.0f, {}, kOwn}, {3, 4, 5, 0}, true, true},
      {"height below, past it", {4, 0, 4, 4.5f, {}, kOwn}, {3, 4, 5, 0}, false, true},
      {"height above, at the threshold", {5, 4, 0, 5.0f, {}, kOwn}, {3, 4, 5, 0}, true, true},
      {"height above, inverted", {5, 4, 0, 5.0f, {}, kInverted}, {3, 4, 5, 0}, false, true},
      {"absolute height, at the threshold", {3, 0, 4, 5.0f, {}, kOwn}, {3, 4, 5, 0}, false, true},
      {"distance at the threshold", {0, 0, 4, 5.0f, {}, kOwn}, {3, 4, 0, 0}, false, true},
      {"distance inside", {0, 0, 4, 5.01f, {}, kOwn}, {3, 4, 0, 0}, true, true},
      {"segment length at the threshold", {46, 0, 0, 10.0f, {}, kOwn}, {3, 4, 0, 0}, false, true},
      {"segment length inverted", {46, 0, 0, 10.0f, {}, kInverted}, {3, 4, 0, 0}, true, true},
      {"direction from a point at her origin", {7, 24, 15, 0.0f, {}, kOwn}, {0, 0, 0, 0}, true, true},
      {"direction inverted at her origin", {7, 24, 15, 0.0f, {}, kInverted}, {0, 0, 0, 0}, false, true},
      {"direction with no angle", {7, 24, 15, 0.0f, {}, kOwn}, {3, 4, 5, 0}, false, true},
      {"direction with an unreadable angle", {7, 24, 15, nan, {}, kOwn}, {0, 0, 0, 0}, true, false},
      {"time at the threshold", {13, 0, 0, 6.0f, {}, kOwn}, {3, 4, 0, 0}, false, true},
      {"a condition that sets bits", {0, 0, 4, 9.0f, {2}, kOwn}, {3, 4, 0, 0}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RuleSetSpec set;
    set.flags = zyn::RuleSet::kApplyToGathered | zyn::RuleSet::kTypesExclude;
    RuleSpec rule;
    // A bit on the rule does not prevent sharing; only bits on the condition do, as the plan's
    // measurement count below shows.
    rule.bits = {1};
    rule.conditions = {c.condition};
    set.rules.push_back(rule);
    RequestSpec spec;
    spec.ruleSet = set;
    WrittenRequest written(spec);
    const zyn::TraversalSearchContext ctx = rig.Context(written.Request());
    zyn::RulePlan plan;
    ASSERT_TRUE(zyn::TraversalSearch::PrepareRuleSet(*written.Request()->ruleSet, ctx, plan));
    EXPECT_EQ(plan.measurementCount, c.shared ? 1u : 0u);
    // The time of 6 equals the threshold of the time case; the other cases replace the point and
    // segment set here with their own.
    zyn::Candidate cand = rig.On(rig.ledge, 0.5f, 6.0f);
    cand.point = c.point;
    cand.segmentStart = c.point;
    cand.segmentEnd = {c.point.x + 10.0f, c.point.y, c.point.z, 0.0f};
    // A separate copy for the unprepared call, so both paths start from the same untouched
    // candidate.
    zyn::Candidate alone = cand;
    zyn::SearchList<zyn::Candidate> list(1), passing(1);
    list.Push(cand);
    zyn::TraversalSearch::ApplyPreparedRuleSet(plan, ctx, list, passing);
    EXPECT_EQ(passing.Count() == 1, c.holds);
    EXPECT_EQ(zyn::TraversalSearch::ApplyRuleSet(*written.Request()->ruleSet, ctx, alone, nullptr, true), c.holds);
    // Enough copies that a list's pass tests rows many at a time as well as one by one.
    constexpr uint32_t kCopies = 37;
    zyn::SearchList<zyn::Candidate> copies(kCopies), copiesPassing(kCopies);
    for (uint32_t i = 0; i < kCopies; ++i) copies.Push(cand);
    zyn::TraversalSearch::ApplyPreparedRuleSet(plan, ctx, copies, copiesPassing);
    EXPECT_EQ(copiesPassing.Count(), c.holds ? kCopies : 0u);
  }
}

TEST_F(TargetSearch, ASetLargerThanThePlanIsMeasuredUnprepared) {
  RuleSetSpec set;
  set.flags = zyn::RuleSet::kApplyToGathered | zyn::RuleSet::kTypesExclude;  // no type left out
  RuleSpec never;
  never.conditions = {{13, 0, 0, 0.0f, {}}};  // no candidate is reached before time 0
  // This fills the plan's whole capacity with rules that fail, and the one pushed after them makes
  // the set one rule too large.
  set.rules.assign(zyn::RulePlan::kRules, never);
  RuleSpec last;
  last.bits = {6};
  last.conditions = {Always()};
  set.rules.push_back(last);
  RequestSpec spec;
  spec.ruleSet = set;
  WrittenRequest written(spec);
  const zyn::TraversalSearchContext ctx = rig.Context(written.Request());
  zyn::RulePlan plan;
  EXPECT_FALSE(zyn::TraversalSearch::PrepareRuleSet(*written.Request()->ruleSet, ctx, plan));
  // A refused set leaves the plan empty rather than holding the first kRules rules, which would
  // silently lose the last one.
  EXPECT_EQ(plan.set, nullptr);
  EXPECT_EQ(plan.rules.Count(), 0u);
  zyn::Candidate c = rig.On(rig.beam, 0.5f, 2.0f);
  // The empty plan is passed on purpose: the call must then read the set itself. Only the rule
  // beyond the plan's capacity can hold, so its bit 6 shows that every rule before it was tried.
  EXPECT_TRUE(zyn::TraversalSearch::ApplyRuleSet(*written.Request()->ruleSet, ctx, c, nullptr, true, &plan));
  EXPECT_EQ(c.tags[0], 1u << 6);
}

TEST_F(TargetSearch, ARuleTestsEveryConditionUnlessItStopsAtTheFirstFailure) {
  RuleSpec rule;
  rule.bits = {9};
  rule.conditions = {Always({1}), {13, 0, 0, 1.0f, {2}}, Always({3})};  // the second fails (time 2 >= 1)
  RequestSpec spec;
  spec.rule = rule;
  WrittenRequest written(spec);
  zyn::TraversalSearchContext ctx = rig.Context(written.Request());
  zyn::Candidate keepsGoing = rig.On(rig.ledge, 0.5f, 2.0f);
  EXPECT_FALSE(zyn::TraversalSearch::RuleHolds(*written.Request()->rule, keepsGoing, ctx, false));
  // Bits 1 and 3 come from the conditions that held and stay although the rule failed. Bit 2
  // belongs to the failing condition and bit 9 to the rule itself, so neither is set.
  EXPECT_EQ(keepsGoing.tags[0], 1u << 1 | 1u << 3);
  zyn::Candidate stops = rig.On(rig.ledge, 0.5f, 2.0f);
  EXPECT_FALSE(zyn::TraversalSearch::RuleHolds(*written.Request()->rule, stops, ctx, true));
  // Stopping at the second condition means the third is never tested, so its bit 3 is missing this
  // time.
  EXPECT_EQ(stops.tags[0], 1u << 1);
  // A rule without its conditions flag never holds.
  RuleSpec off = rule;
  off.flags = 0;
  off.conditions = {Always()};
  RequestSpec offSpec;
  offSpec.rule = off;
  WrittenRequest offWritten(offSpec);
  // The candidate still carries its earlier tag, but only the result is checked: the condition
  // would hold at time 2, so the missing flag alone decides.
  EXPECT_FALSE(zyn::TraversalSearch::RuleHolds(*offWritten.Request()->rule, stops, ctx, true));
}

TEST_F(TargetSearch, TheClearanceModeDecidesWhetherToSweep) {
  // A wall across her path 5 units ahead.
  rig.host.boxes.push_back({{4.0f, -50.0f, -50.0f, 0.0f}, {6.0f, 50.0f, 50.0f, 0.0f}, {}});
  rig.host.velocity = {1.0f, 0.0f, 0.0f, 0.0f};
  rig.host.gravity = 0.0f;
  rig.host.target.markup = &rig.ledge;
  rig.host.target.position = 0.5f;
  struct Case {
    int32_t mode;
    zyn::Markup* markup;
    int32_t segment;
    bool rejected;
  };
  // The target is the ledge's segment 0. Modes 0 and 1 reject even that one, and mode 2 lets it
  // through. Mode 3 spares only the target's own segment, so segment 1 is rejected, while mode 4
  // spares the target's markup whatever the segment and rejects the pole.
  const Case cases[] = {
      {0, &rig.ledge, 0, true},  {1, &rig.ledge, 0, true},  {2, &rig.ledge, 0, false},
      {3, &rig.ledge, 0, false}, {3, &rig.ledge, 1, true},  {4, &rig.ledge, 1, false},
      {4, &rig.pole, 0, true},   {0, &rig.beam, 0, false},  // a balance beam is never rejected
  };
  for (const Case& k : cases) {
    RequestSpec spec;
    spec.clearanceMode = k.mode;
    WrittenRequest written(spec);
    zyn::TraversalSearchContext ctx = rig.Context(written.Request());
    ctx.target.markup = &rig.ledge;
    ctx.target.segment = 0;
    // At speed 1 with no gravity, a time of 20 carries the path to x = 20, well past the wall, so
    // a sweep is sure to meet it.
    Contact c = At(k.markup, 0.0f, 20.0f);
    c.segment = k.segment;
    EXPECT_EQ(zyn::TraversalSearch::RejectByClearance(ctx, c), k.rejected) << k.mode << " " << k.segment;
    if (k.rejected) {
      // A rejection leaves the hit position in spare; 4 is the near face of the wall.
      EXPECT_EQ(c.spare.x, 4.0f);
    }
  }
}

TEST_F(TargetSearch, TheSweepCastsRaysThreeFramesApartAndCountsOnlyStillOrSlowHits) {
  using zyn::TraversalSearch::SweepTrajectory;
  // With speed 1 along x and no gravity, p(t) has x = t, so the ray ends below can be read
  // directly as frame times.
  const zyn::SearchTrajectory path = {{0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f}, 0.0f, 20.0f};
  Vector3 hit;
  // Nothing in the way: from her position to p(0), then p(4), p(7) ... p(19), p(20).
  EXPECT_FALSE(SweepTrajectory(path, hit, &rig.character, {}));
  // This height marks that nothing was hit, so hit is written even when the sweep finds the way
  // clear.
  EXPECT_EQ(hit.z, -1000000.0f);
  // The ray ends are p(0), p(4), p(7), p(10), p(13), p(16), p(19) and p(20): eight rays, the last
  // one cut short to finish exactly at the path's end.
  ASSERT_EQ(rig.host.rays.size(), 8u);
  EXPECT_EQ(rig.host.rays[1].second.x, 4.0f);
  EXPECT_EQ(rig.host.rays[2].second.x, 7.0f);
  EXPECT_EQ(rig.host.rays[7].second.x, 20.0f);
  EXPECT_EQ(rig.host.masks[0], 0x361087u);
  // A still wall 5 ahead blocks (15 from the end); one near the end does not.
  rig.host.boxes = {{{5.0f, -1.0f, -1.0f, 0.0f}, {6.0f, 1.0f, 1.0f, 0.0f}, {}}};
  EXPECT_TRUE(SweepTrajectory(path, hit, &rig.character, {}));
  EXPECT_EQ(hit.x, 5.0f);
  rig.host.boxes = {{{15.0f, -1.0f, -1.0f, 0.0f}, {16.0f, 1.0f, 1.0f, 0.0f}, {}}};
  // The same kind of wall, but only 5 from the end of the path: a hit this close to the landing is
  // not an obstacle.
  EXPECT_FALSE(SweepTrajectory(path, hit, &rig.character, {}));
  // Something moving fast is passed through; something barely moving counts.
  zyn::TraversalHit fast;
  // The wall stands where the still one blocked, so only its speed differs: 2 is passed through
  // and 0.5 blocks.
  fast.linearVelocity = {2.0f, 0.0f, 0.0f, 0.0f};
  rig.host.boxes = {{{5.0f, -1.0f, -1.0f, 0.0f}, {6.0f, 1.0f, 1.0f, 0.0f}, fast}};
  EXPECT_FALSE(SweepTrajectory(path, hit, &rig.character, {}));
  rig.host.boxes[0].hit.linearVelocity = {0.5f, 0.0f, 0.0f, 0.0f};
  EXPECT_TRUE(SweepTrajectory(path, hit, &rig.character, {}));
  // Water blocks only when its level reaches the height of the path's end.
  zyn::TraversalHit water;
  water.water = true;
  // The path ends at height 0, so a level of -1 lies below it and is ignored, while a level of 0
  // just reaches it and blocks.
  water.waterLevel = -1.0f;
  rig.host.boxes = {{{5.0f, -1.0f, -1.0f, 0.0f}, {6.0f, 1.0f, 1.0f, 0.0f}, water}};
  EXPECT_FALSE(SweepTrajectory(path, hit, &rig.character, {}));
  rig.host.boxes[0].hit.waterLevel = 0.0f;
  EXPECT_TRUE(SweepTrajectory(path, hit, &rig.character, {}));
  // No duration: nothing to sweep.
  const zyn::SearchTrajectory none = {{}, {}, 0.0f, 0.0f};
  EXPECT_FALSE(SweepTrajectory(none, hit, &rig.character, {}));
  // The sweep before this one hit something, so finding the marker here shows that hit is reset
  // even when there is no path to follow.
  EXPECT_EQ(hit.z, -1000000.0f);
}

TEST_F(TargetSearch, RequestLinksOutsideTheirBlockAreRefused) {
  RuleSetSpec set;
  set.rules = {RuleSpec{}};
  // The request now links to a rule set, a rule, a condition with its bits, and a term, so the
  // check has nested links to follow and not just the request's own.
  set.rules[0].conditions = {Always({1, 2})};
  RequestSpec spec;
  spec.ruleSet = set;
  spec.terms = {{0, 1.0f, 1.0f, 1.0f}};
  WrittenRequest written(spec);
  EXPECT_TRUE(zyn::CheckPredictionRequest(written.Request(), written.Begin(), written.Size()));
  // One byte less and some linked data ends outside the block, so the whole request is refused.
  EXPECT_FALSE(zyn::CheckPredictionRequest(written.Request(), written.Begin(), written.Size() - 1));
  auto* request = reinterpret_cast<zyn::PredictionRequest*>(written.Begin());
  // Only one term was written, so a count of 1000 reaches past the end of the block although the
  // link to the first term is still good. The count has to be checked along with the link.
  request->termCount = 1000;
  EXPECT_FALSE(zyn::CheckPredictionRequest(written.Request(), written.Begin(), written.Size()));
}

}  // namespace target_search_test
