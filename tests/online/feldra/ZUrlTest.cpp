/*
 * Checks that a URL text comes apart into scheme, user, host, port, path and query, and that the
 * parts print, resolve, compare and hash consistently. Most checks compare the printed form, so
 * one expected text covers parsing and printing together. Each test also ends with a count of the
 * blocks still held, so the URLs and strings it makes must be gone by then.
 */
#include "online/feldra/data/ZUrl.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/online/feldra/CountingAllocator.h"

namespace {

using Feldra::ZString;
using Feldra::ZUrl;

class ZUrlTest : public ::testing::Test {
 protected:
  // Runs after the test body's own objects are destroyed but before the allocator member is, so
  // the count shows blocks that outlived the test.
  void TearDown() override { EXPECT_EQ(allocator.LiveBlocks(), 0u); }
  feldra_test::CountingAllocator allocator;
};

std::string Printed(const ZUrl& url, bool includeUser = false) {
  const ZString text = url.ToString(includeUser);
  return text.IsNull() ? "<null>" : text.CStr();
}

TEST_F(ZUrlTest, ParsesAndPrintsWithAnExplicitPort) {
  struct Case {
    const char* text;
    const char* printed;  // without the user part
    int32_t port;
  };
  // A text without a scheme takes http, and h:8080 reads as host and port. A missing port takes
  // the scheme's default, but a colon with nothing after it gives 0. Invalid URLs report -1.
  const Case cases[] = {
      {"HTTPS://h/a", "https://h:443/a", 443},
      {"h:8080", "http://h:8080/", 8080},
      {"http://h", "http://h:80/", 80},
      {"http://u!h/x", "http://h:80/x", 80},
      {"ftp://h/x", "", -1},  // no port for the scheme: not valid
      {"http://h:/x", "http://h:0/x", 0},
      {"http://h:65535/x", "http://h:65535/x", 65535},
      // A port that is not a number the port word holds makes the URL invalid.
      {"http://h:65536/x", "", -1},
      {"http://h:8o/x", "", -1},
      {"http://h:99999999999999999999/x", "", -1},
      {"http://h:-1/x", "", -1},
  };
  for (const Case& c : cases) {
    ZUrl url(c.text);
    EXPECT_EQ(Printed(url), c.printed) << c.text;
    EXPECT_EQ(url.Port(), c.port) << c.text;
  }
  ZUrl https("HTTPS://h/a");
  EXPECT_STREQ(https.Scheme().CStr(), "https");
  EXPECT_STREQ(https.Path().CStr(), "/a");
  ZUrl user("http://u!h/x");
  EXPECT_STREQ(user.User().CStr(), "u");
  EXPECT_STREQ(user.Host().CStr(), "h");
  EXPECT_EQ(Printed(user, true), "http://u!h:80/x");
  EXPECT_FALSE(ZUrl().IsValid());
  EXPECT_EQ(Printed(ZUrl()), "");
}

TEST_F(ZUrlTest, QueryParametersAreSortedAndRepeatedNamesKeepTheirValuesInOrder) {
  ZUrl url("http://h/p?a=1&b&a=2");
  EXPECT_EQ(url.Single().Count(), 1u);
  EXPECT_EQ(url.Multi().Count(), 1u);
  // Names with one value print before repeated names, so b comes ahead of a; a name without a
  // value gains an equals sign.
  EXPECT_EQ(Printed(url), "http://h:80/p?b=&a=1&a=2");
  EXPECT_STREQ(url.GetPathAndQuery().CStr(), "/p?b=&a=1&a=2");

  ZUrl three("http://h/p?z=%41&a=1&a=2&a=3");  // stored as written, not decoded
  EXPECT_EQ(Printed(three), "http://h:80/p?z=%41&a=1&a=2&a=3");

  ZUrl first("http://h/p?x=1&y=2");
  ZUrl second("http://h/p?y=2&x=1");
  EXPECT_TRUE(first.Equals(second));
  EXPECT_EQ(first.GetHashCode(), second.GetHashCode());
  EXPECT_FALSE(first.Less(second));
  EXPECT_FALSE(second.Less(first));

  // SetPathAndQuery adds to what is there.
  first.SetPathAndQuery("/q?x=3");
  // The second x moves that name into the repeated group, so it now prints after y.
  EXPECT_EQ(Printed(first), "http://h:80/q?y=2&x=1&x=3");
}

TEST_F(ZUrlTest, ReferencesResolveAgainstTheBase) {
  const ZUrl base("http://h/dir/page");
  // The last path segment of the base is replaced, so page gives way to other.
  EXPECT_EQ(Printed(ZUrl::Resolve(base, "other")), "http://h:80/dir/other");
  EXPECT_EQ(Printed(ZUrl::Resolve(base, "/x")), "http://h:80/x");
  EXPECT_EQ(Printed(ZUrl::Resolve(base, "https://k/y")), "https://k:443/y");
  EXPECT_EQ(Printed(ZUrl::Resolve(base, "next?page=2")), "http://h:80/dir/next?page=2");
  ZUrl withUser("http://u!h:81/a");
  EXPECT_EQ(Printed(ZUrl::Resolve(withUser, "b"), true), "http://u!h:81/b");
}

TEST_F(ZUrlTest, TheCacheOrderComparesTextsThenPortThenQuery) {
  const char* ordered[] = {
      "http://a/x", "http://b/x", "http://b/y", "http://b:81/y", "http://b:81/y?k=1", "http://b:81/y?k=2",
      "http://b:81/y?j=1&k=1", "https://a/x",
  };
  // Neighbours are compared both ways. k=2 comes before j=1&k=1, so the order is not that of the
  // query texts.
  for (size_t i = 0; i + 1 < std::size(ordered); ++i) {
    ZUrl a(ordered[i]);
    ZUrl b(ordered[i + 1]);
    EXPECT_TRUE(a.Less(b)) << ordered[i] << " < " << ordered[i + 1];
    EXPECT_FALSE(b.Less(a)) << ordered[i + 1] << " < " << ordered[i];
    EXPECT_FALSE(a.Equals(b));
  }
  ZUrl plain("http://h/x");
  ZUrl user("http://u!h/x");
  EXPECT_TRUE(plain.Less(user));  // an empty user orders first
  EXPECT_NE(plain.GetHashCode(), user.GetHashCode());
  EXPECT_NE(plain.GetHashCode() & 0x80000000u, 0u);
}

}  // namespace
