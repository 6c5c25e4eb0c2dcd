/*
 * Holds the slot for the game's services and converts time steps by their time scale.
 */
#include "engine/sound/SoundGameServices.h"

namespace zyn {

ServiceSlot<SoundGameServices>& SoundGameServicesSlot() {
  static LeastSoundGameServices least;
  static ServiceSlot<SoundGameServices> slot(least);
  return slot;
}

float ScaledSoundStep(float dt) {
  const float scale = GetSoundGameServices().CombinedTimeScale();
  // At scale 0.5, a step of 0.1 becomes 0.2.
  return scale > 0.0f ? dt / scale : dt;
}

}  // namespace zyn
