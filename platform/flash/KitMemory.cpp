#include "platform/flash/KitMemory.h"

#include <cstdlib>
#include <cstring>

namespace flashkit {
namespace {

SysAlloc* gAllocator = nullptr;
HeapDesc gDesc;

// Every block carries its size and its allocator in front, so a block taken before the
// host's allocator was installed (or after it went) is freed where it came from.
struct BlockPrefix {
  SysAlloc* allocator;
  size_t size;
};
constexpr size_t kPrefixBytes = 16;
static_assert(sizeof(BlockPrefix) <= kPrefixBytes);

}  // namespace

bool InitMemorySystem(SysAlloc* allocator, const HeapDesc& desc) {
  if (gAllocator != nullptr || allocator == nullptr) return false;
  gAllocator = allocator;
  gDesc = desc;
  gAllocator->HeapEngineStart();
  return true;
}

void ShutdownMemorySystem() {
  if (gAllocator == nullptr) return;
  SysAlloc* stopping = gAllocator;
  gAllocator = nullptr;
  stopping->HeapEngineStop();
}

SysAlloc* InstalledAllocator() { return gAllocator; }
const HeapDesc& InstalledHeapDesc() { return gDesc; }

void* HeapAlloc(size_t size) {
  const size_t total = size + kPrefixBytes;
  void* raw = gAllocator != nullptr ? gAllocator->Alloc(total, gDesc.minAlign < kPrefixBytes ? kPrefixBytes : gDesc.minAlign)
                                    : std::malloc(total);
  if (raw == nullptr) return nullptr;
  BlockPrefix prefix{gAllocator, total};
  std::memcpy(raw, &prefix, sizeof(prefix));
  return static_cast<char*>(raw) + kPrefixBytes;
}

void HeapFree(void* block) {
  if (block == nullptr) return;
  char* raw = static_cast<char*>(block) - kPrefixBytes;
  BlockPrefix prefix;
  std::memcpy(&prefix, raw, sizeof(prefix));
  if (prefix.allocator == nullptr) {
    std::free(raw);
  } else {
    prefix.allocator->Free(raw, prefix.size, gDesc.minAlign);
  }
}

}  // namespace flashkit
