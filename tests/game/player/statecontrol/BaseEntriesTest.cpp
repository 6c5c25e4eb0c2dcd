// The base entries every state control has: their conditions on time, the state animation
// and health, their property reactions on the layer, the graph's goals, HUD and sound, and
// the damage of entry 156.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "engine/core/hash/NameHash.h"
#include "game/physics/ProxyComponentArray.h"
#include "game/player/services/StateScriptService.h"
#include "tests/game/player/statecontrol/StateControlRig.h"

namespace base_entries_test {

using packer::BoolValue;
using packer::Condition;
using packer::FloatValue;
using packer::IntValue;
using packer::StateControlDefinitionSource;
using packer::StateSource;

// State 0 goes to state 1 when the conditions hold.
StateControlDefinitionSource Guarded(std::vector<packer::StateControlConditionSource> conditions,
                                     std::vector<packer::StateControlValueSource> values = {}) {
  // Builds two states and one transition: state 0 lists transition 0, whose target is state 1.
  // State 1 lists no transition, so once the control has moved it stays there and InSecondState
  // can be asked at any later point.
  StateControlDefinitionSource d;
  d.states = {StateSource{.values = std::move(values), .transitions = {0}}, StateSource{}};
  d.transitions = {{.target = 1, .conditions = std::move(conditions)}};
  return d;
}

// Compares the record's address, not an index: currentState points at the same state record that
// Data() hands out for index 1.
bool InSecondState(const zyn::StateControl& sc) { return sc.currentState == sc.Data().State(1); }

TEST(BaseEntries, Entry3HoldsFromTheOperandsFrameInTheState) {
  test::StateControlRig rig;
  zyn::StateControl& sc = rig.Make(rig.Load({Guarded({Condition(3, 30)})}), 0);
  sc.Start();
  // The loop makes 29 updates, and the transition comes in the 30th. The operand 30 is thus a
  // count of frames spent in the state, and the check in an update already sees the frame that
  // this update adds.
  for (int frame = 1; frame < 30; ++frame) sc.Update();
  EXPECT_FALSE(InSecondState(sc));
  sc.Update();
  EXPECT_TRUE(InSecondState(sc));
}

// Put in an entry's handler slot, it shows who answers a condition: if the transition is still
// taken, the search decided without calling the handler.
bool NeverHolds(zyn::StateControl*, zyn::StateControlConditionCache*, const zyn::StateControlCondition*) {
  return false;
}

// Fails, having moved the time in state on, as a handler whose test changes the state may.
bool FailsAfterTime100(zyn::StateControl* sc, zyn::StateControlConditionCache*, const zyn::StateControlCondition*) {
  // The write comes before the failing answer, so a timed condition tested later in the same
  // search finds 100 frames where the earlier ones saw less.
  sc->timeInState = 100.0f;
  return false;
}

// The searches answer the timed test with a literal operand in place of its handler's call:
// the same truncated, saturating frames and negation as the handler, and the handler's call
// again where a table gives the entry another one.
TEST(BaseEntries, TimedConditionsTruncateSaturateAndNegateAsTheirHandler) {
  struct Case {
    // holds is the answer after negation, so it says directly whether the control must have left
    // state 0.
    int16_t entry;
    int32_t operand;
    bool negate;
    float timeInState;
    bool holds;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The time is cut towards zero before the comparison. 29.9 becomes 29 and misses 30; -1.5
  // becomes -1, which reaches -1, so the negated test fails, while -2.0 lies below it and the
  // negated test holds. 2.1e9 is still less than INT32_MAX, but 3e9 does not fit and saturates to
  // exactly that operand, which it then meets. A time that is not a number does not reach even 1.
  const Case cases[] = {
      {3, 30, false, 29.9f, false},        {3, 30, false, 30.0f, true},
      {12, 30, false, 30.5f, true},        {3, 1, false, 0.99f, false},
      {3, 1, false, 1.0f, true},           {3, -1, true, -1.5f, false},
      {3, -1, true, -2.0f, true},          {3, INT32_MAX, false, 2.1e9f, false},
      {3, INT32_MAX, false, 3e9f, true},   {3, 1, false, nan, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "entry " << c.entry << ", operand " << c.operand << ", negated " << c.negate
                                    << ", time " << c.timeInState);
    test::StateControlRig rig;
    zyn::StateControl& sc = rig.Make(rig.Load({Guarded({Condition(c.entry, c.operand, c.negate)})}), 0);
    sc.Start();
    // A control that had already moved during Start would satisfy the rows that expect true
    // without testing them. At time 0 the positive operands are not reached, and 0 reaches -1, so
    // the negated rows fail too.
    ASSERT_FALSE(InSecondState(sc)) << "the test fails at the start";
    // The time is written directly and the search called by hand, because Update would add a frame
    // of its own and spoil values such as 29.9.
    sc.timeInState = c.timeInState;
    sc.CheckTransitions(true);
    EXPECT_EQ(InSecondState(sc), c.holds);
  }
  test::StateControlRig rig;
  zyn::StateControl& own = rig.Make(rig.Load({Guarded({Condition(3, 30)})}), 0);
  // The handler is replaced before Start, so every search of this control sees it. With 100 frames
  // against an operand of 30 the usual timed test would hold; staying in state 0 is therefore the
  // replaced handler's answer.
  own.OwnHandlers(3).condition = &NeverHolds;
  own.Start();
  own.timeInState = 100.0f;
  own.CheckTransitions(true);
  EXPECT_FALSE(InSecondState(own)) << "the entry's own handler answers";

  // Only a slot to hang the test's own handlers on; both conditions on this entry are answered by
  // functions from this file.
  constexpr int16_t kMovesTime = 45;
  StateControlDefinitionSource d;
  // The order of the list matters: transition 0 is tried first, so its handler runs before the
  // timed condition of transition 1 is looked at.
  d.states = {StateSource{.transitions = {0, 1}}, StateSource{}, StateSource{}};
  d.transitions = {{.target = 1, .conditions = {Condition(kMovesTime, 0)}},
                   {.target = 2, .conditions = {Condition(3, 50)}}};
  zyn::StateControl& moved = rig.Make(rig.Load({d}), 0);
  // A harmless handler stands here during Start. FailsAfterTime100 would already raise the time to
  // 100 in a search made by Start, and the control would be in state 2 before the check this test
  // is about.
  moved.OwnHandlers(kMovesTime).condition = &NeverHolds;
  moved.Start();
  moved.OwnHandlers(kMovesTime).condition = &FailsAfterTime100;
  // The first transition fails but leaves the time at 100, and 100 reaches the operand 50 of the
  // second. A search that read the time once at its beginning would still hold the small value
  // from Start and stay in state 0.
  moved.CheckTransitions(true);
  EXPECT_EQ(moved.currentState, moved.Data().State(2)) << "the timed test reads the time the handler before it left";
}

TEST(BaseEntries, Entry52Selector3HoldsInTheOneCheckAfterTheAnimationEnded) {
  {
    test::StateControlRig rig;
    zyn::StateControl& sc = rig.Make(rig.Load({Guarded({packer::SelectorCondition(52, 3)})}), 0);
    sc.Start();
    sc.Update();
    EXPECT_FALSE(InSecondState(sc));
    // No update follows before the expectation, so the end of the animation must run a transition
    // check itself, and the condition must hold in that very check.
    sc.OnAnimationEnd();
    EXPECT_TRUE(InSecondState(sc));
  }
  test::StateControlRig later;
  zyn::StateControl& late = later.Make(later.Load({Guarded({packer::SelectorCondition(52, 3)})}), 0);
  late.Start();
  // Sets the counter by hand instead of ending the animation, so no check runs at the value 1. The
  // update moves it on to 2 before its own check, which is one too late for selector 3.
  late.work.animFrameCounter = 1;
  late.Update();
  EXPECT_FALSE(InSecondState(late)) << "the counter is 2 by the next check";
}

TEST(BaseEntries, Entries17And18HoldWhileTheAnimationRunsOnOrTheHoldIsClear) {
  test::StateControlRig rig;
  zyn::StateControl& sc = rig.Make(rig.Load({Guarded({Condition(18, 100)})}), 0);
  // Set before Start, so that neither a check made on starting nor the one in the first update
  // finds the hold clear. Clearing it is the only thing the test changes between the two updates.
  sc.holdFlag = 1;
  sc.Start();
  sc.Update();
  EXPECT_FALSE(InSecondState(sc));
  sc.holdFlag = 0;
  sc.Update();
  EXPECT_TRUE(InSecondState(sc));
}

TEST(BaseEntries, Entries26And43TogetherLetTheFirstOneSetTakeEffect) {
  test::StateControlRig rig;
  StateControlDefinitionSource d;
  // Both entries want to set the speed of the same animation. Entry 43 alone would ask for 0.5
  // here, since its own test gets 2.0 from 15 frames, which makes an animation of 30 frames: 30 /
  // 60 = 0.5. Entry 26 is listed first and its 1.25 is what the layer receives both times.
  d.states = {StateSource{.values = {FloatValue(26, 1.25f), FloatValue(43, 60.0f)}}};
  zyn::StateControl& sc = rig.Make(rig.Load({d}), 0);
  sc.Start();
  EXPECT_EQ(rig.ownerSide.layers[0].speeds, (std::vector<float>{1.25f, 1.25f})) << "now and at the animation's start";
  ASSERT_NE(sc.Entry(43).value, nullptr) << "the other is only stored";
}

TEST(BaseEntries, Entry43PlaysTheAnimationInTheGivenFrames) {
  test::StateControlRig rig;
  StateControlDefinitionSource d;
  d.states = {StateSource{.values = {FloatValue(43, 15.0f)}}};
  zyn::StateControl& sc = rig.Make(rig.Load({d}), 0);
  sc.Start();
  // The speed is the animation's length divided by the frames asked for: 30 / 15 = 2.0. The vector
  // holds each speed the layer was given, in order, so its size also proves that it was set
  // exactly twice.
  EXPECT_EQ(rig.ownerSide.layers[0].speeds, (std::vector<float>{2.0f, 2.0f})) << "now, then at the animation's start";
  // The speed kept for the animation's start is cleared once it has been used, so it cannot leak
  // into a later animation.
  EXPECT_EQ(sc.work.pendingAnimSpeed, 0.0f);
}

TEST(BaseEntries, Entry27BeyondTheDirectRangeAppliesAtTheNextAnimation) {
  test::StateControlRig rig;
  StateControlDefinitionSource d;
  // Ten frames for the same 30-frame animation give 30 / 10 = 3.0. Unlike entry 43 above, nothing
  // is sent to the layer at once, so only one speed is recorded.
  d.states = {StateSource{.animArgument = 2, .values = {IntValue(27, 10)}}};
  zyn::StateControl& sc = rig.Make(rig.Load({d}), 0);
  sc.Start();
  EXPECT_EQ(rig.ownerSide.layers[0].speeds, (std::vector<float>{3.0f})) << "only at the state animation";
  // The wanted duration is used up by the animation it was waiting for; 0 means that none is
  // waiting.
  EXPECT_EQ(sc.work.wantedDuration, 0);
}

TEST(BaseEntries, LayerFlagsParametersAndGoals) {
  test::StateControlRig rig;
  StateControlDefinitionSource d;
  // The hash is computed once and used both as the value's content and as the expected goal, so
  // the test does not depend on its number.
  const uint32_t cluster = zyn::NameHash("animgoalcluster", "Crouch").Value();
  // Two of these values are deliberately of a type their entry does not take: entry 59 gets a
  // truth value where entry 58 gets a float, and entry 75 gets type 6 where entry 74 gets type 13.
  d.states = {StateSource{.values = {BoolValue(4, true), FloatValue(58, 0.5f), BoolValue(59, true), BoolValue(9, true),
                                     packer::TypedValue(74, 13, 0, cluster), packer::TypedValue(75, 6, 0, 7)}}};
  zyn::StateControl& sc = rig.Make(rig.Load({d}), 0);
  sc.Start();
  const test::RecordingLayer& layer = rig.ownerSide.layers[0];
  EXPECT_TRUE(layer.flag20);
  EXPECT_TRUE(layer.channelFlag8);
  EXPECT_EQ(layer.parameters[1], 0.5f);
  EXPECT_EQ(layer.parameters[2], 0.0f) << "a truth value sets no parameter";
  // The whole map is compared, so a goal set by entry 75 under any key would fail the test as
  // well.
  EXPECT_EQ(rig.ownerSide.goals, (std::map<uint32_t, uint32_t>{{zyn::StateControlOwner::kCluster, cluster}}))
      << "a goal of the wrong type sets nothing";
}

TEST(BaseEntries, Entry73FromTheTargetMarkup) {
  struct Case {
    int32_t markup;
    size_t goals;
  };
  // The value of entry 73 is the same in each round; only the target's markup type decides. Types
  // 15 and 7 lead to one goal, while 3 and -1 lead to none.
  for (const Case c : {Case{-1, 0}, Case{15, 1}, Case{7, 1}, Case{3, 0}}) {
    test::StateControlRig rig;
    // Has to be set before Start, because the entry's reaction reads it when the first state's
    // values are applied.
    rig.ownerSide.targetMarkupType = c.markup;
    StateControlDefinitionSource d;
    d.states = {StateSource{.values = {packer::TypedValue(73, 16)}}};
    rig.Make(rig.Load({d}), 0).Start();
    EXPECT_EQ(rig.ownerSide.goals.size(), c.goals) << c.markup;
  }
}

TEST(BaseEntries, Entry94MarksThePlayerOnlyOnline) {
  for (const bool offline : {true, false}) {
    test::StateControlRig rig;
    rig.neighbours.offline = offline;
    // State 0 switches the mark on and state 1 switches it off, with a scripted condition between
    // them, so one run covers both directions.
    StateControlDefinitionSource d = Guarded({Condition(test::kScripted, 0)}, {BoolValue(94, true)});
    d.states[1].values = {BoolValue(94, false)};
    zyn::StateControl& sc = rig.Make(rig.Load({d}), 0);
    sc.Start();
    EXPECT_TRUE(rig.ownerSide.health.HasFlag(4));
    // The health flag is set in either case; only the marker depends on the connection. Offline
    // leaves the list empty, online adds one.
    EXPECT_EQ(rig.neighbours.markers.size(), offline ? 0u : 1u);
    // Element 0 answers the condition whose operand is 0. It stays false until here, which keeps
    // the control in state 0 through Start.
    test::ScriptedConditions()[0] = true;
    sc.Update();
    EXPECT_FALSE(rig.ownerSide.health.HasFlag(4));
  }
}

TEST(BaseEntries, Entry634PlaysItsSoundListEntry) {
  test::StateControlRig rig;
  StateControlDefinitionSource d;
  d.states = {StateSource{.values = {packer::SoundValue(634, 3)}}};
  rig.Make(rig.Load({d}), 0).Start();
  // The value's number reaches the sound side unchanged, and only once for one entry into the
  // state.
  EXPECT_EQ(rig.neighbours.sounds, (std::vector<int32_t>{3}));
}

TEST(BaseEntries, Entry156WithoutDamageValuesKillsInTheFirstUpdate) {
  test::StateControlRig rig;
  StateControlDefinitionSource d;
  // Listed under entries with no value for 92 or 93, the entry runs without any damage amount
  // given to it and falls back on a killing blow.
  d.states = {StateSource{.entries = {156}}};
  zyn::StateControl& sc = rig.Make(rig.Load({d}), 0);
  sc.Start();
  // Start alone must not hurt the owner: the damage belongs to the entry's update.
  EXPECT_TRUE(rig.ownerSide.health.damage.empty());
  sc.Update();
  ASSERT_EQ(rig.ownerSide.health.damage.size(), 1u);
  EXPECT_EQ(rig.ownerSide.health.damage[0].amount, 100.0f);
  EXPECT_EQ(rig.ownerSide.health.current, 0);
  // Health is already 0 here, so a further update must not deliver the blow again although the
  // state goes on running.
  sc.Update();
  EXPECT_EQ(rig.ownerSide.health.damage.size(), 1u) << "nothing left to take";
}

TEST(BaseEntries, Entry156DeliversItsEnterAndExitDamage) {
  test::StateControlRig rig;
  StateControlDefinitionSource d = Guarded({Condition(test::kScripted, 0)}, {FloatValue(92, 12.7f), IntValue(93, 5)});
  // Added after Guarded built the state, which takes only values and conditions. Entry 156 is what
  // turns the stored values of 92 and 93 into damage.
  d.states[0].entries = {156};
  zyn::StateControl& sc = rig.Make(rig.Load({d}), 0);
  sc.Start();
  sc.Update();
  test::ScriptedConditions()[0] = true;
  // The condition now holds, so this update leaves state 0, and the exit damage must come with it.
  sc.Update();
  const std::vector<test::RigHealth::Damage>& damage = rig.ownerSide.health.damage;
  ASSERT_EQ(damage.size(), 2u);
  // The float amount is cut to whole points: 12.7 gives 12, not 13. The two blows also differ in
  // kind, 2 on entering and 4 on leaving, and arrive in that order.
  EXPECT_EQ(damage[0].amount, 12.0f);
  EXPECT_EQ(damage[0].kind, 2);
  EXPECT_EQ(damage[1].amount, 5.0f);
  EXPECT_EQ(damage[1].kind, 4);
}

TEST(BaseEntries, HealthConditions) {
  {
    test::StateControlRig rig;
    rig.ownerSide.health.current = 40;
    // Both conditions sit on one transition and must hold together. The second is negated: 40 of
    // 100 is 40%, which is not above 40, so the plain test fails and its negation holds.
    zyn::StateControl& sc = rig.Make(rig.Load({Guarded({Condition(595, 39), Condition(596, 40, true)})}), 0);
    sc.Start();
    EXPECT_TRUE(InSecondState(sc)) << "health 40 > 39 and 40% is not above 40";
  }
  test::StateControlRig none;
  none.ownerSide.hasHealth = false;
  // If the absent component merely made the comparison false, negation would turn that into true
  // and the transition would be taken. The answer must therefore be given before negation is
  // applied.
  zyn::StateControl& other = none.Make(none.Load({Guarded({Condition(595, -1, true)})}), 0);
  other.Start();
  EXPECT_FALSE(InSecondState(other)) << "false without a health component, even negated";
}

TEST(BaseEntries, HealthWordsCountersAndZones) {
  struct Case {
    packer::StateControlConditionSource condition;
    bool holds;
  };
  // Words 7, 8, 9; counters 30 and 55 of a maximum of 200; the owner stands in zone 4.
  const Case cases[] = {
      {Condition(581, 7), true},          {Condition(582, 7), false},        {Condition(587, 9), true},
      {Condition(583, 29), true},         {Condition(583, 30), false},       {Condition(584, 54), true},
      {Condition(585, 14), true},         {Condition(585, 15), false},       {Condition(586, 27), true},
      {Condition(586, 28), false},        {Condition(589, 4), true},         {Condition(589, 4, true), false},
      {Condition(582, 7, true), true},
  };
  for (const Case& c : cases) {
    test::StateControlRig rig;
    test::RigHealth& health = rig.ownerSide.health;
    // A maximum other than 100 keeps the percentage entries apart from the raw ones. Counter 30 of
    // 200 is 15%, above 14 but not above 15; counter 55 is 27.5%, above 27 but not above 28. The
    // raw tests are strict too: 30 is above 29 but not above 30.
    health.maximum = 200;
    // Three different words, so that an entry reading the wrong one is noticed: 7 matches for
    // entry 581 but not for 582.
    health.words[0] = 7;
    health.words[1] = 8;
    health.words[2] = 9;
    health.counters[0] = 30.0f;
    health.counters[1] = 55.0f;
    health.zone = 4;
    rig.owner->position = {1.0f, 0.0f, 0.0f, 0.0f};
    zyn::StateControl& sc = rig.Make(rig.Load({Guarded({c.condition})}), 0);
    sc.Start();
    EXPECT_EQ(InSecondState(sc), c.holds) << c.condition.entry << " " << c.condition.operand;
  }
}

TEST(BaseEntries, Entry653StoresOnlyValuesOfType54) {
  test::StateControlRig rig;
  StateControlDefinitionSource d;
  d.states = {StateSource{.values = {packer::TypedValue(653, 54, 11)}, .transitions = {0}},
              StateSource{.values = {IntValue(653, 12)}}};
  d.transitions = {{.target = 1, .conditions = {Condition(test::kScripted, 0)}}};
  zyn::StateControl& sc = rig.Make(rig.Load({d}), 0);
  sc.Start();
  // The address is kept across the transition, because the last expectation compares which record
  // is stored and not merely its content.
  const zyn::StateControlValue* stored = sc.Entry(653).value;
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->payload, 11u);
  test::ScriptedConditions()[0] = true;
  sc.Update();
  // Needed before the final comparison: had the control stayed in state 0, the stored value would
  // be unchanged for the wrong reason.
  ASSERT_EQ(sc.currentState, sc.Data().State(1));
  EXPECT_EQ(sc.Entry(653).value, stored) << "an integer is not stored";
}

// The texts handed to the owner's scripts.
class RecordingScripts final : public zyn::StateScriptService {
 public:
  // Makes a copy of the characters, so the recorded text stays valid whatever happens to the
  // caller's pointer afterwards.
  void PassStateText(zyn::Instance&, const char* text) override { texts.emplace_back(text); }
  void NotifyActiveUnitScripts(uint32_t key) override { notifications.push_back(key); }
  std::vector<std::string> texts;
  std::vector<uint32_t> notifications;
};

TEST(BaseEntries, Entry638HandsANonEmptyTextToTheScripts) {
  test::StateControlRig rig;
  RecordingScripts scripts;
  // Declared after the recorder and so destroyed before it: the slot stops being lent to the
  // recorder while that object still exists.
  const zyn::ScopedService<zyn::StateScriptService> use(zyn::StateScriptServiceSlot(), scripts);
  StateControlDefinitionSource d;
  // State 1 tries three ways of giving no text in one entry: an empty string, a text type with
  // nothing in it, and a value of another type.
  d.states = {StateSource{.values = {packer::TextValue(638, "open_gate")}, .transitions = {0}},
              StateSource{.values = {packer::TextValue(638, ""), packer::TypedValue(638, 89, 0), IntValue(638, 3)}}};
  d.transitions = {{.target = 1, .conditions = {Condition(test::kScripted, 0)}}};
  zyn::StateControl& sc = rig.Make(rig.Load({d}), 0);
  sc.Start();
  test::ScriptedConditions()[0] = true;
  sc.Update();
  ASSERT_EQ(sc.currentState, sc.Data().State(1));
  EXPECT_EQ(scripts.texts, (std::vector<std::string>{"open_gate"})) << "an empty text, no text and an integer pass nothing";
}

TEST(BaseEntries, Entry30AndEntry1) {
  test::StateControlRig rig;
  StateControlDefinitionSource d = Guarded({packer::SelectorCondition(30, 0), Condition(1, 1)});
  zyn::StateControl& sc = rig.Make(rig.Load({d}), 0);
  // Set before Start, so even the first search finds a transition pending, and selector 0 of entry
  // 30 must refuse.
  sc.pendingTransition = sc.Data().Transition(0);
  sc.Start();
  EXPECT_FALSE(InSecondState(sc)) << "a transition is pending";
  sc.pendingTransition = nullptr;
  sc.Update();
  EXPECT_TRUE(InSecondState(sc));
}

// The owner's proxy: a bare component in the proxy array for the test's length.
class OwnerProxy {
 public:
  // The array has to exist before a component can be added to it. The component is filed under the
  // owner's slot and unique id, the pair that identifies this instance. The result may be null, so
  // each test asserts it before use.
  explicit OwnerProxy(zyn::Instance& owner) : owner_(owner) {
    zyn::ConstructProxyComponentArray();
    proxy = zyn::ProxyComponentArray().Add(owner.handle.slotIndex, owner.handle.uniqueId);
  }
  // Removes the component by its owner, so the owner must still be alive. The tests declare this
  // object after the rig, which makes it go first.
  ~OwnerProxy() { zyn::RemoveProxyComponent(owner_); }
  zyn::ProxyComponent* proxy;

