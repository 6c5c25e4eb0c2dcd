/*
 * Draws one surface into another through the state manager: a colour copy pushes the target, draws
 * and pops, while a depth copy sets its two shaders and hands over the quad. Callers reach the
 * draws through one replaceable pointer, which a scope object swaps and later puts back.
 */
#include "engine/render/dx11/textures/PCDX11SurfaceCopies.h"

#include "engine/render/dx11/PCDX11DeviceManager.h"
#include "engine/render/dx11/PCDX11RenderDevice.h"
#include "engine/render/dx11/PCDX11SimpleBuffers.h"
#include "engine/render/dx11/draws/BuiltInShaders.h"
#include "engine/render/dx11/state/PCDX11StateManager.h"
#include "engine/render/dx11/textures/PCDX11RenderTexture.h"

namespace zyn {
namespace {

/// The surface-copy shader entry that reads a depth texture.
constexpr uint32_t kDepthCopyEntry = 1;

/// The copies drawn by the device: a full-screen colour copy into the target, and the depth
/// texture drawn into the copy's depth with the full-screen quad.
class DeviceSurfaceCopies final : public IPCDX11SurfaceCopies {
 public:
  void CopyColor(PCDX11RenderDevice* device, PCDX11RenderTexture* target, PCDX11BaseTexture* source) override {
    PCDX11StateManager* states = device->GetManager()->GetStateManager();
    target->Realize();
    // Tested after Realize, which makes the view, and before the push, so an early return leaves
    // no push without its pop.
    if (states == nullptr || target->GetTargetView() == nullptr) return;
    states->PushAndSetRenderTargets(PCDX11TargetPair{target->GetTargetView(), nullptr, false});
    device->FullScreenCopy(PCDX11RenderDevice::kCopyColour, source, 0.0f);
    states->PopRenderTargets();
  }
  void CopyDepth(PCDX11RenderDevice* device, PCDX11RenderTexture* source, PCDX11RenderTexture* copy) override {
    PCDX11StateManager* states = device->GetManager()->GetStateManager();
    const PCDX11SimpleStaticVertexBuffer* quad = device->GetFullScreenQuad();
    if (states == nullptr || quad == nullptr) return;
    states->SetVertexShader(BuiltInD3DShader(kScreenQuadVertexLibrary, 0));
    states->SetPixelShader(BuiltInD3DShader(kSurfaceCopyLibrary, kDepthCopyEntry));
    // Unlike CopyColor, this function makes no Realize call of its own on either texture.
    states->CopyDepth(source, copy->GetTargetView(), quad->GetD3DBuffer(), PCDX11RenderDevice::kQuadCornerStride,
                      PCDX11RenderDevice::kQuadCorners);
  }
};

DeviceSurfaceCopies g_deviceSurfaceCopies;
IPCDX11SurfaceCopies* g_surfaceCopies = &g_deviceSurfaceCopies;

}  // namespace

IPCDX11SurfaceCopies& GetPCDX11SurfaceCopies() { return *g_surfaceCopies; }

// Null installs the device's copies. Scopes must end in reverse order: if an outer one ended
// first, the inner one's end would put the outer's copies back. The installed object is not owned
// and must outlive the scope.
ScopedPCDX11SurfaceCopies::ScopedPCDX11SurfaceCopies(IPCDX11SurfaceCopies* copies) : previous_(g_surfaceCopies) {
  g_surfaceCopies = copies != nullptr ? copies : &g_deviceSurfaceCopies;
}

ScopedPCDX11SurfaceCopies::~ScopedPCDX11SurfaceCopies() { g_surfaceCopies = previous_; }

}  // namespace zyn
