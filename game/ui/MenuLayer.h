#pragma once
// The menu layer as the game flow drives it: the menu-state manager (a stack of menu
// screens by id, with a current and a pending state), the menu manager (HUD modes,
// popups, its idle step) and the text-chat display. The menu screens are not built yet:
// these least objects keep the current and pending states and the stack of pushed ids,
// and do nothing else.
//
//   zyn::UiMenuStateManager::Create();   zyn::MenuManager::Create();   // game initialisation
//   GetUiMenuStateManager()->PushState(zyn::kMenuStateMainMenu, 0.0f);
//   per frame: GetUiMenuStateManager()->Update();  GetTextChatDisplayManager()->Update();

#include <cstdint>

#include "engine/core/callbacks/Callback.h"

namespace zyn {

/// Menu-state ids the game flow pushes or asks about.
enum MenuStateId : int32_t {
  kMenuStateLegal = 0,
  kMenuStateTitleScreen = 1,
  kMenuStatePressStart = 2,
  kMenuStateMainMenu = 5,
  kMenuStateInGameSaveSlot = 14,
  kMenuStateMainMenuMultiplayer = 19,
  kMenuStateLobby = 34,
  kMenuStateCharacterProfile = 47,
  kMenuStateCharacterSelection = 48,
  kMenuStatePause = 49,
  kMenuStateStatusCompetitive = 50,
  kMenuStateStatusIndividual = 51,
  kMenuStateStatusCoop = 52,
};

/// The in-game menu that shows a player's status offline.
constexpr int32_t kInGameMenuStatus = 0x12;
/// The HUD element of an open status screen.
constexpr int32_t kHudElementStatusScreen = 19;
/// The notification style of a lost controller.
constexpr int32_t kNotificationStyleReconnect = 0x11;

/// The pending id that leaves every menu state.
constexpr uint16_t kMenuPendingExitAll = 254;
/// The current index while no menu state is shown.
constexpr uint16_t kMenuStateNone = 0xFFFF;

class UiMenuStateManager {
 public:
  virtual ~UiMenuStateManager() = default;
  /// Creates the default manager unless one is installed.
  static void Create();
  /// The per-frame update: applies the pending exit.
  virtual void Update();
  /// Pushes menu state `id` with a blend time.
  virtual void PushState(int32_t id, float blendTime);
  /// Leaves every menu state.
  virtual void ExitAllStates();
  /// True when `id` is on the stack.
  virtual bool IsOnStack(int32_t id) const;
  /// Leaves every menu state (pending id 254) and lets Update apply it.
  void ExitAllAndUpdate() {
    pendingIndex = kMenuPendingExitAll;
    ExitAllStates();
    Update();
  }
  /// Closes screen `id` when it is open; false when it is not.
  virtual bool CloseState(int32_t id);
  /// The menu screens' per-frame input step.
  virtual void InputStep() {}

  uint16_t currentIndex = kMenuStateNone;  ///< the shown state, kMenuStateNone for none
  uint16_t pendingIndex = kMenuStateNone;  ///< kMenuPendingExitAll leaves all at Update

 protected:
  static constexpr int kStackDepth = 16;
  int32_t stack_[kStackDepth] = {};
  int32_t depth_ = 0;
};

class MenuManager {
 public:
  virtual ~MenuManager() = default;
  /// Creates the default manager unless one is installed.
  static void Create();
  /// Initialises the manager (game initialisation, before the menu screens).
  virtual void Initialise() {}
  /// Creates the HUD's Flash set-up and the in-game HUD screen.
  virtual void CreateHud() {}
  /// The per-frame idle step while no level frame runs.
  virtual void IdleStep() {}
  /// Sets the HUD mode (-1 closed, 0 front end, 1 in game).
  virtual void SetHudMode(int32_t mode) { hudMode = mode; }
  /// Closes the HUD.
  virtual void CloseHud() {}
  /// Opens popup `id` (the pause popup is 8).
  virtual void OpenPopup(int32_t /*id*/) {}
  /// Releases popup `id`.
  virtual void ClosePopup(int32_t /*id*/) {}
  /// Closes the pause popup.
  virtual void ClosePausePopup() {}
  /// Closes the hint panel.
  virtual void CloseHintPanel() {}
  /// Queues a menu resource by name for loading (the legal screens at first start).
  virtual void QueueResource(const char* /*name*/) {}
  /// The network round ended: the round screens open, and `endOfRound` (kept until
  /// RoundScreensClosed) pushes the screen the game mode shows at its end.
  virtual void RoundEnded(CallbackBase0P<void>* /*endOfRound*/) {}
  /// The round screens close.
  virtual void RoundScreensClosed() {}
  /// The front end closed (a game starts).
  virtual void FrontEndClosed() {}
  /// The menu layer's reset step of a display frame drawn with reset.
  virtual void ResetStep() {}

