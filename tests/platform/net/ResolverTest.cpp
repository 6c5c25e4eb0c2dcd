/*
 * Checks that a scripted name table answers lookups while its scope lives, and that an inner table
 * hides the outer one completely.
 */
#include "platform/net/Resolver.h"

#include <gtest/gtest.h>

namespace {

TEST(PlatformResolver, AScriptedTableAnswersAndEveryLookupIsCounted) {
  uint32_t address = 7;
  {
    platform::ScopedResolverTable outer({{"a.test", 0x7F000001u}});
    {
      platform::ScopedResolverTable inner({{"b.test", 0x7F000002u}});
      const uint32_t before = platform::GetResolverLookupCount();
      EXPECT_TRUE(platform::ResolveIPv4("b.test", address));
      EXPECT_EQ(address, 0x7F000002u);
      EXPECT_FALSE(platform::ResolveIPv4("a.test", address));  // the inner table alone answers
      EXPECT_FALSE(platform::ResolveIPv4("", address));
      // One hit, one unknown name and the empty name make 3. The difference is used because
      // earlier lookups may have been counted.
      EXPECT_EQ(platform::GetResolverLookupCount() - before, 3u);
      EXPECT_EQ(address, 0x7F000002u);  // failures leave it
    }
    EXPECT_TRUE(platform::ResolveIPv4("a.test", address));  // the outer one is back
    EXPECT_EQ(address, 0x7F000001u);
  }
}

}  // namespace
