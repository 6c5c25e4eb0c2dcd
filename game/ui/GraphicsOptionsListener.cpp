/*
 * Keeps one pointer, null at first, and returns a reference through which callers set or read it.
 */
#include "game/ui/GraphicsOptionsListener.h"

namespace zyn {

GraphicsOptionsListener*& GraphicsOptionsListenerSlot() {
  static GraphicsOptionsListener* listener = nullptr;
  return listener;
}

}  // namespace zyn
