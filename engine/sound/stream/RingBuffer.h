#pragma once
// Byte rings that carry stream data: a channel's ring (RingBuffer) between the packet parser
// and the kit's reads, and a stream's file ring (RingBufferChain), several rings used one
// after another as one. Neither checks free space or content: callers ask only for what
// fits or what is stored.
//
//   zyn::RingBuffer ring(storage, 23038, &lock);
//   ring.Write(bytes, n);                      // n <= ring.Free()
//   ring.Peek(out, 0, 16);                     // look without consuming
//   ring.Read(out, 16);                        // consume
//   taken = channelRing.CopyFrom(fileRing, 4096);
//
// One writer and one reader at a time: each offset belongs to its side, and only the stored
// count, which both change, is changed under the lock when one is given.

#include <cstdint>

#include "platform/threads/CriticalSection.h"

namespace zyn {

/// A byte ring. A null pointer only moves the position: Write(null) accounts for bytes
/// already placed, Read(null) discards.
class IRingBuffer {
 public:
  virtual ~IRingBuffer() = default;
  virtual void Write(const void* source, uint32_t length) = 0;
  virtual void Read(void* destination, uint32_t length) = 0;
  /// Bytes held now.
  virtual uint32_t Stored() const = 0;
  virtual uint32_t Capacity() const = 0;
  uint32_t Free() const { return Capacity() - Stored(); }
};

class RingBuffer final : public IRingBuffer {
 public:
  RingBuffer(uint8_t* storage, uint32_t capacity, platform::CriticalSection* lock)
      : capacity_(capacity), storage_(storage), lock_(lock) {}

  void Write(const void* source, uint32_t length) override;
  void Read(void* destination, uint32_t length) override;
  uint32_t Stored() const override;
  uint32_t Capacity() const override { return capacity_; }
  /// Copies `length` bytes starting `offset` past the read position, without consuming.
  void Peek(void* destination, uint32_t offset, uint32_t length) const;
  /// Moves min(n, free space, the source's stored bytes) from `source`; the count moved.
  uint32_t CopyFrom(IRingBuffer& source, uint32_t n);
  /// Forgets every byte held.
  void Clear();
  uint8_t* Storage() const { return storage_; }
  uint32_t ReadOffset() const { return readOffset_; }
  uint32_t WriteOffset() const { return writeOffset_; }

 private:
  void AddStored(int64_t delta);

  uint32_t capacity_;
  uint32_t stored_ = 0;
  uint8_t* storage_;
  uint32_t readOffset_ = 0;
  uint32_t writeOffset_ = 0;
  platform::CriticalSection* lock_;
};

/// Up to 12 rings used one after another as one ring.
class RingBufferChain final : public IRingBuffer {
 public:
  static constexpr uint32_t kMaxRings = 12;

  RingBufferChain() = default;
  ~RingBufferChain() override;
  RingBufferChain(const RingBufferChain&) = delete;
  RingBufferChain& operator=(const RingBufferChain&) = delete;

  void Write(const void* source, uint32_t length) override;
  void Read(void* destination, uint32_t length) override;
  uint32_t Stored() const override { return stored_; }
  uint32_t Capacity() const override { return capacity_; }
  /// Appends a ring over `storage`; false when 12 rings exist.
  bool AddBuffer(uint8_t* storage, uint32_t size);
  /// Takes the last ring off and answers its storage (null when none); for emptying a chain
  /// that is going away.
  uint8_t* RemoveLastBuffer();
  uint32_t RingCount() const { return ringCount_; }

 private:
  // Walks `length` bytes from `position` in ring `index`, calling `step(ring, offset, piece)`.
  template <class Step>
  void Walk(uint32_t* index, uint32_t* position, uint32_t length, Step step);

  uint32_t capacity_ = 0;
  uint32_t stored_ = 0;
  uint8_t* storage_[kMaxRings] = {};
  uint32_t ringEnd_[kMaxRings] = {};  // cumulative end offset of each ring
  uint32_t ringCount_ = 0;
  uint32_t readRing_ = 0;
  uint32_t writeRing_ = 0;
  uint32_t readPosition_ = 0;  // offsets in the whole chain
  uint32_t writePosition_ = 0;
};

}  // namespace zyn
