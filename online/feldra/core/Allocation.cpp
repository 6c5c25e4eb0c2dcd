#include "online/feldra/core/Allocation.h"

#include <atomic>

namespace Feldra {
namespace {

// Set by the start-up before any library thread runs and cleared after the last one
// stopped; atomic so a service thread reads the pointer the start-up wrote.
std::atomic<IAllocator*> gAllocator{nullptr};

}  // namespace

void SetAllocator(IAllocator* allocator) { gAllocator.store(allocator, std::memory_order_release); }

IAllocator* GetAllocator() { return gAllocator.load(std::memory_order_acquire); }

void* Alloc(uint32_t size) { return AllocTagged(size, nullptr); }

void* AllocTagged(uint32_t size, const char* tag) {
  IAllocator* allocator = GetAllocator();
  return allocator ? allocator->Allocate(size, tag) : nullptr;
}

void* Realloc(void* block, uint32_t size) {
  IAllocator* allocator = GetAllocator();
  return allocator ? allocator->Reallocate(block, size, nullptr) : nullptr;
}

void FreeMemory(void* block) {
  IAllocator* allocator = GetAllocator();
  if (block && allocator) allocator->Free(block);
}

}  // namespace Feldra
