/*
 * Implements what each top-level state does on entry, per frame and on exit. PlayGame, MainMenu
 * and EndNetRound share RunLevelFrame, while the waiting states draw a plain or loading frame
 * until something moves the tracker on. What an Enter takes for the length of its state, such as a
 * popup, a pause request, a subscription or saved input, the matching Exit gives back. The
 * front-end object is held by the tracker, so LoadLevel and MainMenu can hand it over between
 * them.
 */
#include "game/shell/tracker/MainTrackerStates.h"

#include <cstring>

#include "engine/core/pause/PauseManager.h"
#include "engine/core/time/Clock.h"
#include "engine/file/FileSystem.h"
#include "engine/instance/events/GameNotifier.h"
#include "engine/world/WorldFlags.h"
#include "engine/world/WorldLayer.h"
#include "game/net/rules/GameRulesManager.h"
#include "game/net/services/NetSessionRequests.h"
#include "game/net/session/NetSessionQueries.h"
#include "game/render/screen/DynamicLightRig.h"
#include "game/shell/data/GlobalGameFlow.h"
#include "game/shell/frame/GameFrame.h"
#include "game/shell/input/Input.h"
#include "game/shell/level/LevelChange.h"
#include "game/shell/loop/GameFlowState.h"
#include "engine/sound/SoundLayer.h"
#include "game/shell/loop/GameStart.h"
#include "game/shell/shell/PCGameShell.h"
#include "game/shell/timing/FrameTiming.h"
#include "game/shell/timing/PauseGame.h"
#include "game/ui/FlashManager.h"
#include "game/ui/MenuLayer.h"
#include "game/ui/MenuManagerImpl.h"
#include "online/UserManagerPC.h"

