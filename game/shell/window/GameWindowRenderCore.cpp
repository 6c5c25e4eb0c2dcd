/*
 * Carries a new client size from the window-resize step to the Direct3D 9 device and the window
 * device's record, and lends out the screen offset and clip-to-texture matrix by reference, so
 * callers change them in place.
 */
#include "game/shell/window/GameWindowRenderCore.h"

#include <algorithm>
#include <cstdint>

#include "engine/render/DeviceManager.h"
#include "engine/render/dx9/device/PCRenderDevice.h"
#include "engine/world/frame/WindowResize.h"
#include "game/shell/window/WindowDevice.h"

namespace zyn {

namespace {

constexpr uint32_t kLargestBackBufferSide = 0xFFFF;

class GameWindowRenderCore final : public WindowRenderCore {
 public:
  GameWindowRenderCore() { clipToTexture_.SetIdentity(); }
  int32_t BackEndWord() override {
    // With no choice made this reports Direct3D 9, yet ResizeBackEnd still does nothing then,
    // because it compares against the raw choice.
    const int32_t choice = GetRenderApiChoice();
    return choice != kRenderApiChoiceNone ? choice : kDirect3D9;
  }
  void ResizeBackEnd(int32_t backEnd, uint32_t width, uint32_t height) override {
    if (GetDeviceManager() == nullptr || GetRenderApiChoice() != backEnd) return;
    if (PCRenderDevice* device = GetPCRenderDevice(); device != nullptr && backEnd == kDirect3D9) {
      device->Resize(width, height);
    }
    // The record holds 16-bit sizes: a width of 70000 is stored as 65535, where a bare cast would
    // wrap to 4464.
    GetWindowDevice().ResizeBackBuffers(static_cast<uint16_t>(std::min(width, kLargestBackBufferSide)),
                               static_cast<uint16_t>(std::min(height, kLargestBackBufferSide)));
  }
  Vector4& ScreenOffset() override { return screenOffset_; }
  Matrix& ClipToTexture() override { return clipToTexture_; }
  // The back ends take no clip-to-texture constant yet.
  void ApplyClipToTexture() override {}

 private:
  Vector4 screenOffset_ = {};
  Matrix clipToTexture_ = {};
};

}  // namespace

void InstallGameWindowRenderCore() {
  static GameWindowRenderCore core;
  WindowRenderCoreSlot().Install(core);
}

}  // namespace zyn
