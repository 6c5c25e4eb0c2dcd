// The player's property handlers that reach the input layer and the time scale, with the two
// seams recorded.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/player/PlayerFamily.h"
#include "game/player/records/PlayerList.h"
#include "game/player/services/input/PlayerInputControls.h"
#include "game/player/services/input/PlayerTimeScale.h"
#include "game/player/statecontrol/PlayerProperties.h"
#include "game/player/statecontrol/PlayerStateControl.h"
#include "tests/game/player/statecontrol/PlayerStateControlRig.h"
#include "tests/game/player/statecontrol/StateValues.h"

namespace player_input_properties_test {

using namespace test::state_values;

using zyn::StateControlValue;
namespace props = zyn::player_properties;

/// Records every call as a line.
class RecordingInput final : public zyn::PlayerInputControls, public zyn::PlayerTimeScale {
 public:
  // The angle is written with the six decimals of to_string, as in "2:208=0.261799", so
  // differences smaller than that do not show in a comparison.
  void SetActionAngle(int32_t device, int32_t action, float angle) override {
    angles.push_back(std::to_string(device) + ":" + std::to_string(action) + "=" + std::to_string(angle));
  }
  // Enabling ends in "+" and disabling in "-", so "2:212-" is action 212 disabled on device 2.
  void SetActionEnabled(int32_t device, int32_t action, bool enabled) override {
    enables.push_back(std::to_string(device) + ":" + std::to_string(action) + (enabled ? "+" : "-"));
  }
  void SetAxisAnalogParameter(int32_t device, int32_t axis, float value) override {
    calls.push_back("axis " + std::to_string(device) + ":" + std::to_string(axis) + "=" + std::to_string(value));
  }
  void ResetActionTypeStates() override { calls.push_back("reset types"); }
  void SetActionTypeState(int32_t type, int32_t state) override {
    calls.push_back("type " + std::to_string(type) + "=" + std::to_string(state));
  }
  void SetFactors(float a, float b) override { calls.push_back("scale " + std::to_string(a) + " " + std::to_string(b)); }
  void Release() override { calls.push_back("release"); }

