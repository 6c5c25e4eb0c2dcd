#pragma once
// The process's render device: the least back end until a real one is built, made once the
// window exists and summed up in the log as the game exits.
//
//   zyn::CreateProcessRenderDevice();   // after the renderer is chosen; zyn::g_renderDevice
//   ...
//   zyn::LogRenderTotals();             // "[Render] frames F, scenes S, drawables D, released R"

namespace zyn {

/// Makes the least back end zyn::g_renderDevice unless a device exists; main thread.
void CreateProcessRenderDevice();
/// Logs the device's frames, scenes, drawables and destroyed objects; nothing without one.
void LogRenderTotals();

}  // namespace zyn
