/*
 * Passes the instance and its fragment data on unchanged to the monitor drawable's creation.
 */
#include "game/components/GameplayFragments.h"

#include "game/components/MonitorDrawable.h"

namespace zyn {

void GameplayFragment(Instance& instance, const void* fragment) { CreateMonitorDrawableFragment(instance, fragment); }

}  // namespace zyn
