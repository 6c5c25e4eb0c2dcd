/*
 * Checks the texture size arithmetic, then a parser that takes a texture stream in chunks and
 * sorts it into one block per face. The helpers build a header, append patterned data and feed the
 * result in order, passing each chunk's offset. Once the header is in, the parser is either in
 * Data or in Refused; it reaches Complete when the kept levels are filled. Blocks are compared
 * with the source bytes by position, so data put in the wrong place shows up.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <vector>

#include "engine/render/dx11/PCD9TextureStream.h"
#include "engine/render/dx11/PCDX11Formats.h"
#include "engine/render/dx11/PCDX11TextureSizes.h"

namespace zyn {
namespace {

constexpr uint32_t kCodeRgba = 21;  // 8-bit four channels, made as B8G8R8A8

PCD9TextureHeader Header(uint16_t width, uint16_t height, uint8_t levels, uint32_t code = kCodeRgba,
                         int32_t drops = 0, uint16_t flags = 0) {
  PCD9TextureHeader header{};
  header.magic = kPCD9Magic;
  header.formatCode = code;
  header.dropCount = drops;
  header.width = width;
  header.height = height;
  // The stream stores the count less one: three levels are written as 2. A count of 0 would wrap
  // to 255.
  header.levelCountMinusOne = static_cast<uint8_t>(levels - 1);
  header.flags = flags;
  return header;
}

// The header, the optional 256 bytes, then every byte numbered by its place in the stream.
std::vector<uint8_t> Stream(const PCD9TextureHeader& header, size_t dataBytes) {
  std::vector<uint8_t> bytes(sizeof(header));
  memcpy(bytes.data(), &header, sizeof(header));
  if ((header.flags & kPCD9FlagExtraBytes) != 0) bytes.resize(bytes.size() + kPCD9ExtraBytes, 0xEE);
  // The values run 1, 8, 15 and so on, and repeat only after 256 bytes because 7 is odd. A block
  // read from slightly the wrong place therefore differs.
  for (size_t i = 0; i < dataBytes; ++i) bytes.push_back(static_cast<uint8_t>(i * 7 + 1));
  return bytes;
}

PCD9TextureStream::State Feed(PCD9TextureStream& stream, const std::vector<uint8_t>& bytes, size_t chunk) {
  PCD9TextureStream::State state = stream.GetState();
  // The last chunk is cut to what is left. A chunk size of 0 would never advance the loop.
  for (size_t offset = 0; offset < bytes.size(); offset += chunk) {
    state = stream.Receive(bytes.data() + offset, std::min(chunk, bytes.size() - offset), offset);
  }
  return state;
}

TEST(PCDX11TextureSizesTest, RowsLevelsAndChainsFollowTheFormat) {
  // Block formats round each side up to whole 4 x 4 blocks: 5 x 5 in BC1 is 2 x 2 blocks of 8
  // bytes, so 16 bytes a row and 32 a level. Format 0 yields zero for both.
  struct Case {
    uint32_t format;
    uint32_t width;
    uint32_t height;
    uint64_t row;
    uint64_t level;
  } cases[] = {
      {87, 16, 8, 64, 512}, {28, 3, 3, 12, 36}, {65, 5, 2, 5, 10}, {kFormatBC1, 5, 5, 16, 32},
      {kFormatBC1, 1, 1, 8, 8}, {kFormatBC3, 8, 4, 32, 32}, {kFormatBC2, 4, 4, 16, 16}, {0, 64, 64, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TextureRowPitch(c.format, c.width), c.row) << c.format;
    EXPECT_EQ(TextureLevelSize(c.format, c.width, c.height), c.level) << c.format;
  }
  EXPECT_EQ(TextureDataSize(4, 2, 0, 3, 87), 32u + 8u + 4u) << "sides stay at least 1";
  // The depth argument counts the slices after the first: 3 means four slices of 16 bytes, then
  // two of 4 at the next level.
  EXPECT_EQ(TextureDataSize(4, 4, 3, 2, 65), 4u * 16u + 2u * 4u) << "depth halves too";
  // This product is 2 to the power 32, one more than 32 bits can hold, so the sum has to be kept
  // in 64 bits.
  EXPECT_EQ(TextureDataSize(16384, 16384, 0, 1, 2), 16384ull * 16384ull * 16ull);
}

TEST(PCD9TextureStreamTest, LevelsAndFacesLandInTheirBlocksWhateverTheChunks) {
  // A 4 x 2 cube of three levels requested, two possible: faces of 32 and 8 bytes per level.
  const PCD9TextureHeader header = Header(4, 2, 3, kCodeRgba, 0, kPCD9FlagCube | kPCD9FlagExtraBytes);
  // Six faces of 40 bytes, then 5 surplus bytes that must not disturb the finished blocks.
  const std::vector<uint8_t> bytes = Stream(header, 6 * (32 + 8) + 5);
  for (size_t chunk : {size_t{1}, size_t{5}, size_t{28}, size_t{300}, bytes.size()}) {
    PCD9TextureStream stream(0, kMaxTextureSize);
    ASSERT_EQ(Feed(stream, bytes, chunk), PCD9TextureStream::State::Complete) << chunk;
    EXPECT_EQ(stream.GetFormat(), 87u);
    EXPECT_EQ(stream.GetLevels(), 2u);
    EXPECT_EQ(stream.GetFaces(), 6u);
    ASSERT_EQ(stream.GetFaceBytes(), 40u);
    const size_t data = sizeof(header) + kPCD9ExtraBytes;
    // The stream stores level 0 of all six faces before level 1, while a face block holds that
    // face's levels together. Level 1 of face 2 is read 192 + 16 bytes into the data and belongs
    // at byte 32 of its block.
    for (uint32_t face = 0; face < 6; ++face) {
      const uint8_t* block = stream.GetFaceBlock(face);
      EXPECT_EQ(memcmp(block, bytes.data() + data + face * 32, 32), 0) << face;               // level 0
      EXPECT_EQ(memcmp(block + 32, bytes.data() + data + 6 * 32 + face * 8, 8), 0) << face;  // level 1
    }
  }
}

TEST(PCD9TextureStreamTest, QualityAndTheSizeLimitDropTopLevels) {
  // The stored drop count and the quality are added: 2 + 1 takes 2048 down to 256 and 12 levels
  // down to 9. A sum below zero drops nothing, and the size limit can still force a drop. The
  // cases with extreme counts would overflow if the sum were made in 32 bits.
  struct Case {
    const char* what;
    PCD9TextureHeader header;
    int32_t quality;
    uint32_t maxSize;
    uint32_t width;
    uint32_t levels;
  } cases[] = {
      {"drops plus quality", Header(2048, 2048, 12, kCodeRgba, 2), 1, kMaxTextureSize, 256, 9},
      {"no more than the drop count", Header(2048, 2048, 12, kCodeRgba, 1, kPCD9FlagDropLimit), 1, kMaxTextureSize,
       1024, 11},
      {"never below 32", Header(64, 64, 7, kCodeRgba, 5), 3, kMaxTextureSize, 32, 6},
      {"a negative quality keeps levels", Header(256, 256, 9, kCodeRgba, 1), -2, kMaxTextureSize, 256, 9},
      {"cubes are never dropped", Header(64, 64, 7, kCodeRgba, 2, kPCD9FlagCube), 2, kMaxTextureSize, 64, 7},
      {"the limit below 11_0", Header(16384, 64, 3, FourCC("DXT1")), 0, kMaxTextureSize, 8192, 2},
      {"the limit at 11_0", Header(16384, 64, 3, FourCC("DXT1")), 0, kMaxTextureSizeLevel11, 16384, 3},
      {"levels the sides allow", Header(64, 64, 11), 0, kMaxTextureSize, 64, 7},
      {"the lowest stored count", Header(64, 64, 7, kCodeRgba, INT32_MIN), -4, kMaxTextureSize, 64, 7},
      {"the highest stored count", Header(128, 128, 8, kCodeRgba, INT32_MAX), 5, kMaxTextureSize, 32, 6},
      {"the limit below the lowest count", Header(16384, 64, 3, kCodeRgba, INT32_MIN), 0, kMaxTextureSize, 8192,
       2},
  };
  for (const Case& c : cases) {
    PCD9TextureStream stream(c.quality, c.maxSize);
    PCD9TextureHeader header = c.header;
    // Only the header is sent, so size and level count must be settled before the first data byte.
    stream.Receive(reinterpret_cast<const uint8_t*>(&header), sizeof(header), 0);
    ASSERT_EQ(stream.GetState(), PCD9TextureStream::State::Data) << c.what;
    EXPECT_EQ(stream.GetWidth(), c.width) << c.what;
    EXPECT_EQ(stream.GetLevels(), c.levels) << c.what;
  }
}

TEST(PCD9TextureStreamTest, DroppedLevelsAreSkippedInTheData) {
  const PCD9TextureHeader header = Header(64, 64, 2, FourCC("DXT5"), 1);
  const uint64_t top = TextureLevelSize(kFormatBC3, 64, 64);
  const uint64_t kept = TextureLevelSize(kFormatBC3, 32, 32);
  // The 64 x 64 level takes 4,096 bytes and the 32 x 32 level 1,024, so the kept data begins 4,096
  // bytes after the header.
  const std::vector<uint8_t> bytes = Stream(header, top + kept);
  PCD9TextureStream stream(0, kMaxTextureSize);
  ASSERT_EQ(Feed(stream, bytes, 100), PCD9TextureStream::State::Complete);
  EXPECT_EQ(stream.GetDroppedBytes(), top);
  // The stream stored 1, but the parser's own header reads 0 once the drop has been carried out.
  EXPECT_EQ(stream.GetHeader().dropCount, 0);
  ASSERT_EQ(stream.GetFaceBytes(), kept);
  EXPECT_EQ(memcmp(stream.GetFaceBlock(0), bytes.data() + sizeof(header) + top, kept), 0);
}

TEST(PCD9TextureStreamTest, HeadersThatCannotBeMadeAreRefusedAndTheirDataIgnored) {
  // The 16384 x 16384 case has a single level, so there is no smaller one to fall back on as there
  // was for 16384 x 64 with three.
  struct Case {
    const char* what;
    PCD9TextureHeader header;
  } cases[] = {
      {"zero width", Header(0, 64, 1)},
      {"zero height", Header(64, 0, 3)},
      {"unknown format", Header(64, 64, 1, 0x1234)},
      {"one level over the limit", Header(16384, 16384, 1)},
      {"too many bytes", Header(8192, 8192, 1, 116)},
  };
  for (const Case& c : cases) {
    PCD9TextureStream stream(0, kMaxTextureSize);
    const std::vector<uint8_t> bytes = Stream(c.header, 64);
    // Data keeps arriving after the refusal, and the state has to stay Refused to the last chunk.
    EXPECT_EQ(Feed(stream, bytes, 7), PCD9TextureStream::State::Refused) << c.what;
    EXPECT_EQ(stream.GetFaceBlock(0), nullptr) << c.what;
  }
}

TEST(PCD9TextureStreamTest, AnIncompleteStreamStaysInData) {
  const std::vector<uint8_t> bytes = Stream(Header(8, 8, 1), 8 * 8 * 4 + 40);
  PCD9TextureStream stream(0, kMaxTextureSize);
  stream.Receive(bytes.data(), 60, 0);
  EXPECT_EQ(stream.GetState(), PCD9TextureStream::State::Data);
  stream.Receive(bytes.data() + 60, bytes.size() - 60, 60);
  EXPECT_EQ(stream.GetState(), PCD9TextureStream::State::Complete) << "bytes past the texture are ignored";
}

}  // namespace
}  // namespace zyn
