/*
 * Moves a pending contact priority onto the owner's physics proxy once; 0 means nothing is
 * pending.
 */
#include "game/player/melee/ContactPriority.h"

#include "game/physics/ProxyComponent.h"
#include "game/physics/ProxyComponentArray.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn {

void ApplyPendingContactPriority(StateControl* ctx) {
  if (ctx->pendingContactPriority == 0) return;
  ProxyComponent* proxy = FindProxyComponent(ctx->owner);
  // The pending value survives a missing proxy, so a later call can still apply it.
  if (proxy == nullptr) return;
  proxy->contactPriority =
      ctx->pendingContactPriority == kRestoreContactPriority ? ctx->savedContactPriority : ctx->pendingContactPriority;
  ctx->pendingContactPriority = 0;
}

}  // namespace zyn
