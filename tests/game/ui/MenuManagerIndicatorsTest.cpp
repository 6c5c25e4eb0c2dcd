// World indicators of the menu manager: made by kind from the node's request on a movie of
// their own, kept sorted by their control, refused twice or without a movie, hidden through
// the show count, faded, turned friend or foe, and taken away; drawn by their movies each frame
// through the player's view and taken away with their controls.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "engine/instance/Instance.h"
#include "game/player/Player.h"
#include "game/player/progression/PlayerInfoList.h"
#include "game/player/progression/ProgressionData.h"
#include "tests/game/player/PackedProgressionRecord.h"
#include "game/ui/GlobalUiInfo.h"
#include "game/ui/UiMatchServices.h"
#include "game/ui/flash/ScaleformManager.h"
#include "game/ui/hud/HudInstinctVision.h"
#include "game/ui/hud/HudPlayerMarkers.h"
#include "tools/packer/objects/GlobalUiInfoWriter.h"
#include "tests/support/PlacedLayout.h"
#include "game/ui/map/MissionObjectiveManager.h"
#include "tests/game/player/aim/AimWorldFake.h"
#include "tests/game/ui/MenuManagerFixture.h"
#include "tests/game/ui/UiServiceFakes.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/QuietServices.h"

namespace zyn::test {
namespace indicators_test {

// One id serves as the player's instance id, the key of her HUD record and the record's own player
// id, so that lookups by id and work on record_ directly meet at the same player.
constexpr uint32_t kLocalId = 9;

// Ties one local player to one HUD record and defines the movies these tests open. Each test then
// adds indicators or movies through menus_ and reads the outcome from the record or from the
// movie's call log.
class IndicatorsTest : public MenuManagerFixture {
 protected:
  IndicatorsTest() {
    // Lists the clips that the tests later reach by path: dist_label for the distance text, the
    // queen gauge and the health bar flash for frame changes, indicator_mc itself for its place on
    // the stage.
    movieBodies_[kHudMovieIndicator] =
        "clip _root.indicator_mc\nclip _root.indicator_mc.arrow_mc\nclip _root.indicator_mc.dist_label\n"
        "clip _root.indicator_mc.player_voice_mc\nclip _root.indicator_mc.healthbar_mc.healthbar_flash_mc\n"
        "clip _root.indicator_mc.indicator_sub_mc.player_queen_mc.queen_gauge_mc\n";
    // Four different answers, so that a margin stored in the wrong place shows up when the margins
    // are compared with 40, 50, 60 and 70.
    movieBodies_[kHudMovieMarkers] =
        "function _root.GetDistanceFromCenterToUpArrowTip 40\nfunction _root.GetDistanceFromCenterToRightArrowTip 50\n"
        "function _root.GetWaypointDistanceFromCenterToUpArrowTip 60\n"
        "function _root.GetWaypointDistanceFromCenterToRightArrowTip 70\n";
    DefineMovies({kHudMovieIndicator, kHudMovieMarkers, kHudMovieInstinct, kHudMovieChallengeLabel,
                  kHudMovieTeamMemberView, kHudMovieSalvagePanel});
    // record_ is already bound to the manager's own record when this body runs, so the fields
    // filled in here are the ones menus_ works with.
    self_.uniqueId = kLocalId;
    local_.instance = &self_;
    record_.playerInstanceId = kLocalId;
    record_.player = &local_;
  }
  // The record points at local_, which dies with this class, while menus_ belongs to the base and
  // lives on a little longer. Resetting the record here, before the members go, keeps it from
  // holding a dead player.
  ~IndicatorsTest() override { menus_.ResetHudRecord(record_); }
  // The request keeps the address of the control, not a copy, so the instance must outlive it. The
  // value 4 comes back as the first argument of "_root.SetObject" for an object indicator.
  MenuManagerImpl::IndicatorRequest Request(int32_t kind, Instance& control) {
    MenuManagerImpl::IndicatorRequest request;
    request.kind = kind;
    request.control = &control;
    request.value = 4;
    return request;
  }
  // Filters the movie's log down to function calls, in the order they were made; variable writes
  // are logged too and would upset the counts. The list is a snapshot: calls made later need a new
  // one.
  std::vector<flashkit::CallRecord> Calls(IScaleformMovieInstance* movie) {
    std::vector<flashkit::CallRecord> calls;
    for (const flashkit::CallRecord& call : Full(movie)->View()->GetCallLog())
      if (call.kind == flashkit::CallRecord::kInvoke) calls.push_back(call);
    return calls;
  }

