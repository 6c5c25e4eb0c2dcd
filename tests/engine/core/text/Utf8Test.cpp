/*
 * Checks the low-level UTF-8 routines: measuring, encoding, decoding, validating, iterating and
 * cutting. Decoding reports bad input through kUtf8Invalid or a length of 0, and validation also
 * counts the characters before the first fault. Text without an explicit length ends at its zero
 * byte, which a truncated sequence must not let the reader pass.
 */
#include "engine/core/text/Utf8.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

TEST(Utf8Test, SequenceLengthFollowsTheLeadByte) {
  struct Case {
    uint8_t lead;
    int expected;
  };
  // Only the lead byte's bit pattern is judged here: 0xC0 gives 2 and 0xF7 gives 4, although such
  // leads may still be rejected by validation. Continuation bytes give 0.
  const Case cases[] = {{0x00, 1}, {0x7F, 1}, {0x80, 0}, {0xBF, 0}, {0xC0, 2}, {0xDF, 2},
                        {0xE0, 3}, {0xEF, 3}, {0xF0, 4}, {0xF7, 4}, {0xF8, 0}, {0xFF, 0}};
  for (const Case& c : cases) EXPECT_EQ(zyn::Utf8SequenceLength(c.lead), c.expected) << int(c.lead);
}

TEST(Utf8Test, EncodeAndDecodeRoundTripAtEveryLengthBoundary) {
  struct Case {
    uint32_t codePoint;
    std::string bytes;
  };
  // The pairs 0x7F and 0x80, 0x7FF and 0x800, 0xFFFF and 0x10000 sit on both sides of a change in
  // length.
  const Case cases[] = {{0x41, "A"},
                        {0x7F, "\x7F"},
                        {0x80, "\xC2\x80"},
                        {0xE9, "\xC3\xA9"},
                        {0x7FF, "\xDF\xBF"},
                        {0x800, "\xE0\xA0\x80"},
                        {0x20AC, "\xE2\x82\xAC"},
                        {0xFFFF, "\xEF\xBF\xBF"},
                        {0x10000, "\xF0\x90\x80\x80"},
                        {0x10FFFF, "\xF4\x8F\xBF\xBF"}};
  for (const Case& c : cases) {
    const int length = zyn::Utf8EncodedLength(c.codePoint);
    ASSERT_EQ(length, static_cast<int>(c.bytes.size()));
    // Four bytes hold the longest sequence; no terminator is expected, so the comparison below
    // passes the length.
    char out[4];
    zyn::Utf8Encode(out, c.codePoint, length);
    EXPECT_EQ(std::string(out, length), c.bytes) << std::hex << c.codePoint;
    EXPECT_EQ(zyn::Utf8Decode(c.bytes.data(), length), c.codePoint);
    const zyn::Utf8Char lead = zyn::Utf8DecodeLead(c.bytes.c_str());
    EXPECT_EQ(lead.length, length);
    EXPECT_EQ(lead.codePoint, c.codePoint);
  }
  // Lengths outside 1 to 4 are refused even when the bytes are plain letters.
  EXPECT_EQ(zyn::Utf8Decode("ab", 0), zyn::kUtf8Invalid);
  EXPECT_EQ(zyn::Utf8Decode("abcde", 5), zyn::kUtf8Invalid);
}

TEST(Utf8Test, DecodeLeadRejectsInvalidAndCutSequences) {
  // The last three entries are valid leads whose sequence is cut by the terminator.
  const char* cases[] = {"\x80", "\xBF", "\xF8\x80", "\xFF", "\xE2\x82", "\xF0\x90\x80", "\xC3"};
  for (const char* text : cases) {
    const zyn::Utf8Char decoded = zyn::Utf8DecodeLead(text);
    EXPECT_EQ(decoded.length, 0) << text;
    EXPECT_EQ(decoded.codePoint, zyn::kUtf8Invalid);
  }
}

TEST(Utf8Test, ValidateAcceptsAndRejectsAndCounts) {
  struct Case {
    const char* text;
    bool valid;
    int count;
  };
  const Case cases[] = {
      {"", true, 0},
      {"a\xC3\xA9", true, 2},
      {"\xE2\x82\xAC\xF0\x9F\x98\x80!", true, 3},
      {"\xC0\x80", false, 0},
      {"\xC1\xBF", false, 0},
      {"\xF5\x80\x80\x80", false, 0},
      {"ab\xC3\xC1", false, 2},      // 0xC1 as a continuation byte
      {"ab\xC3\x41", false, 2},      // continuation without its top bit
      {"\xE2\x82", false, 0},        // cut short by the terminator
      {"x\x80", false, 1},           // continuation byte as a lead
  };
  for (const Case& c : cases) {
    // Starting from -1 proves that the count is written on failure as well.
    int count = -1;
    EXPECT_EQ(zyn::Utf8Validate(c.text, &count), c.valid) << c.text;
    EXPECT_EQ(count, c.count) << c.text;
    // The count pointer may be left out.
    EXPECT_EQ(zyn::Utf8Validate(c.text), c.valid);
  }
}

TEST(Utf8Test, IteratorWalksCharactersAndStopsAtInvalidOrEnd) {
  const char* text = "a\xC3\xA9\xE2\x82\xAC";
  zyn::Utf8Iterator it{text};
  EXPECT_EQ(it.Current(), 'a');
  EXPECT_EQ(it.Step(), 1);
  EXPECT_EQ(it.Current(), 0xE9u);
  // Advance takes a number of characters but returns the bytes moved: one e-acute gives 2, and the
  // euro sign below gives 3.
  EXPECT_EQ(it.Advance(1), 2);
  EXPECT_EQ(it.Current(), 0x20ACu);
  EXPECT_EQ(it.Advance(5), 3);  // stops at the terminator
  // The terminator lies at offset 1 + 2 + 3 = 6, and another step stays there.
  EXPECT_EQ(it.position, text + 6);
  EXPECT_EQ(it.Step(), 0);
  EXPECT_EQ(it.position, text + 6);

  zyn::Utf8Iterator bad{"ab\x80z"};
  // Two one-byte letters are passed, then the stray 0x80 holds the iterator in place.
  EXPECT_EQ(bad.Advance(10), 2);
  EXPECT_EQ(bad.Step(), 0);
  EXPECT_EQ(bad.Current(), zyn::kUtf8Invalid);

  zyn::Utf8Iterator cut{"\xE2\x82"};  // must not walk past the terminator
  EXPECT_EQ(cut.Step(), 0);
}

}  // namespace

TEST(Utf8Test, ACutKeepsWholeCharactersOnly) {
  const char* text = "a\xC3\xA9\xE2\x82\xAC!";  // a, e-acute (2 bytes), euro sign (3 bytes), !
  struct Case {
    uint32_t room;
    uint32_t kept;
  };
  // Characters start at offsets 0, 1, 3 and 6. Room for 5 bytes would split the euro sign, so the
  // cut falls back to 3; room for 2 would split e-acute and falls back to 1.
  const Case cases[] = {{7, 7}, {10, 7}, {6, 6}, {5, 3}, {4, 3}, {3, 3}, {2, 1}, {1, 1}, {0, 0}};
  for (const Case& c : cases) EXPECT_EQ(zyn::Utf8CutLength(text, 7, c.room), c.kept) << c.room;
  // With no character start to fall back to, the cut ends at 0.
  EXPECT_EQ(zyn::Utf8CutLength("\x82\x82\x82", 3, 2), 0u) << "nothing but continuation bytes";
}
