#pragma once
// Camera controllers by kind number or from camera data. Kinds whose classes are not built
// yet give null, as a kind outside the table does; callers test the pointer.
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
/// The state a camera data record gives without a controller (the default state for the
/// kinds that have no computation of their own yet).
void CameraStateFromData(CameraState* out, const CameraDataHeader* data, const Instance* instance);
/// The output state of the instance's camera component, else the default state.
void GetInstanceCameraState(CameraState* out, const Instance* instance);

}  // namespace zyn
