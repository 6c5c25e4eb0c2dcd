/*
 * Takes the unit id from the instance's stream component and lets the unit table look up that
 * loaded unit's kill height.
 */
#include "engine/instance/streaming/LevelKillHeight.h"

#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/streaming/StreamUnit.h"

namespace zyn {

bool LevelKillHeight(const Instance& instance, float* height) {
  const StreamComponent* stream = GetStreamComponent(&instance);
  return stream != nullptr && GetStreamUnitKillHeight(stream->currentUnitId, height);
}

}  // namespace zyn
