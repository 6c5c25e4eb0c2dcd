/*
 * Builds chained CDRM containers in memory. PackCdrm cuts a byte run into blocks and hands them to
 * WriteCdrm, which packs the blocks of a container first, then writes header, block table, extra
 * bytes and block data. Blocks of type 2 go through PackZlibStreams, which deflates them as one or
 * several zlib streams. Alignment inside a container is counted from its own first byte, not from
 * the start of the output.
 */
#include "tools/packer/archives/CdrmWriter.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "tools/packer/archives/ByteAppend.h"

namespace packer {

namespace {

void PadFrom(std::vector<uint8_t>& out, size_t start) {
  while ((out.size() - start) % 16 != 0) out.push_back(0);
}

// compressBound gives the worst-case size, so the buffer always suffices; compress2 then lowers
// size to the bytes really written, and the vector is cut to that.
std::vector<uint8_t> Deflate(const uint8_t* bytes, size_t count) {
  uLongf size = compressBound(static_cast<uLong>(count));
  std::vector<uint8_t> out(size);
  if (compress2(out.data(), &size, bytes, static_cast<uLong>(count), Z_DEFAULT_COMPRESSION) != Z_OK) {
    fprintf(stderr, "zlib compress failed\n");
    abort();
  }
  out.resize(size);
  return out;
}

}  // namespace

std::vector<uint8_t> PackZlibStreams(const std::vector<uint8_t>& bytes, uint32_t streamSize) {
  const size_t step = streamSize != 0 ? streamSize : std::max<size_t>(bytes.size(), 1);
  std::vector<uint8_t> out;
  // Empty input still passes once through the loop and yields one zlib stream of no bytes. With
  // 10000 bytes and a streamSize of 4096 the streams hold 4096, 4096 and 1808 bytes.
  for (size_t at = 0; at < bytes.size() || at == 0; at += step) {
    if (at != 0) PadFrom(out, 0);
    const std::vector<uint8_t> stream = Deflate(bytes.data() + at, std::min(step, bytes.size() - at));
    out.insert(out.end(), stream.begin(), stream.end());
    if (bytes.empty()) break;
  }
  return out;
}

std::vector<uint8_t> WriteCdrm(const std::vector<CdrmContainer>& containers) {
  std::vector<uint8_t> out;
  for (size_t c = 0; c < containers.size(); ++c) {
    const CdrmContainer& container = containers[c];
    const size_t start = out.size();
    std::vector<std::vector<uint8_t>> packed;
    // Packing comes before any writing because the table stands ahead of the data and needs each
    // packed size.
    for (const CdrmBlock& block : container.blocks) {
      if (!block.packed.empty()) {
        packed.push_back(block.packed);
      } else if (block.type == 2) {
        packed.push_back(PackZlibStreams(block.bytes, block.streamSize));
      } else {
        packed.push_back(block.bytes);
      }
    }
    Put32(out, 0x4D524443);  // "CDRM"
    Put32(out, 0);
    Put32(out, static_cast<uint32_t>(container.blocks.size()));
    Put32(out, container.extraSize);
    for (size_t i = 0; i < container.blocks.size(); ++i) {
      // Type in the low 8 bits, unpacked size in the upper 24: type 2 with 65536 bytes gives
      // 0x01000002. The size is taken from bytes even when packed was supplied, so both must be
      // filled.
      Put32(out, container.blocks[i].type | (static_cast<uint32_t>(container.blocks[i].bytes.size()) << 8));
      Put32(out, static_cast<uint32_t>(packed[i].size()));
    }
    out.insert(out.end(), container.extraSize, 0xEE);
    PadFrom(out, start);
    for (size_t i = 0; i < packed.size(); ++i) {
      out.insert(out.end(), packed[i].begin(), packed[i].end());
      if (i + 1 < packed.size()) PadFrom(out, start);
    }
    if (c + 1 < containers.size()) {
      PadFrom(out, start);
      const size_t marker = out.size();
      Put32(out, 0x5458454E);  // "NEXT"
      // The count is measured from the marker's first byte and includes the marker and count
      // words, so 16 leaves 8 filler bytes.
      Put32(out, container.nextCount);
      while (out.size() < marker + container.nextCount) out.push_back(0xEE);
    }
  }
  return out;
}

std::vector<uint8_t> PackCdrm(const std::vector<uint8_t>& bytes, uint32_t blockSize, uint8_t type,
                              uint32_t blocksPerContainer) {
  // Starting with one container means empty input still produces a header with a block count of 0.
  std::vector<CdrmContainer> containers(1);
  for (size_t at = 0; at < bytes.size(); at += blockSize) {
    if (containers.back().blocks.size() == blocksPerContainer) containers.emplace_back();
    CdrmBlock block;
    block.type = type;
    block.bytes.assign(bytes.begin() + static_cast<ptrdiff_t>(at),
                       bytes.begin() + static_cast<ptrdiff_t>(std::min(bytes.size(), at + blockSize)));
    containers.back().blocks.push_back(std::move(block));
  }
  return WriteCdrm(containers);
}

}  // namespace packer
