#pragma once
// The IMF trees' steps in a device's frames: the frame start resets the instanced list, and
// each scene's end walks the tree draws deferred in it and draws its instanced runs while
// the scene is still the device's current one, so their drawables reach its passes. Trees'
// instances made on a device with the steps defer their walks; elsewhere they walk at once.
//
//   zyn::InstallImfFrameSteps(*device);        // once, after the device is made
//   zyn::ImfFrameStepsDevice() == device       // their instances defer
//
// Main thread only.

namespace zyn {

class CommonRenderDevice;

/// Registers the steps as a frame listener of the device; false when it has no room.
bool InstallImfFrameSteps(CommonRenderDevice& device);
/// Unregisters them (nothing when they are not installed on the device).
void RemoveImfFrameSteps(CommonRenderDevice& device);
/// The device the steps are installed on, or null.
CommonRenderDevice* ImfFrameStepsDevice();

}  // namespace zyn
