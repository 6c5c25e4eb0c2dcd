/*
 * Forwards an instance's timed fades to its effects component, always on fade 0. An instance
 * without a component is silently left alone. One stateless object, created on the first call,
 * serves every caller.
 */
#include "engine/fx/ComponentInstanceFades.h"

#include "engine/fx/FXComponent.h"

namespace zyn {

namespace {

// The instance's own fade value, not a mesh part's.
constexpr uint8_t kOwnFade = 0;

class FadesOfComponents final : public InstanceFades {
 public:
  void FadeOut(Instance& instance, float seconds) override {
    if (FXComponent* fx = FXComponent::Of(&instance)) fx->FadeOut(kOwnFade, seconds, false);
  }
  void FadeIn(Instance& instance, float seconds) override {
    if (FXComponent* fx = FXComponent::Of(&instance)) fx->FadeIn(kOwnFade, seconds, false, false);
  }
};

}  // namespace

InstanceFades& ComponentInstanceFades() {
  static FadesOfComponents fades;
  return fades;
}

}  // namespace zyn
