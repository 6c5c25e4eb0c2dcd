#pragma once
// The Direct3D 9 render passes' callbacks: one stateless object per pass kind, shared by
// every device, each binding the targets and fixing the render state its pass needs around
// the pass's drawable list. They reach the scene through the render device's pass scene.
//
//   device->SetPassCallbacks(0, &zyn::GetDepthPassCallbacks());
//   // the pass executor: if (callbacks->PreRender(device, pass, count, done)) draw; PostRender.

#include <cstdint>

#include "engine/render/passes/RenderPassCallback.h"

namespace zyn {

/// Passes 0 and 15: depth, into the depth target's colour surface when it has one.
class DepthPassCallbacks final : public IRenderPassCallback {
 public:
  bool PreRender(CommonRenderDevice* device, uint32_t pass, uint32_t count, uint32_t done) override;
  void PostRender(CommonRenderDevice* device, uint32_t pass) override;
};
/// Pass 1: opaque colour into the scene's colour target.
class CompositePassCallbacks final : public IRenderPassCallback {
 public:
  bool PreRender(CommonRenderDevice* device, uint32_t pass, uint32_t count, uint32_t done) override;
  void PostRender(CommonRenderDevice* device, uint32_t pass) override;
};
/// Passes 3 and 10.
class TranslucentPassCallbacks final : public IRenderPassCallback {
 public:
  bool PreRender(CommonRenderDevice* device, uint32_t pass, uint32_t count, uint32_t done) override;
  void PostRender(CommonRenderDevice* device, uint32_t pass) override;
};
/// Pass 4: the bloom mask into the alpha channel.
class AlphaBloomFSXPassCallbacks final : public IRenderPassCallback {
 public:
  bool PreRender(CommonRenderDevice* device, uint32_t pass, uint32_t count, uint32_t done) override;
  void PostRender(CommonRenderDevice* device, uint32_t pass) override;
};
/// Pass 5: drawn over a copy of the scene colour.
class PredatorPassCallbacks final : public IRenderPassCallback {
 public:
  bool PreRender(CommonRenderDevice* device, uint32_t pass, uint32_t count, uint32_t done) override;
  void PostRender(CommonRenderDevice* device, uint32_t pass) override;
};
/// Pass 8: occlusion-query proxies, with no colour and no depth writes.
class OcclusionQueryPasscallbacks final : public IRenderPassCallback {
 public:
  bool PreRender(CommonRenderDevice* device, uint32_t pass, uint32_t count, uint32_t done) override;
  void PostRender(CommonRenderDevice* device, uint32_t pass) override;
};
/// Pass 9: decals applied to colour.
class DecalApplyPassCallbacks final : public IRenderPassCallback {
 public:
  bool PreRender(CommonRenderDevice* device, uint32_t pass, uint32_t count, uint32_t done) override;
  void PostRender(CommonRenderDevice* device, uint32_t pass) override;
};
/// Pass 12: normals into a temporary target.
class NormalPassCallbacks final : public IRenderPassCallback {
 public:
  bool PreRender(CommonRenderDevice* device, uint32_t pass, uint32_t count, uint32_t done) override;
  void PostRender(CommonRenderDevice* device, uint32_t pass) override;
};
/// Pass 13: decals blended into the normal target.
class DecalNormalPassCallbacks final : public IRenderPassCallback {
 public:
  bool PreRender(CommonRenderDevice* device, uint32_t pass, uint32_t count, uint32_t done) override;
  void PostRender(CommonRenderDevice* device, uint32_t pass) override;
};
/// Pass 14: light accumulation into a temporary target, once the normals are drawn.
class DeferredShadingPassCallbacks final : public IRenderPassCallback {
 public:
  bool PreRender(CommonRenderDevice* device, uint32_t pass, uint32_t count, uint32_t done) override;
  void PostRender(CommonRenderDevice* device, uint32_t pass) override;
};

/// Installs the shared callbacks on the device's passes 0, 15, 8, 1, 10, 3, 9, 4, 5, 12, 13
/// and 14; passes 6, 7 and 11 keep none.
void InstallPCPassCallbacks(CommonRenderDevice* device);

}  // namespace zyn
