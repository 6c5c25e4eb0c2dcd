#pragma once
// The model-view camera's block of a camera data record (design data, 62 bytes, packed):
// the orbit centre's attach point and offset, the distance and angles (degrees), the input
// rates and the two input reversals.
//
//   const auto* data = reinterpret_cast<const zyn::ModelviewCameraData*>(header->KindBlock());

#include <cstddef>
#include <cstdint>

namespace zyn {

#pragma pack(push, 1)
struct ModelviewCameraData {
  int32_t attachPoint;
  float distance;
  float centreOffset[3];
  float pitch;        ///< degrees
  float yaw;          ///< degrees
  float roll;         ///< degrees
  float fieldOfView;  ///< degrees
  float offsetYRate;
  float offsetXRate;
  float offsetZRate;
  float pitchSpeed;   ///< half turns per second per unit of input
  float yawSpeed;
  float zoomRate;
  uint8_t reverseYaw;
  uint8_t reversePitch;
};
#pragma pack(pop)
static_assert(sizeof(ModelviewCameraData) == 62);
static_assert(offsetof(ModelviewCameraData, pitch) == 20 && offsetof(ModelviewCameraData, fieldOfView) == 32);
static_assert(offsetof(ModelviewCameraData, offsetYRate) == 36 && offsetof(ModelviewCameraData, zoomRate) == 56);
static_assert(offsetof(ModelviewCameraData, reverseYaw) == 60 && offsetof(ModelviewCameraData, reversePitch) == 61);

}  // namespace zyn
