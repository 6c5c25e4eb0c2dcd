#pragma once
// Script camera-bone cameras: a value refers to the camera-bone controller active on an
// instance's camera, through which scripts read the instance it follows and read or set its
// script value (the attach point). The value's one word owns a link in the controller's
// list of script values (CameraValueList.h), so a controller that dies leaves the value
// without one instead of dangling.
//
//   zyn::InstallNativeDescriptor("NtCameraBoneCamera", &zyn::NewHeapDescriptor<zyn::CameraBoneCameraNativeType>);
//   zyn::InstallBuiltNatives("NtCameraBoneCamera", zyn::CameraBoneCameraNatives());
//
// Game thread only.

#include <cstdint>
#include <span>

#include "engine/script/natives/BuiltNatives.h"
#include "engine/script/natives/TableNativeType.h"

namespace zyn {

class CameraBoneCameraController;

class CameraBoneCameraNativeType final : public TableNativeType {
 public:
  using TableNativeType::TableNativeType;
  /// No controller.
  void Construct(uint8_t* value, const void* initialValue) override;
  /// Leaves the controller's list and frees the link.
  void Destroy(uint8_t* value) override;
  /// Refers to the source's controller (none when it has none).
  void Assign(uint8_t* destination, const uint8_t* source) override;
};

/// The controller a value refers to, or null.
CameraBoneCameraController* BoneCameraOfValue(const uint8_t* value);

std::span<const BuiltNative> CameraBoneCameraNatives();

}  // namespace zyn
