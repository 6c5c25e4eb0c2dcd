// The middleware's call timers, registered in one file so that their indices follow this list.
#include "bfx/runtime/timers/TimerRegistration.h"

namespace bfx {

TimerRegistration g_moverCreateTimer("mover create");
TimerRegistration g_moverGotoPosTimer("mover gotopos");
TimerRegistration g_moverTeleportTimer("mover teleport");
TimerRegistration g_moverClosestPosTimer("mover closestpos");
TimerRegistration g_closestAreaTimer("closest area");
TimerRegistration g_navProbeTimer("navprobe");
TimerRegistration g_obstacleTimer("obstacle");
TimerRegistration g_createLinkTimer("create link");
TimerRegistration g_polylinePathTimer("polyline path");
TimerRegistration g_addResourceTimer("add resource");
TimerRegistration g_drawTimer("draw");
TimerRegistration g_simulateTimer("simulate");

}  // namespace bfx
