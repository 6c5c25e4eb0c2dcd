#include "game/shell/timing/GameSoundServices.h"

#include "engine/camera/components/CameraComponentArray.h"
#include "engine/camera/components/CameraPlayers.h"
#include "engine/instance/InstanceArray.h"
#include "engine/sound/SoundGameServices.h"
#include "game/shell/camera/CameraSoundListeners.h"
#include "game/player/records/PlayerList.h"
#include "game/shell/timing/SoundCinstreams.h"
#include "game/shell/loop/GameFlowState.h"
#include "game/shell/timing/TimeScaleManager.h"
#include "game/shell/tracker/MainTracker.h"

namespace zyn {

namespace {

// True with the position of the view's camera; false when the view has none.
bool ViewPosition(uint32_t viewKey, float point[3]) {
  const CameraView* view = CameraComponentArray::Get().FindView(viewKey);
  if (view == nullptr) return false;
  point[0] = view->currentState.position.x;
  point[1] = view->currentState.position.y;
  point[2] = view->currentState.position.z;
  return true;
}

class GameSoundServices final : public SoundGameServices {
 public:
  float CombinedTimeScale() override {
    const float scale = GetTimeScaleManager().GetTimeScale();
    return scale > 0.0f ? scale : 1.0f;
  }
  bool InMainMenu() override { return GetMainTracker().currentState == MainTracker::kMainMenu; }
  int32_t PlayerCount() override { return static_cast<int32_t>(GetPlayerList().Count()); }
  // The camera of the player's view, else the player's own position; an index that names no
  // player hears from view 0's camera.
  bool ListenerPoint(int32_t player, float point[3]) override {
    CameraPlayers& players = CameraPlayersSlot().Get();
    if (player < 0 || static_cast<uint32_t>(player) >= players.Count()) return ViewPosition(0, point);
    const CameraPlayer listed = players.Get(static_cast<uint32_t>(player));
    if (ViewPosition(listed.viewKey, point)) return true;
    const Instance* instance = GetInstance(listed.instance);
    if (instance == nullptr) return false;
    point[0] = instance->position.x;
    point[1] = instance->position.y;
    point[2] = instance->position.z;
    return true;
  }
  uint8_t WorldState() override { return GetGameFlowState().worldState; }
  float FrameStep() override { return GetGameFlowState().gameFrameScale; }
  uint32_t GameClockMs() override { return GetGameFlowState().gameClockMs; }
  uint32_t RunningClockMs() override { return GetGameFlowState().totalClockMs; }
  // The multiplayer network layer reaches the sound layer with its subsystem.
  bool IsOffline() override { return true; }
  bool IsFixedFrameTime() override { return (GetGameFlowState().timingFlags & kTimingFixedStep) != 0; }
};

}  // namespace

void InstallGameSoundServices() {
  static GameSoundServices services;
  SoundGameServicesSlot().Install(services);
  InstallCameraSoundListeners();
  InstallSoundCinstreams();
}

}  // namespace zyn
