/*
 * Keeps bytes in one owned block, with a fixed count of free bytes before the data, and copies new
 * data in at the back. Four pointers stay in order: block start, data start, data end, block
 * limit. An append that fits moves only the data end; one that grows replaces the block and resets
 * all four. If a constructor gets no block, the pointers are null and the headroom is 0, and a
 * later append can still build a block.
 */
#include "net/kit/streams/qBuffer.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "net/kit/memory/MemoryManager.h"

namespace Corvane {

namespace {
unsigned char* NewBlock(size_t bytes) {
  return static_cast<unsigned char*>(MemoryManager::Allocate(MemoryManager::GetDefault(), bytes));
}
}  // namespace

qBuffer::qBuffer(uint32_t capacity, uint32_t headroom) : headroom_(headroom) {
  const size_t bytes = std::max<size_t>(capacity == 0 ? kDefaultCapacity : capacity, headroom);
  start_ = NewBlock(bytes);
  if (start_ == nullptr) headroom_ = 0;
  limit_ = start_ != nullptr ? start_ + bytes : nullptr;
  Reset();
}

qBuffer::qBuffer(const qBuffer& other) : RefCountedObject(other), headroom_(other.headroom_) {
  const size_t bytes = other.GetCapacity();
  start_ = bytes != 0 ? NewBlock(bytes) : nullptr;
  if (start_ == nullptr) headroom_ = 0;
  limit_ = start_ != nullptr ? start_ + bytes : nullptr;
  Reset();
  if (start_ != nullptr && other.GetSize() != 0) {
    std::memcpy(begin_, other.begin_, other.GetSize());
    end_ = begin_ + other.GetSize();
  }
}

qBuffer::~qBuffer() { MemoryManager::Free(MemoryManager::GetDefault(), start_); }

void qBuffer::Reset() {
  begin_ = start_ != nullptr ? start_ + headroom_ : nullptr;
  end_ = begin_;
}

bool qBuffer::Append(const void* source, size_t n) {
  if (n == 0) return true;
  if (static_cast<size_t>(limit_ - end_) < n) {
    const size_t capacity = std::max<size_t>(GetCapacity(), headroom_ + 1);
    const size_t step = std::max<size_t>(capacity / 2, 1);
    const size_t used = static_cast<size_t>(end_ - start_) + (start_ == nullptr ? headroom_ : 0);
    // Half the size_t range is the ceiling, so the sum below cannot wrap.
    if (n > std::numeric_limits<size_t>::max() / 2 - used) return false;
    const size_t needed = used + n;
    // The extra step makes the block strictly larger than needed: with 1024 bytes, 1016 used and
    // 100 to add, the step is 512 and 1116 / 512 + 1 = 3 steps give 1536.
    const size_t grown = step * (needed / step + 1);
    unsigned char* block = NewBlock(grown);
    if (block == nullptr) return false;
    const size_t size = GetSize();
    if (size != 0) std::memcpy(block + headroom_, begin_, size);
    MemoryManager::Free(MemoryManager::GetDefault(), start_);
    start_ = block;
    limit_ = block + grown;
    begin_ = block + headroom_;
    end_ = begin_ + size;
  }
  std::memcpy(end_, source, n);
  end_ += n;
  return true;
}

}  // namespace Corvane
