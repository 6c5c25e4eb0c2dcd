/*
 * Drives the in-game save list: accepting a row makes it the profile's current slot, an occupied
 * slot is confirmed by a prompt, and SaveToSlot then saves the game and closes the list. Rows
 * count from 0 and slots from 1. The profile's slot ties the steps together: OnAccept sets it, a
 * refused overwrite puts slotAtEntry back, and OnExit compares the two. Entry hides the player HUD
 * and overrides an input action type, and OnExit undoes both.
 */
#include "game/ui/menus/UiMenuStateInGameSaveSlot.h"

#include "engine/core/log/Log.h"
#include "engine/core/notify/NotificationDisplayManagerBase.h"
#include "game/player/Player.h"
#include "game/player/profile/PlayerProfile.h"
#include "game/player/profile/PlayerProfileManager.h"
#include "game/player/records/PlayerList.h"
#include "game/ui/MenuLayer.h"
#include "game/ui/UiGameServices.h"
#include "game/ui/menus/MenuInputCodes.h"
#include "game/ui/menus/PanelValues.h"
#include "game/ui/menus/SaveSlotRows.h"
#include "game/ui/menus/UiFrontEndServices.h"
#include "game/ui/menus/UiMenuStateMainMenu.h"
#include "game/ui/menus/UiMenuStateManagerImpl.h"
#include "game/ui/menus/UiMenuStateSelectDifficulty.h"

