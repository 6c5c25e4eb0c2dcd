#pragma once
// "CameraVsBoneYawOffset" (a game node type): how far the camera looks away from a bone's
// forward direction, in half turns: 0 along the bone, +-1 against it.
//
//   output 0: the offset (float); no camera or no bone: 0

#include <cstdint>

#include "engine/anim/nodes/values/AnimValueNode.h"
#include "engine/core/math/Matrix.h"

namespace zyn {

struct CameraVsBoneYawOffsetData {
  int16_t bone;
};
static_assert(sizeof(CameraVsBoneYawOffsetData) == 2);

class AnimCameraVsBoneYawOffsetNode final : public AnimValueNode {
 public:
  static constexpr const char* kTypeName = "CameraVsBoneYawOffset";
  AnimCameraVsBoneYawOffsetNode(AnimGraph* graph, const CameraVsBoneYawOffsetData* data)
      : AnimValueNode(graph, 1, 0), data_(data) {}
  TypedValue* EvaluateValue(TypedValue* out, uint32_t pin, AnimInstanceContext* ctx) override;

  /// The offset of a camera direction against a bone rotation.
  static float YawOffset(const Vector3& cameraForward, const Matrix& bone);

 private:
  const CameraVsBoneYawOffsetData* data_;
};

}  // namespace zyn
