// The NPC's state control: the controller its data names with the NPC lists, the record
// beside it, the transition request and the data's check of its definitions.
#include "game/npc/statecontrol/NpcStateControl.h"

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/TransformComponent.h"
#include "game/npc/BattleConductor.h"
#include "game/npc/NpcClock.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcComponentArray.h"
#include "game/npc/NpcSteps.h"
#include "game/npc/actions/NpcStrikeWorld.h"
#include "game/npc/conduct/ActionIdle.h"
#include "game/npc/locomotion/NpcLocomotionEntries.h"
#include "game/npc/statecontrol/NpcConditions.h"
#include "game/npc/statecontrol/NpcHandlerLists.h"
#include "game/npc/statecontrol/NpcStateControlDefinitions.h"
#include "game/npc/statecontrol/NpcStateEntries.h"
#include "game/npc/statecontrol/NpcStateControlSummary.h"
#include "game/npc/statecontrol/NpcStateHandlers.h"
#include "game/player/conditions/TransitionActionConditions.h"
#include "game/player/melee/MotionTargetSetUp.h"
#include "game/player/melee/conditions/SharedConditions.h"
#include "game/player/statecontrol/PlayerProperties.h"
#include "game/player/statecontrol/StateControl.h"
#include "tests/game/npc/statecontrol/NpcStateControlFixture.h"
#include "tools/packer/objects/ObjectSources.h"

