#include "game/shell/startup/BenchmarkTrack.h"

#include "engine/core/log/Log.h"
#include "engine/core/notify/NotificationDisplayManagerBase.h"
#include "game/player/records/PlayerLevelLog.h"
#include "game/shell/input/InputTrackReplay.h"
#include "game/shell/startup/Benchmark.h"
#include "game/shell/timing/FrameTiming.h"
#include "game/ui/notify/NotificationDisplayManager.h"

namespace zyn {
namespace {

// The benchmark's half-second windows a run takes at least: the 8 s of real time the level's
// own end gives a run, so a short track on a fast machine still has its frame rates measured.
constexpr uint32_t kLeastRunWindows = 16;

bool g_runEndHeld = false;  // the level's end came and waits (main thread only)

// Each run shows one message through the notification dialog: it may show in play and holds
// no input, so the track plays on beneath it; the sample dialog answers itself.
constexpr const char* kRunMessage = "Benchmark run: the input track plays";
constexpr int32_t kRunMessageUser = 0;

void ShowRunMessage() {
  if (NotificationDisplayManagerBase* notifications = GetNotificationDisplayManager())
    notifications->AddMessage(kRunMessageUser, nullptr, kNotifyPlayGame | kNotifyKeepsInput, kRunMessage);
}

bool RunEndMustWait(const InputTrackReplay& replay) {
  return replay.IsPlaying() || GetBenchmarkStatistics().windowCount < kLeastRunWindows;
}

}  // namespace

void StartBenchmarkTrack() {
  InputTrackReplay* replay = GetInputTrackReplay();
  if (replay == nullptr) return;
  replay->Start();
  g_runEndHeld = false;
  StartFixedStepTiming();
  ShowRunMessage();
  Log("[Benchmark] Input track started: fixed 30 Hz steps from the level's first frame");
}

void StepBenchmarkTrack() {
  InputTrackReplay* replay = GetInputTrackReplay();
  if (replay == nullptr) return;
  if (replay->IsPlaying()) {
    replay->EndFrame();
    if (replay->Ended()) {  // the frame that reaches the end comes here once
      Log("[Benchmark] Input track ended after %u frames, %u entries played", replay->Frame(), replay->Delivered());
      LogPlayerAtTrackEnd();
    }
  }
  if (!g_runEndHeld || RunEndMustWait(*replay)) return;
  g_runEndHeld = false;
  if (IsBenchmarkActive()) StartNextBenchmarkRun(false);
}

bool HoldRunEndForTrack() {
  const InputTrackReplay* replay = GetInputTrackReplay();
  if (replay == nullptr || !RunEndMustWait(*replay)) return false;
  if (!g_runEndHeld) {
    Log("[Benchmark] The level's end waits for the input track's end and %u measuring windows (frame %u)",
        kLeastRunWindows, replay->Frame());
  }
  g_runEndHeld = true;
  return true;
}

}  // namespace zyn
