/*
 * Sends a fade on a replicated effects component to the twin's duplicas. The result is true when
 * there is no twin or the fade was sent, and false when this station is not the twin's settled
 * master, in which case nothing is sent.
 */
#include "game/net/components/NetEffectsNetwork.h"

#include "engine/fx/FXComponent.h"
#include "game/net/components/NetFXComponent.h"
#include "game/net/instances/OneWaySend.h"
#include "net/objects/DOCore.h"

namespace zyn {

bool NetEffectsNetwork::ShareFade(FXComponent& component, const SharedFade& fade) {
  Corvane::DuplicatedObject* object = Corvane::DOCore::FindObject(Corvane::DOHandle(component.netHandle));
  if (object == nullptr || !object->IsAKindOf(NetFXComponent::StaticClassId())) return true;
  auto* twin = static_cast<NetFXComponent*>(object);
  if (!twin->IsSettledMaster()) return false;
  const auto mode = static_cast<int32_t>(fade.mode);
  SendOneWay(kOneWayToDuplicas, [&](Corvane::RMCContext& call) {
    if (fade.fadeIn) {
      twin->RMC_FadeIn(call, mode, fade.seconds);
    } else {
      // The false keeps the duplicas from marking their effects component for removal after the
      // fade.
      twin->RMC_FadeOut(call, mode, fade.seconds, false);
    }
  });
  return true;
}

}  // namespace zyn
