#include "engine/render/dx11/textures/PCDX11SurfaceCopies.h"

namespace zyn {
namespace {

class NoSurfaceCopies final : public IPCDX11SurfaceCopies {
 public:
  void CopyColor(PCDX11RenderDevice*, PCDX11RenderTexture*, PCDX11BaseTexture*) override {}
  void CopyDepth(PCDX11RenderDevice*, PCDX11RenderTexture*, PCDX11RenderTexture*) override {}
};

NoSurfaceCopies g_noSurfaceCopies;
IPCDX11SurfaceCopies* g_surfaceCopies = &g_noSurfaceCopies;

}  // namespace

IPCDX11SurfaceCopies& GetPCDX11SurfaceCopies() { return *g_surfaceCopies; }

ScopedPCDX11SurfaceCopies::ScopedPCDX11SurfaceCopies(IPCDX11SurfaceCopies* copies) : previous_(g_surfaceCopies) {
  g_surfaceCopies = copies != nullptr ? copies : &g_noSurfaceCopies;
}

ScopedPCDX11SurfaceCopies::~ScopedPCDX11SurfaceCopies() { g_surfaceCopies = previous_; }

}  // namespace zyn
