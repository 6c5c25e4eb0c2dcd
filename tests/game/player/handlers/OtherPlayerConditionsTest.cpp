// The remaining conditions, activities and property handlers of her controllers: their
// bindings, the speed-limit multiplier's truncation and default, the agreement conditions with
// the radio, the consumed side-wall marks, the wall-probe mark by record kind, a timed input
// sequence, the hit-filter mode and its cool-down, the rope point's speed, what she carries,
// the corner's layer speed, the end of a jump and a flight, the candidate stamps and the
// vision mode with its flags.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/memory/MemorySystem.h"
#include "engine/core/statics/Service.h"
#include "engine/instance/Instance.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/core/variables/VariableRef.h"
#include "game/player/Player.h"
#include "game/player/handlers/locomotion/FlightAndModeActivities.h"
#include "game/player/handlers/markup/LedgeState.h"
#include "game/player/handlers/graph/OtherPlayerConditions.h"
#include "game/player/services/world/PlayerActivityWorld.h"
#include "game/player/services/reads/PlayerGraphWorld.h"
#include "game/player/statecontrol/PlayerActivityData.h"
#include "game/player/statecontrol/PlayerHandlerLists.h"
#include "game/player/statecontrol/StateControl.h"
#include "tests/game/player/handlers/CarryFixtures.h"
#include "tests/game/player/statecontrol/ConditionRecords.h"

namespace other_player_conditions_test {

using namespace zyn;
using test_activities::Bits;
using test_carry::CarryRig;

// Graph world in which the tertiary clock is the one value a test can move; the other reads give
// zero or false, so a result cannot depend on them.
class FakeClocks final : public PlayerGraphWorld {
 public:
  bool ReadNetCamera(Instance&, PlayerNetCameraBytes*) override { return false; }
  uint32_t PlayTimeMs() override { return 0; }
  uint32_t TertiaryClockMs() override { return tertiary; }
  uint32_t GraphTimerStamp(Instance&, uint32_t) override { return 0; }
  uint32_t tertiary = 0;
};

// Activity world that records requests instead of acting on them. StartVision and StopVision leave
// `vision` as it is, so a test sets the running state by hand.
class FakeActivityWorld final : public PlayerActivityWorld {
 public:
  uint32_t VisionState() override { return vision; }
  void StartVision(Instance&, int32_t mode) override { starts.push_back(mode); }
  void StopVision(Instance&) override { ++stops; }
  void StopFallSoundEffect(Instance&) override { ++fallSoundStops; }
  uint32_t vision = 0;
  std::vector<int32_t> starts;
  int stops = 0;
  int fallSoundStops = 0;
};

// Fixture that joins the carry rig with the two fake services. The scoped services are declared
// last, so they are destroyed first and the slots let go of the fakes while these still exist.
class OtherPlayer : public ::testing::Test {
 protected:
  OtherPlayer() : useClocks_(PlayerGraphWorldSlot(), clocks), useWorld_(PlayerActivityWorldSlot(), world) {}
  // Builds a condition record from the arguments and runs it through the rig. The operand often
  // selects the test on a truth value: 0 is false, 1 is true, 2 has just become false, 3 has just
  // become true.
  bool Check(ConditionHandler handler, int16_t entry, uint32_t operand, bool negate = false, uint32_t kind = 0) {
    return rig.Check(handler, test::ConditionRecord(entry, operand, negate, kind));
  }
  VariableRef Variable(const char* name) { return VariableRef::MakeInstanceVariable(*rig.hero, name); }

  CarryRig rig;
  FakeClocks clocks;
  FakeActivityWorld world;

