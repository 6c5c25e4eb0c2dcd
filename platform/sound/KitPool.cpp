/*
 * Hands out pieces of one caller-supplied block from a free list whose headers live inside the
 * block itself. Alloc unlinks the first chunk that fits; Free finds the header just before the
 * payload and links the chunk back by address. Until Initialize supplies a block the list is empty
 * and Alloc returns null.
 */
#include "platform/sound/KitPool.h"

namespace zyn {

namespace {
// The mask works only when align is a power of two.
size_t RoundUp(size_t value, size_t align) { return (value + align - 1) & ~(align - 1); }
}  // namespace

void KitPool::Initialize(void* block, size_t size) {
  std::lock_guard<std::mutex> hold(lock_);
  const uintptr_t start = RoundUp(reinterpret_cast<uintptr_t>(block), kAlign);
  const size_t lost = start - reinterpret_cast<uintptr_t>(block);
  base_ = reinterpret_cast<uint8_t*>(start);
  // A block at 0x1008 of 100 bytes starts at 0x1010, loses 8, and keeps 92 rounded down to 80.
  size_ = size > lost ? (size - lost) & ~(kAlign - 1) : 0;
  free_ = nullptr;
  if (size_ >= 2 * kHeader) {
    free_ = reinterpret_cast<Chunk*>(base_);
    free_->size = size_;
    free_->next = nullptr;
  }
  current_ = 0;
  max_ = outside_;
}

void KitPool::Reset() {
  std::lock_guard<std::mutex> hold(lock_);
  base_ = nullptr;
  size_ = 0;
  free_ = nullptr;
  current_ = 0;
}

void* KitPool::Alloc(size_t size) {
  // Also keeps size + kHeader from wrapping to a small number on a huge request.
  if (size > size_) return nullptr;
  const size_t need = RoundUp(size + kHeader, kAlign);
  std::lock_guard<std::mutex> hold(lock_);
  Chunk** link = &free_;
  for (Chunk* chunk = free_; chunk != nullptr; link = &chunk->next, chunk = chunk->next) {
    if (chunk->size < need) continue;
    // A request for 100 needs 128: a 160-byte chunk splits and leaves 32, a 144-byte one is handed
    // out whole.
    if (chunk->size - need >= 2 * kHeader) {
      // Split: the tail stays free in the chunk's place.
      auto* rest = reinterpret_cast<Chunk*>(reinterpret_cast<uint8_t*>(chunk) + need);
      rest->size = chunk->size - need;
      rest->next = chunk->next;
      *link = rest;
      chunk->size = need;
    } else {
      *link = chunk->next;
    }
    // Counts the chunk's real size, which Free later subtracts from the same header.
    current_ += chunk->size;
    if (current_ + outside_ > max_) max_ = current_ + outside_;
    return reinterpret_cast<uint8_t*>(chunk) + kHeader;
  }
  return nullptr;
}

void KitPool::Free(void* block) {
  if (block == nullptr) return;
  auto* chunk = reinterpret_cast<Chunk*>(static_cast<uint8_t*>(block) - kHeader);
  std::lock_guard<std::mutex> hold(lock_);
  current_ -= chunk->size;
  // Free chunks stay in address order so neighbours join.
  Chunk* previous = nullptr;
  Chunk* next = free_;
  while (next != nullptr && next < chunk) {
    previous = next;
    next = next->next;
  }
  chunk->next = next;
  // The following chunk is joined first, so that when the previous one also touches, all three
  // become one.
  if (next != nullptr && reinterpret_cast<uint8_t*>(chunk) + chunk->size == reinterpret_cast<uint8_t*>(next)) {
    chunk->size += next->size;
    chunk->next = next->next;
  }
  if (previous == nullptr) {
    free_ = chunk;
  } else if (reinterpret_cast<uint8_t*>(previous) + previous->size == reinterpret_cast<uint8_t*>(chunk)) {
    previous->size += chunk->size;
    previous->next = chunk->next;
  } else {
    previous->next = chunk;
  }
}

uint64_t KitPool::CurrentBytes() const {
  std::lock_guard<std::mutex> hold(lock_);
  return current_ + outside_;
}

void KitPool::CountOutside(int64_t bytes) {
  std::lock_guard<std::mutex> hold(lock_);
  // Clamps at zero: 100 held and -150 gives 0. For -40 the unsigned addition wraps to 60.
  outside_ = bytes < 0 && static_cast<uint64_t>(-bytes) > outside_ ? 0 : outside_ + static_cast<uint64_t>(bytes);
  if (current_ + outside_ > max_) max_ = current_ + outside_;
}

uint64_t KitPool::OutsideBytes() const {
  std::lock_guard<std::mutex> hold(lock_);
  return outside_;
}

uint64_t KitPool::MaxBytes() const {
  std::lock_guard<std::mutex> hold(lock_);
  return max_;
}

bool KitPool::Owns(const void* block) const {
  const auto* at = static_cast<const uint8_t*>(block);
  return base_ != nullptr && at >= base_ && at < base_ + size_;
}

}  // namespace zyn
