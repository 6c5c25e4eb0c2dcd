/*
 * Runs the pause menu from the moment the game is held until it resumes, reloads the last save or
 * returns to the main menu. Accepting an item either requests another screen, opens a prompt or
 * starts a timed exit through BeginExit; the prompt answers start the other timed exits. Update
 * counts that exit down and performs the stored action, and while the timer runs, button and
 * accept input is ignored. The pause request is added on entry from the game and removed on exit
 * to it, so moving to an option screen and back keeps the game held.
 */
#include "game/ui/menus/UiMenuStatePause.h"

#include "engine/cinematic/MovieLayer.h"
#include "engine/core/log/Log.h"
#include "engine/core/pause/PauseManager.h"
#include "engine/fx/EffectsLayer.h"
#include "game/player/records/PlayerList.h"
#include "game/ui/MenuLayer.h"
#include "game/ui/UiGameServices.h"
#include "game/ui/UiMatchServices.h"
#include "game/ui/menus/MenuInputCodes.h"
#include "game/ui/menus/MenuStateHost.h"
#include "game/ui/menus/PanelValues.h"
#include "game/ui/menus/UiFrontEndServices.h"
#include "game/ui/menus/UiMenuStateMainMenu.h"
#include "game/ui/menus/UiMenuStateManagerImpl.h"

