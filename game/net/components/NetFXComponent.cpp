#include "game/net/components/NetFXComponent.h"

#include "engine/fx/FXComponent.h"
#include "game/net/components/ComponentOwner.h"
#include "game/net/instances/NetInstance.h"

namespace zyn {

void NetFXComponent::RMC_FadeIn(int32_t iType, float fDuration) { Start({true, iType, fDuration, false}); }

void NetFXComponent::RMC_FadeOut(int32_t iType, float fDuration, bool bDieOnEnd) {
  Start({false, iType, fDuration, bDieOnEnd});
}

void NetFXComponent::Start(const Fade& fade) {
  const NetInstance* owner = FindOwnerInstance(*this);
  if (owner == nullptr) return;
  FXComponent* effects = FXComponent::Of(owner->GetGameInstance());
  if (effects == nullptr) return;
  // The kind is the effect component's fade mode byte; the request came from the network.
  const auto mode = static_cast<uint8_t>(fade.type);
  if (fade.fadeIn) {
    effects->FadeIn(mode, fade.duration, false, true);
  } else {
    effects->FadeOut(mode, fade.duration, true);
    if (fade.dieOnEnd) effects->flags |= FXComponent::kRemoveAfterFade;
  }
  lastFade_ = fade;
  ++fades_;
}

}  // namespace zyn
