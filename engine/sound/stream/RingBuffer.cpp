/*
 * Two byte queues: RingBuffer wraps within one block of storage, and RingBufferChain joins several
 * blocks into one longer ring. Both keep a read place, a write place and a count of stored bytes.
 * Write needs enough free space and Read enough stored bytes; callers see to that beforehand,
 * while CopyFrom limits itself.
 */
#include "engine/sound/stream/RingBuffer.h"

#include <cstring>
#include <mutex>

namespace zyn {

// The lock, when there is one, guards only the count. The signed 64-bit delta lets one function
// add and subtract any 32-bit length.
void RingBuffer::AddStored(int64_t delta) {
  if (lock_ == nullptr) {
    stored_ = static_cast<uint32_t>(stored_ + delta);
    return;
  }
  std::lock_guard<platform::CriticalSection> hold(*lock_);
  stored_ = static_cast<uint32_t>(stored_ + delta);
}

uint32_t RingBuffer::Stored() const {
  if (lock_ == nullptr) return stored_;
  std::lock_guard<platform::CriticalSection> hold(*lock_);
  return stored_;
}

// A null source moves the offset and count only, for bytes already in place. With capacity 16 and
// offset 12, 10 bytes go as 4 at the end and 6 at the start, leaving the offset at 6.
void RingBuffer::Write(const void* source, uint32_t length) {
  if (source != nullptr) {
    const uint32_t first = length < capacity_ - writeOffset_ ? length : capacity_ - writeOffset_;
    std::memcpy(storage_ + writeOffset_, source, first);
    std::memcpy(storage_, static_cast<const uint8_t*>(source) + first, length - first);
  }
  writeOffset_ = (writeOffset_ + length) % capacity_;
  // Counted last, so a reader going by Stored never sees bytes that are not yet copied.
  AddStored(length);
}

void RingBuffer::Read(void* destination, uint32_t length) {
  if (destination != nullptr) Peek(destination, 0, length);
  readOffset_ = (readOffset_ + length) % capacity_;
  // Space is given back only after the copy, so a writer cannot overwrite bytes still being read.
  AddStored(-static_cast<int64_t>(length));
}

void RingBuffer::Peek(void* destination, uint32_t offset, uint32_t length) const {
  // Summed in 64 bits, as the two offsets together could overflow 32.
  const uint32_t at = static_cast<uint32_t>((static_cast<uint64_t>(readOffset_) + offset) % capacity_);
  const uint32_t first = length < capacity_ - at ? length : capacity_ - at;
  std::memcpy(destination, storage_ + at, first);
  std::memcpy(static_cast<uint8_t*>(destination) + first, storage_, length - first);
}

uint32_t RingBuffer::CopyFrom(IRingBuffer& source, uint32_t n) {
  // Read once: the reader may free more meanwhile, and the count must stay within n.
  const uint32_t room = Free();
  // The smallest of the three limits wins: n 10, room 8 and 6 available moves 6.
  uint32_t count = n < room ? n : room;
  const uint32_t available = source.Stored();
  if (count > available) count = available;
  // Into the free space in at most two pieces, then accounted for at once.
  const uint32_t first = count < capacity_ - writeOffset_ ? count : capacity_ - writeOffset_;
  source.Read(storage_ + writeOffset_, first);
  source.Read(storage_, count - first);
  // Advances past the bytes just read straight into storage.
  Write(nullptr, count);
  return count;
}

// Offsets are reset outside the lock, so no read or write may be running.
void RingBuffer::Clear() {
  readOffset_ = 0;
  writeOffset_ = 0;
  AddStored(-static_cast<int64_t>(Stored()));
}

// Frees no storage: the blocks belong to whoever added them.
RingBufferChain::~RingBufferChain() = default;

// Positions count across the whole chain and ringEnd_ holds running totals. With rings of 100 and
// 50, 30 bytes from position 90 go as 10 at the end of ring 0 and 20 at the start of ring 1. A
// nonzero length needs at least one buffer.
template <class Step>
void RingBufferChain::Walk(uint32_t* index, uint32_t* position, uint32_t length, Step step) {
  while (length > 0) {
    const uint32_t ringStart = *index == 0 ? 0 : ringEnd_[*index - 1];
    const uint32_t left = ringEnd_[*index] - *position;
    const uint32_t piece = length < left ? length : left;
    step(storage_[*index] + (*position - ringStart), piece);
    *position += piece;
    length -= piece;
    // Moves on as soon as a ring is used up, so index and position always name a byte inside a
    // ring.
    if (*position == ringEnd_[*index]) {
      ++*index;
      if (*index == ringCount_) {
        *index = 0;
        *position = 0;
      }
    }
  }
}

void RingBufferChain::Write(const void* source, uint32_t length) {
  const auto* from = static_cast<const uint8_t*>(source);
  Walk(&writeRing_, &writePosition_, length, [&from](uint8_t* at, uint32_t piece) {
    if (from == nullptr) return;
    std::memcpy(at, from, piece);
    from += piece;
  });
  stored_ += length;
}

void RingBufferChain::Read(void* destination, uint32_t length) {
  auto* to = static_cast<uint8_t*>(destination);
  Walk(&readRing_, &readPosition_, length, [&to](uint8_t* at, uint32_t piece) {
    if (to == nullptr) return;
    std::memcpy(to, at, piece);
    to += piece;
  });
  stored_ -= length;
}

bool RingBufferChain::AddBuffer(uint8_t* storage, uint32_t size) {
  if (ringCount_ == kMaxRings || size == 0) return false;
  storage_[ringCount_] = storage;
  capacity_ += size;
  ringEnd_[ringCount_] = capacity_;
  ++ringCount_;
  return true;
}

// Hands blocks back last first, then null, so a caller can loop until null to recover them all.
uint8_t* RingBufferChain::RemoveLastBuffer() {
  if (ringCount_ == 0) return nullptr;
  // The chain is being emptied: its bytes and positions go with it.
  --ringCount_;
  uint8_t* storage = storage_[ringCount_];
  capacity_ = ringCount_ == 0 ? 0 : ringEnd_[ringCount_ - 1];
  readRing_ = writeRing_ = 0;
  readPosition_ = writePosition_ = 0;
  stored_ = 0;
  return storage;
}

}  // namespace zyn
