#pragma once
// A player's chosen loadout: weapons, their upgrades, traits and whether to refresh it. A
// received one that asks for a refresh marks its preferences to apply it at the next spawn.

#include "game/net/generated/NetPlayerPreferences_DDL.h"

namespace zyn {

class NetPlayerLoadout : public Corvane::_DS_NetPlayerLoadout {
 public:
  void AfterOperation(Corvane::DOOperation& operation) override;
};

}  // namespace zyn
