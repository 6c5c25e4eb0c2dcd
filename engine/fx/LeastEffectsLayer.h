#pragma once
// The effects layer of programs without the world's (WorldEffectsLayer): it keeps the fade
// channels (drawn just in front of the current scene's near plane) and the focus, and moves
// the wind's clock on at the end of each world frame; it runs no emitters.

#include "engine/fx/EffectsLayer.h"
#include "engine/fx/EmitterLifecycle.h"

namespace zyn {

class LeastEffectsLayer final : public FadingEffectsLayer {
 public:
  void ResetEmitters() override { ReleaseAllEmitters(); }
  void ProcessEmitters(float) override {}
  void FinishEmitters() override {}
};

}  // namespace zyn
