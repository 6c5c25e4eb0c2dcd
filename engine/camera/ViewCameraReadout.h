#pragma once
// What the main job's log tells of the camera a view shows: its controller's kind, the
// follow camera's boom length and how many frames collision pulled it in.
//
//   zyn::ViewCameraReadout shown = zyn::ReadViewCamera(0);

#include <cstdint>

namespace zyn {

struct ViewCameraReadout {
  int32_t kind = -1;           ///< GetKind of the active controller; -1 when none
  float boom = 0.0f;           ///< the follow camera's distance; 0 for other kinds
  uint64_t pulledFrames = 0;   ///< frames in which collision pulled the follow camera in
};

/// The readout of the camera component the view shows (its first source).
ViewCameraReadout ReadViewCamera(uint32_t viewKey);

}  // namespace zyn
