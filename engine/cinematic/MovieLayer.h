#pragma once
// The full-screen movie queue: created by game initialisation, played from the main
// loop. The least of it that the game flow calls: nothing is ever queued.
//
//   zyn::MovieLayer::Create();
//   per frame: zyn::GetMovieLayer()->PlayQueued();
//   if (zyn::GetMovieLayer()->IsPlaying()) zyn::GetMovieLayer()->RequestStop();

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
};

/// The movie layer, or null before Create.
MovieLayer* GetMovieLayer();
/// Installs a layer (tests; null removes it). The caller keeps it alive.
void SetMovieLayer(MovieLayer* layer);

}  // namespace zyn
