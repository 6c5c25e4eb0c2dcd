/*
 * Hands out one shared hooks object, built on first use.
 */
#include "game/shell/input/InputUiHooks.h"

namespace zyn {

InputUiHooks& GetInputUiHooks() {
  static InputUiHooks hooks;
  return hooks;
}

}  // namespace zyn
