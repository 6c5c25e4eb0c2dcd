/*
 * Creates the shared preset slot on first use.
 */
#include "game/render/ColorCorrectionPresets.h"

namespace zyn {

ServiceSlot<ColorCorrectionPresets>& ColorCorrectionPresetsSlot() {
  // Constructed first, so destroyed after the slot.
  static LeastColorCorrectionPresets least;
  static ServiceSlot<ColorCorrectionPresets> slot(least);
  return slot;
}

}  // namespace zyn
