#pragma once
// The replicated instance a component belongs to: its owner dataset's handle, resolved in the
// store. Null when nothing or no instance answers to it.

#include "game/net/components/NetComponent.h"

namespace zyn {

class NetInstance;

NetInstance* FindOwnerInstance(const NetComponent& component);

}  // namespace zyn
