// Streams arbitrary texture data ("PCD9": header, optional 256 bytes, levels, faces, dropped
// levels) in chunks whose sizes the input's first bytes pick, with a texture quality and a
// size limit the input picks too; then asks the size functions about the header's values:
// no crash, no hang, no access outside the bytes received or the blocks made. A wrong magic is
// fatal by design, so the header's magic is forced.

#include <cstdint>
#include <cstring>

#include "engine/render/dx11/PCD9TextureStream.h"
#include "engine/render/dx11/PCDX11TextureSizes.h"

namespace {
constexpr size_t kControlBytes = 3;
constexpr size_t kMaxChunk = 4096;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kControlBytes + sizeof(zyn::PCD9TextureHeader)) return 0;
  uint16_t chunk;
  memcpy(&chunk, data, sizeof(chunk));
  const size_t chunkBytes = chunk % kMaxChunk + 1;
  const uint8_t control = data[2];
  const int32_t quality = (control & 0x0F) - 4;
  const uint32_t maxSize = (control & 0x10) != 0 ? zyn::kMaxTextureSizeLevel11 : zyn::kMaxTextureSize;
  data += kControlBytes;
  size -= kControlBytes;

  uint8_t* copy = new uint8_t[size];
  memcpy(copy, data, size);
  memcpy(copy, &zyn::kPCD9Magic, sizeof(zyn::kPCD9Magic));
  zyn::PCD9TextureStream stream(quality, maxSize);
  for (size_t offset = 0; offset < size; offset += chunkBytes) {
    const size_t length = size - offset < chunkBytes ? size - offset : chunkBytes;
    stream.Receive(copy + offset, length, offset);
  }
  if (stream.GetState() == zyn::PCD9TextureStream::State::Complete) {
    // Every byte of every block is readable.
    uint32_t sum = 0;
    for (uint32_t face = 0; face < stream.GetFaces(); ++face) {
      const uint8_t* block = stream.GetFaceBlock(face);
      for (uint64_t i = 0; i < stream.GetFaceBytes(); ++i) sum += block[i];
    }
    (void)sum;
  }
  zyn::PCD9TextureHeader header;
  memcpy(&header, copy, sizeof(header));
  const uint32_t format = header.formatCode & 0xFF;
  (void)zyn::TextureRowPitch(format, header.width);
  (void)zyn::TextureLevelSize(format, header.width, header.height);
  (void)zyn::TextureDataSize(header.width, header.height, header.depth, header.levelCountMinusOne % 16, format);
  delete[] copy;
  return 0;
}
