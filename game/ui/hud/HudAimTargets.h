#pragma once
// What the reticle reads of the target the player aims at: the aim target record her senses
// keep (its flags and the reticle's value) with the instance it names, and whether the game
// mode checks targets (a mode that does not lets a refused target cancel her aim). Until her
// senses answer, the least one sees no target, with the reticle fully opaque, and every mode
// checks.
//
//   zyn::HudAimTarget aim;  zyn::Instance* target = zyn::GetHudAimTargets().Fill(player, &aim);

#include <cstdint>

#include "engine/core/statics/Service.h"
#include "game/ui/hud/InteractionChecks.h"

namespace zyn {

class Player;

class HudAimTargets {
 public:
  virtual ~HudAimTargets() = default;
  /// Fills the player's aim target record; the instance it names, or null.
  virtual Instance* Fill(const Player& player, HudAimTarget* out) = 0;
  /// True when the game mode checks the targets she aims at.
  virtual bool ModeChecksTargets(int32_t gameMode) = 0;
};

/// The record of no target: nothing flagged, the reticle's value an opacity of 1.
HudAimTarget NoAimTarget();

class LeastHudAimTargets final : public HudAimTargets {
 public:
  Instance* Fill(const Player&, HudAimTarget* out) override {
    *out = NoAimTarget();
    return nullptr;
  }
  bool ModeChecksTargets(int32_t) override { return true; }
};

ServiceSlot<HudAimTargets>& HudAimTargetsSlot();
inline HudAimTargets& GetHudAimTargets() { return HudAimTargetsSlot().Get(); }

}  // namespace zyn
