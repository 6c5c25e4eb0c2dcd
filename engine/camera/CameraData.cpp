#include "engine/camera/CameraData.h"

#include "engine/resource/DTPDataSection.h"

namespace zyn {

const CameraDataHeader* FindCameraData(uint32_t id) {
  uint32_t size = 0;
  const void* data = FindDTPData(id, &size);
  if (data == nullptr || size < sizeof(CameraDataHeader)) return nullptr;
  return static_cast<const CameraDataHeader*>(data);
}

}  // namespace zyn
