// The concept and video galleries over the extras movie (58): rows filled with their items
// and thumbnails (locked ones greyed, with their locked picture), stepping through a row,
// Accept on unlocked items only, coming back without a refill, the page buttons, the panel's
// clicks, and thumbnails that arrive after the player left.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ui/menus/MenuInputCodes.h"
#include "game/ui/menus/extras/ExtrasStateIds.h"
#include "game/ui/menus/extras/UiMenuStateArtGallery.h"
#include "game/ui/menus/extras/UiMenuStateExtrasGalleries.h"
#include "game/ui/menus/extras/UiMenuStateExtrasVideoPlayer.h"
#include "tests/game/ui/menus/extras/ExtrasScreensFixture.h"

namespace zyn::test {
namespace {

// As only 1 is put in extras_.unlocked, an item's lock is decided by which of these two numbers it
// carries.
constexpr uint16_t kOpen = 1;
constexpr uint16_t kShut = 2;

// A null locked thumbnail makes an item with just one picture, which the concept and video
// galleries treat differently. The movie name matters to the video gallery alone and stays null
// for concepts.
GalleryItem Item(const char* unlocked, const char* locked, uint16_t unlock, const char* movie = nullptr) {
  GalleryItem item;
  item.unlockedThumbnail = unlocked;
  item.lockedThumbnail = locked;
  item.unlockNumber = unlock;
  item.movieName = movie;
  return item;
}

class ThumbnailGalleriesTest : public ExtrasScreensFixture {
 protected:
  ThumbnailGalleriesTest() {
    // Two pictures without names are enough: the test checks how many reach the art gallery, not
    // what they show.
    pictures_.pictures = {{"", 0, 0}, {"", 0, 0}};
    GalleryItem art = Item("art_a", "art_a_locked", kOpen);
    // The item keeps a pointer to the fixture's member and not a copy, so pictures_ has to outlive
    // any use of this item.
    art.pictures = &pictures_;
    // Row 0 covers the three cases: unlocked with both thumbnails, locked, and unlocked with one
    // thumbnail missing. Row 1 has a single unlocked item.
    extras_.galleries[static_cast<int32_t>(ExtrasGallery::kConcepts)] = {
        {10, {art, Item("art_b", "art_b_locked", kShut), Item("art_c", nullptr, kOpen)}}, {11, {Item("art_d", "art_d_locked", kOpen)}}};
    extras_.galleries[static_cast<int32_t>(ExtrasGallery::kVideos)] = {
        {12, {Item("film_a", nullptr, kOpen, "trailer_a"), Item("film_b", "film_b_locked", kShut, "trailer_b")}}};
    extras_.unlocked = {kOpen};
    for (const char* name : {"art_a", "art_b_locked", "art_d", "film_a", "film_b_locked"})
      files_.Add(std::string("Design\\Image Resources\\") + name + ".drm", {1});  // asked for, never resolved here
  }
  UiMenuStateThumbnailGallery& Gallery(int32_t id) { return static_cast<UiMenuStateThumbnailGallery&>(State(id)); }
  // The request list is null once a gallery has been left, and that counts as "not asked". A false
  // result can thus mean either no list or no such image, so tests of leaving check the pointer
  // itself.
  static bool Asked(const UiMenuStateThumbnailGallery& gallery, const char* image) {
    return gallery.ThumbnailRequests() != nullptr && gallery.ThumbnailRequests()->Find(image) != nullptr;
  }
  static int32_t CountOf(const std::vector<std::string>& calls, const std::string& path) {
    int32_t n = 0;
    for (const std::string& call : calls) n += call == path ? 1 : 0;
    return n;
  }

