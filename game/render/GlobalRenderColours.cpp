#include "game/render/GlobalRenderColours.h"

namespace zyn {

ServiceSlot<GlobalRenderColours>& GlobalRenderColoursSlot() {
  static LeastGlobalRenderColours least;
  static ServiceSlot<GlobalRenderColours> slot(least);
  return slot;
}

}  // namespace zyn
