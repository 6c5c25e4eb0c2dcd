/*
 * Keeps the chunk handlers and the added images in two arrays searched from the front. Handlers
 * are looked up by chunk id, resources by the address of their image, not its contents.
 */
#include "bfx/runtime/resources/ResourceRegistry.h"

#include "bfx/runtime/memory/MemoryCategory.h"
#include "bfx/runtime/resources/ResourceImpl.h"
#include "bfx/runtime/system/MiddlewareLock.h"
#include "bfx/runtime/system/SystemContext.h"

namespace bfx {

ResourceRegistry::ResourceRegistry() : handlers_(kCategorySystem), resources_(kCategorySystem) {}

ResourceRegistry::~ResourceRegistry() {
  for (ResourceImpl* resource : resources_) delete resource;
}

bool ResourceRegistry::AddHandler(const ChunkHandler& handler) {
  if (FindHandler(handler.chunkId) != nullptr) return false;
  handlers_.Push(handler);
  return true;
}

// The result points into the array itself, not at a copy.
const ChunkHandler* ResourceRegistry::FindHandler(uint32_t chunkId) const {
  for (const ChunkHandler& handler : handlers_) {
    if (handler.chunkId == chunkId) return &handler;
  }
  return nullptr;
}

ResourceImpl* ResourceRegistry::FindResource(const void* image) const {
  for (ResourceImpl* resource : resources_) {
    if (resource->GetImage() == image) return resource;
  }
  return nullptr;
}

// Compacts in place, then pops the leftovers: unlisting B from A, B, C moves C to index 1 and pops
// one entry. The resource is not deleted here; that is left to the caller, and an unlisted pointer
// changes nothing.
void ResourceRegistry::Unlist(const ResourceImpl* resource) {
  int32_t kept = 0;
  for (int32_t i = 0; i < resources_.Count(); ++i) {
    if (resources_[i] != resource) resources_[kept++] = resources_[i];
  }
  while (resources_.Count() > kept) resources_.PopBack();
}

bool RegisterChunkHandler(uint32_t chunkId, ChunkAddCallback onAdd, ChunkRemoveCallback onRemove,
                          ChunkTestCallback test) {
  const MiddlewareLock lock;
  return g_system->resources->AddHandler({chunkId, onAdd, onRemove, test});
}

}  // namespace bfx
