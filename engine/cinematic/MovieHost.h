#pragma once
// What the full-screen movie player asks of the layers above it: the language, aspect and
// volume settings, the subtitle queue, the menu manager's movie state and prompts, the screen
// fade, the input of a skip, the pause and window state, the shell's service step and the
// screen the frames go to. The shell, sound, menu and render sides install theirs; until they
// do, the least host has English, 16:9, subtitles off, no input, a running shell with an
// active window, the world streamed in, and drops what it is told (no texture, nothing drawn).
//
//   zyn::MovieHost& host = zyn::GetMovieHost();
//   zyn::ScopedService<zyn::MovieHost> use(zyn::MovieHostSlot(), fake);   // tests

#include <cstdint>

#include "engine/cinematic/MovieSkip.h"
#include "engine/core/statics/Service.h"

namespace zyn {

/// A movie frame's quad on the screen: corners (x0, y0) at uv (0, 0) to (x1, y1) at
/// (uScale, vScale), at one depth, in one vertex colour.
struct MovieQuad {
  float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
  float uScale = 0.0f, vScale = 0.0f;
  float depth = 0.0f;
  uint32_t colour = 0;
};

class MovieHost {
 public:
  virtual ~MovieHost() = default;

  // Settings.
  /// The current voice language (selects the sound track and the Japanese folder).
  virtual int32_t VoiceLanguage() = 0;
  /// The current text language; -1 for the default one.
  virtual int32_t TextLanguage() = 0;
  /// The current player profile has subtitles switched on.
  virtual bool SubtitlesOn() = 0;
  /// The graphics settings' "AspectRatio" value (width / height x 10,000).
  virtual int32_t AspectRatioSetting() = 0;
  /// The shell's aspect ratio (width / height).
  virtual float DisplayAspectRatio() = 0;
  /// The sound settings' movie volume (0..1).
  virtual float MovieVolumeSetting() = 0;

  // The subtitle queue.
  virtual void ClearSubtitles() = 0;
  /// Queues a line (further lines dropped once 16 wait).
  virtual void QueueSubtitle(const char* line) = 0;
  /// Updates the queue for display.
  virtual void ShowSubtitles() = 0;

  // The menus and the screen fade.
  /// Tells the menu manager a movie plays (true) or has ended.
  virtual void SetMoviePlaying(bool playing) = 0;
  /// The menu movie's skip prompt ("ShowBPrompt") and loading prompt.
  virtual void ShowSkipPrompt(bool shown) = 0;
  virtual void ShowLoadingPrompt(bool shown) = 0;
  /// Fades screen channel 9 to the target over the frames.
  virtual void FadeScreen(float target, int32_t frames) = 0;
  /// Pushes the movie's menu state and updates the menu manager.
  virtual void OpenMovieMenu() = 0;

  // Input and the shell.
  /// Advances the game clock and the screen fades.
  virtual void AdvanceClockAndFades() = 0;
  /// The frame's milliseconds.
  virtual float FrameMilliseconds() = 0;
  /// This update's buttons (with `anyPadSkips`, pad 0 when no local player reads input).
  virtual MovieSkipInput ReadInput(bool anyPadSkips) = 0;
  /// The pause manager is paused, an overlay is up, or the window is missing, minimised, in
  /// the background or its device lost.
  virtual bool IsPaused() = 0;
  /// The game window is active (frames are decoded only then).
  virtual bool IsWindowActive() = 0;
  /// No unit is still streaming in.
  virtual bool IsStreamingIdle() = 0;
  /// After each update: the pause manager, the file system's service and, with
  /// `pumpStreaming`, one streaming step.
  virtual void ServiceAfterUpdate(bool pumpStreaming) = 0;
  /// The shell's service step; false when the game is to stop.
  virtual bool ServiceStep() = 0;

  // The screen.
  /// Makes the movie texture of the movie's size; false without one. The texture's own size
  /// (which may be larger) comes back.
  virtual bool CreateMovieTexture(uint32_t width, uint32_t height, uint32_t* textureWidth,
                                  uint32_t* textureHeight) = 0;
  /// Copies a decoded frame (32-bit pixels, rows of `pitch` bytes) into the texture.
  virtual void UploadMovieFrame(const uint8_t* pixels, uint32_t pitch, uint32_t height) = 0;
  virtual void ReleaseMovieTexture() = 0;
  /// One frame on the screen: the textured quad, or an empty frame for null.
  virtual void DrawMovieFrame(const MovieQuad* quad) = 0;
};

inline constexpr int32_t kMovieWideAspectSetting = 17777;
inline constexpr float kMovieWideAspect = 16.0f / 9.0f;
inline constexpr float kMovieFrameMilliseconds = 1000.0f / 30.0f;

/// English, wide screen, no subtitles, no input, no texture: a movie plays unseen to its end.
/// The game's host derives from it for what it does not answer yet.
class LeastMovieHost : public MovieHost {
 public:
  int32_t VoiceLanguage() override { return 0; }
  int32_t TextLanguage() override { return 0; }
  bool SubtitlesOn() override { return false; }
  int32_t AspectRatioSetting() override { return kMovieWideAspectSetting; }
  float DisplayAspectRatio() override { return kMovieWideAspect; }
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
  float FrameMilliseconds() override { return kMovieFrameMilliseconds; }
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

ServiceSlot<MovieHost>& MovieHostSlot();
inline MovieHost& GetMovieHost() { return MovieHostSlot().Get(); }

}  // namespace zyn
