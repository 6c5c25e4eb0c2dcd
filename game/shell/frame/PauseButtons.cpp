/*
 * Collects what is known about the one local player into plain fact structs, lets three decision
 * functions without side effects choose, and then acts on their answers. UpdatePauseAndMenuButtons
 * drives it in a fixed order: lost controllers, pause button, status screen, pause manager.
 * Notification, HUD and fade states are read once at the start, but pause requesters are asked for
 * again in each part, since an earlier part may have changed them. Between frames it keeps the
 * device presence arrays, and a single pause request object that is shared with the status menu.
 */
#include "game/shell/frame/PauseButtons.h"

#include "engine/cinematic/CinematicHandler.h"
#include "engine/core/notify/NotificationDisplayManagerBase.h"
#include "engine/core/pause/PauseManager.h"
#include "engine/core/symbols/Symbol.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "engine/instance/components/health/HealthComponentArray.h"
#include "engine/fx/EffectsLayer.h"
#include "game/net/session/NetSessionQueries.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"
#include "game/shell/input/Input.h"
#include "game/shell/data/GameModeSelection.h"
#include "game/shell/input/PlayerInput.h"
#include "game/shell/loop/GameFlowState.h"
#include "game/shell/startup/Benchmark.h"
#include "game/shell/tracker/MainTracker.h"
#include "game/ui/MenuLayer.h"

