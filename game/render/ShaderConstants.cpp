/*
 * Writes fixed shader-constant registers through the global render device, either as a whole
 * vector or one component at a time. The x, y, z writers leave w alone because registers 1 to 3
 * are shared: SetBasisVectors fills their first three components while SetDepthParams fills their
 * w, so the two may run in either order.
 */
#include "game/render/ShaderConstants.h"

#include "engine/render/device/CommonRenderDevice.h"

namespace zyn {
namespace {

constexpr uint32_t kBasisRegister = 1;
constexpr uint32_t kBasisFourthRegister = 4;
constexpr uint32_t kRegister5 = 5;
constexpr uint32_t kRegister7 = 7;
constexpr uint32_t kVectorWRegister = 9;
constexpr uint32_t kVectorRegister = 10;
constexpr uint32_t kW = 3;

void SetComponent(uint32_t reg, uint32_t component, float value) {
  if (g_renderDevice != nullptr) g_renderDevice->SetStateVectorComponent(reg, component, value);
}

void SetXYZ(uint32_t reg, const Vector4& vector) {
  SetComponent(reg, 0, vector.x);
  SetComponent(reg, 1, vector.y);
  SetComponent(reg, 2, vector.z);
}

}  // namespace

void SetShaderVector(uint32_t reg, const Vector4& vector) {
  if (g_renderDevice != nullptr) g_renderDevice->SetStateVectors(reg, 1, &vector);
}

void SetVectorXYZ(const Vector4& vector) { SetXYZ(kVectorRegister, vector); }

void SetVectorXYZW(const Vector4& vector, float w) {
  SetXYZ(kVectorWRegister, vector);
  SetComponent(kVectorWRegister, kW, w);
}

// The argument order is not the register order: m, the third argument, lands in register 4 and c,
// the fourth, in register 3.
void SetBasisVectors(const Vector4& a, const Vector4& b, const Vector4& m, const Vector4& c) {
  SetXYZ(kBasisRegister, a);
  SetXYZ(kBasisRegister + 1, b);
  SetXYZ(kBasisRegister + 2, c);
  SetShaderVector(kBasisFourthRegister, m);
}

void SetDepthParams(float a, float b, float c) {
  SetComponent(kBasisRegister, kW, a);
  SetComponent(kBasisRegister + 1, kW, -b * c);
  SetComponent(kBasisRegister + 2, kW, c);
}

// 1280 by 720 gives (0.00078125, 0.00139, 0, -0.00139). A zero size returns before the division,
// so the register keeps its last value.
void SetScreenSize(uint32_t width, uint32_t height) {
  if (width == 0 || height == 0) return;
  const float inverseWidth = 1.0f / static_cast<float>(width);
  const float inverseHeight = 1.0f / static_cast<float>(height);
  SetShaderVector(kScreenSizeRegister, {inverseWidth, inverseHeight, 0.0f, -inverseHeight});
}

void SetRegister5W(float x) { SetComponent(kRegister5, kW, x); }
void SetRegister7W(float x) { SetComponent(kRegister7, kW, x); }

}  // namespace zyn