  // Angles and enables have lists of their own. Order counts within a list, but the order between
  // angle calls and enable calls is not recorded.
  std::vector<std::string> angles, enables, calls;
};

// The lines expected for the stick actions 208 to 215, formatted just as the recorder does. The
// comparison is on whole lists, so the handler has to go through the actions in ascending order.
std::vector<std::string> EightAngles(int32_t device, float angle) {
  std::vector<std::string> out;
  for (int32_t a = 208; a <= 215; ++a) out.push_back(std::to_string(device) + ":" + std::to_string(a) + "=" + std::to_string(angle));
  return out;
}

TEST(PlayerInputProperties, TheStickReferenceSetsEveryStickActionsAngle) {
  struct Case {
    const char* what;
    StateControlValue value;
    float angle;
    std::vector<std::string> enables;
    uint8_t locked;
  };
  const std::vector<std::string> enableAll = {"2:208+", "2:209+", "2:210+", "2:211+", "2:212+", "2:213+", "2:214+",
                                              "2:215+"};
  // True stands for a fixed 15 degrees, 15 * 0.017453292 = 0.2617994, and a float gives its own
  // angle. False still sets all eight angles, to 0, but touches the enabling of 212 alone.
  const Case cases[] = {
      {"true locks at 15 degrees", Truth(214, true), 0.2617994f, enableAll, 1},
      {"false releases at 0, disabling 212 only", Truth(214, false), 0.0f, {"2:212-"}, 0},
      {"degrees", Float(214, 90.0f), 90.0f * 0.017453292f, enableAll, 1},
  };
  for (const Case& c : cases) {
    RecordingInput input;
    // Puts the recorder in the service slot for this round. It is declared after the recorder and
    // so goes first, and the slot does not outlive what it points to.
    zyn::ScopedService<zyn::PlayerInputControls> use{zyn::PlayerInputControlsSlot(), input};
    test::PlayerStateControlRig p(kOneController);
    p.player->inputDevice = 2;
    // Starts locked, so the 0 expected for false shows that the handler releases it.
    p.player->moveStickReferenceLocked = 1;
    props::StickReference(&p.Controller(0), &c.value);
    EXPECT_EQ(input.angles, EightAngles(2, c.angle)) << c.what;
    EXPECT_EQ(input.enables, c.enables) << c.what;
    EXPECT_EQ(p.player->moveStickReferenceLocked, c.locked) << c.what;
    // Without a device only the movement goal changes.
    input.angles.clear();
    // A device of -1 means none: the same value must then reach no action.
    p.player->inputDevice = -1;
    props::StickReference(&p.Controller(0), &c.value);
    EXPECT_TRUE(input.angles.empty()) << c.what;
  }
}

TEST(PlayerInputProperties, AxesAndActionTypes) {
  RecordingInput input;
  zyn::ScopedService<zyn::PlayerInputControls> use{zyn::PlayerInputControlsSlot(), input};
  test::PlayerStateControlRig p(kOneController);
  p.player->inputDevice = 1;
  // Entry 412 takes floats only, so the int 3 must leave no line in the log.
  const StateControlValue axes = Float(412, 0.5f), notFloat = Typed(412, StateControlValue::kInt, 3);
  props::AnalogParameter(&p.Controller(0), &axes);
  props::AnalogParameter(&p.Controller(0), &notFloat);
  // Three forms for entry 413: true resets all the type states, false does nothing, and a value of
  // type 3 with payload 6 sets action type 6 to state -1.
  const StateControlValue reset = Truth(413, true), ignored = Truth(413, false), one = Typed(413, 3, 6);
  props::ActionTypeStates(&p.Controller(0), &reset);
  props::ActionTypeStates(&p.Controller(0), &ignored);
  props::ActionTypeStates(&p.Controller(0), &one);
  // One list holds everything in call order. The single float was applied to axes 0 and 1, and
  // neither the int nor the false value left a line.
  EXPECT_EQ(input.calls, (std::vector<std::string>{"axis 1:0=0.500000", "axis 1:1=0.500000", "reset types",
                                                   "type 6=-1"}));
  // A network-controlled player leaves the action types alone.
  input.calls.clear();
  // The reset value that worked above is passed again, so the control kind is the only thing that
  // changed.
  p.player->controlKind = zyn::Player::kControlRemote;
  props::ActionTypeStates(&p.Controller(0), &reset);
  EXPECT_TRUE(input.calls.empty());
}

TEST(PlayerInputProperties, TheTimeScaleTakesBothFactorsAndLetsGoAtOne) {
  struct Case {
    const char* what;
    StateControlValue stored;  ///< the other entry's current value (type 0: none)
    StateControlValue value;
    const char* call;
  };
  // The first factor is entry 397's and the second entry 396's, whichever of the two is being set:
  // setting 396 to 2.0 with 397 stored at 0.25 gives "0.25 2.0". An entry without a value counts
  // as 1.0. A type 0 value for 397 lets go even though 396 holds 3.0.
  const Case cases[] = {
      {"397 alone, 396 without a value", Typed(396, 0, 0), Float(397, 0.5f), "scale 0.500000 1.000000"},
      {"396 with 397 stored", Float(397, 0.25f), Float(396, 2.0f), "scale 0.250000 2.000000"},
      {"both 1.0 lets go", Float(396, 1.0f), Float(397, 1.0f), "release"},
      {"type 0 lets go", Float(396, 3.0f), Typed(397, 0, 0), "release"},
      {"no value does nothing", Float(396, 3.0f), Typed(397, StateControlValue::kKeep, 0), nullptr},
  };
  for (const Case& c : cases) {
    RecordingInput scale;
    zyn::ScopedService<zyn::PlayerTimeScale> use{zyn::PlayerTimeScaleSlot(), scale};
    test::PlayerStateControlRig p(kOneController);
    // Type 0 in the table means that the other entry stays empty, so nothing is stored for it.
    if (c.stored.type != 0) p.Controller(0).Entry(c.stored.entryId).value = &c.stored;
    props::TimeScale(&p.Controller(0), &c.value);
    // A null call expects an empty log, which is different from expecting a release.
    EXPECT_EQ(scale.calls, c.call != nullptr ? std::vector<std::string>{c.call} : std::vector<std::string>{}) << c.what;
  }
  // With two players the time scale is not hers to change.
  RecordingInput scale;
  zyn::ScopedService<zyn::PlayerTimeScale> use{zyn::PlayerTimeScaleSlot(), scale};
  test::PlayerStateControlRig p(kOneController);
  zyn::Instance& other = p.rig.world.Add(502);
  other.objectData = &p.object;
  // Creating the second player puts it in the player list. The count is confirmed before the
  // handler runs, because the refusal below depends on it.
  ASSERT_NE(zyn::PlayerCreation(&other), nullptr);
  ASSERT_EQ(zyn::GetPlayerList().Count(), 2u);
  // The same value produced a scale call in the first row above, so the empty log is due to the
  // second player.
  const StateControlValue slow = Float(397, 0.5f);
  props::TimeScale(&p.Controller(0), &slow);
  EXPECT_TRUE(scale.calls.empty());
}

}  // namespace player_input_properties_test