  // Declared before the scope that installs it. Members are destroyed in reverse order, so the
  // scope ends while the fake still exists.
  FakeUiMatchServices match_;
  ScopedService<UiMatchServices> useMatch_{UiMatchServicesSlot(), match_};
  ::test::InstanceWorld world_;
  Instance self_;
  Player local_;
  // A reference, not a copy: tests change the record through it and see at once what the manager
  // writes.
  HudPlayerRecord& record_ = menus_.GetPlayerHud(kLocalId);
};

// The marker states asked for, as the multiplayer HUD would receive them.
class MarkersFake final : public HudPlayerMarkers {
 public:
  // Folds one request into a string that can be compared whole: player 9, control 20, state 0 and
  // force give "9:20=0 forced".
  void SetPlayerMarkerState(uint32_t player, uint32_t control, int32_t state, bool force) override {
    asked.push_back(std::to_string(player) + ":" + std::to_string(control) + "=" + std::to_string(state) +
                    (force ? " forced" : ""));
  }
  void FlashVoiceIndicator(uint32_t, uint32_t) override {}
  std::vector<std::string> asked;
};

// The controls are added as 30, 10, 20, so one goes into an empty list, one before it and one
// between the two. Appending or prepending alone could not give the order 10, 20, 30.
TEST_F(IndicatorsTest, RequestsAreSetUpByKindAndKeptSortedByTheirControl) {
  MarkersFake markers;
  ScopedService<HudPlayerMarkers> useMarkers(HudPlayerMarkersSlot(), markers);
  Instance& post = world_.Add(30);
  Instance& crate = world_.Add(10);
  Instance& rival = world_.Add(20);
  // The post is moved along one axis only, so the distance handed to the movie can be read off
  // directly as 250.
  post.position = {0.0f, 0.0f, 250.0f, 1.0f};
  ASSERT_TRUE(menus_.AddIndicator(kLocalId, Request(kIndicatorObjective, post)));
  ASSERT_TRUE(menus_.AddIndicator(kLocalId, Request(kIndicatorObject, crate)));
  ASSERT_TRUE(menus_.AddIndicator(kLocalId, Request(kIndicatorEnemy, rival)));
  EXPECT_FALSE(menus_.AddIndicator(kLocalId, Request(kIndicatorObject, crate))) << "a second request for a control";
  EXPECT_FALSE(menus_.AddIndicator(kLocalId, MenuManagerImpl::IndicatorRequest{})) << "no control";
  // Five requests were made and three entries stand: the two refused ones left nothing behind.
  ASSERT_EQ(record_.indicators.Count(), 3u);
  EXPECT_EQ(record_.indicators[0].controlId, 10u);
  EXPECT_EQ(record_.indicators[1].controlId, 20u);
  EXPECT_EQ(record_.indicators[2].controlId, 30u);

  // Setting up an objective takes a single call with the distance, and its distance clip is looked
  // up as well. The object indicator further down gets its value and colour instead, and its
  // distance clip stays undefined.
  const std::vector<flashkit::CallRecord> objective = Calls(menus_.GetIndicatorMovie(kLocalId, 30));
  ASSERT_EQ(objective.size(), 1u);
  EXPECT_STREQ(objective[0].path, "_root.SetObjective");
  EXPECT_EQ(objective[0].args[0].number, 250.0) << "her distance to the post";
  EXPECT_FALSE(menus_.FindIndicator(kLocalId, 30)->clips[kIndicatorDistance].IsUndefined());
  const std::vector<flashkit::CallRecord> object = Calls(menus_.GetIndicatorMovie(kLocalId, 10));
  ASSERT_EQ(object.size(), 1u);
  EXPECT_STREQ(object[0].path, "_root.SetObject");
  // This is the value that Request puts into each request.
  EXPECT_EQ(object[0].args[0].number, 4.0);
  EXPECT_STREQ(object[0].args[1].text, "_White") << "nobody owns it";
  EXPECT_TRUE(Calls(menus_.GetIndicatorMovie(kLocalId, 20)).empty()) << "kind 7 given directly: no set-up";
  EXPECT_EQ(markers.asked, std::vector<std::string>{"9:20=0 forced"}) << "only the player's indicator starts a marker";
  EXPECT_TRUE(menus_.FindIndicator(kLocalId, 10)->clips[kIndicatorDistance].IsUndefined()) << "objectives only";

  // Removing the middle entry closes the gap and keeps the order: control 30 moves from index 2 to
  // index 1.
  menus_.RemoveIndicator(kLocalId, 20);
  EXPECT_EQ(record_.indicators.Count(), 2u);
  EXPECT_EQ(menus_.GetIndicatorMovie(kLocalId, 20), nullptr);
  EXPECT_EQ(record_.indicators[1].controlId, 30u);

  // A manager that was given no movie groups cannot make the indicator's movie, so it refuses the
  // kind of request that the fixture's manager accepted above.
  MenuManagerImpl bare;  // no movie 50
  EXPECT_FALSE(bare.AddIndicator(kLocalId, Request(kIndicatorObject, crate)));
}

// An object kept for an indicator that counts its destruction.
class CountedIndicatorObject final : public HudIndicatorObject {
 public:
  // The counter is held by reference and written on destruction, so it must outlive the object,
  // even while the manager owns that object.
  explicit CountedIndicatorObject(int& destroyed) : destroyed_(destroyed) {}
  ~CountedIndicatorObject() override { ++destroyed_; }

