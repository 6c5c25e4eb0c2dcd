/*
 * Drives a three-tab option screen from constant tables that tie option numbers to labels, widgets
 * and value ranges. Entering builds the language list, sends the tabs to the panel and then fills
 * the widgets from the current profile. A changed widget comes back through StoreOption, which
 * writes the profile or, for the language, only sets pendingLanguage and languageChanged. Back
 * reads that flag to choose between popping the state and a prompt, whose answer does the switch
 * and the pop. While layoutShown is set, the input handlers serve only the layout picture.
 */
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
  // Decides which of the fields below count: the texts for a spinner, the range and step for a
  // slider.
  uint32_t widget;
  // Null for sliders and for the language option, whose texts FillOption takes from languageList.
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
// Catches a missing or extra entry (51 - 28 = 23) but not a swapped one. The table is indexed by
// option number, so a new option has to go in at its own place.
static_assert(std::size(kMkbOptions) == UiMenuStateOptionsMKB::kOptionSlots - UiMenuStateOptionsMKB::kFirstOption);

// Rows stand in screen order, not number order: row 2 is option 29, at focus position 3 + 2 = 5.
// The second number is the widget kind and has to agree with the option's entry in kMkbOptions;
// 31, 32 and 34 are the sliders here.
constexpr MenuItemDescriptor kMkbGamePlayRows[] = {{28, 0}, {30, 0}, {29, 0}, {31, 1}, {32, 1}, {33, 0}, {34, 1}};
constexpr MenuItemDescriptor kMkbMouseKeyboardRows[] = {{44, 0}, {43, 0}, {41, 0}, {36, 0}, {35, 0},
                                                     {39, 1}, {38, 0}, {37, 0}, {40, 1}};
constexpr MenuItemDescriptor kMkbGamepadRows[] = {{46, 0}, {45, 0}, {49, 0}, {48, 0}, {47, 0}, {50, 1}};
using MkbTab = UiMenuStateOptionTabs::OptionTab;
// The position is the tab number, so the gamepad tab has to stay at index 2, where kGamepadTab
// expects it.
constexpr MkbTab kMkbTabs[UiMenuStateOptionsMKB::kTabCount] = {
    {"$OptionsMenu_GamePlay", kMkbGamePlayRows, static_cast<uint32_t>(std::size(kMkbGamePlayRows))},
    {"$OptionsMenu_MouseKeyboard", kMkbMouseKeyboardRows, static_cast<uint32_t>(std::size(kMkbMouseKeyboardRows))},
    {"$OptionsMenu_Gamepad", kMkbGamepadRows, static_cast<uint32_t>(std::size(kMkbGamepadRows))},
};

// The text language list, in its order, and the language names by language number.
constexpr int32_t kMkbTextLanguages[] = {0, 1, 2, 4, 3, 6, 7, 9, 10, 11, 13, 14, 15};
constexpr int32_t kMkbVoiceLanguages[] = {kLanguageEnglish, kLanguageJapanese};
// Indexed by language number, not by list position. Numbers 8 and 12 have no name, so neither
// language list may contain them.
constexpr const char* kMkbLanguageNames[kLanguageCount] = {
    "$Language_English", "$Language_French", "$Language_German", "$Language_Italian",
    "$Language_Spanish", "$Language_Japanese", "$Language_Portuguese", "$Language_Polish",
    nullptr,             "$Language_Russian", "$Language_Czech",      "$Language_Dutch",
    nullptr,             "$Language_Arabic",  "$Language_Korean",     "$Language_Chinese"};

constexpr float kMkbBackDelay = 0.5f;
constexpr float kMkbAcceptLock = 0.3f;
constexpr float kMkbAnsweredPopDelay = 0.25f;
constexpr int32_t kMkbPopupHighlightKind = 2001;
constexpr int32_t kMkbAnyUser = -1;
constexpr int32_t kMkbWarningStyle = 1;
constexpr bool kMkbProfileSaveFlag = true;

// Valid for options 28 to 50 only, with no range check: option 39 gives entry 11, the mouse
// sensitivity, while a number below 28 would wrap round as unsigned and read outside the table.
const MkbOption& MkbDefinition(uint32_t option) { return kMkbOptions[option - UiMenuStateOptionsMKB::kFirstOption]; }

}  // namespace

// The base keeps a pointer to kMkbTabs, which works because the table has static storage. The
// callback is bound to this object, so the address it holds must stay valid while a prompt can
// still answer.
UiMenuStateOptionsMKB::UiMenuStateOptionsMKB(int32_t id, int32_t movieNumber, const char* panelClip)
    : UiMenuStateOptionTabs(id, movieNumber, panelClip, kMkbTabs, kTabCount, kOptionSlots),
      warningAnswer_(this, &UiMenuStateOptionsMKB::OnWarningAnswer) {
  // The order follows the legend numbers: kLayoutLegend is 0 and kCloseLegend is 1.
  legendCaptions = {"OptionsMenu_GamepadLayout", "Menu_CloseLabel"};
}

