#include "engine/cinematic/CinematicHost.h"

namespace zyn {
namespace {

constexpr float kLeastFrameTime = 1.0f / 30.0f;
constexpr float kLeastAspectRatio = 16.0f / 9.0f;

class LeastCinematicHost final : public CinematicHost {
 public:
  int32_t RunState() override { return 0; }
  bool FrameLocked() override { return false; }
  float FrameTime() override { return frameTime_; }
  void ScaleFrameTime(float factor) override { frameTime_ = kLeastFrameTime * factor; }
  float AspectRatio() override { return kLeastAspectRatio; }
  int32_t SubtitleLanguageSetting() override { return -1; }
  int32_t CurrentLanguage() override { return 0; }
  void QueueSubtitle(const char*) override {}
  void NotifyAdrenalineInterrupt(bool) override {}
  void OnCinematicPlay() override {}
  const CinematicRenderSettings* RenderSettings() override { return &settings_; }
  void BlendDepthOfField(int32_t, const CinematicDepthOfField&) override {}
  void BlendPostProcess(int32_t) override {}
  bool IsPlayerNotReady(const Instance&) override { return false; }
  void NotifyCinematicState(int32_t) override {}

 private:
  float frameTime_ = kLeastFrameTime;
  CinematicRenderSettings settings_;
};

}  // namespace

ServiceSlot<CinematicHost>& CinematicHostSlot() {
  static LeastCinematicHost least;
  static ServiceSlot<CinematicHost> slot(least);
  return slot;
}

}  // namespace zyn
