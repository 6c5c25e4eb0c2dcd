#include "game/render/CollectibleViewer.h"

namespace zyn {

ServiceSlot<CollectibleViewer>& CollectibleViewerSlot() {
  static LeastCollectibleViewer least;
  static ServiceSlot<CollectibleViewer> slot(least);
  return slot;
}

CollectibleViewer& GetCollectibleViewer() { return CollectibleViewerSlot().Get(); }

}  // namespace zyn
