/*
 * Makes the host slot on first use, over a least host that outlives it.
 */
#include "game/render/GameRenderHost.h"

namespace zyn {

ServiceSlot<GameRenderHost>& GameRenderHostSlot() {
  static LeastGameRenderHost least;
  static ServiceSlot<GameRenderHost> slot(least);
  return slot;
}

}  // namespace zyn
