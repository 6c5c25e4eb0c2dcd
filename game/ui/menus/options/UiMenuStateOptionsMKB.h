#pragma once
// The mouse and keyboard options: game play, mouse and keyboard, and gamepad settings of the
// profile on three tabs of spinner and slider rows. Every change is written to the profile
// at once and leaving asks for a profile save; only the language waits, chosen here and
// switched after the warning "OptionsMenu_LanguagesWarning" when the screen is left. On the
// gamepad tab a legend shows a picture of the pad's layout.
//
//   focus: 0-2 the tabs, 3 + row an option row, then the legends (gamepad layout, close)
//   options: 28-50, the profile's option numbers (PlayerProfile::GetOption / SetOption)

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/callbacks/Callback.h"
#include "game/ui/MenuItemList.h"
#include "game/ui/menus/UiMenuStateTabbedMenu.h"

namespace zyn {

class UiMenuStateOptionsMKB final : public UiMenuStateTabbedMenu {
 public:
  static constexpr int32_t kTabCount = 3;
  static constexpr uint32_t kFirstOption = 28;
  static constexpr uint32_t kOptionSlots = 51;
  static constexpr int32_t kLayoutLegend = 0;
  static constexpr int32_t kCloseLegend = 1;
  static constexpr int32_t kGamepadTab = 2;
  /// One entry of the language list: the spinner index and the language number.
  using LanguageEntry = std::pair<int32_t, int32_t>;

  UiMenuStateOptionsMKB(int32_t id, int32_t movieNumber, const char* panelClip);

  void OnAccept(int32_t value) override;
  bool OnEnter(int32_t from, int32_t to) override;
  void OnButtonDown(int32_t code, int32_t value) override;
  void OnButtonRepeat(int32_t code, int32_t value) override;
  bool OnExit(int32_t from, int32_t to) override;
  void OnMouseEvent(int32_t kind, int32_t index, const char* target) override;
  void OnListboxHighlight(int32_t kind, int32_t index, const char* target) override;
  int32_t GetTabCount() override { return kTabCount; }
  int32_t GetRowCount() override;
  int32_t GetLegendCount() override { return 2; }
  void OnTabChanged(int32_t tab) override;
  void FocusFirstEnabledRow() override;
  void FocusLastEnabledRow() override;
  void ClearRowFocus() override { SelectRow(-1); }
  bool IsLegendEnabled(int32_t legend) override { return legend == kCloseLegend || currentTab == kGamepadTab; }

  /// The answer of the language warning (non-zero: switch).
  void OnWarningAnswer(int answer, int user);

  /// The row of the current tab that is selected (-1 none).
  int32_t currentRow = -1;
  /// Per option number: a spinner index or a slider value.
  float values[kOptionSlots] = {};
  std::vector<LanguageEntry> languageList;
  bool voiceMode = false;
  bool languageChanged = false;
  int32_t pendingLanguage = -1;
  int32_t warningTarget = -1;
  bool layoutShown = false;

  /// The option list of a tab (for the tests and the mouse).
  const MenuItemList& OptionList(int32_t tab) const { return optionLists_[tab]; }

 private:
  void BuildLanguageList();
  void SendTabContents();
  /// Every option's value from the profile into `values`, its widget and the panel.
  void FillOptions();
  void FillOption(uint32_t option);
  void SelectRow(int32_t row);
  /// The nearest enabled row from `row` in `step` direction; -1 for none.
  int32_t NearestEnabledRow(int32_t row, int32_t step) const;
  void MoveUp();
  void MoveDown();
  /// Steps the selected row's option and stores it.
  void StepSelected(bool up);
  void SetSliderFromRail(int32_t row);
  /// The widget's value into `values`, the panel told and the option stored.
  void TakeWidgetValue(int32_t row);
  void StoreOption(uint32_t option);
  void EnableOption(uint32_t option, bool on);
  void Back();
  void ShowLayout(bool shown);
  bool RowEnabled(int32_t row) const;
  uint32_t OptionAt(int32_t row) const;

  MenuItemList optionLists_[kTabCount];
  Callback2P<UiMenuStateOptionsMKB, void, int, int> warningAnswer_;
};

}  // namespace zyn
