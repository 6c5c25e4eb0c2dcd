#pragma once
// A replicated effect component, over the generated NetFXComponent: the fade state of an
// instance's visual effects and the fade requests. A request starts its fade on the effect
// component of the game instance that the component's owner mirrors; without an owner that
// resolves, a game instance or an effect component it does nothing.

#include <cstdint>

#include "game/net/generated/NetFXComponent_DO.h"

namespace zyn {

class NetFXComponent : public Corvane::_DO_NetFXComponent {
 public:
  /// The last fade started.
  struct Fade {
    bool fadeIn = false;
    int32_t type = 0;
    float duration = 0.0f;
    bool dieOnEnd = false;
  };

  using Corvane::_DO_NetFXComponent::RMC_FadeIn;
  using Corvane::_DO_NetFXComponent::RMC_FadeOut;

  void RMC_FadeIn(int32_t iType, float fDuration);
  void RMC_FadeOut(int32_t iType, float fDuration, bool bDieOnEnd);

  /// The fades started, and the last of them.
  uint32_t GetFadeCount() const { return fades_; }
  const Fade& GetLastFade() const { return lastFade_; }

 private:
  void Start(const Fade& fade);

  Fade lastFade_;
  uint32_t fades_ = 0;
};

}  // namespace zyn
