#pragma once
// Leaving a level and entering another. A request records the next level and a pending
// change kind in GameFlowState; on the next frame the running top-level state calls
// RunLevelChange, which tears the world down and switches to LoadLevel; the LoadLevel
// state then loads the pending level behind the loading screen (LoadPendingLevel) and
// picks the state that follows. A reload of the current unit, or the restore after a
// network session change, rebuilds the world in place (TearDownForRestore and
// RestoreGameState). While any of it waits, RunLoadingFrame keeps the shell, the saves,
// the menus and the screen alive; every wait ends when the shell stops.
//
//   zyn::RequestLevelLoad("oceanvista", flow, zyn::kLevelChangeLoad, true);   // any frame
//   PlayGame:  if (pending kind is neither 0 nor 5) zyn::RunLevelChange(tracker, flow, true);
//   LoadLevel: zyn::LoadPendingLevel(flow);     // -> PlayGame, MainMenu, WaitForGame ...
//
// Main thread only.

#include <cstdint>

namespace zyn {

struct GameFlowState;
class Instance;
class MainTracker;

/// Kinds of GameFlowState::pendingLevelChange.
enum LevelChangeKind : uint8_t {
  kLevelChangeNone = 0,          ///< nothing pending
  kLevelChangeRestart = 1,       ///< a level restart without a restart checkpoint
  kLevelChangeLoad = 2,          ///< a level load
  kLevelChangeReloadUnit = 3,    ///< a reload of the current unit
  kLevelChangeUnitLoad = 4,      ///< a load that keeps the AI and unit state
  kLevelChangeInPlace = 5,       ///< nothing to tear down: the frame runs normally
  kLevelChangeRestoreSave = 6,   ///< the menus' continue or load
  kLevelChangeRestartFrames = 7, ///< plain frames until something else changes the kind
};

/// Microseconds the loading-screen hold may keep the screen up.
constexpr uint64_t kLoadingScreenHoldLimitUs = 5000000;
/// The section loader's budget of a loading wait, and the unit loader's timer of a load.
constexpr uint32_t kSectionLoaderBudget = 25000;
constexpr uint32_t kUnitLoaderTimer = 30000;
/// The longest the restore waits for pending loads behind its loading screen.
constexpr uint32_t kRestoreSettleMs = 2000;
/// Held instances a reload detaches at most.
constexpr uint32_t kMaxHeldInstances = 256;
/// The player's object, preloaded before a level.
constexpr const char* kPlayerObjectName = "veskathandry";
/// The intro movie of a new game.
constexpr const char* kNewGameIntroMovie = "NewGameIntro";
/// What a missing level unit shows (a key of the menu string table).
constexpr const char* kLevelNotFoundText = "Error_Level_Not_Found";

// ---- Requests

/// Records a level load of `name` (stored lower-cased) with `kind`; ignored while a load
/// is pending. Waits for running loads first; `stopSounds` stops the level's sounds.
void RequestLevelLoad(const char* name, GameFlowState& state, uint8_t kind, bool stopSounds);
/// Records a pending change of `kind` (1 becomes 5 when the game information's save flag
/// is set) after resetting what the level leaves behind.
void StartLevelChange(uint8_t kind, bool resetSound);

// ---- The change and the load

/// Carries out the pending change: the teardown (not for kinds 5 and 7), then the kind's
/// own step (LoadLevel for 2, 3, 4 and 6; kind 7 for 1; plain frames for 7).
void RunLevelChange(MainTracker& tracker, GameFlowState& state, bool resetScripts);
/// The LoadLevel state's update: loads the pending level behind the loading screen and
/// switches to the state that follows. A unit that cannot be found is reported and the
/// game returns to the main menu.
void LoadPendingLevel(GameFlowState& state);

// ---- The loading screen

/// Shows the loading screen (or the intro movie) once until EndLoadingScreen.
void BeginLoadingScreen(const char* levelName);
/// Keeps the screen while it is held (at most kLoadingScreenHoldLimitUs), then hides it.
void EndLoadingScreen();
/// One frame while loading: shell, saves, tasks, menus, input, a drawn frame. Returns 1,
/// or with the intro movie the movie frame's result (0 once it has finished).
int32_t RunLoadingFrame();
/// True from BeginLoadingScreen to EndLoadingScreen.
bool IsLoadingScreenShown();
/// Asks for the new game's intro movie in place of the next loading screen.
void RequestIntroMovie();

// ---- Waits

/// Steps the section and object loaders (drawing loading frames when asked) until nothing
/// is pending; false when the shell stopped.
bool WaitForLoading(bool drawFrames);
/// Waits for loading, runs the players' session change (this machine's player joins or the
/// players without a character are queued), then waits until a player exists whose tracked
/// objects have loaded.
void WaitForPlayers(bool drawFrames);
/// Updates the streaming focus; with wait (and not skip) waits until streaming and the
/// render device are ready; then the device's post-load step.
void WaitForRenderReady(bool wait, bool skip);
/// Ends the running wait for players at its next check.
void AbortPlayerWait();

// ---- The player object

/// Preloads the player's object behind the loading screen and dresses it: the outfits
/// of the game information's player slots, or with keepOutfit its own.
void PreloadPlayerObject(MainTracker& tracker, bool keepOutfit);
/// Drops the player object's outfit and releases it.
void ReleasePlayerObject();
// ---- Restoring in place

/// Tears the world down for a restore; with keepPlayersLinked the instances the players
/// hold are detached and kept for RestoreGameState's reattach.
void TearDownForRestore(bool keepPlayersLinked, bool keepScripts, bool restorePlayerSet);
/// Rebuilds the world from the saved record and the next level's unit.
void RestoreGameState(bool restorePlayer, bool reattach, bool loadingScreen, bool keepScripts, bool placePlayer);
/// Reloads the current unit in place, keeping what the players hold.
void ReloadCurrentUnit();
/// The restore after the network session changed (a session callback).
void RestoreAfterSessionChange();
/// True while ReloadCurrentUnit runs.
bool IsReloadingUnit();

// ---- Releases and resets between levels

/// Releases what the played game mode loaded: rules, resources, definitions, objectives.
void ReleaseGameModeData();
/// Full collections until the collector's count settles, the player-side arrays shrunk,
/// four black frames.
void CompactGameMemory();
/// Creates the checkpoint persistence record when missing, then destroys it.
void DiscardCheckpointRecord();
/// Empties the AI layer's area table, resetting each record's area handles.
void ClearAiAreaTable();

/// The keep-player flag: the next level load keeps the player state (cleared once that
/// load has run).
void SetKeepPlayerFlag(bool on);
bool GetKeepPlayerFlag();
/// The skip flag: the next level load skips the player set-up of its finish.
void SetLevelLoadSkipFlag(bool on);

}  // namespace zyn