namespace zyn {
namespace {

constexpr int32_t kPauseItemCount = 7;
constexpr int32_t kFromGame = -1;
// The menu-sound words of opening and closing the pause menu.
constexpr uint32_t kPauseOpenWord = 5;
constexpr uint32_t kPauseCloseWord = 6;
// The pause menu's own move, accept and back sounds.
constexpr uint32_t kPauseMoveWord = 19;
constexpr uint32_t kPauseAcceptWord = 8;
constexpr uint32_t kPauseBackWord = 16;
// The run state of a network game while its pause menu is open.
constexpr int32_t kNetworkPausedRunState = 5;
constexpr int32_t kRunningState = 0;
constexpr float kResumeSeconds = 0.33f;
constexpr float kLeaveSeconds = 0.5f;
constexpr float kOptionsDelaySeconds = 0.33f;
// The screen fades on channel 9: dark over 7 frames on leaving, clear again over 3.
constexpr int kPauseFadeChannel = 9;
constexpr float kPauseFadeDark = 100.0f;
constexpr float kPauseFadeClear = 0.0f;
constexpr int32_t kPauseFadeOutFrames = 7;
constexpr int32_t kPauseFadeInFrames = 3;
// The codes that resume besides back.
constexpr int32_t kMenuCodeResume = 202;
constexpr int32_t kMenuCodePause = 290;
// The option screens and the save slots the items open, and the item leading back from each.
constexpr int32_t kMouseKeyboardState = 10;
constexpr int32_t kControlsState = 11;
constexpr int32_t kGraphicsState = 15;
// One pair of the table OnEnter searches: coming from screen `from`, the menu opens with `item`
// selected.
struct PauseReturn {
  int32_t from;
  int32_t item;
};
constexpr PauseReturn kPauseReturns[] = {{kMouseKeyboardState, UiMenuStatePause::kMouseKeyboard},
                                         {kControlsState, UiMenuStatePause::kControls},
                                         {kMenuStateInGameSaveSlot, UiMenuStatePause::kSave},
                                         {kGraphicsState, UiMenuStatePause::kGraphics}};
// The main tracker's return to the main menu asked by the pause menu.
constexpr int32_t kReturnKind = 2;
constexpr int32_t kReturnReason = 3;

bool IsOffline() { return !GetUiMatchServices().IsNetworkGame(); }
// Either source counts: an active cinematic or a movie playing in the movie layer.
bool MoviesRun() { return GetUiGameServices().IsCinematicActive() || GetMovieLayer().IsPlaying(); }
Player* LocalPlayer() { return GetPlayerList().GetLocalPlayer(0); }

}  // namespace

// The requester and both prompt callbacks are bound to this object, so it must outlive any pause
// request or open prompt that refers to them.
UiMenuStatePause::UiMenuStatePause(int32_t id, int32_t movieNumber, const char* panelClip)
    : UiMenuStateGeneric(id, movieNumber, panelClip),
      pauseRequester_(this, &UiMenuStatePause::OnPauseEvent),
      quitCallback_(this, &UiMenuStatePause::OnQuitAnswer),
      reloadCallback_(this, &UiMenuStatePause::OnReloadAnswer) {
  lingerMovieOnExit = false;
}

// Only the two save items can be unavailable: in a network game, or offline while a movie runs.
// The answer is worked out on each call, so it can change while the menu is open.
bool UiMenuStatePause::IsPauseItemUnavailable(int32_t index) {
  return (index == kLastSave || index == kSave) && (!IsOffline() || MoviesRun());
}

bool UiMenuStatePause::OnEnter(int32_t from, int32_t to) {
  if (!UiMenuStateGeneric::OnEnter(from, to)) return false;
  // Clears what an earlier visit left behind; a timer still above zero would make the menu ignore
  // its input.
  exitAction = kExitResume;
  exitTimer = 0.0f;
  const bool offline = IsOffline();
  // Only an entry from the game itself adds the pause request and plays the opening sound. A
  // return from an option or save screen skips this, since OnExit kept the request when leaving
  // for that screen.
  if (from == kFromGame) {
    if (PauseManager* pause = GetPauseManager()) pause->AddRequest(&pauseRequester_);
    PlayGlobalSound(kPauseOpenWord);
    if (!offline) {
      UiFrontEndServices& shell = GetUiFrontEndServices();
      shell.SetGameRunState(kNetworkPausedRunState);
      // Play input is taken only when there is a local player, but the run state changes either
      // way.
      if (LocalPlayer() != nullptr) shell.TakePlayInput();
    }
  }
  if (!offline) {
    CallPanel("SetMultiplayer");
    // Without a manager there is no host to translate the text, so the key itself is shown.
    const char* caption = Manager() != nullptr ? Manager()->Host().LocalizeString("PauseMenu_ExitMultiplayerGame")
                                               : "PauseMenu_ExitMultiplayerGame";
    CallPanel("SetMenuName", {PanelNumber(kQuit), flashkit::Value(caption)});
  } else if (MoviesRun()) {
    CallPanel("SetMultiplayer");  // the reduced list
  }
  SetHighlight(kResume, 0);
  int32_t item = kResume;
  // Coming from screen 15, for example, selects the graphics item; a screen not in the table, or
  // the game (-1), leaves the resume item selected.
  for (const PauseReturn& back : kPauseReturns)
    if (back.from == from) item = back.item;
  SetSelectedIndex(item);
  SetHighlight(selectedIndex, 0);
  SetPlayerHudHidden(LocalPlayer(), true);
  return true;
}

// Starts the countdown and stores what Update does at its end. With 0.33 seconds and steps of 1/60
// second, the action runs on the 20th update.
void UiMenuStatePause::BeginExit(float seconds, int32_t action) {
  CallPanel("PrepForExit");
  exitTimer = seconds;
  exitAction = action;
}

void UiMenuStatePause::OnAccept(int32_t /*value*/) {
  if (exitTimer > 0.0f) return;
  // Tells OnButtonDown that an accept was already handled, so a back, resume or pause code
  // arriving before the next Update does not start a resume on top of it.
  acceptedThisFrame = true;
  PlayMenuSound(kMenuSoundSelect);
  Log("MenuState: %s takes item %d \"%s\"", GetMenuStateEntry(Id()).name, selectedIndex, ItemLabel(selectedIndex));
  // Opens a prompt with the translated question, or with the bare key when there is no manager.
  // Nothing is timed yet: the exit starts only when the answer callback calls BeginExit.
  const auto prompt = [&](const char* key, Callback2P<UiMenuStatePause, void, int, int>& answer) {
    ShowMenuPrompt(Manager() != nullptr ? Manager()->Host().LocalizeString(key) : key, answer);
  };
  switch (selectedIndex) {
    case kResume: BeginExit(kResumeSeconds, kExitResume); return;
    case kLastSave:
      // Tested again here, because a network game must not reload a save even if this item is
      // reached.
      if (IsOffline()) prompt("PauseMenu_ReturnToLastSaveWarning", reloadCallback_);
      return;
    case kQuit: prompt(IsOffline() ? "PauseMenu_QuitWarning" : "MultiPauseMenu_QuitWarning", quitCallback_); return;
    case kMouseKeyboard: RequestScreen(kMouseKeyboardState, kOptionsDelaySeconds); return;
    case kGraphics: RequestScreen(kGraphicsState, kOptionsDelaySeconds); return;
    case kControls: RequestScreen(kControlsState, kOptionsDelaySeconds); return;
    case kSave: RequestScreen(kMenuStateInGameSaveSlot); return;
    default: return;
  }
}

void UiMenuStatePause::OnReloadAnswer(int answer, int /*user*/) {
  // Zero means the player declined: no exit is started, and only the input flag below is set.
  if (answer != 0) {
    GetUiFrontEndServices().ResetRawInput();
    BeginExit(kLeaveSeconds, kExitReload);
    SetFadeChannelTarget(kPauseFadeChannel, kPauseFadeDark, kPauseFadeOutFrames);
  }
  inputReady = true;
}

void UiMenuStatePause::OnQuitAnswer(int answer, int /*user*/) {
  if (answer != 0) {
    BeginExit(kLeaveSeconds, kExitQuit);
    // The fade to dark starts together with the 0.5 second exit timer; Update starts the fade back
    // to clear once the quit has been requested.
    SetFadeChannelTarget(kPauseFadeChannel, kPauseFadeDark, kPauseFadeOutFrames);
    GetUiFrontEndServices().StopBenchmark();
  }
  inputReady = true;
}

void UiMenuStatePause::Update(float seconds) {
  // Cleared before the early return, so the mark lasts no longer than one update even when no exit
  // is running.
  acceptedThisFrame = false;
  if (exitTimer <= 0.0f) return;
  exitTimer -= seconds;
  if (exitTimer > 0.0f) return;
  // Set to exactly zero before the action runs, so the next Update returns early and the action is
  // not repeated.
  exitTimer = 0.0f;
  UiFrontEndServices& shell = GetUiFrontEndServices();
  switch (exitAction) {
    case kExitResume:
      if (Manager() != nullptr) {
        Manager()->RequestExitAll();
        Manager()->ExitAllStates();
      }
      return;
    case kExitReload:
      shell.RequestReloadLastSave();
      shell.SetGameRunState(kRunningState);
      SetFadeChannelTarget(kPauseFadeChannel, kPauseFadeClear, kPauseFadeInFrames);
      if (Manager() != nullptr) {
        Manager()->RequestExitAll();
        Manager()->ExitAllStates();
        // The exit request is otherwise only pending; updating the manager here applies it at once
        // instead of on the next frame.
        Manager()->Update();
      }
      return;
    case kExitQuit:
      // Quitting leaves the menu stack alone here, unlike the other two actions, and hands the
      // change to the shell.
      shell.ReturnToMainMenu(kReturnKind, kReturnReason);
      SetFadeChannelTarget(kPauseFadeChannel, kPauseFadeClear, kPauseFadeInFrames);
      return;
    default: return;
  }
}

bool UiMenuStatePause::OnExit(int32_t from, int32_t to) {
  // The base class decides first whether the screen is left. The player's HUD comes back in either
  // case, but the pause request is removed only when the exit succeeds and leads back to the game.
  const bool left = UiMenuStateGeneric::OnExit(from, to);
  SetPlayerHudHidden(LocalPlayer(), false);
  if (left && to == kFromGame) {
    if (PauseManager* pause = GetPauseManager()) pause->RemoveRequest(&pauseRequester_);
    PlayGlobalSound(kPauseCloseWord);
  }
  return left;
}

// Moves one item further in the direction of travel when the selection landed on an unavailable
// one. Adding the count before the second remainder keeps the index positive: from 0 upwards, (0 -
// 1) % 7 is -1, which becomes 6.
void UiMenuStatePause::SkipUnavailable(int32_t direction) {
  if (!IsPauseItemUnavailable(selectedIndex)) return;
  SetSelectedIndex(((selectedIndex + direction) % kPauseItemCount + kPauseItemCount) % kPauseItemCount);
}

void UiMenuStatePause::OnButtonDown(int32_t code, int32_t value) {
  if (exitTimer > 0.0f) return;
  // The base class handles the code first, so the checks below work on the selection it leaves
  // behind.
  UiMenuStateGeneric::OnButtonDown(code, value);
  if ((code == kMenuCodeBack || code == kMenuCodeResume || code == kMenuCodePause) && !acceptedThisFrame) {
    PlayMenuSound(kMenuSoundSelect);
    BeginExit(kResumeSeconds, kExitResume);
  } else if (code == kMenuCodeUp || code == kMenuCodeDown) {
    SkipUnavailable(code == kMenuCodeUp ? -1 : 1);
    SetHighlight(selectedIndex, 0);
  } else if (code == kMenuCodeSelect) {
    OnAccept(value);
  }
}

void UiMenuStatePause::OnButtonRepeat(int32_t code, int32_t value) {
  if (exitTimer > 0.0f) return;
  UiMenuStateGeneric::OnButtonRepeat(code, value);
  if (code == kMenuCodeUpRepeat || code == kMenuCodeDownRepeat) {
    SkipUnavailable(code == kMenuCodeUpRepeat ? -1 : 1);
    SetHighlight(selectedIndex, 0);
  }
}

void UiMenuStatePause::OnMouseEvent(int32_t kind, int32_t index, const char* target) {
  if (!IsPanelTarget(target, "MenuLabel")) return UiMenuStateGeneric::OnMouseEvent(kind, index, target);
  // A click on an unavailable item is dropped before the selection moves, so the earlier selection
  // stays.
  if (IsPauseItemUnavailable(index)) return;
  SetSelectedIndex(index);
  if (kind == kBackLabelKind)
    OnButtonDown(kMenuCodeBack, 0);
  else
    OnAccept(0);
}

void UiMenuStatePause::OnListboxHighlight(int32_t kind, int32_t index, const char* target) {
  if (!IsPanelTarget(target, "MenuLabel")) return UiMenuStateGeneric::OnListboxHighlight(kind, index, target);
  if (IsPauseItemUnavailable(index)) return;
  SetSelectedIndex(index);
  SetHighlight(index, 0);
}

// Replaces the move, select and back sounds with this menu's own; other kinds keep the base
// class's sound.
void UiMenuStatePause::PlayMenuSound(int32_t kind) {
  switch (kind) {
    case kMenuSoundMove: PlayGlobalSound(kPauseMoveWord); return;
    case kMenuSoundSelect: PlayGlobalSound(kPauseAcceptWord); return;
    case kMenuSoundBack: PlayGlobalSound(kPauseBackWord); return;
    default: UiMenuStateGeneric::PlayMenuSound(kind); return;
  }
}

}  // namespace zyn
