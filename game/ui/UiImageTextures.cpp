/*
 * Builds the image-texture slot on first use; its fallback, constructed before it, is destroyed
 * after it.
 */
#include "game/ui/UiImageTextures.h"

namespace zyn {

ServiceSlot<UiImageTextures>& UiImageTexturesSlot() {
  static LeastUiImageTextures least;
  static ServiceSlot<UiImageTextures> slot(least);
  return slot;
}

UiImageTextures& GetUiImageTextures() { return UiImageTexturesSlot().Get(); }

}  // namespace zyn
