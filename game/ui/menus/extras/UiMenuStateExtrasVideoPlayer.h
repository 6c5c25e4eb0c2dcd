#pragma once
// The extras video player: plays one video full screen through the movie queue, shows its
// back button on the first press, fades out on Back and closes; the video's end closes it too.
//
//   0 starting --0.25 s--> 1 playing --any listed press--> 2 back button shown --5 s--> 1
//   2 --Back--> 3 fading --0.5 s--> closed;   Back (any listed press) while starting: closed

#include <cstdint>
#include <string>

#include "engine/cinematic/MovieQueue.h"
#include "game/ui/menus/UiMenuStateGeneric.h"

namespace zyn {

class UiMenuStateExtrasVideoPlayer final : public UiMenuStateGeneric, public MovieQueueListener {
 public:
  enum Phase : int32_t { kStarting, kPlaying, kBackButtonShown, kFadingOut };
  static constexpr int32_t kNoMovie = -1;
  static constexpr float kStartSeconds = 0.25f;
  static constexpr float kBackButtonSeconds = 5.0f;
  static constexpr float kFadeSeconds = 0.5f;

  using UiMenuStateGeneric::UiMenuStateGeneric;

  bool OnEnter(int32_t from, int32_t to) override;
  bool OnExit(int32_t from, int32_t to) override;
  void OnButtonDown(int32_t code, int32_t value) override;
  void Update(float seconds) override;
  /// The queue's phase 1 is the end of the movie.
  void OnMoviePhase(int32_t phase) override;

  /// True for the codes that show the back button (and close the player while it starts).
  static bool IsPlayerCode(int32_t code);

  float timer = 0.0f;
  int32_t phase = kStarting;
  std::string movieName;        ///< set by the screen that opens the player
  int32_t movieNumber = kNoMovie;

 private:
  void StopMovie();
};

}  // namespace zyn
