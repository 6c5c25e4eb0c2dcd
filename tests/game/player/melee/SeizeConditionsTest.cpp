// The melee and seize conditions and the shared-set activities: their bindings, the ground
// walk between two points, the seize result steps, the element operand that is also the test,
// the whole distance to the target, the reach, health and cell tests against the counterpart, a
// player's new-victim and reach tests, and the contact priority raised once per state.

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/statics/Service.h"
#include "engine/instance/components/health/HealthComponent.h"
#include "engine/instance/components/health/HealthComponentArray.h"
#include "game/player/Player.h"
#include "game/player/combat/CombatSenses.h"
#include "game/player/combat/PlayerCombat.h"
#include "game/physics/ProxyComponent.h"
#include "game/physics/ProxyComponentArray.h"
#include "game/player/melee/ContactPriority.h"
#include "game/player/melee/GroundWalk.h"
#include "game/player/melee/conditions/MeleeConditions.h"
#include "game/player/melee/MeleeOpponents.h"
#include "game/player/melee/SharedSetActivities.h"
#include "game/player/services/world/PlayerGroundProbes.h"
#include "game/player/statecontrol/BaseHandlerLists.h"
#include "tests/game/player/melee/MeleeRig.h"
#include "tests/game/player/melee/MeleeTargetSenses.h"
#include "tests/game/player/statecontrol/ConditionRecords.h"
#include "tests/game/player/statecontrol/PlayerStateControlRig.h"
#include "tests/support/PlacedLayout.h"
#include "tests/support/RayWorld.h"
#include "tools/packer/objects/combat/HealthDataWriter.h"

