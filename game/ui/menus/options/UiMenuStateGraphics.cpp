/*
 * Puts the tabbed option rows in front of the graphics editor's records and runs the
 * apply-and-keep cycle over them. A changed row arrives in StoreOption, which writes the editor's
 * edited record. Apply, Default, a preview or a discard only chooses the pending record and sets
 * applyPending; Update then does the work through Apply, and OnKeepAnswer closes the cycle.
 * saveOnKeep and allowKeepPrompt belong to the pending record, so code that sets applyPending must
 * set both of them too. The editor reaches the rows through the view that OnEnter sets and OnExit
 * clears.
 */
#include "game/ui/menus/options/UiMenuStateGraphics.h"

#include <iterator>

#include "engine/core/log/Log.h"
#include "engine/core/notify/NotificationDisplayManagerBase.h"
#include "game/player/records/PlayerList.h"
#include "game/ui/menus/MenuInputCodes.h"
#include "game/ui/menus/MenuStateHost.h"
#include "game/ui/menus/MenuStateTable.h"
#include "game/ui/menus/PanelValues.h"
#include "game/ui/menus/UiMenuStateManagerImpl.h"

namespace zyn {
namespace {

// The position in the table is the row number on the tab. The second value is the row kind: 1 on
// the three rows filled through FillSlider, 0 on the spinners.
constexpr MenuItemDescriptor kDisplayRows[] = {
    {kGraphicsResolution, 0}, {kGraphicsRefreshRate, 0}, {kGraphicsVSync, 0},      {kGraphicsFullscreen, 0},
    {kGraphicsExclusive, 0},  {kGraphicsDisplay, 0},     {kGraphicsAspect, 0},     {kGraphicsPreset, 0},
    {kGraphicsMotionBlur, 0}, {kGraphicsScreenEffects, 0}, {kGraphicsStereo, 0},   {kGraphicsStereoDepth, 1},
    {kGraphicsStereoStrength, 1}, {kGraphicsBrightness, 1}};
// kGraphicsPreset stands here as well as on the first tab. The base class looks an option up by id
// on each tab, so both rows step and refill together.
constexpr MenuItemDescriptor kQualityRows[] = {
    {kGraphicsPreset, 0},          {kGraphicsTextureQuality, 0}, {kGraphicsTextureFilter, 0},
    {kGraphicsHairQuality, 0},     {kGraphicsAntiAliasing, 0},   {kGraphicsShadows, 0},
    {kGraphicsShadowResolution, 0}, {kGraphicsLevelOfDetail, 0}, {kGraphicsReflections, 0},
    {kGraphicsDepthOfField, 0},    {kGraphicsAmbientOcclusion, 0}, {kGraphicsPostProcess, 0},
    {kGraphicsTessellation, 0},    {kGraphicsHighPrecision, 0}};
// The tab titles are the editor's texts 1 and 2; the on/off texts its 6 and 5.
constexpr UiMenuStateOptionTabs::OptionTab kGraphicsTabs[UiMenuStateGraphics::kTabCount] = {
    {nullptr, kDisplayRows, static_cast<uint32_t>(std::size(kDisplayRows))},
    {nullptr, kQualityRows, static_cast<uint32_t>(std::size(kQualityRows))},
};
constexpr int32_t kTabTitleTexts[UiMenuStateGraphics::kTabCount] = {1, 2};
constexpr int32_t kOffText = 6;
constexpr int32_t kOnText = 5;

constexpr float kGraphicsAcceptLock = 0.3f;
constexpr float kGraphicsBackDelay = 0.5f;
constexpr int32_t kGraphicsPromptUser = 0;
constexpr int32_t kGraphicsPromptStyle = 1;

// Settings that go in force while their slider moves, without a press on Apply; StoreOption queues
// them for the next update.
bool IsPreviewSetting(uint32_t setting) {
  return setting == kGraphicsBrightness || setting == kGraphicsStereoDepth || setting == kGraphicsStereoStrength;
}

}  // namespace

// kGraphicsSettingSlots sizes the base's values array. StoreOption indexes that array by setting
// id, so the ids in both row tables have to stay below it.
UiMenuStateGraphics::UiMenuStateGraphics(int32_t id, int32_t movieNumber, const char* panelClip)
    : UiMenuStateOptionTabs(id, movieNumber, panelClip, kGraphicsTabs, kTabCount, kGraphicsSettingSlots),
      keepAnswer_(this, &UiMenuStateGraphics::OnKeepAnswer),
      defaultsAnswer_(this, &UiMenuStateGraphics::OnDefaultsAnswer),
      discardAnswer_(this, &UiMenuStateGraphics::OnDiscardAnswer) {
  legendCaptions = {"OptionsMenu_ApplyGraphics", "Menu_Default", "Menu_CloseLabel"};
  // The slot holds one listener, so a screen built later takes it over from an earlier one.
  GraphicsOptionsListenerSlot() = this;
}

UiMenuStateGraphics::~UiMenuStateGraphics() {
  // Cleared only while it still points here, so that destroying an older screen does not withdraw
  // a newer one.
  if (GraphicsOptionsListenerSlot() == this) GraphicsOptionsListenerSlot() = nullptr;
}

bool UiMenuStateGraphics::OnEnter(int32_t from, int32_t to) {
  if (!UiMenuStateOptionTabs::OnEnter(from, to)) return false;
  SetMenuHudHidden(GetPlayerList().GetLocalPlayer(0), true);
  // Has to be set before RefreshFromLive below, which does nothing while the screen is not active.
  active = true;
  applyPending = false;
  saveOnKeep = true;
  allowKeepPrompt = true;
  awaitingKeep = false;
  SetupTabLayout(0);
  UiGraphicsEditor& editor = GetUiGraphicsEditor();
  std::vector<std::string> titles;
  for (const int32_t text : kTabTitleTexts) titles.push_back(editor.Text(text));
  // The tabs are described to the panel, and the base's filled marks cleared, before the editor
  // gets the view through which it fills the rows.
  SendTabContents(titles);
  editor.SetView(this);
  RefreshFromLive();
  OnTabChanged(0);
  ClearRowFocus();
  return true;
}

void UiMenuStateGraphics::RefreshFromLive() {
  // While the keep question is open the live record holds settings on trial that a no will
  // replace, so they are not read back into the editor.
  if (!active || awaitingKeep) return;
  GetUiGraphicsEditor().RefreshFromLive();
  UpdateApplyLegend();
}

// Carries a full-screen change made on the live record into the rows without touching other
// unapplied edits, since only these two flags are compared and taken over.
void UiMenuStateGraphics::OnFullscreenToggled() {
  if (!active || awaitingKeep) return;
  UiGraphicsEditor& editor = GetUiGraphicsEditor();
  for (const uint32_t setting : {static_cast<uint32_t>(kGraphicsFullscreen), static_cast<uint32_t>(kGraphicsExclusive)}) {
    const bool live = editor.LiveFlag(setting);
    if (live == editor.EditedFlag(setting)) continue;
    // This runs through StoreOption and so changes the edited record. The baseline flag follows in
    // the next step, or the toggle would itself count as an unapplied change: with live on and
    // edited off, the row, the edited flag and the baseline all end up on.
    SetOptionValue(setting, live ? 1.0f : 0.0f);
    editor.BaselineFlagFromLive(setting);
  }
  UpdateApplyLegend();
}

bool UiMenuStateGraphics::IsLegendEnabled(int32_t legend) {
  return legend != kApplyLegend || GetUiGraphicsEditor().EditedDiffersFromBaseline();
}

void UiMenuStateGraphics::UpdateApplyLegend() {
  const bool applicable = IsLegendEnabled(kApplyLegend);
  CallPanel("SetLegendButtonEnabled", {PanelNumber(kApplyLegend), flashkit::Value(applicable)});
  // A disabled Apply does not keep the focus, because an accept there would do nothing.
  if (!applicable && focusPosition == firstLegendPosition + kApplyLegend) FocusLastEnabledRow();
}

// Only the texts reach the row and its value is a plain index. The data of the entries is not kept
// here, which is why FillQualityLevel holds on to its list.
void UiMenuStateGraphics::FillList(uint32_t setting, const std::string& label, const GraphicsChoices& items,
                                   int32_t selected) {
  std::vector<std::string> texts;
  for (const GraphicsChoice& item : items) texts.push_back(item.text);
  FillSpinner(setting, label, texts, selected);
}

void UiMenuStateGraphics::FillOnOff(uint32_t setting, const std::string& label, bool on) {
  UiGraphicsEditor& editor = GetUiGraphicsEditor();
  // Off comes first, so the spinner's index is the flag itself, 0 or 1. OnFullscreenToggled relies
  // on this when it sets 1.0 for on.
  FillSpinner(setting, label, {editor.Text(kOffText), editor.Text(kOnText)}, on ? 1 : 0);
}

// Displays are shown by number instead of by their texts: three entries give "1", "2" and "3",
// while the stored value stays the index from 0.
void UiMenuStateGraphics::FillDisplay(const std::string& label, const GraphicsChoices& items, int32_t selected) {
  std::vector<std::string> numbers;
  for (size_t i = 1; i <= items.size(); ++i) numbers.push_back(std::to_string(i));
  FillSpinner(kGraphicsDisplay, label, numbers, selected);
}

// The kept list and the row must come from the same items, because StoreOption looks the row's
// index up in presetEntries.
void UiMenuStateGraphics::FillQualityLevel(const std::string& label, const GraphicsChoices& items, int32_t selected) {
  presetEntries = items;
  FillList(kGraphicsPreset, label, items, selected);
}

void UiMenuStateGraphics::StoreOption(uint32_t option) {
  UiGraphicsEditor& editor = GetUiGraphicsEditor();
  float value = values[option];
  // The preset row holds an index, but the editor gets that entry's data: if the entries carried
  // 0, 2 and 3, index 1 would store 2. An index outside the list stores nothing.
  if (option == kGraphicsPreset) {
    const int32_t index = static_cast<int32_t>(value);
    if (index < 0 || index >= static_cast<int32_t>(presetEntries.size())) return;
    value = static_cast<float>(presetEntries[static_cast<size_t>(index)].data);
  }
  Log("MenuState: %s setting %u is %g", GetMenuStateEntry(Id()).name, option, static_cast<double>(value));
  editor.Store(option, value);
  if (IsPreviewSetting(option)) {
    editor.PendingPreview(option);
    // A preview goes in force without a question and is not saved. It remains in the edited
    // record, so a later Apply can still keep it.
    saveOnKeep = false;
    allowKeepPrompt = false;
    applyPending = true;
  }
  UpdateApplyLegend();
}

void UiMenuStateGraphics::OnButtonDown(int32_t code, int32_t value) {
  if (HandleTabButtons(code) || HandleRowButton(code, false)) return;
  if (code == kMenuCodeSelect) {
    OnAccept(value);
    LockInput(kGraphicsAcceptLock);
  } else if (code == kMenuCodeBack) {
    Discard();
  }
}

void UiMenuStateGraphics::OnButtonRepeat(int32_t code, int32_t /*value*/) {
  if (AllowsSideRepeat(code)) return;
  HandleRowButton(code, true);
}

// The focus decides what is accepted: its distance from the first legend is 0 for Apply, 1 for
// Default and 2 for Close. Any other distance, or Apply while it is disabled, does nothing.
void UiMenuStateGraphics::OnAccept(int32_t /*value*/) {
  const int32_t legend = focusPosition - firstLegendPosition;
  if (legend == kApplyLegend && IsLegendEnabled(kApplyLegend)) {
    GetUiGraphicsEditor().PendingFromEdited();
    saveOnKeep = true;
    allowKeepPrompt = true;
    applyPending = true;
  } else if (legend == kDefaultLegend) {
    const char* key = "OptionsMenu_DefaultSettings";
    // The defaults are made pending only by a yes in OnDefaultsAnswer, so without a notification
    // manager the press has no effect.
    if (NotificationDisplayManagerBase* notices = GetNotificationDisplayManager())
      notices->AddPrompt(kGraphicsPromptUser, &defaultsAnswer_, kGraphicsPromptStyle,
                         Manager() != nullptr ? Manager()->Host().LocalizeString(key) : key, 0);
  } else if (legend == kCloseLegend) {
    Discard();
  }
}

void UiMenuStateGraphics::Update(float /*seconds*/) {
  UiGraphicsEditor& editor = GetUiGraphicsEditor();
  editor.FollowStereoDriver();
  // Only between decisions: while a record waits to be applied or kept, the live one is not
  // what the player has seen.
  if (active && !applyPending && !awaitingKeep && editor.BaselineFollowsWindow()) UpdateApplyLegend();
  if (!applyPending) return;
  // Cleared before Apply, because Apply can end in OnKeepAnswer(0), which sets it again for the
  // return to the baseline. Clearing it afterwards would lose that request.
  applyPending = false;
  Apply();
}

void UiMenuStateGraphics::Apply() {
  // Set before the record goes in force, so that a refresh or a full-screen toggle reported during
  // the switch is ignored.
  awaitingKeep = true;
  const bool asksToKeep = GetUiGraphicsEditor().ApplyPending();
  // Previews, reverts and defaults arrive with allowKeepPrompt cleared and take the direct path,
  // even when the editor would ask.
  const bool prompts = saveOnKeep && allowKeepPrompt && asksToKeep;
  Log("MenuState: %s applies the settings%s", GetMenuStateEntry(Id()).name, prompts ? " and asks to keep them" : "");
  if (!prompts) {
    // Runs the same path as a yes to the prompt. It saves for the defaults, where saveOnKeep is
    // set, and only ends the cycle for a preview or a revert.
    OnKeepAnswer(1, 0);
    return;
  }
  // A mode nobody can confirm is not kept.
  NotificationDisplayManagerBase* notices = GetNotificationDisplayManager();
  if (notices == nullptr) {
    OnKeepAnswer(0, 0);
    return;
  }
  {
    const char* key = "OptionsMenu_KeepSettings";
    notices->AddPrompt(kGraphicsPromptUser, &keepAnswer_, kGraphicsPromptStyle,
                       Manager() != nullptr ? Manager()->Host().LocalizeString(key) : key, kKeepPromptSeconds);
  }
}

void UiMenuStateGraphics::OnKeepAnswer(int answer, int /*user*/) {
  // Cleared first, since RefreshFromLive returns early while it is set.
  awaitingKeep = false;
  UiGraphicsEditor& editor = GetUiGraphicsEditor();
  if (answer != 0) {
    if (saveOnKeep) {
      Log("MenuState: %s keeps and saves the settings", GetMenuStateEntry(Id()).name);
      editor.SaveLive();
      RefreshFromLive();
    }
  } else {
    // Not kept: the baseline goes back in force at the next update, without a prompt or a save.
    Log("MenuState: %s goes back to the settings it had", GetMenuStateEntry(Id()).name);
    // The edited record goes back along with the pending one, otherwise the rejected settings
    // would still stand as an unapplied change and keep Apply enabled.
    editor.LoadBaseline();
    editor.PendingFromBaseline();
    saveOnKeep = false;
    allowKeepPrompt = false;
    applyPending = true;
  }
  UpdateApplyLegend();
}

void UiMenuStateGraphics::OnDefaultsAnswer(int answer, int /*user*/) {
  if (answer == 0) return;
  GetUiGraphicsEditor().PendingFromDefaults();
  saveOnKeep = true;
  // The player has already agreed in this prompt, so no keep question follows, while saveOnKeep
  // still has the result saved.
  allowKeepPrompt = false;
  applyPending = true;
}

void UiMenuStateGraphics::Discard() {
  // With no unapplied change there is nothing to ask about, and the yes path is run directly.
  if (!GetUiGraphicsEditor().EditedDiffersFromBaseline()) {
    OnDiscardAnswer(1, 0);
    return;
  }
  const char* key = "OptionsMenu_DiscardSettings";
  if (NotificationDisplayManagerBase* notices = GetNotificationDisplayManager())
    notices->AddPrompt(kGraphicsPromptUser, &discardAnswer_, kGraphicsPromptStyle,
                       Manager() != nullptr ? Manager()->Host().LocalizeString(key) : key, 0);
}

void UiMenuStateGraphics::OnDiscardAnswer(int answer, int /*user*/) {
  if (answer == 0) return;
  UiGraphicsEditor& editor = GetUiGraphicsEditor();
  if (editor.EditedDiffersFromBaseline()) {
    // Previewed edits are already in force, so discarding takes a new apply of the baseline and
    // not just a reset of the edited record.
    saveOnKeep = false;
    allowKeepPrompt = false;
    editor.PendingFromBaseline();
    // Update applies a pending record whether or not active is still set, so the exit that Leave
    // starts does not cancel this revert.
    applyPending = true;
    editor.LoadBaseline();
  }
  Leave();
}

void UiMenuStateGraphics::Leave() {
  if (Manager() != nullptr) Manager()->PopState(true, kGraphicsBackDelay);
}

bool UiMenuStateGraphics::OnExit(int32_t from, int32_t to) {
  // From here on refreshes and full-screen toggles are ignored, and the editor loses its view
  // before the base class takes the screen down.
  active = false;
  GetUiGraphicsEditor().SetView(nullptr);
  const bool left = UiMenuStateOptionTabs::OnExit(from, to);
  SetMenuHudHidden(GetPlayerList().GetLocalPlayer(0), false);
  return left;
}

}  // namespace zyn
