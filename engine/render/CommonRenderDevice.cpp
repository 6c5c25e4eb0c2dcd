/*
 * Defines the process-wide device pointer, null until other code assigns it.
 */
#include "engine/render/CommonRenderDevice.h"

namespace zyn {

CommonRenderDevice* g_renderDevice = nullptr;

}  // namespace zyn
