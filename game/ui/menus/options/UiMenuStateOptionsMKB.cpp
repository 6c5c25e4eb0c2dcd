#include "game/ui/menus/options/UiMenuStateOptionsMKB.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "engine/core/log/Log.h"
#include "engine/core/notify/NotificationDisplayManagerBase.h"
#include "engine/file/Language.h"
#include "game/player/profile/PlayerProfile.h"
#include "game/player/profile/PlayerProfileManager.h"
#include "game/player/records/PlayerList.h"
#include "game/ui/UiGameServices.h"
#include "game/ui/UiMatchServices.h"
#include "game/ui/menus/MenuInputCodes.h"
#include "game/ui/menus/MenuStateHost.h"
#include "game/ui/menus/MenuStateTable.h"
#include "game/ui/menus/PanelValues.h"
#include "game/ui/menus/UiMenuStateManagerImpl.h"

namespace zyn {
namespace {

constexpr const char* kMkbOffOnTexts[] = {"Menu_Off", "Menu_On"};
constexpr const char* kMkbDifficulties[] = {"$MainMenu_DifficultyEasy", "$MainMenu_DifficultyNormal",
                                         "$MainMenu_DifficultyHard"};
constexpr const char* kMkbHoldToggle[] = {"$OptionsMenu_Hold", "$OptionsMenu_Toggle"};
constexpr const char* kMkbVoiceLanguageLabel = "$OptionsMenu_VoiceLanguage";

// One option of the screen: its label, and its values (a spinner's texts or a slider's range).
struct MkbOption {
  const char* label;
  uint32_t widget;
  const char* const* texts;
  int32_t textCount;
  float minimum, maximum, step;
};
constexpr MkbOption MkbSpinner(const char* label, const char* const* texts, int32_t count) {
  return {label, kMenuItemSpinner, texts, count, 0.0f, 0.0f, 0.0f};
}
constexpr MkbOption MkbOffOn(const char* label) { return MkbSpinner(label, kMkbOffOnTexts, 2); }
constexpr MkbOption MkbSlider(const char* label, float minimum, float maximum, float step) {
  return {label, kMenuItemSlider, nullptr, 0, minimum, maximum, step};
}
// Options 28 to 50, in number order; the language's texts are the language list's.
constexpr MkbOption kMkbOptions[] = {
    MkbSpinner("$OptionsMenu_Difficulty", kMkbDifficulties, 3),
    MkbSpinner("$OptionsMenu_TextLanguage", nullptr, 0),
    MkbOffOn("$OptionsMenu_Subtitles"),
    MkbSlider("$OptionsMenu_SFXVolume", 0.0f, 128.0f, 1.0f),
    MkbSlider("$OptionsMenu_MusicVolume", 0.0f, 128.0f, 1.0f),
    MkbOffOn("$OptionsMenu_VCAlwaysSend"),
    MkbSlider("$OptionsMenu_VCVolume", 0.0f, 1.0f, 0.01f),
    MkbOffOn("$OptionsMenu_InvertYAxis"),
    MkbOffOn("$OptionsMenu_InvertXAxis"),
    MkbOffOn("$OptionsMenu_InvertAimYAxis"),
    MkbOffOn("$OptionsMenu_InvertAimXAxis"),
    MkbSlider("$OptionsMenu_MouseSensitivity", 1.0f, 10.0f, 0.1f),
    MkbSlider("$OptionsMenu_AimSensitivity", 1.0f, 10.0f, 0.1f),
    MkbOffOn("$OptionsMenu_MouseSmoothing"),
    MkbSpinner("$OptionsMenu_AimMode", kMkbHoldToggle, 2),
    MkbSpinner("$OptionsMenu_RunMode", kMkbHoldToggle, 2),
    MkbOffOn("$OptionsMenu_ShowButtonHints"),
    MkbOffOn("$OptionsMenu_InvertYAxis"),
    MkbOffOn("$OptionsMenu_InvertXAxis"),
    MkbOffOn("$OptionsMenu_InvertAimYAxis"),
    MkbOffOn("$OptionsMenu_InvertAimXAxis"),
    MkbOffOn("$OptionsMenu_Vibration"),
    MkbSlider("$OptionsMenu_AimSensitivity", 1.0f, 10.0f, 1.0f),
};
static_assert(std::size(kMkbOptions) == UiMenuStateOptionsMKB::kOptionSlots - UiMenuStateOptionsMKB::kFirstOption);

constexpr MenuItemDescriptor kMkbGamePlayRows[] = {{28, 0}, {30, 0}, {29, 0}, {31, 1}, {32, 1}, {33, 0}, {34, 1}};
constexpr MenuItemDescriptor kMkbMouseKeyboardRows[] = {{44, 0}, {43, 0}, {41, 0}, {36, 0}, {35, 0},
                                                     {39, 1}, {38, 0}, {37, 0}, {40, 1}};
constexpr MenuItemDescriptor kMkbGamepadRows[] = {{46, 0}, {45, 0}, {49, 0}, {48, 0}, {47, 0}, {50, 1}};
struct MkbTab {
  const char* title;
  const MenuItemDescriptor* rows;
  uint32_t count;
};
constexpr MkbTab kMkbTabs[UiMenuStateOptionsMKB::kTabCount] = {
    {"$OptionsMenu_GamePlay", kMkbGamePlayRows, static_cast<uint32_t>(std::size(kMkbGamePlayRows))},
    {"$OptionsMenu_MouseKeyboard", kMkbMouseKeyboardRows, static_cast<uint32_t>(std::size(kMkbMouseKeyboardRows))},
    {"$OptionsMenu_Gamepad", kMkbGamepadRows, static_cast<uint32_t>(std::size(kMkbGamepadRows))},
};

// The text language list, in its order, and the language names by language number.
constexpr int32_t kMkbTextLanguages[] = {0, 1, 2, 4, 3, 6, 7, 9, 10, 11, 13, 14, 15};
constexpr int32_t kMkbVoiceLanguages[] = {kLanguageEnglish, kLanguageJapanese};
constexpr const char* kMkbLanguageNames[kLanguageCount] = {
    "$Language_English", "$Language_French", "$Language_German", "$Language_Italian",
    "$Language_Spanish", "$Language_Japanese", "$Language_Portuguese", "$Language_Polish",
    nullptr,             "$Language_Russian", "$Language_Czech",      "$Language_Dutch",
    nullptr,             "$Language_Arabic",  "$Language_Korean",     "$Language_Chinese"};

constexpr int32_t kMkbFirstRowFocus = 3;
constexpr float kMkbPressLock = 0.3f;
constexpr float kMkbRepeatLock = 0.1f;
constexpr float kMkbSideRepeatLock = 0.025f;
constexpr float kMkbBackDelay = 0.5f;
constexpr float kMkbAnsweredPopDelay = 0.25f;
constexpr int32_t kMkbPopupHighlightKind = 2001;
constexpr int32_t kMkbAnyUser = -1;
constexpr int32_t kMkbWarningStyle = 1;
constexpr bool kMkbProfileSaveFlag = true;

const MkbOption& MkbSpec(uint32_t option) { return kMkbOptions[option - UiMenuStateOptionsMKB::kFirstOption]; }
bool IsMkbSliderRepeat(int32_t code) { return code == kMenuCodeLeftRepeat || code == kMenuCodeRightRepeat; }

}  // namespace

UiMenuStateOptionsMKB::UiMenuStateOptionsMKB(int32_t id, int32_t movieNumber, const char* panelClip)
    : UiMenuStateTabbedMenu(id, movieNumber, panelClip), warningAnswer_(this, &UiMenuStateOptionsMKB::OnWarningAnswer) {
  legendCaptions = {"OptionsMenu_GamepadLayout", "Menu_CloseLabel"};
  for (int32_t tab = 0; tab < kTabCount; ++tab) optionLists_[tab].Build(kMkbTabs[tab].rows, kMkbTabs[tab].count);
}

int32_t UiMenuStateOptionsMKB::GetRowCount() {
  uint32_t most = 0;
  for (const MkbTab& tab : kMkbTabs) most = std::max(most, tab.count);
  return static_cast<int32_t>(most);
}

uint32_t UiMenuStateOptionsMKB::OptionAt(int32_t row) const {
  return row >= 0 && row < static_cast<int32_t>(kMkbTabs[currentTab].count) ? kMkbTabs[currentTab].rows[row].id : 0;
}

bool UiMenuStateOptionsMKB::RowEnabled(int32_t row) const {
  const MenuItem* item = optionLists_[currentTab].GetItem(row);
  return item != nullptr && item->IsEnabled();
}

void UiMenuStateOptionsMKB::BuildLanguageList() {
  UiGameServices& game = GetUiGameServices();
  voiceMode = game.ChoosesVoiceLanguage();
  languageList.clear();
  const auto add = [this](int32_t language) {
    languageList.emplace_back(static_cast<int32_t>(languageList.size()), language);
  };
  if (voiceMode) {
    for (const int32_t language : kMkbVoiceLanguages) add(language);
    return;
  }
  for (const int32_t language : kMkbTextLanguages) add(language);
  if (GetDefaultLanguage() == kLanguageJapanese) add(kLanguageJapanese);
}

bool UiMenuStateOptionsMKB::OnEnter(int32_t from, int32_t to) {
  if (!UiMenuStateTabbedMenu::OnEnter(from, to)) return false;
  SetMenuHudHidden(GetPlayerList().GetLocalPlayer(0), true);
  BuildLanguageList();
  layoutShown = false;
  const bool network = GetUiMatchServices().IsNetworkGame();
  CallPanel("SetIsSinglePlayer", {flashkit::Value(!network)});
  CallPanel("SetLegendButtonVisible", {PanelNumber(kLayoutLegend), flashkit::Value(false)});
  CallPanel("SetLegendButtonEnabled", {PanelNumber(kLayoutLegend), flashkit::Value(false)});
  SetupTabLayout(0);
  SendTabContents();
  FillOptions();
  OnTabChanged(0);
  FocusFirstEnabledRow();
  EnableOption(kProfileOptionDifficulty, !network);
  EnableOption(kProfileOptionTextLanguage, GetUiGameServices().IsAtMainMenu());
  return true;
}

void UiMenuStateOptionsMKB::SendTabContents() {
  CallPanel("CreateTabs", {PanelNumber(kTabCount)});
  for (int32_t tab = 0; tab < kTabCount; ++tab) {
    const MkbTab& t = kMkbTabs[tab];
    std::vector<flashkit::Value> args = {
        flashkit::Value(Manager() != nullptr ? Manager()->Host().LocalizeString(t.title) : t.title), PanelNumber(tab),
        PanelNumber(static_cast<int32_t>(t.count))};
    for (uint32_t row = 0; row < t.count; ++row) args.push_back(PanelNumber(static_cast<int32_t>(t.rows[row].kind)));
    Invoke("SetTabContent", nullptr, args.data(), static_cast<uint32_t>(args.size()));
  }
}

void UiMenuStateOptionsMKB::FillOptions() {
  for (uint32_t option = kFirstOption; option < kOptionSlots; ++option) FillOption(option);
}

void UiMenuStateOptionsMKB::FillOption(uint32_t option) {
  PlayerProfile* profile = PlayerProfileManager::FindCurrentProfile();
  const MkbOption& spec = MkbSpec(option);
  const auto localize = [this](const char* key) -> std::string {
    return Manager() != nullptr ? Manager()->Host().LocalizeString(key) : key;
  };
  std::vector<std::string> texts;
  float value = profile != nullptr ? profile->GetOption(option) : 0.0f;
  const char* label = spec.label;
  if (option == kProfileOptionTextLanguage) {
    if (voiceMode) label = kMkbVoiceLanguageLabel;
    UiGameServices& game = GetUiGameServices();
    const int32_t current = voiceMode ? game.CurrentVoiceLanguage() : game.CurrentLanguage();
    value = -1.0f;
    for (const LanguageEntry& entry : languageList) {
      texts.push_back(localize(kMkbLanguageNames[entry.second]));
      if (entry.second == current) value = static_cast<float>(entry.first);
    }
  } else {
    for (int32_t i = 0; i < spec.textCount; ++i) texts.push_back(localize(spec.texts[i]));
  }
  values[option] = value;
  const std::string labelText = localize(label);
  for (int32_t tab = 0; tab < kTabCount; ++tab) {
    MenuItemList& list = optionLists_[tab];
    const int32_t row = list.IndexOfId(option);
    if (row < 0) continue;
    std::vector<flashkit::Value> args = {PanelNumber(tab), PanelNumber(row), flashkit::Value(labelText.c_str())};
    if (spec.widget == kMenuItemSlider) {
      list.SetSliderRange(option, 0, spec.minimum, spec.maximum, value, spec.step, true);
      values[option] = static_cast<MenuItemSlider*>(list.GetItem(row))->Value();
      args.insert(args.end(), {flashkit::Value(static_cast<double>(spec.minimum)),
                               flashkit::Value(static_cast<double>(spec.maximum)),
                               flashkit::Value(static_cast<double>(values[option]))});
      Invoke("FillSliderOptionData", nullptr, args.data(), static_cast<uint32_t>(args.size()));
      continue;
    }
    const int32_t count = static_cast<int32_t>(texts.size());
    list.SetSpinnerRange(option, 0, count, static_cast<int32_t>(value));
    args.insert(args.end(), {PanelNumber(count), PanelNumber(static_cast<int32_t>(value))});
    for (const std::string& text : texts) args.push_back(flashkit::Value(text.c_str()));
    Invoke("FillSpinnerOptionData", nullptr, args.data(), static_cast<uint32_t>(args.size()));
  }
}

void UiMenuStateOptionsMKB::OnTabChanged(int32_t tab) {
  const bool gamepad = tab == kGamepadTab;
  CallPanel("SetLegendButtonVisible", {PanelNumber(kLayoutLegend), flashkit::Value(gamepad)});
  CallPanel("SetLegendButtonEnabled", {PanelNumber(kLayoutLegend), flashkit::Value(gamepad)});
  SelectRow(-1);
  CallPanel("SetCurrentTab", {PanelNumber(tab)});
}

void UiMenuStateOptionsMKB::SelectRow(int32_t row) {
  if (FocusOnLegend()) ClearLegendSelection();
  if (row >= static_cast<int32_t>(kMkbTabs[currentTab].count)) return;
  currentRow = row;
  CallPanel("SetSelectedOption", {PanelNumber(row)});
  if (row >= 0) focusPosition = kMkbFirstRowFocus + row;
}

void UiMenuStateOptionsMKB::FocusFirstEnabledRow() { SelectRow(optionLists_[currentTab].FirstEnabledIndex()); }
void UiMenuStateOptionsMKB::FocusLastEnabledRow() { SelectRow(optionLists_[currentTab].LastEnabledIndex()); }

int32_t UiMenuStateOptionsMKB::NearestEnabledRow(int32_t row, int32_t step) const {
  for (int32_t r = row + step; r >= 0 && r < static_cast<int32_t>(kMkbTabs[currentTab].count); r += step)
    if (RowEnabled(r)) return r;
  return -1;
}

void UiMenuStateOptionsMKB::EnableOption(uint32_t option, bool on) {
  for (int32_t tab = 0; tab < kTabCount; ++tab) {
    MenuItemList& list = optionLists_[tab];
    const int32_t row = list.IndexOfId(option);
    if (row < 0) continue;
    list.SetItemEnabled(option, on);
    if (!on && tab == currentTab && row == currentRow) FocusFirstEnabledRow();
    CallPanel("EnableOption", {PanelNumber(tab), PanelNumber(row), flashkit::Value(on)});
  }
}

void UiMenuStateOptionsMKB::OnButtonDown(int32_t code, int32_t value) {
  if (layoutShown) {
    if (code == kMenuCodeBack) ShowLayout(false);
    return;
  }
  if (HandleTabButtons(code)) return;
  switch (code) {
    case kMenuCodeUp: MoveUp(); break;
    case kMenuCodeDown: MoveDown(); break;
    case kMenuCodeLeft:
    case kMenuCodeRight:
      if (!FocusOnTab() && !FocusOnLegend()) StepSelected(code == kMenuCodeRight);
      break;
    case kMenuCodeSelect: OnAccept(value); break;
    case kMenuCodeBack: Back(); return;
    default: return;
  }
  LockInput(kMkbPressLock);
}

void UiMenuStateOptionsMKB::OnButtonRepeat(int32_t code, int32_t /*value*/) {
  if (layoutShown || AllowsSideRepeat(code)) return;
  if (code == kMenuCodeUpRepeat || code == kMenuCodeDownRepeat) {
    if (code == kMenuCodeUpRepeat) MoveUp();
    else MoveDown();
    LockInput(kMkbRepeatLock);
    return;
  }
  if (!IsMkbSliderRepeat(code) || FocusOnTab() || FocusOnLegend()) return;
  const MenuItem* item = optionLists_[currentTab].GetItem(currentRow);
  if (item == nullptr || MkbSpec(OptionAt(currentRow)).widget != kMenuItemSlider) return;
  StepSelected(code == kMenuCodeRightRepeat);
  LockInput(kMkbSideRepeatLock);
}

void UiMenuStateOptionsMKB::MoveUp() {
  if (FocusOnTab()) return;
  if (FocusOnLegend()) {
    FocusLastEnabledRow();
    ClearLegendSelection();
    return;
  }
  if (currentRow == optionLists_[currentTab].FirstEnabledIndex()) {
    SelectRow(-1);
    SelectTab(currentTab);
    return;
  }
  if (const int32_t row = NearestEnabledRow(currentRow, -1); row >= 0) SelectRow(row);
}

void UiMenuStateOptionsMKB::MoveDown() {
  if (FocusOnLegend()) return;
  if (FocusOnTab()) {
    FocusFirstEnabledRow();
    return;
  }
  if (currentRow == optionLists_[currentTab].LastEnabledIndex()) {
    SelectLegend(IsLegendEnabled(kLayoutLegend) ? kLayoutLegend : kCloseLegend);
    return;
  }
  if (const int32_t row = NearestEnabledRow(currentRow, 1); row >= 0) SelectRow(row);
}

void UiMenuStateOptionsMKB::StepSelected(bool up) {
  MenuItem* item = optionLists_[currentTab].GetItem(currentRow);
  if (item == nullptr || !item->IsEnabled()) return;
  item->Step(up);
  TakeWidgetValue(currentRow);
}

void UiMenuStateOptionsMKB::TakeWidgetValue(int32_t row) {
  const uint32_t option = OptionAt(row);
  const MenuItem* item = optionLists_[currentTab].GetItem(row);
  if (MkbSpec(option).widget == kMenuItemSlider) {
    values[option] = static_cast<const MenuItemSlider*>(item)->Value();
    CallPanel("SetSliderValue", {PanelNumber(currentTab), PanelNumber(row), flashkit::Value(static_cast<double>(values[option]))});
  } else {
    const int32_t index = static_cast<const MenuItemSpinner*>(item)->Value();
    values[option] = static_cast<float>(index);
    CallPanel("SetSpinnerEntry", {PanelNumber(currentTab), PanelNumber(row), PanelNumber(index)});
  }
  StoreOption(option);
}

void UiMenuStateOptionsMKB::StoreOption(uint32_t option) {
  Log("MenuState: %s option %u is %g", GetMenuStateEntry(Id()).name, option, static_cast<double>(values[option]));
  if (option != kProfileOptionTextLanguage) {
    if (PlayerProfile* profile = PlayerProfileManager::FindCurrentProfile()) profile->SetOption(option, values[option]);
    return;
  }
  UiGameServices& game = GetUiGameServices();
  if (!game.IsAtMainMenu()) return;
  const int32_t index = static_cast<int32_t>(values[option]);
  const auto entry = std::find_if(languageList.begin(), languageList.end(),
                                  [index](const LanguageEntry& e) { return e.first == index; });
  if (entry == languageList.end() || entry->second < 0 || entry->second >= kLanguageCount) return;
  const int32_t current = voiceMode ? game.CurrentVoiceLanguage() : game.CurrentLanguage();
  if (entry->second == current) return;
  pendingLanguage = entry->second;
  languageChanged = true;
}

void UiMenuStateOptionsMKB::SetSliderFromRail(int32_t row) {
  flashkit::Value answer =
      CallPanel("GetSliderDesiredValue", {PanelNumber(currentTab), PanelNumber(row)});
  auto* slider = static_cast<MenuItemSlider*>(optionLists_[currentTab].GetItem(row));
  slider->SetValue(std::clamp(static_cast<float>(answer.GetNumber()), slider->Minimum(), slider->Maximum()));
  TakeWidgetValue(row);
}

void UiMenuStateOptionsMKB::OnAccept(int32_t /*value*/) {
  if (focusPosition == firstLegendPosition + kLayoutLegend && IsLegendEnabled(kLayoutLegend)) ShowLayout(true);
  else if (focusPosition == firstLegendPosition + kCloseLegend) Back();
}

void UiMenuStateOptionsMKB::ShowLayout(bool shown) {
  layoutShown = shown;
  CallPanel("ShowGamepadLayout", {flashkit::Value(shown)});
}

void UiMenuStateOptionsMKB::Back() {
  if (languageChanged) {
    warningTarget = -1;
    if (NotificationDisplayManagerBase* notices = GetNotificationDisplayManager()) {
      const char* key = "OptionsMenu_LanguagesWarning";
      notices->AddPrompt(kMkbAnyUser, &warningAnswer_, kMkbWarningStyle,
                         Manager() != nullptr ? Manager()->Host().LocalizeString(key) : key, 0);
    }
    return;
  }
  if (Manager() != nullptr) Manager()->PopState(true, kMkbBackDelay);
}

void UiMenuStateOptionsMKB::OnWarningAnswer(int answer, int /*user*/) {
  UiGameServices& game = GetUiGameServices();
  if (PlayerProfileManager::FindCurrentProfile() != nullptr) {
    if (answer != 0 && voiceMode) game.SwitchVoiceLanguage(pendingLanguage);
    else if (answer != 0) game.SwitchLanguage(pendingLanguage);
    else game.SetChosenLanguage(game.CurrentLanguage());
  }
  if (Manager() != nullptr) Manager()->PopState(false, kMkbAnsweredPopDelay);
  languageChanged = false;
}

bool UiMenuStateOptionsMKB::OnExit(int32_t from, int32_t to) {
  const bool left = UiMenuStateTabbedMenu::OnExit(from, to);
  SetMenuHudHidden(GetPlayerList().GetLocalPlayer(0), false);
  languageChanged = false;
  pendingLanguage = -1;
  GetUiGameServices().RequestProfileSave(kMkbProfileSaveFlag);
  return left;
}

void UiMenuStateOptionsMKB::OnMouseEvent(int32_t kind, int32_t index, const char* target) {
  if (layoutShown) {
    if (IsPanelTarget(target, "ButtonGrid")) ShowLayout(false);
    return;
  }
  UiMenuStateTabbedMenu::OnMouseEvent(kind, index, target);
  if (IsPanelTarget(target, "ButtonGrid")) {
    if (!IsLegendEnabled(index)) return;
    if (focusPosition != firstLegendPosition + index) SelectLegend(index);
    OnAccept(0);
    return;
  }
  if (!RowEnabled(index)) return;
  const bool increase = IsPanelTarget(target, "IncreaseOption") || IsPanelTarget(target, "MenuItem");
  if (increase || IsPanelTarget(target, "DecreaseOption")) {
    SelectRow(index);
    StepSelected(increase);
  } else if (IsPanelTarget(target, "SliderRail") && MkbSpec(OptionAt(index)).widget == kMenuItemSlider) {
    SelectRow(index);
    SetSliderFromRail(index);
  }
}

void UiMenuStateOptionsMKB::OnListboxHighlight(int32_t kind, int32_t index, const char* target) {
  if (layoutShown) {
    if (kind == kMkbPopupHighlightKind && IsPanelTarget(target, "ButtonGrid")) CallPanel("SetPopupLegendSelection", {PanelNumber(0)});
    return;
  }
  UiMenuStateTabbedMenu::OnListboxHighlight(kind, index, target);
  const bool row = IsPanelTarget(target, "MenuItem") || IsPanelTarget(target, "IncreaseOption") ||
                   IsPanelTarget(target, "DecreaseOption");
  if (row && RowEnabled(index)) SelectRow(index);
}

}  // namespace zyn
