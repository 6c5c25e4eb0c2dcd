#include "game/ui/utilities/InstanceEffectFades.h"

#include <cstdint>

#include "engine/fx/FXComponent.h"

namespace zyn {
namespace {

/// The fade of the component's own value (mode bit 7 clear), started here, not by the network.
constexpr uint8_t kOwnFadeMode = 0;

}  // namespace

void FadeOutInstanceEffect(Instance& instance, float seconds) {
  if (FXComponent* fx = FXComponent::Of(&instance)) fx->FadeOut(kOwnFadeMode, seconds, false);
}

void FadeInInstanceEffect(Instance& instance, float seconds, bool removeAfter) {
  if (FXComponent* fx = FXComponent::Of(&instance)) fx->FadeIn(kOwnFadeMode, seconds, removeAfter, false);
}

}  // namespace zyn
