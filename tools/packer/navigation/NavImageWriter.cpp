/*
 * Frames finished chunk bodies as one image and supplies the word helpers the mesh and volume
 * writers share. Appended words pass through PutWord, which grows the vector and lets SetWord fill
 * the new bytes. WriteNavImage builds the whole payload before the header, because the header
 * states its length and checksum.
 */
#include "tools/packer/navigation/NavImageWriter.h"

#include <cstddef>
#include <cstring>

#include "bfx/runtime/resources/ImageCheck.h"
#include "bfx/runtime/resources/ImageLayout.h"

namespace packer {

// Overwrites four existing bytes and never grows `out`, so `at` + 4 must not pass its end.
// 0x11223344 is stored as 44 33 22 11 in little-endian order and 11 22 33 44 in big-endian.
void SetWord(std::vector<uint8_t>& out, size_t at, uint32_t word, WordOrder order) {
  for (int i = 0; i < 4; ++i) {
    const int shift = order == WordOrder::kLittle ? 8 * i : 8 * (3 - i);
    out[at + static_cast<size_t>(i)] = static_cast<uint8_t>(word >> shift);
  }
}

void PutWord(std::vector<uint8_t>& out, uint32_t word, WordOrder order) {
  out.resize(out.size() + sizeof(word));
  SetWord(out, out.size() - sizeof(word), word, order);
}

void PutFloatWord(std::vector<uint8_t>& out, float value, WordOrder order) {
  uint32_t word;
  std::memcpy(&word, &value, sizeof(word));
  PutWord(out, word, order);
}

std::vector<uint8_t> WriteNavImage(const std::vector<NavChunk>& chunks, WordOrder order) {
  std::vector<uint8_t> payload;
  for (const NavChunk& chunk : chunks) {
    PutWord(payload, chunk.id, order);
    // The size counts the body alone, without the three words in front of it.
    PutWord(payload, static_cast<uint32_t>(chunk.body.size()), order);
    PutWord(payload, chunk.flags, order);
    payload.insert(payload.end(), chunk.body.begin(), chunk.body.end());
  }
  std::vector<uint8_t> image;
  PutWord(image, order == WordOrder::kBig ? kBigEndianMarker : 0, order);
  PutWord(image, bfx::kImageVersion, order);
  PutWord(image, static_cast<uint32_t>(payload.size()), order);
  PutWord(image, bfx::ImageChecksum(payload.data(), payload.size()), order);
  PutWord(image, 0, WordOrder::kLittle);  // flags: never converted
  PutWord(image, 0, order);
  static_assert(sizeof(bfx::ImageHeader) == 6 * sizeof(uint32_t));
  image.insert(image.end(), payload.begin(), payload.end());
  return image;
}

}  // namespace packer
