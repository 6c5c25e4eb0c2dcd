#include "engine/camera/CameraData.h"

#include <cmath>

#include "engine/instance/componentcore/ComponentDefinitionHooks.h"
#include "engine/instance/componentcore/ComponentRegistry.h"
#include "engine/resource/DTPDataSection.h"

namespace zyn {

const CameraDataHeader* FindCameraData(uint32_t id) {
  uint32_t size = 0;
  const void* data = FindDTPData(id, &size);
  if (data == nullptr || size < sizeof(CameraDataHeader)) return nullptr;
  return static_cast<const CameraDataHeader*>(data);
}

namespace camera_data {

bool Refuse(const char** why, const char* reason) {
  *why = reason;
  return false;
}

bool DefinitionFits(const void* definition, const void* section, uint32_t size, const char** why) {
  const auto begin = reinterpret_cast<uintptr_t>(section);
  const auto start = reinterpret_cast<uintptr_t>(definition);
  if (definition == nullptr || start < begin || start % alignof(CameraDataHeader) != 0 || start - begin > size ||
      begin + size - start < sizeof(CameraDataHeader)) {
    return Refuse(why, "camera definition outside the section");
  }
  if (!std::isfinite(static_cast<const CameraDataHeader*>(definition)->realTimeFactor))
    return Refuse(why, "camera definition with a non-finite real-time factor");
  return true;
}

}  // namespace camera_data

void InstallCameraDefinitionHooks() {
  RegisterComponentDefinitionHooks({ComponentKey(kCameraComponentName), &camera_data::DefinitionFits, nullptr, nullptr});
}

}  // namespace zyn