namespace seize_conditions_test {

using zyn::ConditionHandler;

// Runs one handler the way a state's condition would be run: on a record built from the entry,
// operand and negate bit, with the entry's own cache slot in the control. The cache outlives the
// call, so callers advance checkStamp first, as both fixtures' Check does. A negative operand
// travels as its 32-bit pattern.
bool Evaluate(zyn::StateControl* sc, ConditionHandler handler, int16_t entry, int32_t operand, bool negate) {
  const zyn::StateControlCondition c = test::ConditionRecord(entry, static_cast<uint32_t>(operand), negate);
  return handler(sc, &sc->Entry(entry).cache, &c);
}

// Walks the list up to the record whose id is 0 and returns null when the entry is absent. The
// loop does not stop at a match, so with duplicate ids the last record decides.
ConditionHandler BoundIn(const zyn::ConditionHandlerRecord* list, int32_t entry) {
  ConditionHandler bound = nullptr;
  for (const zyn::ConditionHandlerRecord* r = list; r->id != 0; ++r) {
    if (r->id == entry) bound = r->condition;
  }
  return bound;
}

/// Elements linked to instances, as the test scripts them.
class LinkedElements final : public zyn::PlayerGroundProbes {
 public:
  // Answers by index alone, whichever instance asks. An index that is not linked returns false and
  // leaves `out` untouched; a linked one clears the result first, so fields not set here read as
  // zero.
  bool RefreshElement(zyn::Instance&, int32_t index, bool, zyn::PlayerProbeResult* out) override {
    const auto found = linked.find(index);
    if (found == linked.end()) return false;
    *out = {};
    out->hit = 1;
    out->kind = zyn::PlayerProbeResult::kInstancePart;
    out->hitInstance = zyn::HandleOf(found->second);
    return true;
  }
  void SetProbeOrigin(zyn::Instance&, const zyn::Vector3&) override {}
  void SetProbeDirection(zyn::Instance&, const zyn::Vector3&) override {}
  // Element index to instance. The pointers are not owned; the instances belong to the rig's
  // world.
  std::map<int32_t, zyn::Instance*> linked;
};

TEST(SeizeConditionBindingsTest, SharedEntriesAndControllerZeroEntriesAreBound) {
  const std::vector<std::pair<int32_t, ConditionHandler>> shared = {
      {11, zyn::Condition_FramesSinceAttackStart}, {390, zyn::Condition_FramesUntilHitAtMost},
      {395, zyn::Condition_CounterpartTestCellActive},
      {412, zyn::Condition_TargetEntryBool},       {620, zyn::Condition_TargetDistanceAtLeast},
      {625, zyn::Condition_SeizeInProgress},       {627, zyn::Condition_CanSeizeNow},
      {633, zyn::Condition_SeizeResult},           {649, zyn::Condition_OperandElementSeizable},
      {675, zyn::Condition_SeizePartnerType},
  };
  for (const auto& [entry, handler] : shared) {
    EXPECT_EQ(BoundIn(zyn::BaseConditionHandlers(), entry), handler) << "entry " << entry;
  }
  for (int32_t entry : {403, 404, 405}) {
    EXPECT_EQ(BoundIn(zyn::GetHandlerSetLists(zyn::HandlerSet::kPlayer0).conditions, entry),
              &zyn::Condition_TargetEntryBool)
        << "entry " << entry;
    // The three entries belong to the player's controller 0 set; the shared list may bind them to
    // something else or to nothing, but not to this handler.
    EXPECT_NE(BoundIn(zyn::BaseConditionHandlers(), entry), &zyn::Condition_TargetEntryBool) << "entry " << entry;
  }
  // Each flag is accumulated with "or", so a later record with the same id and another handler
  // does not undo a match. One role per record is compared: update, resume or exit.
  bool ground = false, priority = false, relay = false;
  for (const zyn::StateHandlerRecord* r = zyn::BaseStateHandlers(); r->id != 0; ++r) {
    ground = ground || (r->id == 96 && r->update == &zyn::MoveToGround_Update);
    priority = priority || (r->id == 248 && r->resume == &zyn::ContactPriority_Continue);
    relay = relay || (r->id == 337 && r->exit == &zyn::RelayEvents_Exit);
  }
  EXPECT_TRUE(ground && priority && relay);
}

// --- The ground between two points -------------------------------------------------------------

TEST(GroundWalkTest, StepsBetweenProbesDecide) {
  struct Row {
    const char* name;
    std::vector<std::pair<float, float>> steps;  ///< boxes from x - 1 to x + 59 of height h
    zyn::Vector3 a, b;
    float step;
    bool walkable;
  };
  // The boxes give the ground its height. In the second row x = 61 puts a box from 60 to 120 with
  // its top at 30, more than the step of 20. In the third, tops of 15 from 30 to 90 and 30 from 90
  // to 150 split the same rise into two of 15, each within the step. The last row has no box at
  // all: a rise of 15 against a step of 20 passes on the end points alone.
  const std::vector<Row> rows = {
      {"level ground is walkable at once", {}, {0, 0, 0, 0}, {120, 0, 0, 0}, 0.0f, true},
      {"a 30-unit rise toward b fails at the first probe", {{61.0f, 30.0f}}, {0, 0, 0, 0}, {120, 0, 30, 0}, 20.0f,
       false},
      {"two 15-unit stairs pass", {{31.0f, 15.0f}, {91.0f, 30.0f}}, {0, 0, 0, 0}, {120, 0, 30, 0}, 20.0f, true},
      {"a rise within the step needs no probe", {}, {0, 0, 0, 0}, {120, 0, 15, 0}, 20.0f, true},
  };
  for (const Row& row : rows) {
    // A new world for each row, so that no box is left over from the row before.
    test::RayWorld rays;
    // Half the height serves as both centre and half extent, so a box stands on z = 0 and its top
    // is at h. For x = 61 the centre is 90 and the half width 30.
    for (const auto& [x, h] : row.steps) rays.AddBox({x + 29.0f, 0, h * 0.5f, 0}, {30.0f, 30.0f, h * 0.5f, 0}, nullptr);
    rays.Settle();
    EXPECT_EQ(zyn::IsGroundWalkable(row.a, row.b, row.step), row.walkable) << row.name;
  }
}

// --- An NPC owner on the melee rig ---------------------------------------------------------------

class SeizeConditionsTest : public ::testing::Test {
 protected:
  SeizeConditionsTest() : useElements_(zyn::PlayerGroundProbesSlot(), elements) {
    m.control->checkStamp = 1;
    m.MakeNpc(*m.target);
  }
  // Advances the stamp before every evaluation, so that a test which changes the world between two
  // checks of one entry gets a fresh answer, not one cached under the earlier stamp.
  bool Check(ConditionHandler handler, int16_t entry, int32_t operand, bool negate = false) {
    ++m.control->checkStamp;
    return Evaluate(m.control, handler, entry, operand, negate);
  }
  // The subscript creates the attacker's state if it is missing, so a test that erased the state
  // to be without a participant must not call this afterwards.
  zyn::SeizeParticipant& Participant() { return m.npcs.states[m.attacker].seize.participant; }