namespace zyn {
namespace {

/// The input action type held while the list shows.
constexpr int32_t kInGameHeldActionType = 17;
constexpr int32_t kInGameHeldActionState = -1;
/// The saved-slot notice: any user, priority 1, no answer.
constexpr int32_t kSavedNoticeUser = -1;
constexpr int32_t kSavedNoticePriority = 1;
constexpr const char* kLegendControl = "ButtonGrid";

Player* InGameLocalPlayer() { return GetPlayerList().GetLocalPlayer(0); }

// Without a profile this answers slot 1, so the entry code still has a valid row, 0, to select.
int32_t CurrentSlot() {
  const PlayerProfile* profile = PlayerProfileManager::FindCurrentProfile();
  return profile != nullptr ? profile->GetSaveSlot() : 1;
}

void SetCurrentSlot(int32_t slot) {
  if (PlayerProfile* profile = PlayerProfileManager::FindCurrentProfile()) profile->SetSaveSlot(slot);
}

}  // namespace

UiMenuStateInGameSaveSlot::UiMenuStateInGameSaveSlot(int32_t id, int32_t movieNumber, const char* panelClip)
    : UiMenuStateGeneric(id, movieNumber, panelClip),
      overwriteCallback_(this, &UiMenuStateInGameSaveSlot::OnOverwriteAnswer),
      deleteCallback_(this, &UiMenuStateInGameSaveSlot::OnDeleteAnswer) {}

// Waits for the game save before filling the rows, then takes the item count and the grid again,
// because the generic enter built them before these rows were shown.
void UiMenuStateInGameSaveSlot::OnSaveOperationDone() {
  GetUiFrontEndServices().WaitForGameSave();
  ShowSaveSlotRows(*this, 0);
  GetNumNavItems();
  BuildNavGrid();
}

bool UiMenuStateInGameSaveSlot::OnEnter(int32_t from, int32_t to) {
  if (!UiMenuStateGeneric::OnEnter(from, to)) return false;
  SetPlayerHudHidden(InGameLocalPlayer(), true);
  slotAtEntry = CurrentSlot();
  SetSelectedIndex(slotAtEntry - 1);
  SetHighlight(selectedIndex, 0);
  CallPanel("SetIsContinue", {flashkit::Value(false)});
  OnSaveOperationDone();
  // Repeated because the rows and the grid have just been rebuilt.
  SetHighlight(selectedIndex, 0);
  UiFrontEndServices& shell = GetUiFrontEndServices();
  // Read before the override below, so that OnExit can put the earlier state back.
  savedActionState = shell.ActionTypeState(kInGameHeldActionType);
  shell.SetActionTypeState(kInGameHeldActionType, kInGameHeldActionState);
  CallPanel("SetLegendButtonCaption", {PanelNumber(0), flashkit::Value(SaveListText(*this, "$Menu_Back"))});
  return true;
}

void UiMenuStateInGameSaveSlot::OnAccept(int32_t /*value*/) {
  const int32_t slot = selectedIndex + 1;
  // No selection (-1) gives slot 0 and stops here, leaving the profile untouched.
  if (slot < 1 || slot > kSaveListSlotCount) return;
  // Set before the prompt because SaveToSlot takes no argument and reads the slot from the
  // profile.
  SetCurrentSlot(slot);
  if (SaveSlotHoldsSave(slot)) {
    ShowMenuPrompt(SaveListText(*this, "MainMenu_OverWriteSavedGame"), overwriteCallback_);
    return;
  }
  SaveToSlot();
}

void UiMenuStateInGameSaveSlot::OnOverwriteAnswer(int answer, int /*user*/) {
  // Zero is the refusal. Entering on slot 1, accepting an occupied slot 3 and refusing takes the
  // profile from 1 to 3 and back to 1.
  if (answer != 0)
    SaveToSlot();
  else
    SetCurrentSlot(slotAtEntry);
  inputReady = true;
}

void UiMenuStateInGameSaveSlot::SaveToSlot() {
  UiFrontEndServices& shell = GetUiFrontEndServices();
  const int32_t slot = CurrentSlot();
  shell.SaveGameToCurrentSlot();
  // The list shows the new save at once, before the save system has written it.
  shell.CopySaveHeader(slotAtEntry, slot);
  Log("MenuState: %s saves into slot %d", GetMenuStateEntry(Id()).name, slot);
  if (NotificationDisplayManagerBase* notices = GetNotificationDisplayManager())
    notices->AddMessage(kSavedNoticeUser, nullptr, kSavedNoticePriority, SaveListText(*this, "PauseMenu_SaveGameSlotChanged"));
  GoBack();
}

void UiMenuStateInGameSaveSlot::GoBack() {
  UiMenuStateManagerImpl* states = Manager();
  if (states == nullptr || states->PopState(false, 0.0f)) return;
  // Reached when PopState reports failure: the list then leaves by closing all the menus.
  states->RequestExitAll();
  states->ExitAllStates();
}

void UiMenuStateInGameSaveSlot::AskDelete() {
  const int32_t slot = selectedIndex + 1;
  if (slot < 1 || slot > kSaveListSlotCount || !SaveSlotHoldsSave(slot)) return;
  ShowMenuPrompt(SaveListText(*this, "MainMenu_DeleteSavedGame"), deleteCallback_);
}

void UiMenuStateInGameSaveSlot::OnDeleteAnswer(int answer, int /*user*/) {
  if (answer != 0) {
    GetUiFrontEndServices().RequestDeleteSave(selectedIndex + 1);
    // Blanks this one row right after the delete is requested, without refilling the whole list.
    ShowEmptySaveRow(*this, selectedIndex + 1);
    CallPanel("OnHighlight", {PanelNumber(selectedIndex)});
  }
  inputReady = true;
}

void UiMenuStateInGameSaveSlot::OnButtonDown(int32_t code, int32_t value) {
  // Runs first so that on select the panel gets its OnSelect before OnAccept can save and close
  // the list.
  UiMenuStateGeneric::OnButtonDown(code, value);
  if (code == kMenuCodeBack)
    GoBack();
  else if (code == kMenuCodeSelect)
    OnAccept(value);
  else if (code == kSaveListDeleteCode)
    AskDelete();
}

void UiMenuStateInGameSaveSlot::OnMouseEvent(int32_t kind, int32_t index, const char* target) {
  // Returns before the generic handling, so a click on the delete control is not also processed as
  // an ordinary mouse event.
  if (IsPanelTarget(target, kSaveListDeleteTarget)) return AskDelete();
  UiMenuStateGeneric::OnMouseEvent(kind, index, target);
  if (!IsPanelTarget(target, kLegendControl)) return;
  GoBack();
  CallPanel("SetLegendSelection", {PanelNumber(-1)});
}

void UiMenuStateInGameSaveSlot::OnListboxHighlight(int32_t kind, int32_t index, const char* target) {
  UiMenuStateGeneric::OnListboxHighlight(kind, index, target);
  HighlightLegend(*this, index, target);
}

void UiMenuStateInGameSaveSlot::OnMouseRollOut(int32_t /*kind*/, int32_t /*index*/, const char* target) {
  RollOutOfLegend(*this, target);
}

bool UiMenuStateInGameSaveSlot::OnExit(int32_t from, int32_t to) {
  const bool left = UiMenuStateGeneric::OnExit(from, to);
  // The profile needs saving only if its slot changed: entering on 1 and saving into 3 asks for
  // it, while a refused overwrite has already restored 1.
  if (CurrentSlot() != slotAtEntry) GetUiGameServices().RequestProfileSave(true);
  SetPlayerHudHidden(InGameLocalPlayer(), false);
  GetUiFrontEndServices().SetActionTypeState(kInGameHeldActionType, savedActionState);
  return left;
}

}  // namespace zyn
