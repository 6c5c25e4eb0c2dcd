// The infocast line: a message item's texts joined while they fit, the message keys otherwise.
#include <gtest/gtest.h>

#include <string>

#include "game/ui/hud/HudInfocastText.h"

namespace zyn {
namespace {

TEST(HudInfocastTextTest, MessageTextsJoinWhileTheWholeStaysBelowTheSize) {
  const char* texts[] = {"Harbour", "Quay", "Lighthouse"};
  const HudInfocastItem item{HudInfocastItem::kMessages, texts, 3};
  struct Case {
    uint32_t size;
    const char* text;
  } cases[] = {
      {64, "Harbour | Quay | Lighthouse"},
      {28, "Harbour | Quay | Lighthouse"},  // 27 characters: below 28
      {27, "Harbour | Quay"},               // the third would reach the size
      {15, "Harbour | Quay"},
      {14, "Harbour"},
      {8, "Harbour"},
      {7, ""},  // neither the first nor the separator and the second fit
      {3, ""},
  };
  for (const Case& c : cases) {
    char out[64] = "stale";
    EXPECT_EQ(FormatInfocastText(&item, out, c.size, " | "), nullptr);
    EXPECT_STREQ(out, c.text) << c.size;
    EXPECT_LT(std::string(out).size(), c.size);
  }
}

TEST(HudInfocastTextTest, AFirstTextThatDoesNotFitLeavesTheRestStartingWithTheSeparator) {
  const char* texts[] = {"The lighthouses of the north", "Fog", "Tide"};
  const HudInfocastItem item{HudInfocastItem::kMessages, texts, 3};
  char out[16];
  EXPECT_EQ(FormatInfocastText(&item, out, sizeof out, " | "), nullptr);
  EXPECT_STREQ(out, " | Fog | Tide");
}

TEST(HudInfocastTextTest, OtherItemsGiveTheKeyOfTheirMessage) {
  char out[16] = "stale";
  EXPECT_STREQ(FormatInfocastText(nullptr, out, sizeof out, "-"), kInfocastDefaultKey);
  EXPECT_STREQ(out, "");
  const HudInfocastItem offline{HudInfocastItem::kPlayerOffline, nullptr, 0};
  EXPECT_STREQ(FormatInfocastText(&offline, out, sizeof out, "-"), kInfocastOfflineKey);
  const HudInfocastItem other{3, nullptr, 0};
  EXPECT_STREQ(FormatInfocastText(&other, out, sizeof out, "-"), kInfocastDefaultKey);
}

}  // namespace
}  // namespace zyn