 private:
  zyn::Instance& owner_;
};

TEST(BaseEntries, Entries534To536GiveTheProxyItsAttachPointsUnlessKept) {
  test::StateControlRig rig;
  OwnerProxy owner(*rig.owner);
  ASSERT_NE(owner.proxy, nullptr);
  // A recognisable address put into every choice beforehand. Afterwards null means that the entry
  // chose no attach point, and this address means that the entry did not touch the choice.
  const zyn::ProxyAttachPoint before{};
  for (const zyn::ProxyAttachPoint*& choice : owner.proxy->attachChoices) choice = &before;
  StateControlDefinitionSource d;
  d.states = {StateSource{.values = {IntValue(534, 7), packer::TypedValue(535, 64, 0),
                                     packer::TypedValue(536, zyn::StateControlValue::kKeep)}}};
  rig.Make(rig.Load({d}), 0).Start();
  EXPECT_EQ(owner.proxy->attachChoices[0], nullptr) << "a type other than 64 and 69 gives none";
  EXPECT_EQ(owner.proxy->attachChoices[1], nullptr) << "an attach-point value of 0 is none";
  EXPECT_EQ(owner.proxy->attachChoices[2], &before) << "keep leaves the proxy alone";
}

TEST(BaseEntries, Entries543And544SetTheProxysHeldBitTheRemoteOneOnlyOnACopy) {
  constexpr uint32_t kHeldBit = 1u << 2;
  struct Case {
    const char* what;
    bool remoteCopy;
    // Values are applied in the order listed, which matters where entries 544 and 543 appear
    // together: a later false of 543 must not undo the hold on a copy.
    std::vector<packer::StateControlValueSource> values;
    bool held;
  };
  const Case cases[] = {
      {"a true value", false, {BoolValue(543, true)}, true},
      {"a value that is not a truth value", false, {IntValue(543, 1)}, false},
      {"entry 544 on the master copy", false, {BoolValue(544, true)}, false},
      {"entry 544 on the master copy does not hold 543", false, {BoolValue(544, true), BoolValue(543, false)}, false},
      {"entry 544 on a copy", true, {BoolValue(544, true)}, true},
      {"entry 544 on a copy holds 543", true, {BoolValue(544, true), BoolValue(543, false)}, true},
  };
  for (const Case& c : cases) {
    test::StateControlRig rig;
    OwnerProxy owner(*rig.owner);
    ASSERT_NE(owner.proxy, nullptr);
    StateControlDefinitionSource d;
    d.states = {StateSource{.values = c.values}};
    zyn::StateControl& sc = rig.Make(rig.Load({d}), 0);
    // Set after the control is made and before Start, which is when the values are applied and the
    // copy is told from the master.
    if (c.remoteCopy) rig.owner->netHandle = 77;  // a replicated object this station does not master
    sc.Start();
    // Put back before the proxy and the rig are taken down at the end of the round. The bit
    // checked next was already decided in Start.
    rig.owner->netHandle = 0;
    EXPECT_EQ((owner.proxy->mask & kHeldBit) != 0, c.held) << c.what;
  }
}

}  // namespace base_entries_test
