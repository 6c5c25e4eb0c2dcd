#pragma once
// A limb controller: what an aim pose asks of one bone: the frame that looks at the aim point,
// the rotation offset within it, a weight and a second value in mode 2, and the up vector
// the look is built around. The poser that turns it into the bone's pose reads these records.
//
//   controller.SetAimMatrix(look);
//   controller.SetOffsetMatrix(offset);
//   controller.SetWeightAndValue(0.8f, 1.0f);   // mode 2

#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"

namespace zyn {

struct LimbController {
  static constexpr uint32_t kModeWeighted = 2;

  void SetOffsetMatrix(const Matrix& matrix) { offset = matrix; }
  void SetAimMatrix(const Matrix& matrix) { aim = matrix; }
  /// Mode 2 with the weight and second value.
  void SetWeightAndValue(float newWeight, float newValue) {
    mode = kModeWeighted;
    weight = newWeight;
    value = newValue;
  }
  void SetUpVector(const Vector3& vector) { up = vector; }

  LimbController() {
    offset.SetIdentity();
    aim.SetIdentity();
  }

  int16_t bone = -1;   ///< the bone id it controls
  Matrix offset;
  Matrix aim;
  uint32_t mode = 0;
  float weight = 0.0f;
  float value = 0.0f;
  Vector3 up = {0.0f, 0.0f, 1.0f, 0.0f};
};

}  // namespace zyn
