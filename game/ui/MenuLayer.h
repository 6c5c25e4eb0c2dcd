#pragma once
// The menu layer as the game flow drives it: the menu-state manager (a stack of menu
// screens by id, with a current and a pending state), the menu manager (HUD modes,
// popups, its idle step) and the text-chat display. The menu screens install their manager
// when game initialisation creates them; until then no state is open and requests are
// refused.
//
//   GetUiMenuStateManager().PushState(zyn::kMenuStateMainMenu, 0.0f);
//   per frame: GetUiMenuStateManager().Update();  GetTextChatDisplayManager().Update();

#include <cstdint>

#include "engine/core/callbacks/Callback.h"
#include "engine/core/statics/Service.h"
#include "game/ui/MenuStateChange.h"

namespace flashkit {
class Value;
}

namespace zyn {

class Player;

/// Menu-state ids the game flow pushes or asks about.
enum MenuStateId : int32_t {
  kMenuStateLegal = 0,
  kMenuStateTitleScreen = 1,
  kMenuStatePressStart = 2,
  kMenuStateProfileLoad = 3,
  kMenuStateAttractMode = 4,
  kMenuStateMainMenu = 5,
  kMenuStateOptions = 7,
  kMenuStateControlOptions = 9,
  kMenuStateOptionsMKB = 10,
  kMenuStateControlsPC = 11,
  kMenuStateDisplayOptions = 12,
  kMenuStateOptionsThirdTab = 13,
  kMenuStateInGameSaveSlot = 14,
  kMenuStateOptionsGraphics = 15,
  kMenuStateMain2Game = 18,
  kMenuStateMainMenuMultiplayer = 19,
  kMenuStateLobby = 34,
  kMenuStateCharacterProfile = 47,
  kMenuStateCharacterSelection = 48,
  kMenuStatePause = 49,
  kMenuStateStatusCompetitive = 50,
  kMenuStateStatusIndividual = 51,
  kMenuStateStatusCoop = 52,
  kMenuStateCalibration = 56,
  kMenuStateSafeFrame = 57,
  kMenuStateMountDlc = 58,
  kMenuStateSelectSaveSlot = 61,
  kMenuStateSelectDifficulty = 62,
  kMenuStateIntroMovie = 63,
  kMenuStateMembers = 76,
  kMenuStateChapterSelect = 81,
  kMenuStateOptionsMatchmaking = 84,
};

/// The in-game menu that shows a player's status offline.
constexpr int32_t kInGameMenuStatus = 0x12;
/// The HUD element of an open status screen.
constexpr int32_t kHudElementStatusScreen = 19;
/// The notification style of a lost controller.
constexpr int32_t kNotificationStyleReconnect = 0x11;

class UiMenuStateManager {
 public:
  virtual ~UiMenuStateManager() = default;
  /// The per-frame update: applies the pending exit.
  virtual void Update() = 0;
  /// Asks for menu state `id`, pushed on the stack, after `delay` seconds; false when `id`
  /// names no state.
  virtual bool PushState(int32_t id, float delay) = 0;
  /// Leaves the top menu state; false when none is shown.
  virtual bool PopState() = 0;
  /// Leaves the top menu state as the player's back does, with the menus' back sound (a
  /// manager without sounds pops plainly).
  virtual bool PopStateWithBackSound() { return PopState(); }
  /// Puts menu state `id` in place of the top one without a transition; false when none is
  /// shown.
  virtual bool ReplaceTopState(int32_t id) = 0;
  /// Leaves every menu state.
  virtual void ExitAllStates() = 0;
  /// True when `id` is on the stack.
  virtual bool IsOnStack(int32_t id) const = 0;
  /// Closes screen `id` when it is open; false when it is not.
  virtual bool CloseState(int32_t id) = 0;
  /// The menu screens' per-frame input step.
  virtual void InputStep() = 0;
  /// The shown state, kMenuStateNone for none.
  virtual uint16_t CurrentIndex() const = 0;
  /// Makes the pending id kMenuPendingExitAll: the next Update leaves every state.
  virtual void RequestExitAll() = 0;
};

class MenuManager {
 public:
  virtual ~MenuManager() = default;
  /// Initialises the manager (game initialisation, before the menu screens).
  virtual void Initialise() = 0;
  /// Creates the HUD's Flash set-up and the in-game HUD screen.
  virtual void CreateHud() = 0;
  /// The per-frame idle step while no level frame runs.
  virtual void IdleStep() = 0;
  /// Once a frame: drives the local player's HUD movies.
  virtual void Update() = 0;
  /// Sets the HUD mode (-1 closed, 0 front end, 1 in game).
  virtual void SetHudMode(int32_t mode) = 0;
  /// Closes the HUD.
  virtual void CloseHud() = 0;
  /// Shuts the whole HUD down at a change of game state (the main menu entered, a network
  /// round ended or left); with the flag the subtitle movie goes too.
  virtual void ShutDownHud(bool releaseSubtitles) = 0;
  /// Opens popup `id` (the pause popup is 8).
  virtual void OpenPopup(int32_t id) = 0;
  /// Releases popup `id`.
  virtual void ClosePopup(int32_t id) = 0;
  /// Closes the pause popup.
  virtual void ClosePausePopup() = 0;
  /// Closes the hint panel.
  virtual void CloseHintPanel() = 0;
  /// Queues a menu resource by name for loading (the legal screens at first start).
  virtual void QueueResource(const char* name) = 0;
  /// The network round ended: the round screens open, and `endOfRound` (kept until
  /// RoundScreensClosed) pushes the screen the game mode shows at its end.
  virtual void RoundEnded(CallbackBase0P<void>* endOfRound) = 0;
  /// The round screens close.
  virtual void RoundScreensClosed() = 0;
  /// The front end closed (a game starts).
  virtual void FrontEndClosed() = 0;
  /// Resets the profile's multiplayer loadout entries whose content is not available to the
  /// catalogue's defaults, saving the profile when that changed them (the main menu's entry).
  virtual void ResetUnavailableLoadoutItems() = 0;
  /// The menu layer's reset step of a display frame drawn with reset.
  virtual void ResetStep() = 0;
  /// Clears the debug corner texts and sets their screen's width to 1024.
  virtual void ResetDebugCornerTexts() = 0;
  /// Queues the debug corner texts as debug text (once a frame).
  virtual void DrawDebugCornerTexts() = 0;

