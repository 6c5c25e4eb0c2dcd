#include "game/shell/loop/GameCinematicHost.h"

#include "engine/camera/CameraHostServices.h"
#include "engine/cinematic/CinematicHost.h"
#include "engine/sound/Subtitles.h"
#include "game/shell/loop/GameFlowState.h"

namespace zyn {
namespace {

constexpr float kFramesPerSecond = 30.0f;

class GameCinematicHost final : public LeastCinematicHost {
 public:
  float FrameTime() override { return GetGameFlowState().frameScale / kFramesPerSecond; }
  void ScaleFrameTime(float factor) override { GetGameFlowState().frameScale *= factor; }
  float AspectRatio() override { return CameraShellServicesSlot().Get().DisplayAspectRatio(); }
  void QueueSubtitle(const char* line) override { zyn::QueueSubtitle(line); }
};

}  // namespace

void InstallGameCinematicHost() {
  static GameCinematicHost host;
  CinematicHostSlot().Install(host);
}

}  // namespace zyn
