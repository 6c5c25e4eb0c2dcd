/*
 * Shared handling for the match set-up screens: entry raises the multiplayer backdrop, sends the
 * party count and close caption and restores the highlight, after which input either moves the
 * highlight or pops the state. Key handlers run the generic handler before moving the highlight.
 * Mouse handlers first ask whether the target is the button grid and pass everything else to the
 * generic class. The panel's lists follow the mode index order, so a row and modeIndex name the
 * same mode.
 */
#include "game/ui/menus/multiplayer/UiMenuStateBasicMatchSetup.h"

#include "game/ui/menus/MenuInputCodes.h"
#include "game/ui/menus/PanelValues.h"
#include "game/ui/menus/UiMenuStateManagerImpl.h"
#include "game/ui/menus/multiplayer/MatchGameModes.h"
#include "game/ui/menus/multiplayer/MultiplayerPanelHelpers.h"
#include "game/ui/menus/multiplayer/MultiplayerStateIds.h"
#include "game/ui/menus/multiplayer/UiMenuStateLobby.h"

namespace zyn {
namespace {

constexpr int32_t kListRows = 4;

}  // namespace

const char* UiMenuStateBasicMatchSetup::Text(const char* key) const { return LocalText(*this, key); }

int32_t UiMenuStateBasicMatchSetup::ChosenGameMode() const { return GameModeForIndex(modeIndex); }

bool UiMenuStateBasicMatchSetup::OnEnter(int32_t from, int32_t to) {
  if (!UiMenuStateGeneric::OnEnter(from, to)) return false;
  GetUiMatchSessions().SetMultiplayerBackdropActive(true);
  // Only an entry from the hub sets the lobby's backdrop, using the session's current mode. The
  // cast yields null for an absent state or one of another type, which skips the step.
  if (from == kMenuStateMultiplayerHub && Manager() != nullptr) {
    if (auto* lobby = dynamic_cast<UiMenuStateLobby*>(Manager()->GetState(kMenuStateMpLobby)))
      lobby->SetBackdropForGameMode(GetUiMatchSessions().CurrentGameMode());
  }
  GetNumNavItems();
  SendNumPartyMembers();
  SetHighlight(selectedIndex, 0);
  SendCloseCaption(*this);
  ShowGridButtonHovered(*this, false);
  return true;
}

void UiMenuStateBasicMatchSetup::OnButtonDown(int32_t code, int32_t value) {
  // There is no return after the pop, so the generic handler below still receives the back code.
  if (code == kMenuCodeBack && Manager() != nullptr) {
    Manager()->PopState(true, 0.0f);
    Manager()->LockTransitionInput(kMpBackLockSeconds);
  }
  // The friends list (kMpCodeFriends) is the online layer's, which opens none on this platform.
  UiMenuStateGeneric::OnButtonDown(code, value);
  if (code == kMenuCodeUp) SetHighlight(selectedIndex, kHighlightUpward);
  if (code == kMenuCodeDown) SetHighlight(selectedIndex, kHighlightDownward);
}

void UiMenuStateBasicMatchSetup::OnButtonRepeat(int32_t code, int32_t value) {
  UiMenuStateGeneric::OnButtonRepeat(code, value);
  if (code == kMenuCodeUpRepeat) SetHighlight(selectedIndex, kHighlightUpward);
  if (code == kMenuCodeDownRepeat) SetHighlight(selectedIndex, kHighlightDownward);
}

void UiMenuStateBasicMatchSetup::OnMouseEvent(int32_t kind, int32_t index, const char* target) {
  if (!IsButtonGrid(target)) {
    UiMenuStateGeneric::OnMouseEvent(kind, index, target);
    return;
  }
  // A click on the grid pops whatever its index is and, unlike the back key, sets no input lock.
  if (Manager() != nullptr) Manager()->PopState(true, 0.0f);
}

void UiMenuStateBasicMatchSetup::OnListboxHighlight(int32_t kind, int32_t index, const char* target) {
  if (!IsButtonGrid(target)) {
    UiMenuStateGeneric::OnListboxHighlight(kind, index, target);
    return;
  }
  ShowGridButtonHovered(*this, true);
}

void UiMenuStateBasicMatchSetup::OnMouseRollOut(int32_t kind, int32_t index, const char* target) {
  if (!IsButtonGrid(target)) {
    UiMenuStateGeneric::OnMouseRollOut(kind, index, target);
    return;
  }
  ShowGridButtonHovered(*this, false);
}

void UiMenuStateBasicMatchSetup::PopulatePanel() {
  // The count sent is four, so the three rankings are padded with an empty fourth entry.
  CallPanel("MenuItemFillListBox", {PanelNumber(kListRows), flashkit::Value(Text("MultiMenu_GameTypeRanked")),
                                    flashkit::Value(Text("MultiMenu_GameTypeUnranked")),
                                    flashkit::Value(Text("MultiMenu_GameTypeSystemLink")), flashkit::Value("")});
  UiMatchSessions& sessions = GetUiMatchSessions();
  flashkit::Value names[kListedModeCount];
  for (int32_t index = 0; index < kListedModeCount; ++index) {
    // A missing name becomes an empty text instead of being skipped, which keeps later names on
    // their own rows. The call below reads names[0] to names[3], so kListedModeCount must not fall
    // below four.
    const char* name = sessions.GameModeName(GameModeForIndex(index));
    names[index] = flashkit::Value(name != nullptr ? name : "");
  }
  CallPanel("MenuItemFillListBox", {PanelNumber(kListRows), names[0], names[1], names[2], names[3]});
}

}  // namespace zyn
