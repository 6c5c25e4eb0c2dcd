// The draw submission and resource creation of the Direct3D 11 render device. Clears and
// target changes are queued as drawables (scenes are opened by
// scene/PCDX11RenderDeviceScenes.cpp). Vertex, indexed and screen-quad draws are queued by
// draws/PCDX11RenderDeviceSubmission.cpp. Objects it cannot make yet are answered null, as
// the common device's callers expect of a full frame arena or a failed creation.
#include "engine/render/dx11/PCDX11RenderDevice.h"

#include <cstring>
#include <new>

#include "engine/core/Ptr32.h"
#include "engine/render/dx11/PCDX11DeviceManager.h"
#include "engine/render/dx11/PCDX11Formats.h"
#include "engine/render/dx11/PCDX11ShaderLib.h"
#include "engine/render/dx11/lights/PCDX11LightResource.h"
#include "engine/render/dx11/lights/PCDX11RenderLight.h"
#include "engine/render/dx11/materials/PCDX11BuiltInMaterials.h"
#include "engine/render/dx11/draws/PCDX11TargetDrawables.h"
#include "engine/render/dx11/models/PCDX11MatrixState.h"
#include "engine/render/dx11/models/PCDX11RenderModel.h"
#include "engine/render/dx11/models/PCDX11RenderModelInstance.h"
#include "engine/render/dx11/streams/PCDX11RenderBuffers.h"
#include "engine/render/dx11/terrain/PCDX11RenderTerrain.h"
#include "engine/render/dx11/textures/PCDX11DepthBuffer.h"
#include "engine/render/dx11/textures/PCDX11ProceduralTexture.h"
#include "engine/render/dx11/textures/PCDX11RenderImage.h"
#include "engine/render/dx11/textures/PCDX11RenderTargets.h"
#include "engine/render/dx11/textures/PCDX11Texture.h"
#include "engine/render/dx11/water/PCDX11WaterSurface.h"
#include "engine/render/params/RenderColor.h"
#include "engine/render/terrain/CommonRenderTerrainInstance.h"

