#include "net/kit/memory/MemoryManager.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

namespace Corvane {

namespace {

constexpr size_t kAlignment = 16;
// The malloc path keeps the raw pointer in the word before the header and needs room to
// align the header.
constexpr size_t kRawPointerBytes = sizeof(void*);
constexpr size_t kMallocSlack = kRawPointerBytes + kAlignment - 1;
// CountedCalloc keeps its byte count in a header of the same size as the kit's.
constexpr size_t kCountedHeader = 16;

// Hooks are set before the first kit block and stay while blocks exist; relaxed access
// is enough for that contract.
std::atomic<MemoryManager::AllocationHook> gAllocationHook{nullptr};
std::atomic<MemoryManager::ReleaseHook> gReleaseHook{nullptr};

// The header's first word: the release hook of the block (null: the malloc path).
struct BlockHeader {
  MemoryManager::ReleaseHook release;
  unsigned char unused[MemoryManager::kHeaderSize - sizeof(MemoryManager::ReleaseHook)];
};
static_assert(sizeof(BlockHeader) == MemoryManager::kHeaderSize);

// n + padding + header, or 0 when that does not fit a size.
size_t HookRequestSize(size_t n) {
  const size_t padding = (kAlignment - n % kAlignment) % kAlignment;
  const size_t limit = std::numeric_limits<size_t>::max() - MemoryManager::kHeaderSize - kMallocSlack;
  if (n > limit - padding) return 0;
  return n + padding + MemoryManager::kHeaderSize;
}

BlockHeader* HeaderOf(void* user) {
  return reinterpret_cast<BlockHeader*>(static_cast<unsigned char*>(user) - MemoryManager::kHeaderSize);
}

}  // namespace

MemoryManager* MemoryManager::GetDefault() {
  // Never destroyed: kit blocks may be freed by static destructors after exit begins.
  alignas(MemoryManager) static unsigned char storage[sizeof(MemoryManager)];
  static MemoryManager* manager = new (storage) MemoryManager(u"Default memory manager");
  return manager;
}

void* MemoryManager::Allocate(MemoryManager* manager, size_t n) {
  const size_t request = HookRequestSize(n);
  if (request == 0) return nullptr;
  const AllocationHook allocate = gAllocationHook.load(std::memory_order_relaxed);
  BlockHeader* header = nullptr;
  ReleaseHook release = nullptr;
  if (allocate != nullptr) {
    header = static_cast<BlockHeader*>(allocate(request));
    if (header == nullptr) return nullptr;
    release = gReleaseHook.load(std::memory_order_relaxed);
  } else {
    auto* raw = static_cast<unsigned char*>(std::malloc(request + kMallocSlack));
    if (raw == nullptr) return nullptr;
    const uintptr_t aligned = (reinterpret_cast<uintptr_t>(raw) + kMallocSlack) & ~uintptr_t{kAlignment - 1};
    header = reinterpret_cast<BlockHeader*>(aligned);
    std::memcpy(reinterpret_cast<unsigned char*>(header) - kRawPointerBytes, &raw, kRawPointerBytes);
  }
  if (manager != nullptr) manager->Lock();
  header->release = release;
  if (manager != nullptr) manager->Unlock();
  return reinterpret_cast<unsigned char*>(header) + kHeaderSize;
}

int MemoryManager::Free(MemoryManager* manager, void* block) {
  if (block == nullptr) return 0;
  if (manager != nullptr) manager->Lock();
  BlockHeader* header = HeaderOf(block);
  if (header->release != nullptr) {
    header->release(header);
  } else {
    void* raw = nullptr;
    std::memcpy(&raw, reinterpret_cast<unsigned char*>(header) - kRawPointerBytes, kRawPointerBytes);
    std::free(raw);
  }
  if (manager != nullptr) manager->Unlock();
  return 0;
}

void* MemoryManager::AllocateDebug(size_t n, const char*, int, int) { return Allocate(GetDefault(), n); }

void MemoryManager::SetAllocationHook(AllocationHook hook) { gAllocationHook.store(hook, std::memory_order_relaxed); }
void MemoryManager::SetReleaseHook(ReleaseHook hook) { gReleaseHook.store(hook, std::memory_order_relaxed); }
MemoryManager::AllocationHook MemoryManager::GetAllocationHook() { return gAllocationHook.load(std::memory_order_relaxed); }
MemoryManager::ReleaseHook MemoryManager::GetReleaseHook() { return gReleaseHook.load(std::memory_order_relaxed); }

void* CountedCalloc(uint32_t count, uint32_t size) {
  if (count == 0 || size == 0) return nullptr;
  const uint64_t bytes = uint64_t{count} * size;
  // The count word is 32 bits: a larger block could not say its size.
  if (bytes > std::numeric_limits<uint32_t>::max() - kCountedHeader) return nullptr;
  auto* block = static_cast<unsigned char*>(MemoryManager::Allocate(MemoryManager::GetDefault(), bytes + kCountedHeader));
  if (block == nullptr) return nullptr;
  std::memset(block, 0, bytes + kCountedHeader);
  const uint32_t stored = static_cast<uint32_t>(bytes);
  std::memcpy(block, &stored, sizeof(stored));
  return block + kCountedHeader;
}

void CountedFree(void* block) {
  if (block == nullptr) return;
  MemoryManager::Free(MemoryManager::GetDefault(), static_cast<unsigned char*>(block) - kCountedHeader);
}

}  // namespace Corvane
