// The unit source's markup traversal data: the record a markup-traversal line gives the markup
// before it, the class rules its markup-rule lines add, and the lines it refuses.
#include <gtest/gtest.h>

#include <string>

#include "tools/packer/PackToolConverters.h"

namespace unit_markup_traversal_source {

TEST(UnitMarkupTraversalSourceTest, AMarkupTakesTheTraversalDataAndRulesAfterIt) {
  packer::UnitSource unit;
  std::string error;
  ASSERT_TRUE(packer::ParseUnitSource("id 3\nmarkup 7 15 default 0 0 0 1 0 0\nmarkup 8 16 default 0 1 0 1 1 0\n"
                                      "markup-traversal 0.5 -2 30 45 3 4 0 0.5 1 1 0x2\nmarkup-rule 6 0.1 0.9 2 1\n",
                                      "u.unit.txt", &unit, &error))
      << error;
  ASSERT_EQ(unit.markups.size(), 2u);
  EXPECT_FALSE(unit.markups[0].hasTraversal);
  const packer::UnitMarkupSource& beam = unit.markups[1];
  ASSERT_TRUE(beam.hasTraversal);
  EXPECT_EQ(beam.traversal.heightOffset, 0.5f);
  EXPECT_EQ(beam.traversal.scoreBias, -2.0f);
  EXPECT_EQ(beam.traversal.tiltLimit, 30.0f);
  EXPECT_EQ(beam.traversal.ziplinePitchLimit, 45.0f);
  EXPECT_EQ(beam.traversal.startMargin, 3);
  EXPECT_EQ(beam.traversal.endMargin, 4);
  EXPECT_EQ(beam.traversal.probeOffset[2], 1.0f);
  EXPECT_EQ(beam.traversal.classification, 1u);
  EXPECT_EQ(beam.traversal.flags, 2u);
  ASSERT_EQ(beam.rules.size(), 1u);
  EXPECT_EQ(beam.rules[0].cls, 6);
  EXPECT_EQ(beam.rules[0].upper, 0.9f);
  EXPECT_EQ(beam.rules[0].probeGroup, 1);
}

TEST(UnitMarkupTraversalSourceTest, TraversalLinesWithoutTheirMarkupOrWordsAreRefused) {
  const char* const bad[] = {
      "id 3\nmarkup-traversal 0 0 0 0 0 0 0 0 0 0 0\n",                                    // no markup before it
      "id 3\nmarkup 7 15 default 0 0 0 1 0 0\nmarkup-rule 6 0 1 2 1\n",                    // a rule without the data
      "id 3\nmarkup 7 15 default 0 0 0 1 0 0\nmarkup-traversal 0 0 0 0 0 0 0 0 0 0\n",     // a word short
      "id 3\nmarkup 7 15 default 0 0 0 1 0 0\nmarkup-traversal 0 0 0 0 0 0 0 0 0 0 0 9\n",  // a word over
      "id 3\nmarkup 7 15 default 0 0 0 1 0 0\nmarkup-traversal 0 0 0 0 0 0 0 0 0 0 -1\n",   // negative flags
      "id 3\nmarkup 7 15 default 0 0 0 1 0 0\nmarkup-traversal 0 0 0 0 0 0 0 0 0 0 0\n"
      "markup-traversal 0 0 0 0 0 0 0 0 0 0 0\n",  // given twice
  };
  for (const char* text : bad) {
    packer::UnitSource unit;
    std::string error;
    EXPECT_FALSE(packer::ParseUnitSource(text, "u.unit.txt", &unit, &error)) << text;
    EXPECT_NE(error.find("expected markup-"), std::string::npos) << error;
  }
}

}  // namespace unit_markup_traversal_source
