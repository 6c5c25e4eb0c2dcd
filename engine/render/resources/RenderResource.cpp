#include "engine/render/resources/RenderResource.h"

namespace zyn {

void RenderResource::Fill(const uint8_t*, uint32_t, uint32_t) {}
void* RenderResource::GetData() { return nullptr; }
void RenderResource::Construct() {}
void RenderResource::OnRemove() {}

}  // namespace zyn
