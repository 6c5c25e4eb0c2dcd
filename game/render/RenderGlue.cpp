#include "game/render/RenderGlue.h"

#include "game/render/LeastRenderGlue.h"

namespace zyn {

ServiceSlot<RenderGlue>& RenderGlueSlot() {
  static LeastRenderGlue least;
  static ServiceSlot<RenderGlue> slot(least);
  return slot;
}

RenderGlue& GetRenderGlue() { return RenderGlueSlot().Get(); }

}  // namespace zyn
