#pragma once
// Script camera values: a value refers to one camera controller (three words: the
// controller and its links in the controller's list of values, CameraValueList.h) and its
// natives forward to that controller, turning the degrees scripts use into the radians
// controllers use. Copies refer to the same controller; a controller that dies leaves every
// value referring to it without one, and the natives then do nothing (getters give zero).
//
//   zyn::InstallNativeDescriptor("NtCamera", &zyn::NewHeapDescriptor<zyn::CameraNativeType>);
//   zyn::InstallBuiltNatives("NtCamera", zyn::CameraNatives());
//
// Game thread only.

#include <cstdint>
#include <span>

#include "engine/script/natives/BuiltNatives.h"
#include "engine/script/natives/TableNativeType.h"

namespace zyn {

class ICameraController;

class CameraNativeType final : public TableNativeType {
 public:
  using TableNativeType::TableNativeType;
  /// No controller.
  void Construct(uint8_t* value, const void* initialValue) override;
  /// Leaves the controller's list.
  void Destroy(uint8_t* value) override;
  /// Refers to the source's controller (none when it has none).
  void Assign(uint8_t* destination, const uint8_t* source) override;
};

/// The controller a camera value refers to, or null.
ICameraController* CameraOfValue(const void* value);
/// Makes the value refer to the controller (null: to none).
void AttachCameraValue(void* value, ICameraController* controller);

std::span<const BuiltNative> CameraNatives();

}  // namespace zyn
