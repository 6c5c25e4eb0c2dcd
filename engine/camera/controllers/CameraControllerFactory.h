#pragma once
// Camera controllers by kind number or from camera data. A kind outside the table gives null;
// callers test the pointer.
//
//   zyn::ICameraController* c = zyn::CreateCameraControllerFromData(owner, data);
//   if (c == nullptr) ... // logged by the component that asked

#include <cstdint>

#include "engine/core/events/EventManager.h"

namespace zyn {

class ICameraController;
class Instance;
struct CameraDataHeader;
struct CameraState;

/// A new controller of the kind for the instance; null for a kind it cannot make.
ICameraController* CreateCameraController(InstanceHandle instance, uint32_t kind);
/// The same by the data's kind, built from the data's kind block.
ICameraController* CreateCameraControllerFromData(InstanceHandle instance, const CameraDataHeader* data);
/// The state a camera data record of `size` bytes gives for the instance without a
/// controller: an anchored record through its block (looking at the target's attach point
/// when the target is valid; `base` is the state before, for a block that keeps its
/// position); the default state for the other kinds, for a record too short for its block
/// and without an instance.
void CameraStateFromData(CameraState* out, const CameraDataHeader* data, uint32_t size, Instance* instance,
                         InstanceHandle lookAtTarget, int32_t lookAtAttachId, const CameraState& base);
/// The same for the camera data registered under the id, from view 0's stored state.
void CameraStateFromDataId(CameraState* out, uint32_t dataId, Instance* instance, InstanceHandle lookAtTarget,
                           int32_t lookAtAttachId);
/// The output state of the instance's camera component, else the default state.
void GetInstanceCameraState(CameraState* out, const Instance* instance);

}  // namespace zyn
