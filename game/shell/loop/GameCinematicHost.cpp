/*
 * Answers the cinematic handler from the live game-flow record, camera services and language
 * settings, holding no state of its own, so a change in any of them shows at the next call.
 */
#include "game/shell/loop/GameCinematicHost.h"

#include "engine/camera/CameraHostServices.h"
#include "engine/cinematic/CinematicHost.h"
#include "engine/file/Language.h"
#include "engine/sound/Subtitles.h"
#include "game/shell/data/SubtitleLanguage.h"
#include "game/shell/loop/GameFlowState.h"

namespace zyn {
namespace {

constexpr float kFramesPerSecond = 30.0f;

class GameCinematicHost final : public LeastCinematicHost {
 public:
  // Turns 30 Hz frames into seconds: a scale of 1.0 gives about 0.033, and 2.0 about 0.067.
  float FrameTime() override { return GetGameFlowState().frameScale / kFramesPerSecond; }
  // Multiplies the shared record in place, so calls compound: 0.5 twice takes 1.0 to 0.25, and
  // other readers of frameScale see it too.
  void ScaleFrameTime(float factor) override { GetGameFlowState().frameScale *= factor; }
  float AspectRatio() override { return CameraShellServicesSlot().Get().DisplayAspectRatio(); }
  void QueueSubtitle(const char* line) override { zyn::QueueSubtitle(line); }
  int32_t SubtitleLanguageSetting() override { return GetSubtitleLanguageSetting(); }
  int32_t CurrentLanguage() override { return GetCurrentLanguage(); }
};

}  // namespace

CinematicHost& GetGameCinematicHost() {
  static GameCinematicHost host;
  return host;
}

void InstallGameCinematicHost() { CinematicHostSlot().Install(GetGameCinematicHost()); }

}  // namespace zyn
