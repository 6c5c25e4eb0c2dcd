#pragma once
// The pause and status-screen buttons and the lost-controller pause of the in-game
// frame. Every normal, paused and held frame gathers what it knows about the local
// player, its input device, the menus and the pause manager, then decides: a controller
// lost since the previous frame brings the reconnect notification (and, in play, the
// pause menu), the pause button pushes the pause menu (or stops a running benchmark),
// the status button opens or closes the status screen, and the pause manager updates.
//
//   per world frame: zyn::UpdatePauseAndMenuButtons();
//   a new game:      zyn::ResetControllerPresence();

#include <cstdint>

#include "engine/core/pause/PauseManager.h"

namespace zyn {

/// Local player slots whose devices the pause logic follows.
constexpr int kPauseSlots = 4;
/// Input actions the buttons read.
constexpr int kActionPause = 202;
constexpr int kActionStatusScreen = 204;

/// What the pause button's decision reads.
struct PauseButtonFacts {
  bool pausePressed = false;
  bool notificationShowing = false;  ///< a notification or a chat pop-up
  bool pauseRequesters = false;      ///< the pause manager has requesters
  uint8_t worldState = 0;
  int32_t trackerState = 0;          ///< the top-level state
  bool hudBusy = false;
  bool statusScreenUp = false;
  bool pauseOrSaveMenuOnStack = false;  ///< menu state 49 or 14 is on the stack
  bool fading = false;                  ///< fade channel 9 or 10 is not at 0
  bool benchmarkActive = false;
};

enum class PauseButtonAction { kNone, kStopBenchmark, kPushPauseMenu };

/// The pause button's decision.
PauseButtonAction DecidePauseButton(const PauseButtonFacts& facts);

/// What the status screen's decision reads.
struct StatusScreenFacts {
  bool requester = false;        ///< a local player asks (button or held request)
  bool pausePressed = false;
  bool wanted = false;           ///< the status button was pressed
  bool requestHeld = false;      ///< the menus hold a status request for the player
  bool statusScreenUp = false;
  bool notificationShowing = false;
  uint8_t worldState = 0;
  bool locked = false;           ///< the player's status screen is locked
  bool cinematicRefuses = false;
  bool hudBusy = false;
  bool instanceForbids = false;  ///< "tutorial_active" or "DisableObjectivesAccess"
  bool menusRefuse = false;
  bool pauseRequesters = false;
  bool fading = false;
  bool benchmarkActive = false;
  bool closeFlag = false;        ///< the menus ask to close the status menu
};

enum class StatusScreenAction { kNone, kOpen, kCloseStatusMenu, kClearRequest };

/// The status screen's decision.
StatusScreenAction DecideStatusScreen(const StatusScreenFacts& facts);

/// What a lost controller's decision reads.
struct LostControllerFacts {
  int32_t trackerState = 0;
  bool statusScreenUp = false;
  bool hudBusy = false;
  bool hostOrClient = false;
  bool pauseMenuOnStack = false;
  bool pauseRequesters = false;
};

/// True when a controller lost in these circumstances pushes the pause menu (the
/// reconnect notification comes in any case).
bool LostControllerPushesPause(const LostControllerFacts& facts);

/// The pause request of a status screen opened offline; the status menu removes it when
/// it closes.
PauseManager::Object& StatusScreenPauseRequest();

/// The in-game frame's button step (see above).
void UpdatePauseAndMenuButtons();
/// Forgets which devices were present.
void ResetControllerPresence();

}  // namespace zyn
