#pragma once
// A reusable block that keeps the largest size asked of it.
//
//   zyn::ScratchBuffer scratch;
//   void* block = scratch.Reserve(length);       // at least length + 16 bytes
//   auto* header = static_cast<zyn::ScratchHeader*>(block);
//   memcpy(header->payload, bytes, length);
//
// Each Reserve writes a 16-byte header at the block's start: the length, then a
// pointer to the byte after the header. Contents are not kept when the block grows.

#include <cstdint>

namespace zyn {

/// The header Reserve writes at the start of the block.
struct ScratchHeader {
  uint32_t length;
  uint8_t* payload;  // the byte after the header
};
static_assert(sizeof(ScratchHeader) == 16, "the payload starts 16 bytes into the block");

class ScratchBuffer {
 public:
  ScratchBuffer() = default;
  ScratchBuffer(const ScratchBuffer&) = delete;
  ScratchBuffer& operator=(const ScratchBuffer&) = delete;
  ~ScratchBuffer();

  /// Makes the block at least length + 16 bytes (a smaller one is replaced by exactly
  /// that many, from operator new), writes the header and returns the block.
  void* Reserve(uint32_t length);

  /// The block (null before the first Reserve).
  void* Block() const { return mBlock; }
  /// Bytes in the block.
  int32_t Capacity() const { return mCapacity; }

 private:
  uint8_t* mBlock = nullptr;
  int32_t mCapacity = 0;
};

}  // namespace zyn
