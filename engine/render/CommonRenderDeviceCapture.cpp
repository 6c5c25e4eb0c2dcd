// The device's captured models. Until they are built in, the device makes none and a
// capture has nothing to fill.
#include "engine/render/CommonRenderDevice.h"

namespace zyn {

CapturedModel* CommonRenderDevice::CreateCapturedModel() { return nullptr; }

}  // namespace zyn
