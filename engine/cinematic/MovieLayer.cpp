#include "engine/cinematic/MovieLayer.h"

#include "engine/cinematic/MoviePlayer.h"

namespace zyn {
namespace {

// The movie player: the queue played from the main loop, and the intro the loading sequence
// starts and steps itself (skippable by any pad, streaming behind it).
class PlayerMovieLayer final : public MovieLayer {
 public:
  void PlayQueued() override { GetMovieQueue().PlayAll(GetMoviePlayback()); }
  bool IsPlaying() const override { return IsMoviePlaying(); }
  void RequestStop() override { RequestMovieStop(); }
  bool IsBusy() const override { return IsMoviePlaying(); }
  void PlayIntro(const char* name) override {
    SetMovieSkipConfirmation(true);
    SetMovieAnyPadSkip(true);
    SetMovieStreamingPump(true);
    StartMovie(name, false);
  }
  int32_t StepIntroFrame() override { return UpdateMovie() ? 1 : 0; }
  void StopIntro() override {
    if (IsMoviePlaying()) CloseMovie();
    SetMovieAnyPadSkip(false);
    SetMovieStreamingPump(false);
  }
};

}  // namespace

ServiceSlot<MovieLayer>& MovieLayerSlot() {
  static PlayerMovieLayer player;
  static ServiceSlot<MovieLayer> slot(player, ServiceDefault::kReal);
  return slot;
}

MovieLayer& GetMovieLayer() { return MovieLayerSlot().Get(); }

}  // namespace zyn
