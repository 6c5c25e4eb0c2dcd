/*
 * Drives the publisher video list through its screen states: the table in `extras_` and the movie
 * files added in the constructor decide which rows appear, and accepting a row moves on to the
 * video player with that row's movie. Rows hold table positions, so row and entry numbers part as
 * soon as an entry is left out. The options screen is shown first where the test needs somewhere
 * for Back to return to.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/file/FileSystem.h"
#include "game/ui/menus/MenuInputCodes.h"
#include "game/ui/menus/extras/ExtrasStateIds.h"
#include "game/ui/menus/extras/UiMenuStateExtrasVideoPlayer.h"
#include "game/ui/menus/members/UiMenuStateMorvaneVideos.h"
#include "tests/game/ui/menus/extras/ExtrasScreensFixture.h"

namespace zyn::test {
namespace {

class PublisherVideosTest : public ExtrasScreensFixture {
 protected:
  PublisherVideosTest() {
    // trailer_c is the one name of the test table without a file. trailer_b does have one, so only
    // its disabled flag can keep it off the list.
    files_.Add("movies\\trailer_a.bik", {1});
    files_.Add("movies\\trailer_d.bik", {1});
    files_.Add("movies\\trailer_b.bik", {1});
  }
  UiMenuStateMorvaneVideos& Videos() { return static_cast<UiMenuStateMorvaneVideos&>(State(kMenuStatePublisherVideos)); }
};

TEST_F(PublisherVideosTest, OnlyEnabledEntriesWithTheirFileAreListedAndEachRowPlaysItsOwnEntry) {
  // A shipped trailer, a disabled one, one whose file is missing, another shipped one.
  for (const char* name : {"trailer_a", "trailer_b", "trailer_c", "trailer_d"}) {
    UiExtrasServices::PublisherVideo video;
    video.name = name;
    // The size is read before the push, so it equals the new entry's own position: 0, 2 and 3 are
    // enabled, 1 (trailer_b) is not.
    video.enabled = extras_.videos.size() != 1;
    extras_.videos.push_back(video);
  }
  Show(kMenuStateOptions);
  Show(kMenuStatePublisherVideos);
  EXPECT_EQ(Videos().rows, std::vector<uint32_t>({0u, 3u})) << "the disabled and the missing entries are left out";
  std::vector<std::string> pushed;
  for (const std::string& call : TakeInvokes(Videos().movie))
    if (call == "_root.morvane_videos_mc.PushVideoItem") pushed.push_back(call);
  EXPECT_EQ(pushed.size(), 2u);

  Videos().SetSelectedIndex(1);
  // Emptied first, so the last sound checked below can only come from the accept.
  host_.sounds.clear();
  Videos().OnButtonDown(kMenuCodeSelect, 0);
  EXPECT_FLOAT_EQ(states_.TransitionDelay(), 0.5f);
  EXPECT_EQ(host_.sounds.back(), 7u);
  auto& player = static_cast<UiMenuStateExtrasVideoPlayer&>(State(kMenuStateExtrasVideoPlayer));
  EXPECT_EQ(player.movieName, "trailer_d") << "the second row is the table's fourth entry";
  // 0.6 seconds outlasts the 0.5 second transition delay, so the pending change has been carried
  // out by the next check.
  RunFor(0.6f);
  EXPECT_EQ(states_.CurrentId(), kMenuStateExtrasVideoPlayer);
  player.OnButtonDown(kMenuCodeBack, 0);  // still starting: closes at once
  RunFor(0.1f);
  ASSERT_EQ(states_.CurrentId(), kMenuStatePublisherVideos);

  Videos().OnButtonDown(kMenuCodeBack, 0);
  EXPECT_FLOAT_EQ(states_.TransitionDelay(), 0.5f);
  RunFor(0.6f);
  EXPECT_EQ(states_.CurrentId(), kMenuStateOptions);
}

TEST_F(PublisherVideosTest, AnEmptyTableListsNothingAndAcceptDoesNothing) {
  Show(kMenuStatePublisherVideos);
  EXPECT_TRUE(Videos().rows.empty());
  Videos().OnButtonDown(kMenuCodeSelect, 0);
  states_.Update();
  EXPECT_EQ(states_.CurrentId(), kMenuStatePublisherVideos);
}

}  // namespace
}  // namespace zyn::test
