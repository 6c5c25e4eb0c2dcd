/*
 * Carries one mode choice through the match set-up. The two screens share all their code and
 * differ only in their Targets: the next step, the twin and the input lock. The chosen index
 * travels by direct writes into the other screens' objects, made before they are entered.
 */
#include "game/ui/menus/multiplayer/UiMenuStateMatchMode.h"

#include "game/ui/menus/MenuInputCodes.h"
#include "game/ui/menus/UiMenuStateManagerImpl.h"
#include "game/ui/menus/multiplayer/MatchGameModes.h"
#include "game/ui/menus/multiplayer/MultiplayerStateIds.h"

namespace zyn {
UiMenuStateFindMatchMode::UiMenuStateFindMatchMode(int32_t id, int32_t movieNumber, const char* panelClip)
    : UiMenuStateMatchMode(id, movieNumber, panelClip, {kMenuStateFindMatchRanking, kMenuStateCustomMatchMode, true}) {}

UiMenuStateCustomMatchMode::UiMenuStateCustomMatchMode(int32_t id, int32_t movieNumber, const char* panelClip)
    : UiMenuStateMatchMode(id, movieNumber, panelClip, {kMenuStateCustomMatchMap, kMenuStateFindMatchMode, false}) {}

UiMenuStateBasicMatchSetup* UiMenuStateMatchMode::SetupScreen(int32_t id) const {
  return Manager() != nullptr ? dynamic_cast<UiMenuStateBasicMatchSetup*>(Manager()->GetState(id)) : nullptr;
}

bool UiMenuStateMatchMode::OnEnter(int32_t from, int32_t to) {
  if (!UiMenuStateBasicMatchSetup::OnEnter(from, to)) return false;
  SetSelectedIndex(modeIndex);
  SetHighlight(selectedIndex, 0);
  // On the way back from the next step the mode accepted here still stands, so neither the saved
  // mode nor the panel update is wanted.
  if (from == targets_.next) {
    SetHighlight(selectedIndex, kHighlightUpward);
    return true;
  }
  // The saved mode is read once at most; later entries keep the last index. When nothing can be
  // read, the selection stays at modeIndex.
  if (firstEntry) {
    MatchSetupChoices saved;
    if (GetUiMatchSessions().ReadSetupChoices(&saved)) SetSelectedIndex(ModeIndexForGameMode(saved.gameMode));
    firstEntry = false;
  }
  CallPanel("UpdatePanel", {flashkit::Value(static_cast<double>(selectedIndex)), flashkit::Value(false),
                            flashkit::Value(0.0)});
  return true;
}

void UiMenuStateMatchMode::OnAccept(int32_t /*value*/) {
  PlayMenuSound(kMenuSoundSelect);
  modeIndex = static_cast<uint8_t>(selectedIndex);
  // The mode is handed over before the push, so the next screen already holds it when it is
  // entered.
  if (UiMenuStateBasicMatchSetup* next = SetupScreen(targets_.next)) next->SetModeIndex(modeIndex);
  if (Manager() == nullptr) return;
  if (targets_.lockOnAccept) Manager()->LockTransitionInput(kMpAcceptLockSeconds);
  Manager()->PushState(targets_.next, 0.0f);
}

void UiMenuStateMatchMode::OnButtonDown(int32_t code, int32_t value) {
  UiMenuStateBasicMatchSetup::OnButtonDown(code, value);
  if (code == kMenuCodeSelect) {
    OnAccept(value);
  } else if ((code == kMpCodePreviousPage || code == kMpCodeNextPage) && Manager() != nullptr) {
    // Replacing the top state, rather than pushing, keeps the twins from piling up as the player
    // tabs between them.
    Manager()->ReplaceTopState(targets_.twin, 0.0f);
  }
}

bool UiMenuStateMatchMode::OnExit(int32_t from, int32_t to) {
  if (!UiMenuStateBasicMatchSetup::OnExit(from, to)) return false;
  if (UiMenuStateBasicMatchSetup* twin = SetupScreen(targets_.twin)) {
    twin->modeIndex = static_cast<uint8_t>(selectedIndex);
    // Clearing the twin's flag matters as much as the index: its first entry would otherwise
    // overwrite the handed mode with the saved one.
    twin->firstEntry = false;
  }
  return true;
}

}  // namespace zyn
