#pragma once
// What the front-end screens ask of the game shell: the save system (its pending requests, a
// profile error on show, loading a slot, the queued operation, a corrupted save, the per-frame
// slot hand-over), starting play (the new-game reset with its difficulty, a level request, a
// game start with its start mode, the game flow's text, the main tracker's menu-done flag),
// the legal screens' resource bank, a chapter of the chapter table, what the main menu reads
// and starts (save headers, the content count, the front-end unit part, invitations, the
// benchmark) and what the pause menu asks (the run state, play input, a reload, the way back
// to the main menu) and what the in-game save list asks (a game save into the current slot, a
// slot's header copied, the held input action type). The least answers are
// those of a program without saves or levels: nothing is queued, nothing is corrupted, no
// chapter exists, and requests are dropped; the game shell puts the real ones in force.
//
//   zyn::GetUiFrontEndServices().RequestLevelLoad("cine_chaos_beach", zyn::kStartModeNewGame);

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

/// The start modes the front end starts play with.
inline constexpr int32_t kStartModeChapterReplay = 2;
inline constexpr int32_t kStartModeNewGame = 4;
inline constexpr int32_t kStartModeContinue = 6;

class UiFrontEndServices {
 public:
  /// A chapter of the chapter table: its level, its first text and its name's string id.
  struct Chapter {
    const char* level = nullptr;
    const char* text = nullptr;
    uint16_t nameTextId = 0;
  };

  /// What the main menu reads of a save slot's header.
  struct SaveSummary {
    uint64_t timestamp = 0;
    float completion = 0.0f;            ///< percent
    const char* location = nullptr;     ///< the region name of the unit it was saved in
    bool corrupt = false;               ///< the save could not be read
    uint16_t year = 0;
    uint8_t month = 0, day = 0, hour = 0, minute = 0;
  };

  virtual ~UiFrontEndServices() = default;
  /// The header of a save slot (1-99, 201 the campsite save); false when the slot holds none.
  virtual bool SaveSlotSummary(int32_t slot, SaveSummary* out) = 0;
  /// The entries of the downloadable-content data whose kind is not 131.
  virtual uint32_t CountContentEntries() = 0;
  /// Switches the front-end unit part the global UI information names.
  virtual void SetFrontEndPartActive(bool active) = 0;
  /// Lets game invitations be taken from the menus.
  virtual void SetInvitesEnabled(bool enabled) = 0;
  /// Clears the one-shot level-start flag the player code takes.
  virtual void ClearLevelStartFlag() = 0;
  /// Starts the benchmark run.
  virtual void StartBenchmark() = 0;
  /// Marks the new game for the main tracker: its level load preloads the player object.
  virtual void FlagNewGame() = 0;
  /// The game's run state (the pause menu sets 5 in a network game, 0 before a reload).
  virtual void SetGameRunState(int32_t state) = 0;
  /// The menu takes the player's input from play: every input action state reset, action 17
  /// held at -1 and action 1 cleared.
  virtual void TakePlayInput() = 0;
  /// Clears every button and axis of the raw keyboard and mouse.
  virtual void ResetRawInput() = 0;
  /// Asks the game to reload the last save.
  virtual void RequestReloadLastSave() = 0;
  /// Leaves the game for the main menu (kind and reason as the main tracker takes them).
  virtual void ReturnToMainMenu(int32_t kind, int32_t reason) = 0;
  /// Stops the benchmark run when one runs.
  virtual void StopBenchmark() = 0;
  /// Clears the save system's pending request flags.
  virtual void ClearSaveRequests() = 0;
  /// True while the save system shows a profile error.
  virtual bool IsProfileErrorShown() = 0;
  /// Asks the save system to load a save slot.
  virtual void LoadSaveSlot(int32_t slot) = 0;
  /// Asks the save system to delete a save slot (1-99).
  virtual void RequestDeleteSave(int32_t slot) = 0;
  /// The kind of the save system's queued operation (0: none).
  virtual int32_t QueuedSaveOperation() = 0;
  /// True when the save system found the save it loaded corrupted.
  virtual bool IsSaveCorrupted() = 0;
  /// Tells the save system the slot of play this frame (1-99 a game save, 0 the profile).
  virtual void HandOverSaveSlot(int32_t slot) = 0;
  /// Empties the saved game state for a new game, which then plays at the difficulty.
  virtual void ResetGameStateForNewGame(int32_t difficulty) = 0;
  /// Asks for the level to be loaded and played with the start mode.
  virtual void RequestLevelLoad(const char* level, int32_t startMode) = 0;
  /// Enters the game flow's loading path with the start mode.
  virtual void StartGame(int32_t startMode) = 0;
  /// Puts the text in the game flow's text buffer.
  virtual void SetGameFlowText(const char* text) = 0;
  /// Sets the main tracker's menu-done flag: the menus have handed over to play.
  virtual void SetMenuDone() = 0;
  /// Lets go of the "Legal_Menus" bank and the menu manager's hold of it, when it is loaded.
  virtual void ReleaseLegalMenus() = 0;
  /// The chapters of the chapter table, and entry `index` of it (false when there is none).
  virtual int32_t ChapterCount() = 0;
  virtual bool ChapterAt(int32_t index, Chapter* out) = 0;
  /// Waits until the save system has finished any game save in progress.
  virtual void WaitForGameSave() = 0;
  /// Saves the running game into the profile's current slot, and the profile with it.
  virtual void SaveGameToCurrentSlot() = 0;
  /// Copies the header of save slot `from` over that of slot `to` (both 1-99).
  virtual void CopySaveHeader(int32_t from, int32_t to) = 0;
  /// The state of an input action type, and setting it.
  virtual int32_t ActionTypeState(int32_t type) = 0;
  virtual void SetActionTypeState(int32_t type, int32_t state) = 0;
  /// Lets go of the character model the front end shows behind its menus.
  virtual void ReleaseFrontEndCharacter() = 0;
};

