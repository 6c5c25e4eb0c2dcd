/*
 * Provides the slot for the immediate draw device and the fallback it starts with. The fallback
 * ignores draws and answers with identity matrices and null textures, so callers can use the
 * device without first checking that a real one is installed.
 */
#include "engine/world/drawing/ImmediateDrawDevice.h"

namespace zyn {
namespace {

Matrix IdentityMatrix() {
  Matrix identity;
  identity.SetIdentity();
  return identity;
}

class LeastImmediateDrawDevice final : public ImmediateDrawDevice {
 public:
  void EnsureGameRender() override {}
  Matrix ScreenMatrix() const override { return IdentityMatrix(); }
  Matrix CameraMatrix() const override { return IdentityMatrix(); }
  void DrawImmediateMesh(const Matrix&, RenderTexture*, const void*, uint32_t, uint32_t, float) override {}
  void DrawPreparedMesh(const Matrix&, const void*, uint32_t, uint32_t) override {}
  RenderTexture* GetTexture(uint32_t) override { return nullptr; }
};

}  // namespace

ServiceSlot<ImmediateDrawDevice>& ImmediateDrawDeviceSlot() {
  // Built on the first call and ahead of the slot, which is constructed from it.
  static LeastImmediateDrawDevice least;
  static ServiceSlot<ImmediateDrawDevice> slot(least);
  return slot;
}

ImmediateDrawDevice& GetImmediateDrawDevice() { return ImmediateDrawDeviceSlot().Get(); }

}  // namespace zyn
