#include "engine/camera/CameraSystem.h"

namespace zyn {

void CameraSystem::UseCameraResource(uint32_t id, const void* data) {
  if (data == nullptr) {
    cameras_.Remove(id);
  } else {
    cameras_.FindOrInsert(id) = data;
  }
}

const void* CameraSystem::FindCameraResource(uint32_t id) const {
  const void* const* found = cameras_.FindValue(id);
  return found != nullptr ? *found : nullptr;
}

void CameraSystem::UseShakeResource(uint32_t id, const void* data) {
  if (data == nullptr) {
    shakes_.Remove(id);
  } else {
    shakes_.FindOrInsert(id) = data;
  }
}

const void* CameraSystem::FindShakeResource(uint32_t id) const {
  const void* const* found = shakes_.FindValue(id);
  return found != nullptr ? *found : nullptr;
}

CameraSystem& GetCameraSystem() {
  static CameraSystem* system = new CameraSystem();
  return *system;
}

void InstallCameraResourceTypes() {
  static CameraResourceType cameras;
  static CameraShakeResourceType shakes;
  SetResourceTypeHandler(41, &cameras, 1);
  SetResourceTypeHandler(42, &shakes, 1);
}

}  // namespace zyn
