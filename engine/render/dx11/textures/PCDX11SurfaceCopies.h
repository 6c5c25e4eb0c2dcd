#pragma once
// The draws that copy one surface into another: a texture drawn over a whole colour target,
// and a depth texture drawn into a readable copy where the device cannot read depth in
// place (below feature level 11_0). The device draws them through the state manager's target
// stack and its full-screen quads; tests may install copies of their own.
//
//   zyn::GetPCDX11SurfaceCopies().CopyDepth(device, &depth, &copy);
//   ...
//   zyn::ScopedPCDX11SurfaceCopies scoped(&fake);   // tests

namespace zyn {

class PCDX11BaseTexture;
class PCDX11RenderDevice;
class PCDX11RenderTexture;

class IPCDX11SurfaceCopies {
 public:
  virtual ~IPCDX11SurfaceCopies() = default;
  /// Draws `source` (its shader view present) over the whole of `target`.
  virtual void CopyColor(PCDX11RenderDevice* device, PCDX11RenderTexture* target, PCDX11BaseTexture* source) = 0;
  /// Draws the depth of `source` into the depth view of `copy`, keeping the bound targets.
  virtual void CopyDepth(PCDX11RenderDevice* device, PCDX11RenderTexture* source, PCDX11RenderTexture* copy) = 0;
};

/// The installed copies (never null: the device's when none is installed).
IPCDX11SurfaceCopies& GetPCDX11SurfaceCopies();
/// Installs copies for the scope and restores the previous ones after.
class ScopedPCDX11SurfaceCopies {
 public:
  explicit ScopedPCDX11SurfaceCopies(IPCDX11SurfaceCopies* copies);
  ~ScopedPCDX11SurfaceCopies();
  ScopedPCDX11SurfaceCopies(const ScopedPCDX11SurfaceCopies&) = delete;
  ScopedPCDX11SurfaceCopies& operator=(const ScopedPCDX11SurfaceCopies&) = delete;

 private:
  IPCDX11SurfaceCopies* previous_;
};

}  // namespace zyn