  // The in-game frame's HUD and status-screen questions, by player index (the HUD owner).
  /// Checks the player's HUD elements (while paused).
  virtual void CheckHudElements(int32_t /*player*/) {}
  /// True while the player's HUD is busy.
  virtual bool IsHudBusy(int32_t /*player*/) const { return false; }
  /// True when the player's HUD shows `element`.
  virtual bool HasHudElement(int32_t /*player*/, int32_t /*element*/) const { return false; }
  /// A status-screen request held for the player, and its clearing.
  virtual bool HasStatusRequest(int32_t /*player*/) const { return false; }
  virtual void ClearStatusRequest(int32_t /*player*/) {}
  /// True while the player's status screen is locked.
  virtual bool IsStatusScreenLocked(int32_t /*player*/) const { return false; }
  /// True when the menus do not let the player's status screen open now.
  virtual bool RefusesStatusScreen(int32_t /*player*/) const { return false; }
  /// Closes the player's status menu.
  virtual void CloseStatusMenu(int32_t /*player*/) {}
  /// Opens an in-game menu for the player.
  virtual void OpenInGameMenu(int32_t /*menu*/, int32_t /*player*/) {}
  /// True while a notification or a chat pop-up shows.
  virtual bool IsNotificationShowing() const { return false; }
  /// Loads and shows the game rules' main resource (the least manager keeps its id).
  virtual void LoadRulesResource(uint16_t objectId, int /*priority*/) { rulesResource_ = objectId; }
  /// Whether the rules' main resource `objectId` is the one the menus hold.
  virtual bool IsRulesResourceLoaded(uint16_t objectId) const { return rulesResource_ != 0 && rulesResource_ == objectId; }
  /// Clears the menus' two rules pointers.
  virtual void ReleaseRulesResources() { rulesResource_ = 0; }

  // Level changes.
  /// Releases the data of a multiplayer game.
  virtual void ReleaseMultiplayerData() {}
  /// The level resets: 0 the menu manager's own, 1 to 3 the three of the later teardown.
  virtual void ResetLevel(int32_t /*which*/) {}
  /// Releases the main resource of the current game mode's rules.
  virtual void ReleaseRulesMainResource() {}
  /// The loading screen: shown, hidden, updated each loading frame, and its tip.
  virtual void ShowLoadingScreen() {}
  virtual void HideLoadingScreen() {}
  virtual void UpdateLoadingScreen() {}
  virtual void ShowLoadingTip() {}
  /// Tells the HUD a message ("LevelLoadComplete").
  virtual void TellHud(const char* /*message*/) {}
  /// True when the menus take the loaded level (its fade-in and post-load steps).
  virtual bool AcceptsLoadedLevel() { return true; }
  virtual void PostLoadStep() {}
  /// The text of a key of the menu string table; the key itself when it has none.
  virtual const char* LocalizeString(const char* key) { return key; }

  // The game window.
  /// Closing the window: when the menus can ask, shows the "Menu_QuitToWindowsWarning"
  /// question (once) and takes over, returning true; false lets the window quit at once.
  virtual bool AskQuitToWindows() { return false; }
  /// The full-screen flags changed (Alt+Enter): the graphics options screen, when it
  /// exists, shows them anew in its full-screen and exclusive full-screen items.
  virtual void RefreshGraphicsOptionItems() {}

  int32_t hudMode = -1;
  uint8_t loadingFlag = 0;  ///< set while a level loads
  uint8_t closeStatusFlag = 0;  ///< set when the status menu asks to be closed

 private:
  uint16_t rulesResource_ = 0;
};

class TextChatDisplayManager {
 public:
  virtual ~TextChatDisplayManager() = default;
  /// Creates the default manager unless one is installed.
  static void Create();
  /// The per-frame update.
  virtual void Update() {}
};

/// The pause popup of the menu manager.
constexpr int32_t kPausePopup = 8;
/// The menu resource of the legal screens shown at first start.
constexpr const char* kLegalMenusResource = "Legal_Menus";

/// The menu-state manager, or null before Create.
UiMenuStateManager* GetUiMenuStateManager();
void SetUiMenuStateManager(UiMenuStateManager* manager);
/// The menu manager, or null before Create.
MenuManager* GetMenuManager();
void SetMenuManager(MenuManager* manager);
/// The text-chat display manager, or null before Create.
TextChatDisplayManager* GetTextChatDisplayManager();
void SetTextChatDisplayManager(TextChatDisplayManager* manager);

}  // namespace zyn
