/*
 * Keeps strings as pointers to counted blocks, so a copy costs one increment and an edit never
 * touches bytes that another string reads. Edits end in Rebuild or AppendFill, which fill a fresh
 * block from NewBlock and hand it to Adopt. Share and Drop are the two halves of the counting:
 * Share adds a use and Drop takes one away, freeing a heap block at 0.
 */
#include "engine/core/text/SharedString.h"

#include <cstddef>
#include <cstring>

#include "engine/core/FatalError.h"
#include "engine/core/memory/GameHeapAllocator.h"
#include "engine/core/memory/MemorySystem.h"
#include "engine/core/text/FormatCut.h"

namespace zyn {

// Its own use keeps it from reaching 0 through balanced drops.
SharedString::EmptyBlock SharedString::sEmptyBlock = {{0, 1}, 0};

SharedString::SharedString() { Share(&sEmptyBlock.header); }

SharedString::SharedString(const char* text) {
  if (text == nullptr || text[0] == '\0') {
    Share(&sEmptyBlock.header);
    return;
  }
  const size_t length = std::strlen(text);
  mBlock = NewBlock(static_cast<int64_t>(length));
  std::memcpy(TextOf(mBlock), text, length);
}

SharedString::SharedString(const SharedString& other) { Share(other.mBlock); }

SharedString& SharedString::operator=(const SharedString& other) {
  if (mBlock != other.mBlock) {
    // Share overwrites mBlock without dropping it, so the old pointer has to be kept for Drop.
    Block* old = mBlock;
    Share(other.mBlock);
    Drop(old);
  }
  return *this;
}

SharedString::~SharedString() { Drop(mBlock); }

void SharedString::Detach() { Rebuild(CStr(), Length(), nullptr, 0, nullptr, 0); }

void SharedString::Append(const char* bytes, int32_t n) {
  Rebuild(CStr(), Length(), bytes, n > 0 ? n : 0, nullptr, 0);
}

void SharedString::Append(const char* text) {
  Append(text, text != nullptr ? static_cast<int32_t>(std::strlen(text)) : 0);
}

void SharedString::AppendFill(int32_t n, char byte) {
  if (n < 0) n = 0;
  const int32_t length = Length();
  // The sum is taken in 64 bits, so that a total above INT32_MAX reaches the check in NewBlock
  // instead of overflowing.
  Block* block = NewBlock(int64_t{length} + n);
  std::memcpy(TextOf(block), CStr(), static_cast<size_t>(length));
  std::memset(TextOf(block) + length, static_cast<unsigned char>(byte), static_cast<size_t>(n));
  Adopt(block);
}

// The kept head, the new bytes and the kept tail become the three parts of Rebuild. On "abcdef",
// position 2, count 10 and the bytes "XY" cut count to 4, leave an empty tail at 6 and give
// "abXY".
void SharedString::Replace(int32_t position, int32_t count, const char* bytes, int32_t n) {
  const int32_t length = Length();
  if (position < 0 || position >= length) return;
  if (count < 0) count = 0;
  if (count > length - position) count = length - position;
  const int32_t tail = position + count;
  Rebuild(CStr(), position, bytes, n > 0 ? n : 0, CStr() + tail, length - tail);
}

void SharedString::Resize(int32_t n, char fill) {
  if (n < 0) n = 0;
  const int32_t length = Length();
  if (n > length) {
    AppendFill(n - length, fill);
  } else if (n < length) {
    Rebuild(CStr(), n, nullptr, 0, nullptr, 0);
  }
}

int SharedString::Format(int32_t size, const char* format, ...) {
  if (size <= 0) return 0;
  auto* buffer = static_cast<char*>(GameHeap().Alloc(static_cast<size_t>(size) + 1, kMemMisc));
  va_list args;
  va_start(args, format);
  const int written = FormatCut(buffer, static_cast<size_t>(size), format, args);
  va_end(args);
  // Clearing waits until the formatting is done, so arguments may point into this string's own
  // text.
  Resize(0, 0);
  if (written > 0) Append(buffer, written);
  GameHeap().Free(buffer);
  return written;
}

void SharedString::Rebuild(const char* a, int32_t aLength, const char* b, int32_t bLength, const char* c,
                           int32_t cLength) {
  // The parts may lie in the old block, which stays alive until they are copied.
  Block* block = NewBlock(int64_t{aLength} + bLength + cLength);
  char* out = TextOf(block);
  if (aLength > 0) std::memcpy(out, a, static_cast<size_t>(aLength));
  if (bLength > 0) std::memcpy(out + aLength, b, static_cast<size_t>(bLength));
  if (cLength > 0) std::memcpy(out + aLength + bLength, c, static_cast<size_t>(cLength));
  Adopt(block);
}

// The block arrives with the use count of 1 set by NewBlock, so it is not counted again here.
void SharedString::Adopt(Block* block) {
  Drop(mBlock);
  mBlock = block;
}

// At 65535 uses the increment gives 0. Detach then copies the text into a new block, and its Drop
// takes the old count from 0 back to 65535, so the other users keep their block. mBlock must be
// set first, as Detach reads the text through it.
void SharedString::Share(Block* block) {
  mBlock = block;
  if (++block->useCount == 0) Detach();  // the 16-bit count wrapped
}

SharedString::Block* SharedString::NewBlock(int64_t length) {
  // Leaves room for the header and the terminator within INT32_MAX.
  if (length > INT32_MAX - static_cast<int64_t>(sizeof(Block)) - 1) {
    FatalError("Shared string of %lld bytes is too long\n", static_cast<long long>(length));
  }
  const size_t bytes = sizeof(Block) + static_cast<size_t>(length) + 1;
  auto* block = static_cast<Block*>(GameHeap().Alloc(bytes, kMemDebug));
  block->length = static_cast<int32_t>(length);
  block->useCount = 1;
  TextOf(block)[length] = '\0';
  return block;
}

void SharedString::Drop(Block* block) {
  // The static empty block is never freed, whatever its count says.
  if (--block->useCount == 0 && block != &sEmptyBlock.header) GameHeap().Free(block);
}

}  // namespace zyn
