#pragma once
// What a hit on a player played on this machine tells the HUD above the instances: her
// instance, the instance responsible (null when she hurt herself), the amount and the damage
// type. The menu manager
// installs the real one (the damage directions on her reticle); the least HUD shows nothing.
//
//   zyn::GetPlayerDamageHud().ReportDamage(*victim, responsible, damage.amount, damage.damageType);

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

class PlayerDamageHud {
 public:
  virtual ~PlayerDamageHud() = default;
  virtual void ReportDamage(Instance& player, Instance* responsible, int32_t amount, int32_t damageType) = 0;
};

class LeastPlayerDamageHud final : public PlayerDamageHud {
 public:
  void ReportDamage(Instance&, Instance*, int32_t, int32_t) override {}
};

ServiceSlot<PlayerDamageHud>& PlayerDamageHudSlot();
inline PlayerDamageHud& GetPlayerDamageHud() { return PlayerDamageHudSlot().Get(); }

}  // namespace zyn
