/*
 * Runs the scoreboard shown during play on top of the shared score screen. Entering holds the
 * game's input actions, sends the tables and only then lets the panel build its results from them;
 * leaving gives the actions back, with inputHeld_ pairing the two. The mute button depends on the
 * selected row, so it is refreshed after each input that may change the selection or the mute
 * state.
 */
#include "game/ui/menus/scores/UiMenuStateStatus.h"

#include "game/ui/UiGameServices.h"
#include "game/ui/UiMatchServices.h"
#include "game/ui/menus/MenuInputCodes.h"
#include "game/ui/menus/PanelValues.h"
#include "game/ui/menus/multiplayer/MultiplayerPanelHelpers.h"
#include "game/ui/menus/multiplayer/UiPlayerProfiles.h"

namespace zyn {
namespace status_screen {

constexpr const char* kVoiceIcon = "voiceicon";
constexpr const char* kMuteKey = "$PlayerProfile_Mute";
constexpr const char* kUnmuteKey = "$PlayerProfile_Unmute";
constexpr const char* kKillsHeaderKey = "Results_Kills";
constexpr const char* kKillAssistHeaderKey = "Results_KillAssist";

}  // namespace status_screen

bool UiMenuStateStatusBase::OnEnter(int32_t from, int32_t to) {
  // When the base refuses the entry nothing has been held yet, so there is nothing to undo.
  if (!UiMenuStateScoreMenuBase::OnEnter(from, to)) return false;
  GetUiGameServices().HoldInputActions();
  inputHeld_ = true;
  RunTableSteps();
  CallPanel("BuildUIResults");
  if (Mode() == ScoreTables::kTallyMode)
    CallPanel("SetHeaders", {flashkit::Value(LocalText(*this, status_screen::kKillsHeaderKey)),
                             flashkit::Value(LocalText(*this, status_screen::kKillAssistHeaderKey))});
  SendObjective();
  // Counted after the tables are sent and built, when the panel has its rows.
  navItemCount = GetNumNavItems();
  RefreshMuteButton();
  return true;
}

bool UiMenuStateStatusBase::OnExit(int32_t from, int32_t to) {
  // The flag makes the restore happen once per hold, and not at all when the entry never got that
  // far.
  if (inputHeld_) {
    inputHeld_ = false;
    GetUiGameServices().RestoreInputActions();
  }
  return UiMenuStateScoreMenuBase::OnExit(from, to);
}

void UiMenuStateStatusBase::OnButtonDown(int32_t code, int32_t value) {
  switch (code) {
    case kCloseCodeA:
    case kMenuCodeBack:
    case kCloseCodeB:
    // Closing returns at once and skips the mute refresh below, which serves a screen that stays
    // up.
    case kCloseCodeC: CloseToGame(); return;
    case kMenuCodeSelect: OpenSelectedProfile(); break;
    case kMuteCode: ToggleSelectedMute(); break;
    default: UiMenuStateScoreMenuBase::OnButtonDown(code, value); break;
  }
  // The base may have moved the selection, and a toggle changes the label, so both cases end here.
  RefreshMuteButton();
}

void UiMenuStateStatusBase::Update(float seconds) {
  UiMenuStateScoreMenuBase::Update(seconds);
  SendVoiceStates();
}

void UiMenuStateStatusBase::OnMouseEvent(int32_t kind, int32_t index, const char* target) {
  if (!IsPanelTarget(target, status_screen::kVoiceIcon)) {
    UiMenuStateScoreMenuBase::OnMouseEvent(kind, index, target);
    return;
  }
  // The toggle acts on the panel's selected player, so the row of the pressed icon is selected
  // first.
  SetSelectedIndex(index);
  SetHighlight(index, 0);
  ToggleSelectedMute();
  RefreshMuteButton();
}

void UiMenuStateStatusBase::ToggleSelectedMute() {
  const ScoreRow* row = SelectedRow();
  if (row == nullptr || row->isLocal) return;
  GetUiPlayerProfiles().ToggleMute(row->userId);
}

void UiMenuStateStatusBase::RefreshMuteButton() {
  const ScoreRow* row = SelectedRow();
  if (row == nullptr || row->isLocal) {
    CallPanel("SetMuteVisible", {flashkit::Value(false)});
    return;
  }
  CallPanel("SetMuteVisible", {flashkit::Value(true)});
  const bool muted = GetUiPlayerProfiles().IsMuted(row->userId);
  // The label names what a press will do: a muted player gets the unmute text.
  CallPanel("SetMuteText",
            {flashkit::Value(LocalText(*this, muted ? status_screen::kUnmuteKey : status_screen::kMuteKey))});
}

}  // namespace zyn
