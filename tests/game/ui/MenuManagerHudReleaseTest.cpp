// How the menu manager closes a player's HUD elements: one by number with what closing it
// tells the player, all of them, the queued ones, the whole HUD at a change of state, and the
// quit question asked once.
#include <gtest/gtest.h>

#include "engine/core/events/EventListener.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/notify/NotificationDisplayManagerBase.h"
#include "engine/core/notify/NotificationHost.h"
#include "engine/instance/Instance.h"
#include "game/npc/BattleConductor.h"
#include "game/player/Player.h"
#include "game/ui/ImageRegistry.h"
#include "game/ui/UiGameServices.h"
#include "game/ui/UiMatchServices.h"
#include "tests/game/ui/MenuManagerFixture.h"
#include "tests/game/ui/UiServiceFakes.h"

namespace zyn::test {
namespace {

constexpr uint32_t kReleasedPlayerId = 81;

// Counts how often one named event reaches one instance. It is registered as it is built, so it
// must exist before the close it watches, and it is immediate, so the count can be read without an
// event system update.
class ReleaseEvents final : public EventListener {
 public:
  ReleaseEvents(const char* name, const Instance& instance)
      : EventListener(name, &instance, nullptr, 0, 0, kRegistered | kImmediate) {}
  void HandleEvent(EventId, Msg*) override { ++count; }
  int count = 0;
};

// Frames of 100 ms, so a notification's lockout runs down.
class ReleaseTestFrames final : public NotificationHost {
 public:
  int32_t GetActionState(int32_t) const override { return 0; }
  void SetActionState(int32_t, int32_t) override {}
  bool LastChangeWithoutTakeover() const override { return false; }
  uint32_t FrameMilliseconds() const override { return 100; }
  void PlayNotificationSound(int32_t, int32_t) override {}
  void StopNotificationSound(int32_t) override {}
};

class MenuManagerHudReleaseTest : public MenuManagerFixture {
 protected:
  MenuManagerHudReleaseTest() {
    // The event system has to be up before a test builds its ReleaseEvents, which register
    // themselves with it.
    InitEventSystem();
    instance_.uniqueId = kReleasedPlayerId;
    player_.instance = &instance_;
    HudPlayerRecord& record = menus_.GetPlayerHud(kReleasedPlayerId);
    record.playerInstanceId = kReleasedPlayerId;
    record.player = &player_;
  }
  ~MenuManagerHudReleaseTest() override {
    // The manager belongs to the base fixture and outlives player_ and instance_. The record must
    // therefore let go of them here, before these members are destroyed.
    menus_.ResetHudRecord(menus_.GetPlayerHud(kReleasedPlayerId));
    UpdateEventSystem(0.0f, 0.0f);
  }
  HudPlayerRecord& Record() { return menus_.GetPlayerHud(kReleasedPlayerId); }
  /// Opens the movie into the record's slot of that id.
  void Open(int32_t movieId) {
    // Loading a movie does not put it into the player's record. The helper writes the movie's id
    // into the slot itself, which is what makes the element count as open for GetHudMovie and for
    // the closes.
    IScaleformMovieInstance* movie = menus_.LoadPlayerMovie(movieId, &player_, 0);
    // A failed assertion returns from this helper only, and the calling test goes on.
    ASSERT_NE(movie, nullptr) << movieId;
    *Record().MovieSlot(movieId) = movie->Id();
  }
  bool Has(int32_t movieId) { return menus_.GetHudMovie(kReleasedPlayerId, movieId) != nullptr; }

