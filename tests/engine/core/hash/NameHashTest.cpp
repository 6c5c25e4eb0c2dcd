#include "engine/core/hash/NameHash.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// Expected values computed independently of this code.
TEST(HashStringNoCaseTest, MatchesKnownValues) {
  struct Case {
    const char* text;
    uint32_t seed;
    uint32_t expected;
  };
  const Case cases[] = {
      {"", 0, 0},
      {"", 0xCAFEu, 0xCAFEu},
      {":", 0, 0x3A},
      {"Player", 0, 0x008336CC},
      {"PLAYER", 0, 0x008336CC},
      {"player", 0x12345678, 0xB13A9EBA},
      {"Zyn_AZaz09[]", 0, 0x388809CC},
      // 0xE9 contributes -23, not 233.
      {"\xE9", 0, 0xFFFFFFE9},
      {"caf\xE9", 0, 0x0032A52A},
      {"CAF\xE9", 0x12345678, 0xF019A332},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(zyn::HashStringNoCase(c.text, c.seed), c.expected) << '"' << c.text << '"';
  }
}

TEST(HashStringNoCaseTest, FoldsOnlyAsciiLetters) {
  // '[' (0x5B) and '{' (0x7B) differ by 0x20 as letters do, but are not folded.
  EXPECT_NE(zyn::HashStringNoCase("[", 0), zyn::HashStringNoCase("{", 0));
  EXPECT_NE(zyn::HashStringNoCase("\xC9", 0), zyn::HashStringNoCase("\xE9", 0));
}

TEST(NameHashTest, ChainsScopeSeparatorAndName) {
  static_assert(zyn::NameHash("", "superdude").Value() == 0xBD751AB3u);
  struct Case {
    const char* scope;
    const char* name;
    uint32_t expected;
  };
  const Case cases[] = {
      {"event", "Foo", 0x39DA828E},
      {"EVENT", "foo", 0x39DA828E},
      {"", "superdude", 0xBD751AB3},
      // An empty scope still mixes the ":" separator: 0x3A + 0x3A for the empty name.
      {"", "", 0x74},
      {nullptr, nullptr, 0x74},
      {"event", "", 0xB18B6696},
      {"event", nullptr, 0xB18B6696},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(zyn::NameHash(c.scope, c.name).Value(), c.expected)
        << (c.scope ? c.scope : "(null)") << ':' << (c.name ? c.name : "(null)");
  }
}

}  // namespace
