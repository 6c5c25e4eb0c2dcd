#pragma once
// The camera component array as level changes drive it: created when missing, its
// cameras reset between levels. Cameras are not built yet: this least array counts its
// resets.
//
//   zyn::CameraComponentArray::Create()->ResetCameras();

#include <cstdint>

namespace zyn {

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

  uint32_t resets = 0;
};

}  // namespace zyn
