/*
 * Makes camera controllers from a kind number or a data record, and reads camera states for
 * callers that hold no controller. Only the free and dummy kinds produce an object; the other
 * kinds give null. Each controller made here is a fresh heap object handed over as a plain
 * pointer.
 */
#include "engine/camera/CameraControllerFactory.h"

#include "engine/camera/CameraComponentArray.h"
#include "engine/camera/CameraData.h"
#include "engine/camera/DummyCameraController.h"
#include "engine/camera/FreeCameraController.h"
#include "engine/instance/Instance.h"

namespace zyn {

ICameraController* CreateCameraController(InstanceHandle instance, uint32_t kind) {
  switch (kind) {
    case kCameraKindFree: return new FreeCameraController(instance);
    case kCameraKindDummy: return new DummyCameraController();
    default: return nullptr;  // simple, modelview, anchored, spline, force, bone, exploration, aim
  }
}

ICameraController* CreateCameraControllerFromData(InstanceHandle instance, const CameraDataHeader* data) {
  if (data == nullptr) return nullptr;
  switch (data->kind) {
    // Unlike the creation by number, this hands the record to the free controller; the dummy takes
    // neither record nor instance.
    case kCameraKindFree: return new FreeCameraController(instance, data);
    case kCameraKindDummy: return new DummyCameraController();
    default: return nullptr;
  }
}

void CameraStateFromData(CameraState* out, const CameraDataHeader* /*data*/, const Instance* /*instance*/) {
  // Anchored and the exploration family compute theirs once those cameras are built.
  *out = CameraState();
}

void GetInstanceCameraState(CameraState* out, const Instance* instance) {
  // The instance is tested before its handle is read, and a null component falls through to the
  // default state, so out is written on every path.
  CameraComponent* component =
      instance != nullptr ? CameraComponentArray::Get().FindOrCreate(instance->handle, true) : nullptr;
  *out = component != nullptr ? component->OutputState() : CameraState();
}

}  // namespace zyn