  test::MeleeRig m;
  LinkedElements elements;

 private:
  // Declared after `elements`, and so destroyed before it: the slot is released while the object
  // it was given still exists.
  zyn::ScopedService<zyn::PlayerGroundProbes> useElements_;
};

// Entries 631, 632 and 635 follow the goal alone, while 633 and 634 also need the time-out. Won
// without a time-out holds 631 but not 633; won with it holds both. A time-out with no goal holds
// none of the five.
TEST_F(SeizeConditionsTest, ResultEntriesReadTheGoalAndTimeOutThroughTheSeizeStep) {
  struct Row {
    zyn::SeizeGoalStatus goal;
    uint8_t timedOut;
    std::vector<int16_t> holding;  ///< entries 631-635 whose value is true
  };
  const std::vector<Row> rows = {
      {zyn::SeizeGoalStatus::kWon, 0, {631}},
      {zyn::SeizeGoalStatus::kWon, 1, {631, 633}},
      {zyn::SeizeGoalStatus::kLost, 1, {632, 634}},
      {zyn::SeizeGoalStatus::kDraw, 0, {635}},
      {zyn::SeizeGoalStatus::kNone, 1, {}},
  };
  for (const Row& row : rows) {
    Participant().goal = row.goal;
    Participant().timedOut = row.timedOut;
    // All five entries are checked in each row, so an entry that holds when it is not listed fails
    // too.
    for (int16_t entry = 631; entry <= 635; ++entry) {
      const bool value = std::find(row.holding.begin(), row.holding.end(), entry) != row.holding.end();
      EXPECT_EQ(Check(zyn::Condition_SeizeResult, entry, 1), value) << "entry " << entry;
      EXPECT_EQ(Check(zyn::Condition_SeizeResult, entry, 0), !value) << "test 0 inverts, entry " << entry;
      // Test 0 and the negate bit are two inversions that cancel out. For a won goal, entry 631
      // reads true with test 1, false with test 0 and true again with test 0 negated.
      EXPECT_EQ(Check(zyn::Condition_SeizeResult, entry, 0, true), value) << "then the negate bit, entry " << entry;
    }
  }
}

TEST_F(SeizeConditionsTest, WithoutParticipantTheSeizeTestsAreFalseWhateverTheNegateBit) {
  // Removes the whole state, so there is no participant to read. The operand is 0 in the checks
  // below: a plain false put through that test would come out true, so the handlers must return
  // before the test and before the negation.
  m.npcs.states.erase(m.attacker);
  for (bool negate : {false, true}) {
    EXPECT_FALSE(Check(zyn::Condition_SeizeInProgress, 625, 0, negate));
    EXPECT_FALSE(Check(zyn::Condition_SeizeResult, 631, 0, negate));
    EXPECT_FALSE(Check(zyn::Condition_SeizeKilled, 637, 0, negate));
  }
}

TEST_F(SeizeConditionsTest, ElementOperandIsAlsoTheTestNumber) {
  // Elements 0 and 1 lead to the same seizable instance, so the different answers below come from
  // the operand as a test number and not from the element. Element 2 stays unlinked.
  elements.linked[0] = m.target;
  elements.linked[1] = m.target;
  // Checked first because the expectations for elements 0 and 1 both rest on it: were the target
  // not seizable, they would fail for a reason outside the handler.
  ASSERT_TRUE(zyn::IsSeizable(m.target));
  EXPECT_FALSE(Check(zyn::Condition_OperandElementSeizable, 649, 0)) << "element 0 reads inverted";
  EXPECT_TRUE(Check(zyn::Condition_OperandElementSeizable, 649, 1)) << "element 1 reads as is";
  EXPECT_FALSE(Check(zyn::Condition_OperandElementSeizable, 649, 1, true));
  EXPECT_FALSE(Check(zyn::Condition_OperandElementSeizable, 649, 2)) << "no element: nothing to seize";
}

TEST_F(SeizeConditionsTest, DistanceToTheTargetIsTruncatedBeforeTheComparison) {
  m.npcs.attackTargets[m.attacker] = m.target;
  m.target->position = {4.9f, 0, 0, 0};
  EXPECT_FALSE(Check(zyn::Condition_TargetDistanceAtLeast, 620, 5)) << "4.9 truncates to 4";
  m.target->position = {5.0f, 0, 0, 0};
  // The comparison includes equality: a distance of 5 satisfies "at least 5".
  EXPECT_TRUE(Check(zyn::Condition_TargetDistanceAtLeast, 620, 5));
  // The key stays in the map with a null value, which stands for an attacker without a target.
  m.npcs.attackTargets[m.attacker] = nullptr;
  EXPECT_FALSE(Check(zyn::Condition_TargetDistanceAtLeast, 620, 5, true)) << "no target: false before negation";
}

TEST_F(SeizeConditionsTest, AttackTimingConditionsIgnoreTheNegateBitAndNeedAnAttack) {
  for (bool negate : {false, true}) {
    // The operands are so extreme that any real frame count would satisfy them: at most 1000000
    // here, at least -1000000 below. False can therefore only mean that there is no attack, and
    // false with the negate bit as well shows that the bit is not applied.
    EXPECT_FALSE(Check(zyn::Condition_FramesUntilHitAtMost, 390, 1000000, negate));
    EXPECT_FALSE(Check(zyn::Condition_FramesPastWindowAtLeast, 391, -1000000, negate));
  }
}

// The inputs are added one at a time, first the attack, then the counterpart, then the distance,
// so each false before the first true has a single cause. The order of the steps matters for that.
TEST_F(SeizeConditionsTest, ReachIsMeasuredToTheCounterpartOfAnNpc) {
  zyn::MeleeAttack attack{};
  attack.enabled = 1;
  attack.maximumReach = 50.0f;
  EXPECT_FALSE(Check(zyn::Condition_OutsideAttackReach, 416, 1)) << "no attack";
  m.npcs.attacks[m.attacker] = &attack;
  EXPECT_FALSE(Check(zyn::Condition_OutsideAttackReach, 416, 1)) << "no counterpart";
  m.npcs.attackTargets[m.attacker] = m.target;
  EXPECT_TRUE(Check(zyn::Condition_OutsideAttackReach, 416, 1)) << "100 units away";
  m.target->position = {30.0f, 0.0f, 0.0f, 0.0f};
  EXPECT_FALSE(Check(zyn::Condition_OutsideAttackReach, 416, 1)) << "within 50";
  // Operand 0 asks for the opposite: the target is within 50, so "outside" is false and the test
  // against 0 holds.
  EXPECT_TRUE(Check(zyn::Condition_OutsideAttackReach, 416, 0));
  attack.enabled = 0;
  // The same operand held a moment ago with the attack enabled. A disabled attack gives false
  // before the test, just like no attack.
  EXPECT_FALSE(Check(zyn::Condition_OutsideAttackReach, 416, 0)) << "a disabled attack";
}

TEST_F(SeizeConditionsTest, HealthTestsRunOnTheCounterpartsAndTheLastVictimsFirstControl) {
  struct Row {
    ConditionHandler handler;
    int16_t entry;
    int32_t operand;
    bool passes;
  };
  // The rig's health: 60 of 100.
  m.rig.ownerSide.health.current = 60;
  // With a maximum of 100 the percentage equals the points, 60, so both kinds of row can use
  // operands close to 60.
  m.rig.ownerSide.health.maximum = 100;
  // "Above" is strict: 60 points pass at 59 and fail at 60. For the percentage, 60 passes at 59
  // and fails at 61.
  const Row rows[] = {
      {zyn::Condition_CounterpartHealthAbove, 591, 59, true},
      {zyn::Condition_CounterpartHealthAbove, 591, 60, false},
      {zyn::Condition_CounterpartHealthPercentAbove, 592, 59, true},
      {zyn::Condition_CounterpartHealthPercentAbove, 592, 61, false},
      {zyn::Condition_VictimHealthAbove, 593, 59, true},
      {zyn::Condition_VictimHealthPercentAbove, 594, 61, false},
  };
  // Neither a counterpart nor a victim is set yet, so even the rows marked as passing must be
  // false.
  for (const Row& row : rows) EXPECT_FALSE(Check(row.handler, row.entry, row.operand)) << row.entry << ": nobody";
  m.npcs.attackTargets[m.attacker] = m.target;
  m.npcs.victims[m.attacker] = m.target;
  for (const Row& row : rows) {
    // The instances are known now but have no state control. The negate bit is set because a false
    // that was merely negated would turn true here.
    EXPECT_FALSE(Check(row.handler, row.entry, row.operand, true)) << row.entry << ": no control, whatever the negate bit";
  }
  // One default state is enough: the control is needed as the way to the health, not for its
  // states.
  packer::StateControlDefinitionSource definition;
  definition.states = {packer::StateSource{}};
  zyn::StateControl* other = &m.rig.Make(m.rig.Load({definition}), 0);
  other->owner = m.target;
  // Registers the control as the target's, the step the checks above lacked. From here the negate
  // bit takes effect again, so the second check expects the exact opposite.
  m.npcs.controls[m.target] = other;
  for (const Row& row : rows) {
    EXPECT_EQ(Check(row.handler, row.entry, row.operand), row.passes) << row.entry << " at " << row.operand;
    EXPECT_EQ(Check(row.handler, row.entry, row.operand, true), !row.passes) << row.entry << " negated";
  }
}

TEST_F(SeizeConditionsTest, CellTestReadsTheActiveByteOfTheCellTheCounterpartsHealthDataNames) {
  constexpr int16_t kEntry = 395;
  // Sets up the component array for this test and empties it on the way out, including when an
  // ASSERT returns from the middle of the loop.
  struct HealthArray {
    HealthArray() { zyn::HealthComponentArray().Construct("HealthComponentArray"); }
    ~HealthArray() { zyn::HealthComponentArray().RemoveAll(); }
  } healthArray;
  // Two regions of two cells; `named` gives the cell the data names for the test.
  auto place = [](int16_t row, int16_t column) {
    packer::HealthDataContents data;
    data.regions = {packer::HealthRegionContents{}, packer::HealthRegionContents{}};
    // Two regions with two cells each make a grid where rows and columns run from 0 to 1; a column
    // of 2 is the first one past the end.
    for (packer::HealthRegionContents& region : data.regions) region.cells.resize(2);
    data.meleeTestCellRow = row;
    data.meleeTestCellColumn = column;
    packer::ByteLayout layout;
    packer::AppendHealthData(layout, data);
    return std::make_unique<::test::PlacedLayout>(layout);
  };
  EXPECT_FALSE(Check(zyn::Condition_CounterpartTestCellActive, kEntry, 0)) << "no counterpart";
  m.npcs.attackTargets[m.attacker] = m.target;
  // Operand 0 would turn a plain false into true, and so would the negate bit in the next check.
  // Both stay false, so a missing health component ends the condition before either is applied.
  EXPECT_FALSE(Check(zyn::Condition_CounterpartTestCellActive, kEntry, 0)) << "no health: false before the test";
  EXPECT_FALSE(Check(zyn::Condition_CounterpartTestCellActive, kEntry, 1, true));

  struct Row {
    const char* name;
    int16_t row, column;
    bool activeCell;  ///< whether cell (1, 1) is active
    bool value;
  };
  // Only the first row holds. The others each change one thing: the active byte, the row, the
  // column, or a column past the last cell. In all of these the condition reads false but still
  // goes through the test, so operand 0 and the negate bit turn it true, unlike a missing health
  // component.
  const Row rows[] = {
      {"the named cell is active", 1, 1, true, true},
      {"the named cell is not active", 1, 1, false, false},
      {"another cell is named", 0, 1, true, false},
      {"no row is named", zyn::kNoMeleeTestCell, 1, true, false},
      {"no column is named", 1, zyn::kNoMeleeTestCell, true, false},
      {"the named cell is past its row", 1, 2, true, false},
  };
  for (const Row& row : rows) {
    const auto placed = place(row.row, row.column);
    zyn::HealthComponent* health = zyn::CreateHealthComponent(*m.target, placed->As<zyn::HealthData>(0));
    ASSERT_NE(health, nullptr);
    for (uint32_t r = 0; r < 2; ++r) {
      // Clears all four cells so that (1, 1) is the only one that can be active, whatever a new
      // component starts with.
      for (uint32_t c = 0; c < 2; ++c) health->GetCell(r, c)->active = 0;
    }
    health->GetCell(1, 1)->active = row.activeCell ? 1 : 0;
    EXPECT_EQ(Check(zyn::Condition_CounterpartTestCellActive, kEntry, 1), row.value) << row.name << ": test 1";
    EXPECT_EQ(Check(zyn::Condition_CounterpartTestCellActive, kEntry, 0), !row.value) << row.name << ": test 0";
    EXPECT_EQ(Check(zyn::Condition_CounterpartTestCellActive, kEntry, 1, true), !row.value) << row.name << ": negated";
    // The value is 0 or 1, so a test number of 2 matches neither, whether the cell is active or
    // not.
    EXPECT_FALSE(Check(zyn::Condition_CounterpartTestCellActive, kEntry, 2)) << row.name << ": no other test holds";
    // Removes the component while `placed`, the data it was created on, is still alive, and leaves
    // the target without one for the next row.
    zyn::HealthComponentArray().RemoveAll();
  }
}

// --- A player owner: her melee sense and her combat target --------------------------------------

constexpr const char* kPlayer = R"(id 12
record player
control definition default=0
control state
)";

