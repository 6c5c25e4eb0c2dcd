/*
 * Keeps one heap block that is replaced only by a larger one, so a Reserve that grows it
 * invalidates pointers into the old block.
 */
#include "engine/core/containers/ScratchBuffer.h"

#include <cstddef>
#include <new>

#include "engine/core/FatalError.h"

namespace zyn {

ScratchBuffer::~ScratchBuffer() { delete[] mBlock; }

void* ScratchBuffer::Reserve(uint32_t length) {
  constexpr uint32_t kHeaderBytes = sizeof(ScratchHeader);
  // The capacity is a signed 32-bit count of bytes.
  if (length > static_cast<uint32_t>(INT32_MAX) - kHeaderBytes) {
    FatalError("Scratch buffer of %u bytes is too large\n", length);
  }
  const int32_t needed = static_cast<int32_t>(length + kHeaderBytes);
  // Length 100 needs 116 bytes; a following 50 needs 66 and reuses the block.
  if (mCapacity < needed) {
    delete[] mBlock;
    mBlock = new uint8_t[static_cast<size_t>(needed)];
    mCapacity = needed;
  }
  auto* header = new (mBlock) ScratchHeader{length, mBlock + kHeaderBytes};
  return header;
}

}  // namespace zyn