namespace zyn {

namespace {

// Already a device format, so it is used as it stands where a caller's own format would go through
// ConvertTextureFormat.
constexpr uint32_t kProceduralDefaultFormat = 87;  // B8G8R8A8_UNORM
constexpr uint32_t kRenderTargetDefaultFormat = 28;  // R8G8B8A8_UNORM
constexpr uint32_t kBufferDynamic = 0x1;
constexpr uint32_t kBufferInFrame = 0x2;
constexpr uint32_t kSurfaceInFrame = 0x10;
// Tells CreateDepthBuffer that a nonzero format is already the device's and must not be converted.
constexpr uint32_t kSurfaceFormatIsDevices = 0x40;
// Cleared from the flags of a target built in frame memory: 0x14 reaches the constructor as 0x10.
constexpr uint32_t kRenderTargetNotInFrame = 0x4;
constexpr uint32_t kFrameObjectTag = 0;

/// Constructs a T in this frame's memory; null when the frame arena is full.
template <typename T, typename... Args>
T* NewInFrame(PCDX11RenderDevice* device, Args&&... args) {
  // The null test has to come before the placement new, which would otherwise construct at address
  // zero. Callers receive that null and must test it before touching the object.
  void* memory = device->AllocFrame(sizeof(T), kFrameObjectTag);
  return memory != nullptr ? new (memory) T(static_cast<Args&&>(args)...) : nullptr;
}

}  // namespace

void PCDX11RenderDevice::AddClear(uint32_t clearFlags, uint32_t passMask, float sortValue, const Vector4& color,
                                  float depth, uint32_t stencil) {
  // An empty pass mask selects no pass, so the call returns before any frame memory is spent.
  if (passMask == 0) return;
  // The flags are translated and the four colour components packed into one word here, at queue
  // time, so the drawable carries plain values and not a reference to the caller's vector.
  auto* clear = NewInFrame<PCDX11ClearDrawable>(this, this, ClearMaskFromFlags(clearFlags),
                                                PackColorARGB(color.x, color.y, color.z, color.w), depth, stencil);
  // The sort value is not a constructor argument; it is written before AddDrawable so that the
  // drawable is queued with its key in place.
  if (clear != nullptr) clear->sortValue = sortValue;
  AddDrawable(clear, passMask);
}
void PCDX11RenderDevice::AddSetRenderTarget(IRenderSurface* target, IRenderSurface* depthBuffer, uintptr_t,
                                            uint32_t passMask, float sortValue) {
  if (passMask == 0) return;
  // The unnamed uintptr_t argument is ignored. This form gives the drawable no rectangle, while
  // AddSetRenderTargets builds the same type through the constructor that takes x, y, width and
  // height.
  auto* setTarget = NewInFrame<PCDX11SetRTDrawable>(this, this, target, depthBuffer);
  if (setTarget != nullptr) setTarget->sortValue = sortValue;
  AddDrawable(setTarget, passMask);
}
void PCDX11RenderDevice::AddSetRenderTargets(IRenderSurface* target, int32_t x, int32_t y, int32_t width,
                                             int32_t height, IRenderSurface* depthBuffer, uintptr_t,
                                             uint32_t passMask, float sortValue) {
  if (passMask == 0) return;
  auto* setTarget = NewInFrame<PCDX11SetRTDrawable>(this, this, target, x, y, width, height, depthBuffer);
  if (setTarget != nullptr) setTarget->sortValue = sortValue;
  AddDrawable(setTarget, passMask);
}
void PCDX11RenderDevice::DrawLines(const Matrix* matrix, const void* points, uint32_t lineCount, uint32_t flags,
                                   float sortValue) {
  // Lines asked for outside a frame, or without points, are dropped silently. The points are
  // untyped in the interface and must be an array of LinePoint, since the cast below cannot check
  // it.
  if (!IsInFrame() || points == nullptr) return;
  lineBatch_.AddLines(matrix, static_cast<const LinePoint*>(points), lineCount, flags, sortValue);
}
void PCDX11RenderDevice::DrawBatch(const Matrix& matrix, const BatchVertex* vertices, uint32_t primitives,
                                   uint32_t flags, float sortValue) {
  // A batch is a screen quad draw with a matrix and a null second argument; nothing is checked
  // here before forwarding.
  DrawScreenQuad(&matrix, nullptr, vertices, primitives, flags, sortValue);
}
void PCDX11RenderDevice::SetAmbientSH(const Vector4*) {}
Material* PCDX11RenderDevice::CreateMaterial() {
  // The built-in set is made with the device's resources, possibly after the device itself.
  const PCDX11BuiltInMaterials* builtIn = CurrentPCDX11BuiltInMaterials();
  // The host is a member refreshed by each call, so a material created after the built-in set
  // exists gets that set's host, while an earlier one starts from an empty host. The assignment
  // replaces the whole struct, so the manager and tessellation fields must be filled in after it
  // or they would be lost.
  materialHost_ = builtIn != nullptr ? builtIn->GetHost() : PCDX11MaterialHost{};
  materialHost_.manager = GetManager();
  materialHost_.tessellation = GetManager()->GetSettings()->tessellation;
  // The material is given the address of the device's member, not a host of its own, so the member
  // has to be complete before this line.
  return new (std::nothrow) PCDX11Material(&materialHost_);
}
RenderResource* PCDX11RenderDevice::CreateTexture() { return new (std::nothrow) PCDX11Texture(this); }
RenderResource* PCDX11RenderDevice::CreateProceduralTexture(uint32_t width, uint32_t height, uint32_t levels,
                                                            uint32_t format, uint32_t flags) {
  // Format 0 means the default, 87, and skips conversion; another value is treated as an engine
  // format and converted.
  const uint32_t deviceFormat = format == 0 ? kProceduralDefaultFormat : ConvertTextureFormat(format);
  return new (std::nothrow) PCDX11ProceduralTexture(width, height, levels, deviceFormat, flags, nullptr, this);
}
ShaderLibrary* PCDX11RenderDevice::CreateShaderLib(uint32_t size) {
  return new (std::nothrow) PCDX11ShaderLib(size, GetManager()->GetShaderManager(), GetManager()->GetSettings()->tessellation);
}
// Answers null whatever the data; models are made by CreateRenderResource with
// kRenderResourceModel.
RenderResource* PCDX11RenderDevice::CreateRenderModel(const void*) { return nullptr; }
RenderModelInstance* PCDX11RenderDevice::CreateRenderModelInstance(RenderResource* model) {
  // The cast yields null both for a null model and for a resource of another type, so the one test
  // below covers both.
  auto* renderModel = dynamic_cast<PCDX11RenderModel*>(model);
  if (renderModel == nullptr) return nullptr;
  auto* instance = new (std::nothrow) PCDX11RenderModelInstance(renderModel, this);
  // The world's placements draw through their materials' passes; only a caller that clears
  // the flag gets the simple drawing with the device's default shaders in pass 1.
  if (instance != nullptr) instance->SetPipelineFlag(true);
  return instance;
}
// Answers null whatever the data; terrains are made by CreateRenderResource with
// kRenderResourceTerrain.
IRenderTerrain* PCDX11RenderDevice::CreateRenderTerrain(const void*) { return nullptr; }
IRenderTerrainInstance* PCDX11RenderDevice::CreateRenderTerrainInstance(IRenderTerrain* terrain) {
  // Tree terrains build their own instances and must be handled first, because the next line turns
  // away every kind but the common one. A null terrain falls through to that line and is answered
  // null.
  if (terrain != nullptr && terrain->GetKind() == kTerrainKindTree) return terrain->CreateTreeInstance(this);
  if (terrain == nullptr || terrain->GetKind() != kTerrainKindCommon) return nullptr;
  // The static_cast does no checking of its own; it relies on the kind test above having let only
  // common terrains through.
  return new (std::nothrow) CommonRenderTerrainInstance(static_cast<CommonRenderTerrain*>(terrain), this);
}
RenderResource* PCDX11RenderDevice::CreateRenderImage(const void*) { return new (std::nothrow) PCDX11RenderImage(this); }
RenderResource* PCDX11RenderDevice::CreateWaterSurface(uint32_t size, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  // Despite its name, size is a 32-bit word that refers to two floats, which become the first two
  // constructor arguments.
  const float* sizes = Ptr32<const float>::FromWord(size).Get();
  if (sizes == nullptr) return nullptr;
  const uint32_t words[] = {a, b, c, d};
  float values[4];
  // The four words carry float bit patterns, so they are copied bytewise and not converted:
  // 0x3F800000 becomes 1.0f, where a numeric cast would give 1065353216.0f.
  std::memcpy(values, words, sizeof values);
  return new (std::nothrow) PCDX11WaterSurface(sizes[0], sizes[1], values, this);
}
LightResource* PCDX11RenderDevice::CreateLightResource(const void* data, uint32_t size) {
  return NewPCDX11LightResource(data, size);
}
IRenderLight* PCDX11RenderDevice::CreateRenderLight(const void* lightData) {
  // The light data is the scene's light resource.
  return new (std::nothrow) PCDX11RenderLight(static_cast<LightResource*>(const_cast<void*>(lightData)));
}
RenderResource* PCDX11RenderDevice::CreateMatrixState() {
  return new (std::nothrow) PCDX11MatrixState(this, nullptr, PCDX11MatrixArena::Building);
}
RenderResource* PCDX11RenderDevice::CreateVertexBuffer(uint32_t count, uint32_t stride, uint32_t flags) {
  // Frame buffers count as dynamic even without the dynamic bit: flags 0x2 give a dynamic frame
  // buffer, 0x1 a dynamic heap buffer and 0 a static heap buffer.
  const bool dynamic = (flags & (kBufferDynamic | kBufferInFrame)) != 0;
  // The constructors take stride before count, the reverse of this method's parameters. Both are
  // uint32_t, so a swap would compile unnoticed.
  if ((flags & kBufferInFrame) != 0) return NewInFrame<PCDX11RenderVertexBuffer>(this, this, stride, count, dynamic);
  return new (std::nothrow) PCDX11ExternalVertexBuffer(this, stride, count, dynamic);
}
RenderResource* PCDX11RenderDevice::CreateIndexBuffer(uint32_t count, uint32_t flags) {
  const bool dynamic = (flags & (kBufferDynamic | kBufferInFrame)) != 0;
  // Placement and the dynamic rule match CreateVertexBuffer, but no element size is passed.
  if ((flags & kBufferInFrame) != 0) return NewInFrame<PCDX11RenderIndexBuffer>(this, this, count, dynamic);
  return new (std::nothrow) PCDX11ExternalIndexBuffer(this, count, dynamic);
}
IRenderSurface* PCDX11RenderDevice::CreateRenderTarget(uint32_t width, uint32_t height, uint32_t flags,
                                                       uint32_t format) {
  // Unlike in CreateDepthBuffer, a nonzero format is not converted, so callers must pass a device
  // format.
  const uint32_t deviceFormat = format == 0 ? kRenderTargetDefaultFormat : format;
  if ((flags & kSurfaceInFrame) != 0) {
    return NewInFrame<PCDX11DefaultRenderTarget>(this, width, height, flags & ~kRenderTargetNotInFrame, deviceFormat,
                                                 this, nullptr);
  }
  return new (std::nothrow) PCDX11HeapRenderTarget(width, height, flags, deviceFormat, this, nullptr);
}
IRenderSurface* PCDX11RenderDevice::CreateDepthBuffer(uint32_t width, uint32_t height, uint32_t flags,
                                                      uint32_t format) {
  uint32_t deviceFormat = format;
  // Format 0 takes the current adapter's depth format, or typeless R24G8 when there is no adapter,
  // and kSurfaceFormatIsDevices then has no effect. A nonzero format is converted unless that flag
  // is set.
  if (format == 0) {
    const AdapterInfo* adapter = GetManager()->GetCurrentAdapter();
    deviceFormat = adapter != nullptr ? adapter->depthFormat : platform::d3d::kFormatR24G8Typeless;
  } else if ((flags & kSurfaceFormatIsDevices) == 0) {
    deviceFormat = ConvertTextureFormat(format);
  }
  // The flags go on unchanged here, while CreateRenderTarget clears a bit for its frame targets.
  if ((flags & kSurfaceInFrame) != 0) return NewInFrame<PCDX11DepthBuffer>(this, width, height, flags, deviceFormat, this);
  return new (std::nothrow) PCDX11HeapDepthBuffer(width, height, flags, deviceFormat, this);
}
void* PCDX11RenderDevice::GetPlatformDevice() { return GetManager()->GetDevice(); }
RenderResource* PCDX11RenderDevice::CreateRenderResource(uint32_t subType, uint32_t size) {
  // The size is handed to the new object's constructor; a subtype other than these two is answered
  // null.
  if (subType == kRenderResourceModel) return new (std::nothrow) PCDX11RenderModel(this, size);
  if (subType == kRenderResourceTerrain) return new (std::nothrow) PCDX11RenderTerrain(this, size);
  return nullptr;
}
void* PCDX11RenderDevice::AllocMaterialData(uint32_t size) { return AllocPCDX11MaterialData(size); }
void PCDX11RenderDevice::FreeMaterialData(void* data) { FreePCDX11MaterialData(data); }

}  // namespace zyn