 private:
  int& destroyed_;
};

// Queued objects are keyed by a control's id. The manager owns them from the moment they are
// queued, and the three counters show when it lets each one go.
TEST_F(IndicatorsTest, AQueuedObjectLivesWhileAnIndicatorHoldsItsKeyAndGoesWithTheLastOne) {
  Instance& crate = world_.Add(10);
  Instance& post = world_.Add(30);
  ASSERT_TRUE(menus_.AddIndicator(kLocalId, Request(kIndicatorObject, crate)));
  ASSERT_TRUE(menus_.AddIndicator(kLocalId, Request(kIndicatorObjective, post)));
  int crateGone = 0, postGone = 0, strayGone = 0;
  menus_.QueueIndicatorObject(10, std::make_unique<CountedIndicatorObject>(crateGone));
  menus_.QueueIndicatorObject(30, std::make_unique<CountedIndicatorObject>(postGone));
  menus_.QueueIndicatorObject(77, std::make_unique<CountedIndicatorObject>(strayGone));  // no indicator has it
  // The sweep looks for an indicator for each queued key: 10 and 30 have one, 77 has none. Three
  // queued objects become two.
  menus_.DropOrphanIndicatorObjects();
  EXPECT_EQ(strayGone, 1);
  EXPECT_EQ(crateGone + postGone, 0);
  EXPECT_EQ(menus_.QueuedIndicatorObjectCount(), 2u);

  // Removing the indicator releases its object as well, with no separate sweep. The return value
  // tells whether there was an indicator to remove, which is why the same call answers false
  // below.
  EXPECT_TRUE(menus_.RemoveIndicator(kLocalId, 10));
  EXPECT_EQ(crateGone, 1) << "its indicator went";
  EXPECT_EQ(postGone, 0);
  EXPECT_EQ(menus_.QueuedIndicatorObjectCount(), 1u);
  EXPECT_FALSE(menus_.RemoveIndicator(kLocalId, 10)) << "already gone";
  EXPECT_FALSE(menus_.RemoveIndicator(kLocalId, 99));  // none: nothing changes
  EXPECT_EQ(postGone, 0);
  // The counters are locals of this test and the queued object still refers to one of them, so the
  // queue must be emptied before the test returns. Resetting the record does that by taking its
  // last indicator.
  menus_.ResetHudRecord(record_);
  EXPECT_EQ(postGone, 1) << "the record's indicators went with it";
  EXPECT_EQ(menus_.QueuedIndicatorObjectCount(), 0u);
}

// The first player's variant takes no player id; the indicator turns up under kLocalId because the
// fixture's record is that player's.
TEST_F(IndicatorsTest, TheFirstPlayersIndicatorsItsAnchorTheQueensGaugeAndTheHitFlash) {
  Instance& rival = world_.Add(20);
  // The fourth component is 0 here on purpose: the anchor must come back with 1 whatever the
  // instance holds, since w tells a real position from none. A null instance gives w 0.
  rival.position = {10.0f, 20.0f, 30.0f, 0.0f};
  EXPECT_FALSE(menus_.AddIndicatorForFirstPlayer(MenuManagerImpl::IndicatorRequest{})) << "no control";
  ASSERT_TRUE(menus_.AddIndicatorForFirstPlayer(Request(kIndicatorEnemy, rival)));
  ASSERT_NE(menus_.FindIndicator(kLocalId, 20), nullptr);
  const Vector3 anchor = MenuManagerImpl::GetIndicatorAnchorPosition(&rival, 0);
  EXPECT_EQ(anchor.x, 10.0f);
  EXPECT_EQ(anchor.w, 1.0f);
  EXPECT_EQ(MenuManagerImpl::GetIndicatorAnchorPosition(nullptr, 0).w, 0.0f);

  IScaleformMovieInstance* movie = menus_.GetIndicatorMovie(kLocalId, 20);
  // This refers to an entry of the sorted list, so it is used only while no indicator is added or
  // removed.
  HudIndicator& indicator = *menus_.FindIndicator(kLocalId, 20);
  constexpr const char* kGauge = "_root.indicator_mc.indicator_sub_mc.player_queen_mc.queen_gauge_mc";
  constexpr const char* kFlash = "_root.indicator_mc.healthbar_mc.healthbar_flash_mc";
  // An enemy indicator requested directly gets no set-up call, so the test looks up the two clips
  // itself. The gauge and flash calls below act on the clips stored in the indicator.
  movie->GetVariable(&indicator.clips[kIndicatorQueenGauge], kGauge, "");
  movie->GetVariable(&indicator.clips[kIndicatorHealthFlash], kFlash, "");
  // Without a running round the call is ignored, and the gauge stays on frame 1 where it started.
  menus_.SetQueenGaugeFrame(kLocalId, 20, 4);
  EXPECT_EQ(Full(movie)->View()->ClipFrame(kGauge), 1u) << "no round runs";
  match_.roundRunning = true;
  // The value counts from 0 and clip frames from 1, so 4 lands on frame 5.
  menus_.SetQueenGaugeFrame(kLocalId, 20, 4);
  EXPECT_EQ(Full(movie)->View()->ClipFrame(kGauge), 5u);
  // The hit is reported by the target's id alone; the manager finds the indicator over that target
  // and moves its flash clip to frame 2.
  menus_.ShowReticleHitFeedback(kLocalId, 20);
  EXPECT_EQ(Full(movie)->View()->ClipFrame(kFlash), 2u) << "her hit flashes the target's health bar";
}

// One indicator is taken through hiding, fading and a change of side. The order matters, as each
// section starts from the show count, log or kind that the one before it left.
TEST_F(IndicatorsTest, HidingFadingAndTeamChangesReachTheIndicatorMovie) {
  Instance& rival = world_.Add(20);
  rival.position = {5.0f, 6.0f, 7.0f, 1.0f};
  ASSERT_TRUE(menus_.AddIndicator(kLocalId, Request(kIndicatorEnemy, rival)));
  auto* movie = Full(menus_.GetIndicatorMovie(kLocalId, 20));
  // The expected counts are worked out from this starting value, with 0 as the floor. Starting
  // from 1, hiding gives 0, hiding again still 0, and showing gives 1.
  const int32_t shown = movie->ShowCount();
  menus_.SetIndicatorHidden(kLocalId, 20, true);
  menus_.SetIndicatorHidden(kLocalId, 20, true);
  EXPECT_EQ(movie->ShowCount(), std::max(shown - 1, 0)) << "once";
  menus_.SetIndicatorHidden(kLocalId, 20, false);
  EXPECT_EQ(movie->ShowCount(), std::max(shown - 1, 0) + 1);
  // True hides and false shows, as with SetIndicatorHidden, but the player is taken from the HUD
  // record instead of being passed in.
  menus_.UpdateLocalIndicator(20, true);
  EXPECT_EQ(movie->ShowCount(), std::max(shown - 1, 0)) << "the local HUD player's indicator hides";
  menus_.UpdateLocalIndicator(20, false);
  // An id of 0 stands for no local player, so the next call must leave the count alone. The id is
  // put back at once because the calls that follow look the player up by it.
  record_.playerInstanceId = 0;
  menus_.UpdateLocalIndicator(20, true);
  record_.playerInstanceId = kLocalId;
  EXPECT_EQ(movie->ShowCount(), std::max(shown - 1, 0) + 1) << "nothing without a local HUD player";

  // Clearing the log here leaves just the fade's own calls to be counted.
  movie->View()->ClearCallLog();
  // State 3 tweens the alpha to 0 and state 4 to 100. Three requests give two tweens, because the
  // repeated state is dropped before it reaches the movie.
  menus_.SetIndicatorFadeState(kLocalId, 20, 3);
  menus_.SetIndicatorFadeState(kLocalId, 20, 3);  // the same state: nothing
  menus_.SetIndicatorFadeState(kLocalId, 20, 4);
  const std::vector<flashkit::CallRecord> tweens = Calls(movie);
  ASSERT_EQ(tweens.size(), 2u);
  EXPECT_STREQ(tweens[0].path, "TweenAlpha");
  EXPECT_EQ(tweens[0].args[0].number, 0.25);
  EXPECT_EQ(tweens[0].args[1].number, 0.0);
  EXPECT_EQ(tweens[1].args[1].number, 100.0);
  // A live reference, so the change of kind made by SetTeammate further down is seen through it
  // without a second lookup.
  const HudIndicator& indicator = *menus_.FindIndicator(kLocalId, 20);
  EXPECT_EQ(indicator.fadeState, 4);
  // 7 is the rival's z: on entering state 4 the position of the control is copied into the
  // indicator.
  EXPECT_FLOAT_EQ(indicator.fixedPoint[2], 7.0f) << "state 4 freezes the tracked point";

  // Turning the enemy into a teammate changes both the stored kind and the movie, which is told
  // with a single boolean.
  menus_.SetTeammate(kLocalId, 20, true);
  EXPECT_EQ(indicator.kind, kIndicatorFriend);
  EXPECT_STREQ(Calls(movie).back().path, "_root.SetTeammate");
  EXPECT_TRUE(Calls(movie).back().args[0].boolean);
}

// The indicator movie's frame: placed by the player's view, its objective distance written; a
// hidden one writes nothing; the control's removal takes the indicator and its listener away.
TEST_F(IndicatorsTest, IndicatorMoviesDrawEachFrameAndGoWithTheirControls) {
  // The event system must run before the indicators are added, as each of them listens for the
  // removal of its control.
  InitEventSystem();
  ::test::CountingGameRender render;
  render.view.worldToCamera.SetIdentity();  // camera space is world space: x right, y down, z ahead
  // The tangent of half this angle is 0.5, so the view is as wide and as high as it is deep: 1000
  // units across at a depth of 1000. That makes 250 units a quarter of the screen.
  render.view.fieldOfView = 2.0f * std::atan(0.5f);
  render.view.aspect = 1.0f;
  render.view.position = {0.0f, 0.0f, 0.0f, 1.0f};
  ScopedService<GameRender> useRender(GameRenderSlot(), render);
  Instance& post = world_.Add(30);
  Instance& crate = world_.Add(31);
  post.position = {0.0f, 0.0f, 1000.0f, 1.0f};
  // The second control is there to show later that removing the first one leaves other indicators
  // alone.
  crate.position = {0.0f, 0.0f, 500.0f, 1.0f};
  ASSERT_TRUE(menus_.AddIndicator(kLocalId, Request(kIndicatorObjective, post)));
  ASSERT_TRUE(menus_.AddIndicator(kLocalId, Request(kIndicatorObjective, crate)));
  auto* movie = Full(menus_.GetIndicatorMovie(kLocalId, 30));
  // The movie carries a static function and the control's id. The test calls DrawIndicatorMovie
  // itself with that same id, so the frame runs on this fixture's manager.
  EXPECT_EQ(movie->GetUpdateCallback(), &MenuManagerImpl::OnIndicatorMovieCallback);
  EXPECT_EQ(movie->GetUpdateCallbackValue(), 30u) << "the control's id";
  // Gives -1 when the variable cannot be read, a value that none of the expected positions has.
  auto number = [movie](const char* path) {
    flashkit::Value value;
    return movie->GetVariable(&value, path, "") ? value.GetNumber() : -1.0;
  };

  menus_.DrawIndicatorMovie(*movie, 30);  // what the callback does on the manager in force
  flashkit::Value text;
  ASSERT_TRUE(movie->GetVariable(&text, "_root.indicator_mc.dist_label.text", ""));
  EXPECT_STREQ(text.GetString(), "10m") << "1000 units ahead";
  EXPECT_DOUBLE_EQ(number("_root.indicator_mc._x"), 640.0) << "the middle of the 1280 x 720 stage";
  EXPECT_DOUBLE_EQ(number("_root.indicator_mc._y"), 360.0);

  // At depth 1000 these are a quarter of the view each way. On the stage that is 640 + 1280 / 4 =
  // 960 across and, since y runs down, 360 - 720 / 4 = 180.
  post.position = {250.0f, -250.0f, 1000.0f, 1.0f};  // a quarter screen right and up
  menus_.DrawIndicatorMovie(*movie, 30);  // what the callback does on the manager in force
  EXPECT_DOUBLE_EQ(number("_root.indicator_mc._x"), 960.0);
  EXPECT_DOUBLE_EQ(number("_root.indicator_mc._y"), 180.0);

  menus_.SetIndicatorHidden(kLocalId, 30, true);
  movie->View()->ClearCallLog();
  // The control is moved again after hiding, so a frame that did draw would have a new position to
  // write.
  post.position = {0.0f, 0.0f, 1000.0f, 1.0f};
  menus_.DrawIndicatorMovie(*movie, 30);  // what the callback does on the manager in force
  // Only variable writes count here, because text and position reach the movie that way; other
  // entries in the log are allowed.
  for (const flashkit::CallRecord& call : movie->View()->GetCallLog())
    EXPECT_NE(call.kind, flashkit::CallRecord::kSetVariable) << "a hidden indicator is not drawn: " << call.path;

  // The event's source is the instance, and just the indicator over that instance goes.
  GetEventManager()->Broadcast(MakeEventId("evControlRemove"), &post, 0, nullptr, 0);
  EXPECT_EQ(menus_.FindIndicator(kLocalId, 30), nullptr);
  ASSERT_NE(menus_.FindIndicator(kLocalId, 31), nullptr) << "only the removed control's";
  GetEventManager()->Broadcast(MakeEventId("evControlRemove"), &post, 0, nullptr, 0);  // its listener is gone

  // With the record's player cleared, the handler ignores the removal and indicator 31 survives.
  // The player is then put back, so that the indicator can be removed by an ordinary call.
  record_.player = nullptr;  // no player in the first record: a removal is not the HUD's
  GetEventManager()->Broadcast(MakeEventId("evControlRemove"), &crate, 0, nullptr, 0);
  EXPECT_NE(menus_.FindIndicator(kLocalId, 31), nullptr);
  record_.player = &local_;
  menus_.RemoveIndicator(kLocalId, 31);
  GetEventManager()->Broadcast(MakeEventId("evControlRemove"), &crate, 0, nullptr, 0);
  EXPECT_EQ(record_.indicators.Count(), 0u);
  UpdateEventSystem(0.0f, 0.0f);  // the removed listeners unlinked
}

// The marker movie's markers: HUD frame points inside the safe frame less the margins, their
// edge codes, and index 0 refused.
TEST_F(IndicatorsTest, MarkersArePlacedInsideTheSafeFrameWithTheirEdges) {
  // Positions go in as HUD frame points measured from the centre and come out as fractions of the
  // screen. Each is held inside the safe frame, less the marker's margin, and goes with a code for
  // the edge it was held at.
  FakeUiGameServices game;
  ScopedService<UiGameServices> useGame(UiGameServicesSlot(), game);
  game.safeFrame = 0.9f;  // 0.05 of the screen kept clear on each side
  // The record has no marker movie yet, so the call returns without doing anything.
  menus_.OffsetObjectiveMarker(record_, 0.0f, 0.0f, false, 1);  // no marker movie: nothing
  IScaleformMovieInstance* markers = menus_.LoadPlayerMovie(kHudMovieMarkers, &local_, 0);
  ASSERT_NE(markers, nullptr);
  // OffsetObjectiveMarker finds its movie through this id; loading the movie alone does not
  // connect it to the record.
  record_.markers = markers->Id();
  // The margin is scaled by 1.2 and divided by the stage width: 128 * 1.2 / 1280 = 0.12. Added to
  // the safe frame's 0.05, it holds the waypoint at 0.17.
  record_.markerMargins[HudPlayerRecord::kWaypointMarginX] = 128.0f;  // a further 0.12 of the width
  Full(markers)->View()->ClearCallLog();

  // Objective markers are numbered from 1 for the manager and from 0 for the movie, so 3 arrives
  // as 2. Number 0 is refused for objectives but accepted with the waypoint flag, so four requests
  // give three calls.
  menus_.OffsetObjectiveMarker(record_, 0.0f, 0.0f, false, 3);      // the centre, on the screen
  menus_.OffsetObjectiveMarker(record_, 0.0f, -224.0f, false, 1);   // the top edge
  menus_.OffsetObjectiveMarker(record_, 0.0f, 0.0f, false, 0);      // no such marker
  menus_.OffsetObjectiveMarker(record_, -256.0f, 0.0f, true, 0);    // the waypoint at the left edge
  const std::vector<flashkit::CallRecord> calls = Calls(markers);
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_STREQ(calls[0].path, "_root.OffsetObjectiveMarker");
  ASSERT_EQ(calls[0].argCount, 5u);
  EXPECT_EQ(calls[0].args[0].number, 2.0) << "0-based";
  EXPECT_NEAR(calls[0].args[1].number, 0.5, 1e-6);
  EXPECT_NEAR(calls[0].args[3].number, 120.00000476837158, 1e-9);
  // The last argument is the edge code: 1 on the screen, 2 at the top and 5 at the left. The
  // waypoint's call carries no index, so its code stands one place earlier, at argument 3.
  EXPECT_EQ(calls[0].args[4].number, 1.0);
  EXPECT_NEAR(calls[1].args[2].number, 0.05, 1e-6) << "kept at the safe frame's top";
  EXPECT_EQ(calls[1].args[4].number, 2.0);
  EXPECT_STREQ(calls[2].path, "_root.OffsetWaypointMarker");
  ASSERT_EQ(calls[2].argCount, 4u);
  EXPECT_NEAR(calls[2].args[0].number, 0.05 + 128.0 * 1.2 / 1280.0, 1e-6);
  EXPECT_EQ(calls[2].args[3].number, 5.0) << "left";
}

TEST_F(IndicatorsTest, TheMarkerMovieOpensWithItsArrowsAsTheMarginsAndItsFrameCallback) {
  // Unlike LoadPlayerMovie, this way of opening also asks the movie for its margins and installs
  // the frame callback.
  menus_.RequestPlayerMovie(kLocalId, kHudMovieMarkers);
  auto* markers = Full(menus_.GetHudMovie(kLocalId, kHudMovieMarkers));
  ASSERT_NE(markers, nullptr);
  EXPECT_EQ(markers->GetUpdateCallback(), &MenuManagerImpl::OnMarkerMovieCallback);
  // The order is that of the four functions in the movie's body: up and right for objectives, then
  // up and right for the waypoint.
  const float expected[HudPlayerRecord::kMarkerMarginCount] = {40.0f, 50.0f, 60.0f, 70.0f};
  for (uint32_t i = 0; i < HudPlayerRecord::kMarkerMarginCount; ++i) EXPECT_EQ(record_.markerMargins[i], expected[i]);
}

// A current objective of the test's choosing.
class ObjectiveFake final : public MissionObjectiveManager {
 public:
  // The queries about the objective and its parts read the public fields below, which a test may
  // change between two updates. The other overrides exist to satisfy the interface and do nothing.
  void Update() override {}
  void Reset() override {}
  void ResetLevelData() override {}
  void PostLoadStep() override {}
  void Release() override {}
  // This can be true while CurrentObjective returns null, so the marker update is tested on
  // states, counts and positions alone.
  bool HasCurrentObjective() override { return current; }
  void CreateFromGameRules(const zyn::GameRulesObjectives&) override {}
  int32_t CurrentObjectiveState() override { return state; }
  uint32_t SubObjectiveCount() override { return static_cast<uint32_t>(subStates.size()); }
  int32_t SubObjectiveState(uint32_t j) override { return subStates[j]; }
  // The count comes from subStates, so offsets needs at least as many entries; neither index is
  // checked.
  Vector3 SubObjectiveWorldPosition(uint32_t j) override { return offsets[j]; }
  MissionObjective* CurrentObjective() override { return nullptr; }
  MissionObjective* FindObjective(uint32_t) override { return nullptr; }
  uint32_t GetSaveSize() override { return 0; }
  void WriteSave(uint8_t*, uint32_t) override {}
  bool ReadSave(const uint8_t*, uint32_t) override { return false; }
  zyn::ObjectiveTally Tally() override { return {}; }
  bool current = true;
  int32_t state = kObjectiveRunning;
  std::vector<int32_t> subStates;
  std::vector<Vector3> offsets;
};

// Each update compares the running sub-objectives with the markers already shown, so the sequence
// of updates matters: show, place again, hide, and finally nothing.
TEST_F(IndicatorsTest, TheMarkerMovieMarksEachRunningSubObjectiveAboutTheFocusWhileItIsNotActive) {
  ::test::CountingGameRender render;
  render.view.worldToCamera.SetIdentity();
  // Half of this angle is 45 degrees, so at the focus's depth of 1000 the view is 2000 units wide,
  // and an offset of 500 is a quarter of it.
  render.view.fieldOfView = 1.5707964f;  // the screen spans depth x 2
  render.view.aspect = 1.0f;
  ScopedService<GameRender> useRender(GameRenderSlot(), render);
  ObjectiveFake objectives;
  ScopedService<MissionObjectiveManager> useObjectives(MissionObjectiveManagerSlot(), objectives);
  test_player::AimWorldFake aim;
  ScopedService<AimWorld> useAim(AimWorldSlot(), aim);
  FakeUiGameServices game;
  ScopedService<UiGameServices> useGame(UiGameServicesSlot(), game);
  IScaleformMovieInstance* markers = menus_.LoadPlayerMovie(kHudMovieMarkers, &local_, 0);
  ASSERT_NE(markers, nullptr);
  // A movie of another kind, passed in to show that only the one recorded as the marker movie is
  // updated.
  IScaleformMovieInstance* other = menus_.LoadPlayerMovie(kHudMovieIndicator, &local_, 0);
  record_.markers = markers->Id();
  Instance& focus = world_.Add(40);
  focus.position = {0.0f, 0.0f, 1000.0f, 1.0f};
  objectives.subStates = {1, 2, 1};  // the second is not running
  // These are offsets from the focus instance, not world positions: the third one ends up at 500,
  // 0, 1000.
  objectives.offsets = {{0.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}, {500.0f, 0.0f, 0.0f, 0.0f}};
  // Reads the calls and then clears the log, so each use sees what happened since the last. That
  // is why the full records are copied into calls before paths runs.
  auto paths = [&] {
    std::vector<std::string> out;
    for (const flashkit::CallRecord& call : Calls(markers)) out.push_back(call.path);
    Full(markers)->View()->ClearCallLog();
    return out;
  };
  Full(markers)->View()->ClearCallLog();

  menus_.UpdateMarkers(*markers);
  EXPECT_TRUE(paths().empty()) << "no focus instance";
  menus_.SetFocusInstance(focus.handle);
  menus_.UpdateMarkers(*other);
  EXPECT_TRUE(paths().empty()) << "not the record's marker movie";
  menus_.UpdateMarkers(*markers);
  const std::vector<flashkit::CallRecord> calls = Calls(markers);
  EXPECT_EQ(paths(), (std::vector<std::string>{"_root.UIDisplayMarker", "_root.OffsetObjectiveMarker",
                                               "_root.UIDisplayMarker", "_root.OffsetObjectiveMarker"}));
  // Two of the three sub-objectives run, so two markers are shown. Numbers are given without gaps:
  // the third sub-objective gets marker 2, index 1 in the movie, because the second takes none.
  EXPECT_EQ(record_.displayedMarkers, 2);
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[1].args[0].number, 0.0);
  EXPECT_NEAR(calls[1].args[1].number, 0.5, 1e-6) << "the focus straight ahead";
  EXPECT_EQ(calls[3].args[0].number, 1.0) << "the second running one is marker 2";
  EXPECT_NEAR(calls[3].args[1].number, 0.75, 1e-6) << "its offset a quarter screen right";
  menus_.UpdateMarkers(*markers);
  EXPECT_EQ(paths(), (std::vector<std::string>{"_root.OffsetObjectiveMarker", "_root.OffsetObjectiveMarker"}))
      << "shown markers are only placed";

