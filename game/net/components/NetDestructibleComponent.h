#pragma once
// A replicated destructible component: whether the object and its children are destroyed.

#include "game/net/generated/NetComponentBase_DO_NetDestructibleComponent.h"

namespace zyn {

class NetDestructibleComponent : public Corvane::_DO_NetDestructibleComponent {};

}  // namespace zyn
