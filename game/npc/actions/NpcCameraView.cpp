/*
 * Answers both questions from view 0: each call first checks that the view exists, then has the
 * camera array fill a local state and reads the answer from it, keeping nothing between calls.
 */
#include "game/npc/actions/NpcCameraView.h"

#include "engine/camera/CameraState.h"
#include "engine/camera/components/CameraComponentArray.h"

namespace {

constexpr uint32_t kCurrentView = 0;

}  // namespace

bool IsInCameraView(const zyn::Vector3& point) {
  zyn::CameraComponentArray& cameras = zyn::CameraComponentArray::Get();
  if (cameras.FindView(kCurrentView) == nullptr) return false;
  zyn::CameraState shown;
  cameras.GetViewRenderState(&shown, kCurrentView);
  return shown.IsSphereVisible(shown.frustumPlanes, point, kCameraViewPointRadius, nullptr);
}

bool CurrentCameraPosition(zyn::Vector3* out) {
  zyn::CameraComponentArray& cameras = zyn::CameraComponentArray::Get();
  // On this path `out` is left untouched.
  if (cameras.FindView(kCurrentView) == nullptr) return false;
  zyn::CameraState shown;
  cameras.GetViewRenderState(&shown, kCurrentView);
  *out = shown.position;
  return true;
}
