// The Direct3D 9 render device's materials: the factory, the fallback shaders and the state
// cache the common front resets when it changes state behind the materials.
#include "engine/render/dx9/device/PCRenderDevice.h"
#include "engine/render/dx9/materials/PCDeviceMaterials.h"

namespace zyn {

Material* PCRenderDevice::CreateMaterial() { return materials_->CreateMaterial(); }

void PCRenderDevice::UseErrorShader(uint32_t variant, const Vector4& colour) {
  UseMaterialErrorShader(materials_->GetContext(), variant, colour);
}

void PCRenderDevice::ResetMaterialStateCache() { materials_->ResetCache(); }

}  // namespace zyn
