#pragma once
// The getters of the player's quick-turn angles and camera flags for her animation graph:
// "player_quickturn_yawangle" and "player_quickturn_pitchangle" pass on the quick turn's own
// float variables; "player_camera_left_shoulder" and "player_camera_iscinecam" read her
// shoulder choice and her camera component.
//
//   ref.BindFloatGetter(&zyn::QuickTurnAngleGetter, context);   // context: PlayerVariableContext*

#include <cstdint>

namespace zyn {

/// The float of "quickturn_yawangle" or "quickturn_pitchangle" for the two quick-turn names
/// (only while the variable holds a plain float); 0 otherwise.
float QuickTurnAngleGetter(void* context);
/// "player_camera_left_shoulder": on her network master, entry 439 of controller 3, else the
/// variable "cameraleftshoulder"; "player_camera_iscinecam": her camera component's
/// cinematic-camera byte; 0 for any other name.
uint32_t CameraFlagGetter(void* context);

}  // namespace zyn
