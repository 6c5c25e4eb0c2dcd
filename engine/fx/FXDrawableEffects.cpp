#include "engine/fx/FXDrawableEffects.h"

#include "engine/fx/FXComponent.h"

namespace zyn {

namespace {

class FXDrawableEffects final : public DrawableEffects {
 public:
  // The component's fade mode is the drawable's fade-group byte: a mesh-part fade (bit 7)
  // names the group its mask bit hides.
  bool FindFade(Instance& instance, float& fade, uint8_t& fadeGroup) override {
    const FXComponent* fx = FXComponent::Of(&instance);
    if (fx == nullptr) return false;
    fade = fx->fadeValue;
    fadeGroup = fx->fadeMode;
    return true;
  }
  bool ForcesDraw(Instance& instance) override {
    const FXComponent* fx = FXComponent::Of(&instance);
    return fx != nullptr && (fx->flags & FXComponent::kHasEffects) != 0;
  }
};

}  // namespace

DrawableEffects& GetFXDrawableEffects() {
  static FXDrawableEffects effects;
  return effects;
}

}  // namespace zyn
