/*
 * Answers the script layer's game-globals calls by forwarding them to the shell, the game flow,
 * the main tracker and the current player profile. Calls with nothing behind them return a fixed
 * value or log a line the first time and do nothing more. The host's only state is the set of
 * flags that keeps those lines from repeating.
 */
#include "game/shell/scripts/GameGlobalsHost.h"

#include "engine/core/log/Log.h"
#include "engine/script/natives/game/GameGlobalsServices.h"
#include "game/player/profile/PlayerProfileManager.h"
#include "game/shell/data/GlobalGameFlow.h"
#include "game/shell/level/LevelChange.h"
#include "game/shell/loop/GameFlowState.h"
#include "game/shell/shell/PCGameShell.h"
#include "game/shell/tracker/MainTracker.h"

namespace zyn {

namespace {

void LogOnce(bool& logged, const char* what) {
  if (logged) return;
  logged = true;
  Log("[Script] %s: not kept by the game yet", what);
}

class GameGlobalsHost final : public GameGlobalsServices {
 public:
  // The shell may be absent: the getter then still returns a string and not null, and the setter
  // drops the name.
  const char* StartUnitName() override {
    const PCGameShell* shell = GetPCGameShell();
    return shell != nullptr ? shell->GetCurrentUnitName() : "";
  }
  void SetStartUnitName(const char* name) override {
    if (PCGameShell* shell = GetPCGameShell()) shell->SetCurrentUnitName(name);  // cut to the shell's buffer
  }
  void RequestLevelLoad(const char* level) override {
    // The qualifier is needed, because inside the class the plain name finds this member, which
    // takes one argument.
    zyn::RequestLevelLoad(level, GetGameFlowState(), kLevelChangeLoad, true);
  }
  void SetLevelStartHold(bool) override { LogOnce(holdLogged_, "level-start hold"); }
  // Only raises a flag on the tracker, whereas ReturnToMainMenu calls it at once.
  void SetDeferredLeave() override { GetMainTracker().leaveRequested = 1; }
  void ReturnToMainMenu(int32_t reason, int32_t argument) override { GetMainTracker().ReturnToMainMenu(reason, argument); }
  bool IsInMainMenu() override { return GetMainTracker().currentState == MainTracker::kMainMenu; }
  void QueueProfileSlotLoad() override { LogOnce(savesLogged_, "script save loads"); }
  // Agrees with the load requests around it, which load nothing. They share one flag, so whichever
  // comes first is the only one logged.
  bool HasSaveInProfileSlot() override { return false; }
  void LoadSlotZeroWhenPresent() override { LogOnce(savesLogged_, "script save loads"); }
  void ToggleProfileOptionBits() override { LogOnce(profileLogged_, "profile options"); }
  bool ProfileDifficulty(int32_t* difficulty) override {
    PlayerProfile* profile = PlayerProfileManager::FindCurrentProfile();
    // On false the output is left unwritten, so the caller must check the result before reading
    // it.
    if (profile == nullptr || profile->GetLocalData() == nullptr) return false;
    *difficulty = profile->GetLocalData()->options.difficulty;
    return true;
  }
  // The profile counts a change itself (outside the state that does not count them).
  void SetProfileDifficulty(int32_t difficulty, bool) override {
    if (PlayerProfile* profile = PlayerProfileManager::FindCurrentProfile()) profile->SetDifficulty(difficulty);
  }
  void SetScriptPause(bool) override { LogOnce(pauseLogged_, "script pause request"); }
  // Stays 0 even after SetScriptPause, which only logs.
  uint32_t GamePauseState() override { return 0; }
  bool IsCinematicActive() override { return false; }
  void SetDisplayGamma(float) override { LogOnce(gammaLogged_, "display gamma"); }
  int32_t CurrentGameMode() override { return GetCurrentGameMode(); }
  int32_t ObjectiveState(int32_t) override { return 0; }

 private:
  bool holdLogged_ = false;
  bool savesLogged_ = false;
  bool profileLogged_ = false;
  bool pauseLogged_ = false;
  bool gammaLogged_ = false;
};

}  // namespace

void InstallGameGlobalsHost() {
  // Static, so the installed host outlives this call.
  static GameGlobalsHost host;
  GameGlobalsServicesSlot().Install(host);
}

}  // namespace zyn
