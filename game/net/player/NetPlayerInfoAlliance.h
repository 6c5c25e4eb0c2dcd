#pragma once
// A player's alliance dataset: the generated fields; the game's handling of the dataset's
// operations joins it with the player-info class.

#include "game/net/generated/NetPlayerInfoAlliance_DDL.h"

namespace zyn {

class NetPlayerInfoAlliance : public Corvane::_DS_NetPlayerInfoAlliance {};

}  // namespace zyn
