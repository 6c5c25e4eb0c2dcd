#pragma once
// A chain of byte blocks read as one stream: request and response bodies are appended
// block by block and handed over without copying where they can be. With
// discard-read-buffers set, each block is freed as soon as it has been read out.
//
//   Feldra::ZMemoryBufferChain body(false);
//   body.AppendBuffer(Feldra::ZMemoryBuffer::Create(4096, "GET", 3));
//   char word[3];
//   body.Read(word, 3);

#include <cstdint>

#include "online/feldra/core/IInputStream.h"

namespace Feldra {

/// One block of the chain: `written` bytes filled of `capacity`, read up to `read`.
class ZMemoryBuffer {
 public:
  /// A new block of `capacity` bytes holding the first `n` bytes of `text` (none when
  /// null); null when the memory cannot be had.
  static ZMemoryBuffer* Create(uint32_t capacity, const void* text, uint32_t n);
  /// Takes over a block the library allocated, `filled` of its `capacity` bytes written;
  /// null (the block freed) when the buffer cannot be had.
  static ZMemoryBuffer* Adopt(void* block, uint32_t capacity, uint32_t filled);
  /// Frees the buffer and its block.
  static void Destroy(ZMemoryBuffer* buffer);

  /// Copies as much of the bytes as fits; returns that count.
  uint32_t Write(const void* bytes, uint32_t n);
  /// Copies up to `n` unread bytes; returns that count.
  uint32_t Read(void* destination, uint32_t n);
  /// Moves the read point back by `n`, or to the start when fewer were read.
  void StepBack(uint32_t n);

  uint32_t Capacity() const { return capacity_; }
  uint32_t Written() const { return written_; }
  uint32_t Unread() const { return written_ - read_; }
  uint32_t ReadSoFar() const { return read_; }
  void RewindReading() { read_ = 0; }

 private:
  friend class ZMemoryBufferChain;
  ZMemoryBuffer(unsigned char* block, uint32_t capacity, uint32_t written)
      : block_(block), capacity_(capacity), written_(written) {}

  ZMemoryBuffer* next_ = nullptr;
  unsigned char* block_;
  uint32_t read_ = 0;
  uint32_t capacity_;
  uint32_t written_;
};

class ZMemoryBufferChain : public IInputStream {
 public:
  explicit ZMemoryBufferChain(bool discardReadBuffers) : discardReadBuffers_(discardReadBuffers) {}
  ZMemoryBufferChain(const ZMemoryBufferChain&) = delete;
  ZMemoryBufferChain& operator=(const ZMemoryBufferChain&) = delete;
  ~ZMemoryBufferChain() override;

  /// Links the buffer after the last one (an empty chain reads from it first).
  void AppendBuffer(ZMemoryBuffer* buffer);
  /// The last buffer, or null.
  ZMemoryBuffer* LastBuffer() const;
  /// Moves min(limit, what the stream has left) bytes of the stream into the chain, into
  /// the last buffer's room first; returns the bytes taken.
  uint32_t AppendFrom(IInputStream& stream, uint32_t limit);

  uint32_t Read(void* destination, uint32_t n) override;
  int32_t ReadByte() override;
  void SkipAll() override;
  bool Skip(int64_t n) override;
  bool Rewind() override;
  bool Seek(uint32_t position) override;
  uint32_t Size() const override;
  uint32_t Available() const override;

 private:
  // Frees the buffers before the reading one that have been read out.
  void DiscardReadOut();

  ZMemoryBuffer* first_ = nullptr;
  ZMemoryBuffer* reading_ = nullptr;
  bool discardReadBuffers_;
};

}  // namespace Feldra
