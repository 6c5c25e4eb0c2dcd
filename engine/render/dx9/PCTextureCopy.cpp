/*
 * Owns one zeroed heap block that collects texture bytes: Ensure allocates it, Store fills ranges
 * of it and Free empties it for reuse.
 */
#include "engine/render/dx9/PCTextureCopy.h"

#include "engine/core/log/Log.h"
#include "engine/core/memory/MemorySystem.h"

namespace zyn {

bool PCTextureCopy::Ensure(uint64_t bytes) {
  // An existing copy is kept at its old size, whatever number of bytes is asked for.
  if (bytes_ != nullptr) return true;
  if (bytes == 0 || bytes > kMaxTextureCopyBytes) {
    Log("[Render] No system copy of %llu texture bytes", static_cast<unsigned long long>(bytes));
    return false;
  }
  bytes_ = static_cast<uint8_t*>(GameHeap().TryAlloc(static_cast<size_t>(bytes), kMemMisc));
  if (bytes_ == nullptr) {
    Log("[Render] No memory for a system copy of %llu texture bytes", static_cast<unsigned long long>(bytes));
    return false;
  }
  size_ = static_cast<uint32_t>(bytes);
  std::memset(bytes_, 0, size_);
  return true;
}

void PCTextureCopy::Free() {
  if (bytes_ != nullptr) GameHeap().Free(bytes_);
  bytes_ = nullptr;
  size_ = 0;
}

void PCTextureCopy::Store(const uint8_t* data, uint64_t offset, uint64_t size) {
  if (bytes_ == nullptr || data == nullptr || offset >= size_) return;
  // Clips to the end: 60 bytes at offset 60 of a 100-byte copy store 40.
  const uint64_t kept = size < size_ - offset ? size : size_ - offset;
  if (bytes_ + offset != data) std::memmove(bytes_ + offset, data, static_cast<size_t>(kept));
}

}  // namespace zyn
