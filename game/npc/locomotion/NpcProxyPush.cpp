// The NPC's proxy push: the displacement its proxy takes moves the body through the
// correction log, while its contacts let the proxy push it.

#include "engine/instance/Instance.h"
#include "game/npc/NpcClock.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcComponentArray.h"
#include "game/npc/locomotion/NpcProxyPushes.h"

namespace {

const char* const kProxyLabel = "proxy update";

}  // namespace

zyn::ServiceSlot<NpcProxyPushes>& NpcProxyPushesSlot() {
  static LeastNpcProxyPushes least;
  static zyn::ServiceSlot<NpcProxyPushes> slot(least);
  return slot;
}

void NpcComponent::ProxyUpdate() {
  if (instance == nullptr || !active || NpcNow() < nextThinkTime || !awareness.proxyMayPush) return;
  zyn::Vector3 push = {};
  if (!GetNpcProxyPushes().TakePush(*instance, !airborne, &push)) return;
  const zyn::Vector3& at = instance->position;
  CorrectPosition({at.x + push.x, at.y + push.y, at.z + push.z, 0.0f}, kNpcSourceProxy, kProxyLabel);
}

void UpdateAllNpcProxies() {
  NpcComponentStore& array = NpcComponentArray();
  for (uint16_t slot = array.FirstUsedSlot(); slot != zyn::kNoLink; slot = array.NextUsedSlot(slot)) {
    if (NpcComponent* npc = array.Find(slot, array.OwnerOf(slot))) npc->ProxyUpdate();
  }
}
