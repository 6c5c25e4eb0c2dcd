#pragma once
// The markup slots' states: the generated array; the game's hook that marks the level's
// markup manager to apply what arrived joins it with the game's markup.

#include "game/net/generated/NetMarkupManager_DDL.h"

namespace zyn {

class NetMarkupArray : public Corvane::_DS_NetMarkupArray {};

}  // namespace zyn
