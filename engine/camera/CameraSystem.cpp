/*
 * Forwards the release of camera data and camera shakes to the component array by resource id; the
 * handlers are function statics so that their addresses stay valid after
 * InstallCameraResourceTypes returns.
 */
#include "engine/camera/CameraSystem.h"

#include "engine/camera/components/CameraComponentArray.h"

namespace zyn {

CameraSystem& GetCameraSystem() {
  static CameraSystem* system = new CameraSystem();
  return *system;
}

void CameraResourceType::OnRelease(uint32_t id) { CameraComponentArray::Get().OnCameraDataReleased(id); }

void CameraShakeResourceType::OnRelease(uint32_t id) { CameraComponentArray::Get().StopShakeResource(id); }

void InstallCameraResourceTypes() {
  static CameraResourceType cameras;
  static CameraShakeResourceType shakes;
  SetResourceTypeHandler(41, &cameras, 1);
  SetResourceTypeHandler(42, &shakes, 1);
}

}  // namespace zyn
