/*
 * Connects the movie player to the subtitle queue, the screen fade and the shell, so the window
 * stays serviced while a movie plays.
 */
#include "game/shell/loop/GameMovieHost.h"

#include "engine/camera/CameraHostServices.h"
#include "engine/cinematic/MovieHost.h"
#include "engine/file/Language.h"
#include "engine/fx/EffectsLayer.h"
#include "engine/sound/Subtitles.h"
#include "game/shell/shell/PCGameShell.h"

namespace zyn {
namespace {

/// The screen fade channel of movies.
constexpr int kMovieFadeChannel = 9;

class GameMovieHost final : public LeastMovieHost {
 public:
  int32_t TextLanguage() override { return GetCurrentLanguage(); }
  float DisplayAspectRatio() override { return CameraShellServicesSlot().Get().DisplayAspectRatio(); }
  void ClearSubtitles() override { zyn::ClearSubtitles(); }
  void QueueSubtitle(const char* line) override { zyn::QueueSubtitle(line); }
  void ShowSubtitles() override {
    // Flushing comes before the update, so the update works on the flushed queue.
    FlushSubtitles(false);
    UpdateSubtitles();
  }
  void FadeScreen(float target, int32_t frames) override { SetFadeChannelTarget(kMovieFadeChannel, target, frames); }
  bool ServiceStep() override {
    PCGameShell* shell = GetPCGameShell();
    // False tells the player to stop. Without a shell the step is skipped and the running test
    // alone decides; a failed step returns false without making that test.
    return (shell == nullptr || shell->ServiceStep(0.0f)) && IsShellRunning();
  }
};

}  // namespace

void InstallGameMovieHost() {
  static GameMovieHost host;
  MovieHostSlot().Install(host);
}

}  // namespace zyn