 private:
  ScopedService<PlayerGraphWorld> useClocks_;
  ScopedService<PlayerActivityWorld> useWorld_;
};

// Walks the controller's condition list up to the record whose id is 0, which ends it. The first
// match wins; null means the entry is not bound there, which fails the comparison in the test.
ConditionHandler BoundIn(uint32_t controller, int32_t entry) {
  for (const ConditionHandlerRecord* r = PlayerHandlerLists(controller).conditions; r->id != 0; ++r)
    if (r->id == entry) return r->condition;
  return nullptr;
}
// Same walk over the state handlers, but it returns the whole record, since one entry can bind
// enter, update, exit and resume separately.
const StateHandlerRecord* StatesOf(uint32_t controller, int32_t entry) {
  for (const StateHandlerRecord* r = PlayerHandlerLists(controller).states; r->id != 0; ++r)
    if (r->id == entry) return r;
  return nullptr;
}
OnSetHandler OnSetOf(uint32_t controller, int32_t entry) {
  for (const OnSetHandlerRecord* r = PlayerHandlerLists(controller).onSets; r->id != 0; ++r)
    if (r->id == entry) return r->onSet;
  return nullptr;
}

TEST_F(OtherPlayer, EachHandlerIsBoundWhereItsControllersHoldIt) {
  struct Row {
    int32_t entry;
    ConditionHandler handler;
    // Controller indices whose lists must hold this handler for the entry; the loop below looks
    // the entry up in each of them.
    std::vector<uint32_t> controllers;
  };
  // One handler serves all the agreement entries, so it has to tell them apart by the entry in the
  // condition record.
  const ConditionHandler agree = &ControllersAllow_Property;
  const Row rows[] = {
      {120, &SpeedLimitMult_Percent, {0}}, {349, agree, {0, 1, 2}}, {350, agree, {0, 1, 2}}, {351, agree, {0, 1}},
      {352, agree, {0, 1}}, {354, agree, {0, 1}}, {357, agree, {0}}, {371, agree, {0, 1}}, {372, agree, {0, 1, 2}},
      {375, agree, {0, 1}}, {376, agree, {0, 1, 3}}, {471, agree, {0, 1}},
      {175, &SideWallProbe_RightMark, {0}}, {176, &SideWallProbe_LeftMark, {0}}, {124, &WallProbeMark_Equals, {0}},
      {137, &InputSequence_Completed, {0}}, {213, &HitFilterMode_CooledDown, {0}}, {528, &RopePoint_IsMoving, {0}},
      {529, &Carry_Any, {0, 1}}, {530, &Carry_First, {0, 1}}, {531, &Carry_Second, {0, 1}},
      {534, &Carry_Property, {0, 1}}, {535, &Carry_Property, {1}}, {543, &Carry_Property, {0, 1}},
      {544, &Carry_Property, {0, 1}}, {542, &Carry_Query, {0, 1}}, {537, &Carry_Query, {0, 1}},
      {541, &Carry_Query, {0, 1}}, {545, &Carry_NegateOnly, {0, 1}},
  };
  for (const Row& row : rows)
    for (uint32_t c : row.controllers) EXPECT_EQ(BoundIn(c, row.entry), row.handler) << row.entry << " in " << c;
  // The corner handler is bound to both enter and update, so the layer speed is set on entry and
  // then follows its inputs while the state lasts.
  EXPECT_EQ(StatesOf(0, 12)->enter, &Corner_ScaleLayerSpeed);
  EXPECT_EQ(StatesOf(0, 12)->update, &Corner_ScaleLayerSpeed);
  EXPECT_EQ(StatesOf(0, 84)->exit, &Jump_End);
  EXPECT_EQ(StatesOf(0, 89)->resume, &InAir_ResetOnEntry243);
  EXPECT_EQ(StatesOf(0, 89)->exit, &InAir_End);
  EXPECT_EQ(StatesOf(0, 97)->enter, &HitFilterMode_Begin);
  EXPECT_EQ(StatesOf(0, 97)->exit, &HitFilterMode_End);
  EXPECT_EQ(StatesOf(1, 124)->enter, &VisionMode_Begin);
  EXPECT_EQ(StatesOf(1, 124)->exit, &VisionMode_End);
  EXPECT_EQ(OnSetOf(0, 357), &VisionFlag1_Set);
  EXPECT_EQ(OnSetOf(0, 358), &VisionFlag2_Set);
  EXPECT_EQ(OnSetOf(0, 360), &VisionFlag3_Set);
  EXPECT_EQ(OnSetOf(0, 359), &VisionMode_StopOnTrue);
}

TEST_F(OtherPlayer, SpeedLimitMultiplierInWholePercent) {
  struct Case {
    float multiplier;
    uint32_t operand;
    bool holds;
  };
  // 0.755 is 75.5 percent and is cut to 75, so 75 holds and 76 does not. A multiplier of 0 counts
  // as unset and reads as 100 percent.
  const Case cases[] = {{0.755f, 75, true}, {0.755f, 76, false}, {0.0f, 100, true}, {0.0f, 101, false}, {1.5f, 150, true}};
  for (const Case& c : cases) {
    Variable("speedlimitmult").SetFloat(c.multiplier);
    EXPECT_EQ(Check(&SpeedLimitMult_Percent, 120, c.operand), c.holds) << c.multiplier << " vs " << c.operand;
    EXPECT_EQ(Check(&SpeedLimitMult_Percent, 120, c.operand, true), !c.holds);
  }
}

TEST_F(OtherPlayer, AgreementStopsWhileTheRadioIsOn) {
  // The agreement handler asks the owner's controllers, so the rig's state control has to stand in
  // slot 0 for its properties to be heard.
  rig.p.rig.ownerSide.controllers[0] = rig.sc;
  rig.NextCheck();
  EXPECT_TRUE(Check(&ControllersAllow_Property, 350, 1)) << "no controller refuses 419";
  Variable("radio_in_progress").SetBool(true);
  // Moves on to a new check, so the changed variable is read afresh and the earlier result becomes
  // the one that edges are measured against.
  rig.NextCheck();
  EXPECT_TRUE(Check(&ControllersAllow_Property, 350, 2)) << "has just become false";
  // Same check as the line before: the edge test and the plain test must agree on one stored
  // result.
  EXPECT_FALSE(Check(&ControllersAllow_Property, 350, 1));
  EXPECT_TRUE(Check(&ControllersAllow_Property, 349, 1)) << "349 does not read the radio";
  rig.SetBool(414, false);
  rig.NextCheck();
  EXPECT_TRUE(Check(&ControllersAllow_Property, 349, 2)) << "a controller refuses 414";
  // With the radio off again, a false result for 350 can come from property 419 alone.
  Variable("radio_in_progress").SetBool(false);
  rig.SetBool(419, false);
  rig.NextCheck();
  EXPECT_TRUE(Check(&ControllersAllow_Property, 350, 0)) << "a controller refuses 419";
}

TEST_F(OtherPlayer, SideWallMarksAreConsumedAndTheWallMarkComparedByKind) {
  LedgeActivityState* ledge = GetLedgeState(rig.sc);
  ASSERT_NE(ledge, nullptr);
  // Index 0 is the left mark and index 1 the right one.
  ledge->sideWallMarks[0] = 1;  // left only
  EXPECT_FALSE(Check(&SideWallProbe_RightMark, 175, 0, true)) << "raw: no test, no negate bit";
  ledge->sideWallMarks[1] = 1;
  // Set again because reading either side clears both marks, and the failed read above has already
  // done so.
  ledge->sideWallMarks[0] = 1;
  EXPECT_TRUE(Check(&SideWallProbe_RightMark, 175, 0));
  // The left mark was set just before the right one was read, so a false here shows that the read
  // consumed it too.
  EXPECT_FALSE(Check(&SideWallProbe_LeftMark, 176, 1)) << "the first read cleared both";
  constexpr uint32_t kKind11 = 11;
  // The mark is signed and the operand unsigned, so -1 is passed as its 32-bit pattern and has to
  // compare equal.
  rig.player->wallProbeMark = -1;
  EXPECT_TRUE(Check(&WallProbeMark_Equals, 124, static_cast<uint32_t>(-1), false, kKind11));
  EXPECT_FALSE(Check(&WallProbeMark_Equals, 124, 1, false, kKind11));
  EXPECT_TRUE(Check(&WallProbeMark_Equals, 124, 1, true, kKind11));
  EXPECT_FALSE(Check(&WallProbeMark_Equals, 124, static_cast<uint32_t>(-1), false, 0)) << "another kind";
  // A record of another kind counts as not equal, and the negate bit still applies to that, unlike
  // in the raw side-wall conditions.
  EXPECT_TRUE(Check(&WallProbeMark_Equals, 124, static_cast<uint32_t>(-1), true, 0));
}

// Her tuning's cool-down, 3000 ms, measured on the tertiary clock from the mode's end.
TEST(OtherPlayerTuned, HitFilterModeAndItsCoolDown) {
  FakeClocks clocks;
  ScopedService<PlayerGraphWorld> use(PlayerGraphWorldSlot(), clocks);
  // The pair writes the cool-down of 3000 ms into her tuning at 1880, where the handler reads it.
  test_activities::ActivityRig rig({{1880, 3000.0f}});
  // Calls the handler directly with entry 213's own cache, as this test has no fixture to do it.
  const auto cooled = [&](bool negate) {
    const StateControlCondition c = test::ConditionRecord(213, 1, negate);
    return HitFilterMode_CooledDown(rig.sc, &rig.sc->Entry(213).cache, &c);
  };
  // The end stamp is still 0, so 4000 ms count as elapsed, more than the 3000 needed.
  clocks.tertiary = 4000;
  EXPECT_TRUE(cooled(false)) << "never ended: the whole clock counts";
  HitFilterMode_Begin(rig.sc);
  EXPECT_EQ(rig.player->hitFilterFlag, 1);
  HitFilterMode_End(rig.sc);
  EXPECT_EQ(rig.player->hitFilterFlag, 0);
  EXPECT_FLOAT_EQ(rig.sc->hitFilterEndMs, 4000.0f);
  // 6999 - 4000 = 2999 ms, one short of the cool-down. At 7000 the difference is exactly 3000, and
  // that already counts as cooled down.
  clocks.tertiary = 6999;
  EXPECT_FALSE(cooled(false));
  EXPECT_TRUE(cooled(true));
  clocks.tertiary = 7000;
  EXPECT_TRUE(cooled(false));
}

TEST_F(OtherPlayer, RopePointSpeedCountsTheSpinAtTheAttachPoint) {
  EXPECT_TRUE(Check(&RopePoint_IsMoving, 528, 0)) << "no rope body: false";
  PhysicsBody body;
  body.position = {0.0f, 0.0f, 0.0f, 0.0f};
  body.orientation = {0.0f, 0.0f, 0.0f, 1.0f};
  // The level speed is sqrt(0.36 + 0.36), about 0.85. Were the vertical 5 counted, the point would
  // be moving.
  body.linearVelocity = {0.6f, 0.6f, 5.0f, 0.0f};
  body.angularVelocity = {};
  GrappleActivityState& g = GetActivityData(rig.sc)->grapple;
  g.ropeBody = &body;
  g.ropeLocalAttach = {0.0f, 0.0f, -2.0f, 0.0f};
  EXPECT_TRUE(Check(&RopePoint_IsMoving, 528, 0)) << "0.85 horizontally; the vertical speed does not count";
  // Spin velocity is the cross product of angular velocity and arm: (0, 0.3, 0) x (0, 0, -2) =
  // (-0.6, 0, 0). With the body's 0.9 that leaves 0.3, although the body alone is faster than
  // that.
  body.angularVelocity = {0.0f, 0.3f, 0.0f, 0.0f};  // adds -0.6 along x at 2 below the centre
  body.linearVelocity = {0.9f, 0.0f, 0.0f, 0.0f};
  EXPECT_TRUE(Check(&RopePoint_IsMoving, 528, 0)) << "0.3 left";
  // The opposite spin adds 0.6 to the 0.9, giving 1.5. The threshold therefore lies between 0.85
  // and 1.5.
  body.angularVelocity = {0.0f, -0.3f, 0.0f, 0.0f};
  EXPECT_TRUE(Check(&RopePoint_IsMoving, 528, 1)) << "1.5";
  // The body is a local of this test and goes before the fixture does, so the activity data must
  // not keep its address.
  g.ropeBody = nullptr;
}

TEST_F(OtherPlayer, WhatSheCarries) {
  Instance& crate = rig.Object(601);
  rig.NextCheck();
  EXPECT_TRUE(Check(&Carry_Any, 529, 0));
  EXPECT_FALSE(Check(&Carry_Query, 542, 1)) << "nothing carried";
  rig.Carry(&crate);
  rig.NextCheck();
  EXPECT_TRUE(Check(&Carry_Any, 529, 3)) << "has just become true";
  EXPECT_TRUE(Check(&Carry_First, 530, 1));
  EXPECT_TRUE(Check(&Carry_Second, 531, 0));
  // Fills the second slot by hand and then empties the first, so the two conditions can be told
  // apart.
  rig.inventory.slotReferences[1] = crate.handle;
  rig.Carry(nullptr);
  rig.NextCheck();
  // Operand 1 and not 3: something was carried at the previous check too, so for "any" there is no
  // edge, while the second portable has just appeared.
  EXPECT_TRUE(Check(&Carry_Any, 529, 1)) << "the second portable counts";
  EXPECT_TRUE(Check(&Carry_Second, 531, 3));
  // Entry 543 follows property 586. Entry 534 shares the handler but reads 581, which stays unset.
  rig.SetBool(586, true);
  rig.NextCheck();
  EXPECT_TRUE(Check(&Carry_Property, 543, 1));
  EXPECT_FALSE(Check(&Carry_Property, 534, 1)) << "no controller holds 581";
  // This condition gives back the negate bit itself, whatever she carries.
  for (bool negate : {false, true}) EXPECT_EQ(Check(&Carry_NegateOnly, 545, 1, negate), negate);
}

TEST(OtherPlayerTuned, InputSequenceMatchesTheRecordedStepsAndTheLastStepsWindow) {
  // One sequence of two steps: kind 5, then kind 9 with value 3 in the window (0.5, 2]
  // by action 40 with the stick ahead (direction test 410).
  constexpr uint32_t kStepSize = 28, kSequenceSize = 20;
  // One block holds everything: two steps of 28 bytes, the action list at 56 and the sequence at
  // 60, 80 bytes in all. It is zeroed, so fields not written below read as 0.
  auto* block = static_cast<uint8_t*>(GameHeap().Alloc(2 * kStepSize + kSequenceSize + 4, kMemMisc));
  std::memset(block, 0, 2 * kStepSize + kSequenceSize + 4);
  // The records hold addresses as 32-bit words, so the block has to lie where its address fits in
  // 32 bits.
  const auto word = [](const void* p) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)); };
  uint8_t* steps = block;
  auto* actions = reinterpret_cast<int32_t*>(block + 2 * kStepSize);
  uint8_t* sequence = block + 2 * kStepSize + 4;
  *actions = 40;
  const int32_t first[2] = {5, 0};
  std::memcpy(steps, first, sizeof first);
  // Kind 9, value 3 and one action in the list. The list's address follows at offset 12, the
  // window's two floats at 16 and the direction test at 24.
  const int32_t second[3] = {9, 3, 1};
  std::memcpy(steps + kStepSize, second, sizeof second);
  const uint32_t actionsWord = word(actions);
  std::memcpy(steps + kStepSize + 12, &actionsWord, 4);
  const float window[2] = {0.5f, 2.0f};
  std::memcpy(steps + kStepSize + 16, window, sizeof window);
  const int32_t ahead = 410;  // the stick ahead
  std::memcpy(steps + kStepSize + 24, &ahead, sizeof ahead);
  // The third word is the number of steps and the last the address of the first step.
  const uint32_t header[4] = {0, 1, 2, word(steps)};
  std::memcpy(sequence, header, sizeof header);
  // Tuning word 5612 gives the count of sequences and 5616 the address of the first. Bits carries
  // the integer patterns through the float tuning unchanged.
  test_activities::ActivityRig seqRig({{5612, Bits(1)}, {5616, Bits(static_cast<int32_t>(word(sequence)))}});
  StateControl* sc = seqRig.sc;
  const auto completed = [&](uint32_t operand) {
    // The negate bit is set on every call, so a handler that applied it would turn each
    // expectation below around.
    const StateControlCondition c = test::ConditionRecord(137, operand, true);
    return InputSequence_Completed(sc, &sc->Entry(137).cache, &c);
  };
  EXPECT_FALSE(completed(3)) << "nothing recorded";
  sc->inputSequence.kinds[0] = 5;
  // The count includes the step being performed: kind 5 is already recorded, while the last step's
  // kind comes from entry 430 and its time from timeInState.
  sc->inputSequence.count = 2;
  sc->timeInState = 1.0f;
  seqRig.SetValue(430, 34, 9);
  PlayerControlRecord down;
  down.flags = PlayerControlRecord::kDown;
  EXPECT_FALSE(completed(3)) << "action 40 is up";
  // With the kind, time and stick already right, the pressed action is the last thing missing.
  // Each later check spoils one requirement, and it is put back before the next one is tried.
  seqRig.controls.records[40] = down;
  EXPECT_TRUE(completed(3)) << "the raw result: the negate bit is not read";
  EXPECT_FALSE(completed(4)) << "another value";
  sc->timeInState = 0.5f;
  EXPECT_FALSE(completed(3)) << "the window's start is open";
  sc->timeInState = 2.0f;
  EXPECT_TRUE(completed(3)) << "its end is closed";
  seqRig.player->stickHeadingOffset = 3.0f;
  EXPECT_FALSE(completed(3)) << "the stick points back";
  seqRig.player->stickHeadingOffset = 0.0f;
  seqRig.SetValue(430, 34, 8);
  EXPECT_FALSE(completed(3)) << "entry 430 names another kind";
  seqRig.SetValue(430, 34, 9);
  sc->inputSequence.kinds[0] = 6;
  EXPECT_FALSE(completed(3)) << "the first recorded kind differs";
  // Freed after the last check, because the tuning points at the sequence and the sequence at the
  // steps.
  GameHeap().Free(block);
}

