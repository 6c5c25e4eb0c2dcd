#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "online/feldra/core/LibraryObjects.h"
#include "online/feldra/core/ZMemoryBufferChain.h"
#include "online/feldra/net/ZJsonValue.h"
#include "tests/online/feldra/CountingAllocator.h"

namespace {

using Feldra::ZJsonDocument;
using Feldra::ZJsonValue;
using Feldra::ZString;

class Json : public ::testing::Test {
 protected:
  void TearDown() override { EXPECT_EQ(allocator.LiveBlocks(), 0u); }
  feldra_test::CountingAllocator allocator;
};

// A document read from the text, as a response body would give it.
struct Parsed {
  explicit Parsed(const std::string& text) : body(false) {
    body.AppendBuffer(Feldra::ZMemoryBuffer::Create(static_cast<uint32_t>(text.size()), text.data(),
                                                    static_cast<uint32_t>(text.size())));
    ok = Feldra::ZJsonReader(document).ParseStream(body);
  }
  Feldra::ZMemoryBufferChain body;
  ZJsonDocument document;
  bool ok;
};

std::string Text(const ZJsonValue* value) {
  if (!value) return "<none>";
  return std::string(value->text.CStr(), value->text.Length()) + (value->quoted ? " (quoted)" : "");
}

TEST_F(Json, MembersHoldTextsObjectsAndArrays) {
  Parsed p(R"({"a": 1, "b":"x", "c": {"d": [true, false, null, -1.50e3, "y"]}, "e": {}, "f": [], "g":2})");
  ASSERT_TRUE(p.ok);
  EXPECT_EQ(p.document.Count(), 6u);
  EXPECT_EQ(Text(p.document.Get("a")), "1");
  EXPECT_EQ(Text(p.document.Get("b")), "x (quoted)");
  EXPECT_EQ(Text(p.document.Get("g")), "2");  // a bare number right before the closing brace
  EXPECT_EQ(p.document.Get("e"), nullptr);    // empty objects and arrays are no value
  EXPECT_EQ(p.document.Get("f"), nullptr);
  EXPECT_EQ(p.document.Get("missing"), nullptr);
  const ZJsonValue* c = p.document.Get("c");
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(c->kind, ZJsonValue::kObject);
  EXPECT_FALSE(c->quoted);
  const ZJsonValue* d = c->object->Get("d");
  ASSERT_NE(d, nullptr);
  ASSERT_EQ(d->kind, ZJsonValue::kArray);
  ASSERT_EQ(d->items.Count(), 5u);
  EXPECT_EQ(Text(d->items[0]), "true");
  EXPECT_EQ(Text(d->items[2]), "null");
  EXPECT_EQ(Text(d->items[3]), "-1.50e3");  // numbers keep their text
  EXPECT_EQ(Text(d->items[4]), "y (quoted)");
}

TEST_F(Json, TextsAreDecodedAndEndAtTheirClosingQuote) {
  Parsed p("{\"quote\": \"a\\\"b\", \"slash\": \"x\\\\\", \"u\": \"\\u00e9\\u20ac\", "
           "\"four\": \"\xF0\x9F\x98\x80\", \"after\": \"z\"}");
  ASSERT_TRUE(p.ok);
  EXPECT_EQ(Text(p.document.Get("quote")), "a\"b (quoted)");
  EXPECT_EQ(Text(p.document.Get("slash")), "x\\ (quoted)");  // the escaped backslash does not close it early
  EXPECT_EQ(Text(p.document.Get("u")), "\xC3\xA9\xE2\x82\xAC (quoted)");  // UTF-8 bytes
  EXPECT_EQ(Text(p.document.Get("four")), "\xF0\x9F\x98\x80 (quoted)");  // a four-byte sequence whole
  EXPECT_EQ(Text(p.document.Get("after")), "z (quoted)");
}

TEST_F(Json, DuplicateNamesReplaceAndTheDocumentCanBeEdited) {
  Parsed p(R"({"a": "first", "a": "second"})");
  ASSERT_TRUE(p.ok);
  EXPECT_EQ(p.document.Count(), 1u);
  EXPECT_EQ(Text(p.document.Get("a")), "second (quoted)");
  p.document.Set("b", Feldra::New<ZJsonValue>(ZString("7"), false));
  EXPECT_TRUE(p.document.Remove("a"));
  EXPECT_FALSE(p.document.Remove("a"));
  EXPECT_EQ(p.document.Count(), 1u);

  ZJsonValue value(ZString("text"), true);
  value.AddItem(Feldra::New<ZJsonValue>());  // a text becomes an array
  EXPECT_EQ(value.kind, ZJsonValue::kArray);
  EXPECT_EQ(value.text.Length(), 0);
  value.Clear();
  EXPECT_EQ(value.items.Count(), 0u);
}

TEST_F(Json, BrokenOrUnwantedDocumentsAreRefusedAndLeaveNothing) {
  const char* refused[] = {
      "",                         // nothing
      " {\"a\": 1}",              // the top object must start at the first byte
      "[1, 2]",                   // the top must be an object
      "{\"a\": 1",                // unterminated
      "{\"a\": \"open}",          // the end of the input inside a text
      "{\"a\" 1}",                // no colon
      "{\"a\": 1,}",              // a trailing comma
      "{\"a\": [{}]}",            // an array item that is no value
      "{\"a\": [1, []]}",
      "{\"a\": bare}",            // not JSON
  };
  for (const char* text : refused) {
    Parsed p(text);
    EXPECT_FALSE(p.ok) << text;
    EXPECT_EQ(p.document.Count(), 0u) << text;
  }
  Parsed trailing("{\"a\": 1} and then something");  // reading stops after the top object
  EXPECT_TRUE(trailing.ok);
}

TEST_F(Json, NestingStopsAtSixtyFourLevels) {
  auto nested = [](int levels) {
    std::string text;
    for (int i = 0; i < levels; ++i) text += i + 1 < levels ? "{\"n\":" : "{\"n\":1";
    for (int i = 0; i < levels; ++i) text += "}";
    return text;
  };
  EXPECT_TRUE(Parsed(nested(64)).ok);
  EXPECT_FALSE(Parsed(nested(65)).ok);
  EXPECT_FALSE(Parsed(nested(100000)).ok);  // no deep recursion either way
}

TEST_F(Json, OnlyJsonResponsesAreParsed) {
  const std::string text = R"({"d": "x"})";
  for (const char* type : {"application/json", "application/json;odata=verbose", "text/plain"}) {
    Feldra::ZMemoryBufferChain body(false);
    body.AppendBuffer(Feldra::ZMemoryBuffer::Create(static_cast<uint32_t>(text.size()), text.data(),
                                                    static_cast<uint32_t>(text.size())));
    ZJsonDocument document;
    const bool parsed = Feldra::ZJsonReader(document).ParseResponse(body, ZString(type));
    EXPECT_EQ(parsed, std::strncmp(type, "application/json", 16) == 0) << type;
    EXPECT_EQ(document.Count(), parsed ? 1u : 0u) << type;
  }
  Feldra::ZMemoryBufferChain stream(false);
  stream.AppendBuffer(Feldra::ZMemoryBuffer::Create(static_cast<uint32_t>(text.size()), text.data(),
                                                    static_cast<uint32_t>(text.size())));
  ZJsonDocument fromStream(stream);
  EXPECT_TRUE(fromStream.ok);
}

}  // namespace
