/*
 * Supplies sources that answer false to both box queries and leave the outputs unwritten, so a
 * caller may read the boxes only after a true answer.
 */
#include "engine/instance/drawing/DrawableBoundsSources.h"

namespace zyn {

namespace {

class LeastDrawableBoundsSources final : public DrawableBoundsSources {
 public:
  bool ProxyBounds(Instance&, Vector3&, Vector3&) override { return false; }
  bool CollisionBounds(Instance&, Vector3&, Vector3&) override { return false; }
};

}  // namespace

ServiceSlot<DrawableBoundsSources>& DrawableBoundsSourcesSlot() {
  static LeastDrawableBoundsSources least;
  static ServiceSlot<DrawableBoundsSources> slot(least);
  return slot;
}

}  // namespace zyn
