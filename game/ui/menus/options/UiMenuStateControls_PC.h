#pragma once
// The key-binding screen: the bindable actions on three tabs (movement, actions, combat),
// two key cells per action, filled from the remap device's keyboard and mouse codes. Accept
// on a cell (or a mouse release on it) waits for the next key or button from the raw devices;
// Backspace empties the cell, Escape keeps it, the code of the row's other cell is refused.
// Every change goes straight into the remap device; leaving saves the "Controls" settings.
//
//   focus: 0-2 the tabs, 3 + 2 x row + column the cells, 23 "Menu_Default", 24 "Menu_CloseLabel"
//   capture: idle -> capturing, not armed -> armed -> (a code, or back) -> 2 updates -> idle

#include <cstdint>
#include <string>

#include "engine/core/callbacks/Callback.h"
#include "game/ui/menus/UiMenuStateTabbedMenu.h"
#include "game/ui/menus/options/UiBindingServices.h"

namespace zyn {

class UiMenuStateControls_PC final : public UiMenuStateTabbedMenu, public UiNextInputReceiver {
 public:
  static constexpr int32_t kTabCount = 3;
  static constexpr int32_t kMaxRows = 10;
  static constexpr int32_t kColumnCount = 2;
  static constexpr int32_t kFirstCellFocus = 3;
  static constexpr int32_t kDefaultsLegend = 0;
  static constexpr int32_t kCloseLegend = 1;
  /// Updates after a capture before the menu takes input again.
  static constexpr int32_t kCoolDownUpdates = 2;
  /// The longest key name sent to the panel.
  static constexpr size_t kMaxNameLength = 63;

  /// One action's row: its label, its remap action and the two codes shown.
  struct BindingRow {
    std::string label;
    int32_t action = -1;
    int32_t cells[kColumnCount] = {0, 0};
  };
  struct BindingTab {
    std::string title;
    BindingRow rows[kMaxRows];
    int32_t rowCount = 0;
  };

  UiMenuStateControls_PC(int32_t id, int32_t movieNumber, const char* panelClip);
  /// Withdraws the receiver when it is still installed.
  ~UiMenuStateControls_PC() override;

  void OnAccept(int32_t value) override;
  bool OnEnter(int32_t from, int32_t to) override;
  void OnButtonDown(int32_t code, int32_t value) override;
  void OnButtonReleased(int32_t code, int32_t value) override;
  void OnButtonRepeat(int32_t code, int32_t value) override;
  void Update(float seconds) override;
  bool OnExit(int32_t from, int32_t to) override;
  void OnMouseEvent(int32_t kind, int32_t index, const char* target) override;
  void OnListboxHighlight(int32_t kind, int32_t index, const char* target) override;
  void OnMouseReleased(int32_t kind, int32_t index, const char* target) override;
  void SetHighlightedTab(int32_t tab) override;
  int32_t GetTabCount() override { return kTabCount; }
  int32_t GetRowCount() override { return kMaxRows * kColumnCount; }
  int32_t GetLegendCount() override { return 2; }
  void OnTabChanged(int32_t tab) override;
  void FocusFirstEnabledRow() override { FocusCell(0, 0); }
  void FocusLastEnabledRow() override { FocusCell(rowCount - 1, kColumnCount - 1); }
  void ClearRowFocus() override;
  bool IsLegendEnabled(int32_t) override { return true; }

  /// The next key or button of the raw devices while a capture waits (see the source).
  bool ReceiveNextInput(int32_t code) override;
  /// The answer of the defaults prompt (non-zero: the defaults).
  void OnDefaultsAnswer(int answer, int user);

  /// The bindings table every instance shares.
  static BindingTab* Table();
  /// The name a cell shows for a code: "[ ]" none, "?" a pad code or a code without a name.
  static std::string CellName(int32_t code);

  int32_t rowCount = 0;
  int32_t row = -1;
  int32_t column = -1;
  bool capturing = false;
  bool armed = true;
  bool mousePressPending = false;
  int32_t coolDown = 0;

 private:
  void RebuildTable();
  /// Cells from the remap device: the first two bound codes above 96 of each action.
  void FillShownCodes();
  void SendTab();
  /// Moves the cell focus, changing tabs past the first and last column (see the source).
  void MoveCellFocus(int32_t newRow, int32_t newColumn);
  void FocusCell(int32_t newRow, int32_t newColumn);
  void MoveUp();
  void MoveDown();
  void StartCapture();
  /// The receiver taken back from both devices and the cool-down started.
  void EndCapture();
  void ShowCell();
  void Back();
  /// Focus n as a cell: its row and column, when it is one.
  bool CellOfFocus(int32_t focus, int32_t* cellRow, int32_t* cellColumn) const;
  BindingRow& FocusedRow() { return Table()[currentTab].rows[row]; }

  Callback2P<UiMenuStateControls_PC, void, int, int> defaultsAnswer_;
  bool receiverInstalled_ = false;
};

}  // namespace zyn