// A player's side of the same conditions: her target and candidate come from the scripted senses,
// her victim from her hit memory, and her counterpart from a linked element. Two more instances in
// the world take those parts. The scoped services are declared after the fakes they install, so
// they are undone first.
class PlayerOwnerConditionsTest : public ::testing::Test {
 protected:
  PlayerOwnerConditionsTest() {
    control = &r.Controller(0);
    // Makes the control reachable as the owner's controller 0 as well, not just through the
    // pointer the tests pass to the handlers.
    r.rig.ownerSide.controllers[0] = control;
    first = &r.rig.world.Add(4201);
    second = &r.rig.world.Add(4202);
  }
  bool Check(ConditionHandler handler, int16_t entry, int32_t operand, bool negate = false) {
    ++control->checkStamp;
    return Evaluate(control, handler, entry, operand, negate);
  }
  /// Makes the instance her last victim.
  void Hit(const zyn::Instance* victim) {
    // ASSERT needs a function returning void and leaves only this helper; the calling test goes on
    // after a failure.
    ASSERT_TRUE(r.player->melee.hitMemory.TryRegisterHit(victim, 1, true, false, 0, 0));
  }

  test::PlayerStateControlRig r{kPlayer};
  test::MeleeTargetSenses senses;
  LinkedElements elements;
  zyn::ScopedService<zyn::CombatSenses> useSenses{zyn::CombatSensesSlot(), senses};
  zyn::ScopedService<zyn::PlayerGroundProbes> useElements{zyn::PlayerGroundProbesSlot(), elements};
  zyn::StateControl* control = nullptr;
  zyn::Instance* first = nullptr;
  zyn::Instance* second = nullptr;
};

