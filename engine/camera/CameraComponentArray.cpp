#include "engine/camera/CameraComponentArray.h"

namespace zyn {

namespace {
CameraComponentArray* g_array = nullptr;  // main thread only
}  // namespace

CameraComponentArray* CameraComponentArray::Create() {
  static CameraComponentArray array;
  if (g_array == nullptr) g_array = &array;
  return g_array;
}

CameraComponentArray* CameraComponentArray::Get() { return g_array; }
void CameraComponentArray::Set(CameraComponentArray* array) { g_array = array; }

void UpdateCameras() { CameraComponentArray::Create()->UpdateCameras(); }

}  // namespace zyn
