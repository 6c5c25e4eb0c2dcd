#pragma once
// What the Direct3D 9 pass callbacks ask of the scene being drawn: its view, its targets and
// viewport, the flag that keeps the alpha channel for the bloom mask, the colour capture, the
// temporary targets of the device's pool and the scene textures the passes register. The
// scene drawer installs the scene of each view; without one the least scene answers (no
// targets, nothing to capture), so the callbacks only set their render state.
//
//   zyn::PCPassScene* scene = &device->GetPassScene();
//   if (scene->HasBloom()) scene->SetAlphaReserved(true);

#include <cstdint>

namespace zyn {

struct PCBoundDepthBuffer;
struct PCBoundTarget;

/// View kinds whose depth pass always clears its depth-colour target to white.
constexpr uint32_t kViewKindDepthToColour = 24;
constexpr uint32_t kViewKindDepthToColourWhite = 26;

class PCPassScene {
 public:
  virtual uint32_t GetViewKind() const = 0;
  /// The scene renders a bloom mask into its colour target's alpha channel.
  virtual bool HasBloom() const = 0;
  virtual bool IsHighDynamicRange() const = 0;
  /// While set, drawables write red, green and blue only.
  virtual void SetAlphaReserved(bool reserved) = 0;
  /// The colour surface attached to the depth target, or null.
  virtual const PCBoundTarget* GetDepthColourTarget() const = 0;
  virtual void SetDepthTargetActive(bool active) = 0;
  virtual bool IsDepthTargetActive() const = 0;
  /// Resolves the depth-colour surface and makes its texture the scene's depth texture.
  virtual void ResolveDepthColour() = 0;
  /// Binds the colour target and the depth target as depth buffer.
  virtual void BindTargets() = 0;
  /// The scene's depth target as depth buffer, or null.
  virtual const PCBoundDepthBuffer* GetDepthBuffer() const = 0;
  /// Applies the viewport (its depth range only with `depthOnly`).
  virtual void ApplyViewport(bool depthOnly) = 0;
  /// Re-applies the clip-plane state when the view's clip flag changed.
  virtual void UpdateClipPlanes() = 0;
  /// Copies the scene colour for the passes that draw over it.
  virtual void CaptureColour() = 0;
  /// Prepares the depth target for the passes that read it.
  virtual void PrepareDepthTarget() = 0;
  /// A temporary render target of the colour size from the device's pool, or null.
  virtual const PCBoundTarget* AcquireTemporaryTarget(uint32_t format, uint32_t flags) = 0;
  /// Registers a target (null: none) or the depth target as a scene texture.
  virtual void SetSceneTexture(uint32_t slot, const PCBoundTarget* target) = 0;
  virtual void SetSceneDepthTexture(uint32_t slot) = 0;

 protected:
  ~PCPassScene() = default;
};

/// The scene of a device that draws none: no targets, no bloom, view kind 0.
PCPassScene& LeastPCPassScene();

}  // namespace zyn
