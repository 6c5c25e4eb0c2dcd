#include "online/feldra/core/containers/Hash.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(FeldraHash, TextIsTheOneAtATimeHashOfItsSignedBytes) {
  struct Case {
    const char* text;
    uint32_t hash;
  };
  const Case cases[] = {
      {"", 0x00000000u},
      {"a", 0xCA2E9442u},
      {"The quick brown fox jumps over the lazy dog", 0x519E91F5u},
      {"\xE9", 0x409848FFu},  // adds -23, not 233
  };
  for (const Case& c : cases) EXPECT_EQ(Feldra::HashText(c.text), c.hash) << c.text;
  EXPECT_EQ(Feldra::HashText(nullptr), Feldra::HashText(""));
}

TEST(FeldraHash, BytesAreUnsignedStartFromTheSeedAndAreNotFinished) {
  const unsigned char high = 0xE9;
  EXPECT_EQ(Feldra::HashFinish(Feldra::HashBytes(0, &high, 1)), 0x7D4B7A55u);
  const char* text = "The quick brown fox jumps over the lazy dog";
  EXPECT_EQ(Feldra::HashFinish(Feldra::HashBytes(Feldra::HashSeed(), text, std::strlen(text))), 0x519E91F5u);
  // Hashing in two runs from the first run's result gives the one-run hash.
  const uint32_t half = Feldra::HashBytes(0, text, 10);
  EXPECT_EQ(Feldra::HashBytes(half, text + 10, std::strlen(text) - 10), Feldra::HashBytes(0, text, std::strlen(text)));
}

}  // namespace
