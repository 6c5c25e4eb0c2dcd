#pragma once
// What the device's own draws ask of the scene being drawn, which is built apart from the
// device: whether it protects the alpha of its colour target (drawables then write colour
// only), and the targets of its table that materials read. Until the scene is built the least
// answer is "no" and no targets.
//
//   const bool keepAlpha = zyn::GetPCDX11DrawingScene().ProtectsAlpha();
//   zyn::ScopedPCDX11DrawingScene scoped(&fake);   // tests

#include <cstdint>

namespace zyn {

class PCDX11BaseTexture;

class IPCDX11DrawingScene {
 public:
  virtual ~IPCDX11DrawingScene() = default;
  /// True while the current scene keeps its target's alpha.
  virtual bool ProtectsAlpha() const = 0;
  /// Entry `index` (0-31) of the scene's target table, or null (the slot's default then).
  virtual PCDX11BaseTexture* GetTarget(uint32_t index) const = 0;
};

/// The installed scene answer (never null: the least one when none is installed).
IPCDX11DrawingScene& GetPCDX11DrawingScene();
/// Installs a scene answer for the scope and restores the previous one after.
class ScopedPCDX11DrawingScene {
 public:
  explicit ScopedPCDX11DrawingScene(IPCDX11DrawingScene* scene);
  ~ScopedPCDX11DrawingScene();
  ScopedPCDX11DrawingScene(const ScopedPCDX11DrawingScene&) = delete;
  ScopedPCDX11DrawingScene& operator=(const ScopedPCDX11DrawingScene&) = delete;

 private:
  IPCDX11DrawingScene* previous_;
};

}  // namespace zyn
