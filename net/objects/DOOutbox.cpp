#include "net/objects/DOOutbox.h"

namespace Corvane {

zyn::ServiceSlot<DOOutbox>& DOOutboxSlot() {
  static LeastDOOutbox least;
  static zyn::ServiceSlot<DOOutbox> slot(least);
  return slot;
}

}  // namespace Corvane
