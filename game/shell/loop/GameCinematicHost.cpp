#include "game/shell/loop/GameCinematicHost.h"

#include "engine/camera/CameraHostServices.h"
#include "engine/cinematic/CinematicHost.h"
#include "engine/sound/Subtitles.h"
#include "game/shell/loop/GameFlowState.h"

namespace zyn {
namespace {

constexpr float kFramesPerSecond = 30.0f;

class GameCinematicHost final : public CinematicHost {
 public:
  explicit GameCinematicHost(CinematicHost& least) : least_(least) {}
  int32_t RunState() override { return least_.RunState(); }
  bool FrameLocked() override { return least_.FrameLocked(); }
  float FrameTime() override { return GetGameFlowState().frameScale / kFramesPerSecond; }
  void ScaleFrameTime(float factor) override { GetGameFlowState().frameScale *= factor; }
  float AspectRatio() override { return CameraShellServicesSlot().Get().DisplayAspectRatio(); }
  int32_t SubtitleLanguageSetting() override { return least_.SubtitleLanguageSetting(); }
  int32_t CurrentLanguage() override { return least_.CurrentLanguage(); }
  void QueueSubtitle(const char* line) override { zyn::QueueSubtitle(line); }
  void NotifyAdrenalineInterrupt(bool start) override { least_.NotifyAdrenalineInterrupt(start); }
  void OnCinematicPlay() override { least_.OnCinematicPlay(); }
  const CinematicRenderSettings* RenderSettings() override { return least_.RenderSettings(); }
  void BlendDepthOfField(int32_t id, const CinematicDepthOfField& values) override {
    least_.BlendDepthOfField(id, values);
  }
  void BlendPostProcess(int32_t id) override { least_.BlendPostProcess(id); }
  bool IsPlayerNotReady(const Instance& player) override { return least_.IsPlayerNotReady(player); }
  void NotifyCinematicState(int32_t value) override { least_.NotifyCinematicState(value); }

 private:
  CinematicHost& least_;
};

}  // namespace

void InstallGameCinematicHost() {
  static GameCinematicHost host(CinematicHostSlot().Get());
  CinematicHostSlot().Install(host);
}

}  // namespace zyn
