#include "game/render/vision/VisionModePlayers.h"

#include "game/player/services/reads/PlayerStatusReads.h"

namespace zyn {

bool LeastVisionModePlayers::HasHudElement(Instance& instance, int32_t element) {
  return GetPlayerStatusReads().HasHudElement(instance, element);
}

ServiceSlot<VisionModePlayers>& VisionModePlayersSlot() {
  static LeastVisionModePlayers least;
  static ServiceSlot<VisionModePlayers> slot(least);
  return slot;
}

}  // namespace zyn