namespace test {
namespace {

TEST_F(NpcStateControlTest, BuildsOneControllerWithTheNpcListsAndTheRecord) {
  // Two definitions are really placed, so the pass with a count of 2 names valid data and the
  // single controller comes from the NPC's own limit, not from a missing definition.
  const test::PlacedDefinitions& defs = rig.Load({Sentry(), Sentry()});
  for (const int32_t count : {1, 2}) {
    SCOPED_TRACE(count);
    NpcComponent* npc = Spawn(defs, count);
    NpcStateControl& sc = *npc->stateControl;
    EXPECT_EQ(sc.npc, npc);
    EXPECT_EQ(sc.npcData, &data.Data());
    ASSERT_EQ(sc.Count(), 1u) << "a second definition is not built";
    zyn::StateControl& control = *sc.Controller(0);
    EXPECT_EQ(control.definition, defs[0]);
    EXPECT_EQ(control.ownerWord1, NpcStateControl::kNpcOwnerKind);
    EXPECT_EQ(control.ownerWord2, npc);
    EXPECT_TRUE(control.IsReady());
    EXPECT_EQ(control.Handlers(npc_entries::kRequestedTransition).condition, &npc_conditions::RequestedTransitionIs);
    EXPECT_EQ(control.Handlers(0).enter, static_cast<zyn::StateHandler>(&zyn::DoNothing)) << "the end record writes entry 0";
    EXPECT_EQ(control.Handlers(0).condition, &zyn::StateControl::DefaultCondition);
    // Entry 215 has a record whose enter cell is empty. Its handler is then null, unlike entry 0,
    // which got a do-nothing function, so a null handler is a normal value in the bound table.
    EXPECT_EQ(control.Handlers(215).enter, nullptr) << "an empty cell binds no handler";
    ASSERT_NE(sc.auxRecord, nullptr);
    EXPECT_EQ(sc.auxRecord->mode, NpcStateAuxRecord::kInitialMode);
    EXPECT_EQ(sc.auxRecord->ownsBuffer, 0u);
    EXPECT_EQ(sc.auxRecord->values[2], 0.0f);
    // Empties the array before the next count is tried. npc, sc and control all belong to the
    // removed component, so nothing may use them after this line.
    NpcComponentArray().RemoveAll();
  }
}

// The state control finds its NPC through the instance it is given. rig.owner has no NPC
// component, so the lookup leaves both pointers null and no controller is built, although a good
// definition section is passed in.
TEST_F(NpcStateControlTest, AnInstanceThatIsNoNpcGetsNoController) {
  const test::PlacedDefinitions& defs = rig.Load({Sentry()});
  NpcStateControl sc(*rig.owner, defs.section);
  EXPECT_EQ(sc.npc, nullptr);
  EXPECT_EQ(sc.npcData, nullptr);
  EXPECT_EQ(sc.Count(), 0u);
  EXPECT_TRUE(sc.FilterMessage(NpcComponent::kTransitionRequestMessage, nullptr)) << "without a controller it passes on";
}

// Walks one request through each way it can end. In frame 10, 374 fails for want of a transition,
// 372 succeeds, and a second 372 meets the limit of one a frame; in frame 11 the new state itself
// refuses. That makes the 1 accepted and 3 refused counted at the end.
TEST_F(NpcStateControlTest, ARequestIsAcceptedOncePerFrameWhileTheStateAcceptsIt) {
  NpcComponent* npc = Spawn(rig.Load({Sentry()}), 1);
  zyn::StateControl& control = *npc->stateControl->Controller(0);
  rig.clock.frameCounter = 10;
  // Idle accepts requests, so this one gets as far as the event transition. Its only condition
  // wants 372, so 374 matches nothing, and the id written for the attempt is rolled back to 0.
  // Without the rollback a later condition would still read 374.
  EXPECT_FALSE(npc->RequestTransition(374)) << "no transition tests that id";
  EXPECT_EQ(npc->requestedTransition, 0) << "the previous id is put back";
  EXPECT_EQ(StateIndex(control), 0);

  EXPECT_TRUE(npc->RequestTransition(kTurnInPlace));
  EXPECT_EQ(StateIndex(control), 1);
  EXPECT_EQ(npc->requestedTransition, kTurnInPlace);
  EXPECT_EQ(npc->transitionAcceptedFrame, 10u);

  // The accepted 372 stays in requestedTransition after this refusal, because the turning state
  // was entered by it and conditions may still read it.
  EXPECT_FALSE(npc->RequestTransition(kTurnInPlace)) << "one accepted request a frame";
  EXPECT_EQ(npc->requestedTransition, kTurnInPlace);
  // Moving the frame on lifts the limit of one a frame, so the refusal below can only come from
  // the turning state's false value.
  rig.clock.frameCounter = 11;
  EXPECT_FALSE(npc->RequestTransition(kTurnInPlace)) << "the turning state refuses requests";
  EXPECT_EQ(npc->transitionRequestsAccepted, 1u);
  EXPECT_EQ(npc->transitionRequestsRefused, 3u);
}

TEST_F(NpcStateControlTest, AStateThatNeverSaysItAcceptsRefusesAndSoDoesAStoppedControl) {
  StateControlDefinitionSource silent = Sentry();
  // State 2 holds no value for the accepting entry. A missing value has to count as a refusal, so
  // a state opts in to requests rather than out of them.
  silent.defaultState = 2;
  NpcComponent* npc = Spawn(rig.Load({silent}), 1);
  EXPECT_FALSE(npc->RequestTransition(kTurnInPlace));
  EXPECT_EQ(StateIndex(*npc->stateControl->Controller(0)), 2);
  // Three different refusals follow each other: a running state that is silent, a controller that
  // is stopped but still there, and no state control at all. The last means RequestTransition must
  // cope with a null stateControl.
  npc->stateControl->Stop();
  EXPECT_FALSE(npc->RequestTransition(kTurnInPlace));
  npc->ReleaseStateControl();
  EXPECT_EQ(npc->stateControl, nullptr);
  EXPECT_FALSE(npc->RequestTransition(kTurnInPlace));
}

TEST_F(NpcStateControlTest, TheRequestedIdConditionHonoursItsNegateBit) {
  NpcComponent* npc = Spawn(rig.Load({Sentry()}), 1);
  zyn::StateControl& control = *npc->stateControl->Controller(0);
  // Written straight into the field, not through RequestTransition, so no transition is taken and
  // only the condition's own comparison is under test.
  npc->requestedTransition = kTurnInPlace;
  zyn::StateControlCondition c = {};
  c.operandKind = zyn::StateControlCondition::kLiteral;
  c.entryId = npc_entries::kRequestedTransition;
  // The result is equality flipped by the negate bit. With 372 requested, operand 372 holds
  // plainly and fails negated, while operand 374 fails plainly and holds negated.
  for (const auto& [operand, negate, holds] : {std::tuple{372u, false, true}, std::tuple{374u, false, false},
                                               std::tuple{372u, true, false}, std::tuple{374u, true, true}}) {
    c.operand = operand;
    c.flags = negate ? zyn::StateControlCondition::kNegate : 0;
    EXPECT_EQ(npc_conditions::RequestedTransitionIs(&control, nullptr, &c), holds) << operand << " " << negate;
  }
  // With an owner that is no NPC the condition must return before it applies the negate bit. If
  // the missing NPC were treated as an ordinary mismatch, negation would turn it into true and a
  // transition could fire.
  control.owner = rig.owner;
  c.flags = zyn::StateControlCondition::kNegate;
  EXPECT_FALSE(npc_conditions::RequestedTransitionIs(&control, nullptr, &c)) << "no NPC: false, even negated";
  // Gives the controller its real owner back before the fixture takes the NPC down.
  control.owner = npc->instance;
}

TEST_F(NpcStateControlTest, TheNpcListsBindThePlayerTableEntriesTheyShare) {
  const zyn::HandlerSetLists& lists = NpcHandlerLists();
  // Scans a handler list up to the record with id 0 that ends it. An id that is not listed gives
  // null, and so does a listed one whose condition cell is null. Id 0 cannot be looked up this
  // way, as it would match the end record.
  auto conditionOf = [&](int32_t id) {
    const zyn::ConditionHandlerRecord* r = lists.conditions;
    while (r->id != 0 && r->id != id) ++r;
    return r->id == id ? r->condition : nullptr;
  };
  EXPECT_EQ(conditionOf(149), &zyn::Condition_GameFlagBit1);
  EXPECT_EQ(conditionOf(170), &zyn::Condition_FallingWithinAngle);
  EXPECT_EQ(conditionOf(497), &zyn::Condition_ElementActive);
  EXPECT_EQ(conditionOf(498), &zyn::Condition_ElementValueAtMost);
  EXPECT_EQ(conditionOf(609), &zyn::Condition_SendGraphEvent);
  EXPECT_EQ(conditionOf(151), nullptr) << "the NPC set names no entry 151";
  // The on-set and state lists are separate arrays from the conditions, each with its own end
  // record, so each needs its own scan.
  const zyn::OnSetHandlerRecord* onSet = lists.onSets;
  while (onSet->id != 0 && onSet->id != 54) ++onSet;
  EXPECT_EQ(onSet->onSet, &zyn::player_properties::EntryByte);
  const zyn::StateHandlerRecord* state = lists.states;
  while (state->id != 0 && state->id != 32) ++state;
  EXPECT_EQ(state->enter, &zyn::Move_SetMotionTarget_Enter);
}

TEST_F(NpcStateControlTest, TheDataCheckHoldsTheDefinitionsItBuilds) {
  const test::PlacedDefinitions& defs = rig.Load({Sentry()});
  NpcData& npc = data.Data();
  const void* section = defs.section.begin;
  const size_t size = defs.section.size;
  // One count and pointer as the data might hold them. passes and built are judged apart, since
  // the check looks at the pointer and the section while the built number follows from the count
  // alone.
  struct Case {
    zyn::StateControlDefinition* definitions;
    int32_t count;
    bool passes;
    uint32_t built;
  };
  // A count of 2 passes with one definition loaded because only the first is ever built, so only
  // that one is checked. A null pointer is fine with count 0 but not with count 1, and a negative
  // count fails and builds 0. The last row starts a definition 40 bytes before the section's end,
  // inside the section, and is refused all the same.
  const Case cases[] = {
      {nullptr, 0, true, 0},       {defs.first, 1, true, 1},  {defs.first, 2, true, 1},
      {defs.first, -1, false, 0},  {nullptr, 1, false, 1},
      {reinterpret_cast<zyn::StateControlDefinition*>(const_cast<uint8_t*>(defs.section.begin) + defs.section.size - 40), 1,
       false, 1},
  };
  for (const Case& c : cases) {
    npc.stateControlDefinitions = c.definitions;
    npc.stateControlCount = c.count;
    // Reset for each case, because the check writes a reason only when it fails. A reason left
    // from the case before would break the test that a passing case gives none.
    const char* why = nullptr;
    EXPECT_EQ(CheckNpcStateControlDefinitions(npc, section, size, &why), c.passes) << c.count << " " << (why ? why : "");
    EXPECT_EQ(c.passes, why == nullptr);
    // The null pointer row still gives 1 here. The number says how many controllers the count asks
    // for, not whether the definitions are usable, so the check has to come first.
    EXPECT_EQ(NpcStateControlsBuilt(npc), c.built);
  }
}

// The property a condition reads is its own entry's, or the one its entry stands for; a
// literal or data-value operand takes the value as it is, selector 0 asks for it false, 1 true.
TEST_F(NpcStateControlTest, ThePropertyConditionReadsTheEntryItStandsForUnderItsCompareMode) {
  // The true and false values are mixed on purpose. Entry 300 has a value of its own and answers
  // from it, while 489, 490, 491, 372 and 375 have none here and answer from the entry they stand
  // for.
  NpcComponent* npc = Spawn(rig.Load({Holding({Truth(267, true), Truth(268, false), Truth(458, true), Truth(300, true)})}), 1);
  zyn::StateControl& control = *npc->stateControl->Controller(0);
  struct Row {
    int16_t entry;
    uint32_t operandKind;
    uint32_t operand;
    bool holds;  ///< without the negate bit
  };
  constexpr uint32_t kLiteral = zyn::StateControlCondition::kLiteral;
  constexpr uint32_t kData = zyn::StateControlCondition::kDataValue;
  constexpr uint32_t kMode = 0;  // any other kind: the operand's low half is the mode
  // Entry 372 reads true and 375 reads false, so under mode 0 they give false and true, and under
  // mode 1 true and false. Mode 7 is neither selector and takes the value as it is, as a literal
  // does. A literal operand of 0 is therefore no request for false: 489 with literal 0 holds.
  const Row rows[] = {
      {489, kLiteral, 0, true},  {490, kLiteral, 0, false}, {491, kData, 0, false}, {372, kLiteral, 0, true},
      {375, kLiteral, 0, false}, {300, kLiteral, 0, true},  {372, kMode, 0, false}, {372, kMode, 1, true},
      {375, kMode, 0, true},     {375, kMode, 1, false},    {489, kMode, 7, true},  {490, kMode, 7, false},
  };
  for (const Row& row : rows) {
    for (const bool negate : {false, true}) {
      zyn::StateControlCondition c = Literal(row.entry, static_cast<int32_t>(row.operand), negate);
      // Literal() has already set the literal kind, so the row's kind must be written after it.
      // The operand stays as it was and is then read as a mode for the rows of kind 0.
      c.operandKind = row.operandKind;
      // Comparing with != flips the expected result when the negate bit is set, so each row is
      // checked in both senses: 375 in mode 0 holds plainly and fails negated.
      EXPECT_EQ(npc_conditions::NpcPropertyCondition(&control, nullptr, &c), row.holds != negate)
          << row.entry << " kind " << row.operandKind << " mode " << row.operand << " negate " << negate;
    }
  }
}

// Typed reads give a value only while the controller runs and the property has one; an
// update notes whether the controller changed state in it.
TEST_F(NpcStateControlTest, TheGlueReadsTypedPropertiesAndNotesTheStateChangesOfAnUpdate) {
  StateControlDefinitionSource d{.defaultState = 0};
  // The waiting state lists its transition among the polled ones, not under an event. An update
  // therefore picks up the requested id by itself, without a transition request message being
  // sent.
  d.states = {StateSource{.name = "waiting", .values = {Truth(267, true), Whole(268, 4)}, .transitions = {0}},
              StateSource{.name = "turning"}};
  d.transitions = {{.target = 1, .conditions = {packer::Condition(npc_entries::kRequestedTransition, kTurnInPlace)}}};
  NpcComponent* npc = Spawn(rig.Load({d}), 1);
  NpcStateControl& sc = *npc->stateControl;
  sc.EnterInitialStates();
  EXPECT_EQ(StateIndex(*sc.Controller(0)), 0) << "nothing asks for the turn yet";

  bool truth = false;
  // -1 is a value no property here has, so it shows whether a read wrote its output. Entry 268
  // holds the whole number 4, and reading it as a float must convert it to 4.0 rather than reuse
  // its bits.
  float number = -1.0f;
  EXPECT_TRUE(sc.GetBool(267, &truth));
  EXPECT_TRUE(truth);
  EXPECT_TRUE(sc.GetFloat(268, &number));
  EXPECT_FLOAT_EQ(number, 4.0f);
  number = -1.0f;
  EXPECT_FALSE(sc.GetFloat(300, &number)) << "no state sets it";
  EXPECT_FLOAT_EQ(number, -1.0f) << "a failed read writes nothing";
  // The static form takes the state control as a pointer and answers false for null, so callers
  // need not test first whether an NPC has one.
  EXPECT_TRUE(StateControlRef::GetBool(&sc, 267, &truth));
  EXPECT_FALSE(StateControlRef::GetBool(nullptr, 267, &truth));
  // Valid entries run from 0 to kStateControlEntryCount - 1. The two ids just outside that range
  // must give null instead of indexing past the table.
  EXPECT_EQ(sc.GetProperty(-1), nullptr);
  EXPECT_EQ(sc.GetProperty(zyn::kStateControlEntryCount), nullptr);

  sc.Update();
  EXPECT_FALSE(sc.Changed(0));
  // The first update had no requested id and changed nothing. Setting the field lets the next one
  // take the transition to state 1, which raises the flag. The turning state has no transitions,
  // so the third update changes nothing and must lower it again.
  npc->requestedTransition = kTurnInPlace;
  sc.Update();
  EXPECT_TRUE(sc.Changed(0));
  EXPECT_EQ(StateIndex(*sc.Controller(0)), 1);
  sc.Update();
  EXPECT_FALSE(sc.Changed(0)) << "the flag covers one update";

  sc.Stop();
  EXPECT_EQ(sc.GetProperty(267), nullptr);
  EXPECT_FALSE(sc.GetBool(267, &truth));
}

// A finished state completes the pending requests unless its state says otherwise with 277
// (no value counts as yes); the mark in the motion state's flags is set either way.
TEST_F(NpcStateControlTest, AFinishedStateCompletesPendingRequestsUnlessItsStateSaysNo) {
  // The values the finished state holds, and the status the pending slot must end with.
  struct Row {
    std::vector<packer::StateControlValueSource> values;
    int32_t status;
  };
  // Absent and true both complete the slot; only an explicit false leaves it at kInvalid, the
  // status it starts with.
  const Row rows[] = {{{}, NpcRequestSlot::kCompleted},
                      {{Truth(npc_entries::kFinishCompletesRequests, true)}, NpcRequestSlot::kCompleted},
                      {{Truth(npc_entries::kFinishCompletesRequests, false)}, NpcRequestSlot::kInvalid}};
  for (const Row& row : rows) {
    NpcComponent* npc = Spawn(rig.Load({Holding(row.values)}), 1);
    NpcRequestSlot& slot = npc->RequestSlot(1);
    // Makes slot 1 look taken by a pending request without going through BeginRequest. The slot
    // links to itself, so no other object is needed, and the link is taken off again once the
    // checks are done.
    slot.link = &slot;
    slot.phase = NpcRequestSlot::kPendingPhase;
    // Starting from kInvalid makes completion visible as a change and lets the false row prove
    // that the slot was not touched.
    slot.status = NpcRequestSlot::kInvalid;
    EXPECT_TRUE(npc->locomotion.motion.OnStateFinished());
    EXPECT_NE(npc->locomotion.motion.flags & NpcMotionState::kStateFinished, 0);
    EXPECT_EQ(slot.status, row.status) << (&row - rows);
    slot.link = nullptr;
  }
  // A stopped controller also yields no value for 277, yet the result is the opposite of the first
  // row. The default of yes holds only while the controller runs, so the handler must tell a
  // missing value from a controller that cannot answer.
  NpcComponent* stopped = Spawn(rig.Load({Holding({})}), 1);
  NpcRequestSlot& slot = stopped->RequestSlot(1);
  slot.link = &slot;
  slot.phase = NpcRequestSlot::kPendingPhase;
  slot.status = NpcRequestSlot::kInvalid;
  stopped->stateControl->Stop();
  EXPECT_TRUE(stopped->locomotion.motion.OnStateFinished());
  EXPECT_EQ(slot.status, NpcRequestSlot::kInvalid) << "a stopped state control completes nothing";
  slot.link = nullptr;
}

// Entry 3 keeps where the NPC stood when its posture state began.
TEST_F(NpcStateControlTest, ThePostureEntryRecordsWhereTheStateBegan) {
  StateControlDefinitionSource d = Holding({});
  // Listing entry 3 in the state makes its handlers run when the state is entered.
  d.states[0].entries = {3};
  NpcComponent* npc = Spawn(rig.Load({d}), 1);
  zyn::StateControl& control = *npc->stateControl->Controller(0);
  // Spawn has already started the state at the old position. Moving the NPC does not update the
  // record, so the control is stopped and started to enter the state again at the new place.
  npc->instance->position = {10.0f, -4.0f, 2.5f, 0.0f};
  npc->stateControl->Stop();
  npc->stateControl->Start();
  // Entering the state fills the whole array with the one position, so no element keeps a value
  // from the earlier start.
  for (const zyn::Vector3& start : control.work.startPositions) {
    EXPECT_FLOAT_EQ(start.x, 10.0f);
    EXPECT_FLOAT_EQ(start.y, -4.0f);
    EXPECT_FLOAT_EQ(start.z, 2.5f);
  }
}

TEST_F(NpcStateControlTest, TheNpcStepsReadTheStatePropertiesOfARunningController) {
  // Holds one property true and one false. StateProperty gives false for a false value, for a
  // missing one and for a stopped controller alike, so its callers cannot tell these apart.
  NpcComponent* npc = Spawn(rig.Load({Holding({Truth(281, true), Truth(652, false)})}), 1);
  LeastNpcSteps steps;
  EXPECT_TRUE(steps.StateProperty(*npc, 281));
  EXPECT_FALSE(steps.StateProperty(*npc, 652)) << "set false";
  EXPECT_FALSE(steps.StateProperty(*npc, 270)) << "no value";
  npc->stateControl->Stop();
  EXPECT_FALSE(steps.StateProperty(*npc, 281)) << "a stopped controller answers nothing";
}

TEST_F(NpcStateControlTest, TheTargetDistanceIsHorizontalToTheAttackTargetElseTheTarget) {
  NpcComponent* npc = Spawn(rig.Load({Holding({})}), 1);
  zyn::StateControl& control = *npc->stateControl->Controller(0);
  npc->instance->position = {0.0f, 0.0f, 0.0f, 0.0f};
  zyn::Instance& target = rig.world.Add(7100);
  // 30 and 40 make a horizontal distance of exactly 50. With the height of 500 the distance would
  // be about 502 and the operand 51 would hold too, so its failure below proves that height is
  // left out.
  target.position = {30.0f, 40.0f, 500.0f, 0.0f};
  zyn::Instance& attacked = rig.world.Add(7101);
  // 3 and 4 make a distance of 5, far under the operand of 50.
  attacked.position = {3.0f, 4.0f, 0.0f, 0.0f};
  // The pair brackets the distance of 50: the operand 50 must hold, as the comparison includes
  // equality, and 51 must not.
  const zyn::StateControlCondition fifty = Literal(25, 50, false), fiftyOne = Literal(25, 51, false);
  // Without a target there is no distance, and the condition is false rather than treating it as
  // very far or as 0.
  EXPECT_FALSE(npc_conditions::TargetDistanceAtLeast(&control, nullptr, &fifty)) << "no target";
  npc->SetTarget(&target);
  EXPECT_TRUE(npc_conditions::TargetDistanceAtLeast(&control, nullptr, &fifty)) << "the height counts for nothing";
  EXPECT_FALSE(npc_conditions::TargetDistanceAtLeast(&control, nullptr, &fiftyOne));
  // The ordinary target is still set at 50 and would satisfy the condition. The result turns false
  // only because the attack target, at 5, is measured instead.
  npc->SetAttackTarget(&attacked);
  EXPECT_FALSE(npc_conditions::TargetDistanceAtLeast(&control, nullptr, &fifty)) << "the attack target first";
}

TEST_F(NpcStateControlTest, TheTargetAngleIsMeasuredFromTheNpcsForward) {
  NpcComponent* npc = Spawn(rig.Load({Holding({})}), 1);
  zyn::StateControl& control = *npc->stateControl->Controller(0);
  npc->instance->position = {0.0f, 0.0f, 0.0f, 0.0f};
  // The fixture sets up only the NPC array, so the test builds the transform table itself before
  // it can give the NPC a matrix.
  zyn::TransformComponentTable().Construct("TransformComponentArray");
  zyn::TransformComponent* transform = zyn::TransformComponent::Create(*npc->instance);
  transform->AllocateMatrices(1, false);
  // The axes are turned by a quarter about z, so a condition that took a fixed world axis as
  // forward would measure the wrong angle.
  transform->RootMatrix()->Build({0, 1, 0, 0}, {-1, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 0});
  const zyn::Vector3 forward = npc->GetForward();
  // Guards the test's own setup. A forward of zero length would make side zero as well, and the
  // target placed along it would sit on the NPC.
  ASSERT_GT(forward.x * forward.x + forward.y * forward.y + forward.z * forward.z, 0.5f);
  // Swapping x and y and negating one gives a vector whose dot product with forward is 0, so a
  // target along it stands at 90 degrees: inside the limit of 100 and outside 80.
  const zyn::Vector3 side = {-forward.y, forward.x, 0.0f, 0.0f};  // a quarter turn aside
  zyn::Instance& target = rig.world.Add(7200);
  const zyn::StateControlCondition wide = Literal(600, 100, false), narrow = Literal(600, 80, false);
  EXPECT_FALSE(npc_conditions::TargetWithinAngle(&control, nullptr, &wide)) << "no target";
  npc->SetTarget(&target);
  target.position = {0.0f, 0.0f, 0.0f, 0.0f};
  // The offset to the target is a zero vector here and cannot be normalized, so the condition must
  // answer false before it computes an angle.
  EXPECT_FALSE(npc_conditions::TargetWithinAngle(&control, nullptr, &wide)) << "a target on the NPC has no direction";
  target.position = {side.x * 10.0f, side.y * 10.0f, 0.0f, 0.0f};
  EXPECT_TRUE(npc_conditions::TargetWithinAngle(&control, nullptr, &wide));
  EXPECT_FALSE(npc_conditions::TargetWithinAngle(&control, nullptr, &narrow));
  target.position = {forward.x * 10.0f, forward.y * 10.0f, forward.z * 10.0f, 0.0f};
  EXPECT_TRUE(npc_conditions::TargetWithinAngle(&control, nullptr, &narrow));
  zyn::TransformComponentTable().Remove(transform);  // later tests' NPCs in this slot have none
}

TEST_F(NpcStateControlTest, TheCommandTicketReportsItsStatusUnlessItIsNone) {
  for (const int32_t status : {NpcRequestSlot::kInvalid, NpcRequestSlot::kCompleted}) {
    SCOPED_TRACE(status);
    // Entry 275 names the request by its id and 276 holds the status to report for it.
    NpcComponent* npc = Spawn(rig.Load({Holding({Whole(275, 9), Whole(276, status)})}), 1);
    NpcRequestSlot* slot = npc->BeginRequest(NpcRequestSlot::kPendingPhase);
    // The id is set to 9 by hand to match entry 275, which is how the exit handler finds the slot
    // to report on.
    slot->requestId = 9;
    slot->status = NpcRequestSlot::kInProgress;
    npc_handlers::CommandTicket_Exit(npc->stateControl->Controller(0));
    // kInvalid in entry 276 means there is nothing to report, so the slot stays in progress;
    // kCompleted is copied into it.
    EXPECT_EQ(slot->status, status == NpcRequestSlot::kInvalid ? NpcRequestSlot::kInProgress : status);
  }
}

TEST_F(NpcStateControlTest, OnSetsAbortCommandsArmTheIntervalAndEntryExitsClearRecords) {
  NpcComponent* npc = Spawn(rig.Load({Holding({})}), 1);
  zyn::StateControl& control = *npc->stateControl->Controller(0);
  NpcRequestSlot* slot = npc->BeginRequest(NpcRequestSlot::kPendingPhase);
  slot->status = NpcRequestSlot::kInProgress;
  // This pair serves several handlers although it carries entry 278. Each is called directly and
  // acts on the truth value it is given, not on the entry number in it.
  const zyn::StateControlValue off = {278, zyn::StateControlValue::kBool, 0, 0, 0};
  const zyn::StateControlValue on = {278, zyn::StateControlValue::kBool, 1, 0, 0};
  // False must not abort: the handler runs for either value of the property, and a state that sets
  // it false would otherwise kill the running request.
  npc_handlers::AbortCommands_OnSet(&control, &off);
  EXPECT_EQ(slot->status, NpcRequestSlot::kInProgress);
  npc_handlers::AbortCommands_OnSet(&control, &on);
  EXPECT_EQ(slot->status, NpcRequestSlot::kAborted);
  EXPECT_STREQ(slot->statusText, kNpcForciblyAbortedText);

  npc->dataIntervalUntil = 0;
  npc_handlers::ArmDataInterval_OnSet(&control, &off);
  EXPECT_EQ(npc->dataIntervalUntil, 0u);
  npc_handlers::ArmDataInterval_OnSet(&control, &on);
  // The test does not move the clock between the handler and this line, so both compute the same
  // end time from the data's interval.
  EXPECT_EQ(npc->dataIntervalUntil, NpcArmFor(npc->npcData->dataInterval));

  npc->reevaluateTarget = false;
  npc_handlers::ReevaluateTarget_Enter(&control);
  EXPECT_TRUE(npc->reevaluateTarget);

  // The flag follows the value both ways, unlike the abort and the interval above, which act on
  // true and ignore false.
  npc_handlers::StrafeSuppressed_OnSet(&control, &on);
  EXPECT_TRUE(npc->locomotion.strafeSuppressed);
  npc_handlers::StrafeSuppressed_OnSet(&control, &off);
  EXPECT_FALSE(npc->locomotion.strafeSuppressed);
}

// Runs the shipped sentry source through the packer's parser and the real controller, so an edit
// to that data file can fail this test without any change in code.
TEST_F(NpcStateControlTest, TheSampleSentryIdlesTurnsOnRequestAndTakesNoticeOfItsTarget) {
  std::ifstream file(std::string(VALLORN_SOURCE_DATA_PATH) + "/objects/sentry.object.txt");
  ASSERT_TRUE(file.good());
  std::stringstream text;
  text << file.rdbuf();
  packer::ObjectContents object;
  std::string error;
  ASSERT_TRUE(packer::ParseObjectSource(text.str(), "sentry.object.txt", &object, &error)) << error;
  ASSERT_EQ(object.npc->controllers.size(), 1u);
  NpcComponent* npc = Spawn(rig.Load(object.npc->controllers), 1);
  zyn::StateControl& control = *npc->stateControl->Controller(0);
  // These are the positions of the states in the sample file. Adding or moving a state there means
  // changing the numbers here.
  constexpr int32_t kIdle = 0, kAlert = 1, kCombat = 2, kTurning = 3, kSteppingRound = 4, kIdleFacing = 5;
  EXPECT_EQ(StateIndex(control), kIdle);
  // Its strikes play the mover's turn (372) and its follow-up the turn request (374): each
  // turn names its own request and reports it done as it leaves, or a strike never ends.
  uint32_t frame = 5;
  // Two requests lead from idle to two different turning states. The loop starts and ends in idle,
  // so the second pass begins as the first did.
  for (const auto& [request, state] : {std::pair{npc_locomotion_entries::kTurnInPlace, kSteppingRound},
                                       std::pair{npc_locomotion_entries::kTurnFromMover, kTurning}}) {
    SCOPED_TRACE(request);
    rig.clock.frameCounter = frame++;
    NpcCommandData order;
    order.value = request;
    // The ticket is a const copy, so the change from running to completed that is seen later comes
    // from StrikeTicketStatus looking up the live request.
    const NpcRequestSlot ticket = npc->IssueCommand(NpcComponent::kRequestIdCommand, order);
    EXPECT_EQ(StrikeTicketStatus(ticket), NpcRequestSlot::kRunning);
    EXPECT_EQ(StateIndex(control), state);
    // A new frame makes sure the refusal below comes from the turning state and not from the limit
    // of one accepted request a frame.
    rig.clock.frameCounter = frame++;
    EXPECT_FALSE(npc->RequestTransition(npc_locomotion_entries::kTurnFromMover)) << "turning takes no requests";
    int32_t named = 0;
    EXPECT_TRUE(control.GetPropertyInt(npc_entries::kCommandId, &named));
    EXPECT_EQ(named, request);
    EXPECT_TRUE(npc->IsTurning());
    // A non-zero angle is needed for the check after the turn: leaving the state must bring it
    // back to 0.
    npc->locomotion.turnAngle = 45.0f;
    // Eight updates fall inside the state's half second and sixteen outlast it. Checking at both
    // points shows that the turn ends by time and not at once.
    for (int update = 0; update < 8; ++update) control.Update();
    EXPECT_EQ(StrikeTicketStatus(ticket), NpcRequestSlot::kRunning) << "still turning";
    for (int update = 0; update < 8; ++update) control.Update();
    EXPECT_EQ(StateIndex(control), kIdle) << "half a second later";
    EXPECT_EQ(StrikeTicketStatus(ticket), NpcRequestSlot::kCompleted);
    EXPECT_EQ(npc->locomotion.turnAngle, 0.0f) << "leaving the turn clears its angle";
  }

  // Its idle's request (321) holds the idle facing state, which names it and reports it done
  // as it leaves; the idle turns the watchman itself, so the state is no locomotion turn.
  {
    // The frame moves on again because a request has to fall in a frame that has not yet accepted
    // one.
    rig.clock.frameCounter = frame++;
    NpcCommandData order;
    order.value = Action_Idle::kIdleRequest;
    const NpcRequestSlot ticket = npc->IssueCommand(NpcComponent::kRequestIdCommand, order);
    EXPECT_EQ(StrikeTicketStatus(ticket), NpcRequestSlot::kRunning);
    EXPECT_EQ(StateIndex(control), kIdleFacing);
    int32_t named = 0;
    EXPECT_TRUE(control.GetPropertyInt(npc_entries::kCommandId, &named));
    EXPECT_EQ(named, Action_Idle::kIdleRequest);
    EXPECT_FALSE(npc->IsTurning());
    for (int update = 0; update < 16; ++update) control.Update();
    EXPECT_EQ(StateIndex(control), kIdle) << "half a second later";
    EXPECT_EQ(StrikeTicketStatus(ticket), NpcRequestSlot::kCompleted);
  }

  zyn::Instance& target = rig.world.Add(7400);
  // One update follows each change of target: at 2000 the sentry is alert, at 500 it goes on to
  // combat, and without a target it falls back to idle. The sample's distance bound for combat
  // must stay between those two values.
  target.position = {2000.0f, 0.0f, 0.0f, 0.0f};
  npc->instance->position = {0.0f, 0.0f, 0.0f, 0.0f};
  npc->SetTarget(&target);
  control.Update();
  EXPECT_EQ(StateIndex(control), kAlert);
  target.position = {500.0f, 0.0f, 0.0f, 0.0f};
  control.Update();
  EXPECT_EQ(StateIndex(control), kCombat);
  npc->SetTarget(nullptr);
  control.Update();
  EXPECT_EQ(StateIndex(control), kIdle) << "the target lost";

  const NpcStateControlCounts counts = CountNpcStateControls();
  EXPECT_EQ(counts.controls, 1u);
  // Two turns and one idle facing each enter and leave, which makes 6. Alert, combat and the
  // return to idle add 3. Entering the first state is not counted.
  EXPECT_EQ(counts.transitions, 9u);
  EXPECT_EQ(counts.accepted, 3u);
  // One refused request in each of the two turns; the idle facing pass makes no second request.
  EXPECT_EQ(counts.refused, 2u);
}

}  // namespace
}  // namespace test
