/*
 * Supplies the empty default hooks and the choice between deferred and immediate destruction.
 */
#include "engine/render/resources/RenderResource.h"

#include "engine/render/device/CommonRenderDevice.h"

namespace zyn {

void RenderResource::Fill(const uint8_t*, uint32_t, uint32_t) {}
void* RenderResource::GetData() { return nullptr; }
void RenderResource::Construct() {}
void RenderResource::OnRemove() {}

void RenderExternalResource::QueueRelease() {
  if (g_renderDevice != nullptr) {
    g_renderDevice->QueueRelease(this);
  } else {
    // The virtual destructor reaches the derived object; nothing may touch it afterwards.
    delete this;
  }
}

}  // namespace zyn
