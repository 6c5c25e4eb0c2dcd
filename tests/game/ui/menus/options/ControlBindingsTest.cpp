/*
 * Tests the key binding screen with a scripted device layer that keeps an ordered list of codes
 * per action. Opening the screen fills two cells per row from those lists. A capture registers the
 * screen as receiver of the next input, is armed when accept is let go, and writes the accepted
 * code to both the cell and the list. After a capture the menu ignores input for two updates, so
 * tests that go on steering call CoolDown first. The remaining tests cover the defaults prompt,
 * moving between tabs and saving on exit.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/notify/NotificationDisplayManagerBase.h"
#include "engine/core/statics/Service.h"
#include "game/ui/MenuLayer.h"
#include "game/ui/menus/MenuInputCodes.h"
#include "game/ui/menus/options/UiBindingServices.h"
#include "game/ui/menus/options/UiMenuStateControls_PC.h"
#include "tests/game/ui/UiServiceFakes.h"
#include "tests/game/ui/menus/MenuScreenFixture.h"

namespace zyn::test {
namespace {

using Controls = UiMenuStateControls_PC;

// Action numbers as the screen's table uses them: jump is row 5 of tab 0, the alternate is row 2
// of tab 2.
constexpr int32_t kJump = 3;
constexpr int32_t kAlternate = 7;
constexpr int32_t kKeyW = 145, kKeyS = 159, kKeySpace = 185, kKeyEnter = 156, kKeyEscape = 129, kKeyBackspace = 142;
constexpr int32_t kMouse4 = 100, kPadA = 12;

// A remap device of lists, with the defaults' order of the screen's table for two actions.
class ScriptedBindings final : public UiBindingServices {
 public:
  // The copy is bounded by the list alone, so a test that writes to bound directly must not exceed
  // kSlotsPerAction codes. An action not seen before gets an empty list and yields 0.
  int32_t BoundCodes(int32_t action, uint16_t out[kSlotsPerAction]) override {
    const std::vector<uint16_t>& codes = bound[action];
    for (size_t i = 0; i < codes.size(); ++i) out[i] = codes[i];
    return static_cast<int32_t>(codes.size());
  }
  void RemoveBinding(int32_t action, int32_t code) override {
    std::vector<uint16_t>& codes = bound[action];
    for (auto it = codes.begin(); it != codes.end(); ++it)
      if (*it == code) {
        // Erasing invalidates the iterator, so the loop must end here. One entry is enough, as
        // AddBinding lets no code in twice.
        codes.erase(it);
        return;
      }
  }
  // Appends at the end, which matters because the cells show the first codes in list order. A code
  // already present or a full list changes nothing.
  void AddBinding(int32_t action, int32_t code) override {
    std::vector<uint16_t>& codes = bound[action];
    for (const uint16_t c : codes)
      if (c == code) return;
    if (codes.size() < static_cast<size_t>(kSlotsPerAction)) codes.push_back(static_cast<uint16_t>(code));
  }
  void ResetToDefaults() override {
    // Drops the bindings of every action; only the two set below have any afterwards.
    bound.clear();
    bound[kAlternate] = {kPadA, kMouse4, kKeySpace};
    bound[kJump] = {kPadA, kKeySpace};
    ++resets;
  }
  void SaveBindings() override { ++saves; }
  // Null stands for a code without a name, which the screen shows as "?".
  const char* CodeName(int32_t code) override {
    const auto found = names.find(code);
    return found != names.end() ? found->second.c_str() : nullptr;
  }
  void SetNextInputReceiver(UiNextInputReceiver* r) override { receiver = r; }

  std::map<int32_t, std::vector<uint16_t>> bound;
  std::map<int32_t, std::string> names{{kKeyW, "W"}, {kKeyS, "S"}, {kKeySpace, "SPACE"}, {kMouse4, "Mouse 4"}};
  UiNextInputReceiver* receiver = nullptr;
  int saves = 0, resets = 0;
};

class ControlBindingsTest : public MenuScreenFixture {
 protected:
  ControlBindingsTest() {
    movieBodies_[44] = "clip _root\nclip _root.controls_PC_mc\n";
    movieBodies_[65] = "clip _root\nclip _root.menu_mc\n";
    DefineMovies({44, 65});
    // The pad code comes first on purpose: the screen has to pass over it to find the key for the
    // first cell.
    bindings_.bound[kJump] = {kPadA, kKeyW};
  }
  Controls& Screen() { return static_cast<Controls&>(State(kMenuStateControlsPC)); }
  // Refers into the table of the class itself, so a later call shows what a capture has written.
  const Controls::BindingRow& Row(int32_t tab, int32_t row) { return Controls::Table()[tab].rows[row]; }
  void Open() {
    Show(kMenuStateOptions);
    Show(kMenuStateControlsPC);
  }
  /// Focuses the cell of the Movement tab's Jump row (row 5).
  void FocusJump(int32_t column) {
    // Entry does not focus a cell; the first press down reaches row 0, and the loop goes on to row
    // 5.
    Screen().OnButtonDown(kMenuCodeDown, 0);  // onto the first cell
    while (Screen().row < 5) Screen().OnButtonDown(kMenuCodeDown, 0);
    if (column == 1) Screen().OnButtonDown(kMenuCodeRight, 0);
  }
  /// Starts a capture with accept and lets accept go.
  void Capture() {
    // Pressing accept registers the receiver, and letting go arms it. Without the release the next
    // input would be refused.
    Screen().OnButtonDown(kMenuCodeSelect, 0);
    Screen().OnButtonReleased(kMenuCodeSelect, 0);
  }
  void CoolDown() {
    // The wait is counted in updates, not in time, so two updates of zero seconds are enough.
    Screen().Update(0.0f);
    Screen().Update(0.0f);
  }

  ScriptedBindings bindings_;
  ScopedService<UiBindingServices> bindingsInForce_{UiBindingServicesSlot(), bindings_};
  FakeUiGameServices game_;
  ScopedService<UiGameServices> gameInForce_{UiGameServicesSlot(), game_};
  NotificationDisplayManagerBase prompts_;
};

TEST_F(ControlBindingsTest, EnteringFillsTheCellsWithTheFirstTwoKeyboardAndMouseCodes) {
  bindings_.bound[kAlternate] = {kPadA, 96, kMouse4, kKeySpace};  // pad and mouse button 0 are never shown
  Open();
  EXPECT_EQ(Controls::Table()[0].rowCount, 7);
  EXPECT_EQ(Row(0, 5).action, kJump);
  EXPECT_EQ(Row(0, 5).cells[0], kKeyW);
  // An action with a single key leaves its second cell at 0, shown as "[ ]".
  EXPECT_EQ(Row(0, 5).cells[1], 0);
  EXPECT_EQ(Row(2, 2).cells[0], kMouse4);
  EXPECT_EQ(Row(2, 2).cells[1], kKeySpace);
  const std::vector<std::string> cases[] = {{"[ ]"}, {"?"}, {"?"}, {"W"}, {"Mouse 4"}};
  // Paired with the texts above by index. 12 and 130 have no entry in names and so give "?".
  const int32_t codes[] = {0, kPadA, 130, kKeyW, kMouse4};
  for (size_t i = 0; i < std::size(codes); ++i) EXPECT_EQ(Controls::CellName(codes[i]), cases[i][0]) << codes[i];
}

TEST_F(ControlBindingsTest, TheAcceptKeyIsNotCapturedAndTheNextKeyAfterItsReleaseIs) {
  Open();
  FocusJump(1);
  Screen().OnButtonDown(kMenuCodeSelect, 0);
  ASSERT_EQ(bindings_.receiver, &Screen());
  EXPECT_FALSE(Screen().ReceiveNextInput(kKeyEnter)) << "not armed before accept is let go";
  Screen().OnButtonReleased(kMenuCodeSelect, 0);
  EXPECT_TRUE(Screen().ReceiveNextInput(kKeyS));
  EXPECT_EQ(bindings_.receiver, nullptr) << "taken back from the devices";
  EXPECT_EQ(Row(0, 5).cells[1], kKeyS);
  // The new code joins the end of the list; the pad code, which no cell shows, is kept.
  EXPECT_EQ(bindings_.bound[kJump], (std::vector<uint16_t>{kPadA, kKeyW, kKeyS}));
  Screen().OnButtonDown(kMenuCodeDown, 0);
  EXPECT_EQ(Screen().row, 5) << "the menu waits two updates after a capture";
  CoolDown();
  EXPECT_FALSE(Screen().capturing);
}

TEST_F(ControlBindingsTest, EscapeKeepsTheBindingBackspaceEmptiesTheCellAndTheOtherCellsKeyIsRefused) {
  bindings_.bound[kJump] = {kKeyW, kKeyS};
  Open();
  FocusJump(0);
  Capture();
  // Escape is taken as input and ends the capture, but the cell and the list stay as they were.
  EXPECT_TRUE(Screen().ReceiveNextInput(kKeyEscape));
  EXPECT_EQ(Row(0, 5).cells[0], kKeyW);
  CoolDown();
  Capture();
  // False means the input was not used, so the same capture is still open and takes the backspace
  // below.
  EXPECT_FALSE(Screen().ReceiveNextInput(kKeyS)) << "the row's other cell";
  EXPECT_EQ(bindings_.receiver, &Screen()) << "still waiting";
  EXPECT_TRUE(Screen().ReceiveNextInput(kKeyBackspace));
  EXPECT_EQ(Row(0, 5).cells[0], 0);
  EXPECT_EQ(Controls::CellName(Row(0, 5).cells[0]), "[ ]");
  EXPECT_EQ(bindings_.bound[kJump], (std::vector<uint16_t>{kKeyS}));
}

TEST_F(ControlBindingsTest, AMouseReleaseOnACellCapturesAtOnceAndAMoveAloneIsNotAButton) {
  Open();
  // Focus positions count two cells per row after the first three positions: 3 + 2 * 5 = 13 is row
  // 5, column 0.
  Screen().OnMouseEvent(0, 3 + 2 * 5, "ButtonLabel");  // the Jump row's first cell
  Screen().OnMouseReleased(0, 3 + 2 * 5, "ButtonLabel");
  // No accept key is held in this case, so the release of the mouse arms the capture at once.
  ASSERT_TRUE(Screen().armed);
  EXPECT_FALSE(Screen().ReceiveNextInput(96)) << "the mouse only moved";
  EXPECT_EQ(bindings_.receiver, &Screen()) << "still waiting";
  EXPECT_TRUE(Screen().ReceiveNextInput(kMouse4));
  EXPECT_EQ(Row(0, 5).cells[0], kMouse4);
  // The old key W is removed and the mouse code appended, which leaves the pad code in front.
  EXPECT_EQ(bindings_.bound[kJump], (std::vector<uint16_t>{kPadA, kMouse4}));
}

// Only the other cell of the same row can refuse a key; other actions are not compared.
TEST_F(ControlBindingsTest, AKeyOfAnotherActionIsAcceptedAndBothKeepIt) {
  bindings_.bound[kAlternate] = {kKeySpace};
  Open();
  FocusJump(0);
  Capture();
  EXPECT_TRUE(Screen().ReceiveNextInput(kKeySpace));
  EXPECT_EQ(bindings_.bound[kJump], (std::vector<uint16_t>{kPadA, kKeySpace}));
  EXPECT_EQ(bindings_.bound[kAlternate], (std::vector<uint16_t>{kKeySpace}));
}

TEST_F(ControlBindingsTest, BackCancelsACaptureAndTheDefaultsRefillTheCells) {
  Open();
  FocusJump(0);
  Capture();
  Screen().OnButtonDown(kMenuCodeBack, 0);
  EXPECT_EQ(bindings_.receiver, nullptr);
  EXPECT_EQ(states_.CurrentId(), kMenuStateControlsPC) << "back only ended the capture";
  CoolDown();
  while (!Screen().FocusOnLegend()) Screen().OnButtonDown(kMenuCodeDown, 0);
  Screen().OnButtonDown(kMenuCodeSelect, 0);  // "Menu_Default"
  ASSERT_NE(prompts_.Current(), nullptr);
  EXPECT_STREQ(prompts_.Current()->text, "OptionsMenu_DefaultSettings");
  // Fetched before Clear, because the current prompt is gone afterwards.
  NotificationCallback* answer = prompts_.Current()->callback;
  prompts_.Clear(false);
  answer->Call(1, 0);
  EXPECT_EQ(bindings_.resets, 1);
  // The default list is 12, 100, 185; passing over the pad code leaves 100 and 185 for the two
  // cells.
  EXPECT_EQ(Row(2, 2).cells[0], kMouse4) << "Weapon_Alternate: mouse button 4, then Space";
  EXPECT_EQ(Row(2, 2).cells[1], kKeySpace);
}

TEST_F(ControlBindingsTest, RightFromTheLastColumnGoesToTheNextTabWithTheRowClamped) {
  Open();
  Screen().SelectTab(2);
  Screen().OnButtonDown(kMenuCodeDown, 0);
  while (Screen().row < 9) Screen().OnButtonDown(kMenuCodeDown, 0);
  // The first press moves to the second column, the next one leaves the tab. Row 9 does not exist
  // among the 7 rows of tab 0, so it is clamped to 6, at focus position 3 + 2 * 6 = 15.
  Screen().OnButtonDown(kMenuCodeRight, 0);
  Screen().OnButtonDown(kMenuCodeRight, 0);
  EXPECT_EQ(Screen().currentTab, 0) << "from Combat to Movement";
  EXPECT_EQ(Screen().row, 6);
  EXPECT_EQ(Screen().column, 0);
  EXPECT_EQ(Screen().focusPosition, 3 + 2 * 6);
  Screen().OnButtonDown(kMenuCodeLeft, 0);
  EXPECT_EQ(Screen().currentTab, 2) << "and back, wrapping";
  EXPECT_EQ(Screen().column, 1);
}

TEST_F(ControlBindingsTest, LeavingSavesTheBindingsEveryTimeAndWithdrawsAWaitingCapture) {
  Open();
  states_.PopState(false, 0.0f);
  states_.Update();
  EXPECT_EQ(bindings_.saves, 1) << "saved without a change";
  Show(kMenuStateControlsPC);
  FocusJump(0);
  // Accept is not released, so the capture is registered but not yet armed. Leaving has to
  // withdraw it even then, or the devices would keep a pointer to a screen that is no longer open.
  Screen().OnButtonDown(kMenuCodeSelect, 0);
  ASSERT_NE(bindings_.receiver, nullptr);
  states_.PopState(false, 0.0f);
  states_.Update();
  EXPECT_EQ(bindings_.receiver, nullptr);
  EXPECT_EQ(bindings_.saves, 2);
}

}  // namespace
}  // namespace zyn::test
