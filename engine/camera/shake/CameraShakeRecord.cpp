/*
 * Views a block of loaded bytes as a typed record without copying it: the pointer returned is the
 * caller's own memory, which must outlive every use of the record. The checks form one else-if
 * chain in which the later ones rely on the earlier, and the first that fails supplies the reason.
 */
#include "engine/camera/shake/CameraShakeRecord.h"

#include <cmath>

namespace zyn {

namespace {

bool SpringIsFinite(const CameraShakeSpringRecord& spring) {
  return std::isfinite(spring.stiffness) && std::isfinite(spring.damping) && std::isfinite(spring.mass) &&
         std::isfinite(spring.interval) && std::isfinite(spring.jitter);
}

// Every float of the record is finite: a NaN or infinity would shake the camera to NaN.
bool FloatsAreFinite(const CameraShakeRecord& r) {
  for (int axis = 0; axis < 3; ++axis) {
    if (!std::isfinite(r.position[axis].amplitude) || !std::isfinite(r.rotation[axis].amplitude)) return false;
  }
  return std::isfinite(r.fieldOfView.amplitude) && SpringIsFinite(r.positionSpring) &&
         SpringIsFinite(r.rotationSpring) && SpringIsFinite(r.fieldOfViewSpring) && std::isfinite(r.delay) &&
         std::isfinite(r.fadeIn) && std::isfinite(r.hold) && std::isfinite(r.fadeOut) &&
         std::isfinite(r.realTimeWeight) && std::isfinite(r.repeatAmount);
}

}  // namespace

const CameraShakeRecord* ReadCameraShakeRecord(const void* data, size_t size, const char** error) {
  const char* reason = nullptr;
  const auto* record = static_cast<const CameraShakeRecord*>(data);
  // Size and alignment are settled before any field is read, because reading through record is
  // valid only once both hold. A null pointer gets the same message as a short block.
  if (data == nullptr || size < sizeof(CameraShakeRecord))
    reason = "camera shake record is shorter than 152 bytes";
  else if (reinterpret_cast<uintptr_t>(data) % alignof(CameraShakeRecord) != 0)
    reason = "camera shake record is misaligned";
  else if (record->repeatMode < CameraShakeRecord::kRepeatNewSlot || record->repeatMode > CameraShakeRecord::kRepeatGrow)
    reason = "camera shake record has an unknown repeat mode";
  else if (!FloatsAreFinite(*record))
    reason = "camera shake record holds a number that is not finite";
  // Success writes null here, so a message from an earlier call does not linger.
  if (error != nullptr) *error = reason;
  return reason == nullptr ? record : nullptr;
}

}  // namespace zyn
