#pragma once
// The camera of the scene the device is drawing now, for code that places things just in
// front of it (screen fades): its near and far distances, vertical field of view and aspect.
//
//   const float nearPlane = zyn::GetCurrentSceneCamera().nearDistance;

namespace zyn {

struct SceneCamera {
  /// The near distance used while no scene is current.
  static constexpr float kNoCameraNear = 5.0f;
  float nearDistance = kNoCameraNear;
  float farDistance = 0.0f;
  float fieldOfView = 0.0f;  ///< vertical, radians
  float aspect = 0.0f;
};

/// The current scene's camera; the defaults without a device or a current scene.
SceneCamera GetCurrentSceneCamera();

}  // namespace zyn
