/*
 * Adds navigation images to a space and removes them, driving the registered chunk handlers over
 * each image. The handle functions work on the world's default space and either act at once or,
 * with multicore on, queue a task that later calls AddResourceNow. Both paths end by binding the
 * handle block to the resource or to null. The outer functions hold the middleware lock while the
 * inner ones take it again, so it must allow nesting on one thread.
 */
#include "bfx/runtime/resources/Resources.h"

#include <cstddef>

#include "bfx/runtime/handles/HandleBlock.h"
#include "bfx/runtime/handles/ResourceHandle.h"
#include "bfx/runtime/memory/MemoryCategory.h"
#include "bfx/runtime/resources/AddResourceTask.h"
#include "bfx/runtime/resources/ByteOrder.h"
#include "bfx/runtime/resources/ChunkReader.h"
#include "bfx/runtime/resources/ImageCheck.h"
#include "bfx/runtime/resources/ImageLayout.h"
#include "bfx/runtime/resources/ResourceImpl.h"
#include "bfx/runtime/resources/ResourceRegistry.h"
#include "bfx/runtime/system/MiddlewareLock.h"
#include "bfx/runtime/system/Space.h"
#include "bfx/runtime/system/SystemContext.h"
#include "bfx/runtime/system/World.h"
#include "bfx/runtime/tasks/SystemMCore.h"
#include "bfx/runtime/timers/TimerManager.h"
#include "bfx/runtime/timers/TimerRegistration.h"

namespace bfx {
namespace {

// Walks the chunks from the reader's cursor, calling dispatch(handler) for each chunk
// that is flagged for dispatch, has a body and has a handler.
template <typename Dispatch>
void ForEachDispatchedChunk(ChunkReader& reader, Dispatch&& dispatch) {
  // Skipped chunks are opened and closed too: opening converts their headers, which the native
  // walk at removal relies on, and closing steps over their bodies, which stay as stored.
  while (!reader.AtEnd()) {
    reader.OpenChunk();
    if (reader.ChunkFlags() == 0 && reader.ChunkSize() > 0) {
      if (const ChunkHandler* handler = g_system->resources->FindHandler(reader.ChunkId())) dispatch(*handler);
    }
    reader.CloseChunk();
  }
}

}  // namespace

// Returns null, with the image unchanged, when the space is gone, the image is already listed or
// the check refuses it. Past those tests the add goes through: a handler's false result does not
// undo it.
ResourceImpl* AddResourceNow(const ResourceHandle& space, void* image, size_t holderLength,
                             const PlacementRecord* placement) {
  const MiddlewareLock lock;
  const ScopedTimer timer(g_addResourceTimer);
  auto* target = static_cast<Space*>(space.Resolve());
  if (target == nullptr) return nullptr;
  ResourceRegistry& registry = *g_system->resources;
  if (image != nullptr && registry.FindResource(image) != nullptr) return nullptr;
  if (CheckImage(image, holderLength) != ImageVerdict::kAccepted) return nullptr;

  auto* bytes = static_cast<uint8_t*>(image);
  // Flags are in machine order in any image, so the bit can be set before the reader converts the
  // header. RemoveResourceNow does not clear it, so CheckImage refuses the same bytes afterwards
  // unless they are loaded afresh.
  StoreWord(bytes + offsetof(ImageHeader, flags), LoadWord(bytes + offsetof(ImageHeader, flags), false) | kImageAdded);
  ChunkReader reader(image, ChunkReader::kConvert);
  ForEachDispatchedChunk(reader, [&](const ChunkHandler& handler) {
    if (handler.onAdd != nullptr) handler.onAdd(target, reader.ChunkId(), &reader, placement);
  });
  auto* resource = new (kCategorySystem) ResourceImpl(image);
  registry.Append(resource);
  return resource;
}

// The image's memory must stay readable until this returns, because the chunks are walked again
// for the handlers' onRemove.
void RemoveResourceNow(const ResourceHandle& space, void* image) {
  const MiddlewareLock lock;
  const ScopedTimer timer(g_addResourceTimer);
  auto* target = static_cast<Space*>(space.Resolve());
  if (target == nullptr) return;
  ResourceRegistry& registry = *g_system->resources;
  ResourceImpl* resource = registry.FindResource(image);
  // An unlisted image is left here before any of its bytes are read, so a repeated removal does
  // nothing.
  if (resource == nullptr) return;
  ChunkReader reader(image, ChunkReader::kNative);
  ForEachDispatchedChunk(reader, [&](const ChunkHandler& handler) {
    if (handler.onRemove != nullptr) handler.onRemove(target, reader.ChunkId(), &reader);
  });
  // Unlisted before the delete, so the registry does not keep a pointer to a freed resource.
  registry.Unlist(resource);
  delete resource;
}

void AddResource(ResourceHandle* out, void* image, size_t holderLength, const PlacementRecord& placement) {
  const MiddlewareLock lock;
  HandleBlock* block = HandleBlock::Create();
  block->AddRef();  // the host's reference, handed over below
  const ResourceHandle noSpace;
  const ResourceHandle& space = g_system->world != nullptr ? g_system->world->defaultSpaceHandle : noSpace;
  if (g_system->multicore->IsMulticore()) {
    // The task gets its own copy of the placement, so the caller's record may go away once this
    // returns; the image may not.
    g_system->multicore->QueueTask(new (kCategorySystem)
                                       AddResourceTask(block, space, image, holderLength, placement));
  } else {
    block->Bind(AddResourceNow(space, image, holderLength, &placement));
  }
  *out = ResourceHandle::Adopt(block);
}

// What happens depends on the block's state: a bound one has its resource removed, a pending one
// has its add cancelled, and any other is left alone. The handle keeps its block in each case.
void RemoveResource(ResourceHandle* handle) {
  const MiddlewareLock lock;
  HandleBlock* block = handle != nullptr ? handle->GetBlock() : nullptr;
  if (block == nullptr) return;
  if (block->GetState() == HandleBlock::kBound) {
    if (auto* resource = static_cast<ResourceImpl*>(block->GetTarget())) {
      RemoveResourceNow(g_system->world->defaultSpaceHandle, resource->GetImage());
    }
  } else if (block->GetState() == HandleBlock::kPending) {
    // The queued task's Run would still bind this block, so the cancel comes before the block is
    // marked gone.
    g_system->multicore->CancelTasksFor(block);
    block->SetState(HandleBlock::kGone);
  }
}

}  // namespace bfx
