#include "game/render/RenderOverrides.h"

namespace zyn {

ServiceSlot<RenderOverrides>& RenderOverridesSlot() {
  static LeastRenderOverrides least;
  static ServiceSlot<RenderOverrides> slot(least);
  return slot;
}

}  // namespace zyn
