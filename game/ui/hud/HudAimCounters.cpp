/*
 * Holds one counter set for the whole program, zeroed when first built.
 */
#include "game/ui/hud/HudAimCounters.h"

namespace zyn {

HudAimCounters& GetHudAimCounters() {
  static HudAimCounters counters;
  return counters;
}

}  // namespace zyn
