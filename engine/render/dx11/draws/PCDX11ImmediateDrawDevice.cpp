/*
 * Forwards immediate meshes to the render device's screen-quad draw and looks textures up in the
 * resolve sections, while both matrices are identities. The device pointer is borrowed, so it must
 * be valid whenever a mesh is drawn.
 */
#include "engine/render/dx11/draws/PCDX11ImmediateDrawDevice.h"

#include "engine/render/dx11/PCDX11RenderDevice.h"
#include "engine/render/resources/RenderResource.h"
#include "engine/render/resources/RenderTexture.h"
#include "engine/resource/ResolveSection.h"

namespace zyn {

namespace {

constexpr uint32_t kTextureSectionTypes[] = {12, 5};

Matrix Identity() {
  Matrix identity;
  identity.SetIdentity();
  return identity;
}

}  // namespace

Matrix PCDX11ImmediateDrawDevice::ScreenMatrix() const { return Identity(); }
Matrix PCDX11ImmediateDrawDevice::CameraMatrix() const { return Identity(); }

void PCDX11ImmediateDrawDevice::DrawImmediateMesh(const Matrix& matrix, RenderTexture* texture, const void* data,
                                                  uint32_t count, uint32_t flags, float extra) {
  device_->DrawScreenQuad(&matrix, texture, data, count, flags, extra);
}

RenderTexture* PCDX11ImmediateDrawDevice::GetTexture(uint32_t id) {
  // The order matters: an id that names a texture in both sections yields the one from type 12.
  for (uint32_t type : kTextureSectionTypes) {
    ResolveSection* section = GetResolveSection(type);
    if (section == nullptr) continue;
    const ResolveHandle handle = section->Find(id);
    if (handle == kNoResolveHandle) continue;
    auto* resource = static_cast<RenderResource*>(section->GetData(handle));
    // An entry that is null or not a texture fails the cast, and the search goes on to the next
    // section.
    if (auto* texture = dynamic_cast<RenderTexture*>(resource)) return texture;
  }
  return nullptr;
}

}  // namespace zyn