  FakeUiGameServices game_;
  FakeUiMatchServices match_;
  // The scopes come after the fakes they point to, so the slots are restored before the fakes are
  // destroyed.
  ScopedService<UiGameServices> gameScope_{UiGameServicesSlot(), game_};
  ScopedService<UiMatchServices> matchScope_{UiMatchServicesSlot(), match_};
  Instance instance_;
  Player player_;
};

TEST_F(MenuManagerHudReleaseTest, StatusMenuEndDoesNothingWhileItsMovieIsClosed) {
  ReleaseEvents ended("uiplus_status_menu_end", instance_);
  Record().rewardPending = true;
  // The close is asked for by the panel's number, but it depends on the status menu's movie. With
  // that movie closed nothing is sent and the pending reward stays.
  menus_.CloseHudElement(kReleasedPlayerId, kHudMovieStatusPanel);
  EXPECT_EQ(ended.count, 0);
  EXPECT_TRUE(Record().rewardPending);
}

TEST_F(MenuManagerHudReleaseTest, StatusMenuEndClosesTheMenuResetsTheRewardAndTellsThePlayer) {
  DefineMovies({kHudMovieStatusMenu});
  Open(kHudMovieStatusMenu);
  HudPlayerRecord& record = Record();
  // Each value is set to the opposite of what the close must leave behind, so none of the checks
  // can pass on a default.
  record.menuShown = true;
  record.rewardPending = record.rewardItemPending = record.rewardFlag = true;
  record.rewardItem = 12;
  record.rewardValue = 40;
  game_.cursorCaptured = false;
  // The complement is computed as an int, hence the cast back to the byte that holds the flags.
  BattleConductor::Get().controlFlags &= static_cast<uint8_t>(~BattleConductor::kAttacksOnPlayers);
  ReleaseEvents ended("uiplus_status_menu_end", instance_);
  ReleaseEvents collectible("uiplus_status_menu_end_map_collectible_view", instance_);

  // One close does it all: it releases the menu's movie, captures the cursor again, blocks input
  // for 0.2 seconds, empties the reward fields, lets attacks on players resume and sends both
  // events once.
  menus_.CloseHudElement(kReleasedPlayerId, kHudMovieStatusPanel);
  EXPECT_EQ(ended.count, 1);
  EXPECT_EQ(collectible.count, 1);
  EXPECT_FALSE(Has(kHudMovieStatusMenu));
  EXPECT_FALSE(record.menuShown);
  EXPECT_TRUE(game_.cursorCaptured);
  EXPECT_FLOAT_EQ(record.inputBlockTimers[0], 0.2f);
  EXPECT_FALSE(record.rewardPending || record.rewardItemPending || record.rewardFlag);
  EXPECT_EQ(record.rewardItem, HudPlayerRecord::kNoRewardItem);
  EXPECT_EQ(record.rewardValue, 0);
  EXPECT_NE(BattleConductor::Get().controlFlags & BattleConductor::kAttacksOnPlayers, 0);
}

TEST_F(MenuManagerHudReleaseTest, CloseAllReleasesEveryElementAndResetsTheirSubRecords) {
  const int32_t elements[] = {kHudMoviePrompt,      kHudMovieActionPrompt, kHudMovieWeaponA,  kHudMovieWeaponB,
                              kHudMovieWeaponSelect, kHudMovieReticle,      kHudMovieAmmoCounter, kHudMovieReload,
                              kHudMovieMarkers,      kHudMovieTutorial,     kHudMovieMain,     kHudMovieInstinct,
                              kHudMovieCampsiteMain, kHudMovieSkillsPanel,  kHudMovieSalvagePanel,
                              kHudMovieCampsiteSkillsTab};
  DefineMovies(std::vector<int32_t>(std::begin(elements), std::end(elements)));
  for (int32_t element : elements) Open(element);
  // Values other than zero in three of the record's parts, so that their reset can be seen after
  // the close.
  Record().displayedMarkers = 3;
  Record().campsiteMainState = 1;
  Record().collectiblePopups.PushBack(9);
  ReleaseEvents campsiteEnd("uiplus_campsite_end", instance_);

  // Takes no player id: it closes the HUD of the local record, which here is the one the fixture
  // keyed.
  menus_.CloseLocalHud();
  for (int32_t element : elements) {  // the campsite's tabs are the campsite screen's to close
    if (element != kHudMovieCampsiteSkillsTab) {
      EXPECT_FALSE(Has(element)) << element;
    }
  }
  EXPECT_EQ(Record().displayedMarkers, 0);
  EXPECT_EQ(Record().campsiteMainState, 0);
  EXPECT_EQ(Record().collectiblePopups.Count(), 0u);
  EXPECT_EQ(campsiteEnd.count, 1);  // element 28 ends the open campsite
}

// With none of its movies open, closing a player's whole HUD lets go of her images only:
// another player's images stay and nothing tells her of a close.
TEST_F(MenuManagerHudReleaseTest, CloseAllWithoutMoviesOnlyLetsGoOfThePlayersImages) {
  // Files an image under the player and the HUD element that asked for it. That ownership is what
  // a close goes by when it releases images.
  auto request = [&](const char* name, uint32_t player, int32_t element) {
    MenuImageData data;
    data.playerInstanceId = player;
    data.hudMovieId = element;
    ASSERT_TRUE(menus_.Images().Add(name, nullptr, data, 0, false));
  };
  request("portrait_ash", kReleasedPlayerId, kHudMovieMain);
  request("campsite_map", kReleasedPlayerId, kHudMovieCampsiteMain);
  // Uses the same element as the first image but another player, so the player's id alone must
  // keep it from being released.
  request("portrait_den", kReleasedPlayerId + 1, kHudMovieMain);
  ReleaseEvents campsiteEnd("uiplus_campsite_end", instance_);
  ReleaseEvents statusEnd("uiplus_status_menu_end", instance_);

  menus_.CloseAllHudElements(kReleasedPlayerId);
  ASSERT_EQ(menus_.Images().Count(), 1u);
  EXPECT_STREQ(menus_.Images().At(0)->name, "portrait_den");
  EXPECT_EQ(campsiteEnd.count, 0);
  EXPECT_EQ(statusEnd.count, 0);
  // The other player's image is still registered after the close, so the test releases it itself.
  menus_.Images().ReleaseAll();
}

TEST_F(MenuManagerHudReleaseTest, EndingACampsiteThatIsNotOpenLeavesTheMouseAndThePlayerAlone) {
  ReleaseEvents campsiteEnd("uiplus_campsite_end", instance_);
  // Closing an open status menu captures the cursor. Starting from false shows that a close with
  // nothing open does not.
  game_.cursorCaptured = false;
  menus_.CloseLocalHud();
  EXPECT_EQ(campsiteEnd.count, 0);
  EXPECT_FALSE(game_.cursorCaptured);
}

TEST_F(MenuManagerHudReleaseTest, QueuedClosesRunInTheNextFrameAndUnknownPlayersAreLeftAlone) {
  DefineMovies({kHudMovieReticle, kHudMovieTutorial});
  Open(kHudMovieReticle);
  Open(kHudMovieTutorial);
  // No record carries this id. The close must then do nothing and not fall back to the first
  // record, whose reticle is open.
  menus_.CloseHudElement(kReleasedPlayerId + 1, kHudMovieReticle);
  EXPECT_TRUE(Has(kHudMovieReticle));
  // Queuing only notes the element, so the movie is still there until Update runs the queue. Two
  // entries show that one update empties it.
  menus_.QueueHudElementClose(kReleasedPlayerId, kHudMovieReticle);
  menus_.QueueHudElementClose(kReleasedPlayerId, kHudMovieTutorial);
  EXPECT_TRUE(Has(kHudMovieReticle));
  menus_.Update();
  EXPECT_FALSE(Has(kHudMovieReticle));
  EXPECT_FALSE(Has(kHudMovieTutorial));
  EXPECT_EQ(menus_.PendingHudElementCloses(), 0u);
}

TEST_F(MenuManagerHudReleaseTest, TheQuitQuestionIsAskedOnceAndItsAnswerQuits) {
  EXPECT_FALSE(menus_.ConfirmQuitToWindows()) << "no display to ask it";
  ReleaseTestFrames frames;
  // The frames must be in the slot while the display runs. The display is declared after them and
  // so is destroyed first.
  ScopedService<NotificationHost> useFrames{NotificationHostSlot(), frames};
  NotificationDisplayManagerBase display;
  display.BindInput();
  EXPECT_TRUE(menus_.AskQuitToWindows());
  // The second request also answers true, because the question is already on screen, but it adds
  // no second record to the queue.
  EXPECT_TRUE(menus_.AskQuitToWindows());
  ASSERT_NE(display.Current(), nullptr);
  EXPECT_EQ(display.QueuedCount(), 0u) << "a second request queues nothing";
  EXPECT_EQ(display.Current()->kind, NotificationRecord::kPrompt);
  // Answers the prompt through the callback that BindInput set up. The quit does not have to
  // follow at once.
  display.InputCallback().Call(1, 0);
  // Four updates of 100 ms give the notification 400 ms for its lockout to run down and for the
  // answer to be carried out.
  for (int frame = 0; frame < 4; ++frame) display.Update();
  EXPECT_EQ(game_.quits, 1);
  EXPECT_FALSE(menus_.IsQuitConfirmationOpen());
}

}  // namespace
}  // namespace zyn::test
