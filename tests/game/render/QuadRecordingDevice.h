#pragma once
// The least back end, installed as the render device for a test's life, that also keeps what
// each full-screen quad and each target switch handed it, in call order.
//
//   ::test::QuadRecordingDevice device;   ...   EXPECT_EQ(device.quads[0].material, fog);

#include <cstring>
#include <vector>

#include "engine/core/math/Vector.h"
#include "engine/render/device/DeviceRenderStates.h"
#include "engine/render/immediate/MaterialParamBlock.h"
#include "engine/render/null/NullRenderDevice.h"
#include "game/render/ScreenQuads.h"

namespace test {

// What a full-screen quad handed the device.
struct QuadCall {
  static constexpr uint32_t kKeptConstants = 4;
  zyn::Material* material;
  uint32_t flags;
  uint32_t passMask;
  float sortValue;
  float z;  ///< the first corner's distance
  zyn::StencilRecord stencil;
  zyn::RenderTexture* texture0;
  zyn::RenderTexture* texture1;
  zyn::Vector4 c[kKeptConstants];
  zyn::IRenderSurface* target;  ///< the target switched to last
};

class QuadRecordingDevice final : public zyn::NullRenderDevice {
 public:
  QuadRecordingDevice() : previous_(zyn::g_renderDevice) { zyn::g_renderDevice = this; }
  ~QuadRecordingDevice() override { zyn::g_renderDevice = previous_; }
  void DrawWithMatrixA(const zyn::Matrix* matrix, zyn::Material* material, const void* vertices, uint32_t count,
                       uint32_t flags, float sortValue, const zyn::MaterialParamBlock* params,
                       uint32_t passMask) override {
    QuadCall call = {material, flags, passMask, sortValue, 0.0f, {}, nullptr, nullptr, {}, lastTarget};
    call.z = static_cast<const zyn::ScreenQuadVertex*>(vertices)[0].z;
    if (params != nullptr) {
      if (params->extraVector != nullptr) memcpy(&call.stencil, params->extraVector, sizeof(call.stencil));
      call.texture0 = params->textures[0];
      call.texture1 = params->textures[1];
      for (uint32_t i = 0; i < QuadCall::kKeptConstants; ++i) call.c[i] = params->vectors[i];
    }
    quads.push_back(call);
    NullRenderDevice::DrawWithMatrixA(matrix, material, vertices, count, flags, sortValue, params, passMask);
  }
  void AddSetRenderTarget(zyn::IRenderSurface* target, zyn::IRenderSurface* depthBuffer, uintptr_t ignored,
                          uint32_t passMask, float sortValue) override {
    lastTarget = target;
    setTargets.push_back(target);
    NullRenderDevice::AddSetRenderTarget(target, depthBuffer, ignored, passMask, sortValue);
  }

  std::vector<QuadCall> quads;
  std::vector<zyn::IRenderSurface*> setTargets;
  zyn::IRenderSurface* lastTarget = nullptr;

 private:
  zyn::CommonRenderDevice* previous_;
};

}  // namespace test
