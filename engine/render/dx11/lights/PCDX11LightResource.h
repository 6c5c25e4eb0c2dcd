#pragma once
// The Direct3D 11 device's light resource: the shared light resource that, once released,
// waits in the device's release chain for two frames (a frame in flight may still draw a
// light made from it) before it is destroyed in the section memory it was made in.
//
//   zyn::LightResource* resource = zyn::NewPCDX11LightResource(record, size);
//   resource->Release();   // forgets its projector texture now, goes two frames later

#include <cstddef>
#include <cstdint>

#include "engine/render/dx11/PCDX11RenderExternalResource.h"
#include "engine/render/lights/CommonLightResource.h"

namespace zyn {

class PCDX11LightResource final : public CommonLightResource, public PCDX11RenderExternalResource {
 public:
  static constexpr uint32_t kObjectSize = 1808;

  PCDX11LightResource(const void* record, uint32_t size) : CommonLightResource(record, size) {}
  void Release() override;
  uint32_t GetObjectSize() const { return kObjectSize; }

  /// Made and destroyed in section memory (loaded records hold its address in a 32-bit word).
  static void* operator new(size_t size) noexcept;
  static void operator delete(void* block);
};

/// A light resource of the Direct3D 11 device; null when section memory is exhausted.
PCDX11LightResource* NewPCDX11LightResource(const void* record, uint32_t size);

}  // namespace zyn