// Also sets voiceMode, which decides whether the one language row means voice or text everywhere
// else in the class. It has to run before FillOption, which reads both.
void UiMenuStateOptionsMKB::BuildLanguageList() {
  UiGameServices& game = GetUiGameServices();
  voiceMode = game.ChoosesVoiceLanguage();
  languageList.clear();
  const auto add = [this](int32_t language) {
    // The size before the insertion becomes the entry's index, so indices run from 0 without gaps
    // and match the spinner's positions.
    languageList.emplace_back(static_cast<int32_t>(languageList.size()), language);
  };
  if (voiceMode) {
    for (const int32_t language : kMkbVoiceLanguages) add(language);
    return;
  }
  for (const int32_t language : kMkbTextLanguages) add(language);
  // Japanese is missing from the fixed text list and is offered, as the last entry, only when it
  // is the default language.
  if (GetDefaultLanguage() == kLanguageJapanese) add(kLanguageJapanese);
}

bool UiMenuStateOptionsMKB::OnEnter(int32_t from, int32_t to) {
  if (!UiMenuStateOptionTabs::OnEnter(from, to)) return false;
  SetMenuHudHidden(GetPlayerList().GetLocalPlayer(0), true);
  BuildLanguageList();
  layoutShown = false;
  const bool network = GetUiMatchServices().IsNetworkGame();
  CallPanel("SetIsSinglePlayer", {flashkit::Value(!network)});
  CallPanel("SetLegendButtonVisible", {PanelNumber(kLayoutLegend), flashkit::Value(false)});
  CallPanel("SetLegendButtonEnabled", {PanelNumber(kLayoutLegend), flashkit::Value(false)});
  SetupTabLayout(0);
  std::vector<std::string> titles;
  for (const MkbTab& tab : kMkbTabs) titles.push_back(Localize(tab.title));
  // This resets the record of filled rows, so it comes before the fill loop.
  SendTabContents(titles);
  for (uint32_t option = kFirstOption; option < kOptionSlots; ++option) FillOption(option);
  OnTabChanged(0);
  // OnTabChanged has just selected row -1, so the focus can be set only after it.
  FocusFirstEnabledRow();
  // Difficulty is fixed in a network game. It is row 0 of the first tab, so if it holds the focus,
  // disabling it moves the selection on to the first enabled row, which is why this follows the
  // focusing.
  EnableOption(kProfileOptionDifficulty, !network);
  EnableOption(kProfileOptionTextLanguage, GetUiGameServices().IsAtMainMenu());
  return true;
}

void UiMenuStateOptionsMKB::FillOption(uint32_t option) {
  PlayerProfile* profile = PlayerProfileManager::FindCurrentProfile();
  const MkbOption& definition = MkbDefinition(option);
  // Without a profile every option other than the language is filled from 0.
  const float stored = profile != nullptr ? profile->GetOption(option) : 0.0f;
  if (definition.widget == kMenuItemSlider) {
    FillSlider(option, Localize(definition.label), definition.minimum, definition.maximum, stored, definition.step,
               true);
    return;
  }
  std::vector<std::string> texts;
  // Profile values are floats; a spinner takes the whole part as its index, so 1.0 selects the
  // second text.
  int32_t selected = static_cast<int32_t>(stored);
  if (option != kProfileOptionTextLanguage) {
    for (int32_t i = 0; i < definition.textCount; ++i) texts.push_back(Localize(definition.texts[i]));
    FillSpinner(option, Localize(definition.label), texts, selected);
    return;
  }
  // The language shows its index in the list, -1 when the current one is not listed.
  UiGameServices& game = GetUiGameServices();
  // The language row ignores the profile's stored number and asks the game which language is in
  // use.
  const int32_t current = voiceMode ? game.CurrentVoiceLanguage() : game.CurrentLanguage();
  selected = -1;
  for (const LanguageEntry& entry : languageList) {
    texts.push_back(Localize(kMkbLanguageNames[entry.second]));
    if (entry.second == current) selected = entry.first;
  }
  FillSpinner(option, Localize(voiceMode ? kMkbVoiceLanguageLabel : definition.label), texts, selected);
}

void UiMenuStateOptionsMKB::OnTabChanged(int32_t tab) {
  // Uses the tab passed in rather than currentTab, so the legend does not depend on when
  // currentTab is updated.
  const bool gamepad = tab == kGamepadTab;
  CallPanel("SetLegendButtonVisible", {PanelNumber(kLayoutLegend), flashkit::Value(gamepad)});
  CallPanel("SetLegendButtonEnabled", {PanelNumber(kLayoutLegend), flashkit::Value(gamepad)});
  UiMenuStateOptionTabs::OnTabChanged(tab);
}