TEST_F(OtherPlayer, CornerSpeedJumpAndFlightEnds) {
  auto& layer = rig.p.rig.ownerSide.layers[0];
  // The parameter blends the speed from entry 39 towards 1: 3 - 0.25 * (3 - 1) = 2.5. An unset
  // entry gives 1.
  layer.parameters[1] = 0.25f;
  Corner_ScaleLayerSpeed(rig.sc);
  ASSERT_EQ(layer.speeds.size(), 1u);
  EXPECT_FLOAT_EQ(layer.speeds[0], 1.0f) << "entry 39 unset: 1";
  rig.SetFloat(39, 3.0f);
  Corner_ScaleLayerSpeed(rig.sc);
  EXPECT_FLOAT_EQ(layer.speeds.back(), 2.5f);
  rig.SetFloat(39, 0.5f);
  Corner_ScaleLayerSpeed(rig.sc);
  // The count stays at 2: a value of 0.5 sets no speed at all, rather than being raised to 1.
  EXPECT_EQ(layer.speeds.size(), 2u) << "below 1: nothing";

  layer.channelFlag8 = true;
  // Marks the fall effect as running. Jump_End must stop its sound and clear the mark, which is
  // what keeps InAir_End from stopping it a second time.
  rig.player->lethalFallEffect = 1;
  rig.SetBodyVelocity({1.0f, 2.0f, -3.0f, 0.0f});
  Jump_End(rig.sc);
  EXPECT_FALSE(layer.channelFlag8);
  EXPECT_EQ(rig.player->lethalFallEffect, 0);
  EXPECT_EQ(world.fallSoundStops, 1);
  EXPECT_EQ(rig.player->lastInAirVelocity.x, rig.player->forceTable.GetBodyVelocity(1).x);
  InAir_End(rig.sc);
  EXPECT_EQ(world.fallSoundStops, 1) << "the effect had ended";

  rig.hero->position.z = 12.0f;
  rig.player->heightMarks[0] = rig.player->heightMarks[1] = 30.0f;
  InAir_ResetOnEntry243(rig.sc);
  EXPECT_FLOAT_EQ(rig.player->heightMarks[0], 30.0f) << "entry 243 unset";
  // An arbitrary stamp, there to show that the reset touches the height marks and not this clock.
  rig.sc->work.slowMotionStart = 77;
  rig.SetBool(243, true);
  InAir_ResetOnEntry243(rig.sc);
  // Both marks drop from 30 to her present height of 12, so a fall is measured from here on.
  EXPECT_FLOAT_EQ(rig.player->heightMarks[0], 12.0f);
  EXPECT_FLOAT_EQ(rig.player->heightMarks[1], 12.0f);
  EXPECT_EQ(rig.sc->work.slowMotionStart, 77u) << "the in-air clock is left alone";
}