TEST_F(PlayerOwnerConditionsTest, WithoutATargetTheNewVictimTestAsksTheCandidateHerSenseWouldTake) {
  struct Row {
    const char* name;
    zyn::Instance* target;
    zyn::Instance* candidate;
    bool victimIsFirst;
    bool isNew;
  };
  // The target is compared first and the candidate stands in only when there is none. In the
  // second row the target is the victim and the candidate is not, and the answer is false, so the
  // candidate was not asked. With nothing on either side, two missing instances do not count as
  // the same one, and the answer is true.
  const Row rows[] = {
      {"no target, no candidate, no victim", nullptr, nullptr, false, true},
      {"the target is the victim", first, second, true, false},
      {"the target is another", second, first, true, true},
      {"no target: the candidate is the victim", nullptr, first, true, false},
      {"no target: the candidate is another", nullptr, second, true, true},
      {"no target and no candidate: missing counts as not equal", nullptr, nullptr, true, true},
  };
  for (const Row& row : rows) {
    // The rig is shared by all rows, so a victim registered for one row would still be remembered
    // in the next.
    r.player->melee.hitMemory.Clear();
    if (row.victimIsFirst) Hit(first);
    senses.target = row.target;
    senses.candidate = row.candidate;
    EXPECT_EQ(Check(zyn::Condition_TargetIsNewVictim, 421, 1), row.isNew) << row.name;
    EXPECT_EQ(Check(zyn::Condition_TargetIsNewVictim, 421, 1, true), !row.isNew) << row.name << " negated";
  }
}

