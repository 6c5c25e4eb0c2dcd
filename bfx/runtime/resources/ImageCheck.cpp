/*
 * Judges an image's stored bytes without writing to them. The tests in CheckImage build on each
 * other: the header must fit before its fields are read, and the payload must fit its holder
 * before the checksum and the chunk walk read through it.
 */
#include "bfx/runtime/resources/ImageCheck.h"

#include "bfx/runtime/resources/ByteOrder.h"
#include "bfx/runtime/resources/ImageLayout.h"

namespace bfx {

uint32_t ImageChecksum(const uint8_t* payload, size_t length) {
  uint32_t sum = 0;
  // Assembling words from single bytes gives the same sum on any machine, whatever the image's
  // order. Bytes 00 00 00 01 00 00 01 00 give 1 + 256 = 257.
  for (size_t at = 0; at + sizeof(uint32_t) <= length; at += sizeof(uint32_t)) {
    sum += (uint32_t{payload[at]} << 24) | (uint32_t{payload[at + 1]} << 16) | (uint32_t{payload[at + 2]} << 8) |
           uint32_t{payload[at + 3]};
  }
  return sum;
}

bool ChunksFit(const uint8_t* payload, size_t length, bool swapped) {
  size_t at = 0;
  while (at < length) {
    if (length - at < sizeof(ChunkHeader)) return false;
    const uint32_t size = LoadWord(payload + at + offsetof(ChunkHeader, size), swapped);
    // The test before this one keeps the subtraction from wrapping. With 20 bytes left, a body of
    // 8 fits and one of 9 does not.
    if (size > length - at - sizeof(ChunkHeader)) return false;
    at += sizeof(ChunkHeader) + size;
  }
  return true;
}

ImageVerdict CheckImage(const void* image, size_t holderLength) {
  const uintptr_t address = reinterpret_cast<uintptr_t>(image);
  if (image == nullptr || address % kImageAlignment != 0) return ImageVerdict::kMisaligned;
  if (holderLength < sizeof(ImageHeader)) return ImageVerdict::kShorterThanHeader;
  const auto* bytes = static_cast<const uint8_t*>(image);
  const uint32_t marker = LoadWord(bytes + offsetof(ImageHeader, byteOrder), false);
  // Tested before the marker is taken as a byte order, because any nonzero value would otherwise
  // just mean swapped.
  if (marker == kPoisonedImage || marker == ByteSwapped(kPoisonedImage)) return ImageVerdict::kPoisoned;
  const bool swapped = marker != 0;
  if (LoadWord(bytes + offsetof(ImageHeader, version), swapped) != kImageVersion) return ImageVerdict::kWrongVersion;
  // This word is kept in machine order, so it is loaded without swapping even in a swapped image.
  if ((LoadWord(bytes + offsetof(ImageHeader, flags), false) & kImageAdded) != 0) return ImageVerdict::kAlreadyAdded;
  const uint32_t length = LoadWord(bytes + offsetof(ImageHeader, payloadLength), swapped);
  if (length > holderLength - sizeof(ImageHeader)) return ImageVerdict::kPayloadPastHolder;
  const uint8_t* payload = bytes + sizeof(ImageHeader);
  if (ImageChecksum(payload, length) != LoadWord(bytes + offsetof(ImageHeader, checksum), swapped)) {
    return ImageVerdict::kChecksumMismatch;
  }
  if (!ChunksFit(payload, length, swapped)) return ImageVerdict::kChunkPastEnd;
  return ImageVerdict::kAccepted;
}

}  // namespace bfx
