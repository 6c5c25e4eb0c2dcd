#pragma once
// The full-screen movies as the shell sees them: the queue played from the main loop, the stop
// request, and the new game's intro. The layer in force plays them through the movie player
// (MoviePlayer.h).
//
//   per frame: zyn::GetMovieLayer().PlayQueued();
//   if (zyn::GetMovieLayer().IsPlaying()) zyn::GetMovieLayer().RequestStop();

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class MovieLayer {
 public:
  virtual ~MovieLayer() = default;
  /// Plays the queued full-screen movies.
  virtual void PlayQueued() = 0;
  /// True while a full-screen movie plays.
  virtual bool IsPlaying() const = 0;
  /// Asks the playing movie to stop.
  virtual void RequestStop() = 0;
  /// True while the movie system is busy (a level load then waits on input).
  virtual bool IsBusy() const = 0;
  /// Plays the intro movie `name` with its three flags set (the new game's intro).
  virtual void PlayIntro(const char* name) = 0;
  /// One frame of the intro movie; 0 once it has finished.
  virtual int32_t StepIntroFrame() = 0;
  /// Stops the intro movie and clears its flags.
  virtual void StopIntro() = 0;
};

/// The movie layer in force.
ServiceSlot<MovieLayer>& MovieLayerSlot();
/// MovieLayerSlot().Get().
MovieLayer& GetMovieLayer();

}  // namespace zyn