/// No saves, no levels, no chapters.
class LeastUiFrontEndServices : public UiFrontEndServices {
 public:
  bool SaveSlotSummary(int32_t, SaveSummary*) override { return false; }
  uint32_t CountContentEntries() override { return 0; }
  void SetFrontEndPartActive(bool) override {}
  void SetInvitesEnabled(bool) override {}
  void ClearLevelStartFlag() override {}
  void StartBenchmark() override {}
  void FlagNewGame() override {}
  void SetGameRunState(int32_t) override {}
  void TakePlayInput() override {}
  void ResetRawInput() override {}
  void RequestReloadLastSave() override {}
  void ReturnToMainMenu(int32_t, int32_t) override {}
  void StopBenchmark() override {}
  void ClearSaveRequests() override {}
  bool IsProfileErrorShown() override { return false; }
  void LoadSaveSlot(int32_t) override {}
  void RequestDeleteSave(int32_t) override {}
  int32_t QueuedSaveOperation() override { return 0; }
  bool IsSaveCorrupted() override { return false; }
  void HandOverSaveSlot(int32_t) override {}
  void ResetGameStateForNewGame(int32_t) override {}
  void RequestLevelLoad(const char*, int32_t) override {}
  void StartGame(int32_t) override {}
  void SetGameFlowText(const char*) override {}
  void SetMenuDone() override {}
  void ReleaseLegalMenus() override {}
  int32_t ChapterCount() override { return 0; }
  bool ChapterAt(int32_t, Chapter*) override { return false; }
  void WaitForGameSave() override {}
  void SaveGameToCurrentSlot() override {}
  void CopySaveHeader(int32_t, int32_t) override {}
  int32_t ActionTypeState(int32_t) override { return 0; }
  void SetActionTypeState(int32_t, int32_t) override {}
  void ReleaseFrontEndCharacter() override {}
};

ServiceSlot<UiFrontEndServices>& UiFrontEndServicesSlot();
/// UiFrontEndServicesSlot().Get().
UiFrontEndServices& GetUiFrontEndServices();

}  // namespace zyn
