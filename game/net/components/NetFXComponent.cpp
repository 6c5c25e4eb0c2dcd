/*
 * Replicates effect fades in two ways: requests that start a fade at once, and a fade state that
 * is copied over as values. An arriving state only raises a flag; PreUpdate applies it in a later
 * duplica frame, once no local fade is running. Both ways reach the effects component through the
 * owner's game instance.
 */
#include "game/net/components/NetFXComponent.h"

#include "engine/fx/FXComponent.h"
#include "game/net/components/NetFadeState.h"
#include "net/objects/DOOperations.h"

namespace zyn {

void NetFXComponent::RMC_FadeIn(int32_t iType, float fDuration) { Start({true, iType, fDuration, false}); }

void NetFXComponent::RMC_FadeOut(int32_t iType, float fDuration, bool bDieOnEnd) {
  Start({false, iType, fDuration, bDieOnEnd});
}

void NetFXComponent::Start(const Fade& fade) {
  FXComponent* effects = FXComponent::Of(GetOwnerInstance());
  if (effects == nullptr) return;
  // The kind is the effect component's fade mode byte; the request came from the network.
  const auto mode = static_cast<uint8_t>(fade.type);
  if (fade.fadeIn) {
    effects->FadeIn(mode, fade.duration, false, true);
  } else {
    effects->FadeOut(mode, fade.duration, true);
    if (fade.dieOnEnd) effects->flags |= FXComponent::kRemoveAfterFade;
  }
  // Reached only when an effects component was found, so the count and last fade leave out
  // requests that started nothing.
  lastFade_ = fade;
  ++fades_;
}

ISavableComponent* NetFXComponent::FindGameComponent() const { return FXComponent::Of(GetOwnerInstance()); }

void NetFXComponent::Initialize() {
  // A state that came before the component existed is still in the dataset; raising the flag makes
  // PreUpdate apply it.
  if (BindToGameComponent()) received_ = true;
}

void NetFXComponent::PublishFadeState() {
  FXComponent* effects = FXComponent::Of(GetOwnerInstance());
  if (!IsSettledMaster() || effects == nullptr) return;
  m_FadeState.m_fFadeValue = effects->fadeValue;
  m_FadeState.m_fDrawGroupFadeValue = effects->GetMeshFade();
  m_FadeState.m_DrawGroupFlags = effects->GetMeshMask();
  UpdateDataSet(&m_FadeState);
}

void NetFXComponent::PreUpdate() {
  FXComponent* effects = FXComponent::Of(GetOwnerInstance());
  // A fade of the component's own runs to its end first: the state waits for it.
  if (!received_ || effects == nullptr || (effects->flags & FXComponent::kFading) != 0) return;
  effects->SetFadeValue(m_FadeState.m_fFadeValue);
  effects->SetMeshMask(m_FadeState.m_DrawGroupFlags);
  effects->SetMeshFade(m_FadeState.m_fDrawGroupFadeValue);
  // Cleared so that one received state is not written again every frame, over later local changes.
  received_ = false;
}

void NetFadeState::AfterOperation(Corvane::DOOperation& operation) {
  if (operation.GetID() != Corvane::kOpUpdateDataSet) return;
  Corvane::DuplicatedObject* target = operation.GetTarget();
  // The master never marks its own state as received, as that would write its dataset back over
  // its live effects.
  if (target == nullptr || target->IsADuplicationMaster() || !target->IsAKindOf(NetFXComponent::StaticClassId())) return;
  static_cast<NetFXComponent*>(target)->MarkReceived();
}

}  // namespace zyn
