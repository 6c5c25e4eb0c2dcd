/*
 * Hands out render textures and surfaces from two linked lists of buckets, one bucket per exact
 * width, height, format and kind. An acquire finds or adds the bucket, moves an object from its
 * free list to its used list, and makes a new one when nothing is free. A release looks the bucket
 * up again from the object's own fields and moves the object back, so those fields must still
 * match the key it was made with. Emptying destroys free objects and drops the buckets that have
 * nothing taken out.
 */
#include "engine/render/dx9/targets/PCBufferTextureCache.h"

#include <mutex>
#include <new>

#include "engine/render/dx9/PCDeviceManager.h"
#include "engine/render/dx9/device/PCRenderDevice.h"
#include "platform/d3d/RecordingDevice9.h"

namespace zyn {
namespace d3d = platform::d3d;

namespace {
uint32_t ServedSize(uint32_t size) { return size != 0 ? size : 1; }

// Unlinks `entry` from the list at `head`; false when it is not there.
template <typename Entry>
bool Unlink(Entry** head, Entry* entry) {
  // Walks the links rather than the entries, so the head needs no special case. With A, B, C
  // listed and B sought, the link ends up being A's next, which is then set to C.
  for (Entry** link = head; *link != nullptr; link = &(*link)->next) {
    if (*link == entry) {
      *link = entry->next;
      // Cleared because the entry is about to be pushed onto another list through this same field.
      entry->next = nullptr;
      return true;
    }
  }
  return false;
}
}  // namespace

PCBufferTexture::PCBufferTexture(PCDeviceManager* manager, PCBufferTextureCache* cache, uint32_t width,
                                 uint32_t height, uint32_t format, uint32_t kind)
    : PCDeviceTexture(manager, width, height, format, 1, kind, kBufferTextureFilterLevel, false), cache_(cache) {}

// Ends in the free list of the texture's bucket, so the object stays constructed and the pointer
// must not be used after this until it is acquired again.
void PCBufferTexture::Delete() { cache_->ReleaseTexture(this); }

PCBufferTextureCache::PCBufferTextureCache(PCRenderDevice* device) : device_(device) {}

PCBufferTextureCache::~PCBufferTextureCache() {
  // Runs before the loops below, so the free objects and their idle buckets are already gone and
  // the loops meet just the buckets with something taken out.
  Empty();
  // What is still taken out is its holders' to give back; the buckets go with the cache.
  while (textureBuckets_ != nullptr) {
    // Read first, since the bucket's memory is gone after the free.
    TextureBucket* next = textureBuckets_->next;
    device_->FreeInternal(textureBuckets_);
    textureBuckets_ = next;
  }
  while (surfaceBuckets_ != nullptr) {
    SurfaceBucket* next = surfaceBuckets_->next;
    device_->FreeInternal(surfaceBuckets_);
    surfaceBuckets_ = next;
  }
}

template <typename Entry>
PCBufferTextureCache::Bucket<Entry>* PCBufferTextureCache::FindBucket(Bucket<Entry>* list, uint32_t width,
                                                                      uint32_t height, uint32_t format,
                                                                      uint32_t kind) const {
  // All four fields must match exactly; a larger free texture is not served for a smaller request.
  // For surfaces the kind field holds the surface flags.
  for (Bucket<Entry>* bucket = list; bucket != nullptr; bucket = bucket->next) {
    if (bucket->width == width && bucket->height == height && bucket->format == format && bucket->kind == kind) {
      return bucket;
    }
  }
  return nullptr;
}

template <typename Entry>
PCBufferTextureCache::Bucket<Entry>* PCBufferTextureCache::FindOrAddBucket(Bucket<Entry>** list, uint32_t width,
                                                                           uint32_t height, uint32_t format,
                                                                           uint32_t kind) {
  if (Bucket<Entry>* found = FindBucket(*list, width, height, format, kind)) return found;
  void* memory = device_->AllocInternal(sizeof(Bucket<Entry>));
  // The new bucket starts with both lists empty and goes in at the head, pointing at the former
  // first bucket.
  auto* bucket = new (memory) Bucket<Entry>{width, height, format, kind, nullptr, nullptr, *list};
  *list = bucket;
  return bucket;
}

PCBufferTexture* PCBufferTextureCache::AcquireTexture(uint32_t width, uint32_t height, uint32_t format, uint32_t kind,
                                                      bool srgb) {
  std::lock_guard<platform::CriticalSection> hold(lock_);
  // Clamped before the lookup, so a request for 0 x 0 shares the bucket of 1 x 1, and the texture
  // records the clamped size that its release will search with.
  width = ServedSize(width);
  height = ServedSize(height);
  TextureBucket* bucket = FindOrAddBucket(&textureBuckets_, width, height, format, kind);
  PCBufferTexture* texture = bucket->free;
  if (texture != nullptr) {
    bucket->free = texture->next;
  } else {
    void* memory = device_->AllocInternal(sizeof(PCBufferTexture));
    texture = new (memory) PCBufferTexture(device_->GetManager(), this, width, height, format, kind);
    // Counts objects made, not objects taken out: reusing a free texture leaves it unchanged.
    ++textures_;
  }
  texture->next = bucket->used;
  bucket->used = texture;
  // Set on each acquire because sRGB is not part of the key, and a reused texture still carries
  // its last holder's setting.
  texture->SetSRGB(srgb);
  return texture;
}

void PCBufferTextureCache::ReleaseTexture(PCBufferTexture* texture) {
  if (texture == nullptr) return;
  std::lock_guard<platform::CriticalSection> hold(lock_);
  TextureBucket* bucket =
      FindBucket(textureBuckets_, texture->GetWidth(), texture->GetHeight(), texture->GetFormat(), texture->GetKind());
  // A texture given back twice, or not the cache's, is left alone.
  if (bucket == nullptr || !Unlink(&bucket->used, texture)) return;
  // Pushed at the head, where an acquire also takes from, so the texture given back last is the
  // first one reused.
  texture->next = bucket->free;
  bucket->free = texture;
}

// Creates the Direct3D surface for a new record. Returns null when neither the colour nor the
// depth-stencil flag is set, when there is no device, or when both attempts fail; with both flags
// set, colour wins.
d3d::Surface9* PCBufferTextureCache::MakeSurface(uint32_t width, uint32_t height, uint32_t format,
                                                 uint32_t flags) const {
  const bool colour = (flags & kBufferSurfaceColour) != 0;
  const bool depth = (flags & kBufferSurfaceDepthStencil) != 0;
  PCDeviceManager* manager = device_->GetManager();
  d3d::Device9* device = manager->GetDevice();
  if ((!colour && !depth) || device == nullptr) return nullptr;
  // Starts from the mode for setting 0; the device's multisample setting replaces it just for
  // surfaces flagged as multisampled.
  MultisampleMode9 mode = GetMultisampleMode9(0);
  if ((flags & kBufferSurfaceMultisampled) != 0) mode = GetMultisampleMode9(manager->GetSettings()->multisampleMode);
  const bool lockable = (flags & kBufferSurfaceLockable) != 0;
  d3d::Surface9* surface = nullptr;
  for (int attempt = 0; attempt < 2; ++attempt) {
    const d3d::Result result =
        colour ? device->CreateRenderTarget(width, height, format, mode.samples, mode.quality, lockable, &surface)
               : device->CreateDepthStencilSurface(width, height, format, mode.samples, mode.quality, lockable,
                                                   &surface);
    // A failed first attempt evicts and tries again; a failed second one falls out of the loop to
    // the null return.
    if (d3d::Succeeded(result)) return surface;
    // Room for default-pool memory is made by moving managed resources out, once.
    if (attempt == 0) device->EvictManagedResources();
  }
  return nullptr;
}

PCBufferSurface* PCBufferTextureCache::AcquireSurface(uint32_t width, uint32_t height, uint32_t format,
                                                      uint32_t flags) {
  std::lock_guard<platform::CriticalSection> hold(lock_);
  width = ServedSize(width);
  height = ServedSize(height);
  SurfaceBucket* bucket = FindOrAddBucket(&surfaceBuckets_, width, height, format, flags);
  PCBufferSurface* record = bucket->free;
  if (record != nullptr) {
    bucket->free = record->next;
  } else {
    void* memory = device_->AllocInternal(sizeof(PCBufferSurface));
    // The record is made and listed even when the surface comes back null, so a holder has to
    // check the surface field and still gives the record back.
    record = new (memory) PCBufferSurface{width, height, format, flags, MakeSurface(width, height, format, flags),
                                          nullptr};
    ++surfaces_;
  }
  record->next = bucket->used;
  bucket->used = record;
  return record;
}

void PCBufferTextureCache::ReleaseSurface(PCBufferSurface* record) {
  if (record == nullptr) return;
  std::lock_guard<platform::CriticalSection> hold(lock_);
  SurfaceBucket* bucket = FindBucket(surfaceBuckets_, record->width, record->height, record->format, record->flags);
  // The record must be found in the used list before it moves, so a second release of the same
  // record changes nothing.
  if (bucket == nullptr || !Unlink(&bucket->used, record)) return;
  record->next = bucket->free;
  bucket->free = record;
}

void PCBufferTextureCache::DestroyTexture(PCBufferTexture* texture) {
  // The memory came from the device's internal allocator through placement new, so the destructor
  // is called by hand and the memory is returned separately.
  texture->~PCBufferTexture();
  device_->FreeInternal(texture);
  --textures_;
}

void PCBufferTextureCache::DestroySurface(PCBufferSurface* record) {
  d3d::SafeRelease(record->surface);
  device_->FreeInternal(record);
  --surfaces_;
}

void PCBufferTextureCache::Empty() {
  std::lock_guard<platform::CriticalSection> hold(lock_);
  // The loop advances in its body: past a bucket that stays, or by overwriting the link when a
  // bucket goes. With A in use and B idle, A's next becomes B's successor, and that successor is
  // examined next.
  for (TextureBucket** link = &textureBuckets_; *link != nullptr;) {
    TextureBucket* bucket = *link;
    while (PCBufferTexture* texture = bucket->free) {
      bucket->free = texture->next;
      DestroyTexture(texture);
    }
    // Objects still taken out need their bucket for the lookup when they are released, so it stays
    // listed.
    if (bucket->used != nullptr) {
      link = &bucket->next;
      continue;
    }
    *link = bucket->next;
    device_->FreeInternal(bucket);
  }
  for (SurfaceBucket** link = &surfaceBuckets_; *link != nullptr;) {
    SurfaceBucket* bucket = *link;
    while (PCBufferSurface* record = bucket->free) {
      bucket->free = record->next;
      DestroySurface(record);
    }
    if (bucket->used != nullptr) {
      link = &bucket->next;
      continue;
    }
    *link = bucket->next;
    device_->FreeInternal(bucket);
  }
}

uint32_t PCBufferTextureCache::CountBuckets() const {
  uint32_t count = 0;
  // Buckets with an empty free list count too, as they stay listed while their objects are out.
  for (const TextureBucket* bucket = textureBuckets_; bucket != nullptr; bucket = bucket->next) ++count;
  for (const SurfaceBucket* bucket = surfaceBuckets_; bucket != nullptr; bucket = bucket->next) ++count;
  return count;
}

}  // namespace zyn
