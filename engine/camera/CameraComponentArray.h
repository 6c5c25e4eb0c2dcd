#pragma once
// The camera component array: created when missing, it runs the per-frame camera update,
// gives each view its camera settings, may ask for the world's view update before the
// cameras, and resets its cameras between levels. Cameras are not built yet: this least
// array gives every view the default settings, asks for nothing and counts its resets.
//
//   zyn::UpdateCameras();                                   // creates the array when missing
//   zyn::CameraViewSettings view = zyn::CameraComponentArray::Get()->GetViewSettings(0);
//   zyn::CameraComponentArray::Create()->ResetCameras();

#include <cstdint>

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
  /// Creates the array unless it exists (or one is installed); returns it.
  static CameraComponentArray* Create();
  /// The array, or null before Create.
  static CameraComponentArray* Get();
  /// Installs an array (tests; null removes it). The caller keeps it alive.
  static void Set(CameraComponentArray* array);
  /// Resets every camera of the array.
  virtual void ResetCameras() { ++resets; }
  /// The per-frame update of the cameras.
  virtual void UpdateCameras() {}
  /// The camera settings of a view.
  virtual CameraViewSettings GetViewSettings(int /*view*/) const { return {}; }
  /// True when the array asks for the world's view update before the cameras.
  virtual bool WantsViewsBeforeCameras() const { return false; }

  uint32_t resets = 0;
};

/// The per-frame camera update, creating the camera component array first when missing.
void UpdateCameras();

}  // namespace zyn