void UiMenuStateOptionsMKB::OnButtonDown(int32_t code, int32_t value) {
  if (layoutShown) {
    if (code == kMenuCodeBack) ShowLayout(false);
    return;
  }
  // Tab switching gets the first look at a code, then the rows. Select and back are reached only
  // when neither has used it.
  if (HandleTabButtons(code) || HandleRowButton(code, false)) return;
  if (code == kMenuCodeSelect) {
    OnAccept(value);
    LockInput(kMkbAcceptLock);
  } else if (code == kMenuCodeBack) {
    Back();
  }
}

void UiMenuStateOptionsMKB::OnButtonRepeat(int32_t code, int32_t /*value*/) {
  if (layoutShown || AllowsSideRepeat(code)) return;
  HandleRowButton(code, true);
}

// Called after a widget's value has been put into values, so it reads the new value from there.
void UiMenuStateOptionsMKB::StoreOption(uint32_t option) {
  Log("MenuState: %s option %u is %g", GetMenuStateEntry(Id()).name, option, static_cast<double>(values[option]));
  if (option != kProfileOptionTextLanguage) {
    if (PlayerProfile* profile = PlayerProfileManager::FindCurrentProfile()) profile->SetOption(option, values[option]);
    return;
  }
  UiGameServices& game = GetUiGameServices();
  // The language can change only at the main menu, the same condition under which OnEnter enables
  // its row.
  if (!game.IsAtMainMenu()) return;
  const int32_t index = static_cast<int32_t>(values[option]);
  // The spinner yields a list index, not a language number: in the text list index 3 is the entry
  // (3, 4), so language 4, Spanish, becomes pending.
  const auto entry = std::find_if(languageList.begin(), languageList.end(),
                                  [index](const LanguageEntry& e) { return e.first == index; });
  if (entry == languageList.end() || entry->second < 0 || entry->second >= kLanguageCount) return;
  const int32_t current = voiceMode ? game.CurrentVoiceLanguage() : game.CurrentLanguage();
  if (entry->second == current) return;
  pendingLanguage = entry->second;
  languageChanged = true;
}

// Acts only when the focus is on a legend; select on a tab or an option row does nothing here.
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
      // The screen stays open behind the prompt: this path returns without popping, and
      // OnWarningAnswer pops the state later.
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
    // The switch has to come before PopState, because OnExit resets pendingLanguage to -1. Zero
    // declines and sets the chosen language back to the current one.
    if (answer != 0 && voiceMode) game.SwitchVoiceLanguage(pendingLanguage);
    else if (answer != 0) game.SwitchLanguage(pendingLanguage);
    else game.SetChosenLanguage(game.CurrentLanguage());
  }
  // Either answer leaves the screen, also when there is no profile and the language is left alone.
  if (Manager() != nullptr) Manager()->PopState(false, kMkbAnsweredPopDelay);
  languageChanged = false;
}

// Undoes the HUD hiding of OnEnter and drops any pending language, so the next visit starts
// without a warning. The save is requested whether or not an option changed.
bool UiMenuStateOptionsMKB::OnExit(int32_t from, int32_t to) {
  const bool left = UiMenuStateOptionTabs::OnExit(from, to);
  SetMenuHudHidden(GetPlayerList().GetLocalPlayer(0), false);
  languageChanged = false;
  pendingLanguage = -1;
  GetUiGameServices().RequestProfileSave(kMkbProfileSaveFlag);
  return left;
}

void UiMenuStateOptionsMKB::OnMouseEvent(int32_t kind, int32_t index, const char* target) {
  // Returning here keeps clicks from reaching the tabs and rows behind the picture. The event kind
  // is not checked, only the target.
  if (layoutShown) {
    if (IsPanelTarget(target, "ButtonGrid")) ShowLayout(false);
    return;
  }
  UiMenuStateOptionTabs::OnMouseEvent(kind, index, target);
}

void UiMenuStateOptionsMKB::OnListboxHighlight(int32_t kind, int32_t index, const char* target) {
  // Rows behind the picture must not take the selection by roll-over, so the base is skipped even
  // when the target is not the popup's legend.
  if (layoutShown) {
    if (kind == kMkbPopupHighlightKind && IsPanelTarget(target, "ButtonGrid"))
      CallPanel("SetPopupLegendSelection", {PanelNumber(0)});
    return;
  }
  UiMenuStateOptionTabs::OnListboxHighlight(kind, index, target);
}

}  // namespace zyn
