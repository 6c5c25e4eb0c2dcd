#pragma once
// The analog actions of PlayerControls the orbit cameras read (simple, anchored, spline and
// force cameras: look, dolly, zoom and offset inputs; the model-view camera's own actions),
// and the reading that gives 0 without controls.
//
//   const float zoom = zyn::CameraAction(input, zyn::kActionZoomOut) - zyn::CameraAction(input, zyn::kActionZoomIn);

#include <cstdint>

#include "engine/camera/components/PlayerControls.h"

namespace zyn {

/// Orbit inputs after look-pitch (33) and look-yaw (34).
inline constexpr int32_t kActionDollyIn = 35;
inline constexpr int32_t kActionDollyOut = 36;
inline constexpr int32_t kActionZoomIn = 37;
inline constexpr int32_t kActionZoomOut = 38;
inline constexpr int32_t kActionLateral = 39;
inline constexpr int32_t kActionHeight = 40;
/// The model-view camera's actions.
inline constexpr int32_t kActionModelviewOffsetYMinus = 54;
inline constexpr int32_t kActionModelviewOffsetYPlus = 55;
inline constexpr int32_t kActionModelviewYaw = 56;
inline constexpr int32_t kActionModelviewPitch = 57;
inline constexpr int32_t kActionModelviewOffsetX = 58;
inline constexpr int32_t kActionModelviewOffsetZ = 59;
inline constexpr int32_t kActionModelviewZoomIn = 60;
inline constexpr int32_t kActionModelviewZoomOut = 61;

/// The action's analog value; 0 without controls.
inline float CameraAction(const PlayerControls* controls, int32_t action) {
  return controls != nullptr ? controls->ActionValue(action) : 0.0f;
}

}  // namespace zyn