  // Each marker is placed once more and then hidden, and the count of shown markers returns to 0.
  aim.physical[&focus] = true;  // the focus takes part in physics: its markers go
  menus_.UpdateMarkers(*markers);
  EXPECT_EQ(paths(), (std::vector<std::string>{"_root.OffsetObjectiveMarker", "_root.UIHideMarker",
                                               "_root.OffsetObjectiveMarker", "_root.UIHideMarker"}));
  EXPECT_EQ(record_.displayedMarkers, 0);
  objectives.state = 2;  // the objective no longer runs
  // The physics answer is withdrawn, so the objective's state is the one reason left for nothing
  // to happen. No marker is shown any more, so there is none to hide either.
  aim.physical.clear();
  menus_.UpdateMarkers(*markers);
  EXPECT_TRUE(paths().empty());
  menus_.SetFocusInstance({0, 0});
}

// The vision list of the test's choosing, each object with its message keys.
class InstinctFake final : public HudInstinctVision {
 public:
  bool IsInstinctVisionOn() override { return on; }
  uint32_t ObjectCount() override { return static_cast<uint32_t>(objects.size()); }
  Instance* ObjectAt(uint32_t index) override { return objects[index]; }
  // The keys are made from the object's id, id and id + 1. The object whose id is in silent has no
  // message; the default 0 matches none of the test's objects.
  bool InstinctMessage(const Instance& object, uint16_t (&keys)[2]) override {
    if (object.uniqueId == silent) return false;
    keys[0] = static_cast<uint16_t>(object.uniqueId);
    keys[1] = static_cast<uint16_t>(object.uniqueId + 1);
    return true;
  }
  // Keeps the order of changes as text, such as "50+" for lit and "50-" for unlit, so that
  // switching the old target off before the new one on can be checked.
  void SetHighlight(Instance& object, bool highlighted) override {
    lit.push_back(std::to_string(object.uniqueId) + (highlighted ? "+" : "-"));
  }
  bool on = true;
  uint32_t silent = 0;
  std::vector<Instance*> objects;
  std::vector<std::string> lit;
};

// The horizontal and vertical angles are checked each against its own limit, and among the objects
// that pass, the one closest to the line of sight wins.
TEST_F(IndicatorsTest, TheInstinctMessageStandsOverTheBestAlignedObjectInsideBothCones) {
  packer::GlobalUiInfoSource source;
  source.hudTuning.instinctAngles[0] = 30.0f;  // either side, seen from above
  source.hudTuning.instinctAngles[1] = 20.0f;  // up and down
  ::test::PlacedLayout info(packer::GlobalUiInfoRecord(source));
  GlobalUiInfo::SetCurrent(GlobalUiInfo(info.data(), static_cast<uint32_t>(info.size())));
  // Declared after info, so it runs first and clears the current UI info before the bytes behind
  // it go away, also when an ASSERT leaves the test early.
  struct Restore {
    ~Restore() { GlobalUiInfo::SetCurrent(GlobalUiInfo()); }
  } restore;
  InstinctFake vision;
  ScopedService<HudInstinctVision> useVision(HudInstinctVisionSlot(), vision);
  // Her camera (the default state's) at the origin looks along +y, z up.
  Instance& ahead = world_.Add(50);
  Instance& aside = world_.Add(51);
  Instance& high = world_.Add(52);
  Instance& wide = world_.Add(53);
  ahead.position = {100.0f, 1000.0f, 0.0f, 1.0f};   // 6 degrees off
  aside.position = {400.0f, 1000.0f, 0.0f, 1.0f};   // 22 degrees off: inside, worse
  high.position = {0.0f, 1000.0f, 500.0f, 1.0f};    // 27 degrees up: outside the 20
  wide.position = {1000.0f, 1000.0f, 0.0f, 1.0f};   // 45 degrees off: outside the 30
  // The best object stands last and the second best first, so the whole list has to be searched to
  // find the winner.
  vision.objects = {&aside, &high, &wide, &ahead};

  // No instinct movie is open yet; the update opens it, hands it the two message keys and lights
  // the object.
  menus_.UpdateInstinctMessage(record_);
  EXPECT_EQ(record_.instinctTarget, ahead.handle);
  EXPECT_EQ(vision.lit, std::vector<std::string>{"50+"});
  IScaleformMovieInstance* movie = menus_.GetHudMovie(kLocalId, kHudMovieInstinct);
  ASSERT_NE(movie, nullptr);
  const std::vector<flashkit::CallRecord> calls = Calls(movie);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_STREQ(calls[0].path, "_root.setInstinctMessage");
  EXPECT_EQ(calls[0].argCount, 2u);
  // The target is compared with the one in the record, so a frame with the same winner neither
  // lights it again nor replaces the movie.
  menus_.UpdateInstinctMessage(record_);  // the same winner: nothing new
  EXPECT_EQ(vision.lit.size(), 1u);
  EXPECT_EQ(menus_.GetHudMovie(kLocalId, kHudMovieInstinct), movie);

  // The best aligned object is passed over when it has no message. Its highlight goes off before
  // the next one is lit.
  vision.silent = 50;  // it carries no message now: the next best takes the movie
  menus_.UpdateInstinctMessage(record_);
  EXPECT_EQ(record_.instinctTarget, aside.handle);
  EXPECT_EQ(vision.lit, (std::vector<std::string>{"50+", "50-", "51+"}));
  EXPECT_NE(menus_.GetHudMovie(kLocalId, kHudMovieInstinct), nullptr);
  // Ending the vision undoes all three effects: the stored target, the movie and the highlight.
  vision.on = false;  // the instinct vision ends: the message goes
  menus_.UpdateInstinctMessage(record_);
  EXPECT_EQ(record_.instinctTarget, (InstanceHandle{0, 0}));
  EXPECT_EQ(menus_.GetHudMovie(kLocalId, kHudMovieInstinct), nullptr);
  EXPECT_EQ(vision.lit.back(), "51-");
}

// A view is kept per player slot. Each request first clears what stands in that slot, then opens a
// new movie if the player is on the local team.
TEST_F(IndicatorsTest, ATeammatesViewStandsInHerSlotReplacedByTheNextAndRefusedOffTheTeam) {
  PlayerInfoList& infos = GetPlayerInfoList();
  // The player has no info record until she joins, and both the slot and the team are looked up
  // through that record.
  infos.JoinLocal(0);
  PlayerInfo* info = local_.GetPlayerInfo();
  ASSERT_NE(info, nullptr);
  // Equal numbers mean the same team; changing the player's entry to 3 below is enough to have her
  // refused.
  match_.team = 2;
  match_.teams[info] = 2;
  Instance& totem = world_.Add(61);
  const Vector3 position = {100.0f, 0.0f, 0.0f, 1.0f};

  EXPECT_EQ(menus_.ShowTeamMemberView(nullptr, nullptr, position), 0);
  ASSERT_EQ(menus_.ShowTeamMemberView(&local_, nullptr, position), 1) << "in the world";
  ASSERT_EQ(record_.teamMemberViews.Count(), 1u);
  // The record stores the movie's id, so the movie itself has to be found through the Scaleform
  // manager.
  const uint32_t first = record_.teamMemberViews[0].movie;
  auto* movie = Full(GetScaleformManager().FindInstance(first));
  ASSERT_NE(movie, nullptr);
  EXPECT_TRUE(movie->WorldPlacement().IsActive());
  EXPECT_EQ(menus_.ShowTeamMemberView(&local_, &totem, position), 1) << "on the totem, in her slot again";
  ASSERT_EQ(record_.teamMemberViews.Count(), 1u);
  // The second request opens a new movie instead of moving the old one: the count stays 1 but the
  // id changes.
  EXPECT_NE(record_.teamMemberViews[0].movie, first);

  match_.teams[info] = 3;  // no longer on her team: the slot empties and nothing shows
  EXPECT_EQ(menus_.ShowTeamMemberView(&local_, nullptr, position), 0);
  EXPECT_EQ(record_.teamMemberViews.Count(), 0u);
  match_.teams[info] = 2;
  // The refusal emptied the slot, so a view is shown again to give the removal by slot something
  // to remove.
  ASSERT_EQ(menus_.ShowTeamMemberView(&local_, nullptr, position), 1);
  menus_.RemoveTeamMemberView(static_cast<uint8_t>(info->slot));
  EXPECT_EQ(record_.teamMemberViews.Count(), 0u);
  menus_.RemoveTeamMemberView(9);  // no such slot
  // The list is shared and outlives this test, so the player who joined is released again.
  infos.ReleaseAll();
}

// Making the label and showing it are separate steps: a label is made for an entry when first
// asked for, but its calls and placement wait for both a salvage panel and a known anchor.
TEST_F(IndicatorsTest, AChallengeLabelIsMadeOnceAndShownOnTheAnchorOnlyWithTheSalvagePanel) {
  packer::ProgressionSource source;
  packer::ProgressionTraitSource item;
  // The only item, at index 0, carries an angle of 30. The entry's slot stores it negated, as -30,
  // and item 7 does not exist, so its slot gets 0.
  item.challengeAngle = 30;
  source.traits = {item};
  const ::test::PackedProgressionRecord placed(source);
  // The progression data is global, so the previous data is kept and put back at the end.
  const ProgressionData before = ProgressionData::Current();
  ProgressionData::SetCurrent(placed.View());
  Instance& anchor = world_.Add(62);

  menus_.SetChallengeListEntry(kLocalId, 62, 0, 0, true);  // no salvage panel: the label is only made
  ASSERT_EQ(record_.challengeLabels.Count(), 1u);
  IScaleformMovieInstance* label = GetScaleformManager().FindInstance(record_.challengeLabels[0]);
  ASSERT_NE(label, nullptr);
  EXPECT_TRUE(Calls(label).empty());
  // Writing the panel's id into the record is what lets the following calls show the label.
  record_.salvagePanel = menus_.LoadPlayerMovie(kHudMovieSalvagePanel, &local_, 0)->Id();
  menus_.SetChallengeListEntry(kLocalId, 99, 0, 0, true);  // no such anchor
  EXPECT_TRUE(Calls(label).empty());
  menus_.SetChallengeListEntry(kLocalId, anchor.uniqueId, 0, 0, true);
  EXPECT_EQ(record_.challengeLabels.Count(), 1u) << "entry 0's label is kept";
  const std::vector<flashkit::CallRecord> calls = Calls(label);
  // The two earlier requests left the label's log empty, so both calls come from this one: first
  // the completion status, then the visibility.
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_STREQ(calls[0].path, "_root.SetCompletionStatus");
  EXPECT_TRUE(calls[0].args[0].boolean);
  EXPECT_STREQ(calls[1].path, "_root.SetVisibility");
  EXPECT_EQ(record_.challengeSlots[0].angle, -30);
  EXPECT_EQ(record_.challengeSlots[0].state, 0);
  EXPECT_TRUE(Full(label)->WorldPlacement().IsActive());
  menus_.SetChallengeListEntry(kLocalId, anchor.uniqueId, 1, 7, false);  // no such item: no turn
  ASSERT_EQ(record_.challengeLabels.Count(), 2u);
  EXPECT_EQ(record_.challengeSlots[1].angle, 0);
  ProgressionData::SetCurrent(before);
}

}  // namespace indicators_test
}  // namespace zyn::test
