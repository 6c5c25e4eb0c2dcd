#pragma once
// A tabbed screen whose tabs hold rows of spinners and sliders (the mouse and keyboard options,
// the graphics settings): one option list per tab built from the tab's table of (option
// number, widget) rows, the selected row of the current tab, the last value of every option,
// and the navigation the two screens share. Up from the first enabled row goes to the tab bar,
// down from the last to the first enabled legend of the first two, left and right step the
// selected row (their repeats only a slider's), the mouse selects, steps and drags rows.
//
//   class Screen : public UiMenuStateOptionTabs { void StoreOption(uint32_t option) override; ... };
//   FillSpinner(option, label, texts, selected);   // every tab that shows the option
//   StepSelected(true);                            // the widget, `values`, the panel, StoreOption

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/ui/MenuItemList.h"
#include "game/ui/menus/UiMenuStateTabbedMenu.h"

namespace zyn {

class UiMenuStateOptionTabs : public UiMenuStateTabbedMenu {
 public:
  /// One tab: its title key and its rows (option number and widget kind).
  struct OptionTab {
    const char* title;
    const MenuItemDescriptor* rows;
    uint32_t count;
  };

  /// Over the screen's tab tables (kept, not copied) and `optionSlots` option numbers.
  UiMenuStateOptionTabs(int32_t id, int32_t movieNumber, const char* panelClip, const OptionTab* tabs,
                        int32_t tabCount, uint32_t optionSlots);

  int32_t GetTabCount() override { return tabCount_; }
  /// The largest of the tabs' row counts.
  int32_t GetRowCount() override;
  /// Selects row -1 and tells the panel the tab ("SetCurrentTab").
  void OnTabChanged(int32_t tab) override;
  void FocusFirstEnabledRow() override { SelectRow(optionLists_[currentTab].FirstEnabledIndex()); }
  void FocusLastEnabledRow() override { SelectRow(optionLists_[currentTab].LastEnabledIndex()); }
  void ClearRowFocus() override { SelectRow(-1); }
  /// Tab clicks as the tabbed base; "IncreaseOption", "DecreaseOption" and "MenuItem" (up)
  /// step an enabled row, "SliderRail" moves an enabled slider to where the panel says, and
  /// "ButtonGrid" activates an enabled legend (OnAccept).
  void OnMouseEvent(int32_t kind, int32_t index, const char* target) override;
  /// The tabbed base's roll-over; a row's roll-over selects it when it is enabled.
  void OnListboxHighlight(int32_t kind, int32_t index, const char* target) override;

  /// The selected row of the current tab (-1 none).
  int32_t currentRow = -1;
  /// Per option number: a spinner's index or a slider's value.
  std::vector<float> values;

  const MenuItemList& OptionList(int32_t tab) const { return optionLists_[tab]; }

 protected:
  /// Takes the value of `values` into the screen's store (the profile, the editor).
  virtual void StoreOption(uint32_t option) = 0;

  /// "CreateTabs"(count), then "SetTabContent"(title, tab, row count, the rows' widget kinds)
  /// for every tab; no row counts as filled yet.
  void SendTabContents(const std::vector<std::string>& titles);
  /// Up, down, left and right of a press or a repeat; true when the code was one of them.
  /// Presses lock input 0.3 s, repeats 0.1 s, left and right repeats 0.025 s.
  bool HandleRowButton(int32_t code, bool repeat);
  void SelectRow(int32_t row);
  /// Steps the selected row's widget up or down and takes its value.
  void StepSelected(bool up);
  /// Sets the option's widgets in every tab to the value (a slider's, a spinner's index) and
  /// takes it, as a step would.
  void SetOptionValue(uint32_t option, float value);
  /// The option's spinner in every tab that shows it: its texts, "FillSpinnerOptionData".
  void FillSpinner(uint32_t option, const std::string& label, const std::vector<std::string>& texts, int32_t selected);
  /// The option's slider in every tab that shows it, "FillSliderOptionData".
  void FillSlider(uint32_t option, const std::string& label, float minimum, float maximum, float value, float step,
                  bool snap);
  /// The option's widgets enabled or not; a disabled selected row moves to the first enabled
  /// one; "EnableOption" for every tab that shows it.
  void EnableOption(uint32_t option, bool on);
  bool RowEnabled(int32_t row) const;
  /// The option of a row of the current tab (0 outside it).
  uint32_t OptionAt(int32_t row) const;
  bool IsSliderRow(int32_t row) const;
  /// The panel text of a key ("$" keys too); the key itself without a manager.
  std::string Localize(const char* key) const;

 private:
  void MoveUp();
  void MoveDown();
  int32_t NearestEnabledRow(int32_t row, int32_t step) const;
  /// The widget's value of the row into `values`, the panel told, StoreOption.
  void TakeWidgetValue(int32_t tab, int32_t row);
  void SetSliderFromRail(int32_t row);
  /// Focus positions of the rows start after the tabs.
  int32_t RowFocus(int32_t row) const { return tabCount_ + row; }
  /// The manager counts a row once per showing of the tabs, however often it is refilled.
  void CountRowFilled(int32_t tab, int32_t row);

  const OptionTab* tabs_;
  int32_t tabCount_;
  std::unique_ptr<MenuItemList[]> optionLists_;
  /// Per tab and row (the largest row count apart): filled since the tabs were sent.
  std::vector<uint8_t> rowFilled_;
};

}  // namespace zyn
