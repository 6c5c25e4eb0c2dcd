/*
 * Shows the key bindings as tabs of rows with two cells each and lets the player replace a cell's
 * key or mouse button. The static tables give the rows, RebuildTable localizes them,
 * FillShownCodes reads the bound codes and SendTab hands the current tab to the panel. A capture
 * runs from StartCapture through ReceiveNextInput to EndCapture, and Update ends it a few updates
 * later; until then the menu handlers ignore input. row, column and focusPosition describe the
 * same focus and have to move together. Changes reach the binding services at once but are written
 * to the settings on exit.
 */
#include "game/ui/menus/options/UiMenuStateControls_PC.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "engine/core/log/Log.h"
#include "engine/core/notify/NotificationDisplayManagerBase.h"
#include "engine/file/LocalizedText.h"
#include "game/player/records/PlayerList.h"
#include "game/ui/menus/MenuInputCodes.h"
#include "game/ui/menus/MenuStateHost.h"
#include "game/ui/menus/MenuStateTable.h"
#include "game/ui/menus/PanelValues.h"
#include "game/ui/menus/UiMenuStateManagerImpl.h"

namespace zyn {
namespace {

struct ActionRowSource {
  const char* label;
  int32_t action;
};
struct ActionTabSource {
  const char* title;
  const ActionRowSource* rows;
  int32_t count;
};
constexpr ActionRowSource kMovementRows[] = {
    {"ButtonAction_Move_Forward", 19}, {"ButtonAction_Move_Back", 18}, {"ButtonAction_Move_Left", 17},
    {"ButtonAction_Move_Right", 16},   {"ButtonAction_Walk", 20},      {"ButtonAction_Jump", 3},
    {"ButtonAction_Roll", 2}};
constexpr ActionRowSource kActionRows[] = {
    {"ButtonAction_Interact", 1},     {"ButtonAction_Melee", 0},        {"ButtonAction_Instinct", 6},
    {"ButtonAction_ShoulderSwap", 8}, {"ButtonAction_Weapon_Zoom", 9},  {"ButtonAction_Map", 11},
    {"ButtonAction_TextChat", 24},    {"ButtonAction_TextChatTeam", 25}, {"ButtonAction_VoicechatSpeak", 26}};
// The longest tab. Its ten rows of two cells fill focus positions 3 to 22, directly below the
// Defaults legend at 23, so an eleventh row would collide with the legends.
constexpr ActionRowSource kCombatRows[] = {
    {"ButtonAction_Weapon_Primary", 5},   {"ButtonAction_Weapon_Aim", 4},      {"ButtonAction_Weapon_Alternate", 7},
    {"ButtonAction_Reload", 23},          {"ButtonAction_Weapon_Next", 21},    {"ButtonAction_Weapon_Prev", 22},
    {"ButtonAction_Weapon_Bow", 12},      {"ButtonAction_Weapon_Pistol", 13},  {"ButtonAction_Weapon_Shotgun", 14},
    {"ButtonAction_Weapon_SMG", 15}};
constexpr ActionTabSource kBindingTabs[UiMenuStateControls_PC::kTabCount] = {
    {"OptionsTab_Movement", kMovementRows, static_cast<int32_t>(std::size(kMovementRows))},
    {"OptionsTab_Actions", kActionRows, static_cast<int32_t>(std::size(kActionRows))},
    {"OptionsTab_Combat", kCombatRows, static_cast<int32_t>(std::size(kCombatRows))},
};
// The pad glyphs of actions 0-7; every other action shows "none".
constexpr const char* kPadGlyphs[] = {"Y", "X", "B", "A", "LT", "RT", "LB", "RB"};
constexpr const char* kNoGlyph = "none";

// Codes: none, the other devices below the mouse, the mouse below the keyboard.
constexpr int32_t kNoCode = 0;
constexpr int32_t kFirstMouseCode = 96;
constexpr int32_t kFirstKeyCode = 128;
constexpr int32_t kEscapeCode = 129;
constexpr int32_t kBackspaceCode = 142;
constexpr int32_t kLeftSystemKeyCode = 347;
constexpr int32_t kRightSystemKeyCode = 348;
constexpr const char* kEmptyCellName = "[ ]";
constexpr const char* kUnnamedCode = "?";
constexpr const char* kCapturingLabel = "...";

// Focus positions form one number line: tabs first, then the cells row by row, then these two
// legends.
constexpr int32_t kDefaultsFocus = 23;
constexpr int32_t kCloseFocus = 24;
// The second cell of the first row. Up from this position or a lower one goes to the tab bar.
constexpr int32_t kLastFirstRowFocus = 4;
constexpr float kBindingPressLock = 0.3f;
constexpr float kBindingRepeatLock = 0.1f;
constexpr float kBindingBackDelay = 0.5f;
constexpr int32_t kDefaultsPromptUser = 0;
constexpr int32_t kDefaultsPromptStyle = 1;
constexpr const char* kDefaultsPromptKey = "OptionsMenu_DefaultSettings";

const char* PadGlyph(int32_t action) {
  // Action 5 gives "RT", while action 19 lies past the table and gives "none".
  return action >= 0 && action < static_cast<int32_t>(std::size(kPadGlyphs)) ? kPadGlyphs[action] : kNoGlyph;
}

}  // namespace

// One static table serves all instances of the screen, so its contents outlast any one of them.
UiMenuStateControls_PC::BindingTab* UiMenuStateControls_PC::Table() {
  static BindingTab table[kTabCount];
  return table;
}

std::string UiMenuStateControls_PC::CellName(int32_t code) {
  if (code == kNoCode) return kEmptyCellName;
  // Only mouse and keyboard codes have names to ask for. A code from 1 to 95 is shown as "?", as
  // is a code whose name is null or empty.
  if (code < kFirstMouseCode) return kUnnamedCode;
  const char* name = GetUiBindingServices().CodeName(code);
  if (name == nullptr || name[0] == '\0') return kUnnamedCode;
  return std::string(name).substr(0, kMaxNameLength);
}

UiMenuStateControls_PC::UiMenuStateControls_PC(int32_t id, int32_t movieNumber, const char* panelClip)
    : UiMenuStateTabbedMenu(id, movieNumber, panelClip),
      defaultsAnswer_(this, &UiMenuStateControls_PC::OnDefaultsAnswer) {
  legendCaptions = {"Menu_Default", "Menu_CloseLabel"};
  focusPosition = kFirstCellFocus;
  lastTabPosition = kTabCount - 1;
  firstLegendPosition = kDefaultsFocus;
  lastLegendPosition = kCloseFocus;
}

UiMenuStateControls_PC::~UiMenuStateControls_PC() {
  // The input devices hold a plain pointer to this object, which must not remain installed once
  // the object is gone.
  if (receiverInstalled_) GetUiBindingServices().SetNextInputReceiver(nullptr);
}

bool UiMenuStateControls_PC::OnEnter(int32_t from, int32_t to) {
  if (!UiMenuStateTabbedMenu::OnEnter(from, to)) return false;
  SetMenuHudHidden(GetPlayerList().GetLocalPlayer(0), true);
  BuildNavGrid();
  SetupTabLayout(focusPosition);
  rowCount = Table()[currentTab].rowCount;
  row = 0;
  column = 0;
  RebuildTable();
  FillShownCodes();
  // Read again because RebuildTable has just set the counts.
  rowCount = Table()[currentTab].rowCount;
  std::vector<flashkit::Value> args = {PanelNumber(kTabCount)};
  for (int32_t tab = 0; tab < kTabCount; ++tab) args.push_back(flashkit::Value(Table()[tab].title.c_str()));
  Invoke("InitMenu", nullptr, args.data(), static_cast<uint32_t>(args.size()));
  SendTab();
  return true;
}

void UiMenuStateControls_PC::RebuildTable() {
  const auto localize = [this](const char* key) -> std::string {
    // Without a manager the text key itself serves as the text.
    return Manager() != nullptr ? Manager()->Host().LocalizeString(key) : key;
  };
  for (int32_t tab = 0; tab < kTabCount; ++tab) {
    BindingTab& t = Table()[tab];
    t.title = localize(kBindingTabs[tab].title);
    t.rowCount = kBindingTabs[tab].count;
    for (int32_t r = 0; r < t.rowCount; ++r) {
      t.rows[r].label = localize(kBindingTabs[tab].rows[r].label);
      t.rows[r].action = kBindingTabs[tab].rows[r].action;
    }
  }
}

void UiMenuStateControls_PC::FillShownCodes() {
  UiBindingServices& bindings = GetUiBindingServices();
  for (int32_t tab = 0; tab < kTabCount; ++tab) {
    for (int32_t r = 0; r < Table()[tab].rowCount; ++r) {
      BindingRow& shown = Table()[tab].rows[r];
      uint16_t codes[UiBindingServices::kSlotsPerAction];
      // The count is limited to the size of the codes array, so the loop below cannot read past
      // it.
      const int32_t count = std::min(bindings.BoundCodes(shown.action, codes), UiBindingServices::kSlotsPerAction);
      // Keeps the first two codes above 96 in slot order and fills up with "no code". Bound codes
      // 3, 130, 96, 200 give the cells 130 and 200: pad codes and mouse button 0 are passed over
      // without using up a cell.
      int32_t taken = 0;
      for (int32_t slot = 0; slot < count && taken < kColumnCount; ++slot)
        if (codes[slot] > kFirstMouseCode) shown.cells[taken++] = codes[slot];
      while (taken < kColumnCount) shown.cells[taken++] = kNoCode;
    }
  }
}

void UiMenuStateControls_PC::SendTab() {
  CallPanel("ClearTable");
  const BindingTab& tab = Table()[currentTab];
  rowCount = tab.rowCount;
  std::vector<std::string> texts;
  // The names are collected in full before any c_str pointer is taken, because a growing vector
  // would move its strings. The vector also lives until Invoke has returned.
  texts.reserve(static_cast<size_t>(rowCount) * kColumnCount);
  std::vector<flashkit::Value> args = {PanelNumber(rowCount)};
  for (int32_t r = 0; r < rowCount; ++r) {
    for (int32_t c = 0; c < kColumnCount; ++c) texts.push_back(CellName(tab.rows[r].cells[c]));
  }
  // The panel gets the row count and then four values per row: pad glyph, label and two cell
  // names. Seven rows make 1 + 7 * 4 = 29 arguments.
  for (int32_t r = 0; r < rowCount; ++r) {
    args.push_back(flashkit::Value(PadGlyph(tab.rows[r].action)));
    args.push_back(flashkit::Value(tab.rows[r].label.c_str()));
    for (int32_t c = 0; c < kColumnCount; ++c) args.push_back(flashkit::Value(texts[r * kColumnCount + c].c_str()));
  }
  Invoke("SetupTab", nullptr, args.data(), static_cast<uint32_t>(args.size()));
}

void UiMenuStateControls_PC::OnTabChanged(int32_t /*tab*/) {
  ClearRowFocus();
  SendTab();
}

void UiMenuStateControls_PC::ClearRowFocus() {
  // A row of -1 means that no cell has the focus; sideways moves, the start of a capture and
  // ReceiveNextInput all test for it.
  row = -1;
  column = -1;
  CallPanel("SetSelection", {PanelNumber(-1), PanelNumber(-1)});
}

void UiMenuStateControls_PC::SetHighlightedTab(int32_t tab) {
  highlightedTab = tab;
  CallPanel("SetHighlightedTab", {PanelNumber(tab), PanelNumber(currentTab)});
}

void UiMenuStateControls_PC::MoveCellFocus(int32_t newRow, int32_t newColumn) {
  const int32_t oldRow = row;
  const int32_t oldColumn = column;
  // Stepping off a side of the table changes the tab and enters the new one from the opposite
  // side. Left from column 0 of tab 0 gives (0 - 1 + 3) % 3 = 2 and lands in the last column.
  if (newColumn < 0 || newColumn >= kColumnCount) {
    const int32_t step = newColumn < 0 ? -1 : 1;
    currentTab = (currentTab + step + kTabCount) % kTabCount;
    CallPanel("SetTabSelection", {PanelNumber(currentTab)});
    SendTab();
    newColumn = step < 0 ? kColumnCount - 1 : 0;
    // SendTab has already set rowCount for the new tab, so this must follow it. Row 9 of the
    // ten-row tab becomes row 6 in the seven-row tab.
    newRow = std::min(newRow, rowCount - 1);
  }
  if (rowCount <= 0) newRow = -1;
  else if (newRow < 0) newRow = rowCount - 1;
  else if (newRow >= rowCount) newRow = 0;
  row = newRow;
  column = newColumn;
  // An unchanged cell sends nothing and plays no sound, which keeps repeated mouse highlights
  // quiet.
  if (row != oldRow || column != oldColumn) {
    CallPanel("SetSelection", {PanelNumber(row), PanelNumber(column)});
    PlayMenuSound(kMenuSoundMove);
  }
  // Row 2, column 1 gives 3 + 2 * 2 + 1 = 8; CellOfFocus does the reverse. Without rows the old
  // position stays.
  if (row >= 0) focusPosition = kFirstCellFocus + kColumnCount * row + column;
}

void UiMenuStateControls_PC::FocusCell(int32_t newRow, int32_t newColumn) {
  // Coming from the tab bar or the legends the panel shows no cell: it is told even when the
  // remembered cell is the same.
  row = -1;
  column = -1;
  MoveCellFocus(newRow, newColumn);
}

void UiMenuStateControls_PC::OnButtonDown(int32_t code, int32_t /*value*/) {
  if (capturing) {
    // Back cancels a capture that still waits; every other button belongs to the capture.
    if (code == kMenuCodeBack && receiverInstalled_) {
      // The cell still holds its old code, because only ReceiveNextInput changes it, so showing it
      // again removes the "..." label.
      ShowCell();
      EndCapture();
    }
    return;
  }
  if (HandleTabButtons(code)) return;
  switch (code) {
    case kMenuCodeUp: MoveUp(); break;
    case kMenuCodeDown: MoveDown(); break;
    case kMenuCodeLeft:
    case kMenuCodeRight:
      if (row >= 0) MoveCellFocus(row, column + (code == kMenuCodeLeft ? -1 : 1));
      break;
    case kMenuCodeSelect:
      // A focused cell starts a capture; on the tab bar or a legend the press goes to OnAccept,
      // which acts only on the two legend positions.
      if (!FocusOnTab() && !FocusOnLegend() && row >= 0) StartCapture();
      else OnAccept(0);
      break;
    case kMenuCodeBack: Back(); return;
    default: return;
  }
  LockInput(kBindingPressLock);
}

void UiMenuStateControls_PC::OnButtonRepeat(int32_t code, int32_t /*value*/) {
  if (capturing || AllowsSideRepeat(code)) return;
  switch (code) {
    case kMenuCodeUpRepeat: MoveUp(); break;
    case kMenuCodeDownRepeat: MoveDown(); break;
    default: return;
  }
  LockInput(kBindingRepeatLock);
}

void UiMenuStateControls_PC::OnButtonReleased(int32_t code, int32_t /*value*/) {
  // The accept key that started the capture is let go before a key is taken.
  if (code == kMenuCodeSelect && capturing) armed = true;
}

void UiMenuStateControls_PC::MoveUp() {
  if (FocusOnLegend()) {
    ClearLegendSelection();
    FocusLastEnabledRow();
    return;
  }
  // This also holds while the focus is already on the tab bar.
  if (focusPosition <= kLastFirstRowFocus) {
    SelectTab(currentTab);
    ClearRowFocus();
    return;
  }
  MoveCellFocus(row - 1, column);
}

void UiMenuStateControls_PC::MoveDown() {
  if (FocusOnTab()) {
    FocusFirstEnabledRow();
    return;
  }
  if (FocusOnLegend()) return;
  // The last row leads on to the legends, so moving down does not wrap to the first row.
  if (row == rowCount - 1) {
    SelectLegend(kDefaultsLegend);
    return;
  }
  MoveCellFocus(row + 1, column);
}

void UiMenuStateControls_PC::OnAccept(int32_t /*value*/) {
  if (focusPosition == kDefaultsFocus) {
    NotificationDisplayManagerBase* notices = GetNotificationDisplayManager();
    const char* text = Manager() != nullptr ? Manager()->Host().LocalizeString(kDefaultsPromptKey) : kDefaultsPromptKey;
    // The prompt is answered later through OnDefaultsAnswer. The callback is a member and not a
    // local, so it stays valid as long as this screen exists.
    if (notices != nullptr) notices->AddPrompt(kDefaultsPromptUser, &defaultsAnswer_, kDefaultsPromptStyle, text, 0);
  } else if (focusPosition == kCloseFocus) {
    Back();
  }
}

void UiMenuStateControls_PC::OnDefaultsAnswer(int answer, int /*user*/) {
  // Answer 0 leaves the bindings as they are.
  if (answer == 0) return;
  Log("MenuState: %s takes the default bindings", GetMenuStateEntry(Id()).name);
  GetUiBindingServices().ResetToDefaults();
  RefreshLocalizedStrings();
  // The reset changed the bindings behind the table, so the cells are read again before the tab is
  // sent.
  FillShownCodes();
  SendTab();
}

void UiMenuStateControls_PC::Back() {
  if (Manager() != nullptr) Manager()->PopState(true, kBindingBackDelay);
}

void UiMenuStateControls_PC::StartCapture() {
  capturing = true;
  // The capture takes no input until armed is set, or the key that opened it could be bound
  // itself.
  armed = false;
  CallPanel("SetItemLabel", {PanelNumber(row), PanelNumber(column), flashkit::Value(kCapturingLabel)});
  GetUiBindingServices().SetNextInputReceiver(this);
  receiverInstalled_ = true;
}

void UiMenuStateControls_PC::EndCapture() {
  GetUiBindingServices().SetNextInputReceiver(nullptr);
  receiverInstalled_ = false;
  // capturing stays true while this counts down, so a menu press arriving along with the captured
  // key is still ignored. The count must start above zero, since Update is what clears capturing.
  coolDown = kCoolDownUpdates;
}

void UiMenuStateControls_PC::ShowCell() {
  const std::string name = CellName(FocusedRow().cells[column]);
  CallPanel("SetItemLabel", {PanelNumber(row), PanelNumber(column), flashkit::Value(name.c_str())});
}

bool UiMenuStateControls_PC::ReceiveNextInput(int32_t code) {
  // Returning false leaves the receiver installed, so the capture goes on waiting.
  if (!armed || !receiverInstalled_ || row < 0 || column < 0) return false;
  // Mouse button 0 is no button: the raw mouse offers it when the mouse only moved, and a
  // cell clicked with a slight move would otherwise lose its key to nothing.
  if (code == kFirstMouseCode) return false;
  BindingRow& shown = FocusedRow();
  int32_t& cell = shown.cells[column];
  UiBindingServices& bindings = GetUiBindingServices();
  switch (code) {
    case kEscapeCode:
    case kLeftSystemKeyCode:
    // Escape and the two system keys cannot be bound: they end the capture with the cell
    // unchanged.
    case kRightSystemKeyCode: break;
    // Backspace cannot be bound either; it empties the cell and removes its binding.
    case kBackspaceCode:
      bindings.RemoveBinding(shown.action, cell);
      RefreshLocalizedStrings();
      cell = kNoCode;
      break;
    default:
      // The row's two cells stay distinct: the other cell's code keeps the capture waiting.
      if (code == shown.cells[kColumnCount - 1 - column]) return false;
      // The old code goes first to free its slot, because AddBinding does nothing when the
      // action's slots are full. For an empty cell the code is 0 and there is nothing to remove.
      bindings.RemoveBinding(shown.action, cell);
      RefreshLocalizedStrings();
      cell = code;
      bindings.AddBinding(shown.action, code);
      RefreshLocalizedStrings();
      break;
  }
  Log("MenuState: %s action %d cell %d shows %d", GetMenuStateEntry(Id()).name, shown.action, column, cell);
  ShowCell();
  EndCapture();
  return true;
}

void UiMenuStateControls_PC::Update(float /*seconds*/) {
  if (coolDown <= 0) return;
  if (--coolDown == 0) capturing = false;
}

bool UiMenuStateControls_PC::OnExit(int32_t from, int32_t to) {
  const bool left = UiMenuStateTabbedMenu::OnExit(from, to);
  // Leaving in the middle of a capture withdraws the receiver, so a later key cannot change a
  // binding from a closed screen.
  if (receiverInstalled_) EndCapture();
  SetMenuHudHidden(GetPlayerList().GetLocalPlayer(0), false);
  // Saving happens here whatever the base class answered, and covers captures, cleared cells and a
  // reset alike.
  GetUiBindingServices().SaveBindings();
  return left;
}

bool UiMenuStateControls_PC::CellOfFocus(int32_t focus, int32_t* cellRow, int32_t* cellColumn) const {
  // Focus 8 is (8 - 3) / 2 = row 2 and remainder 1 = column 1. The outputs are written even when
  // the row is past the current tab and the result is false, so callers must check the result
  // first.
  if (focus < kFirstCellFocus) return false;
  *cellRow = (focus - kFirstCellFocus) / kColumnCount;
  *cellColumn = (focus - kFirstCellFocus) % kColumnCount;
  return *cellRow < rowCount;
}

void UiMenuStateControls_PC::OnListboxHighlight(int32_t kind, int32_t index, const char* target) {
  if (capturing) return;
  UiMenuStateTabbedMenu::OnListboxHighlight(kind, index, target);
  int32_t cellRow = 0;
  int32_t cellColumn = 0;
  if (!IsPanelTarget(target, "ButtonLabel")) return;
  // Set before the check, so a label index without a row in this tab still becomes the focus
  // position.
  focusPosition = index;
  if (!CellOfFocus(index, &cellRow, &cellColumn)) return;
  MoveCellFocus(cellRow, cellColumn);
  ClearLegendSelection();
}

void UiMenuStateControls_PC::OnMouseEvent(int32_t kind, int32_t index, const char* target) {
  if (capturing) return;
  // Pairs a press with its release in OnMouseReleased. A press during a capture returns above
  // without setting it, so releasing a mouse button that was just captured does not start another
  // capture.
  mousePressPending = true;
  UiMenuStateTabbedMenu::OnMouseEvent(kind, index, target);
  if (!IsPanelTarget(target, "ButtonGrid") || !IsLegendEnabled(index)) return;
  // OnAccept decides by focusPosition, so the clicked legend has to be selected before it is
  // called.
  if (focusPosition != firstLegendPosition + index) SelectLegend(index);
  OnAccept(0);
}

void UiMenuStateControls_PC::OnMouseReleased(int32_t /*kind*/, int32_t index, const char* target) {
  if (capturing) return;
  const bool pressed = mousePressPending;
  mousePressPending = false;
  int32_t cellRow = 0;
  int32_t cellColumn = 0;
  if (!pressed || !IsPanelTarget(target, "ButtonLabel") || !CellOfFocus(index, &cellRow, &cellColumn)) return;
  focusPosition = index;
  MoveCellFocus(cellRow, cellColumn);
  StartCapture();
  // A click starts the capture on release, so no button is left to let go and the next input may
  // be taken. This has to follow StartCapture, which clears armed.
  armed = true;
}

}  // namespace zyn
