/*
 * Keeps each option in step between the widgets in the tabs' item lists, the values array indexed
 * by option id and the rows of the panel. A change by key, mouse or code moves the widgets first
 * and then passes through TakeWidgetValue, which updates values and the panel and ends in the
 * derived screen's StoreOption. Fills set the same three places but do not store. An option may
 * stand on several tabs, so work by option id goes over all of them. The focus moves between the
 * tab bar, the rows and the legends, and a currentRow of -1 means that no row is selected.
 */
#include "game/ui/menus/options/UiMenuStateOptionTabs.h"

#include <algorithm>
#include <iterator>

#include "game/ui/menus/MenuInputCodes.h"
#include "game/ui/menus/MenuStateHost.h"
#include "game/ui/menus/PanelValues.h"
#include "game/ui/menus/UiMenuStateManagerImpl.h"

namespace zyn {
namespace {

// Seconds of input lock after a button: 0.3 for a press, 0.1 for a held up or down and 0.025 for a
// held left or right, which leaves room for at most 40 slider steps a second.
constexpr float kRowPressLock = 0.3f;
constexpr float kRowRepeatLock = 0.1f;
constexpr float kRowSideRepeatLock = 0.025f;
constexpr int32_t kFirstOfferedLegend = 0;
constexpr int32_t kSecondOfferedLegend = 1;

}  // namespace

// The tab table is kept by pointer, so it and its rows have to outlive the screen. rowFilled_ is
// sized through GetRowCount, which reads tabs_ and tabCount_, so those two must be declared before
// it.
UiMenuStateOptionTabs::UiMenuStateOptionTabs(int32_t id, int32_t movieNumber, const char* panelClip,
                                             const OptionTab* tabs, int32_t tabCount, uint32_t optionSlots)
    : UiMenuStateTabbedMenu(id, movieNumber, panelClip),
      values(optionSlots, 0.0f),
      tabs_(tabs),
      tabCount_(tabCount),
      optionLists_(std::make_unique<MenuItemList[]>(static_cast<size_t>(tabCount))),
      rowFilled_(static_cast<size_t>(tabCount) * static_cast<size_t>(UiMenuStateOptionTabs::GetRowCount()), 0) {
  for (int32_t tab = 0; tab < tabCount; ++tab) optionLists_[tab].Build(tabs[tab].rows, tabs[tab].count);
}

void UiMenuStateOptionTabs::CountRowFilled(int32_t tab, int32_t row) {
  // The same qualified call as in the constructor, so an override of GetRowCount cannot change the
  // stride the marks were laid out with. With a longest tab of 14 rows, row 3 of tab 1 is mark 1 *
  // 14 + 3 = 17.
  const size_t stride = static_cast<size_t>(UiMenuStateOptionTabs::GetRowCount());
  uint8_t& filled = rowFilled_[static_cast<size_t>(tab) * stride + static_cast<size_t>(row)];
  if (filled != 0) return;  // a refill after a dependent change is the same row
  filled = 1;
  if (Manager() != nullptr) Manager()->CountOptionRowFilled();
}

// The longest tab decides, so tabs of 9 and 14 rows give 14. A row of a single tab has to be
// checked against that tab's own count.
int32_t UiMenuStateOptionTabs::GetRowCount() {
  uint32_t most = 0;
  for (int32_t tab = 0; tab < tabCount_; ++tab) most = std::max(most, tabs_[tab].count);
  return static_cast<int32_t>(most);
}

std::string UiMenuStateOptionTabs::Localize(const char* key) const {
  return Manager() != nullptr ? Manager()->Host().LocalizeString(key) : key;
}

// A row outside the tab gives 0, which cannot be told from a row whose id is 0, so callers check
// the row beforehand.
uint32_t UiMenuStateOptionTabs::OptionAt(int32_t row) const {
  return row >= 0 && row < static_cast<int32_t>(tabs_[currentTab].count) ? tabs_[currentTab].rows[row].id : 0;
}

bool UiMenuStateOptionTabs::RowEnabled(int32_t row) const {
  const MenuItem* item = optionLists_[currentTab].GetItem(row);
  return item != nullptr && item->IsEnabled();
}

bool UiMenuStateOptionTabs::IsSliderRow(int32_t row) const {
  return row >= 0 && row < static_cast<int32_t>(tabs_[currentTab].count) && tabs_[currentTab].rows[row].kind == kMenuItemSlider;
}

// titles needs one entry for each tab.
void UiMenuStateOptionTabs::SendTabContents(const std::vector<std::string>& titles) {
  // The tabs are built anew, so the first fill of each row counts again.
  std::fill(rowFilled_.begin(), rowFilled_.end(), 0);
  CallPanel("CreateTabs", {PanelNumber(tabCount_)});
  for (int32_t tab = 0; tab < tabCount_; ++tab) {
    const OptionTab& t = tabs_[tab];
    // The panel gets the title, the tab, the row count and then one kind for each row, so a tab of
    // 14 rows sends 17 arguments.
    std::vector<flashkit::Value> args = {flashkit::Value(titles[static_cast<size_t>(tab)].c_str()), PanelNumber(tab),
                                         PanelNumber(static_cast<int32_t>(t.count))};
    for (uint32_t row = 0; row < t.count; ++row) args.push_back(PanelNumber(static_cast<int32_t>(t.rows[row].kind)));
    Invoke("SetTabContent", nullptr, args.data(), static_cast<uint32_t>(args.size()));
  }
}

void UiMenuStateOptionTabs::OnTabChanged(int32_t tab) {
  // A row number from the old tab would mean a different option on the new one, so the selection
  // is dropped.
  SelectRow(-1);
  CallPanel("SetCurrentTab", {PanelNumber(tab)});
}

// Row -1 clears the selection: it passes the check against the count and reaches the panel but
// leaves focusPosition as it was, for the caller to place. A row past the end changes no row,
// though a focused legend is still cleared.
void UiMenuStateOptionTabs::SelectRow(int32_t row) {
  if (FocusOnLegend()) ClearLegendSelection();
  if (row >= static_cast<int32_t>(tabs_[currentTab].count)) return;
  currentRow = row;
  CallPanel("SetSelectedOption", {PanelNumber(row)});
  if (row >= 0) focusPosition = RowFocus(row);
}

// Searches from the neighbour of row and passes over disabled rows: from row 2 with step 1 and
// rows 3 and 4 disabled, the answer is 5. When there is none it returns -1 and the callers stay
// where they are. step must be 1 or -1.
int32_t UiMenuStateOptionTabs::NearestEnabledRow(int32_t row, int32_t step) const {
  for (int32_t r = row + step; r >= 0 && r < static_cast<int32_t>(tabs_[currentTab].count); r += step)
    if (RowEnabled(r)) return r;
  return -1;
}

// Returns true for each direction code, even when the focus does not let it move anything, so that
// the caller does not handle the code a second time.
bool UiMenuStateOptionTabs::HandleRowButton(int32_t code, bool repeat) {
  switch (code) {
    case kMenuCodeUp:
    case kMenuCodeUpRepeat: MoveUp(); break;
    case kMenuCodeDown:
    case kMenuCodeDownRepeat: MoveDown(); break;
    case kMenuCodeLeft:
    case kMenuCodeRight:
    case kMenuCodeLeftRepeat:
    case kMenuCodeRightRepeat: {
      const bool onRow = !FocusOnTab() && !FocusOnLegend();
      // Held, only a slider keeps moving.
      if (onRow && (!repeat || IsSliderRow(currentRow)))
        StepSelected(code == kMenuCodeRight || code == kMenuCodeRightRepeat);
      LockInput(repeat ? kRowSideRepeatLock : kRowPressLock);
      return true;
    }
    default: return false;
  }
  LockInput(repeat ? kRowRepeatLock : kRowPressLock);
  return true;
}

void UiMenuStateOptionTabs::MoveUp() {
  if (FocusOnTab()) return;
  if (FocusOnLegend()) {
    FocusLastEnabledRow();
    ClearLegendSelection();
    return;
  }
  // The tab bar comes right above the first enabled row, even if disabled rows lie between. The
  // row is cleared first, as SelectRow(-1) does not move the focus itself.
  if (currentRow == optionLists_[currentTab].FirstEnabledIndex()) {
    SelectRow(-1);
    SelectTab(currentTab);
    return;
  }
  if (const int32_t row = NearestEnabledRow(currentRow, -1); row >= 0) SelectRow(row);
}

void UiMenuStateOptionTabs::MoveDown() {
  if (FocusOnLegend()) return;
  if (FocusOnTab()) {
    FocusFirstEnabledRow();
    return;
  }
  if (currentRow == optionLists_[currentTab].LastEnabledIndex()) {
    // The legends come below the last enabled row. Legend 1 is taken without a check, so a screen
    // that can disable legend 0 has to keep legend 1 usable.
    SelectLegend(IsLegendEnabled(kFirstOfferedLegend) ? kFirstOfferedLegend : kSecondOfferedLegend);
    return;
  }
  if (const int32_t row = NearestEnabledRow(currentRow, 1); row >= 0) SelectRow(row);
}

// Steps the option's widget on each tab that has it but reads the result from the current tab
// alone. This works because the fills give all copies the same range and value.
void UiMenuStateOptionTabs::StepSelected(bool up) {
  if (!RowEnabled(currentRow)) return;
  const uint32_t option = OptionAt(currentRow);
  for (int32_t tab = 0; tab < tabCount_; ++tab) {
    const int32_t row = optionLists_[tab].IndexOfId(option);
    if (MenuItem* item = optionLists_[tab].GetItem(row)) item->Step(up);
  }
  TakeWidgetValue(currentTab, currentRow);
}

// Sets an option by id from code, on whichever tabs it stands, and reports it through StoreOption
// like a change by the player. An option on no tab is not stored.
void UiMenuStateOptionTabs::SetOptionValue(uint32_t option, float value) {
  int32_t sourceTab = -1;
  int32_t sourceRow = -1;
  for (int32_t tab = 0; tab < tabCount_; ++tab) {
    const int32_t row = optionLists_[tab].IndexOfId(option);
    MenuItem* item = optionLists_[tab].GetItem(row);
    if (item == nullptr) continue;
    if (tabs_[tab].rows[row].kind == kMenuItemSlider) {
      static_cast<MenuItemSlider*>(item)->SetValue(value);
    } else {
      auto* spinner = static_cast<MenuItemSpinner*>(item);
      // The count stays as it is and only the selected index changes; the value loses its
      // fraction, so 1.0 selects entry 1.
      spinner->SetRange(spinner->Count(), static_cast<int32_t>(value));
    }
    sourceTab = tab;
    sourceRow = row;
  }
  if (sourceTab >= 0) TakeWidgetValue(sourceTab, sourceRow);
}

// Spreads one widget's value to values and to the panel's rows. The kind of the source row decides
// the call for all tabs, so an option must have the same kind wherever it stands.
void UiMenuStateOptionTabs::TakeWidgetValue(int32_t sourceTab, int32_t sourceRow) {
  const MenuItemDescriptor& descriptor = tabs_[sourceTab].rows[sourceRow];
  const MenuItem* source = optionLists_[sourceTab].GetItem(sourceRow);
  const bool slider = descriptor.kind == kMenuItemSlider;
  const float value = slider ? static_cast<const MenuItemSlider*>(source)->Value()
                             : static_cast<float>(static_cast<const MenuItemSpinner*>(source)->Value());
  if (descriptor.id < values.size()) values[descriptor.id] = value;
  for (int32_t tab = 0; tab < tabCount_; ++tab) {
    const int32_t row = optionLists_[tab].IndexOfId(descriptor.id);
    if (row < 0) continue;
    if (slider) CallPanel("SetSliderValue", {PanelNumber(tab), PanelNumber(row), flashkit::Value(static_cast<double>(value))});
    else CallPanel("SetSpinnerEntry", {PanelNumber(tab), PanelNumber(row), PanelNumber(static_cast<int32_t>(value))});
  }
  // Comes last, because a derived StoreOption may read the new value from values.
  StoreOption(descriptor.id);
}

// Does not call StoreOption: a fill shows what the owner already holds, and storing it would
// report it as an edit.
void UiMenuStateOptionTabs::FillSpinner(uint32_t option, const std::string& label, const std::vector<std::string>& texts,
                                        int32_t selected) {
  if (option < values.size()) values[option] = static_cast<float>(selected);
  const int32_t count = static_cast<int32_t>(texts.size());
  for (int32_t tab = 0; tab < tabCount_; ++tab) {
    const int32_t row = optionLists_[tab].IndexOfId(option);
    if (row < 0) continue;
    optionLists_[tab].SetSpinnerRange(option, 0, count, selected);
    CountRowFilled(tab, row);
    std::vector<flashkit::Value> args = {PanelNumber(tab), PanelNumber(row), flashkit::Value(label.c_str()),
                                         PanelNumber(count), PanelNumber(selected)};
    // The texts follow five fixed arguments, so an on/off row sends seven.
    for (const std::string& text : texts) args.push_back(flashkit::Value(text.c_str()));
    Invoke("FillSpinnerOptionData", nullptr, args.data(), static_cast<uint32_t>(args.size()));
  }
}

void UiMenuStateOptionTabs::FillSlider(uint32_t option, const std::string& label, float minimum, float maximum,
                                       float value, float step, bool snap) {
  for (int32_t tab = 0; tab < tabCount_; ++tab) {
    const int32_t row = optionLists_[tab].IndexOfId(option);
    if (row < 0) continue;
    optionLists_[tab].SetSliderRange(option, 0, minimum, maximum, value, step, snap);
    CountRowFilled(tab, row);
    // Read back from the widget once its range is set, so that values and the panel show exactly
    // what the slider holds.
    const float shown = static_cast<const MenuItemSlider*>(optionLists_[tab].GetItem(row))->Value();
    if (option < values.size()) values[option] = shown;
    const flashkit::Value args[] = {PanelNumber(tab),
                                    PanelNumber(row),
                                    flashkit::Value(label.c_str()),
                                    flashkit::Value(static_cast<double>(minimum)),
                                    flashkit::Value(static_cast<double>(maximum)),
                                    flashkit::Value(static_cast<double>(shown))};
    Invoke("FillSliderOptionData", nullptr, args, static_cast<uint32_t>(std::size(args)));
  }
}

void UiMenuStateOptionTabs::EnableOption(uint32_t option, bool on) {
  for (int32_t tab = 0; tab < tabCount_; ++tab) {
    const int32_t row = optionLists_[tab].IndexOfId(option);
    if (row < 0) continue;
    // Disabled before the focus is moved, otherwise the search for the first enabled row could
    // land on this same row. A copy on another tab leaves the focus alone.
    optionLists_[tab].SetItemEnabled(option, on);
    if (!on && tab == currentTab && row == currentRow) FocusFirstEnabledRow();
    CallPanel("EnableOption", {PanelNumber(tab), PanelNumber(row), flashkit::Value(on)});
  }
}

// The row must be a slider, since the cast below does not check it; OnMouseEvent tests IsSliderRow
// first.
void UiMenuStateOptionTabs::SetSliderFromRail(int32_t row) {
  const flashkit::Value answer = CallPanel("GetSliderDesiredValue", {PanelNumber(currentTab), PanelNumber(row)});
  const auto* slider = static_cast<const MenuItemSlider*>(optionLists_[currentTab].GetItem(row));
  // The panel's answer is held within the slider's range: with 0 to 1, an answer of 1.2 sets 1.
  // SetOptionValue then moves the copies on other tabs too.
  SetOptionValue(OptionAt(row), std::clamp(static_cast<float>(answer.GetNumber()), slider->Minimum(), slider->Maximum()));
}

void UiMenuStateOptionTabs::OnMouseEvent(int32_t kind, int32_t index, const char* target) {
  UiMenuStateTabbedMenu::OnMouseEvent(kind, index, target);
  if (IsPanelTarget(target, "ButtonGrid")) {
    if (!IsLegendEnabled(index)) return;
    // OnAccept may work out the legend from focusPosition, as the graphics screen does, so the
    // pressed legend needs the focus before the call.
    if (focusPosition != firstLegendPosition + index) SelectLegend(index);
    OnAccept(0);
    return;
  }
  if (!RowEnabled(index)) return;
  // A press on the row itself counts as its increase arrow.
  const bool increase = IsPanelTarget(target, "IncreaseOption") || IsPanelTarget(target, "MenuItem");
  if (increase || IsPanelTarget(target, "DecreaseOption")) {
    // StepSelected works on currentRow, so the pressed row has to be selected first.
    SelectRow(index);
    StepSelected(increase);
  } else if (IsPanelTarget(target, "SliderRail") && IsSliderRow(index)) {
    SelectRow(index);
    SetSliderFromRail(index);
  }
}

void UiMenuStateOptionTabs::OnListboxHighlight(int32_t kind, int32_t index, const char* target) {
  UiMenuStateTabbedMenu::OnListboxHighlight(kind, index, target);
  const bool row = IsPanelTarget(target, "MenuItem") || IsPanelTarget(target, "IncreaseOption") ||
                   IsPanelTarget(target, "DecreaseOption");
  // Pointing at a disabled row leaves the selection where it was.
  if (row && RowEnabled(index)) SelectRow(index);
}

}  // namespace zyn
