#pragma once
// Writes CDRM containers exactly as the CDRM layer reads them
// (engine/resource/CdrmFormat.h): stored and zlib blocks, several zlib streams per block,
// extra bytes after the table, containers chained with "NEXT" markers.
//
//   std::vector<uint8_t> packed = packer::PackCdrm(drmBytes, 64 * 1024, 2);   // zlib blocks
//
//   packer::CdrmContainer container;
//   container.blocks.push_back({.type = 0, .bytes = header});
//   container.blocks.push_back({.type = 2, .bytes = body, .streamSize = 4096});
//   std::vector<uint8_t> file = packer::WriteCdrm({container, next});

#include <cstdint>
#include <vector>

namespace packer {

struct CdrmBlock {
  uint8_t type = 2;              // 0 or 1 stored, 2 zlib; others are written as given
  std::vector<uint8_t> bytes;    // the unpacked bytes
  uint32_t streamSize = 0;       // zlib: unpacked bytes per stream (a multiple of 16); 0: one stream
  std::vector<uint8_t> packed;   // when not empty, written instead of packing `bytes`
};

struct CdrmContainer {
  std::vector<CdrmBlock> blocks;
  uint32_t extraSize = 0;   // bytes after the block table that the reader skips
  uint32_t nextCount = 16;  // the "NEXT" count written after this container when another follows
};

/// The bytes of the containers, chained.
std::vector<uint8_t> WriteCdrm(const std::vector<CdrmContainer>& containers);
/// Packs `bytes` into blocks of `blockSize` (a multiple of 16) of one type, at most
/// `blocksPerContainer` blocks per container.
std::vector<uint8_t> PackCdrm(const std::vector<uint8_t>& bytes, uint32_t blockSize, uint8_t type,
                              uint32_t blocksPerContainer = 0x4000);
/// The zlib streams of one block: each stream at a 16-byte step of the packed bytes.
std::vector<uint8_t> PackZlibStreams(const std::vector<uint8_t>& bytes, uint32_t streamSize);

}  // namespace packer
