#pragma once
// The frames a player's device reads its stick in. Directions of the action map's camera
// modes come from the view: the heading of the camera she is seen through, written each
// frame before the device is read, so the stick pushed up goes where the camera looks along
// the ground and pushed right to the camera's right. Over it an activity may give a stick
// frame (a wall's or a ledge's up, right and forward) for mode 1 to map the stick into: it
// holds for the reads after it is given and is dropped at the first read it was not given
// again before, so a frame never outlives the activity that renews it every frame. A frame
// given on the screen (a wall's) maps the stick as the camera shows it, its screen's up and
// right not flattened to the ground, so that pushed up climbs the wall in front of the camera.
// Control axes of a screen-axes stick frame stay until replaced.
//
//   zyn::SetCameraView(input, camera.yaw, cameraPosition);      // each frame, before the read
//   zyn::SetCameraScreen(input, camera.world);
//   zyn::StickFrameOf(device).Give(input, up, right, forward);  // an activity, every frame
//   zyn::StickFrameOf(device).GiveOnScreen(input, up, right, forward);  // a wall's, every frame
//   zyn::StickFrameOf(device).BeforeRead(input);                // the read drops a stale one

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"

namespace zyn {

class PlayerInput;

/// Writes the view matrix: rows the camera's back and right along the ground (from its
/// heading), world up, and the camera's position.
void SetCameraView(PlayerInput& input, float cameraYaw, const Vector3& cameraPosition);

/// Writes the camera's screen axes from its world matrix (rows its right, its screen down and
/// its view axis), for the stick frames given on the screen.
void SetCameraScreen(PlayerInput& input, const Matrix& cameraWorld);

/// The stick frame given to one device.
class StickFrameHolder {
 public:
  /// The view basis becomes (up, right, forward) until a read passes without it given again.
  void Give(PlayerInput& input, const Vector3& up, const Vector3& right, const Vector3& forward);
  /// Give, with the stick taken through the camera's screen axes instead of the ground.
  void GiveOnScreen(PlayerInput& input, const Vector3& up, const Vector3& right, const Vector3& forward);
  /// The view basis becomes (first, second, zero) and stays until replaced.
  void GiveControlAxes(PlayerInput& input, const Vector3& first, const Vector3& second);
  /// Before the device is read: drops a stick frame that was not given since the last read.
  void BeforeRead(PlayerInput& input);

 private:
  bool given_ = false;    // the basis is a stick frame
  bool renewed_ = false;  // given since the last read
};

/// Devices with a stick frame holder.
inline constexpr int kStickFrameDevices = 4;
/// The holder of device 0..3 (device 0's for any other number).
StickFrameHolder& StickFrameOf(int device);

}  // namespace zyn
