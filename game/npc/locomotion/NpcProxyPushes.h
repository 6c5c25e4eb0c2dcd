#pragma once
// What the NPC's proxy push asks of its proxy component: the push the proxy takes this frame
// (the proxy exists, is on and has a push weight; its test accepts the push for a body on the
// ground or in the air; the instance's blocking test does not refuse it). The proxy component
// answers none of this yet: the least pushes give none, so proxies move no NPC.
//
//   zyn::Vector3 push;
//   if (GetNpcProxyPushes().TakePush(*npc.instance, true, &push)) ...

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {
class Instance;
}

class NpcProxyPushes {
 public:
  virtual ~NpcProxyPushes() = default;
  /// The displacement the NPC's proxy pushes it by into `out`; false for none.
  virtual bool TakePush(zyn::Instance& npc, bool grounded, zyn::Vector3* out) = 0;
};

class LeastNpcProxyPushes final : public NpcProxyPushes {
 public:
  bool TakePush(zyn::Instance&, bool, zyn::Vector3*) override { return false; }
};

zyn::ServiceSlot<NpcProxyPushes>& NpcProxyPushesSlot();
/// The pushes in force; never null.
inline NpcProxyPushes& GetNpcProxyPushes() { return NpcProxyPushesSlot().Get(); }
