/*
 * Lets the host edit the match options on a local copy. OnEnter fills the rows from the session,
 * the buttons and the mouse change only those rows, and OnExit writes the differing values back.
 * Whether editing is allowed is asked anew at each step, because the start timer can lock the
 * options while the screen is open. The lobby beneath is kept running from here.
 */
#include "game/ui/menus/multiplayer/UiMenuStateMatchOptions.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "game/ui/menus/MenuInputCodes.h"
#include "game/ui/menus/PanelValues.h"
#include "game/ui/menus/UiMenuStateManagerImpl.h"
#include "game/ui/menus/multiplayer/MultiplayerPanelHelpers.h"
#include "game/ui/menus/multiplayer/MultiplayerStateIds.h"

namespace zyn {
namespace {

constexpr float kOptionPressLockSeconds = 0.3f;
// Shorter than the press lock, so that a held direction steps faster than the first press.
constexpr float kOptionRepeatLockSeconds = 0.1f;
// Must equal the number of values OnEnter appends for each row: name, value and unit.
constexpr int32_t kValuesPerRow = 3;
constexpr int32_t kLeft = -1;
constexpr int32_t kRight = 1;
constexpr const char* kItemPrefix = "item_";
constexpr const char* kOptionList = "optionList_mc";

// What the row shows as its value: the off or on text, the number, or the chosen text.
flashkit::Value ShownValue(const UiMenuStateMatchOptions::Row& row) {
  const MatchOptionDefinition& option = row.definition;
  switch (option.kind) {
    case MatchOptionDefinition::kSwitch: {
      const char* text = row.value != 0 ? option.onText : option.offText;
      return flashkit::Value(text != nullptr ? text : "");
    }
    case MatchOptionDefinition::kNumber: return PanelNumber(row.value);
    case MatchOptionDefinition::kChoice:
      // An index outside the choices gives an empty value instead of a read past the array.
      if (row.value < 0 || static_cast<uint32_t>(row.value) >= option.choiceCount) return {};
      return flashkit::Value(option.choices[row.value] != nullptr ? option.choices[row.value] : "");
  }
  return {};
}

flashkit::Value UnitText(const UiMenuStateMatchOptions::Row& row) {
  if (row.definition.kind != MatchOptionDefinition::kNumber || row.definition.unit == nullptr) return {};
  return flashkit::Value(row.definition.unit);
}

// The row of an "item_<digit>" element; -1 for another name.
int32_t ItemRow(const char* target) {
  const size_t prefix = std::strlen(kItemPrefix);
  if (target == nullptr || std::strncmp(target, kItemPrefix, prefix) != 0) return -1;
  // "item_3" gives row 3; a bare "item_" gives -1, because the character read is then the
  // terminator.
  const char digit = target[prefix];
  return digit >= '0' && digit <= '9' ? digit - '0' : -1;
}

}  // namespace

bool UiMenuStateMatchOptions::IsEditable() const {
  UiMatchSessions& sessions = GetUiMatchSessions();
  if (!sessions.IsLocalPlayerHost()) return false;
  const MatchStartTimer timer = sessions.StartTimer();
  if (!timer.set || timer.expired) return true;
  // Whole seconds are compared: with a lock time of 10, 10.9 seconds left counts as 10 and is
  // locked, while 11.0 is still editable.
  const double wholeSecondsLeft = std::max(0.0, std::floor(timer.secondsLeft));
  return wholeSecondsLeft > static_cast<double>(sessions.OptionsLockSeconds());
}

UiMenuStateBase* UiMenuStateMatchOptions::LobbyBeneath() const {
  // Null unless the lobby is the state directly below, so callers must check the result.
  if (Manager() == nullptr || Manager()->PreviousId() != kMenuStateMpLobby) return nullptr;
  return Manager()->GetState(kMenuStateMpLobby);
}

bool UiMenuStateMatchOptions::OnEnter(int32_t from, int32_t to) {
  if (!UiMenuStateGeneric::OnEnter(from, to)) return false;
  UiMatchSessions& sessions = GetUiMatchSessions();
  rows.clear();
  const uint32_t count = sessions.MatchOptionCount();
  for (uint32_t i = 0; i < count; ++i) {
    Row row;
    // A skipped option leaves no gap, so a row's index can differ from its option's index; the
    // session's values are therefore reached through optionNumber.
    if (!sessions.MatchOptionAt(i, &row.definition, &row.optionNumber)) continue;
    row.value = sessions.RootOptionValue(row.optionNumber);
    rows.push_back(row);
  }
  // The panel takes one flat list: the row count, the values per row, then the rows. Two rows make
  // 2 + 2 * 3 = 8 values.
  std::vector<flashkit::Value> items = {PanelNumber(static_cast<int32_t>(rows.size())), PanelNumber(kValuesPerRow)};
  for (const Row& row : rows) {
    items.emplace_back(row.definition.name != nullptr ? row.definition.name : "");
    items.push_back(ShownValue(row));
    items.push_back(UnitText(row));
  }
  Invoke("SetOptionItems", nullptr, items.data(), static_cast<uint32_t>(items.size()));
  GetNumNavItems();
  SetHighlight(selectedIndex, 0);
  CallPanel("SetGameMode", {PanelNumber(sessions.CurrentGameMode())});
  SendWarning();
  for (int32_t row = 0; row < static_cast<int32_t>(rows.size()); ++row) SendArrows(row);
  return true;
}

void UiMenuStateMatchOptions::SendWarning() {
  const bool editable = IsEditable();
  CallPanel("SetWarningVisible", {flashkit::Value(!editable)});
  if (editable) return;
  const char* key = GetUiMatchSessions().IsLocalPlayerHost() ? "MatchOptions_HostWarning" : "MatchOptions_ClientWarning";
  CallPanel("SetWarningTxt", {flashkit::Value(LocalText(*this, key))});
}

// Switches and choices wrap around, so they show both arrows. A number loses the arrow at its
// limit: at 5 in a range of 0 to 5 only the left one stays. When editing is locked both are sent
// as hidden.
void UiMenuStateMatchOptions::SendArrows(int32_t row) {
  if (row < 0 || row >= static_cast<int32_t>(rows.size())) return;
  bool left = false;
  bool right = false;
  if (IsEditable()) {
    const Row& shown = rows[static_cast<size_t>(row)];
    const bool number = shown.definition.kind == MatchOptionDefinition::kNumber;
    left = !number || shown.value > shown.definition.minimum;
    right = !number || shown.value < shown.definition.maximum;
  }
  CallPanel("SetArrowsVisibility", {PanelNumber(row), flashkit::Value(left), flashkit::Value(right)});
}

// Does not check the row; callers must pass one that exists.
void UiMenuStateMatchOptions::SendRowValue(int32_t row) {
  const Row& shown = rows[static_cast<size_t>(row)];
  CallPanel("SetOptionItemValue", {PanelNumber(row), ShownValue(shown), UnitText(shown)});
}

// Changes the local row and the panel, not the session, and does not ask IsEditable itself. The
// result is true only when the value really moved.
bool UiMenuStateMatchOptions::ChangeValue(int32_t row, int32_t direction) {
  if (row < 0 || row >= static_cast<int32_t>(rows.size())) return false;
  Row& changed = rows[static_cast<size_t>(row)];
  const MatchOptionDefinition& option = changed.definition;
  int32_t value = changed.value;
  switch (option.kind) {
    case MatchOptionDefinition::kSwitch: value = value != 0 ? 0 : 1; break;
    case MatchOptionDefinition::kNumber:
      // A step past the end lands on the limit: 9 with a step of 2 and a maximum of 10 gives 10.
      // The minimum must not exceed the maximum, or the clamp is undefined.
      value = std::clamp(value + direction * option.step, option.minimum, option.maximum);
      break;
    case MatchOptionDefinition::kChoice: {
      if (option.choiceCount == 0) return false;
      const int32_t count = static_cast<int32_t>(option.choiceCount);
      // The remainder of a negative number is negative in C++, hence the added count: from 0 to
      // the left among 4 choices, -1 % 4 is -1, plus 4 is 3, the last choice.
      value = ((value + direction) % count + count) % count;
      break;
    }
  }
  // A number already at its limit or a list with a single choice ends here, so StepSelected
  // neither locks input nor plays a sound.
  if (value == changed.value) return false;
  changed.value = value;
  SendRowValue(row);
  return true;
}

void UiMenuStateMatchOptions::StepSelected(int32_t direction, float lockSeconds) {
  if (IsEditable() && ChangeValue(selectedIndex, direction)) {
    LockInput(lockSeconds);
    PlayMenuSound(kMenuSoundMove);
  }
  // Sent even when nothing changed, so that arrows still on display vanish once the options have
  // locked.
  SendArrows(selectedIndex);
}

void UiMenuStateMatchOptions::OnButtonDown(int32_t code, int32_t value) {
  switch (code) {
    case kMenuCodeBack:
      if (Manager() != nullptr) Manager()->PopState(true, 0.0f);
      UiMenuStateGeneric::OnButtonDown(code, value);
      return;
    case kMenuCodeLeft: StepSelected(kLeft, kOptionPressLockSeconds); return;
    case kMenuCodeRight: StepSelected(kRight, kOptionPressLockSeconds); return;
    default: UiMenuStateGeneric::OnButtonDown(code, value); return;
  }
}

void UiMenuStateMatchOptions::OnButtonRepeat(int32_t code, int32_t value) {
  switch (code) {
    case kMenuCodeLeftRepeat: StepSelected(kLeft, kOptionRepeatLockSeconds); return;
    case kMenuCodeRightRepeat: StepSelected(kRight, kOptionRepeatLockSeconds); return;
    default: UiMenuStateGeneric::OnButtonRepeat(code, value); return;
  }
}

void UiMenuStateMatchOptions::OnMouseEvent(int32_t kind, int32_t index, const char* target) {
  if (IsButtonGrid(target)) {
    if (Manager() != nullptr) Manager()->PopState(true, 0.0f);
    return;
  }
  const int32_t row = ItemRow(target);
  if (row < 0) {
    UiMenuStateGeneric::OnMouseEvent(kind, index, target);
    return;
  }
  // The row comes from the element's name and may lie beyond the rows; ChangeValue and SendArrows
  // both check it.
  SetSelectedIndex(row);
  SetHighlight(selectedIndex, 0);
  // The press's index names the side of the row it hit: 0 the left arrow, else the right.
  if (IsEditable()) ChangeValue(selectedIndex, index == 0 ? kLeft : kRight);
  SendArrows(selectedIndex);
}

void UiMenuStateMatchOptions::OnListboxHighlight(int32_t kind, int32_t index, const char* target) {
  if (IsButtonGrid(target)) {
    CallPanel("SetLegendSelection", {PanelNumber(index)});
    return;
  }
  const int32_t row = ItemRow(target);
  const bool list = target != nullptr && std::strcmp(target, kOptionList) == 0;
  if (row < 0 && !list) {
    UiMenuStateGeneric::OnListboxHighlight(kind, index, target);
    return;
  }
  // The list reports its row in the index, a single item in its name. Only the list's event sends
  // the highlight back to the panel.
  SetSelectedIndex(list ? index : row);
  if (list) SetHighlight(selectedIndex, 0);
}

void UiMenuStateMatchOptions::Update(float seconds) {
  // The lobby's phases and timers advance through its Update, so the tick is passed on while this
  // screen lies over it.
  if (UiMenuStateBase* lobby = LobbyBeneath()) lobby->Update(seconds);
}

void UiMenuStateMatchOptions::OnSessionEvent(uint32_t event, void* /*data*/) {
  // This event can change what IsEditable answers, so the warning and every row's arrows are sent
  // again; other events are dropped.
  if (event != kSessionReadyFlagsChanged) return;
  SendWarning();
  for (int32_t row = 0; row < static_cast<int32_t>(rows.size()); ++row) SendArrows(row);
}

// The session's values win over edits not yet written back, and only rows that differ are sent to
// the panel.
void UiMenuStateMatchOptions::RefreshFromSession() {
  UiMatchSessions& sessions = GetUiMatchSessions();
  for (int32_t row = 0; row < static_cast<int32_t>(rows.size()); ++row) {
    Row& shown = rows[static_cast<size_t>(row)];
    const int32_t value = sessions.RootOptionValue(shown.optionNumber);
    if (value == shown.value) continue;
    shown.value = value;
    SendRowValue(row);
  }
}

bool UiMenuStateMatchOptions::OnExit(int32_t from, int32_t to) {
  if (!UiMenuStateGeneric::OnExit(from, to)) return false;
  UiMatchSessions& sessions = GetUiMatchSessions();
  // Edits are written only if the options are still open at this moment; after the lock they are
  // discarded with the rows. Unchanged options cause no write.
  if (IsEditable()) {
    for (const Row& row : rows)
      if (sessions.RootOptionValue(row.optionNumber) != row.value) sessions.WriteRootOptionValue(row.optionNumber, row.value);
  }
  rows.clear();
  constexpr int32_t kClosesEveryMenu = -1;
  if (to == kClosesEveryMenu) {
    // When all menus close, the lobby under this screen is given its exit from here, with its own
    // id as the state being left.
    if (UiMenuStateBase* lobby = LobbyBeneath()) lobby->OnExit(kMenuStateMpLobby, to);
  }
  return true;
}

}  // namespace zyn
