/*
 * Runs the save-slot list in two modes, chosen by the shared SaveSlotContinueMode: continuing a
 * save or starting a new game. The rows are built on entry and again after save operations, and
 * campsiteRow shifts list indices against slots when the campsite save takes the first row.
 * Accepting a row either requests the next screen directly or opens a prompt whose answer arrives
 * later in one of the callbacks. The chosen slot goes into the profile at once, and leaving the
 * screen asks for a profile save if the slot has changed since entry.
 */
#include "game/ui/menus/UiMenuStateSelectSaveSlot.h"

#include <cstdio>

#include "engine/core/log/Log.h"
#include "engine/core/notify/NotificationDisplayManagerBase.h"
#include "game/player/profile/PlayerProfileManager.h"
#include "game/ui/MenuLayer.h"
#include "game/ui/UiGameServices.h"
#include "game/ui/menus/MenuFlowGlobals.h"
#include "game/ui/menus/MenuInputCodes.h"
#include "game/ui/menus/MenuStateHost.h"
#include "game/ui/menus/PanelValues.h"
#include "game/ui/menus/SaveSlotRows.h"
#include "game/ui/menus/UiFrontEndServices.h"
#include "game/ui/menus/UiMenuStateMainMenu.h"
#include "game/ui/menus/UiMenuStateManagerImpl.h"
#include "game/ui/menus/UiMenuStateSelectDifficulty.h"
#include "game/ui/utilities/UiText.h"

