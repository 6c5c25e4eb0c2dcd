#pragma once
// The armour pieces of a replicated health component: the generated container; the game's
// hook that applies them to the health component joins it with the replicated objects.

#include "game/net/generated/NetComponentBase_DDL.h"

namespace zyn {

class NetHealthArmor : public Corvane::_DS_NetHealthArmor {};

}  // namespace zyn
