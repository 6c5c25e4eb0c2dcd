#include "online/feldra/core/ZMemoryBufferChain.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "online/feldra/core/Allocation.h"

namespace Feldra {
namespace {

// Skip reads and drops the bytes in pieces of this size.
constexpr uint32_t kSkipPiece = 4096;

}  // namespace

ZMemoryBuffer* ZMemoryBuffer::Create(uint32_t capacity, const void* text, uint32_t n) {
  void* block = Alloc(capacity);
  if (!block && capacity != 0) return nullptr;
  ZMemoryBuffer* buffer = Adopt(block, capacity, 0);
  if (buffer && text) buffer->Write(text, n);
  return buffer;
}

ZMemoryBuffer* ZMemoryBuffer::Adopt(void* block, uint32_t capacity, uint32_t filled) {
  void* memory = Alloc(sizeof(ZMemoryBuffer));
  if (!memory) {
    FreeMemory(block);
    return nullptr;
  }
  return new (memory) ZMemoryBuffer(static_cast<unsigned char*>(block), capacity, std::min(filled, capacity));
}

void ZMemoryBuffer::Destroy(ZMemoryBuffer* buffer) {
  if (!buffer) return;
  FreeMemory(buffer->block_);
  buffer->~ZMemoryBuffer();
  FreeMemory(buffer);
}

uint32_t ZMemoryBuffer::Write(const void* bytes, uint32_t n) {
  const uint32_t count = std::min(n, capacity_ - written_);
  if (count) std::memcpy(block_ + written_, bytes, count);
  written_ += count;
  return count;
}

uint32_t ZMemoryBuffer::Read(void* destination, uint32_t n) {
  const uint32_t count = std::min(n, Unread());
  if (count) std::memcpy(destination, block_ + read_, count);
  read_ += count;
  return count;
}

void ZMemoryBuffer::StepBack(uint32_t n) { read_ -= std::min(n, read_); }

ZMemoryBufferChain::~ZMemoryBufferChain() {
  while (first_) {
    ZMemoryBuffer* next = first_->next_;
    ZMemoryBuffer::Destroy(first_);
    first_ = next;
  }
}

void ZMemoryBufferChain::AppendBuffer(ZMemoryBuffer* buffer) {
  if (!buffer) return;
  buffer->next_ = nullptr;
  if (!first_) {
    first_ = reading_ = buffer;
    return;
  }
  LastBuffer()->next_ = buffer;
}

ZMemoryBuffer* ZMemoryBufferChain::LastBuffer() const {
  ZMemoryBuffer* last = first_;
  while (last && last->next_) last = last->next_;
  return last;
}

uint32_t ZMemoryBufferChain::AppendFrom(IInputStream& stream, uint32_t limit) {
  const uint32_t take = std::min(limit, stream.Available());
  if (take == 0) return 0;
  void* block = Alloc(take);
  if (!block) return 0;
  const uint32_t got = stream.Read(block, take);
  ZMemoryBuffer* last = LastBuffer();
  if (!last || last->Written() == last->Capacity()) {
    AppendBuffer(ZMemoryBuffer::Adopt(block, take, got));  // the block itself, uncopied
    return got;
  }
  const uint32_t fitted = last->Write(block, got);
  if (fitted < got) AppendBuffer(ZMemoryBuffer::Create(got - fitted, static_cast<unsigned char*>(block) + fitted, got - fitted));
  FreeMemory(block);
  return got;
}

void ZMemoryBufferChain::DiscardReadOut() {
  while (discardReadBuffers_ && first_ != reading_) {
    ZMemoryBuffer* next = first_->next_;
    ZMemoryBuffer::Destroy(first_);
    first_ = next;
  }
}

uint32_t ZMemoryBufferChain::Read(void* destination, uint32_t n) {
  unsigned char* out = static_cast<unsigned char*>(destination);
  uint32_t copied = 0;
  while (reading_ && copied < n) {
    copied += reading_->Read(out + copied, n - copied);
    if (reading_->Unread() != 0 || !reading_->next_) break;
    reading_ = reading_->next_;
  }
  // The last buffer stays even when read out: later appends may add to it.
  DiscardReadOut();
  return copied;
}

int32_t ZMemoryBufferChain::ReadByte() {
  unsigned char byte = 0;
  return Read(&byte, 1) == 1 ? byte : -1;
}

void ZMemoryBufferChain::SkipAll() { Skip(Available()); }

bool ZMemoryBufferChain::Skip(int64_t n) {
  if (n < 0) return false;
  unsigned char piece[kSkipPiece];
  while (n > 0) {
    const uint32_t want = static_cast<uint32_t>(std::min<int64_t>(n, kSkipPiece));
    const uint32_t got = Read(piece, want);
    n -= got;
    if (got < want) return false;
  }
  return true;
}

bool ZMemoryBufferChain::Rewind() {
  if (!first_) return false;
  for (ZMemoryBuffer* buffer = first_; buffer; buffer = buffer->next_) buffer->RewindReading();
  reading_ = first_;
  return true;
}

bool ZMemoryBufferChain::Seek(uint32_t position) {
  const uint32_t size = Size();
  if (position > size) return false;
  const uint32_t at = Position();
  if (position >= at) return Skip(position - at);
  if (discardReadBuffers_) {
    // Only the reading buffer is left to step back in.
    if (!reading_ || at - position > reading_->ReadSoFar()) return false;
    reading_->StepBack(at - position);
    return true;
  }
  return Rewind() && Skip(position);
}

uint32_t ZMemoryBufferChain::Size() const {
  uint32_t size = 0;
  for (const ZMemoryBuffer* buffer = first_; buffer; buffer = buffer->next_) size += buffer->Written();
  return size;
}

uint32_t ZMemoryBufferChain::Available() const {
  uint32_t available = 0;
  for (const ZMemoryBuffer* buffer = reading_; buffer; buffer = buffer->next_) available += buffer->Unread();
  return available;
}

}  // namespace Feldra
