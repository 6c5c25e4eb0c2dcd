#include "game/shell/timing/GameSoundServices.h"

#include "engine/sound/SoundGameServices.h"
#include "game/shell/loop/GameFlowState.h"
#include "game/shell/timing/TimeScaleManager.h"
#include "game/shell/tracker/MainTracker.h"

namespace zyn {

namespace {

class GameSoundServices final : public SoundGameServices {
 public:
  float CombinedTimeScale() override {
    const float scale = GetTimeScaleManager().GetTimeScale();
    return scale > 0.0f ? scale : 1.0f;
  }
  bool InMainMenu() override { return GetMainTracker().currentState == MainTracker::kMainMenu; }
  // The player list and its cameras reach the sound layer with the player subsystems.
  int32_t PlayerCount() override { return -1; }
  bool ListenerPoint(int32_t, float[3]) override { return false; }
  uint8_t WorldState() override { return GetGameFlowState().worldState; }
  float FrameStep() override { return GetGameFlowState().gameFrameScale; }
  uint32_t GameClockMs() override { return GetGameFlowState().gameClockMs; }
  uint32_t RunningClockMs() override { return GetGameFlowState().totalClockMs; }
  // The multiplayer network layer reaches the sound layer with its subsystem.
  bool IsOffline() override { return true; }
};

}  // namespace

void InstallGameSoundServices() {
  static GameSoundServices services;
  SoundGameServicesSlot().Install(services);
}

}  // namespace zyn
