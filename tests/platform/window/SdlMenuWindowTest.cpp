/*
 * Measures menu text against known sizes, then takes a window through opening, drawing, waiting
 * and closing on SDL's dummy driver.
 */
#include "platform/window/SdlMenuWindow.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include "platform/window/SdlWindow.h"

namespace {

TEST(SdlMenuWindowTest, TextIsMeasuredByCharacterAtItsScale) {
  struct Case {
    const char* text;
    int32_t scale;
    int32_t width;
    int32_t height;
  };
  // Four characters are 4 * 6 - 1 = 23 wide at scale 1 and 46 at scale 2. The last text has five
  // bytes but four characters, so it measures like "Play"; the empty one keeps its line height.
  const Case cases[] = {{"Play", 2, 46, 16}, {"Play", 1, 23, 8}, {"", 2, 0, 16}, {"caf\xc3\xa9", 1, 23, 8}};
  for (const Case& c : cases) {
    int32_t width = -1;
    int32_t height = -1;
    platform::MenuWindow::MeasureText(c.text, c.scale, &width, &height);
    EXPECT_EQ(width, c.width) << c.text;
    EXPECT_EQ(height, c.height) << c.text;
  }
}

TEST(SdlMenuWindowTest, OpensDrawsAndClosesWithoutADisplay) {
  // Must come before InitVideo, as SDL reads the driver's name when video starts.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  ASSERT_TRUE(platform::InitVideo());
  platform::MenuWindow window;
  ASSERT_TRUE(window.Open("Vallorn", 800, 460));
  const platform::MenuItemView items[] = {{"Play", {684, 183, 730, 199}, 0xFFFFFF}, {"Quit?!", {600, 201, 730, 217}, 0x5F5F5F}};
  window.Draw(items, 2, "v1.00.101.0", 720, 425);
  platform::MenuEvent event;
  // Only has to return; whether an event was waiting is left open.
  window.WaitEvent(&event, 1);
  window.Close();
  EXPECT_FALSE(window.WaitEvent(&event, 1));  // closed: nothing more
}

}  // namespace
