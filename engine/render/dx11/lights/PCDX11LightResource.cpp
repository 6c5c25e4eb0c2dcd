/*
 * Lets go of the projector texture at once, queues the object for later destruction, and keeps its
 * memory in the section allocator.
 */
#include "engine/render/dx11/lights/PCDX11LightResource.h"

#include "engine/core/memory/Allocator.h"
#include "engine/resource/SectionDataAllocator.h"

namespace zyn {

void PCDX11LightResource::Release() {
  SetProjectorTexture(nullptr);
  QueueRelease();
}

// Being noexcept, a null block from here makes the new expression skip the constructor and give
// null.
void* PCDX11LightResource::operator new(size_t size) noexcept {
  return SectionDataAllocator().Alloc(static_cast<uint32_t>(size), kMemMisc);
}

void PCDX11LightResource::operator delete(void* block) { SectionDataAllocator().Free(block); }

PCDX11LightResource* NewPCDX11LightResource(const void* record, uint32_t size) {
  return new PCDX11LightResource(record, size);
}

}  // namespace zyn
