/*
 * Turns a camera kind or a camera data record into either a live controller or a single camera
 * state. The two create functions switch over the same kinds and return a new controller that the
 * caller must own, or null. The state functions make no controller: they send exploration and
 * anchored records to their static placement code and fall back to a default state. The lookup by
 * id feeds the record function with the registered record, its size and view 0's stored state as
 * the base.
 */
#include "engine/camera/controllers/CameraControllerFactory.h"

#include "engine/camera/controllers/AimCameraController.h"
#include "engine/camera/controllers/AnchoredCameraController.h"
#include "engine/camera/controllers/AnchoredCameraData.h"
#include "engine/camera/controllers/CameraBoneCameraController.h"
#include "engine/camera/components/CameraComponentArray.h"
#include "engine/camera/CameraData.h"
#include "engine/camera/controllers/DummyCameraController.h"
#include "engine/camera/controllers/exploration/ExplorationCameraController.h"
#include "engine/camera/controllers/exploration/ExplorationCameraData.h"
#include "engine/camera/controllers/ForceCameraController.h"
#include "engine/camera/controllers/FreeCameraController.h"
#include "engine/camera/controllers/ModelviewCameraController.h"
#include "engine/camera/controllers/SimpleCameraController.h"
#include "engine/camera/controllers/SplineCameraController.h"
#include "engine/instance/Instance.h"

namespace zyn {

// A kind added here also needs a case in CreateCameraControllerFromData, since neither switch
// calls the other.
ICameraController* CreateCameraController(InstanceHandle instance, uint32_t kind) {
  switch (kind) {
    case kCameraKindFree: return new FreeCameraController(instance);
    case kCameraKindDummy: return new DummyCameraController();
    case kCameraKindExploration: return new ExplorationCameraController(instance);
    case kCameraKindAim: return new AimCameraController(instance.slotIndex, instance.uniqueId);
    case kCameraKindSimple: return new SimpleCameraController(instance);
    case kCameraKindModelview: return new ModelviewCameraController(instance);
    case kCameraKindAnchored: return new AnchoredCameraController(instance);
    case kCameraKindSpline: return new SplineCameraController(instance);
    case kCameraKindForce: return new ForceCameraController(instance);
    case kCameraKindCameraBone: return new CameraBoneCameraController(instance);
    default: return nullptr;
  }
}

// Takes no size, so the caller must know that the record is long enough for the block its kind
// implies.
ICameraController* CreateCameraControllerFromData(InstanceHandle instance, const CameraDataHeader* data) {
  if (data == nullptr) return nullptr;
  switch (data->kind) {
    case kCameraKindFree: return new FreeCameraController(instance, data);
    // The dummy takes neither the instance nor the data: its values are written from outside.
    case kCameraKindDummy: return new DummyCameraController();
    case kCameraKindExploration: return new ExplorationCameraController(instance, data);
    case kCameraKindAim: return new AimCameraController(instance.slotIndex, instance.uniqueId, data);
    case kCameraKindSimple: return new SimpleCameraController(instance, data);
    case kCameraKindModelview: return new ModelviewCameraController(instance, data);
    case kCameraKindAnchored: return new AnchoredCameraController(instance, data);
    case kCameraKindSpline: return new SplineCameraController(instance, data);
    // The force camera has no data: built bare.
    case kCameraKindForce: return new ForceCameraController(instance);
    case kCameraKindCameraBone: return new CameraBoneCameraController(instance, data);
    default: return nullptr;
  }
}

// The size is tested before a kind block is read, so a truncated record ends in the default state
// and is not read past its end. Only the anchored branch also tests for an instance; the
// exploration branch passes the pointer on as it came.
void CameraStateFromData(CameraState* out, const CameraDataHeader* data, uint32_t size, Instance* instance,
                         InstanceHandle lookAtTarget, int32_t lookAtAttachId, const CameraState& base) {
  if (data != nullptr && data->kind == kCameraKindExploration && ExplorationCameraDataFits(size)) {
    const CameraState* previous = &base;
    ExplorationStaticPlacement(out, AsExplorationData(data), instance, previous, false, false);
    return;
  }
  // The record must hold the common header and the whole 164-byte anchored block behind it; one
  // byte less gives the default state.
  if (data != nullptr && instance != nullptr && data->kind == kCameraKindAnchored &&
      size >= sizeof(CameraDataHeader) + sizeof(AnchoredCameraData)) {
    AnchoredCameraStateFromData(out, *reinterpret_cast<const AnchoredCameraData*>(data->KindBlock()), instance,
                                lookAtTarget, lookAtAttachId, base);
    return;
  }
  *out = CameraState();
}

void CameraStateFromDataId(CameraState* out, uint32_t dataId, Instance* instance, InstanceHandle lookAtTarget,
                           int32_t lookAtAttachId) {
  // Starts at zero so that the size is defined even if the lookup leaves it alone.
  uint32_t size = 0;
  const CameraDataHeader* data = FindCameraData(dataId, &size);
  CameraState base;
  CameraComponentArray::Get().GetStoredCameraState(&base, 0);
  // An id without a record arrives here as null data, which both branches reject, so the output is
  // the default state.
  CameraStateFromData(out, data, size, instance, lookAtTarget, lookAtAttachId, base);
}

// The one null test on the component covers both a null instance and a lookup that yields nothing,
// so the output is written in every case.
void GetInstanceCameraState(CameraState* out, const Instance* instance) {
  CameraComponent* component =
      instance != nullptr ? CameraComponentArray::Get().FindOrCreate(instance->handle, true) : nullptr;
  *out = component != nullptr ? component->OutputState() : CameraState();
}

}  // namespace zyn