namespace zyn {

namespace {

/// The fade channels that hold the buttons back while they fade.
constexpr int kFadeChannelA = 9;
constexpr int kFadeChannelB = 10;
/// The game mode numbers whose status screens differ online.
constexpr int32_t kCoopStatusGameMode = 3;
constexpr int32_t kIndividualStatusGameMode = 11;

// Main thread only: whether each slot's device was present this frame and the last.
uint8_t g_devicePresent[kPauseSlots] = {};
// A loss is the step from 1 here to 0 in the current array. Both arrays are indexed by position in
// the player list, not by device number.
uint8_t g_devicePresentBefore[kPauseSlots] = {};

// Compares with exactly 0, so a channel resting at any other value, such as a fully dark screen,
// counts as fading too.
bool IsFading() {
  const EffectsLayer& effects = GetEffectsLayer();
  return effects.GetFadeChannel(kFadeChannelA) != 0.0f || effects.GetFadeChannel(kFadeChannelB) != 0.0f;
}

bool HasPauseRequesters() {
  const PauseManager* pause = GetPauseManager();
  return pause != nullptr && pause->HasRequesters();
}

// An instance variable that was never set reads false without being added.
bool InstanceVariableIsTrue(const Instance& instance, const char* name) {
  Symbol symbol;
  Symbol::FromName(symbol, name, false);
  // An id of 0 means the name has no symbol yet, so no instance can hold such a variable. The
  // reference below needs both the slot index and the unique id to name one particular instance.
  if (symbol.Id() == 0) return false;
  return VariableRef(VariableRef::kInstance, symbol, instance.handle.slotIndex, instance.handle.uniqueId).GetBool();
}

bool InstanceForbidsStatusScreen(const Player& player) {
  return player.instance != nullptr && (InstanceVariableIsTrue(*player.instance, "tutorial_active") ||
                                        InstanceVariableIsTrue(*player.instance, "DisableObjectivesAccess"));
}

// Deliberately empty: the request exists to be counted as a requester, and its callback has
// nothing to do.
void NoPauseEvent(unsigned int /*code*/) {}

// Offline the buttons answer a living player only: her instance's health is above 0.
bool IsAlive(const Player& player) {
  // A player without a health component counts as not living, so offline her buttons are ignored.
  const HealthComponent* health = FindHealthComponent(player.instance);
  return health != nullptr && health->currentHealth > 0;
}

// Any mode other than the two named ones gets the competitive screen.
int32_t OnlineStatusMenu() {
  switch (GetCurrentGameMode()) {
    case kCoopStatusGameMode: return kMenuStateStatusCoop;
    case kIndividualStatusGameMode: return kMenuStateStatusIndividual;
    default: return kMenuStateStatusCompetitive;
  }
}

void NotifyLostController(int slot, MenuManager& menus) {
  NotificationDisplayManagerBase* notifications = GetNotificationDisplayManager();
  if (notifications == nullptr) return;
  const char* text = menus.LocalizeString("reconnect_controller");
  notifications->AddMessage(slot, nullptr, kNotificationStyleReconnect, text);
}

}  // namespace

// A single blocking fact outweighs the press, and the benchmark is looked at last. A press during
// a benchmark gives kStopBenchmark, but the same press while a fade runs gives kNone and the
// benchmark goes on.
PauseButtonAction DecidePauseButton(const PauseButtonFacts& facts) {
  if (!facts.pausePressed || facts.notificationShowing || facts.pauseRequesters ||
      facts.worldState == kWorldResumedByScript || facts.trackerState == MainTracker::kMainMenu ||
      facts.trackerState == MainTracker::kEndNetRound || facts.hudBusy || facts.statusScreenUp ||
      facts.pauseOrSaveMenuOnStack || facts.fading) {
    return PauseButtonAction::kNone;
  }
  return facts.benchmarkActive ? PauseButtonAction::kStopBenchmark : PauseButtonAction::kPushPauseMenu;
}

StatusScreenAction DecideStatusScreen(const StatusScreenFacts& facts) {
  // The pause button wins over the status button in the same frame. A held request is then neither
  // opened nor cleared and stays for a later frame.
  if (!facts.requester || facts.pausePressed || !(facts.wanted || facts.requestHeld)) return StatusScreenAction::kNone;
  const bool worldBusy = facts.worldState == kWorldPausedOrLoading || facts.worldState == kWorldHeldByMenu ||
                         facts.worldState == kWorldRoundEnded;
  const bool mayOpen = !facts.statusScreenUp && !facts.notificationShowing && !worldBusy && !facts.locked &&
                       !facts.cinematicRefuses && !facts.hudBusy && !facts.instanceForbids && !facts.menusRefuse &&
                       !facts.pauseRequesters && !facts.fading && !facts.benchmarkActive;
  // The order matters: open, then close, then clear. With the screen up and the close flag set the
  // answer is kCloseStatusMenu. A held request on a locked screen gives kClearRequest, so it is
  // dropped instead of opening the screen later. A mere press on a locked screen gives kNone.
  if (mayOpen) return StatusScreenAction::kOpen;
  if (facts.statusScreenUp && facts.closeFlag) return StatusScreenAction::kCloseStatusMenu;
  if (facts.requestHeld) return StatusScreenAction::kClearRequest;
  return StatusScreenAction::kNone;
}

PauseManager::Object& StatusScreenPauseRequest() {
  // A function static, so each call returns the same object. Adding and removing the request must
  // use the same address for the removal to find it.
  static CallbackStatic1P<void, unsigned int> request(&NoPauseEvent);
  return request;
}

bool LostControllerPushesPause(const LostControllerFacts& facts) {
  return facts.trackerState != MainTracker::kMainMenu && !facts.statusScreenUp && !facts.hudBusy &&
         !facts.hostOrClient && !facts.pauseMenuOnStack && !facts.pauseRequesters;
}

// Clearing both arrays means a device must be seen present again before its absence counts as a
// loss.
void ResetControllerPresence() {
  for (int slot = 0; slot < kPauseSlots; ++slot) g_devicePresent[slot] = g_devicePresentBefore[slot] = 0;
}

void UpdatePauseAndMenuButtons() {
  GameFlowState& flow = GetGameFlowState();
  MainTracker& tracker = GetMainTracker();
  MenuManager& menus = GetMenuManager();
  UiMenuStateManager& menuStates = GetUiMenuStateManager();
  const bool hostOrClient = IsNetSessionActive();
  const bool notificationShowing = menus.IsNotificationShowing();
  const bool fading = IsFading();

  // The local player (at most one) and what it asks for.
  PlayerList& players = GetPlayerList();
  Player* requester = nullptr;
  int32_t requesterIndex = 0;
  bool pausePressed = false;
  bool statusWanted = false;
  bool hudBusy = false;
  bool statusScreenUp = false;
  // Stops at the first locally controlled player. With none, the flags keep their false defaults
  // and no button does anything.
  for (uint32_t i = 0; i < players.Count(); ++i) {
    Player& player = players.At(i);
    if (player.controlKind != Player::kControlLocal) continue;
    const int32_t index = static_cast<int32_t>(i);
    const int device = player.inputDevice;
    // Online a dead player's buttons still count; offline they do not, and a held status request
    // is passed over as well.
    if (hostOrClient || IsAlive(player)) {
      pausePressed = Input::IsActionTriggered(device, kActionPause, Input::kAccessToken);
      // A press without the allowed bit falls through to the held request, which can still make
      // this player the requester, but then statusWanted stays false.
      if (Input::IsActionTriggered(device, kActionStatusScreen, Input::kAccessToken) &&
          (player.stateWord & Player::kStateStatusScreenAllowed)) {
        statusWanted = true;
        requester = &player;
        requesterIndex = index;
      } else if (menus.HasStatusRequest(index)) {
        requester = &player;
        requesterIndex = index;
      }
    }
    // Just the local player's slot is written. The other slots keep their old value in both arrays
    // and so cannot report a loss. Players from index 4 on are not followed.
    if (i < kPauseSlots) g_devicePresent[i] = Input::IsDevicePresent(device) ? 1 : 0;
    hudBusy = menus.IsHudBusy(index);
    const uint16_t menuState = menuStates.CurrentIndex();
    // The screen can be up as a HUD element or as one of three menu states; either is enough.
    statusScreenUp = menus.HasHudElement(index, kHudElementStatusScreen) ||
                     menuState == kMenuStateStatusCompetitive || menuState == kMenuStateStatusIndividual ||
                     menuState == kMenuStateStatusCoop;
    break;
  }

  // Controllers lost since the previous frame.
  for (int slot = 0; slot < kPauseSlots; ++slot) {
    // Present before and absent now, 1 and 0, gets past this test. The copy after the loop makes
    // it 0 and 0 for the next frame, so each loss is handled once.
    if (!g_devicePresentBefore[slot] || g_devicePresent[slot]) continue;
    LostControllerFacts lost;
    lost.trackerState = tracker.currentState;
    lost.statusScreenUp = statusScreenUp;
    lost.hudBusy = hudBusy;
    lost.hostOrClient = hostOrClient;
    lost.pauseMenuOnStack = menuStates.IsOnStack(kMenuStatePause);
    lost.pauseRequesters = HasPauseRequesters();
    if (LostControllerPushesPause(lost)) menuStates.PushState(kMenuStatePause, 0.0f);
    NotifyLostController(slot, menus);
    // Online no pause menu is pushed for a lost controller, so play goes on and the slot's input
    // is reset instead.
    if (tracker.currentState != MainTracker::kMainMenu && hostOrClient) {
      if (PlayerInput* input = Input::GetPlayerInput(slot)) input->Reset();
    }
  }
  for (int slot = 0; slot < kPauseSlots; ++slot) g_devicePresentBefore[slot] = g_devicePresent[slot];

  // The pause button.
  PauseButtonFacts pause;
  pause.pausePressed = pausePressed;
  pause.notificationShowing = notificationShowing;
  pause.pauseRequesters = HasPauseRequesters();
  pause.worldState = flow.worldState;
  pause.trackerState = tracker.currentState;
  pause.hudBusy = hudBusy;
  pause.statusScreenUp = statusScreenUp;
  // Asked after the lost-controller part, which may already have pushed the pause menu in this
  // frame.
  pause.pauseOrSaveMenuOnStack =
      menuStates.IsOnStack(kMenuStatePause) || menuStates.IsOnStack(kMenuStateInGameSaveSlot);
  pause.fading = fading;
  pause.benchmarkActive = IsBenchmarkActive();
  switch (DecidePauseButton(pause)) {
    case PauseButtonAction::kStopBenchmark:
      ReturnFromBenchmarkResults();
      SetBenchmarkState(kBenchmarkOff);
      break;
    case PauseButtonAction::kPushPauseMenu:
      menuStates.PushState(kMenuStatePause, 0.0f);
      menuStates.Update();
      break;
    case PauseButtonAction::kNone:
      break;
  }

  // The status screen.
  StatusScreenFacts status;
  status.requester = requester != nullptr;
  status.pausePressed = pausePressed;
  status.wanted = statusWanted;
  status.requestHeld = requester != nullptr && menus.HasStatusRequest(requesterIndex);
  status.statusScreenUp = statusScreenUp;
  status.notificationShowing = notificationShowing;
  status.worldState = flow.worldState;
  // Without a requester these facts stay false and index 0 is a mere placeholder; the decision is
  // then kNone, so neither is used.
  if (requester != nullptr) {
    status.locked = menus.IsStatusScreenLocked(requesterIndex);
    status.cinematicRefuses = flow.cinematicHandler != nullptr && flow.cinematicHandler->RefusesStatusScreen();
    status.instanceForbids = InstanceForbidsStatusScreen(*requester);
    status.menusRefuse = menus.RefusesStatusScreen(requesterIndex);
  }
  status.hudBusy = hudBusy;
  status.pauseRequesters = HasPauseRequesters();
  status.fading = fading;
  status.benchmarkActive = IsBenchmarkActive();
  status.closeFlag = menus.IsStatusCloseRequested();
  switch (DecideStatusScreen(status)) {
    case StatusScreenAction::kOpen:
      // Offline the status screen pauses the game through the request, if there is a pause
      // manager. Online only a menu state is pushed and no pause is requested.
      if (!hostOrClient) {
        if (PauseManager* pauseManager = GetPauseManager()) pauseManager->AddRequest(&StatusScreenPauseRequest());
        menus.OpenInGameMenu(kInGameMenuStatus, requesterIndex);
      } else {
        menuStates.PushState(OnlineStatusMenu(), 0.0f);
      }
      break;
    case StatusScreenAction::kCloseStatusMenu:
      menus.CloseStatusMenu(requesterIndex);
      break;
    case StatusScreenAction::kClearRequest:
      menus.ClearStatusRequest(requesterIndex);
      break;
    case StatusScreenAction::kNone:
      break;
  }

  // The pause manager, once the level has run a frame.
  if (flow.frameCounter > 0 && PauseManager::Exists()) {
    const bool mainMenuPaused =
        tracker.currentState == MainTracker::kMainMenu && flow.worldState == kWorldPausedOrLoading;
    // While a fade runs the pause manager is not updated, so pause changes wait for its end. The
    // main menu with its world paused is the exception. The fade value is the one read at the
    // start of this function.
    if (!fading || mainMenuPaused) GetPauseManager()->Update();
  }
}

}  // namespace zyn
