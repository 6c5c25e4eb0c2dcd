/*
 * Holds the one spline playback slot, built over the least implementation.
 */
#include "engine/instance/components/SplinePlayback.h"

namespace zyn {

ServiceSlot<SplinePlayback>& SplinePlaybackSlot() {
  static LeastSplinePlayback least;
  static ServiceSlot<SplinePlayback> slot(least);
  return slot;
}

}  // namespace zyn
