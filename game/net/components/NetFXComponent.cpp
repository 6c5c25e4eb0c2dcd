#include "game/net/components/NetFXComponent.h"

#include "game/net/components/ComponentOwner.h"

namespace zyn {

void NetFXComponent::RMC_FadeIn(int32_t iType, float fDuration) { Start({true, iType, fDuration, false}); }

void NetFXComponent::RMC_FadeOut(int32_t iType, float fDuration, bool bDieOnEnd) {
  Start({false, iType, fDuration, bDieOnEnd});
}

void NetFXComponent::Start(const Fade& fade) {
  if (FindOwnerInstance(*this) == nullptr) return;
  lastFade_ = fade;
  ++fades_;
}

}  // namespace zyn
