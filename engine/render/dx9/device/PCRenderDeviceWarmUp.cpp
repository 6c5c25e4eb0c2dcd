// The Direct3D 9 device's shader warm-up: with PrecreateShaders set, the pixel shaders the
// device holds from its built-in section are asked to be drawn once, and the frame routine
// draws the newest request before each scene, out of sight (degenerate triangles, depth test
// equal without writes), so the driver has built their variants before a real draw needs
// them.
#include <cstdint>

#include "engine/render/dx9/PCDeviceManager.h"
#include "engine/render/dx9/PCShaderLib.h"
#include "engine/render/dx9/PCShaderTable.h"
#include "engine/render/dx9/PCStateManager.h"
#include "engine/render/dx9/PCStreamDecl.h"
#include "engine/render/dx9/PCTexture.h"
#include "engine/render/dx9/device/PCRenderDevice.h"
#include "engine/render/dx9/drawables/PCPrimitiveDraws.h"
#include "engine/render/dx9/materials/PCDeviceMaterials.h"
#include "engine/render/dx9/materials/PCMaterialPassContext.h"
#include "platform/d3d/RecordingDevice9.h"
#include "platform/d3d/States9.h"

namespace zyn {

namespace {

namespace d3d = platform::d3d;

constexpr uint32_t kWarmUpBlendWord = 0x07010010u;
constexpr uint32_t kWarmUpAlphaReference = 1;
constexpr uint32_t kWarmUpColourWrites = 15;
constexpr uint32_t kWarmUpAddressing = 0;
constexpr uint32_t kWarmUpTriangles = 1;

/// One warm-up triangle: three four-float positions at one point, so no pixel is touched.
struct WarmUpVertex {
  float x, y, z, w;
};
constexpr WarmUpVertex kWarmUpTriangle[3] = {{0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}};
static_assert(sizeof(WarmUpVertex) == 16);

/// Each shader of a pixel table asked for with the light masks given.
void RequestTable(PCShaderWarmUp& warmUp, const PCShaderTable* table, const PCWarmUpLightMasks& masks) {
  if (table == nullptr || !table->IsPixel()) return;
  for (uint32_t entry = 0; entry < table->GetCount(); ++entry) {
    warmUp.Request(static_cast<PCPixelShader*>(table->GetShader(entry)), 0, masks);
  }
}

}  // namespace

bool PCRenderDevice::IsShaderWarmUpOn() const {
  const RenderDeviceSettings* settings = GetManager()->GetSettings();
  return settings != nullptr && settings->precreateShaders;
}

void PCRenderDevice::RequestBuiltInWarmUps() {
  if (!IsShaderWarmUpOn()) return;
  // The device's own shaders copy, fill and resolve: they are never drawn with lights.
  for (const std::unique_ptr<PCShaderTable>& table : shaderTables_) {
    RequestTable(shaderWarmUp_, table.get(), PCShaderWarmUp::NoLightsMask());
  }
  for (uint32_t role = 0; role < static_cast<uint32_t>(PCBuiltInLibraryRole::Count); ++role) {
    const PCShaderLib* library = materials_->GetLibrary(static_cast<PCBuiltInLibraryRole>(role));
    RequestTable(shaderWarmUp_, library != nullptr ? library->GetTable() : nullptr, PCShaderWarmUp::AllLightMasks());
  }
}

bool PCRenderDevice::ServeShaderWarmUp() {
  PCDeviceManager* manager = GetManager();
  PCStateManager* states = manager->GetStateManager();
  d3d::Device9* device = manager->GetDevice();
  PCVertexShader* vertexShader = materials_->GetContext().shaders.errorVertex[kDrawRigidVariant];
  PCTexture* flat = GetBuiltInTexture(PCBuiltInTexture::White);
  PCTexture* cube = GetBuiltInTexture(PCBuiltInTexture::WhiteCube);
  if (!IsShaderWarmUpOn() || !shaderWarmUp_.HasPending() || states == nullptr || device == nullptr ||
      warmUpDeclaration_ == nullptr || vertexShader == nullptr || flat == nullptr || cube == nullptr) {
    return false;
  }
  states->SetDepthState(d3d::kCompare9Equal, 0);
  states->SetBlendState(kWarmUpBlendWord, kWarmUpAlphaReference, 0);
  warmUpDeclaration_->Apply();
  states->SetVertexShader(vertexShader);
  const PCWarmUpRequest request = shaderWarmUp_.PopNewest();
  for (uint32_t sampler = 0; sampler < kWarmUpSamplers; ++sampler) {
    PCTexture* texture = (request.cubeSamplers & (1u << sampler)) != 0 ? cube : flat;
    states->SetTexture(sampler, texture->GetBinding(), kFilterBest, 0.0f);
    states->SetAddressMode(sampler, kWarmUpAddressing);
  }
  states->SetColourWriteMask(kWarmUpColourWrites);
  for (uint32_t mask = 0; mask < kWarmUpLightMaskValues; ++mask) {
    if (!request.lightMasks.test(mask)) continue;
    states->SetPixelShader(request.shader);
    states->SetPixelShaderBoolConstants(mask);
    device->DrawPrimitiveUP(d3d::kPrimitive9TriangleList, kWarmUpTriangles, kWarmUpTriangle, sizeof(WarmUpVertex));
  }
  // The scene's light sets start from no lights, and its materials bind their own stages.
  states->SetPixelShaderBoolConstants(0);
  ResetMaterialStateCache();
  return true;
}

}  // namespace zyn