namespace zyn {
namespace {

constexpr int32_t kCampsiteRow = 1;
constexpr bool kSaveSlotProfileSave = true;

}  // namespace

// The callbacks are bound to this object, so it must stay alive and at the same address while a
// prompt can still answer.
UiMenuStateSelectSaveSlot::UiMenuStateSelectSaveSlot(int32_t id, int32_t movieNumber, const char* panelClip)
    : UiMenuStateGeneric(id, movieNumber, panelClip),
      overwriteCallback_(this, &UiMenuStateSelectSaveSlot::OnOverwriteAnswer),
      deleteCallback_(this, &UiMenuStateSelectSaveSlot::OnDeleteAnswer),
      campsiteCallback_(this, &UiMenuStateSelectSaveSlot::OnCampsiteAnswer) {}

// Slot 0 is what SlotOfIndex gives for the campsite row. It has no numbered save to look up, so
// the existence of a profile decides.
bool UiMenuStateSelectSaveSlot::HoldsSave(int32_t slot) const {
  if (slot == 0) return PlayerProfileManager::FindCurrentProfile() != nullptr;
  return SaveSlotHoldsSave(slot);
}

void UiMenuStateSelectSaveSlot::OnSaveOperationDone() {
  UiFrontEndServices& saves = GetUiFrontEndServices();
  UiFrontEndServices::SaveSummary save;
  // Cleared before the rows are rebuilt, because the campsite save may be gone or corrupt since
  // the last time, and the slot rows are placed by this offset.
  campsiteRow = 0;
  bool anyRow = false;
  if (SaveSlotContinueMode && saves.SaveSlotSummary(kCampsiteSaveSlot, &save) && !save.corrupt) {
    campsiteRow = kCampsiteRow;
    anyRow = true;
    CallPanel("AddLastCampsiteSlot", {PanelNumber(kCampsiteRow), flashkit::Value(SaveListText(*this, "MainMenu_LastCampsiteSave")),
                                      flashkit::Value(static_cast<double>(save.completion))});
  }
  if (ShowSaveSlotRows(*this, campsiteRow)) anyRow = true;
  // In continue mode an empty list offers nothing to choose, so the screen leaves. When starting a
  // new game, empty slots are valid choices and the screen stays.
  if (SaveSlotContinueMode && !anyRow) {
    if (Manager() != nullptr) Manager()->PopState(true, 0.0f);
    return;
  }
  GetNumNavItems();
  BuildNavGrid();
}

bool UiMenuStateSelectSaveSlot::OnEnter(int32_t from, int32_t to) {
  if (!UiMenuStateGeneric::OnEnter(from, to)) return false;
  const PlayerProfile* profile = PlayerProfileManager::FindCurrentProfile();
  // Kept for OnExit, which compares it with the profile's slot then. Without a profile, slot 1 is
  // assumed.
  slotAtEntry = profile != nullptr ? profile->GetSaveSlot() : 1;
  SetSelectedIndex(slotAtEntry - 1);
  SetHighlight(selectedIndex, 0);
  CallPanel("SetIsContinue", {flashkit::Value(SaveSlotContinueMode)});
  OnSaveOperationDone();
  // The rows were built after the first highlight, so it is sent once more for the finished list.
  SetHighlight(selectedIndex, 0);
  promptOpen = false;
  CallPanel("SetLegendButtonCaption", {PanelNumber(0), flashkit::Value(SaveListText(*this, "$Menu_Back"))});
  return true;
}

bool UiMenuStateSelectSaveSlot::Prompt(const char* text, Callback2P<UiMenuStateSelectSaveSlot, void, int, int>& answer) {
  return ShowMenuPrompt(text, answer);
}

void UiMenuStateSelectSaveSlot::OnAccept(int32_t /*value*/) {
  PlayerProfile* profile = PlayerProfileManager::FindCurrentProfile();
  const int32_t slot = SlotOfIndex(selectedIndex);
  // The campsite row asks before anything changes; the profile's slot is switched only in
  // OnCampsiteAnswer. The warning names the profile's second save slot, or 1 without a profile.
  if (slot == 0) {
    char number[16];
    std::snprintf(number, sizeof number, "%d", profile != nullptr ? profile->GetSecondSaveSlot() : 1);
    // The caption only ever gets the number in place of its pattern: it is no format.
    char text[kNotificationTextSize] = {};
    const char* warning = SaveListText(*this, "MainMenu_LastCampsiteWarning");
    ReplaceInString(text, sizeof text, warning, "%d", number);
    Prompt(text[0] != '\0' ? text : warning, campsiteCallback_);
    return;
  }
  // Stored before the overwrite question, so the slot stays chosen even when the player declines
  // it.
  if (profile != nullptr) profile->SetSaveSlot(slot);
  const bool saved = HoldsSave(slot);
  // Accepting an empty slot while continuing turns the visit into a new game, which leads to the
  // difficulty screen below.
  if (!saved && SaveSlotContinueMode) SaveSlotContinueMode = false;
  Log("MenuState: %s takes slot %d (%s)", GetMenuStateEntry(Id()).name, slot, saved ? "a save" : "empty");
  if (saved && !SaveSlotContinueMode) {
    // Without a display to show it no answer would ever reopen back.
    promptOpen = Prompt(SaveListText(*this, "MainMenu_OverWriteSavedGame"), overwriteCallback_);
  } else {
    // Reached by a save in continue mode, which loads into the game, or by an empty slot, which
    // goes on to the difficulty choice.
    RequestScreen(saved ? kMenuStateMain2Game : kMenuStateSelectDifficulty);
  }
}

void UiMenuStateSelectSaveSlot::OnOverwriteAnswer(int answer, int /*user*/) {
  promptOpen = false;
  if (answer != 0) RequestScreen(kMenuStateSelectDifficulty);
  // Input is given back after a no as well; otherwise the list would stay unresponsive once the
  // prompt has closed.
  inputReady = true;
}

void UiMenuStateSelectSaveSlot::OnCampsiteAnswer(int answer, int /*user*/) {
  if (answer != 0) {
    if (PlayerProfile* profile = PlayerProfileManager::FindCurrentProfile()) profile->SetSaveSlot(kCampsiteSaveSlot);
    RequestScreen(kMenuStateMain2Game);
  }
  inputReady = true;
}

void UiMenuStateSelectSaveSlot::AskDelete() {
  // Takes the campsite row out of the index: with campsiteRow 1, index 2 becomes slot index 1,
  // that is slot 2. The campsite row itself becomes -1 and is refused, so it cannot be deleted
  // from here.
  const int32_t slotIndex = selectedIndex - campsiteRow;
  if (slotIndex < 0 || slotIndex >= kSaveListSlotCount || !HoldsSave(slotIndex + 1)) return;
  Prompt(SaveListText(*this, "MainMenu_DeleteSavedGame"), deleteCallback_);
}

void UiMenuStateSelectSaveSlot::OnDeleteAnswer(int answer, int /*user*/) {
  if (answer != 0) {
    GetUiFrontEndServices().RequestDeleteSave(SlotOfIndex(selectedIndex));
    // The row is shown empty right after the request, without waiting for the deletion to finish.
    // Panel rows count from 1, hence the + 1, while the highlight takes the list index.
    ShowEmptySaveRow(*this, selectedIndex + 1);
    CallPanel("OnHighlight", {PanelNumber(selectedIndex)});
  }
  inputReady = true;
}

// Runs after the generic screen has made its own move, so it starts from the row just landed on
// and stays there if that row holds a save.
void UiMenuStateSelectSaveSlot::SkipEmptyRows(int32_t direction) {
  if (!SaveSlotContinueMode || navItemCount <= 0) return;
  int32_t index = selectedIndex;
  // Trying each row at most once ends the search even when none holds a save; the index is then
  // back at its start and nothing moves.
  for (int32_t tried = 0; tried < navItemCount && !HoldsSave(SlotOfIndex(index)); ++tried)
    index = ((index + direction) % navItemCount + navItemCount) % navItemCount;
  if (index == selectedIndex) return;
  SetSelectedIndex(index);
  SetHighlight(index, 0);
}

void UiMenuStateSelectSaveSlot::OnButtonDown(int32_t code, int32_t value) {
  UiMenuStateGeneric::OnButtonDown(code, value);
  if (code == kMenuCodeBack) {
    if (!promptOpen && Manager() != nullptr) Manager()->PopState(true, 0.0f);
  } else if (code == kMenuCodeUp || code == kMenuCodeDown) {
    // Up searches backwards and down forwards, so the skip continues the player's own move.
    SkipEmptyRows(code == kMenuCodeUp ? -1 : 1);
  } else if (code == kMenuCodeSelect) {
    OnAccept(value);
  } else if (code == kSaveListDeleteCode) {
    AskDelete();
  }
}

void UiMenuStateSelectSaveSlot::OnButtonRepeat(int32_t code, int32_t value) {
  UiMenuStateGeneric::OnButtonRepeat(code, value);
  if (code == kMenuCodeUpRepeat || code == kMenuCodeDownRepeat) SkipEmptyRows(code == kMenuCodeUpRepeat ? -1 : 1);
}

void UiMenuStateSelectSaveSlot::OnMouseEvent(int32_t kind, int32_t index, const char* target) {
  // The legend is exempt because its index is a button, not a row: back is button 0 and would
  // otherwise be blocked whenever the first row is empty.
  if (SaveSlotContinueMode && index >= 0 && !HoldsSave(SlotOfIndex(index)) && !IsPanelTarget(target, "ButtonGrid"))
    return;  // an empty row cannot be continued from
  if (IsPanelTarget(target, kSaveListDeleteTarget)) return AskDelete();
  UiMenuStateGeneric::OnMouseEvent(kind, index, target);
  if (!promptOpen) PressLegend(*this, target);
}

void UiMenuStateSelectSaveSlot::OnListboxHighlight(int32_t kind, int32_t index, const char* target) {
  UiMenuStateGeneric::OnListboxHighlight(kind, index, target);
  HighlightLegend(*this, index, target);
}

void UiMenuStateSelectSaveSlot::OnMouseRollOut(int32_t /*kind*/, int32_t /*index*/, const char* target) {
  RollOutOfLegend(*this, target);
}

bool UiMenuStateSelectSaveSlot::OnExit(int32_t from, int32_t to) {
  const bool left = UiMenuStateGeneric::OnExit(from, to);
  const PlayerProfile* profile = PlayerProfileManager::FindCurrentProfile();
  // Compares with the slot at entry, so looking through the list without changing the slot causes
  // no profile save.
  if (profile != nullptr && profile->GetSaveSlot() != slotAtEntry) GetUiGameServices().RequestProfileSave(kSaveSlotProfileSave);
  return left;
}

}  // namespace zyn
