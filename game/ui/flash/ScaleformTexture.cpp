/*
 * Shares engine textures between kit textures by reference count and keeps the kit textures on a
 * list. FindOrCreate hands out handles from a registry that holds one reference of its own to each
 * entry; a kit texture takes another through AttachHandle. The destructor gives up both the
 * registry's reference and the texture's own, then unlinks the texture. When a handle's count
 * reaches zero it releases its owner resource, if it has one, and deletes itself.
 */
#include "game/ui/flash/ScaleformTexture.h"

#include <vector>

#include "engine/render/resources/RenderResource.h"
#include "engine/render/resources/RenderTexture.h"
#include "engine/resource/ResolveSection.h"
#include "game/ui/flash/ScaleformRenderer.h"

namespace zyn {
namespace {

constexpr size_t kRegistryFirstRoom = 200;
constexpr uint32_t kRenderResourceSectionType = 12;

// The registry and the list live for the whole process (never destroyed, so no exit order).
std::vector<ScaleformTextureHandle*>& Registry() {
  static auto* registry = [] {
    auto* handles = new std::vector<ScaleformTextureHandle*>();
    handles->reserve(kRegistryFirstRoom);
    return handles;
  }();
  return *registry;
}

ScaleformTexture* g_textures = nullptr;

// Removes the entry of that texture; the registry's reference is the caller's to drop.
ScaleformTextureHandle* TakeEntry(RenderTexture* texture) {
  std::vector<ScaleformTextureHandle*>& registry = Registry();
  for (size_t i = 0; i < registry.size(); ++i) {
    if (registry[i]->GetTexture() != texture) continue;
    ScaleformTextureHandle* handle = registry[i];
    registry.erase(registry.begin() + static_cast<std::ptrdiff_t>(i));
    return handle;
  }
  return nullptr;
}

}  // namespace

ScaleformTextureHandle* ScaleformTextureHandle::FindOrCreate(RenderTexture* texture, RenderResource* owner) {
  // A linear search by engine texture. A handle found here keeps the owner it was made with;
  // `owner` is used only for a new one.
  for (ScaleformTextureHandle* handle : Registry()) {
    if (handle->texture_ != texture) continue;
    handle->AddRef();
    return handle;
  }
  // The count starts at 1, which is the registry's share, so a new handle is returned with a count
  // of 2.
  auto* handle = new ScaleformTextureHandle(texture, owner);
  Registry().push_back(handle);  // the registry's reference
  handle->AddRef();              // the caller's
  return handle;
}

void ScaleformTextureHandle::Forget(RenderTexture* texture) {
  // The entry is erased before the release, so if this was the last reference, Release finds
  // nothing left to remove.
  if (ScaleformTextureHandle* handle = TakeEntry(texture)) handle->Release();
}

uint32_t ScaleformTextureHandle::RegistrySize() { return static_cast<uint32_t>(Registry().size()); }

void ScaleformTextureHandle::Release() {
  if (--refCount_ != 0) return;
  std::vector<ScaleformTextureHandle*>& registry = Registry();
  // Walks backwards so that an erase does not shift entries still to be visited.
  for (size_t i = registry.size(); i-- > 0;)
    if (registry[i] == this) registry.erase(registry.begin() + static_cast<std::ptrdiff_t>(i));
  if (owner_ != nullptr) owner_->Release();
  delete this;
}

ScaleformTexture::ScaleformTexture(ScaleformRenderer* renderer, uint32_t imageWidth, uint32_t imageHeight)
    : renderer_(renderer), next_(g_textures), imageWidth_(imageWidth), imageHeight_(imageHeight) {
  // The initialiser list has already saved the old head in next_, so the head can be replaced
  // here.
  g_textures = this;
}

ScaleformTexture::~ScaleformTexture() {
  if (handle_ != nullptr) {
    // The texture's own reference keeps the handle alive through Forget. With no other holder the
    // count goes 2, 1, 0, and the second release deletes the handle.
    ScaleformTextureHandle::Forget(handle_->GetTexture());
    handle_->Release();
  }
  // `link` points at the pointer leading to each texture, so the head and a later entry are
  // unlinked the same way.
  for (ScaleformTexture** link = &g_textures; *link != nullptr; link = &(*link)->next_) {
    if (*link != this) continue;
    *link = next_;
    break;
  }
}

void ScaleformTexture::AttachHandle(ScaleformTextureHandle* handle) {
  // The new reference is taken before the old one is dropped, so attaching the handle already held
  // cannot delete it in between.
  if (handle != nullptr) handle->AddRef();
  if (handle_ != nullptr) handle_->Release();
  handle_ = handle;
}

RenderTexture* ScaleformTexture::GetEngineTexture() const { return handle_ != nullptr ? handle_->GetTexture() : nullptr; }

ScaleformTexture* ScaleformTexture::First() { return g_textures; }

flashkit::ImageInfo* ScaleformTexture::MakeImage(ScaleformRenderer* renderer, RenderTexture* texture, uint32_t width,
                                                 uint32_t height) {
  // With a null owner the engine texture is not released with the handle. For a new handle the
  // count runs 2 here, 3 after AttachHandle and 2 after the release below: the registry's and the
  // kit texture's.
  ScaleformTextureHandle* handle = ScaleformTextureHandle::FindOrCreate(texture, nullptr);
  auto* kitTexture = new ScaleformTexture(renderer, width, height);
  kitTexture->AttachHandle(handle);
  auto* image = new flashkit::ImageInfo(kitTexture, width, height);
  if (renderer != nullptr) renderer->CountImageLoaded();
  kitTexture->Release();
  handle->Release();
  return image;
}

RenderTexture* ScaleformTexture::FindTextureResource(uint32_t id) {
  ResolveSection* resources = GetResolveSection(kRenderResourceSectionType);
  if (resources == nullptr || id == 0) return nullptr;
  // A resource of another kind fails the cast and gives null, as an id without data does.
  return dynamic_cast<RenderTexture*>(static_cast<RenderResource*>(resources->GetData(static_cast<ResolveHandle>(id))));
}

}  // namespace zyn
