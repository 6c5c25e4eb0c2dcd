// The draw submission and resource creation of the Direct3D 11 render device. Until its
// drawing is built, scenes are not opened and draws are dropped; objects it cannot make yet
// are answered null, as the common device's callers expect of a full frame arena or a
// failed creation.
#include "engine/render/dx11/PCDX11RenderDevice.h"

#include "engine/core/memory/MemorySystem.h"
#include "engine/render/dx11/PCDX11DeviceManager.h"

namespace zyn {

IRenderScene* PCDX11RenderDevice::BeginScene(const SceneViewDesc*, IRenderSurface*, IRenderSurface*, uintptr_t,
                                             uintptr_t, uint32_t) {
  return nullptr;
}
bool PCDX11RenderDevice::EndScene() { return true; }
IRenderSurface* PCDX11RenderDevice::GetSubFrameColorTarget(bool) const { return nullptr; }
IRenderSurface* PCDX11RenderDevice::GetSubFrameDepthTarget(bool) const { return nullptr; }
void PCDX11RenderDevice::AddClear(uint32_t, uint32_t, float, const Vector4&, float, uint32_t) {}
void PCDX11RenderDevice::AddSetRenderTarget(IRenderSurface*, IRenderSurface*, uintptr_t, uint32_t, float) {}
void PCDX11RenderDevice::AddSetRenderTargets(IRenderSurface*, int32_t, int32_t, int32_t, int32_t, IRenderSurface*,
                                             uintptr_t, uint32_t, float) {}
void PCDX11RenderDevice::DrawScreenQuad(const Matrix*, RenderTexture*, const void*, uint32_t, uint32_t, float) {}
void PCDX11RenderDevice::DrawIndexed(DrawParams*, uint32_t, uint32_t, float) {}
void PCDX11RenderDevice::DrawVertices(DrawParams*, const void*, const VertexDecl*, uint32_t, const uint16_t*, uint32_t,
                                      float) {}
void PCDX11RenderDevice::DrawScreenQuadBuffers(const Matrix*, RenderTexture*, RenderResource*, uint32_t,
                                               RenderResource*, uint32_t, uint32_t, float) {}
void PCDX11RenderDevice::DrawWithMatrixA(const Matrix*, Material*, const void*, uint32_t, uint32_t, float,
                                         const MaterialParamBlock*, uint32_t) {}
void PCDX11RenderDevice::DrawWithMatrixB(const Matrix*, Material*, const void*, uint32_t, uint32_t, float,
                                         const MaterialParamBlock*, uint32_t) {}
void PCDX11RenderDevice::DrawLines(const Matrix*, const void*, uint32_t, uint32_t, float) {}
void PCDX11RenderDevice::SetAmbientSH(const Vector4*) {}
Material* PCDX11RenderDevice::CreateMaterial() { return nullptr; }
RenderResource* PCDX11RenderDevice::CreateTexture() { return nullptr; }
RenderResource* PCDX11RenderDevice::CreateProceduralTexture(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) {
  return nullptr;
}
ShaderLibrary* PCDX11RenderDevice::CreateShaderLib(uint32_t) { return nullptr; }
RenderResource* PCDX11RenderDevice::CreateRenderModel(const void*) { return nullptr; }
RenderModelInstance* PCDX11RenderDevice::CreateRenderModelInstance(RenderResource*) { return nullptr; }
IRenderTerrain* PCDX11RenderDevice::CreateRenderTerrain(const void*) { return nullptr; }
IRenderTerrainInstance* PCDX11RenderDevice::CreateRenderTerrainInstance(IRenderTerrain*) { return nullptr; }
RenderResource* PCDX11RenderDevice::CreateRenderImage(const void*) { return nullptr; }
RenderResource* PCDX11RenderDevice::CreateWaterSurface(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) {
  return nullptr;
}
LightResource* PCDX11RenderDevice::CreateLightResource(const void*) { return nullptr; }
IRenderLight* PCDX11RenderDevice::CreateRenderLight(const void*) { return nullptr; }
RenderResource* PCDX11RenderDevice::CreateMatrixState() { return nullptr; }
RenderResource* PCDX11RenderDevice::CreateVertexBuffer(uint32_t, uint32_t, uint32_t) { return nullptr; }
RenderResource* PCDX11RenderDevice::CreateIndexBuffer(uint32_t, uint32_t) { return nullptr; }
IRenderSurface* PCDX11RenderDevice::CreateRenderTarget(uint32_t, uint32_t, uint32_t, uint32_t) { return nullptr; }
IRenderSurface* PCDX11RenderDevice::CreateDepthBuffer(uint32_t, uint32_t, uint32_t, uint32_t) { return nullptr; }
void* PCDX11RenderDevice::GetPlatformDevice() { return GetManager()->GetDevice(); }
RenderResource* PCDX11RenderDevice::CreateRenderResource(uint32_t, uint32_t) { return nullptr; }
void* PCDX11RenderDevice::AllocMaterialData(uint32_t size) { return GameHeap().Alloc(size, kMemMisc); }
void PCDX11RenderDevice::FreeMaterialData(void* data) { GameHeap().Free(data); }

}  // namespace zyn
