/*
 * Manages one block from the kit's default memory manager, with a length in use and a capacity.
 * Writes, indexing and resizing replace the block when it must grow, so a pointer from GetData or
 * At is valid only until the next such call. Sizes are computed in 64 bits and compared with the
 * 32-bit maximum before anything is changed. The checksum methods work on the bytes in use and
 * treat the last one as the stored checksum.
 */
#include "net/kit/streams/Buffer.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "net/kit/errors/LastError.h"
#include "net/kit/errors/ResultCodes.h"
#include "net/kit/memory/MemoryManager.h"

namespace Corvane {

namespace {

constexpr uint64_t kMaxSize = std::numeric_limits<uint32_t>::max();
constexpr uint32_t kWordBytes = 4;

unsigned char* NewBlock(uint32_t bytes) {
  if (bytes == 0) return nullptr;
  return static_cast<unsigned char*>(MemoryManager::Allocate(MemoryManager::GetDefault(), bytes));
}

void FreeBlock(unsigned char* block) { MemoryManager::Free(MemoryManager::GetDefault(), block); }

}  // namespace

Buffer::Buffer(uint32_t capacity) : data_(NewBlock(capacity)), capacity_(data_ != nullptr ? capacity : 0) {}

// Assign takes a non-const buffer because GetLength may lower the stored length of the source.
Buffer::Buffer(const Buffer& other) : Buffer(other.capacity_) {
  Assign(const_cast<Buffer&>(other));
}

Buffer::~Buffer() { FreeBlock(data_); }

bool Buffer::Read(void* destination, uint32_t n, uint32_t offset) {
  // Summed in 64 bits, since a large offset plus n could wrap round and pass the check.
  if (uint64_t{offset} + n > GetLength()) {
    SignalErrorCode(kErrorBufferExtractionOverflow);
    return false;
  }
  if (n != 0) std::memcpy(destination, data_ + offset, n);
  return true;
}

bool Buffer::Write(const void* source, uint32_t n, uint32_t offset) {
  const uint32_t length = GetLength();
  const uint32_t start = offset == kAppend ? length : offset;
  const uint64_t end = uint64_t{start} + n;
  if (end > kMaxSize) return false;
  // A write inside the used bytes must not shorten the buffer: 4 bytes at offset 2 of a length of
  // 10 leave it at 10.
  const auto newLength = static_cast<uint32_t>(std::max<uint64_t>(length, end));
  if (newLength > capacity_) {
    // An empty capacity starts at the exact need, because doubling 0 would never end. Otherwise a
    // capacity of 8 that must hold 20 goes to 16, then 32.
    uint64_t capacity = capacity_ == 0 ? newLength : capacity_;
    while (capacity < newLength) capacity *= 2;
    if (capacity > kMaxSize) return false;
    unsigned char* block = NewBlock(static_cast<uint32_t>(capacity));
    if (block == nullptr) return false;
    if (capacity_ != 0) std::memcpy(block, data_, capacity_);
    // The source may lie in the old block (a buffer appended to itself): copy before it goes.
    if (n != 0) std::memcpy(block + start, source, n);
    FreeBlock(data_);
    data_ = block;
    capacity_ = static_cast<uint32_t>(capacity);
  } else if (n != 0) {
    // The source may overlap the target inside this same block, which memcpy does not allow.
    std::memmove(data_ + start, source, n);
  }
  length_ = newLength;
  return true;
}

unsigned char* Buffer::At(uint32_t index) {
  if (index >= capacity_) {
    // Index 100 grows the capacity to 150. For index 1 the product rounds down to 1, so index + 1
    // = 2 is used instead.
    const uint64_t grown = std::max<uint64_t>(uint64_t{index} * 15 / 10, uint64_t{index} + 1);
    if (grown > kMaxSize || !Resize(static_cast<uint32_t>(grown))) return nullptr;
  }
  if (index >= GetLength()) length_ = index + 1;
  return data_ + index;
}

bool Buffer::Resize(uint32_t capacity) {
  if (capacity == capacity_) return true;
  unsigned char* block = NewBlock(capacity);
  // A null block is a failure only when bytes were asked for; capacity 0 legitimately has none.
  if (block == nullptr && capacity != 0) return false;
  const uint32_t kept = std::min(capacity, capacity_);
  if (kept != 0) std::memcpy(block, data_, kept);
  FreeBlock(data_);
  data_ = block;
  capacity_ = capacity;
  return true;
}

bool Buffer::Assign(Buffer& other) {
  if (&other == this) return true;
  const uint32_t length = other.GetLength();
  // With the length at 0, the appending Write below starts at the front. If growth fails, this
  // buffer is left empty.
  length_ = 0;
  if (capacity_ < length && !Resize(length)) return false;
  return Write(other.data_, length);
}

bool Buffer::Append(Buffer& other) {
  const uint32_t length = other.GetLength();
  if (length == 0) return true;
  return Write(other.data_, length);
}

bool Buffer::Equals(Buffer& other) {
  const uint32_t length = GetLength();
  if (length != other.GetLength()) return false;
  return length == 0 || std::memcmp(data_, other.data_, length) == 0;
}

// Sums whole little-endian words, then adds the four bytes of that sum, any leftover bytes and the
// base. Carries between bytes inside the word sum count: FF 00 00 00 01 00 00 00 over base 0 sums
// to 0x100 and gives 1, where a plain byte sum would give 0. With n = 6, one word and two single
// bytes are added.
uint8_t Buffer::ComputeChecksum(uint32_t n, uint8_t base) {
  n = std::min(n, GetLength());
  const uint32_t words = n / kWordBytes;
  uint32_t wordSum = 0;  // modulo 2^32: the carries between its bytes are lost
  for (uint32_t i = 0; i < words; ++i) {
    const unsigned char* p = data_ + i * kWordBytes;
    wordSum += uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
  }
  uint32_t sum = base;
  for (uint32_t i = words * kWordBytes; i < n; ++i) sum += data_[i];
  sum += (wordSum & 0xFF) + ((wordSum >> 8) & 0xFF) + ((wordSum >> 16) & 0xFF) + (wordSum >> 24);
  return static_cast<uint8_t>(sum);
}

bool Buffer::AppendChecksum(uint8_t base) {
  // Computed before the write, so the checksum does not cover itself.
  const uint8_t checksum = ComputeChecksum(GetLength(), base);
  return Write(&checksum, 1);
}

bool Buffer::VerifyChecksum(uint8_t base) {
  const uint32_t length = GetLength();
  if (length == 0) return false;
  return data_[length - 1] == ComputeChecksum(length - 1, base);
}

uint8_t Buffer::GetLastByte() {
  const uint32_t length = GetLength();
  return length == 0 ? 0 : data_[length - 1];
}

void Buffer::RemoveLastByte() {
  // GetLength first lowers the length to the capacity, so the byte dropped is the last one really
  // held.
  if (GetLength() != 0) --length_;
}

}  // namespace Corvane
