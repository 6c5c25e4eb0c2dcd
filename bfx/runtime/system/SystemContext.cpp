/*
 * Builds and tears down the single context that g_system points to. CreateSystem first obtains a
 * memory manager, over the own heap or the host's allocator, then places the context in its memory
 * and makes it current, because AllocFromSystem reaches the manager through g_system.
 * DestroySystem deletes the context's objects, then frees the context, the manager and the heap,
 * each after everything that lives in it.
 */
#include "bfx/runtime/system/SystemContext.h"

#include <new>

#include "bfx/runtime/debug/LogDevice.h"
#include "bfx/runtime/memory/HostAllocator.h"
#include "bfx/runtime/memory/MemoryManager.h"
#include "bfx/runtime/memory/OwnHeap.h"
#include "bfx/runtime/probes/ProbeService.h"
#include "bfx/runtime/resources/ResourceRegistry.h"
#include "bfx/runtime/system/ModuleRegistry.h"
#include "bfx/runtime/system/World.h"
#include "bfx/runtime/tasks/SystemMCore.h"
#include "bfx/runtime/timers/TimerManager.h"
#include "engine/core/FatalError.h"
#include "platform/threads/CriticalSection.h"

namespace bfx {

SystemContext* g_system = nullptr;

// Runtime records hold pointers and 64-bit words: they get the alignment of those, wider
// than the 4 of a plain allocation.
void* AllocFromSystem(size_t size, uint8_t category) {
  return g_system->memoryManager->AllocAligned(kObjectAlignment, size, category);
}

void FreeToSystem(void* pointer) {
  if (pointer != nullptr) g_system->memoryManager->Free(pointer);
}

namespace {

// The manager cannot allocate itself, so its bytes come straight from the host or the new heap; a
// null heapOut tells the caller it was the host. The statistics option is passed on only with the
// own heap.
MemoryManager* MakeMemoryManager(void* block, size_t size, const SystemParams& params, HostAllocator* host,
                                 OwnHeap** heapOut) {
  if (host != nullptr) {
    *heapOut = nullptr;
    return new (host->Alloc(sizeof(MemoryManager))) MemoryManager(host);
  }
  OwnHeap* heap = OwnHeap::Create(block, size).release();
  if (heap == nullptr) {
    zyn::FatalError("Navigation middleware cannot make its heap over %zu bytes at %p (it needs more than %zu)\n",
                    size, block, OwnHeap::kMinBlockSize);
  }
  *heapOut = heap;
  const uint8_t options = params.collectMemoryStats ? MemoryManager::kCategoryStatistics : 0;
  return new (heap->Malloc(sizeof(MemoryManager))) MemoryManager(heap, options);
}

}  // namespace

SystemContext* CreateSystem(void* block, size_t size, const SystemParams& params, HostAllocator* host) {
  OwnHeap* heap = nullptr;
  MemoryManager* manager = MakeMemoryManager(block, size, params, host, &heap);
  // Taken from the manager directly, since AllocFromSystem needs g_system, which is set only
  // below.
  SystemContext* context =
      new (manager->AllocAligned(kObjectAlignment, sizeof(SystemContext), kCategorySystem)) SystemContext{};
  context->memoryManager = manager;
  context->ownHeap = heap;
  g_system = context;

  context->lock = new (AllocFromSystem(sizeof(platform::CriticalSection), kCategorySystem)) platform::CriticalSection();
  context->modules = new (kCategorySystem) ModuleRegistry();
  context->defaultWarningLog = new (kCategoryDebug) DefaultWarningLog();
  context->screenLog = new (kCategoryDebug) ScreenLog();
  context->stdoutLog = new (kCategoryDebug) StdoutLog();
  context->timers = new (kCategorySystem) TimerManager();
  context->probes = new (kCategorySystem) ProbeService();
  context->multicore = new (kCategorySystem) SystemMCoreImpl();
  if (!MulticoreWanted()) context->multicore->SetMulticore(false);
  context->resources = new (kCategorySystem) ResourceRegistry();

  // Until this point the context holds the SystemParams defaults, such as a scale of 2.0, so the
  // constructors above cannot read the host's values from it.
  context->params = params;
  context->axes = AxesOf(params.upAxis);
  if (context->warningLog == nullptr) context->warningLog = context->defaultWarningLog;
  return context;
}

void DestroySystem() {
  SystemContext* context = g_system;
  if (context == nullptr) return;
  delete context->multicore;
  delete context->resources;
  delete context->probes;
  // The world goes before the modules, so space components are deleted while the module instances
  // still exist. It is null, and the delete does nothing, if Start never ran.
  delete context->world;
  delete context->timers;
  delete context->modules;
  delete context->stdoutLog;
  delete context->screenLog;
  delete context->defaultWarningLog;
  // Built by placement new in system memory, so it is destroyed by hand before its bytes go back.
  context->lock->~CriticalSection();
  FreeToSystem(context->lock);
  MemoryManager* manager = context->memoryManager;
  OwnHeap* heap = context->ownHeap;
  manager->Free(context);
  // Cleared only now, because FreeToSystem above still reaches the manager through it.
  g_system = nullptr;
  if (heap != nullptr) {
    manager->~MemoryManager();
    heap->Free(manager);
    delete heap;
  } else {
    // Read before the destructor runs, as the pointer is obtained from the manager itself.
    HostAllocator* host = manager->GetHostAllocator();
    manager->~MemoryManager();
    host->Free(manager);
  }
}

float GetWorldScale() { return g_system != nullptr ? g_system->params.worldScale : -1.0f; }

int32_t GetUpAxis() { return g_system != nullptr ? g_system->params.upAxis : kDefaultUpAxis; }

void GetUpVector(Vec3* out) { *out = g_system->axes.up; }

void GetReferenceAxis(Vec3* out) { *out = g_system->axes.referenceAxis; }

}  // namespace bfx
