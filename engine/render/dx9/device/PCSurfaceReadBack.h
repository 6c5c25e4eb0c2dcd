#pragma once
// Copies of what the Direct3D 9 device shows or a target holds, read through a system-memory
// A8R8G8B8 surface into a 16-byte aligned block of the render device's aligned allocation
// (the caller frees it with FreeAligned): the screenshot of the front buffer, and a render
// target's read-back. Any failure releases what was made and gives none.
//
//   uint32_t width = 0, height = 0;
//   uint8_t* pixels = zyn::CaptureScreen(device, &width, &height);   // width x height x 4 bytes
//   device->FreeAligned(pixels);

#include <cstdint>

namespace platform::d3d {
class Surface9;
}

namespace zyn {

class PCRenderDevice;

/// The part of the front buffer the game shows: in exclusive full screen the whole back
/// buffer of the current (or main) context, else the window's client rectangle within the
/// desktop.
uint8_t* CaptureScreen(PCRenderDevice* device, uint32_t* width, uint32_t* height);
/// A render target surface of `width` x `height`, after the present jobs have finished.
uint8_t* ReadBackSurface(PCRenderDevice* device, platform::d3d::Surface9* surface, uint32_t width, uint32_t height);

}  // namespace zyn
