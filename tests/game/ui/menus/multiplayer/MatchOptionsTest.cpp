/*
 * Tests the match options screen, where the host edits a copy of the session's values and the
 * changes are written back on leaving. The constructor scripts one switch, one number and one
 * choice together with their current values. Open shows the screen over the lobby, and Step
 * highlights a row and presses left or right on it. What the player sees is read from the movie's
 * calls, and what reaches the session from match_.written, so a change that is only displayed can
 * be told from one that is stored.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/ui/MenuLayer.h"
#include "game/ui/menus/MenuInputCodes.h"
#include "game/ui/menus/multiplayer/UiMenuStateMatchOptions.h"
#include "tests/game/ui/menus/multiplayer/MultiplayerScreensFixture.h"

namespace zyn::test {
namespace {

// Has static storage, so it outlives the option definition that refers to it. A choice's value is
// its index here: 2 is "Long".
constexpr const char* kChoices[] = {"Short", "Medium", "Long"};
// Option numbers are the rows' indexes + 10.
constexpr uint32_t kSwitchOption = 10;
// These numbers must follow the order of match_.options, because the fake's MatchOptionAt gives
// index + 10. Reordering the rows means changing the constants too.
constexpr uint32_t kNumberOption = 11;
constexpr uint32_t kChoiceOption = 12;

class MatchOptionsTest : public MultiplayerScreensFixture {
 protected:
  // The number row is built to hit both bounds: from 25, a step of 15 upwards would give 40 and is
  // held at 30, and steps down go to 15 and then to 10 instead of 0. The switch and the choice
  // name no unit, which shows up as an empty argument in the logged calls.
  MatchOptionsTest() {
    MatchOptionDefinition toggle;
    toggle.kind = MatchOptionDefinition::kSwitch;
    toggle.name = "Friendly fire";
    toggle.offText = "Off";
    toggle.onText = "On";
    MatchOptionDefinition number;
    number.kind = MatchOptionDefinition::kNumber;
    number.name = "Score limit";
    number.minimum = 10;
    number.maximum = 30;
    number.step = 15;
    number.unit = "points";
    MatchOptionDefinition choice;
    choice.kind = MatchOptionDefinition::kChoice;
    choice.name = "Round time";
    choice.choices = kChoices;
    choice.choiceCount = 3;
    match_.options = {toggle, number, choice};
    match_.rootValues = {{kSwitchOption, 0}, {kNumberOption, 25}, {kChoiceOption, 2}};
    match_.host = true;
    match_.state = UiMatchSessions::kStateLobby;
  }
  UiMenuStateMatchOptions& Options() {
    return static_cast<UiMenuStateMatchOptions&>(State(kMenuStateMatchOptions));
  }
  void Open() {
    Show(kMenuStateMainMenu);
    Show(kMenuStateMpLobby);
    Show(kMenuStateMatchOptions);
  }
  // Calls and sounds are cleared between the highlight and the button, so that both logs hold only
  // the effect of this one step.
  void Step(int32_t row, int32_t code) {
    Options().SetSelectedIndex(row);
    ClearCalls(kMenuStateMatchOptions);
    host_.sounds.clear();
    Options().OnButtonDown(code, 0);
  }
};

TEST_F(MatchOptionsTest, RowsShowTheRootObjectsValuesAndTheHostsArrows) {
  Open();
  EXPECT_EQ(Calls(kMenuStateMatchOptions, "SetOptionItems"),
            std::vector<std::string>({"3 3 Friendly fire Off  Score limit"}))
      << "the count, the values per row, then the rows (the log keeps six arguments; no unit is undefined)";
  EXPECT_EQ(Calls(kMenuStateMatchOptions, "SetWarningVisible"), std::vector<std::string>({"false"}));
  // Both arrows show on the number row as well, because 25 lies strictly between 10 and 30.
  EXPECT_EQ(Calls(kMenuStateMatchOptions, "SetArrowsVisibility"),
            std::vector<std::string>({"0 true true", "1 true true", "2 true true"}));
}

TEST_F(MatchOptionsTest, EachKindChangesByItsRuleAndNumbersStopAtTheirBounds) {
  Open();
  Step(0, kMenuCodeRight);
  EXPECT_EQ(Calls(kMenuStateMatchOptions, "SetOptionItemValue"), std::vector<std::string>({"0 On "}));
  EXPECT_EQ(host_.sounds.size(), 1u) << "the move sound";
  Step(1, kMenuCodeRight);
  EXPECT_EQ(Calls(kMenuStateMatchOptions, "SetOptionItemValue"), std::vector<std::string>({"1 30 points"}))
      << "held at the maximum";
  // Reaching the maximum hides the right arrow of that row only; the left one stays.
  EXPECT_EQ(Calls(kMenuStateMatchOptions, "SetArrowsVisibility"), std::vector<std::string>({"1 true false"}));
  RunFor(0.4f);
  Step(1, kMenuCodeRight);
  EXPECT_TRUE(Calls(kMenuStateMatchOptions, "SetOptionItemValue").empty()) << "at the maximum right does nothing";
  EXPECT_TRUE(host_.sounds.empty()) << "no sound";
  // From 30 a full step fits and gives 15. The next one would give 0 and is held at 10.
  Step(1, kMenuCodeLeft);
  EXPECT_EQ(Calls(kMenuStateMatchOptions, "SetOptionItemValue"), std::vector<std::string>({"1 15 points"}));
  Step(1, kMenuCodeLeft);
  EXPECT_EQ(Calls(kMenuStateMatchOptions, "SetOptionItemValue"), std::vector<std::string>({"1 10 points"}))
      << "held at the minimum";
  Step(2, kMenuCodeRight);
  EXPECT_EQ(Calls(kMenuStateMatchOptions, "SetOptionItemValue"), std::vector<std::string>({"2 Short "}))
      << "the last choice wraps to the first";
  Step(2, kMenuCodeLeft);
  EXPECT_EQ(Calls(kMenuStateMatchOptions, "SetOptionItemValue"), std::vector<std::string>({"2 Long "}));
}

TEST_F(MatchOptionsTest, OnlyTheChangedValuesAreWrittenAndOnlyOnExit) {
  Open();
  // The switch goes from 0 to 1 and stays changed, while the choice goes from 2 to 0 and back to
  // 2. Only the switch may therefore be written.
  Step(0, kMenuCodeRight);
  Step(2, kMenuCodeRight);
  Step(2, kMenuCodeLeft);  // back to its old value
  EXPECT_TRUE(match_.written.empty()) << "nothing is written while the screen is open";
  Options().OnButtonDown(kMenuCodeBack, 0);
  states_.Update();
  EXPECT_EQ(states_.CurrentId(), kMenuStateMpLobby);
  // A single pair is expected: the comparison is between the old and the final value, not a record
  // of every step taken.
  EXPECT_EQ(match_.written, (std::vector<std::pair<uint32_t, int32_t>>({{kSwitchOption, 1}})));
  // The rows are dropped on exit, so the next entry has to build them from the session's values
  // again.
  EXPECT_TRUE(Options().rows.empty());
}

TEST_F(MatchOptionsTest, ClientsAndLockedOptionsAreReadOnlyWithTheirWarning) {
  struct Case {
    bool host;
    MatchStartTimer timer;
    const char* warning;
  };
  // The client is read-only even without a timer. The host's options are locked by a running timer
  // of 10.7 seconds, which counts as 10 whole ones and so reaches the limit of 10.
  const Case cases[] = {{false, {}, "MatchOptions_ClientWarning"},
                        {true, {true, false, 10.7}, "MatchOptions_HostWarning"}};
  for (const Case& c : cases) {
    match_.host = c.host;
    match_.timer = c.timer;
    Open();
    EXPECT_EQ(Calls(kMenuStateMatchOptions, "SetWarningTxt"), std::vector<std::string>({c.warning}));
    // The rows are filled in order, so the first call belongs to row 0.
    EXPECT_EQ(Calls(kMenuStateMatchOptions, "SetArrowsVisibility").front(), "0 false false");
    Step(0, kMenuCodeRight);
    EXPECT_TRUE(Calls(kMenuStateMatchOptions, "SetOptionItemValue").empty()) << c.warning;
    Options().OnButtonDown(kMenuCodeBack, 0);
    states_.Update();
    EXPECT_TRUE(match_.written.empty()) << c.warning;
    // Leaves all states so that the next case enters the screen afresh with its own host flag and
    // timer.
    states_.ExitAllStates();
  }
  match_.host = true;
  match_.timer = {true, false, 11.2};  // 11 whole seconds: not locked yet
  Open();
  EXPECT_TRUE(Options().IsEditable());
  match_.timer = {true, false, 9.0};
  ClearCalls(kMenuStateMatchOptions);
  // Changing the timer alone does not redraw anything in this test; the session event makes the
  // screen look at the lock again and show the warning.
  Options().OnSessionEvent(0x80000, nullptr);
  EXPECT_EQ(Calls(kMenuStateMatchOptions, "SetWarningTxt"), std::vector<std::string>({"MatchOptions_HostWarning"}))
      << "the lock shows once the ready flags change";
  // The second flag marks the timer as expired. It has to be looked at before the seconds, since
  // -1.0 is also below the limit.
  match_.timer = {true, true, -1.0};
  EXPECT_TRUE(Options().IsEditable()) << "an expired timer locks nothing";
}

TEST_F(MatchOptionsTest, ChangesFromTheSessionAndMouseClicksReachTheRows) {
  Open();
  // Stands for a change made elsewhere in the session. The refresh sends only the row whose value
  // differs, so rows 0 and 2 make no call.
  match_.rootValues[kNumberOption] = 10;
  ClearCalls(kMenuStateMatchOptions);
  Options().RefreshFromSession();
  EXPECT_EQ(Calls(kMenuStateMatchOptions, "SetOptionItemValue"), std::vector<std::string>({"1 10 points"}));
  RunFor(0.3f);
  ClearCalls(kMenuStateMatchOptions);
  // The clip's name carries the row, so the click both moves the highlight to row 2 and steps its
  // value, from "Long" round to "Short".
  Mouse(MovieOf(kMenuStateMatchOptions), "onmousepress", 0, 1, "item_2");
  EXPECT_EQ(Options().selectedIndex, 2);
  EXPECT_EQ(Calls(kMenuStateMatchOptions, "SetOptionItemValue"), std::vector<std::string>({"2 Short "}))
      << "a click on the right side of the row steps it right";
  // A press on the button grid acts like back here, and the update after it applies the return to
  // the lobby.
  Mouse(MovieOf(kMenuStateMatchOptions), "onmousepress", 0, 0, "ButtonGrid");
  states_.Update();
  EXPECT_EQ(states_.CurrentId(), kMenuStateMpLobby);
}

}  // namespace
}  // namespace zyn::test