namespace zyn {

namespace {

// The state's own pause hold and request: a requester object the pause manager can name.
CallbackStatic1P<void, unsigned int> g_loadHold([](unsigned int) {});
// The callbacks do nothing; their addresses identify the hold or request, so adding and removing
// must name the same object.
CallbackStatic1P<void, unsigned int> g_roundEndRequest([](unsigned int) {});

void PushMenu(int32_t id) {
  GetUiMenuStateManager().PushState(id, 0.0f);
}

void UpdateMenus() {
  GetUiMenuStateManager().Update();
}

// Leaves every menu state (pending id 254) and lets the manager apply it.
void ExitAllMenusAndUpdate() { ExitAllMenuStatesAndUpdate(); }

void SetHudMode(int32_t mode) {
  GetMenuManager().SetHudMode(mode);
}

// The main menu entered, a network round ended or left: the HUD is shut down whole, the
// subtitles kept for what plays next.
void ShutDownHud() {
  GetMenuManager().ShutDownHud(false);
}

bool IsOffline() { return NetManagerBase::IsOffline(); }

uint16_t SessionState() { return GetSessionStateId(); }

// The level frame of PlayGame, MainMenu and EndNetRound: the pending level change, or
// the in-game frame.
void RunLevelFrame() {
  GameFlowState& flow = GetGameFlowState();
  // An in-place change does not count as a level change here and is left to the ordinary game
  // frame.
  if (flow.pendingLevelChange != kLevelChangeNone && flow.pendingLevelChange != kLevelChangeInPlace)
    RunLevelChange(GetMainTracker(), flow, true);
  else
    RunGameFrame(flow);
}

// The front end plays over a game mode: make it current and, when its entry lists maps,
// select map 0 of the base table so the mode's lookups have a map.
void SelectFrontEndGameMode(int32_t mode) {
  SetCurrentGameMode(mode);
  const GameModeEntry* entry = GlobalGameFlow::FindEntry(static_cast<uint32_t>(mode));
  if (entry != nullptr && entry->mapCount > 0) SetSelectedMapWord(kFirstBaseMapWord);
}

// Resumes a world paused under a state that is being left.
void ResumePausedWorld() {
  GameFlowState& flow = GetGameFlowState();
  // Only a world that is paused or loading is resumed, so a caller that sets another world state
  // must do so after this call.
  if (flow.worldState != kWorldPausedOrLoading) return;
  ResumeGame(0);
  flow.flagsB &= ~kFlagsBPauseEndPending;
}

}  // namespace

// ---- PlayGame

void StatePlayGame::Enter(int32_t, int32_t) {
  SetHudMode(1);
  if (RunnableHolder* holder = GetRunnableHolder()) {
    // The whole fixed-size buffer is copied before the current name is emptied, so the name from
    // the last game stays readable as the previous one.
    std::memcpy(holder->previousName, holder->currentName, kRunnableNameSize);
    holder->currentName[0] = '\0';
  }
}

void StatePlayGame::Update() {
  GetGameNotifier().FlushPendingUi();
  if (owner_.leaveRequested) {
    // The collectible being inspected belongs to the game being left.
    if (DynamicLightRig::Exists()) DynamicLightRig::Get().DetachCurrent();
    // Only session state 9 still needs the leaving state; otherwise the main menu follows
    // directly. SetState clears leaveRequested, so it is not cleared here.
    bool toLeave = SessionState() == 9;
    owner_.SetState(toLeave ? MainTracker::kLeaveNetGame : MainTracker::kMainMenu);
    return;
  }
  RunLevelFrame();
}

// ---- LoadLevel

void StateLoadLevel::Enter(int32_t oldState, int32_t) {
  PauseManager* pause = GetPauseManager();
  // The hold spans the object swap and the menu exit below and is dropped at the end of this same
  // method.
  if (pause != nullptr) pause->AddHold(&g_loadHold);
  // Offline the front-end object makes way for the player object; in a session it is the other way
  // round. The preload request is used up only offline, so one made before a network load stays
  // set for the next offline one.
  if (IsOffline()) {
    ReleaseFrontEndObject();
    PreloadPlayerObject(owner_, preloadPlayer != 0);
    preloadPlayer = 0;
  } else {
    ReleasePlayerObject();
    LoadFrontEndObject();
  }
  // These three network states can be left with menus still open, which must not stay up over the
  // load.
  if (oldState == MainTracker::kLeaveNetGame || oldState == MainTracker::kEndNetRound ||
      oldState == MainTracker::kWaitForGame)
    ExitAllMenusAndUpdate();
  if (pause != nullptr) pause->RemoveHold(&g_loadHold);
}

void StateLoadLevel::Update() { LoadPendingLevel(GetGameFlowState()); }

// ---- MainMenu

void StateMainMenu::Enter(int32_t oldState, int32_t) {
  UpdateFrameTiming();
  // Reason 1 has no game to clear away and goes straight to the legal screens. Any other reason
  // first takes down the menus, HUD, sounds, mode data and pause of what ran before, and then runs
  // the level change.
  if (entryReason == 1) {
    GetMenuManager().QueueResource(kLegalMenusResource);
    if (FileSystem* files = GetFileSystem()) files->Sync();  // the legal screens are read before they show
    PushMenu(kMenuStateLegal);
    UpdateMenus();
    DrawPlainFrame();
    SelectFrontEndGameMode(0);
  } else {
    if (PauseManager* pause = GetPauseManager()) pause->Reset();
    ExitAllMenusAndUpdate();
    ShutDownHud();
    GetSoundLayer().StopLevelSounds();
    DrawPlainFrame();
    ReleaseGameModeData();
    // The mode is selected after the old mode data is released, and a session that is still active
    // keeps its own mode instead of 0.
    SelectFrontEndGameMode(IsNetSessionActive() ? GetSessionGameMode() : 0);
    // The world is resumed before the level change, so the front end does not inherit the pause of
    // the game being left.
    ResumePausedWorld();
    RunLevelChange(owner_, GetGameFlowState(), true);
  }
  GetWorldFlags().levelStartMarker = 0;
  CompactGameMemory();
  SetHudMode(0);
  SetStartUnitFlag(0);
  // Coming from creating or joining a game overrides any stored reason, including 1, so this has
  // to stand before the check below.
  if (oldState == MainTracker::kCreateNetGame || oldState == MainTracker::kJoinNetGame) entryReason = 2;
  if (entryReason == 1) {
    PushMenu(kMenuStateLegal);
    UpdateMenus();
  }
  // Makes the first Update that finds the front-end object start the level and push the entry
  // menus, once per entry.
  levelStarted = 0;
  GetMenuManagerImpl().OpenFrontEndMenus();
  LoadFrontEndObject();
}

void StateMainMenu::StartFrontEndLevel() {
  LoadPendingLevel(GetGameFlowState());
  EndLoadingScreen();
  levelStarted = 1;
  CopyCurrentUnitToNextLevel();
  GetUiMenuStateManager().ExitAllStates();
  // Replaces whatever reason was stored. PushEntryMenus has no case of its own for 4, so its
  // default pushes the main menu.
  if (UserManagerPC::GetInstance().ActiveUser() == kNoActiveUser) entryReason = 4;
}

// Turns the entry reason into the first menus. For 2, 7 and 8 the previous state decides as well:
// after kNone the title screen comes up, after states 1 to 4 the main menu, and after the network
// states 5 to 9 the old menus are left first. Coming from kLeaveNetGame (7) with session state 6,
// for example, clears the menus, pushes the main menu and puts the lobby on top.
void StateMainMenu::PushEntryMenus() {
  switch (entryReason) {
    case 1:
      PushMenu(kMenuStateTitleScreen);
      break;
    case 2:
    case 7:
    case 8: {
      int32_t previous = owner_.previousState;
      if (previous == MainTracker::kNone) {
        PushMenu(kMenuStateTitleScreen);
      } else if (previous <= MainTracker::kLoadWaitOnInput) {
        // The comparison relies on the order of StateIndex: the network states must keep their
        // place after kLoadWaitOnInput.
        PushMenu(kMenuStateMainMenu);
      } else {
        ExitAllMenusAndUpdate();
        PushMenu(kMenuStateMainMenu);
      }
      if (SessionState() == 6) PushMenu(kMenuStateLobby);
      break;
    }
    case 3:
      break;
    case 5:
      PushMenu(kMenuStatePressStart);
      break;
    default:
      PushMenu(kMenuStateMainMenu);
      break;
  }
  // Zero means no reason is stored, which lets ReturnToMainMenu record the next one.
  entryReason = 0;
}

void StateMainMenu::Update() {
  // Nothing of the front end runs, not even the level frame, until its object is there.
  if (owner_.frontEndObject == nullptr) return;
  if (!levelStarted) {
    StartFrontEndLevel();
    PushEntryMenus();
  }
  RunLevelFrame();
  GetGameNotifier().FlushPendingUi();
  if (owner_.leaveRequested) {
    // Leaving the front end goes through a level load request for the current unit, not through
    // SetState as in PlayGame.
    GetUiMenuStateManager().RequestExitAll();
    ReleaseGameModeData();
    RequestLevelLoad(GetPCGameShell()->GetCurrentUnitName(), GetGameFlowState(), kLevelChangeLoad, true);
  }
}

void StateMainMenu::Exit(int32_t, int32_t) {
  // Mirrors StateLoadLevel::Enter. In a session the front-end object is kept, so the
  // LoadFrontEndObject call there finds it and requests nothing.
  if (IsOffline())
    ReleaseFrontEndObject();
  else
    ReleasePlayerObject();
  UiMenuStateManager& menus = GetUiMenuStateManager();
  // Character selection is closed only when there was no character profile state to close.
  if (!menus.CloseState(kMenuStateCharacterProfile)) menus.CloseState(kMenuStateCharacterSelection);
  ExitAllMenusAndUpdate();
  GetMenuManager().FrontEndClosed();
  SetHudMode(-1);
  CompactGameMemory();
  CompactGameMemory();
}

// ---- LoadWaitOnInput

void StateLoadWaitOnInput::Update() {
  // With no level frame in this state, timing and input have to be stepped here.
  UpdateFrameTiming();
  Input::Update(false);
  DrawPlainFrame();
}

// ---- CreateNetGame

void StateCreateNetGame::Enter(int32_t, int32_t) {
  SessionParameters parameters;
  parameters.kind = 2;
  parameters.gameMode = 3;
  parameters.settings[0] = 1;
  parameters.settings[1] = 1;
  PCGameShell* shell = GetPCGameShell();
  // The map is looked up from the mode and the current unit's name; without a shell the lookup
  // gets a null name.
  parameters.mapId = FindGameModeMapId(static_cast<uint32_t>(parameters.gameMode),
                                       shell != nullptr ? shell->GetCurrentUnitName() : nullptr);
  GetNetSessionRequests().CreateSession(parameters);
}

void StateCreateNetGame::Update() { DrawPlainFrame(); }

// ---- JoinNetGame

// Asks the session manager to join; false when it is busy or refuses.
bool StateJoinNetGame::AskToJoin() {
  // A busy session manager is not asked at all, and joinRequests counts only the requests really
  // made.
  if (IsNetSessionBusy()) return false;
  ++joinRequests;
  return GetNetSessionRequests().RequestJoin(search_);
}

void StateJoinNetGame::Enter(int32_t, int32_t) {
  GetMenuManager().OpenPopup(kJoinPopup);
  joining = 1;
  GetNetSessionRequests().ResetSearch();
  search_ = SessionParameters();
  search_.gameMode = 3;
  PCGameShell* shell = GetPCGameShell();
  // Either a host or a session name is enough to turn the open search into one for that target.
  if (shell != nullptr && (shell->joinHost[0] != '\0' || shell->joinSession[0] != '\0')) {
    search_.host = shell->joinHost;
    search_.session = shell->joinSession;
    search_.searchKind = 2;
  }
  joinStartTimeMs = GetTimeMs();
  // A refused first request leaves the state from within its own Enter. SetState then runs Exit,
  // which closes the popup opened above and clears joining.
  if (!AskToJoin()) owner_.SetState(MainTracker::kLoadLevel);  // the load decides
}

void StateJoinNetGame::Update() {
  uint64_t now = GetTimeMs();
  // A clock reading earlier than the start counts as expired too, so the wait cannot grow if the
  // clock goes back.
  if (joining && (now < joinStartTimeMs || now - joinStartTimeMs > kRetryMs)) {
    // The timer restarts before the request and whatever its answer, so a refusal also waits the
    // full interval before the next try.
    joinStartTimeMs = now;  // no limit on retries
    AskToJoin();
  }
  DrawPlainFrame();
}

void StateJoinNetGame::Exit(int32_t, int32_t) {
  joining = 0;
  GetMenuManager().ClosePopup(kJoinPopup);
}

// ---- LeaveNetGame

void StateLeaveNetGame::Enter(int32_t, int32_t) {
  ResumePausedWorld();
  ShutDownHud();
  ExitAllMenusAndUpdate();
  // The state owns this callback, and the subscription refers to it until Exit, so it has to live
  // that long.
  sessionCallback_ = new Callback2P<StateLeaveNetGame, void, uint32_t, void*>(this, &StateLeaveNetGame::OnSessionEvent);
  SubscribeSessionEvents(dtp::kSessionLeft, sessionCallback_);
  RequestSessionLeave();
  // Offline no session-left event is needed, so the first Update can already move on to the main
  // menu.
  left = IsOffline() ? 1 : 0;
  BeginLoadingScreen(GetGameFlowState().nextLevelName);
}

void StateLeaveNetGame::OnSessionEvent(uint32_t event, void*) {
  if (event == dtp::kSessionLeft) left = 1;
}

void StateLeaveNetGame::Update() {
  // Drawn before the check, so the state shows at least one frame even when there is nothing to
  // wait for.
  DrawPlainFrame();
  if (!left) return;
  left = 0;
  owner_.SetState(MainTracker::kMainMenu);
}

void StateLeaveNetGame::Exit(int32_t, int32_t) {
  left = 0;
  if (PauseManager* pause = GetPauseManager()) pause->Reset();
  GetSoundLayer().StopLevelSounds();
  GetSoundLayer().Reset();
  GameFlowState& flow = GetGameFlowState();
  // Puts the flow back to a playing world with a load pending and no level change, so nothing
  // asked for by the left game reaches the main menu's Enter.
  flow.worldState = kWorldPlay;
  flow.loadPending = 1;
  flow.pendingLevelChange = kLevelChangeNone;
  ReleaseGameModeData();
  GetWorldFlags().inSession = 0;
  EndLoadingScreen();
  // Unsubscribing comes before the delete; the other order would leave the event list with a
  // pointer to a dead object.
  UnsubscribeSessionEvents(sessionCallback_);
  delete sessionCallback_;
  sessionCallback_ = nullptr;
}

// ---- EndNetRound

void StateEndNetRound::Enter(int32_t, int32_t) {
  // The request stands for the whole state and is removed in Exit.
  if (PauseManager* pause = GetPauseManager()) pause->AddRequest(&g_roundEndRequest);
  UpdateFrameTiming();
  ShutDownHud();
  ExitAllMenusAndUpdate();
  DrawPlainFrame();
  ResumePausedWorld();
  GetFlashManager().SetLayerState(1, 1, 1);
  // Set after ResumePausedWorld, which acts only while the world state is still the paused one;
  // set earlier, it would leave the world paused.
  GetGameFlowState().worldState = kWorldRoundEnded;
  // Saved before everything is cleared, so that Exit can restore the input the player had before
  // the round ended.
  Input::SaveActionTypeStates();
  Input::ClearActionTypeStates();
  Input::SetActionTypeState(17, -1, false);
  Input::DisableActionTypeOne();
  GetMenuManager().RoundEnded(&endOfRound_);
}

void StateEndNetRound::Update() {
  GetGameNotifier().FlushPendingUi();
  if (owner_.leaveRequested) {
    // Unlike PlayGame this does not look at the session state: a finished round is always left
    // through LeaveNetGame.
    owner_.SetState(MainTracker::kLeaveNetGame);
    return;
  }
  RunLevelFrame();
}

void StateEndNetRound::Exit(int32_t, int32_t) {
  if (PauseManager* pause = GetPauseManager()) pause->RemoveRequest(&g_roundEndRequest);
  GetMenuManager().RoundScreensClosed();
  GetFlashManager().SetLayerState(1, 0, 1);
  Input::RestoreActionTypeStates();
}

void StateEndNetRound::OnRoundEnd() {
  const int32_t mode = GetSessionGameMode();
  PushMenu(ChooseEndOfRoundScreen(GlobalGameFlow::FindEntry(static_cast<uint32_t>(mode)),
                                  GameRulesManager::GetInstance().GetSecondsLeft()));
}

// Chooses between a mode's two end screens by the time left. With both set and a limit of 60, 45
// seconds left gives screen B, while exactly 60 gives screen A. Without an entry the result is -1.
int32_t ChooseEndOfRoundScreen(const GameModeEntry* entry, float secondsLeft) {
  if (entry == nullptr) return -1;
  // With no screen A the time does not matter, and B is returned as it is, even when it is
  // kNoEndOfRoundScreen.
  if (entry->endScreenA == kNoEndOfRoundScreen) return entry->endScreenB;
  // An untimed round never falls below the limit: screen A.
  const bool belowLimit = secondsLeft < static_cast<float>(entry->roundTimeLimit);
  if (entry->endScreenB != kNoEndOfRoundScreen && belowLimit) return entry->endScreenB;
  return entry->endScreenA;
}

// ---- WaitForGame

void StateWaitForGame::Enter(int32_t, int32_t) { BeginLoadingScreen(GetGameFlowState().nextLevelName); }
// Only loading frames run here; the switch to another state comes from outside this class.
void StateWaitForGame::Update() { RunLoadingFrame(); }
void StateWaitForGame::Exit(int32_t, int32_t) { EndLoadingScreen(); }

// ---- Front-end object

void LoadFrontEndObject() {
  MainTracker& tracker = GetMainTracker();
  // Several states call this on entry; an object already held is kept and not requested twice.
  if (tracker.frontEndObject != nullptr) return;
  tracker.frontEndObject = GetWorldLayer().RequestObjectLoad(0);  // the front-end id of the content in use
}

void ReleaseFrontEndObject() {
  MainTracker& tracker = GetMainTracker();
  if (tracker.frontEndObject == nullptr) return;
  GetWorldLayer().ReleaseResidentObject(tracker.frontEndObject);
  // Cleared so that a second release does nothing, the next LoadFrontEndObject requests anew and
  // StateMainMenu::Update waits for it.
  tracker.frontEndObject = nullptr;
}

}  // namespace zyn
