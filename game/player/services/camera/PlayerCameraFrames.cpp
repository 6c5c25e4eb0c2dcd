/*
 * Makes the camera-frame slot on first call, seeded with the least reads.
 */
#include "game/player/services/camera/PlayerCameraFrames.h"

namespace zyn {

ServiceSlot<PlayerCameraFrames>& PlayerCameraFramesSlot() {
  static LeastPlayerCameraFrames least;
  static ServiceSlot<PlayerCameraFrames> slot(least);
  return slot;
}

}  // namespace zyn
