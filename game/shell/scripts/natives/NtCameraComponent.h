#pragma once
// Script camera components: a value names the instance whose camera component the natives
// drive (its handle, two words), and finds the component again at each use, so a component
// that went with its instance reads as none and a slot taken over by another instance's
// component is never reached. Scripts push and pop camera data on layers 1, 3 and 4 with a
// hand-over, read the camera's placement, angles, field of view and clip distances, project
// points between world, camera and screen, and pass angle targets and switches to every
// controller. A camera-data value is one word, the id of the camera data a push names.
//
//   zyn::InstallBuiltNatives("NtCameraComponent", zyn::CameraComponentNatives());
//   zyn::InstallBuiltNatives("NtCameraComponentData", zyn::CameraComponentDataNatives());
//
// Game thread only.

#include <cstdint>
#include <span>

#include "engine/script/natives/BuiltNatives.h"

namespace zyn {

class CameraComponent;
class Instance;

/// The value names the instance's camera component, made from the instance's camera data
/// when it has none yet; it names none without an instance or a component.
void SetCameraComponentValue(uint8_t* value, const Instance* instance);
/// The component the value names now, or null (empty value, or the component is gone).
CameraComponent* CameraComponentOfValue(const uint8_t* value);
std::span<const BuiltNative> CameraComponentNatives();
std::span<const BuiltNative> CameraComponentDataNatives();

}  // namespace zyn
