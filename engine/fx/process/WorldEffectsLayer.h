#pragma once
// The world's effects layer: the fade channels and the focus, and each in-game frame the two
// emitter passes, their views taken from the render front's view 0, started where the frame
// processes its emitters and finished after the frame's other work. The game installs it once
// at start-up.
//
//   zyn::EffectsLayerSlot().Install(zyn::GetWorldEffectsLayer());
//   layer.ProcessEmitters(frameScale);   // views, then both passes start
//   ...                                  // the frame's other work beside the jobs
//   layer.FinishEmitters();              // wait, run the commands, count the frame

#include <cstdint>

#include "engine/fx/EffectsLayer.h"
#include "engine/fx/FadeChannels.h"

namespace zyn {

/// The emitters' share of the benchmark summary.
struct EmitterFrameTotals {
  uint64_t frames = 0;
  uint64_t emitters = 0;  ///< live emitters summed over the frames
  uint32_t mostEmitters = 0;
  uint64_t particles = 0;  ///< live particles summed over the frames
  uint32_t mostParticles = 0;
  uint64_t quads = 0;
  uint64_t commands = 0;
};

class WorldEffectsLayer final : public FadingEffectsLayer {
 public:
  void ResetEmitters() override;
  void ProcessEmitters(float frameScale) override;
  void FinishEmitters() override;

  const EmitterFrameTotals& Totals() const { return totals_; }

 private:
  bool started_ = false;  ///< passes started and not yet finished
  EmitterFrameTotals totals_;
};

WorldEffectsLayer& GetWorldEffectsLayer();

/// "[Effects] emitters ..." : live (now, per frame, most), parked, asleep, particles and quads
/// per frame, jobs,
/// commands and their high-water mark.
void LogEmitterSummary();

}  // namespace zyn
