// The resource creation of the Direct3D 9 render device. Each object comes from the game heap
// (frame-owned ones from the current frame's memory) and is null when that fails.
#include <cstring>
#include <new>

#include "engine/core/Ptr32.h"
#include "engine/core/memory/MemorySystem.h"
#include "engine/render/device/ArenaBytes.h"
#include "engine/render/dx9/PCDeviceBaseTexture.h"
#include "engine/render/dx9/PCDeviceManager.h"
#include "engine/render/dx9/PCStreamDecl.h"
#include "engine/render/dx9/PCTexture.h"
#include "engine/render/dx9/buffers/PCRenderBuffers.h"
#include "engine/render/dx9/device/PCMatrixState.h"
#include "engine/render/dx9/device/PCRenderDevice.h"
#include "engine/render/dx9/drawables/PCRenderImage.h"
#include "engine/render/dx9/models/PCRenderModel.h"
#include "engine/render/dx9/models/PCRenderModelInstance.h"
#include "engine/render/dx9/lights/PCRenderLight.h"
#include "engine/render/dx9/targets/PCDepthBuffers.h"
#include "engine/render/dx9/terrain/PCRenderTerrain.h"
#include "engine/render/dx9/textures/PCProceduralTexture.h"
#include "engine/render/terrain/RenderTerrain.h"
#include "engine/render/dx9/water/PCWaterSurface.h"
#include "engine/render/lights/CommonLightResource.h"
#include "platform/d3d/Formats9.h"
#include "engine/render/dx9/targets/PCRenderTargets.h"
#include "engine/render/resources/RenderResources.h"
#include "engine/render/terrain/CommonRenderTerrainInstance.h"

