#pragma once
// What the game's camera node reads: the forward direction of the camera that shows an object
// (its player record's camera, else the camera component kept for its slot) and the current
// matrix of one of the object's bones. A service: cameras and transform components are not
// part of the engine's graph; without one there is no camera.
//
//   zyn::Vector3 forward;
//   if (zyn::GetAnimCameraView().CameraForward(owner, &forward)) ...

#include "engine/core/math/Matrix.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

class AnimCameraView {
 public:
  virtual ~AnimCameraView() = default;
  /// The forward direction of the camera showing `owner`; false when there is none.
  virtual bool CameraForward(Instance* owner, Vector3* forward) = 0;
  /// The current matrix of `owner`'s bone; false when it has no such bone.
  virtual bool BoneMatrix(Instance* owner, int32_t bone, Matrix* matrix) = 0;
};

/// No camera shows anything.
class NoAnimCameraView final : public AnimCameraView {
 public:
  bool CameraForward(Instance*, Vector3*) override { return false; }
  bool BoneMatrix(Instance*, int32_t, Matrix*) override { return false; }
};

ServiceSlot<AnimCameraView>& AnimCameraViewSlot();
inline AnimCameraView& GetAnimCameraView() { return AnimCameraViewSlot().Get(); }

}  // namespace zyn
