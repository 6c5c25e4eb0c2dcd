/*
 * Checks that a printf-like formatter driven by text from data uses the types of the arguments it
 * really received, not those the format claims. A conversion with no argument left prints nothing,
 * text given to %d prints 0, and directives it does not accept come out as written.
 */
#include "engine/core/text/SafeFormat.h"

#include <gtest/gtest.h>

namespace {

TEST(SafeFormatTest, FormatsFromDataWithoutReadingPastTheArguments) {
  struct Case {
    const char* format;
    // A function pointer for each row, since the braced argument lists differ in length and type.
    std::string (*run)(const char*);
    const char* expected;
  };
  const Case cases[] = {
      {"Display %d (%s)", [](const char* f) { return zyn::SafeFormat(f, {2, "Adapter"}); }, "Display 2 (Adapter)"},
      {"%.1f / %5.2f%%", [](const char* f) { return zyn::SafeFormat(f, {59.94, 3.0}); }, "59.9 /  3.00%"},
      {"%s %s %s %n", [](const char* f) { return zyn::SafeFormat(f, {"a"}); }, "a   %n"},  // missing arguments
      {"%d", [](const char* f) { return zyn::SafeFormat(f, {"text"}); }, "0"},                // wrong types
      {"%s|%f", [](const char* f) { return zyn::SafeFormat(f, {7, 2}); }, "7|2.000000"},
      {"%ld %lu %hx", [](const char* f) { return zyn::SafeFormat(f, {-1, 5, 255}); }, "-1 5 ff"},
      {"%*d %999d %", [](const char* f) { return zyn::SafeFormat(f, {1}); }, "%*d %999d %"},
      {"%-4d|%04d", [](const char* f) { return zyn::SafeFormat(f, {7, 7}); }, "7   |0007"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.run(c.format), c.expected) << c.format;
  EXPECT_EQ(zyn::SafeFormat(nullptr, {1}), "");
  // Long enough to show that the result is not cut at a small fixed buffer.
  const std::string longText(3000, 'x');
  EXPECT_EQ(zyn::SafeFormat("<%s>", {longText}), "<" + longText + ">");
}

}  // namespace