  // The in-game frame's HUD and status-screen questions, by player index (the HUD owner).
  /// Checks the player's HUD elements (while paused).
  virtual void CheckHudElements(int32_t player) = 0;
  /// True while the player's HUD is busy.
  virtual bool IsHudBusy(int32_t player) const = 0;
  /// True when the player's HUD shows `element`.
  virtual bool HasHudElement(int32_t player, int32_t element) const = 0;
  /// The multiplayer HUD's marker of the player (by intro id) shows the fill value: above 0
  /// it takes its filling state, 0 returns it to its plain state.
  virtual void SetPlayerMarkerFill(uint32_t playerIntroId, float value) = 0;
  /// A status-screen request held for the player, and its clearing.
  virtual bool HasStatusRequest(int32_t player) const = 0;
  virtual void ClearStatusRequest(int32_t player) = 0;
  /// True while the player's status screen is locked.
  virtual bool IsStatusScreenLocked(int32_t player) const = 0;
  /// True when the menus do not let the player's status screen open now.
  virtual bool RefusesStatusScreen(int32_t player) const = 0;
  /// True when the status menu asks to be closed.
  virtual bool IsStatusCloseRequested() const = 0;
  /// Closes the player's status menu.
  virtual void CloseStatusMenu(int32_t player) = 0;
  /// Opens an in-game menu for the player.
  virtual void OpenInGameMenu(int32_t menu, int32_t player) = 0;
  /// True while a notification or a chat pop-up shows.
  virtual bool IsNotificationShowing() const = 0;
  /// Loads and shows the game rules' main resource.
  virtual void LoadRulesResource(uint16_t objectId, int priority) = 0;
  /// Whether the rules' main resource `objectId` is the one the menus hold.
  virtual bool IsRulesResourceLoaded(uint16_t objectId) const = 0;
  /// Clears the menus' two rules pointers.
  virtual void ReleaseRulesResources() = 0;

