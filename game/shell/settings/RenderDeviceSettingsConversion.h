#pragma once
// The shell's graphics settings to and from the record the render device managers keep.
//
//   zyn::RenderDeviceSettings device = zyn::ToRenderDeviceSettings(settings);
//   manager->ValidateSettings(&device);
//   zyn::TakeRenderDeviceSettings(device, &settings);   // the rate, stereo and API the manager settled

#include "engine/render/RenderDeviceSettings.h"
#include "game/shell/settings/GraphicsSettings.h"

namespace zyn {

RenderDeviceSettings ToRenderDeviceSettings(const GraphicsSettings& settings);
/// Copies back what a manager may change: the refresh rate it fell back to, the stereo bit it
/// cleared and the "RenderAPI" it reset.
void TakeRenderDeviceSettings(const RenderDeviceSettings& device, GraphicsSettings* settings);

}  // namespace zyn
