#pragma once
// Writes navigation data images as the middleware adds them: the 24-byte header (version,
// payload length, checksum), then the chunks, in either byte order. A big-endian image
// keeps its flags word in little-endian order, as the reader never converts it; chunk
// bodies come already in the image's order (each body's writer knows its own words).
//
//   std::vector<packer::NavChunk> chunks{{bfx::kPlannerChunkId, 0, meshBytes}};
//   std::vector<uint8_t> image = packer::WriteNavImage(chunks, packer::WordOrder::kBig);

#include <cstddef>
#include <cstdint>
#include <vector>

namespace packer {

enum class WordOrder { kLittle, kBig };

struct NavChunk {
  uint32_t id;
  uint32_t flags;  // 0: dispatched to the id's handler
  std::vector<uint8_t> body;
};

/// The byte-order word of a big-endian image (any non-zero word reads as the other order).
inline constexpr uint32_t kBigEndianMarker = 1;

/// Appends `word` in `order`.
void PutWord(std::vector<uint8_t>& out, uint32_t word, WordOrder order);
/// Stores `word` in `order` at `at`.
void SetWord(std::vector<uint8_t>& out, size_t at, uint32_t word, WordOrder order);
void PutFloatWord(std::vector<uint8_t>& out, float value, WordOrder order);

/// The image of `chunks`, one after another.
std::vector<uint8_t> WriteNavImage(const std::vector<NavChunk>& chunks, WordOrder order);

}  // namespace packer