namespace zyn {

namespace {
// Buffer flags: dynamic, and made in the current frame's memory (dynamic too).
constexpr uint32_t kBufferDynamic = 1u << 0;
constexpr uint32_t kBufferInFrame = 1u << 1;
// Procedural textures are filtered bilinearly.
constexpr uint32_t kProceduralFilterLevel = kFilterBilinear;
// The texture class of the views targets give shaders (a class that keeps its address bits
// is the only one the views distinguish).
constexpr uint32_t kTargetWrapperClass = 0;

/// Constructs a T in the current frame's memory; null when it is full.
template <typename T, typename... Args>
T* NewInFrame(PCRenderDevice* device, Args&&... args) {
  // TakeArenaBytes is given a size and no alignment, so the check is made at compile time: a type
  // stricter than kArenaStep does not build.
  static_assert(alignof(T) <= kArenaStep);
  void* memory = TakeArenaBytes(*device->GetCurrentFrameArena(), sizeof(T));
  // The object is constructed in place in arena memory, so it must not be passed to delete. The
  // cast forwards each argument as std::forward would.
  return memory != nullptr ? new (memory) T(static_cast<Args&&>(args)...) : nullptr;
}
}  // namespace

// The counter rises only when the allocation succeeds. CreateRenderImage adds to the same counter,
// so it holds textures and images together.
RenderResource* PCRenderDevice::CreateTexture() {
  auto* texture = new (std::nothrow) PCTexture(GetManager());
  if (texture != nullptr) ++counts_.textures;
  return texture;
}

// Tree terrain is asked first because it builds its own kind of instance. Any other terrain must
// be a PCRenderTerrain made by this very device. A null terrain skips the first test, leaves the
// cast null and so gives null.
IRenderTerrainInstance* PCRenderDevice::CreateRenderTerrainInstance(IRenderTerrain* terrain) {
  if (terrain != nullptr && terrain->GetKind() == kTerrainKindTree) return terrain->CreateTreeInstance(this);
  auto* own = dynamic_cast<PCRenderTerrain*>(terrain);
  if (own == nullptr || own->GetDevice() != this) return nullptr;
  return new (std::nothrow) CommonRenderTerrainInstance(own, this);
}

// The argument is ignored: the image is built from the device alone.
RenderResource* PCRenderDevice::CreateRenderImage(const void*) {
  auto* image = new (std::nothrow) PCRenderImage(this);
  if (image != nullptr) ++counts_.textures;
  return image;
}

RenderResource* PCRenderDevice::CreateProceduralTexture(uint32_t width, uint32_t height, uint32_t levels,
                                                        uint32_t format, uint32_t) {
  // Format 0 asks for the default. It is replaced before the check below, so the check and the
  // texture see the same format.
  if (format == 0) format = platform::d3d::kFormat9A8R8G8B8;
  // A format the manager cannot use as a texture ends here with null, before anything is allocated
  // or counted.
  if (!GetManager()->IsFormatUsable(format, platform::d3d::kResourceType9Texture, 0)) return nullptr;
  auto* texture = new (std::nothrow) PCProceduralTexture(GetManager(), width, height, levels, format,
                                                         kProceduralFilterLevel);
  if (texture != nullptr) ++counts_.proceduralTextures;
  return texture;
}

RenderResource* PCRenderDevice::CreateWaterSurface(uint32_t size, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  // Despite its name, size is a 32-bit word holding the address of two floats, which must be
  // readable during this call; both are read below and passed on by value.
  const float* sizes = Ptr32<const float>::FromWord(size).Get();
  if (sizes == nullptr) return nullptr;
  const uint32_t words[] = {a, b, c, d};
  float values[4];
  // The four words carry the bits of floats, so they are copied and not converted: 0x3F800000
  // becomes 1.0f, where a numeric conversion would give 1065353216.0f.
  std::memcpy(values, words, sizeof values);
  return new (std::nothrow) PCWaterSurface(sizes[0], sizes[1], values, this);
}

LightResource* PCRenderDevice::CreateLightResource(const void* data, uint32_t size) {
  return NewCommonLightResource(data, size);
}

IRenderLight* PCRenderDevice::CreateRenderLight(const void* lightData) {
  // The cast from void is unchecked, so the pointer must have started as a LightResource pointer,
  // such as the one CreateLightResource returns. The light gets a plain pointer to the manager,
  // which the device goes on owning.
  return new (std::nothrow) PCRenderLight(static_cast<LightResource*>(const_cast<void*>(lightData)), lightManager_.get());
}

RenderResource* PCRenderDevice::CreateMatrixState() { return new (std::nothrow) PCMatrixState(this, nullptr, false); }

RenderResource* PCRenderDevice::CreateVertexBuffer(uint32_t count, uint32_t stride, uint32_t flags) {
  // Either bit makes the buffer dynamic: flags 1, 2 and 3 give true, flags 0 gives false.
  const bool dynamic = (flags & (kBufferDynamic | kBufferInFrame)) != 0;
  // Only the in-frame bit picks the memory, so flags 3 still builds in the frame's arena. The
  // first this names the device whose arena is used, the second goes to the constructor. The cast
  // gives both branches one pointer type.
  RenderResource* buffer = (flags & kBufferInFrame) != 0
                               ? static_cast<RenderResource*>(NewInFrame<PCRenderVertexBuffer>(this, this, count, stride, dynamic))
                               : new (std::nothrow) PCExternalVertexBuffer(this, count, stride, dynamic);
  if (buffer != nullptr) ++counts_.vertexBuffers;
  return buffer;
}

// Flags are read as in CreateVertexBuffer; there is just no stride to pass.
RenderResource* PCRenderDevice::CreateIndexBuffer(uint32_t count, uint32_t flags) {
  const bool dynamic = (flags & (kBufferDynamic | kBufferInFrame)) != 0;
  RenderResource* buffer = (flags & kBufferInFrame) != 0
                               ? static_cast<RenderResource*>(NewInFrame<PCRenderIndexBuffer>(this, this, count, dynamic))
                               : new (std::nothrow) PCExternalIndexBuffer(this, count, dynamic);
  if (buffer != nullptr) ++counts_.indexBuffers;
  return buffer;
}

IRenderSurface* PCRenderDevice::CreateRenderTarget(uint32_t width, uint32_t height, uint32_t flags, uint32_t format) {
  IRenderSurface* target = nullptr;
  if ((flags & kTargetFrameOwned) != 0) {
    // Frame memory does not outlast its frame, so the persistent flag is removed before the target
    // sees it. A heap target below receives its flags unchanged.
    target = NewInFrame<PCDefaultRenderTarget>(this, width, height, flags & ~kTargetPersistent, format, this,
                                               kTargetWrapperClass);
  } else {
    target = new (std::nothrow) PCHeapRenderTarget(width, height, flags, format, this, kTargetWrapperClass);
  }
  if (target != nullptr) ++counts_.renderTargets;
  return target;
}

IRenderSurface* PCRenderDevice::CreateDepthBuffer(uint32_t width, uint32_t height, uint32_t flags, uint32_t format) {
  IRenderSurface* depth = nullptr;
  if ((flags & kTargetFrameOwned) != 0) {
    // The persistent flag is dropped for the same reason as in CreateRenderTarget.
    depth = NewInFrame<PCDepthBuffer>(this, width, height, flags & ~kTargetPersistent, format, this);
  } else {
    depth = new (std::nothrow) PCHeapDepthBuffer(width, height, flags, format, this);
  }
  if (depth != nullptr) ++counts_.depthBuffers;
  return depth;
}

// Walks the manager's linked list on each call, so the cost grows with the number of resources.
// The result is what the list holds now, unlike counts_.textures, which the create methods here
// only raise.
uint32_t PCRenderDevice::CountDeviceTextures() const {
  uint32_t count = 0;
  for (const PCInternalResource* resource = GetManager()->GetFirstResource(); resource != nullptr;
       resource = resource->next) {
    // The list mixes resource kinds, so the runtime cast picks out those that derive from
    // PCDeviceBaseTexture.
    if (dynamic_cast<const PCDeviceBaseTexture*>(resource) != nullptr) ++count;
  }
  return count;
}

uint32_t PCRenderDevice::CountDeclarations() const {
  uint32_t count = 0;
  for (const PCStreamDecl* decl = streamDecls_->GetFirst(); decl != nullptr; decl = decl->GetNext()) ++count;
  return count;
}

void* PCRenderDevice::GetPlatformDevice() { return GetManager()->GetDevice(); }

RenderModelInstance* PCRenderDevice::CreateRenderModelInstance(RenderResource* model) {
  // The cast turns away both a null model and a resource of another type, and either gives a null
  // instance.
  auto* renderModel = dynamic_cast<PCRenderModel*>(model);
  if (renderModel == nullptr) return nullptr;
  return new (std::nothrow) PCRenderModelInstance(renderModel, this);
}

// Size reaches the terrain and the model only; a texture ignores it. A subtype not listed gives
// null, so a new resource type needs its own case here.
RenderResource* PCRenderDevice::CreateRenderResource(uint32_t subType, uint32_t size) {
  switch (subType) {
    case kRenderResourceTexture:
      return CreateTexture();
    case kRenderResourceTerrain:
      return new PCRenderTerrain(this, size);
    case kRenderResourceModel:
      return new (std::nothrow) PCRenderModel(this, size);
    default:
      return nullptr;
  }
}

// The block comes from the game heap and must go back through FreeMaterialData, not through delete
// or free.
void* PCRenderDevice::AllocMaterialData(uint32_t size) { return GameHeap().Alloc(size, kMemMisc); }

void PCRenderDevice::FreeMaterialData(void* data) { GameHeap().Free(data); }

}  // namespace zyn