TEST_F(OtherPlayer, TheVisionModeStartsAndStops) {
  VisionMode_Begin(rig.sc);
  EXPECT_EQ(world.starts, std::vector<int32_t>{1});
  rig.player->facing.point = {4.0f, 5.0f, 6.0f, 0.0f};
  rig.player->facing.mode = PlayerFacing::kHeading;
  VisionMode_End(rig.sc);
  EXPECT_EQ(world.stops, 1);
  // Ending the mode changes her facing when this side is the net master; otherwise the heading
  // mode set above must remain.
  EXPECT_EQ(rig.player->facing.mode, rig.hero->IsNetMaster() ? PlayerFacing::kPoint : PlayerFacing::kHeading);

  StateControlValue on{};
  on.type = StateControlValue::kBool;
  on.payload = 1;
  StateControlValue number{};
  number.type = StateControlValue::kInt;
  // Same payload as `on` but another type, so a handler that looked at the payload alone would
  // wrongly act on it.
  number.payload = 1;
  VisionFlag1_Set(rig.sc, &on);
  VisionFlag3_Set(rig.sc, &on);
  VisionFlag2_Set(rig.sc, &number);
  EXPECT_EQ(rig.player->visionFlags[0], 1);
  EXPECT_EQ(rig.player->visionFlags[1], 0) << "only truth values act";
  EXPECT_EQ(rig.player->visionFlags[2], 1);
  VisionMode_StopOnTrue(rig.sc, &on);
  EXPECT_EQ(world.stops, 1) << "idle: nothing to stop";
  // StopVision is requested only while the world reports a running vision mode, so the state is
  // set here by hand.
  world.vision = 1;
  VisionMode_StopOnTrue(rig.sc, &number);
  EXPECT_EQ(world.stops, 1);
  VisionMode_StopOnTrue(rig.sc, &on);
  EXPECT_EQ(world.stops, 2);
}

}  // namespace other_player_conditions_test
