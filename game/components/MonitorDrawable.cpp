#include "game/components/MonitorDrawable.h"

namespace zyn {

MonitorDrawable::MonitorDrawable(Instance& owner, int32_t monitorMode) : mode(monitorMode) { InitFromInstance(owner); }

void MonitorDrawable::Draw(const Matrix& world, const DrawFrame& frame) {
  if (mode != kMirror) InstanceDrawable::Draw(hasPreviousFrame ? previousFrameMatrix : world, frame);
  previousFrameMatrix = world;
  hasPreviousFrame = true;
}

}  // namespace zyn
