#pragma once
// What the main job's log tells of the camera a view shows: its controller's kind, the
// follow camera's boom length and how many frames collision pulled it in, the bone camera's
// held cuts, and how far and how much each view's camera moved over the run.
//
//   zyn::ViewCameraReadout shown = zyn::ReadViewCamera(0);
//   each frame after the cameras: zyn::TrackViewMotion();
//   zyn::ViewMotion motion = zyn::GetViewMotion(1);

#include <cstdint>

namespace zyn {

struct ViewCameraReadout {
  int32_t kind = -1;           ///< GetKind of the active controller; -1 when none
  float boom = 0.0f;           ///< the follow camera's distance; 0 for other kinds
  uint64_t pulledFrames = 0;   ///< frames in which collision pulled the follow camera in
  uint64_t heldCuts = 0;       ///< frames the bone camera held its view over a jump
};

/// A view camera's motion since the run began.
struct ViewMotion {
  double travelled = 0.0;  ///< sum of the frames' moves, world units
  double turned = 0.0;     ///< sum of the frames' turns of the orientation, radians
  uint32_t frames = 0;     ///< frames the view had a source
};
/// Views whose motion is tracked: 0 to this - 1.
inline constexpr uint32_t kTrackedViews = 3;

/// The readout of the camera component the view shows (its first source).
ViewCameraReadout ReadViewCamera(uint32_t viewKey);
/// Adds each tracked view's move and turn since the last call (a view without a source adds
/// nothing and starts afresh when it gets one).
void TrackViewMotion();
/// The motion of a tracked view (zero for the others).
ViewMotion GetViewMotion(uint32_t viewKey);
/// Forgets every view's motion.
void ResetViewMotion();

}  // namespace zyn
