// The scene colour target resolved onto the back buffer: through the brightness shader for
// one image, and per eye under stereo (copied to its place and marked for the quad-buffer
// driver, composed by a shader, or copied for the driver's own eye buffers).
#include <new>

#include "engine/render/dx11/PCDX11DeviceManager.h"
#include "engine/render/dx11/PCDX11RenderContext.h"
#include "engine/render/dx11/PCDX11RenderDevice.h"
#include "engine/render/dx11/constants/PCDX11DynamicConstantBuffer.h"
#include "engine/render/dx11/draws/BuiltInShaders.h"
#include "engine/render/dx11/state/PCDX11StateManager.h"
#include "engine/render/dx11/textures/PCDX11RenderTargets.h"
#include "engine/render/dx11/textures/PCDX11SurfaceViews.h"
#include "engine/render/dx11/textures/PCDX11Texture.h"
#include "platform/d3d/RecordingContext.h"
#include "platform/d3d/VendorLibraries.h"

namespace zyn {

namespace {

/// The built-in pixel libraries of the resolve: the brightness shaders (entry 1 for
/// borderless full screen) and the stereo composition (entry 1 the first eye).
constexpr int32_t kBrightnessLibrary = 14;
constexpr int32_t kStereoCompositionLibrary = 15;
constexpr uint32_t kResolveBlend = 0x07010010;
constexpr uint32_t kStereoCompositionBlend = 0x06540541;
constexpr uint32_t kResolveWhite = 0xFFFFFFFFu;
constexpr uint32_t kBrightnessSlot = 7;
constexpr int32_t kBrightnessRegisters = 16;
constexpr uint32_t kResolveFrameTag = 0;
constexpr int32_t kStereoComposedA = 2;
constexpr int32_t kStereoComposedB = 5;
constexpr uint32_t kEyeCopyFlags = 0x51;
// The same format number as PCDX11LightDataTexture::kFormat, R8G8B8A8_UNORM.
constexpr uint32_t kEyeCopyFormat = 28;
/// DrawToBackBuffer's library for the screen quad's own default pixel shader.
constexpr int32_t kDefaultPixelShader = -1;

}  // namespace

// Draws the scene colour target as one quad over the whole back buffer. The back buffer is pushed
// as the target and popped at the end, so the caller's targets come back.
void PCDX11RenderDevice::DrawToBackBuffer(int32_t librarySlot, uint32_t entry, uint32_t blendWord, bool brightness) {
  PCDX11StateManager* states = GetManager()->GetStateManager();
  PCDX11RenderContext* context = GetCurrentContext();
  auto* scene = context != nullptr ? context->GetSceneColorTarget() : nullptr;
  // Leaves before the push, so the target stack stays balanced.
  if (scene == nullptr || context->GetBackBufferTarget() == nullptr) return;
  states->PushAndSetRenderTargets(PCDX11TargetsOf(context->GetBackBufferTarget(), nullptr));
  if (brightness) {
    void* memory = AllocFrame(sizeof(PCDX11DynamicConstantBuffer), kResolveFrameTag);
    // When frame memory runs out the quad is still drawn, only without new brightness constants
    // being bound.
    if (memory != nullptr) {
      auto* constants = new (memory) PCDX11DynamicConstantBuffer(GetConstantBufferPool(), kBrightnessRegisters);
      const float brightnessValue = GetManager()->GetSettings()->brightness;
      // The shader receives the reciprocal: a brightness of 2.0 is sent as 0.5. Zero is sent as
      // 1.0, which avoids the division.
      const float registers[4] = {brightnessValue != 0.0f ? 1.0f / brightnessValue : 1.0f, 0.0f, 0.0f, 0.0f};
      constants->Map(GetManager()->GetImmediateContext());
      constants->SetRegisters(0, registers, 1);
      // Direct3D needs the buffer unmapped before a draw reads it, so binding and drawing follow
      // this call.
      constants->Unmap();
      states->SetPixelConstantBuffer(kBrightnessSlot, constants->GetBuffer());
    }
  }
  platform::d3d::Shader* shader = librarySlot != kDefaultPixelShader ? BuiltInD3DShader(librarySlot, entry) : nullptr;
  DrawTexturedQuad(&scene->GetTexture(), -1.0f, -1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f, kResolveWhite, blendWord,
                   false, shader);
  states->PopRenderTargets();
}

void PCDX11RenderDevice::ResolveMono() {
  const RenderDeviceSettings& settings = *GetManager()->GetSettings();
  // Borderless means full screen without exclusive mode; a window and exclusive full screen both
  // take entry 0.
  const bool borderless = settings.fullscreen && !settings.exclusiveFullscreen;
  DrawToBackBuffer(kBrightnessLibrary, borderless ? 1 : 0, kResolveBlend, true);
}

// DrawFrame calls this for the first eye once that eye's scenes are drawn and before the second
// eye's begin, and for the second eye after the frame has ended. Both calls read the same scene
// colour target, so the first image has to be taken before the second is drawn. A stereo mode
// matched by no branch leaves the back buffer alone.
void PCDX11RenderDevice::ResolveStereo(bool firstEye) {
  PCDX11RenderContext* context = GetCurrentContext();
  if (context == nullptr || context->GetSceneColorTarget() == nullptr) return;
  const int32_t mode = GetManager()->GetStereoMode(nullptr);
  const auto width = static_cast<uint32_t>(context->GetSceneColorTarget()->GetWidth());
  const auto height = static_cast<uint32_t>(context->GetSceneColorTarget()->GetHeight());
  if (mode == kStereoAmdQuadBuffer) {
    uint32_t line = 0;
    platform::d3d::GetVendorLibraries().AmdStereoLineOffset(context->GetSwapChain(), &line);
    // The first eye starts at the top row, the second at the line offset obtained from the driver
    // library.
    const uint32_t y = firstEye ? 0 : line;
    CopyEyeImage(firstEye, 0, y, width, height);
    // The driver tells the eyes apart by a white and a transparent black texel in the image.
    platform::d3d::DeviceContext* immediate = GetManager()->GetImmediateContext();
    platform::d3d::Resource* back = context->GetBackBuffer();
    const platform::d3d::Box texel{0, 0, 0, 1, 1, 1};
    platform::d3d::Resource* white = GetDefaultTexture(kDefaultWhite)->GetResource();
    platform::d3d::Resource* black = GetDefaultTexture(kDefaultTransparentBlack)->GetResource();
    // Written after the eye image, which covers the same corner and would overwrite the marks. The
    // first eye gets white at x 0 and black at x 1, the second the reverse.
    immediate->CopySubresourceRegion(back, 0, 0, y, firstEye ? white : black, 0, &texel);
    immediate->CopySubresourceRegion(back, 0, 1, y, firstEye ? black : white, 0, &texel);
  } else if (mode == kStereoComposedA || mode == kStereoComposedB) {
    DrawToBackBuffer(kStereoCompositionLibrary, firstEye ? 1 : 0, kStereoCompositionBlend, false);
  } else if (mode == kStereoNvidia) {
    // Both eyes go to the origin here, because DrawFrame selects the driver's active eye before
    // drawing each eye's scenes. The box takes the back buffer's size, not the scene target's.
    const PCDX11DefaultRenderTarget* back = context->GetBackBufferTarget();
    if (back != nullptr)
      CopyEyeImage(firstEye, 0, 0, static_cast<uint32_t>(back->GetWidth()), static_cast<uint32_t>(back->GetHeight()));
  }
}

// Places one eye's image at x, y in the back buffer. CopySubresourceRegion does not convert
// between formats, so a high-precision scene goes through a quad draw first. Callers must have
// checked the context and its scene target, as neither is tested here.
void PCDX11RenderDevice::CopyEyeImage(bool firstEye, uint32_t x, uint32_t y, uint32_t boxWidth, uint32_t boxHeight) {
  PCDX11RenderContext* context = GetCurrentContext();
  PCDX11DefaultRenderTarget* scene = context->GetSceneColorTarget();
  platform::d3d::Resource* source = scene->GetResource();
  if (context->IsHighPrecision()) {
    // The first eye is drawn straight over the full back buffer, ignoring x, y and the box. Doing
    // the same for the second would cover the first eye's image in quad-buffer mode, so that one
    // is converted into a separate target and then copied into place.
    if (firstEye) {
      DrawToBackBuffer(kDefaultPixelShader, 0, kResolveBlend, false);
      return;
    }
    auto* copy = dynamic_cast<PCDX11DefaultRenderTarget*>(
        CreateRenderTarget(static_cast<uint32_t>(scene->GetWidth()), static_cast<uint32_t>(scene->GetHeight()),
                           kEyeCopyFlags, kEyeCopyFormat));
    // Null covers both a failed creation and a target of another type; this eye's copy is then
    // skipped.
    if (copy == nullptr) return;
    PCDX11StateManager* states = GetManager()->GetStateManager();
    states->PushAndSetRenderTargets(PCDX11TargetsOf(copy, nullptr));
    DrawTexturedQuad(&scene->GetTexture(), -1.0f, -1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f, kResolveWhite,
                     kResolveBlend, false, nullptr);
    states->PopRenderTargets();
    // From here the copy reads the converted image in place of the scene target.
    source = copy->GetResource();
  }
  // The box selects source texels from the origin, with exclusive ends: a height of 1080 placed at
  // y 1200 fills rows 1200 to 2279.
  const platform::d3d::Box box{0, 0, 0, boxWidth, boxHeight, 1};
  GetManager()->GetImmediateContext()->CopySubresourceRegion(context->GetBackBuffer(), 0, x, y, source, 0, &box);
}

}  // namespace zyn
