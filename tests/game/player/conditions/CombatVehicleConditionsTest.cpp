// The player's riding conditions over a ridden-vehicle double: which controllers bind each
// entry, the state selectors with and without a vehicle, the kind-1 tests, the values, the
// idle variants and the input bytes, with the rows that ignore the negate flag.

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "game/player/conditions/CombatConditions.h"
#include "game/player/services/reads/PlayerVehicleReads.h"
#include "tests/game/player/conditions/StatusConditionRig.h"

namespace combat_vehicle_conditions_test {

using test_conditions::Cond;
using test_conditions::StatusConditionRig;
using namespace zyn;

// A bike she may ride: its record, its idle variant, the checks and the input bytes.
class RiddenBike final : public PlayerVehicleReads {
 public:
  // Leaves `out` untouched when nothing is ridden, so a caller sees its own starting values and
  // must go by the returned bool.
  bool RiddenVehicle(Instance&, RiddenVehicleRecord* out) override {
    if (rides) *out = record;
    return rides;
  }
  // The default `idleVariant` of -1 matches neither 3 nor 255, the variants the tests set.
  bool IsBikeIdleVariantCondition(Instance&, int32_t n) override { return n == idleVariant; }
  bool VehicleCheck(Instance&, int32_t argument) override {
    // Logged before answering, so a test can tell both that the check was asked and with which
    // argument.
    checkArguments.push_back(argument);
    return check;
  }
  bool VehicleModeCheck(Instance&) override { return modeCheck; }
  // `n` indexes the array directly and must stay within 0 to 3.
  uint8_t InputByte(uint32_t n) override { return inputBytes[n]; }

  bool rides = false;
  RiddenVehicleRecord record;
  int32_t idleVariant = -1;
  bool check = false;
  bool modeCheck = false;
  uint8_t inputBytes[4] = {};
  std::vector<int32_t> checkArguments;
};

class VehicleRig : public StatusConditionRig {
 public:
  // `bike` is declared before `useBike_`, so it is built before the scope takes it and destroyed
  // only after the scope has ended. Swapping the two members would break that order.
  VehicleRig() : useBike_(PlayerVehicleReadsSlot(), bike) {}
  /// She rides a kind-1 vehicle in `state`.
  void Ride(int32_t state) {
    // Flags, mode and values are left as they were, so a test can call this again in a loop or set
    // them before or after it.
    bike.rides = true;
    bike.record.kindOne = true;
    bike.record.state = state;
  }
  RiddenBike bike;

