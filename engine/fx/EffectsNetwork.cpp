/*
 * Provides the network service slot, which answers as offline until replaced.
 */
#include "engine/fx/EffectsNetwork.h"

namespace zyn {

ServiceSlot<EffectsNetwork>& EffectsNetworkSlot() {
  static LeastEffectsNetwork least;
  static ServiceSlot<EffectsNetwork> slot(least);
  return slot;
}

}  // namespace zyn
