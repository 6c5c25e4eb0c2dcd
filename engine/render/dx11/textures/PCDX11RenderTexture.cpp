/*
 * Gives a render texture its memory on demand. The getters for the resource and its views call
 * Realize, which works out the size, borrows a buffer from the device's render buffer heap and
 * makes the texture and views that the buffer lacks. New objects are written back to the buffer,
 * so they stay with it when Discard returns it. A wrapped texture has no buffer, and its views are
 * released here instead. Pointers from the getters should not be kept across Discard or Wrap.
 */
#include "engine/render/dx11/textures/PCDX11RenderTexture.h"

#include "engine/render/dx11/PCDX11DeviceManager.h"
#include "engine/render/dx11/PCDX11Formats.h"
#include "engine/render/dx11/PCDX11RenderDevice.h"
#include "engine/render/resources/IRenderSurface.h"
#include "platform/d3d/D3DSystem.h"

namespace zyn {
namespace {

constexpr uint32_t kRelativeSizeWhole = 100;  // percent
constexpr uint32_t kDepthNoStencilFormat = 44;  // R24G8_TYPELESS: no unordered access
constexpr uint32_t kColorBinding = platform::d3d::kBindRenderTarget | platform::d3d::kBindShaderResource;
constexpr uint32_t kDepthBinding = platform::d3d::kBindDepthStencil | platform::d3d::kBindShaderResource;

// Null stands for every failure: no device, no texture or a refused view. A target or shader view
// left null is tried again at the next Realize.
platform::d3d::View* MakeView(platform::d3d::Device* device, platform::d3d::ViewKind kind,
                              platform::d3d::Resource* texture, uint32_t format) {
  platform::d3d::View* view = nullptr;
  if (device == nullptr || texture == nullptr ||
      !platform::d3d::Succeeded(device->CreateView(kind, texture, format, &view))) {
    return nullptr;
  }
  return view;
}

}  // namespace

PCDX11RenderTexture::PCDX11RenderTexture(uint32_t width, uint32_t height, uint32_t flags, uint8_t kind,
                                         PCDX11RenderDevice* device)
    : device_(device), requestedWidth_(width), requestedHeight_(height), flags_(flags), kind_(kind) {
  // The sample settings are read once, at construction; a count of 0 becomes 1, the least a
  // texture can have.
  if ((flags & kRenderTextureMultisampled) != 0) {
    const RenderDeviceSettings& settings = *device->GetManager()->GetSettings();
    samples_ = settings.multisampleCount > 0 ? settings.multisampleCount : 1;
    quality_ = settings.multisampleQuality;
  }
  width_ = static_cast<int32_t>(width);
  height_ = static_cast<int32_t>(height);
  UpdateSize();
}

// Discard releases the views of a wrapped texture but not the texture, whose reference is dropped
// after it.
PCDX11RenderTexture::~PCDX11RenderTexture() {
  Discard();
  if (owned_) platform::d3d::SafeRelease(texture_);
}

// What was held before is let go first. Null ends the wrapping, and the next Realize borrows from
// the heap again.
void PCDX11RenderTexture::Wrap(platform::d3d::Resource* texture) {
  Discard();
  if (owned_) platform::d3d::SafeRelease(texture_);
  owned_ = texture != nullptr;
  texture_ = texture;
  if (texture_ == nullptr) return;
  // The texture holds a reference of its own, so the caller may release theirs.
  texture_->AddRef();
  const platform::d3d::TextureDescription& description = texture_->Texture();
  samples_ = description.sampleCount > 0 ? description.sampleCount : 1;
  width_ = static_cast<int32_t>(description.width);
  height_ = static_cast<int32_t>(description.height);
}

// A missing device counts as below 11_0.
bool PCDX11RenderTexture::IsLevel11() const {
  const platform::d3d::Device* device = device_->GetManager()->GetDevice();
  return device != nullptr && device->GetFeatureLevel() >= platform::d3d::kFeatureLevel11_0;
}

// For a relative texture the requested sizes are percentages of a base: the back buffer if the
// flag asks for it, else the scene colour target, else the window. Other textures keep the size
// they have.
void PCDX11RenderTexture::UpdateSize() {
  if ((flags_ & kRenderTextureRelative) == 0) return;
  int32_t baseWidth = 0;
  int32_t baseHeight = 0;
  const IRenderSurface* sceneTarget = device_->GetSceneColorTarget();
  if ((flags_ & kRenderTextureRelativeToOutput) != 0) {
    device_->GetBackBufferSize(&baseWidth, &baseHeight);
  } else if (sceneTarget != nullptr) {
    baseWidth = sceneTarget->GetWidth();
    baseHeight = sceneTarget->GetHeight();
  } else {
    device_->GetWindowSize(&baseWidth, &baseHeight);
  }
  // Multiplying before dividing keeps precision: 33 percent of 1366 is 45078 / 100 = 450, while
  // dividing first would give 13 * 33 = 429.
  width_ = static_cast<int32_t>(static_cast<uint32_t>(baseWidth) * requestedWidth_ / kRelativeSizeWhole);
  height_ = static_cast<int32_t>(static_cast<uint32_t>(baseHeight) * requestedHeight_ / kRelativeSizeWhole);
}

// Cheap to repeat: a buffer already held is kept, so a changed relative size reaches the memory
// only after Discard.
void PCDX11RenderTexture::Realize() {
  UpdateSize();
  if (!owned_ && buffer_ == nullptr) {
    const bool access = (flags_ & kRenderTextureUnorderedAccess) != 0;
    buffer_ = device_->GetRenderBufferHeap()->Acquire(static_cast<uint32_t>(width_), static_cast<uint32_t>(height_),
                                                      format_, samples_, kind_, access);
    texture_ = buffer_->texture;
    targetView_ = buffer_->targetView;
    shaderView_ = buffer_->shaderView;
    stencilView_ = buffer_->stencilView;
    // Below 11_0 the read-only view is the target view under a second name, which CreateViews and
    // Discard both have to allow for.
    readOnlyView_ = IsLevel11() ? buffer_->readOnlyView : buffer_->targetView;
    accessView_ = buffer_->accessView;
    if (texture_ == nullptr) CreateTexture();
  }
  if (texture_ != nullptr && (targetView_ == nullptr || shaderView_ == nullptr)) CreateViews();
  // Reported once until Discard clears registered_. Textures with kRenderTextureKeep, or without
  // an owner, are not reported.
  if ((flags_ & kRenderTextureKeep) == 0 && !registered_ && owner_ != nullptr) {
    device_->AddSurfaceUsed(owner_);
    registered_ = true;
  }
}

// On failure texture_ stays null, so Realize makes no views and GetResource returns null.
platform::d3d::Result PCDX11RenderTexture::CreateTexture() {
  platform::d3d::Device* device = device_->GetManager()->GetDevice();
  if (device == nullptr) return platform::d3d::kErrorInvalidCall;
  platform::d3d::TextureDescription description{};
  // Direct3D refuses a texture with a side of 0, so the least size is 1 by 1.
  description.width = static_cast<uint32_t>(width_ > 0 ? width_ : 1);
  description.height = static_cast<uint32_t>(height_ > 0 ? height_ : 1);
  description.mipLevels = 1;
  description.arraySize = 1;
  description.format = format_;
  description.sampleCount = samples_;
  description.usage = platform::d3d::kUsageDefault;
  if (kind_ == kRenderTextureColor) {
    const bool access = IsLevel11() && (flags_ & kRenderTextureUnorderedAccess) != 0;
    description.bindFlags = kColorBinding | (access ? platform::d3d::kBindUnorderedAccess : 0);
  } else if (kind_ == kRenderTextureDepth) {
    description.bindFlags = kDepthBinding;
  } else {
    description.bindFlags = platform::d3d::kBindShaderResource;
  }
  platform::d3d::Resource* made = nullptr;
  const platform::d3d::Result result = device->CreateTexture2D(description, nullptr, &made);
  if (!platform::d3d::Succeeded(result)) return result;
  texture_ = made;
  if (buffer_ != nullptr) buffer_->texture = made;
  return result;
}

// Fills in only the views that are still null. A typeless depth texture cannot be viewed in its
// own format, so each depth view gets a typed format from a lookup; other kinds use format_ as it
// is.
void PCDX11RenderTexture::CreateViews() {
  platform::d3d::Device* device = device_->GetManager()->GetDevice();
  using platform::d3d::ViewKind;
  if (kind_ == kRenderTextureDepth) {
    if (targetView_ == nullptr) {
      targetView_ = MakeView(device, ViewKind::DepthStencil, texture_, GetDepthViewFormat(format_));
    }
    if (IsLevel11()) {
      if (readOnlyView_ == nullptr) {
        readOnlyView_ = MakeView(device, ViewKind::DepthStencil, texture_, GetDepthViewFormat(format_));
      }
    } else {
      readOnlyView_ = targetView_;
    }
    if (shaderView_ == nullptr) {
      shaderView_ = MakeView(device, ViewKind::ShaderResource, texture_, GetDepthReadFormat(format_));
    }
    // A format whose stencil read format is 0 gets no stencil view, and its getter returns null.
    if (stencilView_ == nullptr && GetStencilReadFormat(format_) != 0) {
      stencilView_ = MakeView(device, ViewKind::ShaderResource, texture_, GetStencilReadFormat(format_));
    }
  } else {
    if (targetView_ == nullptr) targetView_ = MakeView(device, ViewKind::RenderTarget, texture_, format_);
    if (shaderView_ == nullptr) shaderView_ = MakeView(device, ViewKind::ShaderResource, texture_, format_);
  }
  if (buffer_ == nullptr) return;
  buffer_->targetView = targetView_;
  buffer_->shaderView = shaderView_;
  buffer_->stencilView = stencilView_;
  // An alias of the target view is left out, so that the buffer does not hold one view under two
  // names.
  if (readOnlyView_ != targetView_) buffer_->readOnlyView = readOnlyView_;
}

platform::d3d::Resource* PCDX11RenderTexture::GetResource() {
  Realize();
  return texture_;
}

platform::d3d::View* PCDX11RenderTexture::GetShaderResourceView() {
  Realize();
  return shaderView_;
}

platform::d3d::View* PCDX11RenderTexture::GetStencilShaderResourceView() {
  Realize();
  return stencilView_;
}

platform::d3d::View* PCDX11RenderTexture::GetTargetView() {
  Realize();
  return targetView_;
}

platform::d3d::View* PCDX11RenderTexture::GetReadOnlyDepthView() {
  Realize();
  return readOnlyView_;
}

platform::d3d::View* PCDX11RenderTexture::GetUnorderedAccessView() {
  Realize();
  // The view is made at the first request, not with the others. Without the flag, or for format
  // 44, whatever the buffer brought is returned, which may be null.
  if ((flags_ & kRenderTextureUnorderedAccess) == 0 || accessView_ != nullptr || format_ == kDepthNoStencilFormat) {
    return accessView_;
  }
  accessView_ = MakeView(device_->GetManager()->GetDevice(), platform::d3d::ViewKind::UnorderedAccess, texture_,
                         format_);
  if (buffer_ != nullptr) buffer_->accessView = accessView_;
  return accessView_;
}

void PCDX11RenderTexture::ClearViews() {
  targetView_ = nullptr;
  shaderView_ = nullptr;
  stencilView_ = nullptr;
  readOnlyView_ = nullptr;
  accessView_ = nullptr;
}

// Borrowed objects belong to the buffer, so it goes back whole and the pointers are only
// forgotten. Views of a wrapped texture were made here and are released one by one, while the
// texture itself stays wrapped and gets new views at the next Realize.
void PCDX11RenderTexture::Discard() {
  if (buffer_ != nullptr) {
    device_->GetRenderBufferHeap()->Release(buffer_);
    buffer_ = nullptr;
    texture_ = nullptr;
  } else if (owned_) {
    for (platform::d3d::View* view : {targetView_, shaderView_, stencilView_, accessView_}) {
      if (view != nullptr) view->Release();
    }
    // Skipped when it is the target view, which the loop has already released.
    if (readOnlyView_ != nullptr && readOnlyView_ != targetView_) readOnlyView_->Release();
  }
  // With the pointers cleared, a second Discard releases nothing.
  ClearViews();
  registered_ = false;
}

}  // namespace zyn
