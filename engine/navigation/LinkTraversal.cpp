#include "engine/navigation/LinkTraversal.h"

namespace zyn {

ServiceSlot<LinkTraversal>& LinkTraversalSlot() {
  static LeastLinkTraversal least;
  static ServiceSlot<LinkTraversal> slot(least);
  return slot;
}

}  // namespace zyn
