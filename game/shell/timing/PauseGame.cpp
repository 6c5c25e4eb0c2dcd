/*
 * Stops and restarts the running game across its parts: world state and flags, sound, frame
 * timing, time scale, menus, input and scripts. PauseGame puts these on hold and ResumeGame lets
 * them go again, while OnPauseManagerEvent turns the pause manager's event bits into one or the
 * other. The listener wraps that handler as a callback object.
 */
#include "game/shell/timing/PauseGame.h"

#include "engine/core/pause/PauseManager.h"
#include "engine/padshock/PadShock.h"
#include "engine/script/ScriptManager.h"
#include "engine/sound/SoundLayer.h"
#include "engine/world/WorldFlags.h"
#include "engine/world/WorldLayer.h"
#include "game/net/session/NetSessionQueries.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"
#include "game/shell/input/Input.h"
#include "game/shell/loop/GameFlowState.h"
#include "game/shell/timing/TimeScaleManager.h"
#include "game/shell/tracker/MainTracker.h"
#include "game/ui/MenuLayer.h"

namespace zyn {

namespace {

constexpr float kPauseSoundStep = 0.0001f;

bool IsNetworkOffline() {
  return NetManagerBase::IsOffline();
}

// The profile's vibration option; a profile without its option record counts as on, and
// the least player layer has no profile.
bool IsProfileVibrationOn() { return true; }

}  // namespace

void PauseGame(bool keepMenuClosed, uint32_t soundArgument) {
  GameFlowState& flow = GetGameFlowState();
  flow.flagsC &= ~kFlagsCWorldClockStopped;
  flow.worldState = kWorldPausedOrLoading;
  GetWorldFlags().paused = 1;

  SoundLayer& sound = GetSoundLayer();
  sound.Pause(soundArgument);
  sound.Step(kPauseSoundStep);
  sound.Step(kPauseSoundStep);

  flow.flagsB |= kFlagsBPausedTiming;

  // Channel 1 in force holds every lower channel off.
  TimeScaleChannel hold;
  hold.Init(kTimeScalePauseChannel, 1.0f, 1.0f);
  hold.active = 1;
  GetTimeScaleManager().SetChannel(hold);

  if (!keepMenuClosed) {
    MenuManager& menus = GetMenuManager();
    menus.OpenPopup(kPausePopup);
    menus.CloseHintPanel();
  }
  // ResumeGame pops this snapshot as its last step.
  Input::PushSnapshot();
  GetScriptManager().PauseThreads();
}

void ResumeGame(uint32_t soundArgument) {
  GameFlowState& flow = GetGameFlowState();
  // Tested before worldState is overwritten below. From any other state the popup and the sound
  // are left alone, but threads, timing, flags and input are still restored.
  if (flow.worldState == kWorldPausedOrLoading || flow.worldState == kWorldRoundEnded) {
    bool pauseMenuUp = GetUiMenuStateManager().IsOnStack(kMenuStatePause);
    // The action types are reset after a round's end without a cinematic, and then just with the
    // pause menu up or in a network game.
    if ((pauseMenuUp || !IsNetworkOffline()) && flow.worldState == kWorldRoundEnded && !IsCinematicActive())
      Input::ResetActionTypeStates();
    GetMenuManager().ClosePausePopup();
    GetSoundLayer().Resume(soundArgument);
  }
  GetScriptManager().ResumeThreads();

  GetTimeScaleManager().ResetChannel(kTimeScalePauseChannel);
  flow.flagsB &= ~kFlagsBPausedTiming;
  flow.worldState = kWorldPlay;
  GetWorldFlags().paused = 0;
  PlayerList& players = GetPlayerList();
  for (uint32_t i = 0; i < players.Count(); ++i) players.At(i).hudOwnerFlags &= ~1u;
  Input::PopSnapshot();
}

void OnPauseManagerEvent(unsigned int code) {
  bool resume = false;
  // The bits are tested in order, so a code with both paused and resumed set counts as paused.
  if (code & kPauseEventPaused) {
    // Offline the world stops, with the menu kept closed; in a network game it is not paused here
    // and vibration alone is turned off.
    if (IsNetworkOffline())
      PauseGame(true, 0);
    else
      PadShock::Disable();
  } else if (code & kPauseEventReset) {
    if (IsProfileVibrationOn()) PadShock::Enable();
    // A reset resumes the game just when the main menu is up over a paused world.
    resume = GetMainTracker().currentState == MainTracker::kMainMenu &&
             GetGameFlowState().worldState == kWorldPausedOrLoading;
  } else if (code & kPauseEventResumed) {
    if (IsProfileVibrationOn()) PadShock::Enable();
    resume = true;
  }
  if (!resume) return;
  ResumeGame(0);
  GetGameFlowState().flagsB &= ~kFlagsBPauseEndPending;
}

CallbackStatic1P<void, unsigned int>& GetGamePauseListener() {
  // One listener for the whole run, so every caller gets the same object.
  static CallbackStatic1P<void, unsigned int> listener(&OnPauseManagerEvent);
  return listener;
}

}  // namespace zyn
