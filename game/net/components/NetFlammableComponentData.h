#pragma once
// The burn state of a replicated flammable component and the transition under way; the game's
// hook that updates the flammable component joins it with the replicated objects.

#include "game/net/generated/NetComponentBase_DDL.h"

namespace zyn {

class NetFlammableComponentData : public Corvane::_DS_NetFlammableComponentData {};

}  // namespace zyn