 private:
  ScopedService<PlayerVehicleReads> useBike_;
};

TEST(CombatVehicleConditions, EachEntryIsBoundInTheControllersItsRowNames) {
  // A row gives the entry id, the same number the tests pass first to `Cond`, then its function
  // and the controllers it is bound in. Only 127 is expected in controller 1 as well as 0.
  test_conditions::ExpectBindings({
      {{127}, &Condition_VehicleState, {0, 1}},
      {{130}, &Condition_VehicleFlag26, {0}},
      {{132}, &Condition_VehicleValue1Sign, {0}},
      {{128}, &Condition_VehicleMode, {0}},
      {{129}, &Condition_VehicleValue3InRange, {0}},
      {{134}, &Condition_VehicleValue2Negative, {0}},
      {{131}, &Condition_VehicleFlag5, {0}},
      {{133}, &Condition_VehicleModeTest, {0}},
      {{135}, &Condition_VehicleValue4, {0}},
      {{136}, &Condition_VehicleFlag22, {0}},
      {{138}, &Condition_VehicleInputByte, {0}},
  });
}

TEST(CombatVehicleConditions, TheLeastReadsRideNothing) {
  // The plain rig installs no `RiddenBike`, so the answers come from whatever the slot holds by
  // default.
  StatusConditionRig rig;
  EXPECT_TRUE(rig.Check(&Condition_VehicleState, Cond(127, 2199)));
  EXPECT_FALSE(rig.Check(&Condition_VehicleState, Cond(127, 2211)));
  EXPECT_FALSE(rig.Check(&Condition_VehicleState, Cond(127, 2236)));
}

TEST(CombatVehicleConditions, StateSelectors) {
  VehicleRig rig;
  // Without a vehicle only 2199 holds; 2211 does not.
  EXPECT_TRUE(rig.Check(&Condition_VehicleState, Cond(127, 2199)));
  EXPECT_FALSE(rig.Check(&Condition_VehicleState, Cond(127, 2211)));
  // Negation flips this answer, which marks 2211 as a known selector that is merely false here. An
  // unknown one such as 2205 stays false both ways.
  EXPECT_TRUE(rig.Check(&Condition_VehicleState, Cond(127, 2211, true)));
  EXPECT_FALSE(rig.Check(&Condition_VehicleState, Cond(127, 2236)));
  struct Case {
    uint32_t selector;
    // `holdsIn` is a state where the selector is true, `notIn` one where it is false; -1 means no
    // false state is tried.
    int32_t holdsIn, notIn;
  };
  // Most pairs use a neighbouring state to pin the exact match. 2213 and 2214 appear twice because
  // they accept two states each: 2213 takes 4 and 6 but not 5 or 7, and 2214 takes 7 and 8 but not
  // 6 or 9.
  for (const Case& c :
       {Case{2199, 0, 3}, Case{2201, 2, 3}, Case{2203, 4, 6}, Case{2204, 5, 4}, Case{2206, 7, 8}, Case{2208, 9, 10},
        Case{2209, 10, 9}, Case{2210, 11, 12}, Case{2211, 12, 11}, Case{2212, 13, 12}, Case{2213, 4, 5},
        Case{2213, 6, 7}, Case{2214, 7, 6}, Case{2214, 8, 9}, Case{2236, 1, -1}}) {
    rig.Ride(c.holdsIn);
    EXPECT_TRUE(rig.Check(&Condition_VehicleState, Cond(127, c.selector))) << c.selector;
    EXPECT_FALSE(rig.Check(&Condition_VehicleState, Cond(127, c.selector, true))) << c.selector;
    if (c.notIn < 0) continue;
    rig.bike.record.state = c.notIn;
    EXPECT_FALSE(rig.Check(&Condition_VehicleState, Cond(127, c.selector))) << c.selector;
  }
  // Set only after the loop, so the cases above ran with the mode check false. The last case left
  // the state at 1.
  rig.bike.modeCheck = true;
  EXPECT_TRUE(rig.Check(&Condition_VehicleState, Cond(127, 2202)));
  // A selector it does not know is false, negated or not.
  EXPECT_FALSE(rig.Check(&Condition_VehicleState, Cond(127, 2205)));
  EXPECT_FALSE(rig.Check(&Condition_VehicleState, Cond(127, 2205, true)));
}

TEST(CombatVehicleConditions, KindOneFlagsAndModeAndTheVehicleCheck) {
  VehicleRig rig;
  rig.Ride(4);
  rig.bike.record.flags = (1u << 26) | (1u << 22) | (1u << 5);
  EXPECT_TRUE(rig.Check(&Condition_VehicleFlag26, Cond(130, 0)));
  EXPECT_TRUE(rig.Check(&Condition_VehicleFlag22, Cond(136, 0)));
  EXPECT_TRUE(rig.Check(&Condition_VehicleFlag5, Cond(131, 0)));
  // Operand 2200 of kind 54 also asks the vehicle check, with argument 0.
  EXPECT_FALSE(rig.Check(&Condition_VehicleFlag26, Cond(130, 2200, false, 54)));
  // A count of one also proves that the earlier call with operand 0 did not ask the check. The
  // flag is set, so the false answer came from the check alone.
  ASSERT_EQ(rig.bike.checkArguments.size(), 1u);
  EXPECT_EQ(rig.bike.checkArguments[0], 0);
  rig.bike.check = true;
  EXPECT_TRUE(rig.Check(&Condition_VehicleFlag26, Cond(130, 2200, false, 54)));
  rig.bike.record.mode = 2;
  EXPECT_TRUE(rig.Check(&Condition_VehicleMode, Cond(128, 2216)));
  EXPECT_FALSE(rig.Check(&Condition_VehicleMode, Cond(128, 2215)));
  // 9 is not a known mode selector, so even the negate flag cannot make it true.
  EXPECT_FALSE(rig.Check(&Condition_VehicleMode, Cond(128, 9, true)));
  // Another kind keeps flag 5 but has no flags 22 and 26, and mode 0.
  rig.bike.record.kindOne = false;
  // The record still holds all three bits and mode 2, so the changed answers below come from the
  // kind alone.
  EXPECT_FALSE(rig.Check(&Condition_VehicleFlag26, Cond(130, 0)));
  EXPECT_TRUE(rig.Check(&Condition_VehicleFlag22, Cond(136, 0, true)));
  EXPECT_TRUE(rig.Check(&Condition_VehicleFlag5, Cond(131, 0)));
  EXPECT_FALSE(rig.Check(&Condition_VehicleMode, Cond(128, 2216)));
}

TEST(CombatVehicleConditions, ValuesAndTheRowsThatIgnoreNegation) {
  VehicleRig rig;
  rig.Ride(4);
  // Exactly one of the three selectors holds for a given value; 0.0 counts as neither positive nor
  // negative.
  for (const auto& [v, positive, negative, zero] :
       {std::tuple{1.5f, true, false, false}, std::tuple{-0.5f, false, true, false},
        std::tuple{0.0f, false, false, true}}) {
    rig.bike.record.values[0] = v;
    EXPECT_EQ(rig.Check(&Condition_VehicleValue1Sign, Cond(132, 2217)), positive) << v;
    EXPECT_EQ(rig.Check(&Condition_VehicleValue1Sign, Cond(132, 2218)), negative) << v;
    EXPECT_EQ(rig.Check(&Condition_VehicleValue1Sign, Cond(132, 2219)), zero) << v;
  }
  // An unknown selector is false here despite the negate flag.
  EXPECT_FALSE(rig.Check(&Condition_VehicleValue1Sign, Cond(132, 2220, true)));
  rig.bike.record.value3Limit = 10.0f;
  // Kept negative through the loop, so `Condition_VehicleValue2Negative` depends only on whether
  // the third value is in range.
  rig.bike.record.values[1] = -1.0f;
  // Both ends are exclusive: with a limit of 10, 5 is inside while 0 and 10 are outside.
  for (const auto& [v3, inRange] : {std::pair{5.0f, true}, std::pair{0.0f, false}, std::pair{10.0f, false}}) {
    rig.bike.record.values[2] = v3;
    // The negate flag is set, yet the plain range result is expected, which shows that these two
    // rows ignore it.
    EXPECT_EQ(rig.Check(&Condition_VehicleValue3InRange, Cond(129, 0, true)), inRange) << v3;
    EXPECT_EQ(rig.Check(&Condition_VehicleValue2Negative, Cond(134, 0, true)), inRange) << v3;
  }
  // Back inside the range, so the second value of 0 is the only reason for the false answer: zero
  // is not negative.
  rig.bike.record.values[2] = 5.0f;
  rig.bike.record.values[1] = 0.0f;
  EXPECT_FALSE(rig.Check(&Condition_VehicleValue2Negative, Cond(134, 0)));
  rig.bike.record.values[3] = 0.25f;
  EXPECT_TRUE(rig.Check(&Condition_VehicleValue4, Cond(135, 0)));
  // This row does honour negation, unlike the two range rows above.
  EXPECT_FALSE(rig.Check(&Condition_VehicleValue4, Cond(135, 0, true)));
}

TEST(CombatVehicleConditions, IdleVariantsAndInputBytes) {
  VehicleRig rig;
  rig.Ride(0);
  rig.bike.idleVariant = 3;
  EXPECT_TRUE(rig.Check(&Condition_VehicleModeTest, Cond(133, 2223)));
  EXPECT_FALSE(rig.Check(&Condition_VehicleModeTest, Cond(133, 2222)));
  rig.bike.idleVariant = 255;
  EXPECT_TRUE(rig.Check(&Condition_VehicleModeTest, Cond(133, 2225)));
  // Outside its selectors only the negate flag answers.
  EXPECT_TRUE(rig.Check(&Condition_VehicleModeTest, Cond(133, 2226, true)));
  // The same selector without the flag is false, so the result here is the flag itself, unlike the
  // unknown selectors of entries 127, 128, 132 and 138, which stay false when negated.
  EXPECT_FALSE(rig.Check(&Condition_VehicleModeTest, Cond(133, 2226)));
  // `idleVariant` is still 255, so 2225 now fails because of the kind.
  rig.bike.record.kindOne = false;
  EXPECT_FALSE(rig.Check(&Condition_VehicleModeTest, Cond(133, 2225)));
  struct Case {
    uint32_t selector, byte;
  };
  // Selectors do not follow byte order: 2226 and 2227 read bytes 2 and 3, while 2228 and 2229 read
  // 0 and 1. The vehicle is still not kind 1 here, so this entry does not need that kind.
  for (const Case& c : {Case{2226, 2}, Case{2227, 3}, Case{2228, 0}, Case{2229, 1}}) {
    rig.bike.inputBytes[c.byte] = 1;
    EXPECT_TRUE(rig.Check(&Condition_VehicleInputByte, Cond(138, c.selector))) << c.selector;
    // Clearing the byte tests the negated answer and leaves all bytes zero for the next case, so a
    // wrong index would show up as a failure.
    rig.bike.inputBytes[c.byte] = 0;
    EXPECT_TRUE(rig.Check(&Condition_VehicleInputByte, Cond(138, c.selector, true))) << c.selector;
  }
  EXPECT_FALSE(rig.Check(&Condition_VehicleInputByte, Cond(138, 2230, true)));
}

}  // namespace combat_vehicle_conditions_test
