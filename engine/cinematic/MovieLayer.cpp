#include "engine/cinematic/MovieLayer.h"

namespace zyn {
namespace {

// No movie system: nothing is ever queued or playing.
class LeastMovieLayer final : public MovieLayer {
 public:
  void PlayQueued() override {}
  bool IsPlaying() const override { return false; }
  void RequestStop() override {}
  bool IsBusy() const override { return false; }
  void PlayIntro(const char* /*name*/) override {}
  int32_t StepIntroFrame() override { return 0; }
  void StopIntro() override {}
};

}  // namespace

ServiceSlot<MovieLayer>& MovieLayerSlot() {
  static LeastMovieLayer least;
  static ServiceSlot<MovieLayer> slot(least);
  return slot;
}

MovieLayer& GetMovieLayer() { return MovieLayerSlot().Get(); }

}  // namespace zyn
