// The player reads her state-control values from one controller or from the merged view,
// and her move speeds and layer blend inputs through them.
#include <gtest/gtest.h>

#include <cstring>

#include "game/player/Player.h"
#include "game/player/statecontrol/StateControl.h"
#include "game/player/statecontrol/StateControlRecords.h"
#include "tests/game/player/statecontrol/PlayerStateControlRig.h"

namespace player_state_values_test {

using test::PlayerStateControlRig;
using zyn::StateControlValue;

// Plants hand-made values in the controllers' entry tables and checks what the player reads back
// through them: a float from one controller or from the merged view, a move speed, the cached
// speed factor and the layer blend inputs. The tables hold bare pointers to locals of the test.
// Those locals are declared after the rig and so end before it, which is why a test sets the
// entries it filled back to null as its last step.
constexpr int16_t kEntry = 312;

// Copies the float's bits into the integer payload, so the type tag alone says how to read it. The
// type argument lets a test tag the same kind of payload as taken from the leader.
StateControlValue FloatValue(float f, uint16_t type = StateControlValue::kFloat) {
  StateControlValue value{};
  value.entryId = kEntry;
  value.type = type;
  std::memcpy(&value.payload, &f, sizeof f);
  return value;
}

TEST(PlayerStateValuesTest, TheMergedViewPrefersTheMainControllerInAStateThenTheSecond) {
  PlayerStateControlRig p(test::kTwoStillControllers);
  zyn::Player& player = *p.player;
  zyn::StateControl& first = p.Controller(0);
  zyn::StateControl& second = p.Controller(1);
  const StateControlValue mainValue = FloatValue(2.0f);
  const StateControlValue secondValue = FloatValue(3.0f);
  first.Entry(kEntry).value = &mainValue;
  second.Entry(kEntry).value = &secondValue;
  float out = 0.0f;
  ASSERT_TRUE(player.GetStateControlFloat(kEntry, &out, 1));
  EXPECT_EQ(out, 3.0f) << "one controller";
  ASSERT_TRUE(player.GetStateControlFloat(kEntry, &out, zyn::Player::kMergedController));
  EXPECT_EQ(out, 2.0f) << "the main controller is in a state";

  // Clearing currentState takes the first controller out of the choice while its value 2.0 stays
  // in place, so reading 3.0 shows that the state decides and not the presence of a value.
  zyn::StateControlState* mainState = first.currentState;
  first.currentState = nullptr;
  ASSERT_TRUE(player.GetStateControlFloat(kEntry, &out, zyn::Player::kMergedController));
  EXPECT_EQ(out, 3.0f) << "the second is in a state";

  zyn::StateControlState* secondState = second.currentState;
  second.currentState = nullptr;
  ASSERT_TRUE(player.GetStateControlFloat(kEntry, &out, zyn::Player::kMergedController));
  EXPECT_EQ(out, 3.0f) << "the second holds a value of its own";
  // With neither controller in a state, the type of the second's value decides: a plain 3.0 is
  // used, but 4.0 tagged kFromLeader is passed over and the main controller's 2.0 is read.
  const StateControlValue fromLeader = FloatValue(4.0f, StateControlValue::kFromLeader);
  second.Entry(kEntry).value = &fromLeader;
  ASSERT_TRUE(player.GetStateControlFloat(kEntry, &out, zyn::Player::kMergedController));
  EXPECT_EQ(out, 2.0f) << "a value taken from the leader falls back to the main controller";

  EXPECT_FALSE(player.GetStateControlFloat(kEntry, &out, 3)) << "no controller 3";
  // -1 and kStateControlEntryCount are the nearest indices outside the table at either end.
  EXPECT_FALSE(player.GetStateControlFloat(-1, &out, 0)) << "outside the table";
  EXPECT_FALSE(player.GetStateControlFloat(zyn::kStateControlEntryCount, &out, 0));
  first.currentState = mainState;
  second.currentState = secondState;
  first.Entry(kEntry).value = nullptr;
  second.Entry(kEntry).value = nullptr;
}

TEST(PlayerStateValuesTest, AMoveSpeedIsTheRecordsUnlessTheMainControllerSetsOne) {
  packer::ByteLayout record = test::PlayerRecordOf(test::kTwoStillControllers);
  const float recordSpeeds[4] = {10.0f, 20.0f, 30.0f, 40.0f};
  // The speeds go into the record before the rig is built from it.
  std::memcpy(record.bytes.data() + zyn::PlayerRecordField::kMoveSpeeds, recordSpeeds, sizeof recordSpeeds);
  PlayerStateControlRig p(record);
  zyn::Player& player = *p.player;
  const StateControlValue zero = FloatValue(0.0f);
  const StateControlValue fast = FloatValue(55.0f);
  // Entry 45 overrides speed 1 and entry 46 speed 2, so 55.0 replaces 20.0 while the 0.0 in entry
  // 46 leaves 30.0 standing. Index 4 lies past the four speeds and reads 0.
  p.Controller(0).Entry(45).value = &fast;
  p.Controller(0).Entry(46).value = &zero;
  EXPECT_EQ(player.GetMoveSpeed(0), 10.0f);
  EXPECT_EQ(player.GetMoveSpeed(1), 55.0f);
  EXPECT_EQ(player.GetMoveSpeed(2), 30.0f) << "a zero value keeps the record's";
  EXPECT_EQ(player.GetMoveSpeed(4), 0.0f);
  p.Controller(0).Entry(45).value = nullptr;
  p.Controller(0).Entry(46).value = nullptr;
}

TEST(PlayerStateValuesTest, TheSpeedFactorIsCachedUntilAStateChangeMarksItStale) {
  PlayerStateControlRig p(test::kTwoStillControllers);
  zyn::Player& player = *p.player;
  EXPECT_EQ(player.GetSpeedFactor(), 1.0f) << "no values: 1 x 1";
  const StateControlValue half = FloatValue(0.5f);
  const StateControlValue triple = FloatValue(3.0f);
  p.Controller(0).Entry(kEntry).value = &half;
  p.Controller(1).Entry(kEntry).value = &triple;
  EXPECT_EQ(player.GetSpeedFactor(), 1.0f) << "cached";
  // The factor is the product of both controllers' values for entry 312, here 0.5 x 3.0 = 1.5.
  // Planting the values does not refresh it; the stale flag does, and the read that recomputes it
  // clears the flag.
  player.speedMultiplierStale = 1;
  EXPECT_EQ(player.GetSpeedFactor(), 1.5f);
  EXPECT_EQ(player.speedMultiplierStale, 0u);
  p.Controller(0).Entry(kEntry).value = nullptr;
  p.Controller(1).Entry(kEntry).value = nullptr;
}

TEST(PlayerStateValuesTest, TheLayerBlendInputsAreZeroWithoutANamedLayer) {
  PlayerStateControlRig p(test::kTwoStillControllers);
  zyn::Vector3 inputs{1, 2, 3, 0};
  EXPECT_FALSE(p.player->GetLayerBlendInputs(&inputs)) << "entry 465 names no layer";
  EXPECT_EQ(inputs.x, 0.0f);
  StateControlValue layerTwo{};
  layerTwo.entryId = 465;
  layerTwo.type = StateControlValue::kInt;
  layerTwo.payload = 2;
  p.Controller(1).Entry(465).value = &layerTwo;
  // Filled with nonzero numbers again, so the zero checked below must have been written by the
  // failing call.
  inputs = {1, 2, 3, 0};
  EXPECT_FALSE(p.player->GetLayerBlendInputs(&inputs)) << "controller 1 names a layer her instance does not have";
  EXPECT_EQ(inputs.z, 0.0f);
  p.Controller(1).Entry(465).value = nullptr;
}

}  // namespace player_state_values_test
