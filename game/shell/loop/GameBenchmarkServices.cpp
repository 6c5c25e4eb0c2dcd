/*
 * Gives the benchmark its view of the game by passing each request on to the part that owns the
 * answer: the main tracker, the shell, the world flags, the menus or the level change. The one
 * object here keeps no benchmark state, only the callback handed over with the results message.
 * When that message calls back, control goes to the benchmark's own return function rather than
 * through this object.
 */
#include "game/shell/loop/GameBenchmarkServices.h"

#include "engine/core/notify/NotificationDisplayManagerBase.h"
#include "engine/core/time/Clock.h"
#include "engine/world/WorldFlags.h"
#include "engine/world/WorldLayer.h"
#include "game/shell/data/FlashUiBank.h"
#include "game/shell/level/LevelChange.h"
#include "game/shell/loop/GameFlowState.h"
#include "game/shell/shell/PCGameShell.h"
#include "game/shell/startup/Benchmark.h"
#include "game/shell/tracker/MainTracker.h"
#include "game/ui/MenuLayer.h"

namespace zyn {

namespace {

// Dismissing the results notification returns to the front end.
class ResultsDismissed final : public NotificationCallback {
 public:
  void Call(int, int) override { ReturnFromBenchmarkResults(); }
};

class GameBenchmarkServices final : public BenchmarkServices {
 public:
  // A 32-bit millisecond count wraps after about 49.7 days, so intervals hold only as unsigned
  // differences.
  uint32_t GetTickCount() override { return static_cast<uint32_t>(GetTimeMs()); }
  bool IsLoadingLevel() override { return GetMainTracker().currentState == MainTracker::kLoadLevel; }
  // The frame-rate line goes through the pickup text-prompt movie.
  void ShowFpsDisplay(const std::string& text) override { ShowFlashPromptText(text.c_str()); }
  void CloseFpsDisplay() override { CloseFlashPromptText(); }
  void SetStartPointName(const char* name) override { GetWorldFlags().PushStartPointName(name); }
  void SetCurrentUnitName(const char* unit) override { GetPCGameShell()->SetCurrentUnitName(unit); }
  // The player layer keeps no progression yet.
  void ResetProgression() override {}
  // The qualifier is needed: inside the class the bare name finds this one-argument member, which
  // hides the free function.
  void RequestLevelLoad(const char* unit) override { zyn::RequestLevelLoad(unit, GetGameFlowState(), kLevelChangeLoad, true); }
  void LeaveMenus() override { ExitAllMenuStatesAndUpdate(); }
  void QueueResultsNotification(const std::string& text) override {
    // Without a display manager the text is dropped, and no dismissal callback follows.
    if (NotificationDisplayManagerBase* notifications = GetNotificationDisplayManager())
      notifications->AddMessage(0, &dismissed_, 1, text.c_str());
  }
  void ReturnToMainMenu() override { GetMainTracker().ReturnToMainMenu(2, 3); }
  // The render back end runs with the shell's record.
  const GraphicsSettings& GetSettingsInUse() override { return GetPCGameShell()->GetSettings(); }
  void RequestQuitNow() override { GetPCGameShell()->RequestQuitNow(); }

 private:
  // The queued message is given this object's address, so it has to outlive the queueing call; as
  // a member of the static services it does.
  ResultsDismissed dismissed_;
};

}  // namespace

void InstallGameBenchmarkServices() {
  static GameBenchmarkServices services;
  BenchmarkServicesSlot().Install(services);
}

}  // namespace zyn
