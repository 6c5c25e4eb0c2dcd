#include "engine/cinematic/MovieHost.h"

namespace zyn {
namespace {

constexpr int32_t kWideAspectSetting = 17777;
constexpr float kWideAspect = 16.0f / 9.0f;
constexpr float kFrameMilliseconds = 1000.0f / 30.0f;

class LeastMovieHost final : public MovieHost {
 public:
  int32_t VoiceLanguage() override { return 0; }
  int32_t TextLanguage() override { return 0; }
  bool SubtitlesOn() override { return false; }
  int32_t AspectRatioSetting() override { return kWideAspectSetting; }
  float DisplayAspectRatio() override { return kWideAspect; }
  float MovieVolumeSetting() override { return 1.0f; }
  void ClearSubtitles() override {}
  void QueueSubtitle(const char* /*line*/) override {}
  void ShowSubtitles() override {}
  void SetMoviePlaying(bool /*playing*/) override {}
  void ShowSkipPrompt(bool /*shown*/) override {}
  void ShowLoadingPrompt(bool /*shown*/) override {}
  void FadeScreen(float /*target*/, int32_t /*frames*/) override {}
  void OpenMovieMenu() override {}
  void AdvanceClockAndFades() override {}
  float FrameMilliseconds() override { return kFrameMilliseconds; }
  MovieSkipInput ReadInput(bool /*anyPadSkips*/) override { return {}; }
  bool IsPaused() override { return false; }
  bool IsWindowActive() override { return true; }
  bool IsStreamingIdle() override { return true; }
  void ServiceAfterUpdate(bool /*pumpStreaming*/) override {}
  bool ServiceStep() override { return true; }
  bool CreateMovieTexture(uint32_t /*width*/, uint32_t /*height*/, uint32_t* /*textureWidth*/,
                          uint32_t* /*textureHeight*/) override {
    return false;
  }
  void UploadMovieFrame(const uint8_t* /*pixels*/, uint32_t /*pitch*/, uint32_t /*height*/) override {}
  void ReleaseMovieTexture() override {}
  void DrawMovieFrame(const MovieQuad* /*quad*/) override {}
};

}  // namespace

ServiceSlot<MovieHost>& MovieHostSlot() {
  static LeastMovieHost least;
  static ServiceSlot<MovieHost> slot(least);
  return slot;
}

}  // namespace zyn
