/*
 * Runs a pass's queued target changes and clears when the pass draws them. A target change goes
 * through the state manager, and a clear later asks that same manager which pair is bound. A clear
 * therefore acts on whatever the last bind left, and must be queued after the change it belongs
 * to.
 */
#include "engine/render/dx11/draws/PCDX11TargetDrawables.h"

#include "engine/render/dx11/PCDX11DeviceManager.h"
#include "engine/render/dx11/PCDX11RenderDevice.h"
#include "engine/render/dx11/state/PCDX11StateManager.h"
#include "engine/render/dx11/textures/PCDX11SurfaceViews.h"
#include "engine/render/resources/IRenderSurface.h"
#include "platform/d3d/RecordingContext.h"

namespace zyn {

namespace {

constexpr uint32_t kClearFlagDepth = 1u << 1;
constexpr uint32_t kClearFlagStencil = 1u << 3;
constexpr uint32_t kClearFlagColour = 1u << 4;
constexpr float kChannelScale = 1.0f / 255.0f;
constexpr uint32_t kChannelMask = 0xFF;

// Moves one byte down and scales it to 0..1: for 0x80FF0000, shift 24 takes 128 and gives about
// 0.502.
float Channel(uint32_t argb, uint32_t shift) { return static_cast<float>((argb >> shift) & kChannelMask) * kChannelScale; }

}  // namespace

// Flags 0x12 (bits 1 and 4) give 1 | 4 = 5. Other bits are dropped, so flags without these three
// give 0, a clear that touches nothing.
uint32_t ClearMaskFromFlags(uint32_t clearFlags) {
  uint32_t mask = 0;
  if ((clearFlags & kClearFlagDepth) != 0) mask |= kD3DClearDepth;
  if ((clearFlags & kClearFlagStencil) != 0) mask |= kD3DClearStencil;
  if ((clearFlags & kClearFlagColour) != 0) mask |= kD3DClearColour;
  return mask;
}

void PCDX11ClearDrawable::Draw(uint32_t, IRenderDrawable*) {
  PCDX11DeviceManager* manager = device_->GetManager();
  platform::d3d::DeviceContext* context = manager->GetImmediateContext();
  if (context == nullptr) return;
  const PCDX11TargetPair& targets = manager->GetStateManager()->GetRenderTargets();
  if ((mask_ & kD3DClearColour) != 0 && targets.colour != nullptr) {
    // The packed word keeps alpha in its top byte while the clear wants it last, hence the shift
    // order 16, 8, 0, 24.
    const float colour[4] = {Channel(argb_, 16), Channel(argb_, 8), Channel(argb_, 0), Channel(argb_, 24)};
    context->ClearRenderTargetView(targets.colour, colour);
  }
  const uint32_t depthStencil = mask_ & (kD3DClearDepth | kD3DClearStencil);
  if (depthStencil != 0 && targets.depth != nullptr) {
    context->ClearDepthStencilView(targets.depth, depthStencil, depth_, static_cast<uint8_t>(stencil_));
  }
}

void PCDX11SetRTDrawable::Draw(uint32_t, IRenderDrawable*) {
  PCDX11StateManager* states = device_->GetManager()->GetStateManager();
  states->SetRenderTargets(PCDX11TargetsOf(target_, depthBuffer_), false);
  // Rules out a null target and a zero size before the divisions below; such targets get the full
  // viewport.
  if (wholeTarget_ || target_ == nullptr || target_->GetWidth() <= 0 || target_->GetHeight() <= 0) {
    states->SetViewport(0.0f, 0.0f, 1.0f, 1.0f);
  } else {
    const float width = static_cast<float>(target_->GetWidth());
    const float height = static_cast<float>(target_->GetHeight());
    // The viewport is set in fractions of the target: x 320 and width 640 on a 1280 wide target
    // become 0.25 and 0.5.
    states->SetViewport(static_cast<float>(x_) / width, static_cast<float>(y_) / height,
                        static_cast<float>(width_) / width, static_cast<float>(height_) / height);
  }
  states->ApplyViewport();
}

}  // namespace zyn
