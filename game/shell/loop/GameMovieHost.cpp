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

class GameMovieHost final : public MovieHost {
 public:
  explicit GameMovieHost(MovieHost& least) : least_(least) {}
  int32_t VoiceLanguage() override { return least_.VoiceLanguage(); }
  int32_t TextLanguage() override { return GetCurrentLanguage(); }
  bool SubtitlesOn() override { return least_.SubtitlesOn(); }
  int32_t AspectRatioSetting() override { return least_.AspectRatioSetting(); }
  float DisplayAspectRatio() override { return CameraShellServicesSlot().Get().DisplayAspectRatio(); }
  float MovieVolumeSetting() override { return least_.MovieVolumeSetting(); }
  void ClearSubtitles() override { zyn::ClearSubtitles(); }
  void QueueSubtitle(const char* line) override { zyn::QueueSubtitle(line); }
  void ShowSubtitles() override {
    FlushSubtitles(false);
    UpdateSubtitles();
  }
  void SetMoviePlaying(bool playing) override { least_.SetMoviePlaying(playing); }
  void ShowSkipPrompt(bool shown) override { least_.ShowSkipPrompt(shown); }
  void ShowLoadingPrompt(bool shown) override { least_.ShowLoadingPrompt(shown); }
  void FadeScreen(float target, int32_t frames) override { SetFadeChannelTarget(kMovieFadeChannel, target, frames); }
  void OpenMovieMenu() override { least_.OpenMovieMenu(); }
  void AdvanceClockAndFades() override { least_.AdvanceClockAndFades(); }
  float FrameMilliseconds() override { return least_.FrameMilliseconds(); }
  MovieSkipInput ReadInput(bool anyPadSkips) override { return least_.ReadInput(anyPadSkips); }
  bool IsPaused() override { return least_.IsPaused(); }
  bool IsWindowActive() override { return least_.IsWindowActive(); }
  bool IsStreamingIdle() override { return least_.IsStreamingIdle(); }
  void ServiceAfterUpdate(bool pumpStreaming) override { least_.ServiceAfterUpdate(pumpStreaming); }
  bool ServiceStep() override {
    PCGameShell* shell = GetPCGameShell();
    return (shell == nullptr || shell->ServiceStep(0.0f)) && IsShellRunning();
  }
  bool CreateMovieTexture(uint32_t width, uint32_t height, uint32_t* textureWidth, uint32_t* textureHeight) override {
    return least_.CreateMovieTexture(width, height, textureWidth, textureHeight);
  }
  void UploadMovieFrame(const uint8_t* pixels, uint32_t pitch, uint32_t height) override {
    least_.UploadMovieFrame(pixels, pitch, height);
  }
  void ReleaseMovieTexture() override { least_.ReleaseMovieTexture(); }
  void DrawMovieFrame(const MovieQuad* quad) override { least_.DrawMovieFrame(quad); }

 private:
  MovieHost& least_;
};

}  // namespace

void InstallGameMovieHost() {
  static GameMovieHost host(MovieHostSlot().Get());
  MovieHostSlot().Install(host);
}

}  // namespace zyn
