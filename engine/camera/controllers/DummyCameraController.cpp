/*
 * Copies values set from outside into the camera state and blends the field of view between base
 * and target.
 */
#include "engine/camera/controllers/DummyCameraController.h"

namespace zyn {

void DummyCameraController::Update(float dt, CameraShakePlayer* shakes) {
  state->orientation = orientation;
  state->position = position;
  zoom.Advance(dt);
  const float v = zoom.GetValue();
  // Base 1.0, target 0.6 and zoom 0.5 give 0.8; zooming back keeps the target, so the value does
  // not jump.
  state->fieldOfView = baseFieldOfView + v * (targetFieldOfView - baseFieldOfView);
  state->focusDistance = focusDistance;
  state->Finalize(shakes);
  UpdateOverrides(dt, state);
}

void DummyCameraController::SetFieldOfView(float value, float blendTime, int32_t curve) {
  if (value > 0.0f) {
    targetFieldOfView = value;
    zoom.SetTarget(1.0f, blendTime, curve);
  } else {
    zoom.SetTarget(0.0f, blendTime, curve);
  }
}

}  // namespace zyn
