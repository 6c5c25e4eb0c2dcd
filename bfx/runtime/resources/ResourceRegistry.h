#pragma once
// The context's register of chunk handlers, one per chunk id, which the modules enter at
// registration, and of the images added so far, in order of addition.
//
//   bfx::RegisterChunkHandler(bfx::kPlannerChunkId, &OnAddMesh, &OnRemoveMesh);

#include <cstdint>

#include "bfx/runtime/containers/Array.h"
#include "bfx/runtime/memory/MemoryObject.h"

namespace bfx {

class ChunkReader;
class ResourceImpl;
class Space;
struct PlacementRecord;

/// Reads one dispatched chunk's body from the reader's cursor; the result is not used.
using ChunkAddCallback = bool (*)(Space* space, uint32_t chunkId, ChunkReader* reader, const PlacementRecord* placement);
/// Undoes what the add callback did for the chunk at the reader's cursor.
using ChunkRemoveCallback = void (*)(Space* space, uint32_t chunkId, ChunkReader* reader);
/// A module's own test of a chunk body (the flag: its words are in the opposite byte
/// order); kept with the handler for the module, never called by the runtime.
using ChunkTestCallback = bool (*)(bool swapped, const void* body);

struct ChunkHandler {
  uint32_t chunkId;
  ChunkAddCallback onAdd;
  ChunkRemoveCallback onRemove;
  ChunkTestCallback test;
};

class ResourceRegistry : public MemoryObject {
 public:
  ResourceRegistry();
  /// Deletes the resources still listed (their modules are not told).
  ~ResourceRegistry();
  ResourceRegistry(const ResourceRegistry&) = delete;
  ResourceRegistry& operator=(const ResourceRegistry&) = delete;

  /// Appends a handler; false when the id already has one.
  bool AddHandler(const ChunkHandler& handler);
  /// The handler of `chunkId`, or null.
  const ChunkHandler* FindHandler(uint32_t chunkId) const;

  /// Lists a resource last.
  void Append(ResourceImpl* resource) { resources_.Push(resource); }
  /// The listed resource of `image`, or null.
  ResourceImpl* FindResource(const void* image) const;
  /// Unlists a resource, keeping the others' order.
  void Unlist(const ResourceImpl* resource);
  int32_t GetResourceCount() const { return resources_.Count(); }

 private:
  Array<ChunkHandler> handlers_;
  Array<ResourceImpl*> resources_;
};

/// Registers a module's handler for a chunk id, under the lock; false when the id already
/// has one.
bool RegisterChunkHandler(uint32_t chunkId, ChunkAddCallback onAdd, ChunkRemoveCallback onRemove,
                          ChunkTestCallback test = nullptr);

}  // namespace bfx
