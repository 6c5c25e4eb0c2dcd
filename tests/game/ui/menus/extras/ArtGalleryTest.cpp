#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ui/menus/MenuInputCodes.h"
#include "game/ui/menus/extras/ExtrasStateIds.h"
#include "game/ui/menus/extras/UiMenuStateArtGallery.h"
#include "tests/game/ui/menus/extras/ExtrasScreensFixture.h"

namespace zyn::test {
namespace {

using Gallery = UiMenuStateArtGallery;

class ArtGalleryTest : public ExtrasScreensFixture {
 protected:
  Gallery& Art() { return static_cast<Gallery&>(State(kMenuStateExtrasArtGallery)); }
  /// The concept gallery, then the art gallery over it with `pictures` pictures (without image
  /// names: the image requests have their own tests).
  void Open(size_t pictures) {
    Show(kMenuStateExtrasConcepts);
    Art().content.pictures.clear();
    for (size_t i = 0; i < pictures; ++i) Art().content.pictures.push_back({"", 0, 0});
    Show(kMenuStateExtrasArtGallery);
    RunFor(0.8f);  // past the state change's input block and the concept gallery's entry lock
  }
  void PastLock() { RunFor(0.6f); }
};

TEST_F(ArtGalleryTest, EntryFillsTheGalleryAndSelectsNext) {
  Open(3);
  const std::vector<std::string> calls = TakeInvokes(Art().movie);
  EXPECT_TRUE(Contains(calls, "_root.image_gallery_mc.SetGalleryContent"));
  EXPECT_TRUE(Contains(calls, "_root.image_gallery_mc.SetGridButtonCaptions"));
  EXPECT_EQ(Art().selectedButton, Gallery::kNext);
  EXPECT_EQ(Art().navItemCount, 3);
  EXPECT_EQ(extras_.views, std::vector<ExtrasView>({ExtrasView::kArtGallery}));
}

TEST_F(ArtGalleryTest, MouseAndKeyboardMoveBetweenTheButtonsAndActOnTheSelectedOne) {
  Open(3);
  const int32_t start = Art().selectedIndex;
  Art().OnButtonDown(kMenuCodeRight, 0);
  EXPECT_EQ(Art().selectedButton, Gallery::kClose);
  Art().OnButtonDown(kMenuCodeRight, 0);
  EXPECT_EQ(Art().selectedButton, Gallery::kPrevious) << "wraps over the three buttons";
  EXPECT_EQ(Art().selectedIndex, start) << "the picture stays";
  Art().OnButtonDown(kMenuCodeRight, 0);
  Art().OnButtonDown(kMenuCodeSelect, 0);  // Next
  EXPECT_EQ(Art().selectedIndex, start + 1);
  PastLock();
  Art().OnButtonDown(kMenuCodeLeft, 0);
  Art().OnButtonDown(kMenuCodeSelect, 0);  // Previous
  EXPECT_EQ(Art().selectedIndex, start);
}

TEST_F(ArtGalleryTest, ClickingNextTwiceWithinTheLockAdvancesOnce) {
  Open(3);
  const int32_t start = Art().selectedIndex;
  Art().OnMouseEvent(0, Gallery::kNext, "ButtonGrid");
  Art().OnMouseEvent(0, Gallery::kNext, "ButtonGrid");
  EXPECT_EQ(Art().selectedIndex, start + 1);
  PastLock();
  Art().OnMouseEvent(0, Gallery::kNext, "ButtonGrid");
  EXPECT_EQ(Art().selectedIndex, start + 2);
}

TEST_F(ArtGalleryTest, BackLeavesTheFullScreenViewFirstAndAnEmptyGalleryStillCloses) {
  Open(0);
  EXPECT_EQ(Art().navItemCount, 0);
  const flashkit::Value on(true);
  Art().OnPanelCall("ToggleFullscreen", &on, 1);
  ASSERT_TRUE(Art().fullScreen);
  TakeInvokes(Art().movie);
  Art().OnButtonDown(kMenuCodeBack, 0);
  states_.Update();
  EXPECT_FALSE(Art().fullScreen);
  EXPECT_TRUE(Contains(TakeInvokes(Art().movie), "_root.image_gallery_mc.ToggleFullscreen"));
  EXPECT_EQ(states_.CurrentId(), kMenuStateExtrasArtGallery);
  Art().OnMouseEvent(0, Gallery::kClose, "ButtonGrid");
  states_.Update();
  EXPECT_EQ(states_.CurrentId(), kMenuStateExtrasConcepts);
}

TEST_F(ArtGalleryTest, GamepadModeMovesThePictureAndLocksInput) {
  extras_.gamepad = true;
  Open(3);
  const int32_t start = Art().selectedIndex;
  Art().OnButtonDown(kMenuCodeRight, 0);
  EXPECT_EQ(Art().selectedIndex, start + 1);
  EXPECT_EQ(Art().selectedButton, Gallery::kNext) << "the buttons stay";
  EXPECT_GE(states_.GetTransitionLockTime(), static_cast<float>(host_.nowMs + 500));
  host_.startedSounds.clear();
  Art().content.pictures[start + 1].sound = 12;
  Art().OnButtonDown(kMenuCodeSelect, 0);
  EXPECT_EQ(host_.startedSounds, std::vector<uint32_t>({12u})) << "Accept plays the picture's sound";
}

}  // namespace
}  // namespace zyn::test
