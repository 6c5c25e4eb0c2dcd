/*
 * Supplies the aim target service with its fallback, and the empty record whose fourth word holds
 * an opacity's raw float bits.
 */
#include "game/ui/hud/HudAimTargets.h"

#include <cstring>

namespace zyn {

ServiceSlot<HudAimTargets>& HudAimTargetsSlot() {
  static LeastHudAimTargets least;
  static ServiceSlot<HudAimTargets> slot(least);
  return slot;
}

HudAimTarget NoAimTarget() {
  constexpr float kOpaque = 1.0f;
  HudAimTarget aim;
  std::memcpy(&aim.words[3], &kOpaque, sizeof kOpaque);
  return aim;
}

}  // namespace zyn
