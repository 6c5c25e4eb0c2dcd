#pragma once
// The instance fades as the effects components run them: a timed fade of the instance's own
// effect fade (mode 0), stepped by the frame's walk of the fading list. Installed by the
// game at start-up in place of the instance layer's fades that end at once.
//
//   zyn::InstanceFadesSlot().Install(zyn::ComponentInstanceFades());

#include "engine/instance/drawing/InstanceFades.h"

namespace zyn {

InstanceFades& ComponentInstanceFades();

}  // namespace zyn
