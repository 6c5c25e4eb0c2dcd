#include "online/feldra/data/Base64.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tests/online/feldra/CountingAllocator.h"

namespace {

TEST(Base64, EncodesTheStandardVectors) {
  feldra_test::CountingAllocator allocator;
  const struct {
    const char* bytes;
    const char* text;
  } cases[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="},
               {"foobar", "Zm9vYmFy"}, {"\xff\xfe", "//4="}};
  for (const auto& c : cases) {
    EXPECT_STREQ(Feldra::Base64Encode(reinterpret_cast<const uint8_t*>(c.bytes), std::strlen(c.bytes)).CStr(), c.text)
        << c.text;
  }
}

}  // namespace
