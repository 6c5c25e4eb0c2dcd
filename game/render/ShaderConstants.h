#pragma once
// The fixed shader-constant registers the game writes into the current scene: the three
// basis vectors and their fourth vector (1-4), the depth parameters in 1.w, 2.w and 3.w, the
// single components of 5 and 7, a vector with a fourth float (9), a vector (10) and the
// scene target's inverse size (14). Without a device nothing is written.
//
//   zyn::SetDepthParams(1.0f, near, far);
//   zyn::SetScreenSize(1280, 720);

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

inline constexpr uint32_t kScreenSizeRegister = 14;

void SetShaderVector(uint32_t reg, const Vector4& vector);
/// Register 10's x, y and z.
void SetVectorXYZ(const Vector4& vector);
/// Register 9's x, y and z, and w.
void SetVectorXYZW(const Vector4& vector, float w);
/// Registers 1, 2 and 3 take the x, y and z of a, b and c; register 4 takes m whole.
void SetBasisVectors(const Vector4& a, const Vector4& b, const Vector4& m, const Vector4& c);
/// 1.w = a, 2.w = -b c, 3.w = c.
void SetDepthParams(float a, float b, float c);
/// Register 14 = (1/width, 1/height, 0, -1/height); a zero size writes nothing.
void SetScreenSize(uint32_t width, uint32_t height);
void SetRegister5W(float x);
void SetRegister7W(float x);

}  // namespace zyn
