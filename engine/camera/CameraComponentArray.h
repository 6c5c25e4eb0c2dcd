#pragma once
// The camera component array: it runs the per-frame camera update, gives each view its
// camera settings, may ask for the world's view update before the cameras, and resets its
// cameras between levels. Cameras are not built yet: the least array in force until they
// are gives every view the default settings and asks for nothing.
//
//   zyn::UpdateCameras();
//   zyn::CameraViewSettings view = zyn::GetCameraComponentArray().GetViewSettings(0);
//   zyn::GetCameraComponentArray().ResetCameras();

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

/// A view's camera settings.
struct CameraViewSettings {
  float fieldOfView = 1.0f;  ///< radians
  float nearPlane = 0.1f;
  float farPlane = 1000.0f;
};

class CameraComponentArray {
 public:
  virtual ~CameraComponentArray() = default;
  /// Resets every camera of the array.
  virtual void ResetCameras() = 0;
  /// The per-frame update of the cameras.
  virtual void UpdateCameras() = 0;
  /// The camera settings of a view.
  virtual CameraViewSettings GetViewSettings(int view) const = 0;
  /// True when the array asks for the world's view update before the cameras.
  virtual bool WantsViewsBeforeCameras() const = 0;
};

/// The camera component array in force.
ServiceSlot<CameraComponentArray>& CameraComponentArraySlot();
/// CameraComponentArraySlot().Get().
CameraComponentArray& GetCameraComponentArray();
/// The per-frame camera update.
void UpdateCameras();

}  // namespace zyn
