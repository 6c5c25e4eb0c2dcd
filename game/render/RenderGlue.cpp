/*
 * Keeps the slot that hands out the render glue, built on first use.
 */
#include "game/render/RenderGlue.h"

#include "game/render/GameRenderGlue.h"

namespace zyn {

ServiceSlot<RenderGlue>& RenderGlueSlot() {
  // Declared before the slot that refers to it, so it is destroyed later.
  static GameRenderGlue game;
  static ServiceSlot<RenderGlue> slot(game, ServiceDefault::kReal);
  return slot;
}

RenderGlue& GetRenderGlue() { return RenderGlueSlot().Get(); }

}  // namespace zyn
