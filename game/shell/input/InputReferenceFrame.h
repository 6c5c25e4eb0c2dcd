#pragma once
// The input controller's reference frame: three direction vectors that the code steering
// by input reads (with whether the frame is usable), kept by the input module.
//
//   zyn::Input::SetReferenceFrame(forward, right, up);
//   zyn::Vector3 forward, right, up;
//   if (zyn::Input::GetReferenceFrame(&forward, &right, &up)) Steer(forward, right);

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn::Input {

/// Squared length below which the first two vectors must lie for a usable frame.
constexpr float kReferenceFrameMaxLengthSquared = 1.1f;

/// Stores the three vectors; the frame is usable when the first two are not near zero and
/// both have a squared length below kReferenceFrameMaxLengthSquared.
void SetReferenceFrame(const Vector3& first, const Vector3& second, const Vector3& third);
/// Copies the three stored vectors (all four lanes) out; 1 when the frame is usable, else 0.
uint8_t GetReferenceFrame(Vector3* first, Vector3* second, Vector3* third);

}  // namespace zyn::Input
