#pragma once
// The process's render device: the Direct3D 11 device when that back end runs, else the least
// back end; made once the window exists and summed up in the log as the game exits.
//
//   zyn::CreateProcessRenderDevice();   // after the renderer is chosen; zyn::g_renderDevice
//   ...
//   zyn::LogRenderTotals();             // "[Render] frames F, scenes S, drawables D, released R"

namespace zyn {

/// Makes the least back end zyn::g_renderDevice unless a device exists (the Direct3D 9 one),
/// and installs the world rendering (IMF trees, occlusion queries, hair) on the device in
/// force; main thread.
void CreateProcessRenderDevice();
/// Logs the device's frames, scenes, drawables and destroyed objects (and, for the Direct3D 11
/// device, what its frames drew); nothing without one.
void LogRenderTotals();
/// Lets go of the views' screen effects and their kept targets, then ends a Direct3D 11 process
/// device (its threads, its hold on the device manager) before the managers stop; the other
/// back ends live on with the process.
void StopProcessRenderDevice();

}  // namespace zyn
