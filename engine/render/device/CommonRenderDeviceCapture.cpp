// The device's captured models, made on the game heap; each deletes itself on Release.
#include "engine/render/device/CommonRenderDevice.h"
#include "engine/render/models/CapturedModel.h"

namespace zyn {

CapturedModel* CommonRenderDevice::CreateCapturedModel() { return new CapturedModel; }

}  // namespace zyn
