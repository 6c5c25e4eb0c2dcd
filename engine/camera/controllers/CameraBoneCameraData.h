#pragma once
// The camera-bone camera's block of a camera data record (design data, 36 bytes): which bone
// or markup of the animated owner carries the camera, the field of view, the correction
// rotation from the bone's axes to the camera's, and the cut filter's limits.
//
//   const auto* data = reinterpret_cast<const zyn::CameraBoneCameraData*>(header->KindBlock());
//   int32_t attach = data->AttachPoint();

#include <cstddef>
#include <cstdint>

namespace zyn {

struct CameraBoneCameraData {
  static constexpr uint8_t kAttachBone = 1;
  static constexpr uint8_t kAttachMarkup = 2;

  uint8_t attachKind;     ///< kAttachBone, kAttachMarkup, else the id is read signed
  uint8_t unused1;
  uint16_t attachId;
  float fieldOfView;      ///< degrees
  float correctionAxis[3];
  float correctionAngle;  ///< degrees
  uint8_t cutFilter;
  uint8_t unused25[3];
  float cutMaxTurn;       ///< degrees per 1/30 s
  float cutMaxMove;       ///< world units per 1/30 s

  /// The attach point: +id for a bone, -id for a markup, else the id as a signed 16-bit word.
  int32_t AttachPoint() const {
    if (attachKind == kAttachBone) return attachId;
    if (attachKind == kAttachMarkup) return -static_cast<int32_t>(attachId);
    return static_cast<int16_t>(attachId);
  }
};
static_assert(sizeof(CameraBoneCameraData) == 36);
static_assert(offsetof(CameraBoneCameraData, attachId) == 2 && offsetof(CameraBoneCameraData, fieldOfView) == 4);
static_assert(offsetof(CameraBoneCameraData, correctionAngle) == 20 && offsetof(CameraBoneCameraData, cutFilter) == 24);
static_assert(offsetof(CameraBoneCameraData, cutMaxTurn) == 28 && offsetof(CameraBoneCameraData, cutMaxMove) == 32);

}  // namespace zyn