  // Level changes.
  /// Releases the data of a multiplayer game.
  virtual void ReleaseMultiplayerData() = 0;
  /// The level resets: 0 the menu manager's own, 1 to 3 the three of the later teardown.
  virtual void ResetLevel(int32_t which) = 0;
  /// Releases the main resource of the current game mode's rules.
  virtual void ReleaseRulesMainResource() = 0;
  /// The loading screen: shown, hidden, updated each loading frame, and its tip.
  virtual void ShowLoadingScreen() = 0;
  virtual void HideLoadingScreen() = 0;
  virtual void UpdateLoadingScreen() = 0;
  virtual void ShowLoadingTip() = 0;
  /// Clears the flag that is set while a level loads.
  virtual void ClearLoadingFlag() = 0;
  /// Tells the HUD a message ("LevelLoadComplete").
  virtual void TellHud(const char* message) = 0;
  /// True when the menus take the loaded level (its fade-in and post-load steps).
  virtual bool AcceptsLoadedLevel() = 0;
  virtual void PostLoadStep() = 0;
  /// The text of a key of the menu string table; the key itself when it has none.
  virtual const char* LocalizeString(const char* key) = 0;

  // The game window.
  /// Closing the window: when the menus can ask, shows the "Menu_QuitToWindowsWarning"
  /// question (once) and takes over, returning true; false lets the window quit at once.
  virtual bool AskQuitToWindows() = 0;
  /// The full-screen flags changed (Alt+Enter): the graphics options screen, when it
  /// exists, shows them anew in its full-screen and exclusive full-screen items.
  virtual void RefreshGraphicsOptionItems() = 0;
};

class TextChatDisplayManager {
 public:
  virtual ~TextChatDisplayManager() = default;
  /// The per-frame update.
  virtual void Update() = 0;
  /// Forgets every chat line.
  virtual void Clear() = 0;
  /// True while the chat line takes typed text.
  virtual bool IsTakingTypedText() = 0;
  /// A chat line the network accepted: shown as "sender says: text" (sender in UTF-8).
  virtual void AddChatLine(const char* text, const char* sender, bool teamOnly) = 0;
  /// A mouse event of the chat movie (its pop-up's buttons).
  virtual void OnMouseEvent(const char* name, const flashkit::Value* args, uint32_t count) = 0;
};

/// The HUD's kill feed (the multiplayer HUD's scores build it).
class HudKillFeed {
 public:
  virtual ~HudKillFeed() = default;
  /// A kill: the killer (null: none), the victim and the damage type.
  virtual void AddKill(const Player* killer, const Player* victim, int32_t damageType) = 0;
};

/// The kill feed in force (the least one shows nothing).
ServiceSlot<HudKillFeed>& HudKillFeedSlot();
HudKillFeed& GetHudKillFeed();

/// The pause popup of the menu manager.
constexpr int32_t kPausePopup = 8;
/// The menu resource of the legal screens shown at first start.
constexpr const char* kLegalMenusResource = "Legal_Menus";

/// The menu-state manager in force.
ServiceSlot<UiMenuStateManager>& UiMenuStateManagerSlot();
/// UiMenuStateManagerSlot().Get().
UiMenuStateManager& GetUiMenuStateManager();
/// The menu manager in force.
ServiceSlot<MenuManager>& MenuManagerSlot();
/// MenuManagerSlot().Get().
MenuManager& GetMenuManager();
/// The text-chat display manager in force.
ServiceSlot<TextChatDisplayManager>& TextChatDisplayManagerSlot();
/// TextChatDisplayManagerSlot().Get().
TextChatDisplayManager& GetTextChatDisplayManager();

/// The kill feed in force (the least one shows nothing).
ServiceSlot<HudKillFeed>& HudKillFeedSlot();
HudKillFeed& GetHudKillFeed();

/// Leaves every menu state (pending id kMenuPendingExitAll) and lets Update apply it.
void ExitAllMenuStatesAndUpdate();

}  // namespace zyn
