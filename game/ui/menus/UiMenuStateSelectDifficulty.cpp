/*
 * Lets the player choose a difficulty and turns the choice into a new game. Entering fills the
 * rows and preselects the profile's difficulty; accepting records the choice in the profile,
 * raises the new-game flags and then replaces this screen with the main-to-game state. Buttons run
 * through the generic screen first and are then mapped to back or accept. The three free legend
 * functions work on any UiMenuStateBase and react only to the "ButtonGrid" target, so callers can
 * pass them every mouse event unfiltered.
 */
#include "game/ui/menus/UiMenuStateSelectDifficulty.h"

#include "engine/core/log/Log.h"
#include "game/player/profile/PlayerProfileManager.h"
#include "game/ui/MenuLayer.h"
#include "game/ui/menus/MenuFlowGlobals.h"
#include "game/ui/menus/MenuInputCodes.h"
#include "game/ui/menus/MenuStateHost.h"
#include "game/ui/menus/PanelValues.h"
#include "game/ui/menus/UiFrontEndServices.h"
#include "game/ui/menus/UiMenuStateManagerImpl.h"

namespace zyn {
namespace {

// The difficulties' captions, by list index (the panel's rows count from 1).
constexpr const char* kDifficultyCaptions[] = {"MainMenu_DifficultyEasy", "MainMenu_DifficultyNormal",
                                               "MainMenu_DifficultyHard"};
// Must match the length of the caption table above, since it bounds both the loop over the
// captions and the index accepted as a difficulty.
constexpr int32_t kDifficultyCount = 3;
constexpr const char* kLegendTarget = "ButtonGrid";
constexpr int32_t kNoLegendButton = -1;
constexpr int32_t kBackLegendButton = 0;

// Without a manager there is no host to translate, so the key itself serves as the text.
const char* Localized(UiMenuStateBase& screen, const char* key) {
  return screen.Manager() != nullptr ? screen.Manager()->Host().LocalizeString(key) : key;
}

void GoBack(UiMenuStateBase& screen) {
  if (screen.Manager() != nullptr) screen.Manager()->PopState(true, 0.0f);
}

}  // namespace

// The pressed button's index is not taken, so a press anywhere on the legend goes back. The screen
// is still used after its pop was asked for and must therefore outlive that call.
void PressLegend(UiMenuStateBase& screen, const char* target) {
  if (!IsPanelTarget(target, kLegendTarget)) return;
  GoBack(screen);
  screen.CallPanel("SetLegendSelection", {PanelNumber(kNoLegendButton)});
}

void HighlightLegend(UiMenuStateBase& screen, int32_t index, const char* target) {
  if (IsPanelTarget(target, kLegendTarget)) screen.CallPanel("SetLegendSelection", {PanelNumber(index)});
}

void RollOutOfLegend(UiMenuStateBase& screen, const char* target) {
  if (IsPanelTarget(target, kLegendTarget)) screen.CallPanel("SetLegendSelection", {PanelNumber(kNoLegendButton)});
}

bool UiMenuStateSelectDifficulty::OnEnter(int32_t from, int32_t to) {
  if (!UiMenuStateGeneric::OnEnter(from, to)) return false;
  for (int32_t index = 0; index < kDifficultyCount; ++index)
    CallPanel("UpdateSlotDesc", {PanelNumber(index + 1), flashkit::Value(Localized(*this, kDifficultyCaptions[index]))});
  PlayerProfile* profile = PlayerProfileManager::FindCurrentProfile();
  // Without a profile, index 1, normal, is preselected.
  const int32_t difficulty = profile != nullptr ? profile->GetDifficulty() : 1;
  SetSelectedIndex(difficulty);
  SetHighlight(difficulty, 0);
  CallPanel("SetLegendButtonCaption", {PanelNumber(kBackLegendButton), flashkit::Value(Localized(*this, "$Menu_Back"))});
  return true;
}

void UiMenuStateSelectDifficulty::OnAccept(int32_t /*value*/) {
  // Keeps an index outside 0 to 2 from reaching the profile or starting a game.
  if (selectedIndex < 0 || selectedIndex >= kDifficultyCount) return;
  if (PlayerProfile* profile = PlayerProfileManager::FindCurrentProfile()) {
    // The profile is optional: without one the new game still starts, but the choice is neither
    // stored nor counted.
    profile->SetDifficulty(selectedIndex);
    profile->CountNewGame(selectedIndex);
  }
  Log("MenuState: %s starts a new game at difficulty %d", GetMenuStateEntry(Id()).name, selectedIndex);
  GetUiFrontEndServices().FlagNewGame();
  // Both new-game marks are set before the state change, so they already hold when the next state
  // is entered.
  NewGameStarting = true;
  if (Manager() != nullptr) Manager()->ReplaceTopState(kMenuStateMain2Game, 0.0f);
}

void UiMenuStateSelectDifficulty::OnButtonDown(int32_t code, int32_t value) {
  // The generic handling comes first, so an accept below works with the selection as that handling
  // left it.
  UiMenuStateGeneric::OnButtonDown(code, value);
  if (code == kMenuCodeBack)
    GoBack(*this);
  else if (code == kMenuCodeStart || code == kMenuCodeSelect)
    OnAccept(value);
}

void UiMenuStateSelectDifficulty::OnMouseEvent(int32_t kind, int32_t index, const char* target) {
  UiMenuStateGeneric::OnMouseEvent(kind, index, target);
  PressLegend(*this, target);
}

void UiMenuStateSelectDifficulty::OnListboxHighlight(int32_t kind, int32_t index, const char* target) {
  UiMenuStateGeneric::OnListboxHighlight(kind, index, target);
  HighlightLegend(*this, index, target);
}

void UiMenuStateSelectDifficulty::OnMouseRollOut(int32_t /*kind*/, int32_t /*index*/, const char* target) {
  RollOutOfLegend(*this, target);
}

}  // namespace zyn
