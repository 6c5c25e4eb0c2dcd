#pragma once
// What the cinematic handler asks of the layers above it: the shell's run state, frame time,
// frame lock, aspect ratio, subtitle setting and loading flags, the notifier, the subtitle
// queue, the render settings and post-processing blend, and the cinematic-state listeners.
// The shell, sound and render sides install theirs; until they do, the least host gives a
// running shell at 30 Hz, 16:9, subtitles off, no loading screen, and drops what it is told.
//
//   zyn::CinematicHost& host = zyn::GetCinematicHost();
//   zyn::ScopedService<zyn::CinematicHost> use(zyn::CinematicHostSlot(), fake);   // tests

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

/// The game's cinematic render settings: the depth-of-field resource, a second
/// post-processing resource, and the light presets (ids, -1 = none).
struct CinematicRenderSettings {
  static constexpr int32_t kLightPresets = 20;
  int32_t depthOfFieldId = -1;
  int32_t postProcessId = -1;
  int32_t lightPresets[kLightPresets] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                         -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
};

/// The depth-of-field values a cinematic camera writes into the depth-of-field block.
struct CinematicDepthOfField {
  static constexpr int32_t kTableSize = 256;
  float maxBlur = 0.0f;  ///< clamp(4 / f-number, 0, 4)
  float nearDistance = 0.0f;
  float farDistance = 0.0f;
  uint8_t blurTable[kTableSize] = {};
};

class CinematicHost {
 public:
  /// The shell's run state that suspends the cinematic update.
  static constexpr int32_t kRunStateSuspended = 2;
  /// The stream kinds the subtitle rules test.
  static constexpr int32_t kStreamKindCinematic = 1;
  static constexpr int32_t kStreamKindMusic = 2;

  virtual ~CinematicHost() = default;
  /// The shell's run state byte.
  virtual int32_t RunState() = 0;
  /// The game clock's frame lock: one frame decoded per update.
  virtual bool FrameLocked() = 0;
  /// The shell's frame time in seconds (time-scaled).
  virtual float FrameTime() = 0;
  /// Multiplies the shell's frame time in place.
  virtual void ScaleFrameTime(float factor) = 0;
  /// The display aspect ratio (width / height).
  virtual float AspectRatio() = 0;
  /// The subtitle language setting (-1: off).
  virtual int32_t SubtitleLanguageSetting() = 0;
  /// The current language number.
  virtual int32_t CurrentLanguage() = 0;
  /// Pushes a line to the subtitle queue (further lines dropped once 16 wait).
  virtual void QueueSubtitle(const char* line) = 0;
  /// The global cinematic started (true) or stopped (false) playing: the adrenaline interrupt.
  virtual void NotifyAdrenalineInterrupt(bool start) = 0;
  /// The loading screen is up: raises the cinematic-started-while-loading flag.
  virtual void OnCinematicPlay() = 0;
  /// The render settings object (never null).
  virtual const CinematicRenderSettings* RenderSettings() = 0;
  /// Blends the depth-of-field resource with the values into the frame's post-processing.
  virtual void BlendDepthOfField(int32_t resourceId, const CinematicDepthOfField& values) = 0;
  /// Blends a post-processing resource unchanged into the frame's post-processing.
  virtual void BlendPostProcess(int32_t resourceId) = 0;
  /// A player character that cannot be bound yet (its record's not-ready byte).
  virtual bool IsPlayerNotReady(const Instance& player) = 0;
  /// Tells the cinematic-state listeners 1 (a cinematic runs) or 0.
  virtual void NotifyCinematicState(int32_t value) = 0;
};

inline constexpr float kLeastCinematicFrameTime = 1.0f / 30.0f;
inline constexpr float kLeastCinematicAspectRatio = 16.0f / 9.0f;

/// No run state, a 30 Hz frame, 16:9, no subtitles and no render hooks. The game's host
/// derives from it for what it does not answer yet.
class LeastCinematicHost : public CinematicHost {
 public:
  int32_t RunState() override { return 0; }
  bool FrameLocked() override { return false; }
  float FrameTime() override { return frameTime_; }
  void ScaleFrameTime(float factor) override { frameTime_ = kLeastCinematicFrameTime * factor; }
  float AspectRatio() override { return kLeastCinematicAspectRatio; }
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
  float frameTime_ = kLeastCinematicFrameTime;
  CinematicRenderSettings settings_;
};

ServiceSlot<CinematicHost>& CinematicHostSlot();
inline CinematicHost& GetCinematicHost() { return CinematicHostSlot().Get(); }

}  // namespace zyn
