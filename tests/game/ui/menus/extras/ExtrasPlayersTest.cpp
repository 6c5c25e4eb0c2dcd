/*
 * Tests the video player's phases from start to close, the codes that bring up its back button,
 * and the character scene viewer. The player is opened over the video gallery with a movie name
 * already set, and after a short wait it puts that movie in the movie queue. From there a press,
 * the passing of time or a report from the movie moves it to its next phase. The tests check the
 * phase, the queue, the movie calls and the state on top of the stack. States change only in an
 * update, so each direct press is followed by states_.Update() or RunFor before the current state
 * is read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/cinematic/MovieQueue.h"
#include "game/ui/menus/MenuInputCodes.h"
#include "game/ui/menus/extras/ExtrasStateIds.h"
#include "game/ui/menus/extras/UiMenuStateExtrasVideoPlayer.h"
#include "tests/game/ui/menus/extras/ExtrasScreensFixture.h"

namespace zyn::test {
namespace {

using Player = UiMenuStateExtrasVideoPlayer;

class ExtrasPlayersTest : public ExtrasScreensFixture {
 protected:
  // The movie queue is shared by the whole program, so it is emptied before and after each test; a
  // leftover entry would upset the Pending() counts of the next one.
  ExtrasPlayersTest() { GetMovieQueue().ClearPending(); }
  ~ExtrasPlayersTest() override { GetMovieQueue().ClearPending(); }
  Player& Video() { return static_cast<Player&>(State(kMenuStateExtrasVideoPlayer)); }
  /// The gallery, then the player over it with the movie chosen.
  void OpenVideo() {
    Show(kMenuStateExtrasVideos);
    // Has to be set before the player is shown, as the gallery's Accept does, because the player
    // queues the movie by this name shortly after entry.
    Video().movieName = "trailer_01";
    Show(kMenuStateExtrasVideoPlayer);
  }
  std::vector<std::string> VideoCalls() { return TakeInvokes(Video().movie); }
};

TEST_F(ExtrasPlayersTest, BackWhileStartingClosesThePlayerBeforeTheMovieIsQueued) {
  OpenVideo();
  EXPECT_EQ(extras_.views, std::vector<ExtrasView>({ExtrasView::kVideos}));
  // Pressed with no frames run since entry, so the player is still in its starting phase and Back
  // closes it at once, without a back button or a fade.
  Video().OnButtonDown(kMenuCodeBack, 0);
  states_.Update();
  EXPECT_EQ(states_.CurrentId(), kMenuStateExtrasVideos);
  EXPECT_EQ(GetMovieQueue().Pending(), 0u);
  EXPECT_EQ(Video().movieNumber, Player::kNoMovie);
}

TEST_F(ExtrasPlayersTest, FirstPressShowsTheBackButtonWhichHidesAgainAfterFiveSeconds) {
  OpenVideo();
  RunFor(0.3f);
  ASSERT_EQ(Video().phase, Player::kPlaying);
  EXPECT_EQ(GetMovieQueue().Pending(), 1u) << "the movie is queued by name";
  EXPECT_NE(Video().movieNumber, Player::kNoMovie);
  EXPECT_TRUE(GetMovieQueue().IsMenuMovie());
  VideoCalls();
  // Any listed code brings up the button, and this first press does nothing else.
  Video().OnButtonDown(kMenuCodeRight, 0);
  EXPECT_EQ(Video().phase, Player::kBackButtonShown);
  EXPECT_TRUE(Contains(VideoCalls(), "_root.Video_Player_mc.ShowBackButton"));
  Video().OnButtonDown(kMenuCodeSelect, 0);
  EXPECT_EQ(Video().phase, Player::kBackButtonShown) << "only Back acts while the button shows";
  RunFor(5.1f);
  EXPECT_EQ(Video().phase, Player::kPlaying);
  // The same movie call shows and hides the button. The earlier check already took the first call
  // out of the list, so this one is new and comes from the five-second limit.
  EXPECT_TRUE(Contains(VideoCalls(), "_root.Video_Player_mc.ShowBackButton"));
  EXPECT_EQ(states_.CurrentId(), kMenuStateExtrasVideoPlayer);
}

TEST_F(ExtrasPlayersTest, BackWithTheButtonShownFadesForHalfASecondThenCloses) {
  OpenVideo();
  RunFor(0.3f);
  Video().OnButtonDown(kMenuCodeUp, 0);
  VideoCalls();
  Video().OnButtonDown(kMenuCodeBack, 0);
  EXPECT_EQ(Video().phase, Player::kFadingOut);
  EXPECT_TRUE(Contains(VideoCalls(), "_root.Video_Player_mc.FadeForExit"));
  // 0.4 seconds is inside the half-second fade and 0.4 + 0.2 = 0.6 is past it, so the player must
  // still be open at the first check and gone at the second.
  RunFor(0.4f);
  EXPECT_EQ(states_.CurrentId(), kMenuStateExtrasVideoPlayer);
  RunFor(0.2f);
  EXPECT_EQ(states_.CurrentId(), kMenuStateExtrasVideos);
  EXPECT_EQ(GetMovieQueue().Pending(), 0u) << "the queued movie is dropped";
}

TEST_F(ExtrasPlayersTest, TheMoviesEndClosesThePlayerOnlyForItsOwnLastMovie) {
  OpenVideo();
  RunFor(0.3f);
  Video().OnMoviePhase(0);
  states_.Update();
  EXPECT_EQ(states_.CurrentId(), kMenuStateExtrasVideoPlayer) << "the start of the movie changes nothing";
  // Puts a second movie behind the player's own. The end report (phase 1) must then be ignored,
  // since more is still to play.
  GetMovieQueue().Enqueue("other", false, nullptr);
  Video().OnMoviePhase(1);
  states_.Update();
  EXPECT_EQ(states_.CurrentId(), kMenuStateExtrasVideoPlayer) << "another movie follows";
  // Rebuilds the queue with the player's movie alone in it, so the same report now means that its
  // last movie has ended.
  GetMovieQueue().ClearPending();
  GetMovieQueue().Enqueue("trailer_01", false, nullptr);
  Video().OnMoviePhase(1);
  states_.Update();
  EXPECT_EQ(states_.CurrentId(), kMenuStateExtrasVideos);
  Video().OnMoviePhase(1);  // a second end after closing finds no movie
  states_.Update();
  EXPECT_EQ(states_.CurrentId(), kMenuStateExtrasVideos);
}

TEST_F(ExtrasPlayersTest, ListedCodesShowTheBackButtonAndOthersDoNot) {
  // The two lists meet at the edges of the accepted codes: 28 is in and 29 out, 289 in and 290
  // out, 295 out and 296 in, 301 in and 302 out. 82 is a gap between 81 and 83.
  for (int32_t code : {25, 28, 81, 83, 84, 273, 277, 281, 285, 289, 296, 301}) EXPECT_TRUE(Player::IsPlayerCode(code)) << code;
  for (int32_t code : {24, 29, 82, 274, 290, 295, 302}) EXPECT_FALSE(Player::IsPlayerCode(code)) << code;
}

TEST_F(ExtrasPlayersTest, SceneViewerCountsItsViewHintsMouseUsersAndGoesBack) {
  host_.captions["ExtraMenu_CameraControl"] = "Drag to turn";
  Show(kMenuStateExtrasCharacterGallery);
  // Runs the visit twice over the same gallery. Back at the end of the first round returns there,
  // which sets up the second, and the camera hint must appear in the round with a mouse and not in
  // the other.
  for (const bool mouse : {false, true}) {
    extras_.views.clear();
    extras_.rawMouse = mouse;
    Show(kMenuStateExtrasSceneViewer);
    EXPECT_EQ(extras_.views, std::vector<ExtrasView>({ExtrasView::kSceneViewer}));
    EXPECT_EQ(Contains(TakeInvokes(State(kMenuStateExtrasSceneViewer).movie),
                       "_root.CharacterSceneViewer_mc.SetCameraRotationHintForPC"),
              mouse);
    // None of these buttons may close the viewer or switch pages; Back alone leaves it.
    for (int32_t code : {kMenuCodeSelect, kMenuCodePreviousPage, kMenuCodeNextPage}) {
      State(kMenuStateExtrasSceneViewer).OnButtonDown(code, 0);  // an empty sound handle stops nothing
      states_.Update();
      EXPECT_EQ(states_.CurrentId(), kMenuStateExtrasSceneViewer) << code;
      RunFor(0.4f);
    }
    host_.sounds.clear();
    State(kMenuStateExtrasSceneViewer).OnButtonDown(kMenuCodeBack, 0);
    states_.Update();
    EXPECT_EQ(states_.CurrentId(), kMenuStateExtrasCharacterGallery) << "mouse " << mouse;
    ASSERT_FALSE(host_.sounds.empty());
    EXPECT_EQ(host_.sounds.front(), 15u);
  }
}

}  // namespace
}  // namespace zyn::test
