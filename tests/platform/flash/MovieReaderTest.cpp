/*
 * Checks the movie reader on bytes made by the packer's writer: the header in plain and compressed
 * form, the entries of the text body, and a range of broken files. Good files must fill a
 * MovieData. Broken ones must fail and leave a reason in the error string. The broken files are
 * made either by damaging the bytes of a good movie or by writing a body with a bad entry.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/flash/MovieReader.h"
#include "tests/platform/flash/KitFixtures.h"

namespace {

using flashkit::MovieData;
using flashkit::ReadMovie;

TEST(MovieReader, ReadsThePlainAndTheCompressedHeaderAlike) {
  for (bool compressed : {false, true}) {
    packer::FlashMovieHeader header;
    header.width = 1280;
    header.height = 720;
    // Survives the header's 8.8 fixed-point rate exactly, as 29.5 × 256 = 7552 is whole.
    header.frameRate = 29.5f;
    header.frameCount = 12;
    header.compressed = compressed;
    const std::vector<uint8_t> bytes = packer::WriteFlashMovie(header, "clip _root.panel\nvar _root.n 3\n");
    MovieData movie;
    std::string error;
    ASSERT_TRUE(ReadMovie(bytes.data(), bytes.size(), &movie, &error)) << error;
    EXPECT_EQ(movie.compressed, compressed);
    // The rectangle is stored in twips, 20 to the pixel, so 1280 pixels become 25600.
    EXPECT_EQ(movie.xMax, 1280 * 20);
    EXPECT_EQ(movie.yMax, 720 * 20);
    EXPECT_FLOAT_EQ(movie.frameRate, 29.5f);
    EXPECT_EQ(movie.frameCount, 12);
    ASSERT_EQ(movie.clips.size(), 1u);
    ASSERT_EQ(movie.variables.size(), 1u);
    EXPECT_EQ(movie.variables[0].value.number, 3.0);
  }
}

TEST(MovieReader, ReadsEveryBodyEntry) {
  // The four frames given at the end matter: the call on frame 3 and the label on frame 2 must lie
  // within the movie.
  const std::vector<uint8_t> bytes = flashtest::Movie(
      "# a comment\n"
      "clip _root.a\n"
      "var _root.s \"say \\\"hi\\\"\"  # trailing comment\n"
      "text _root.t \"$KEY\"\n"
      "array _root.list 1 true \"x\" null undefined\n"
      "function _root.F 7\n"
      "function _root.G\n"
      "answer _root.F 2 \"two\"\n"
      "hit 0 0 10 20 5 btn\n"
      "call 3 PlaySound 1\n"
      "label open 2\n"
      "font Main\n"
      "image Icon\n"
      "item 5 \"OK button\"\n"
      "loop\n",
      4);
  MovieData movie;
  std::string error;
  ASSERT_TRUE(ReadMovie(bytes.data(), bytes.size(), &movie, &error)) << error;
  EXPECT_EQ(movie.variables[0].value.text, "say \"hi\"");
  // A text entry joins the same list as the var entries, in file order, and is told apart by this
  // flag.
  EXPECT_TRUE(movie.variables[1].textField);
  ASSERT_EQ(movie.arrays[0].elements.size(), 5u);
  EXPECT_EQ(movie.arrays[0].elements[1].kind, flashkit::Value::kBoolean);
  EXPECT_EQ(movie.arrays[0].elements[3].kind, flashkit::Value::kNull);
  EXPECT_EQ(movie.arrays[0].elements[4].kind, flashkit::Value::kUndefined);
  // The answer line counts as a function of its own after F and G, marked as chosen by its first
  // argument.
  ASSERT_EQ(movie.functions.size(), 3u);
  EXPECT_TRUE(movie.functions[2].byFirstArgument);
  EXPECT_EQ(movie.hitAreas[0].item, 5);
  // Frames keep the numbering of the body, which starts at 1.
  EXPECT_EQ(movie.timeline[0].frame, 3u);
  EXPECT_EQ(movie.labels[0].frame, 2u);
  EXPECT_EQ(movie.items[0].label, "OK button");
  EXPECT_TRUE(movie.loops);
}

TEST(MovieReader, RefusesBrokenFilesWithAReason) {
  const std::vector<uint8_t> good = flashtest::Movie("clip _root.a\n", 2);
  std::vector<uint8_t> wrongLength = good;
  // Bytes 4 to 7 hold the file length, low byte first, so the stated length is now one more than
  // the real one.
  wrongLength[4] += 1;
  std::vector<uint8_t> badSignature = good;
  badSignature[0] = 'X';
  std::vector<uint8_t> badZlib = flashtest::Movie("clip _root.a\n", 2, true);
  // The zlib stream starts at byte 8 with a two-byte header, so this damages the first byte of the
  // compressed data itself.
  badZlib[10] ^= 0xFF;
  std::vector<uint8_t> noFrames = good;
  const size_t frameAt = 8 + 16;  // 5 + 4 × 31 bits of rectangle → 16 bytes, then rate
  noFrames[frameAt + 2] = 0;
  noFrames[frameAt + 3] = 0;
  // The bodies fail for their content while their headers are good: frame 3 of 2, frame 0 where
  // counting starts at 1, an item number of 1.5, or seven values for one call.
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"empty", {}},
      {"header cut", std::vector<uint8_t>(good.begin(), good.begin() + 5)},
      {"signature", badSignature},
      {"length", wrongLength},
      {"rectangle cut", std::vector<uint8_t>(good.begin(), good.begin() + 10)},
      {"zlib", badZlib},
      {"frames", noFrames},
      {"unknown entry", flashtest::Movie("shape _root.a\n")},
      {"unclosed quote", flashtest::Movie("var _root.a \"open\n")},
      {"frame past the last", flashtest::Movie("call 3 Go\n", 2)},
      {"frame zero", flashtest::Movie("label a 0\n", 2)},
      {"bad number", flashtest::Movie("var _root.a 1x\n")},
      {"item not whole", flashtest::Movie("item 1.5 a\n")},
      {"arguments", flashtest::Movie("clip\n")},
      {"call values", flashtest::Movie("call 1 Go 1 2 3 4 5 6 7\n")},
  };
  for (const auto& c : cases) {
    std::vector<uint8_t> bytes = c.bytes;
    // The cut file still states its old length and would be refused for that alone. Writing the
    // real length of 10 lets the reader get as far as the rectangle.
    if (std::string(c.name) == "rectangle cut") {
      bytes[4] = static_cast<uint8_t>(bytes.size());
      bytes[5] = bytes[6] = bytes[7] = 0;
    }
    MovieData movie;
    std::string error;
    EXPECT_FALSE(ReadMovie(bytes.data(), bytes.size(), &movie, &error)) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
  }
}

}  // namespace
