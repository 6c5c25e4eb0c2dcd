#pragma once
// The reference-counted byte buffer every kit message is written into, with the 8-bit
// packet checksum of its bytes.
//
//   Corvane::Buffer* buffer = new Corvane::Buffer(1024);
//   buffer->Write(bytes, 12, Corvane::Buffer::kAppend);
//   buffer->AppendChecksum(base);
//   ...
//   if (buffer->VerifyChecksum(base)) buffer->RemoveLastByte();
//   buffer->Release();
//
// The length may exceed the capacity after the capacity was lowered; every reader first
// lowers the length to the capacity. Sizes are 32-bit: a write or growth whose size does
// not fit 32 bits is refused and changes nothing.

#include <cstdint>
#include <cstring>

#include "net/kit/memory/RefCountedObject.h"

namespace Corvane {

class Buffer : public RefCountedObject {
 public:
  /// The capacity most buffers are made with.
  static constexpr uint32_t kUsualCapacity = 1024;
  /// The offset of Write that appends at the end.
  static constexpr uint32_t kAppend = 0xFFFFFFFFu;

  /// Length 0 and the capacity allocated (0 when the kit block cannot be had).
  explicit Buffer(uint32_t capacity = kUsualCapacity);
  /// The other's capacity and bytes.
  Buffer(const Buffer& other);
  Buffer& operator=(const Buffer&) = delete;
  ~Buffer() override;

  unsigned char* GetData() { return data_; }
  const unsigned char* GetData() const { return data_; }
  /// Bytes in use, after lowering the length to the capacity.
  uint32_t GetLength() {
    if (length_ > capacity_) length_ = capacity_;
    return length_;
  }
  uint32_t GetCapacity() const { return capacity_; }
  /// Sets the length directly.
  void SetLength(uint32_t length) { length_ = length; }
  /// Length 0.
  void Clear() { length_ = 0; }

  /// Copies n bytes from offset; false (error 0xE0000019 recorded) when they are not all
  /// in use, the destination untouched.
  bool Read(void* destination, uint32_t n, uint32_t offset);
  /// Appends n bytes when the capacity holds them already; false (nothing written)
  /// otherwise, for Write to grow the buffer.
  bool AppendInPlace(const void* source, uint32_t n) {
    const uint32_t length = GetLength();
    if (capacity_ - length < n) return false;
    std::memcpy(data_ + length, source, n);
    length_ = length + n;
    return true;
  }
  /// Copies n bytes to offset (kAppend: the end), doubling the capacity until they fit.
  /// False, nothing written, when the end or the capacity would not fit 32 bits or the
  /// block cannot be had. Bytes between the old length and a later offset are left.
  bool Write(const void* source, uint32_t n, uint32_t offset = kAppend);
  /// The byte at index, growing the capacity to index × 15 / 10 (at least index + 1) and
  /// the length to index + 1 as needed; null when that growth cannot be had.
  unsigned char* At(uint32_t index);
  /// A new block of the capacity with the first bytes kept; the length stays. False,
  /// nothing changed, when the block cannot be had.
  bool Resize(uint32_t capacity);
  /// Becomes a copy of the other's bytes.
  bool Assign(Buffer& other);
  /// Appends the other's bytes.
  bool Append(Buffer& other);
  /// Same length and bytes.
  bool Equals(Buffer& other);

  /// The 8-bit checksum of the first n bytes (at most the length) over a base byte.
  uint8_t ComputeChecksum(uint32_t n, uint8_t base);
  /// Appends the checksum of every byte as one more byte.
  bool AppendChecksum(uint8_t base);
  /// True when the last byte is the checksum of the bytes before it; false when empty.
  bool VerifyChecksum(uint8_t base);
  /// The last byte; 0 when empty.
  uint8_t GetLastByte();
  /// Drops the last byte; an empty buffer stays empty.
  void RemoveLastByte();

 private:
  unsigned char* data_ = nullptr;
  uint32_t length_ = 0;
  uint32_t capacity_ = 0;
};

}  // namespace Corvane
