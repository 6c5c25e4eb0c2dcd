/*
 * Walks an image's chunks with one cursor and a stack of open chunk headers, whose sizes bound
 * word reads and tell where closing lands. Swapping is done in place as the cursor advances, so a
 * later native reader finds the headers already in machine order.
 */
#include "bfx/runtime/resources/ChunkReader.h"

#include <cstddef>

#include "bfx/runtime/memory/MemoryCategory.h"
#include "bfx/runtime/resources/ByteOrder.h"
#include "bfx/runtime/resources/ImageLayout.h"

namespace bfx {

ChunkReader::ChunkReader(void* image, Mode mode) : image_(static_cast<uint8_t*>(image)), openChunks_(kCategorySystem) {
  uint8_t* start = image_;
  // Zero reads the same in both byte orders, so the marker can be tested before the order is
  // known. Clearing it records that the header is now native.
  if (mode == kConvert && LoadWord(start + offsetof(ImageHeader, byteOrder), false) != 0) {
    swapped_ = true;
    StoreWord(start + offsetof(ImageHeader, byteOrder), 0);
    SwapWord(start + offsetof(ImageHeader, version));
    SwapWord(start + offsetof(ImageHeader, payloadLength));
    SwapWord(start + offsetof(ImageHeader, checksum));
  }
  cursor_ = start + sizeof(ImageHeader);
  // Read after the swap above, since the length must be in machine order here.
  end_ = cursor_ + LoadWord(start + offsetof(ImageHeader, payloadLength), false);
}

void ChunkReader::OpenChunk() {
  if (swapped_) SwapWords(cursor_, sizeof(ChunkHeader) / sizeof(uint32_t));
  openChunks_.Push(cursor_);
  cursor_ += sizeof(ChunkHeader);
}

void ChunkReader::CloseChunk() {
  if (openChunks_.Count() == 0) return;
  uint8_t* header = openChunks_[openChunks_.Count() - 1];
  openChunks_.PopBack();
  // Computed from the header, not the cursor: a header at offset 24 with size 8 puts the cursor at
  // 24 + 12 + 8 = 44.
  cursor_ = header + sizeof(ChunkHeader) + LoadWord(header + offsetof(ChunkHeader, size), false);
}

uint8_t* ChunkReader::ReadWord() {
  uint8_t* limit = end_;
  if (openChunks_.Count() > 0) {
    uint8_t* header = openChunks_[openChunks_.Count() - 1];
    limit = header + sizeof(ChunkHeader) + LoadWord(header + offsetof(ChunkHeader, size), false);
  }
  // The first test matters because a handler may have moved the cursor past the limit, and the
  // negative difference would become a huge size_t.
  if (cursor_ > limit || static_cast<size_t>(limit - cursor_) < sizeof(uint32_t)) return nullptr;
  uint8_t* word = cursor_;
  if (swapped_) SwapWord(word);
  cursor_ += sizeof(uint32_t);
  return word;
}

// Needs an open chunk, as do the two getters below; with none the index would be -1.
uint32_t ChunkReader::ChunkId() const { return LoadWord(openChunks_[openChunks_.Count() - 1], false); }

uint32_t ChunkReader::ChunkSize() const {
  return LoadWord(openChunks_[openChunks_.Count() - 1] + offsetof(ChunkHeader, size), false);
}

uint32_t ChunkReader::ChunkFlags() const {
  return LoadWord(openChunks_[openChunks_.Count() - 1] + offsetof(ChunkHeader, flags), false);
}

}  // namespace bfx