TEST_F(PlayerOwnerConditionsTest, HerReachIsMeasuredToHerCombatTargetsPosition) {
  zyn::MeleeAttack attack{};
  attack.enabled = 1;
  attack.maximumReach = 50.0f;
  r.player->combat->currentAttack = &attack;
  // Her counterpart: the instance linked to her current element.
  zyn::StateControlValue byElement{665, zyn::StateControlValue::kBool, 1, 0, 0};
  // With entry 665 true, her counterpart is found through her current element, here element 0,
  // which is linked to `second`.
  control->Entry(665).value = &byElement;
  control->currentElement = 0;
  elements.linked[0] = second;
  r.hero->position = {0.0f, 0.0f, 0.0f, 0.0f};
  // Far outside the reach of 50, while `first` is at 30. Measuring to the counterpart would give
  // "outside", so the false below shows that the distance is taken to her combat target.
  second->position = {500.0f, 0.0f, 0.0f, 0.0f};
  first->position = {30.0f, 0.0f, 0.0f, 0.0f};
  r.player->combat->combatTarget = first->handle;
  EXPECT_FALSE(Check(zyn::Condition_OutsideAttackReach, 416, 1)) << "her combat target is within reach";
  first->position = {80.0f, 0.0f, 0.0f, 0.0f};
  EXPECT_TRUE(Check(zyn::Condition_OutsideAttackReach, 416, 1));
  // An empty handle leaves no target position, so the distance is from her to her own point: 0,
  // within 50.
  r.player->combat->combatTarget = {};
  EXPECT_FALSE(Check(zyn::Condition_OutsideAttackReach, 416, 1)) << "no combat target: her own point, the origin";
  elements.linked.clear();
  // Operand 0 would turn "within reach" into true; false shows that a counterpart is still
  // required, although the distance is not measured to it.
  EXPECT_FALSE(Check(zyn::Condition_OutsideAttackReach, 416, 0)) << "no counterpart";
  // The entry and the combat record point at locals of this test, and the rig outlives them, so
  // both pointers are cleared before the locals go.
  control->Entry(665).value = nullptr;
  r.player->combat->currentAttack = nullptr;
}

