#pragma once
// A replicated health component: hit points, the vulnerability window and the armour pieces,
// each sent when the game asks for it.

#include "game/net/generated/NetComponentBase_DO_NetHealthComponent.h"

namespace zyn {

class NetHealthComponent : public Corvane::_DO_NetHealthComponent {};

}  // namespace zyn