  ArtGalleryContent pictures_;
};

TEST_F(ThumbnailGalleriesTest, EntryFillsEveryRowAndAsksForEachItemsThumbnailByItsLock) {
  Show(kMenuStateExtrasConcepts);
  UiMenuStateThumbnailGallery& concepts = Gallery(kMenuStateExtrasConcepts);
  const std::vector<std::string> calls = TakeInvokes(concepts.movie);
  EXPECT_EQ(CountOf(calls, "_root.concept_art_mc.InitGalleryGroup"), 2);
  // Three items in row 0 and one in row 1. The locked item and the one without a locked thumbnail
  // are filled in as well.
  EXPECT_EQ(CountOf(calls, "_root.concept_art_mc.InitGallery"), 4);
  EXPECT_TRUE(Contains(calls, "_root.concept_art_mc.SetGridButtonCaption"));
  ASSERT_EQ(concepts.rows.size(), 2u);
  EXPECT_EQ(concepts.rows[0].count, 3u);
  // Comes from the two rows; the fixture's movie would have answered 3.
  EXPECT_EQ(concepts.navItemCount, 2);
  EXPECT_TRUE(Asked(concepts, "art_a"));
  EXPECT_TRUE(Asked(concepts, "art_b_locked")) << "a locked item shows its locked thumbnail";
  EXPECT_FALSE(Asked(concepts, "art_b"));
  // art_c is unlocked and its unlocked thumbnail is set, but its locked one is null, so a concept
  // asks for neither. film_a below has the same gap and is still asked for.
  EXPECT_FALSE(Asked(concepts, "art_c")) << "a concept needs both thumbnails set";

  Show(kMenuStateExtrasVideos);
  EXPECT_TRUE(Asked(Gallery(kMenuStateExtrasVideos), "film_a")) << "a video needs only its unlocked one";
  // Another gallery has taken over, so the images are released, in contrast to opening a concept's
  // pictures, where they are kept.
  EXPECT_EQ(Gallery(kMenuStateExtrasConcepts).ThumbnailRequests(), nullptr) << "the gallery left lets its images go";
}

TEST_F(ThumbnailGalleriesTest, StepsWrapWithinTheRowAndALockedItemIgnoresAccept) {
  Show(kMenuStateExtrasConcepts);
  UiMenuStateThumbnailGallery& concepts = Gallery(kMenuStateExtrasConcepts);
  concepts.OnButtonDown(kMenuCodeLeft, 0);
  EXPECT_EQ(concepts.rows[0].current, 2) << "left from the first wraps to the last";
  // The first step right wraps from 2 back to 0 and the second reaches 1, the locked art_b, which
  // is what the Accept below needs.
  concepts.OnButtonDown(kMenuCodeRight, 0);
  concepts.OnButtonDown(kMenuCodeRight, 0);
  EXPECT_EQ(concepts.rows[0].current, 1);
  EXPECT_EQ(concepts.rows[1].current, 0) << "the other rows keep their item";
  concepts.OnButtonDown(kMenuCodeSelect, 0);
  states_.Update();
  EXPECT_EQ(states_.CurrentId(), kMenuStateExtrasConcepts) << "a locked item opens nothing";
}

TEST_F(ThumbnailGalleriesTest, AcceptOpensTheConceptsPicturesAndComingBackKeepsTheRows) {
  Show(kMenuStateExtrasConcepts);
  UiMenuStateThumbnailGallery& concepts = Gallery(kMenuStateExtrasConcepts);
  concepts.OnButtonDown(kMenuCodeSelect, 0);
  states_.Update();
  ASSERT_EQ(states_.CurrentId(), kMenuStateExtrasArtGallery);
  EXPECT_EQ(static_cast<UiMenuStateArtGallery&>(State(kMenuStateExtrasArtGallery)).content.pictures.size(), 2u);
  EXPECT_NE(concepts.ThumbnailRequests(), nullptr) << "the thumbnails stay for the way back";
  // Changed by hand to something other than the 0 the row opened with, so finding 2 after the
  // return shows that the rows were kept and not built again.
  concepts.rows[0].current = 2;
  RunFor(0.8f);
  // Empties the list so that the check for InitGalleryGroup sees only calls made on the way back,
  // not the first fill.
  TakeInvokes(State(kMenuStateExtrasArtGallery).movie);  // the gallery's movie went with it
  State(kMenuStateExtrasArtGallery).OnButtonDown(kMenuCodeBack, 0);
  states_.Update();
  ASSERT_EQ(states_.CurrentId(), kMenuStateExtrasConcepts);
  EXPECT_FALSE(Contains(TakeInvokes(concepts.movie), "_root.concept_art_mc.InitGalleryGroup")) << "no refill";
  EXPECT_EQ(concepts.rows[0].current, 2);
}

TEST_F(ThumbnailGalleriesTest, AcceptHandsTheVideoItsMovieAndThePageButtonsSwitchGalleries) {
  Show(kMenuStateExtrasVideos);
  Gallery(kMenuStateExtrasVideos).OnButtonDown(kMenuCodeSelect, 0);
  states_.Update();
  ASSERT_EQ(states_.CurrentId(), kMenuStateExtrasVideoPlayer);
  EXPECT_EQ(static_cast<UiMenuStateExtrasVideoPlayer&>(State(kMenuStateExtrasVideoPlayer)).movieName, "trailer_a");
  // Clears away the player and the gallery under it, so the page buttons are tried from a newly
  // opened gallery.
  states_.ExitAllStates();
  Show(kMenuStateExtrasVideos);
  Gallery(kMenuStateExtrasVideos).OnButtonDown(kMenuCodeNextPage, 0);
  states_.Update();
  EXPECT_EQ(states_.CurrentId(), kMenuStateExtrasConcepts);
  Gallery(kMenuStateExtrasConcepts).OnButtonDown(kMenuCodePreviousPage, 0);
  states_.Update();
  // The order of pages is not the same both ways: Next on videos leads to concepts, but Previous
  // on concepts leads to the credits.
  EXPECT_EQ(states_.CurrentId(), kMenuStateExtrasCredits);
}

TEST_F(ThumbnailGalleriesTest, ThePanelsClicksChooseItemsAndRowsAndItsBackLabelGoesBack) {
  Show(kMenuStateExtrasConcepts);
  UiMenuStateThumbnailGallery& concepts = Gallery(kMenuStateExtrasConcepts);
  // The row has items 0 to 2, so a click index of 9 must end up at 2 and not outside the row.
  concepts.OnMouseEvent(0, 9, "GalleryAccessIndicator");
  EXPECT_EQ(concepts.rows[0].current, 2) << "clamped to the row";
  concepts.OnMouseEvent(0, 1, "MenuLabel");
  EXPECT_EQ(concepts.selectedIndex, 1);
  // The grid button acts as Accept on the current item of the selected row, which after the label
  // click is art_d in row 1.
  concepts.OnMouseEvent(0, 0, "ButtonGrid");
  states_.Update();
  EXPECT_EQ(states_.CurrentId(), kMenuStateExtrasArtGallery) << "the view button accepts row 1's unlocked item";
  states_.ExitAllStates();
  // The hub goes in first so that the back label has a screen to return to.
  Show(kMenuStateExtras);
  Show(kMenuStateExtrasConcepts);
  // The first argument sets this click apart: the same "MenuLabel" with 0 there chooses a row, and
  // with kBackLabelCode it goes back.
  Gallery(kMenuStateExtrasConcepts).OnMouseEvent(UiMenuStateThumbnailGallery::kBackLabelCode, 0, "MenuLabel");
  states_.Update();
  EXPECT_EQ(states_.CurrentId(), kMenuStateExtras);
}

TEST_F(ThumbnailGalleriesTest, AThumbnailArrivingAfterThePlayerLeftShowsNothing) {
  Show(kMenuStateExtrasConcepts);
  UiMenuStateThumbnailGallery& concepts = Gallery(kMenuStateExtrasConcepts);
  MenuImageData image;
  // Drops the calls from filling the rows, so the two found below come from the image callbacks.
  TakeInvokes(concepts.movie);
  // The last argument packs two 16-bit numbers into one, here 1 in the high half and 0 in the low.
  // The release passes the same value, so both calls name the same place in the gallery.
  concepts.OnImageArrived(image, 7, (1u << 16) | 0u);
  concepts.OnImageReleased(image, (1u << 16) | 0u);
  const std::vector<std::string> calls = TakeInvokes(concepts.movie);
  EXPECT_TRUE(Contains(calls, "_root.concept_art_mc.onImageLoadedResourceLoaded"));
  EXPECT_TRUE(Contains(calls, "_root.concept_art_mc.onImageLoadedResourceReleased"));
  // Takes the player out of every state before the late image comes. The gallery object itself
  // lives on, which is why the callback can still reach it and has to cope with having no movie.
  states_.RequestExitAll();
  states_.ExitAllStates();
  states_.Update();
  concepts.OnImageArrived(image, 7, 0);  // late: no movie to tell, nothing breaks
  EXPECT_EQ(concepts.ThumbnailRequests(), nullptr);
}

}  // namespace
}  // namespace zyn::test
