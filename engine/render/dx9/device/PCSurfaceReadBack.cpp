/*
 * Reads pixels back by one route: the device fills a system-memory surface, CopyRows packs the
 * wanted rectangle into a new block, and the surface is released. CaptureScreen takes the front
 * buffer and first works out which part of it to keep, while ReadBackSurface takes a whole render
 * target. Both give null when there is no device, nothing to copy or a failed Direct3D call.
 */
#include "engine/render/dx9/device/PCSurfaceReadBack.h"

#include <algorithm>
#include <cstring>

#include "engine/render/dx9/PCDeviceManager.h"
#include "engine/render/dx9/PCRenderContext.h"
#include "engine/render/dx9/PCTextureFormats.h"
#include "engine/render/dx9/device/PCRenderDevice.h"
#include "platform/d3d/Formats9.h"
#include "platform/d3d/RecordingDevice9.h"
#include "platform/window/Desktop.h"
#include "platform/window/SdlWindow.h"

namespace zyn {
namespace d3d = platform::d3d;

namespace {

constexpr uint32_t kCopyAlignment = 16;
constexpr uint32_t kFrontBufferChain = 0;

// The rectangle of `surface` (locked for reading) copied into a block of its own.
uint8_t* CopyRows(PCRenderDevice* device, d3d::Surface9* surface, const platform::Rect& rect) {
  const uint32_t bytesPerPixel = GetTextureFormatInfo(d3d::kFormat9A8R8G8B8).bytesPerTexel;
  const auto width = static_cast<uint32_t>(rect.Width());
  const auto height = static_cast<uint32_t>(rect.Height());
  int32_t pitch = 0;
  void* bits = nullptr;
  if (!d3d::Succeeded(surface->LockRect(&pitch, &bits, nullptr, d3d::kLock9ReadOnly))) return nullptr;
  const uint32_t rowBytes = width * bytesPerPixel;
  auto* block = static_cast<uint8_t*>(device->AllocAligned(rowBytes * height, kCopyAlignment, "ReadBack"));
  if (block != nullptr) {
    const auto* source = static_cast<const uint8_t*>(bits);
    for (uint32_t row = 0; row < height; ++row) {
      // The surface's rows lie pitch bytes apart, which may be more than their pixels take, while
      // the block's rows touch. With a pitch of 8192, left 10, top 5 and 4 bytes a pixel, row 0 is
      // read from byte 5 * 8192 + 40 = 41000.
      std::memcpy(block + size_t{row} * rowBytes,
                  source + (size_t{row} + static_cast<uint32_t>(rect.top)) * static_cast<uint32_t>(pitch) +
                      size_t{static_cast<uint32_t>(rect.left)} * bytesPerPixel,
                  rowBytes);
    }
  }
  // Reached also when the allocation failed, so the surface does not stay locked.
  surface->UnlockRect();
  return block;
}

}  // namespace

uint8_t* CaptureScreen(PCRenderDevice* device, uint32_t* width, uint32_t* height) {
  *width = 0;
  *height = 0;
  PCDeviceManager* manager = device->GetManager();
  d3d::Device9* d3dDevice = manager->GetDevice();
  if (d3dDevice == nullptr) return nullptr;
  platform::Rect rect{};
  uint32_t surfaceWidth = 0, surfaceHeight = 0;
  if (IsExclusiveFullscreen(*manager->GetSettings())) {
    device->GetCurrentContext()->GetSize(&surfaceWidth, &surfaceHeight);
    rect = platform::Rect{0, 0, static_cast<int32_t>(surfaceWidth), static_cast<int32_t>(surfaceHeight)};
  } else {
    // Outside exclusive full screen the front buffer covers the desktop, so the surface needs the
    // desktop's size, not the window's.
    platform::DesktopMode desktop{};
    if (!platform::GetDesktopMode(&desktop)) return nullptr;
    surfaceWidth = desktop.width;
    surfaceHeight = desktop.height;
    // The part of the client area that lies on the desktop.
    const platform::Rect client = platform::GetWindowClientRect(device->GetWindow());
    // On a 1920 x 1080 desktop a client area from (-100, 50) to (1180, 770) is cut to start at (0,
    // 50), leaving 1180 x 720 pixels. A window wholly off the desktop gives a width or height of
    // zero or less, which the test below turns into null.
    rect = platform::Rect{std::max(client.left, 0), std::max(client.top, 0),
                          std::min(client.right, static_cast<int32_t>(surfaceWidth)),
                          std::min(client.bottom, static_cast<int32_t>(surfaceHeight))};
  }
  if (rect.Width() <= 0 || rect.Height() <= 0) return nullptr;
  d3d::Surface9* surface = nullptr;
  if (!d3d::Succeeded(d3dDevice->CreateOffscreenPlainSurface(surfaceWidth, surfaceHeight, d3d::kFormat9A8R8G8B8,
                                                             d3d::kPool9SystemMemory, &surface))) {
    return nullptr;
  }
  uint8_t* block = nullptr;
  if (d3d::Succeeded(d3dDevice->GetFrontBufferData(kFrontBufferChain, surface))) block = CopyRows(device, surface, rect);
  surface->Release();
  // The sizes stay 0 x 0 until a block exists, so a null result comes with no size.
  if (block == nullptr) return nullptr;
  *width = static_cast<uint32_t>(rect.Width());
  *height = static_cast<uint32_t>(rect.Height());
  return block;
}

uint8_t* ReadBackSurface(PCRenderDevice* device, d3d::Surface9* surface, uint32_t width, uint32_t height) {
  device->WaitForPresent();
  d3d::Device9* d3dDevice = device->GetManager()->GetDevice();
  if (d3dDevice == nullptr || surface == nullptr || width == 0 || height == 0) return nullptr;
  d3d::Surface9* copy = nullptr;
  if (!d3d::Succeeded(
          d3dDevice->CreateOffscreenPlainSurface(width, height, d3d::kFormat9A8R8G8B8, d3d::kPool9SystemMemory, &copy))) {
    return nullptr;
  }
  uint8_t* block = nullptr;
  // GetRenderTargetData neither scales nor converts: the width, height and A8R8G8B8 format have to
  // match the target's, or the call fails and the result is null.
  if (d3d::Succeeded(d3dDevice->GetRenderTargetData(surface, copy))) {
    block = CopyRows(device, copy, platform::Rect{0, 0, static_cast<int32_t>(width), static_cast<int32_t>(height)});
  }
  copy->Release();
  return block;
}

}  // namespace zyn
