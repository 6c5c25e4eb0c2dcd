#include "engine/fx/EffectComponents.h"

namespace zyn {

ServiceSlot<EffectComponents>& EffectComponentsSlot() {
  static LeastEffectComponents least;
  static ServiceSlot<EffectComponents> slot(least);
  return slot;
}

}  // namespace zyn
