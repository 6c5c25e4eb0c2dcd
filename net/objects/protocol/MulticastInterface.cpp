#include "net/objects/protocol/MulticastInterface.h"

namespace Corvane {

PseudoGlobalVariable<MulticastInterface*>& MulticastSlot() {
  // Kept for the process's life: the kit's variable list may still walk it at exit.
  static auto* slot = new PseudoGlobalVariable<MulticastInterface*>(nullptr);
  return *slot;
}

}  // namespace Corvane
