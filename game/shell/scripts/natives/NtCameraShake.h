#pragma once
// Script camera shakes: a value names a camera-shake resource (a design-data id) and,
// once stored, the instance whose camera it shakes. Natives start, fade, stop and scale
// shakes on the camera component of an instance (made on first use), either one given as
// an argument or the one the value stores; an id that is not loaded does nothing.
//
//   zyn::InstallNativeDescriptor("NtCameraShake", &zyn::NewHeapDescriptor<zyn::CameraShakeNativeType>);
//   zyn::InstallBuiltNatives("NtCameraShake", zyn::CameraShakeNatives());
//
// Game thread only.

#include <cstdint>
#include <span>

#include "engine/core/events/EventManager.h"  // InstanceHandle
#include "engine/script/natives/BuiltNatives.h"
#include "engine/script/natives/TableNativeType.h"

namespace zyn {

/// A camera shake value's words.
struct CameraShakeValue {
  InstanceHandle camera;  ///< the instance whose camera the stored-camera natives use; empty: none
  int32_t resource;       ///< the shake resource id; -1: none
  uint32_t spare;
};
static_assert(sizeof(CameraShakeValue) == 16);

class CameraShakeNativeType final : public TableNativeType {
 public:
  using TableNativeType::TableNativeType;
  /// No stored camera; the resource id from the initial record's first word, else -1.
  void Construct(uint8_t* value, const void* initialValue) override;
};

std::span<const BuiltNative> CameraShakeNatives();

}  // namespace zyn
