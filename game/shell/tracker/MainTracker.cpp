/*
 * Runs the game's top-level states and decides how a wish to return to the main menu is carried
 * out. Update steps the network, the current state and the menus, then retries a return that a
 * movie held up. SetState runs the Exit and Enter pair, whereas Reset only clears the fields and
 * runs neither. ReturnToMainMenu either switches at once or leaves a flag for a later step to act
 * on.
 */
#include "game/shell/tracker/MainTracker.h"

#include "engine/cinematic/MovieLayer.h"
#include "engine/core/time/Clock.h"
#include "engine/physics/UpdatableRegistry.h"
#include "game/net/session/NetSessionQueries.h"
#include "game/shell/input/Input.h"
#include "game/shell/save/SaveLoad.h"
#include "game/shell/startup/Benchmark.h"
#include "game/shell/tracker/MainTrackerStates.h"
#include "game/ui/MenuLayer.h"

namespace zyn {

MainTracker::MainTracker() {
  // Slot 0 is left null, so kNone has no object and every use of a slot checks for null first.
  states[kPlayGame] = new StatePlayGame(*this);
  states[kLoadLevel] = new StateLoadLevel(*this);
  states[kMainMenu] = new StateMainMenu(*this);
  states[kLoadWaitOnInput] = new StateLoadWaitOnInput(*this);
  states[kCreateNetGame] = new StateCreateNetGame(*this);
  states[kJoinNetGame] = new StateJoinNetGame(*this);
  states[kLeaveNetGame] = new StateLeaveNetGame(*this);
  states[kEndNetRound] = new StateEndNetRound(*this);
  states[kWaitForGame] = new StateWaitForGame(*this);
}

MainTracker::~MainTracker() {
  // Deletes whatever the slots hold now, including objects put in by ReplaceState.
  for (StateBase* state : states) delete state;
}

MainTracker::StateBase* MainTracker::ReplaceState(int32_t index, StateBase* state) {
  StateBase* former = states[index];
  states[index] = state;
  return former;
}

void MainTracker::SetState(int32_t index) {
  if (index == currentState) return;
  int32_t old = currentState;
  previousState = old;
  if (states[old] != nullptr) states[old]->Exit(old, index);
  // The flags are cleared between Exit and Enter, so Exit still sees them and Enter starts without
  // them. The new index is set before Enter, which lets an Enter call SetState itself, as
  // StateJoinNetGame does; its own Exit then runs as usual.
  currentState = index;
  leaveRequested = 0;
  sessionLost = 0;
  if (states[index] != nullptr) states[index]->Enter(previousState, index);
}

void MainTracker::Reset() {
  currentState = kNone;
  previousState = kNone;
  frontEndObject = nullptr;
  leaveRequested = 0;
  sessionLost = 0;
  deferredReturn = DeferredReturn();
}

// The cast is unchecked: the kLoadLevel slot must hold a StateLoadLevel, also after ReplaceState.
void MainTracker::RequestPlayerPreload() { static_cast<StateLoadLevel*>(states[kLoadLevel])->preloadPlayer = 1; }

void MainTracker::Update() {
  AdvanceFrameNumber();
  NetManagerBase* net = NetManagerBase::GetInstance();
  if (net != nullptr) net->PreUpdate();
  if (states[currentState] != nullptr) states[currentState]->Update();
  GetMenuManager().Update();
  GetMenuManager().DrawDebugCornerTexts();
  if (currentState == kNone || currentState == kLoadLevel || currentState == kLoadWaitOnInput) {
    GetMenuManager().IdleStep();
  }
  if (net != nullptr) {
    net->PostUpdate();
    net->Update();
  }
  if (deferredReturn.pending) {
    // Cleared before the call, because ReturnToMainMenu sets it again if the movie is still
    // playing; the return is then tried once per frame until it has stopped.
    deferredReturn.pending = 0;
    ReturnToMainMenu(deferredReturn.reason, deferredReturn.argument);
  }
  if (UpdatableRegistry* registry = UpdatableRegistry::Get()) registry->UpdateAll();
}

void MainTracker::ReturnToMainMenu(int32_t reason, int32_t argument) {
  if (currentState == kMainMenu) return;
  MovieLayer& movies = GetMovieLayer();
  if (movies.IsPlaying()) {
    deferredReturn = {1, reason, argument};
    movies.RequestStop();
    return;
  }
  Input::ResetActionTypeStates();  // the one local player's input device
  StateMainMenu* mainMenu = static_cast<StateMainMenu*>(states[kMainMenu]);
  // The first reason is kept until StateMainMenu has used it up: with 4 stored, a later 6 changes
  // nothing.
  if (mainMenu->entryReason == 0) mainMenu->entryReason = reason;

  // In a session the switch cannot come first, since the session has to be left. A running game or
  // round only gets the flag, which its next Update acts on. Reason 8 skips this and goes on to
  // the checks below.
  if (IsNetSessionActive() && reason != 8) {
    switch (currentState) {
      case kLoadLevel:
        RequestSessionLeave();
        sessionLost = 1;
        return;
      case kPlayGame:
      case kEndNetRound:
        leaveRequested = 1;
        return;
      case kWaitForGame:
        SetState(kLeaveNetGame);
        return;
      default:
        break;
    }
  }
  bool offline = NetManagerBase::IsOffline();
  if (offline && reason == 6) {
    if (IsBenchmarkActive()) SetBenchmarkState(kBenchmarkOff);
    SaveLoad* saveLoad = GetSaveLoad();
    if (currentState == kLoadLevel) {
      if (saveLoad != nullptr) saveLoad->BlockSaves();
      return;  // the load decides
    }
    if (saveLoad != nullptr) saveLoad->Reset();
    SetState(kMainMenu);
    return;
  }
  // While the session is being left, StateLeaveNetGame makes the switch itself once that is done;
  // only reason 7 cuts it short.
  if (currentState != kLeaveNetGame || reason == 7) SetState(kMainMenu);
}

MainTracker& GetMainTracker() {
  static MainTracker tracker;
  return tracker;
}

}  // namespace zyn
