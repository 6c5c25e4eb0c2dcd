/*
 * Pins down the compressed payload format and how the adapter reads it back. Byte 0 says what
 * follows: 0 means stored bytes, and another value is a size ratio in front of a zlib stream. Some
 * tests call Compress and Decompress directly, while one goes through CompressWithStats and
 * DecompressInPlace, which also keep totals and profiles.
 */
#include "net/transport/compression/ZLibCompression.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <string>
#include <vector>

#include "tests/net/transport/BufferBytes.h"

namespace {

using Corvane::Buffer;
using transport_test::Bytes;
using transport_test::Fill;

std::vector<uint8_t> RandomBytes(size_t n, uint32_t seed) {
  // The generator's sequence is fixed by its seed, so the bytes are the same on each run.
  std::mt19937 random(seed);
  std::vector<uint8_t> bytes(n);
  for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
  return bytes;
}

TEST(KitZLibCompression, TheFormatsEdgeCases) {
  Corvane::ZLibCompression zlib;
  Buffer in(16), out(16);
  // An empty input is the single stored byte.
  EXPECT_EQ(zlib.Compress(in, out), 0u);
  EXPECT_EQ(Bytes(out), (std::vector<uint8_t>{0}));

  // 1000 repeated bytes: the ratio byte, then a zlib stream of the rest.
  Fill(in, std::vector<uint8_t>(1000, 'x'));
  zlib.Compress(in, out);
  // The ratio byte is not part of the zlib stream, so it is left out of the length and skipped
  // again when zlib reads the data.
  const uint32_t compressed = out.GetLength() - 1;
  ASSERT_LT(compressed, 1000u);
  // Adding 1 before the fraction is cut off makes the ratio err upwards. For a stream of 30 bytes,
  // 1000 / 30 + 1 is 34.3, stored as 34, and 34 * 30 = 1020 covers the 1000 bytes. The cap keeps
  // it within one byte.
  EXPECT_EQ(out.GetData()[0], std::min(255u, static_cast<uint32_t>(1000.0f / static_cast<float>(compressed) + 1.0f)));
  std::vector<uint8_t> plain(1000);
  // Goes in as the room available in `plain` and comes back as the number of bytes written.
  uLongf plainLength = 1000;
  ASSERT_EQ(uncompress(plain.data(), &plainLength, out.GetData() + 1, compressed), Z_OK);
  EXPECT_EQ(plainLength, 1000u);
  Buffer back(16);
  EXPECT_EQ(zlib.Decompress(out, back), Corvane::kDecompressSuccess);
  EXPECT_EQ(Bytes(back), std::vector<uint8_t>(1000, 'x'));

  // 300 random bytes are stored: 301 bytes starting with 0.
  const std::vector<uint8_t> noise = RandomBytes(300, 7);
  Fill(in, noise);
  zlib.Compress(in, out);
  ASSERT_EQ(out.GetLength(), 301u);
  EXPECT_EQ(out.GetData()[0], 0);
  EXPECT_EQ(zlib.Decompress(out, back), Corvane::kDecompressSuccess);
  EXPECT_EQ(Bytes(back), noise);
}

TEST(KitZLibCompression, BrokenPayloadsFailAndAnEmptyOneIsEmpty) {
  Corvane::ZLibCompression zlib;
  Buffer in(16), out(16);
  EXPECT_EQ(zlib.Decompress(in, out), Corvane::kDecompressSuccess);  // nothing to read byte 0 from
  EXPECT_EQ(out.GetLength(), 0u);
  // The leading 5 is not 0, so the text after it is taken for a zlib stream and fails as one.
  Fill(in, {5, 'n', 'o', 't', ' ', 'z', 'l', 'i', 'b'});
  EXPECT_EQ(zlib.Decompress(in, out), Corvane::kDecompressFailure);
  EXPECT_STREQ(Corvane::CompressionAlgorithm::GetStatusName(zlib.Decompress(in, out)), "DecompressFailure");
  // A stream cut short.
  Buffer plain(16), packed(16);
  Fill(plain, std::vector<uint8_t>(900, 'a'));
  zlib.Compress(plain, packed);
  // A zlib stream ends in a four-byte checksum, so the cut falls inside it. Even with the data
  // itself complete, the payload has to be refused.
  packed.SetLength(packed.GetLength() - 3);
  EXPECT_EQ(zlib.Decompress(packed, out), Corvane::kDecompressFailure);
  Fill(in, {1});  // a ratio and no stream
  EXPECT_EQ(zlib.Decompress(in, out), Corvane::kDecompressFailure);
  Fill(in, {0});  // stored and empty
  EXPECT_EQ(zlib.Decompress(in, out), Corvane::kDecompressSuccess);
  EXPECT_EQ(out.GetLength(), 0u);
  EXPECT_STREQ(Corvane::CompressionAlgorithm::GetStatusName(0), "DecompressSuccess");
  EXPECT_STREQ(Corvane::CompressionAlgorithm::GetStatusName(2), "DecompressOverflow");
  EXPECT_STREQ(Corvane::CompressionAlgorithm::GetStatusName(9), "<unknown decompression status>");
}

TEST(KitZLibCompression, TheLockedEntryPointsCountTimeAndDecompressInPlace) {
  Corvane::ZLibCompression zlib;
  std::string text;
  for (int i = 0; i < 40; ++i) text += "player " + std::to_string(i) + " joined the match; ";
  Buffer in(16), out(16);
  in.Write(text.data(), static_cast<uint32_t>(text.size()));
  zlib.CompressWithStats(in, out);
  EXPECT_EQ(zlib.GetTotalIn(), text.size());
  // The output total counts the whole payload, ratio byte included.
  EXPECT_EQ(zlib.GetTotalOut(), out.GetLength());
  EXPECT_EQ(zlib.GetCompressionProfile().GetCount(), 1u);
  EXPECT_EQ(zlib.DecompressInPlace(out), Corvane::kDecompressSuccess);
  EXPECT_EQ(std::string(out.GetData(), out.GetData() + out.GetLength()), text);
  EXPECT_EQ(zlib.GetDecompressionProfile().GetCount(), 1u);
  // A failed one still replaces the content.
  Buffer broken(16);
  // The escape ends at 'g', which is no hex digit, so this is byte 7 and seven letters: 8 bytes
  // with a ratio that is not 0.
  broken.Write("\x07garbage", 8);
  EXPECT_EQ(zlib.DecompressInPlace(broken), Corvane::kDecompressFailure);
}

TEST(KitZLibCompression, AHighRatioPayloadIsInflatedIntoItsPreparedRoom) {
  Corvane::ZLibCompression zlib;
  Buffer in(16), out(16), back(16);
  Fill(in, std::vector<uint8_t>(60000, 0));
  zlib.Compress(in, out);
  // The ratio has hit its cap. If the stream took 75 bytes, 60000 / 75 + 1 = 801 would be stored
  // as 255, and 255 * 75 = 19125 is far below 60000. At 255 the byte is thus no upper bound for
  // the plain size.
  EXPECT_EQ(out.GetData()[0], 255);
  EXPECT_EQ(zlib.Decompress(out, back), Corvane::kDecompressSuccess);
  EXPECT_EQ(back.GetLength(), 60000u);
}

}  // namespace
