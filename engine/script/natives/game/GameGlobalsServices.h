#pragma once
// What the game-globals natives ask of the game: the shell's start-unit name, level loads and
// the level-start hold, the main tracker, saves of the current profile, the profile's options
// and difficulty, the pause, cinematics, the display gamma, the game mode and the mission
// objectives. Those belong to the game shell and later subsystems; the least services keep
// a start-unit name of their own and answer "nothing happens".
//
//   zyn::ScopedService<zyn::GameGlobalsServices> use(zyn::GameGlobalsServicesSlot(), fake);

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class GameGlobalsServices {
 public:
  virtual ~GameGlobalsServices() = default;
  /// The unit a restart loads.
  virtual const char* StartUnitName() = 0;
  /// Sets it, cut to the shell's buffer.
  virtual void SetStartUnitName(const char* name) = 0;
  /// Lower-cases and stores the level name and starts its load.
  virtual void RequestLevelLoad(const char* level) = 0;
  /// While set, the level-start step keeps streaming and waiting.
  virtual void SetLevelStartHold(bool hold) = 0;
  /// The main tracker's deferred-leave flag.
  virtual void SetDeferredLeave() = 0;
  /// The main tracker's return to the main menu (reason, argument).
  virtual void ReturnToMainMenu(int32_t reason, int32_t argument) = 0;
  /// Whether the main tracker is in its main-menu state.
  virtual bool IsInMainMenu() = 0;
  /// Queues a load of the current profile's save slot.
  virtual void QueueProfileSlotLoad() = 0;
  /// Whether the save storage has a save in the current profile's slot.
  virtual bool HasSaveInProfileSlot() = 0;
  /// When the save storage has a save in slot 0, queues a load of it.
  virtual void LoadSlotZeroWhenPresent() = 0;
  /// Inverts the two option bits (5 and 0) of the current profile.
  virtual void ToggleProfileOptionBits() = 0;
  /// Whether there is a current profile, and its stored difficulty.
  virtual bool ProfileDifficulty(int32_t* difficulty) = 0;
  /// Stores the difficulty in the current profile; with changed, marks the profile changed.
  virtual void SetProfileDifficulty(int32_t difficulty, bool changed) = 0;
  /// Adds (true) or removes (false) the anonymous pause request; removing it also leaves
  /// every menu state first.
  virtual void SetScriptPause(bool paused) = 0;
  /// The game pause state.
  virtual uint32_t GamePauseState() = 0;
  virtual bool IsCinematicActive() = 0;
  virtual void SetDisplayGamma(float gamma) = 0;
  virtual int32_t CurrentGameMode() = 0;
  /// The state of the mission objective with the id; 0 when there is none.
  virtual int32_t ObjectiveState(int32_t id) = 0;
};

ServiceSlot<GameGlobalsServices>& GameGlobalsServicesSlot();
/// GameGlobalsServicesSlot().Get(): never null.
GameGlobalsServices& GetGameGlobalsServices();

}  // namespace zyn
