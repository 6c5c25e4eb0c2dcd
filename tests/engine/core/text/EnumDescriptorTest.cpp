// Enumeration names by value with their common prefix skipped.
#include <gtest/gtest.h>

#include "engine/core/text/EnumDescriptor.h"

namespace {

// Value 3 is listed twice so that a lookup must settle on the first pair, and value 12 is listed
// with a null name.
const zyn::EnumPair kTeams[] = {{0, "GameTeam_None"}, {3, "GameTeam_Human"}, {3, "GameTeam_Shadowed"},
                                {11, "GameTeam_Animal_Large"}, {12, nullptr}};
const zyn::EnumDescriptor kGameTeam = {"GameTeam", kTeams};

TEST(EnumDescriptor, NamesTheFirstPairWithTheValue) {
  struct Case {
    // The skip drops leading characters: 9 removes "GameTeam_", 40 runs past the 21 characters of
    // "GameTeam_Animal_Large" and gives empty text, and -4 acts as 0.
    int32_t value, skip;
    const char* name;
  } cases[] = {
      {3, 9, "Human"},           {0, 9, "None"},           {11, 9, "Animal_Large"},
      {3, 0, "GameTeam_Human"},  {11, 40, ""},             {3, -4, "GameTeam_Human"},
      {12, 0, nullptr},          {7, 9, nullptr},
  };
  for (const Case& c : cases) {
    const char* name = kGameTeam.NameOf(c.value, c.skip);
    if (c.name == nullptr) {
      EXPECT_EQ(name, nullptr) << c.value;
    } else {
      ASSERT_NE(name, nullptr) << c.value;
      EXPECT_STREQ(name, c.name) << c.value << " skip " << c.skip;
    }
  }
  // Without a table even value 0 has no name.
  const zyn::EnumDescriptor noTable = {"EnumEvent", nullptr};
  EXPECT_EQ(noTable.NameOf(0, 0), nullptr);
}

}  // namespace
