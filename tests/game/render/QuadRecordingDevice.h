#pragma once
// The least back end, installed as the render device for a test's life, that also keeps what
// each full-screen quad and each target switch handed it, in call order, and makes dynamic
// textures whose written texels a test reads back at a row pitch it chooses.
//
//   ::test::QuadRecordingDevice device;   ...   EXPECT_EQ(device.quads[0].material, fog);

#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/math/Vector.h"
#include "engine/render/device/DeviceRenderStates.h"
#include "engine/render/immediate/MaterialParamBlock.h"
#include "engine/render/null/NullRenderDevice.h"
#include "engine/render/resources/IWritableTexture.h"
#include "engine/render/resources/RenderResource.h"
#include "game/render/ScreenQuads.h"

namespace test {

// What a full-screen quad handed the device.
struct QuadCall {
  static constexpr uint32_t kKeptConstants = 8;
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

// A dynamic texture of `rowPitch`-byte rows kept in memory; a lock can be made to fail.
class WritableTestTexture final : public zyn::RenderResource, public zyn::RenderTexture, public zyn::IWritableTexture {
 public:
  WritableTestTexture(uint32_t width, uint32_t height, uint32_t pitch)
      : width_(width), height_(height), rowPitch(pitch), texels(static_cast<size_t>(pitch) * height, 0xCD) {}
  void Release() override { released = true; }
  int32_t GetWidth() const override { return static_cast<int32_t>(width_); }
  int32_t GetHeight() const override { return static_cast<int32_t>(height_); }
  bool LockForWriting(uint8_t** bits, uint32_t* pitch) override {
    if (failLock) return false;
    *bits = texels.data();
    *pitch = rowPitch;
    ++locks;
    return true;
  }
  void UnlockWritten() override { ++unlocks; }
  /// The texel at (x, y).
  uint32_t Texel(uint32_t x, uint32_t y) const {
    uint32_t word;
    memcpy(&word, texels.data() + static_cast<size_t>(y) * rowPitch + x * 4u, sizeof word);
    return word;
  }

 private:
  uint32_t width_, height_;

 public:
  uint32_t rowPitch;
  std::vector<uint8_t> texels;
  bool failLock = false;
  bool released = false;
  uint32_t locks = 0, unlocks = 0;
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

  zyn::RenderResource* CreateProceduralTexture(uint32_t width, uint32_t height, uint32_t, uint32_t,
                                               uint32_t) override {
    textures.push_back(std::make_unique<WritableTestTexture>(width, height, texturePitch));
    return textures.back().get();
  }

  std::vector<QuadCall> quads;
  std::vector<zyn::IRenderSurface*> setTargets;
  zyn::IRenderSurface* lastTarget = nullptr;
  /// The row pitch of the dynamic textures made from now on.
  uint32_t texturePitch = 1024;
  std::vector<std::unique_ptr<WritableTestTexture>> textures;

 private:
  zyn::CommonRenderDevice* previous_;
};

}  // namespace test