// --- The contact priority ---------------------------------------------------------------------------

TEST_F(SeizeConditionsTest, ContactPriorityRisesOnceAndIsRestoredOnExit) {
  // Definitions are data the proxy links to by 32-bit words: they live on the (low) heap.
  auto point = std::make_unique<zyn::ProxyAttachPoint>();
  point->length = 40.0f;
  point->radius = 8.0f;
  auto definition = std::make_unique<zyn::ProxyDef>();
  // The proxy will link to the point through the definition, so both must live until the proxy is
  // removed at the end of the test.
  definition->defaultPoint = point.get();
  definition->collisionClass = 6;
  definition->mass = 10.0f;
  zyn::ProxyComponent* proxy = zyn::CreateProxyComponent(*m.attacker, definition.get());
  ASSERT_NE(proxy, nullptr);
  proxy->contactPriority = 5;
  zyn::ContactPriority_Enter(m.control);
  // Entering leaves the change pending on the control; this call carries it to the proxy, which
  // goes from 5 to 7. Each step below needs its own call before the proxy is read.
  zyn::ApplyPendingContactPriority(m.control);
  EXPECT_EQ(proxy->contactPriority, 7);
  zyn::ContactPriority_Continue(m.control);
  zyn::ApplyPendingContactPriority(m.control);
  // A second raise by the same amount would give 9.
  EXPECT_EQ(proxy->contactPriority, 7) << "entered again: not raised twice";
  zyn::ContactPriority_Exit(m.control);
  zyn::ApplyPendingContactPriority(m.control);
  EXPECT_EQ(proxy->contactPriority, 5);
  // Nothing is left pending, so another apply has no change to carry over.
  EXPECT_EQ(m.control->pendingContactPriority, 0);
  // Comes before the end of the scope, where the definition and the attach point that the proxy
  // links to are freed.
  zyn::RemoveProxyComponent(*m.attacker);
}

}  // namespace seize_conditions_test
