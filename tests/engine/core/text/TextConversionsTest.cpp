#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/text/ArabicForms.h"
#include "engine/core/text/WideToUtf8.h"

namespace {

TEST(WideToUtf8Test, WritesOnlyWhenTheConvertedLengthIsBelowTheSize) {
  struct Case {
    const char16_t* text;
    size_t size;
    const char* expected;
  };
  // "caf\u00E9" needs 5 bytes plus the terminator.
  const Case cases[] = {
      {u"caf\u00E9", 16, "caf\xC3\xA9"},
      {u"caf\u00E9", 7, "caf\xC3\xA9"},
      {u"caf\u00E9", 6, ""},  // exactly the size: empty
      {u"caf\u00E9", 1, ""},
      {u"", 2, ""},
  };
  for (const Case& c : cases) {
    char buffer[16];
    memset(buffer, 'x', sizeof(buffer));
    EXPECT_EQ(zyn::WideToUtf8(c.text, buffer, c.size), buffer);
    EXPECT_STREQ(buffer, c.expected) << "size " << c.size;
  }
  char untouched = 'x';
  EXPECT_EQ(zyn::WideToUtf8(u"a", &untouched, 0), nullptr);
  EXPECT_EQ(untouched, 'x');
}

TEST(NewCStringTest, CopiesIntoTheHolderOrStoresNull) {
  char* holder = reinterpret_cast<char*>(&holder);
  char* copy = zyn::NewCString(&holder, "locals");
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(holder, copy);
  EXPECT_STREQ(copy, "locals");
  delete[] copy;
  EXPECT_EQ(zyn::NewCString(&holder, nullptr), nullptr);
  EXPECT_EQ(holder, nullptr);
}

TEST(ArabicFormsTest, ChoosesTheContextualForm) {
  struct Case {
    uint32_t letter;
    bool joinsPrevious;
    bool joinsNext;
    uint32_t previous;
    uint32_t expected;
  };
  const Case cases[] = {
      {0x0628, true, true, 0x0628, 0xFE92},    // beh between two joining letters: medial
      {0x0628, false, false, 0, 0xFE8F},       // alone: isolated
      {0x0628, false, true, 0, 0xFE91},        // initial
      {0x0627, true, false, 0x0628, 0xFE8E},   // alef after beh: final
      {0x0627, true, true, 0x0628, 0x0627},    // right-joining: no medial form, the letter itself
      {0x0628, true, true, 0x0627, 0xFE91},    // after alef: cannot join it, initial
      {0x0628, true, false, 0x0627, 0xFE8F},   // after alef, alone: isolated
      {0x0628, true, true, 0x0640, 0xFE91},    // tatweel has no row: does not join forward
      {0x0640, true, true, 0x0628, 0x0640},    // tatweel unchanged
      {0x0627, false, true, 0, 0x0627},        // no initial form: the letter itself
      {0x064A, true, false, 0x0644, 0xFEF2},   // yeh after lam: final
      {0x0041, true, true, 0x0628, 0x0041},    // not Arabic
  };
  for (const Case& c : cases)
    EXPECT_EQ(zyn::ArabicPresentationForm(c.letter, c.joinsPrevious, c.joinsNext, c.previous), c.expected)
        << std::hex << c.letter << " after " << c.previous;
}

TEST(ArabicFormsTest, EveryFormMapsBackToItsBaseLetter) {
  for (uint32_t letter = 0x0622; letter <= 0x064A; ++letter) {
    for (int flags = 0; flags < 4; ++flags) {
      const uint32_t form = zyn::ArabicPresentationForm(letter, (flags & 1) != 0, (flags & 2) != 0, 0x0628);
      EXPECT_EQ(zyn::ArabicBaseLetter(form), letter) << std::hex << form;
    }
  }
  EXPECT_EQ(zyn::ArabicBaseLetter(0xFE80), 0xFE80u);  // hamza has no base letter in the table
  EXPECT_EQ(zyn::ArabicBaseLetter(0xFEF5), 0xFEF5u);
  EXPECT_EQ(zyn::ArabicBaseLetter('a'), static_cast<uint32_t>('a'));
}

TEST(ArabicFormsTest, ShapingLetters) {
  struct Case {
    uint32_t codePoint;
    bool expected;
  };
  const Case cases[] = {
      {0x0600, true},  {0x060C, false}, {0x060D, false}, {0x060E, true},  {0x060F, false}, {0x061F, false},
      {0x0621, false}, {0x0622, true},  {0x064A, true},  {0x064B, false}, {0x0655, false}, {0x0656, true},
      {0x066D, false}, {0x06FF, true},  {0x0700, false}, {0x0750, true},  {0x077F, true},  {0x0780, false},
      {0x08A0, true},  {0x08FF, true},  {0xFB4F, false}, {0xFB50, true},  {0xFDFF, true},  {0xFE00, false},
      {0xFE70, true},  {0xFEFF, true},  {0xFF00, false}, {'a', false},    {0x10E60, false},
  };
  for (const Case& c : cases) EXPECT_EQ(zyn::IsArabicShapingLetter(c.codePoint), c.expected) << std::hex << c.codePoint;
}

}  // namespace
