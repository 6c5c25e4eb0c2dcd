/*
 * Creates the sensor-target slot on first use, starting on its least implementation.
 */
#include "game/npc/NpcSensorTargets.h"

namespace zyn {

ServiceSlot<NpcSensorTargets>& NpcSensorTargetsSlot() {
  static LeastNpcSensorTargets least;
  static ServiceSlot<NpcSensorTargets> slot(least);
  return slot;
}

}  // namespace zyn
