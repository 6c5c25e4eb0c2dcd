#pragma once
// The full-screen movie queue: created by game initialisation, played from the main
// loop. The least of it that the game flow calls: nothing is ever queued.
//
//   zyn::MovieLayer::Create();
//   per frame: zyn::GetMovieLayer()->PlayQueued();
//   if (zyn::GetMovieLayer()->IsPlaying()) zyn::GetMovieLayer()->RequestStop();

#include <cstdint>

namespace zyn {

class MovieLayer {
 public:
  virtual ~MovieLayer() = default;
  /// Creates the default layer unless one is installed.
  static void Create();
  /// Plays the queued full-screen movies.
  virtual void PlayQueued() {}
  /// True while a full-screen movie plays.
  virtual bool IsPlaying() const { return false; }
  /// Asks the playing movie to stop.
  virtual void RequestStop() {}
  /// True while the movie system is busy (a level load then waits on input).
  virtual bool IsBusy() const { return IsPlaying(); }
  /// Plays the intro movie `name` with its three flags set (the new game's intro).
  virtual void PlayIntro(const char* /*name*/) {}
  /// One frame of the intro movie; 0 once it has finished.
  virtual int32_t StepIntroFrame() { return 0; }
  /// Stops the intro movie and clears its flags.
  virtual void StopIntro() {}
};

/// The movie layer, or null before Create.
MovieLayer* GetMovieLayer();
/// Installs a layer (tests; null removes it). The caller keeps it alive.
void SetMovieLayer(MovieLayer* layer);

}  // namespace zyn
