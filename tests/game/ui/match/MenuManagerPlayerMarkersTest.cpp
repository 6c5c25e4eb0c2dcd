// Marker states of the players' indicators in a network game: the frames each state shows,
// the refusals, the queen's own states and gauge, leaving a carry for the boost, the own
// indicator's visibility and the owner's colour of a carried object.
#include <gtest/gtest.h>

#include <vector>

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"
#include "game/ui/UiMatchServices.h"
#include "game/ui/hud/HudIndicator.h"
#include "tests/game/ui/MenuManagerFixture.h"
#include "tests/game/ui/UiServiceFakes.h"
#include "tests/support/InstanceFixtures.h"

namespace zyn::test {
namespace player_markers_test {

constexpr uint32_t kLocalId = 9, kFriendId = 20, kEnemyId = 30, kFlagId = 40;

// Every test starts with one HUD record for kLocalId and three indicators: a friend, an enemy and
// the local player's own. Tests ask for a marker state through menus_, then compare the state held
// in the indicator with the frame or visibility its movie ended up with. What the match would
// answer (mode, boost, seize, trap, carry, queen) is set directly on match_.
class PlayerMarkersTest : public MenuManagerFixture {
 protected:
  PlayerMarkersTest() {
    movieBodies_[kHudMovieIndicator] =
        "clip _root.indicator_mc\nclip _root.indicator_mc.arrow_mc\nclip _root.indicator_mc.arrow_mc.arrow_sub_mc\n"
        "clip _root.indicator_mc.indicator_sub_mc\nclip _root.indicator_mc.indicator_sub_mc.player_queen_mc\n"
        "clip _root.indicator_mc.indicator_sub_mc.player_queen_mc.queen_gauge_mc.gaugeFill_mc\n"
        "clip _root.indicator_mc.indicator_sub_mc.player_boost_mc.boostFill_mc\n"
        "clip _root.indicator_mc.indicator_sub_mc.player_seize_mc.progress_mc.ratio_mc\n"
        "label _None 1\nlabel _Boost 2\nlabel _Trap 3\nlabel _Seize 4\nlabel _Carry 5\nlabel _Revive 6\n"
        "label _Death 7\nlabel _Queen 8\nlabel _Normal 9\nlabel _Down 10\nlabel _Empowering 2\n"
        "label _White 1\nlabel _Red 2\nlabel _Blue 3\n";
    DefineMovies({kHudMovieIndicator});
    match_.online = true;
    Instance& self = world_.Add(kLocalId);
    local_ = GetPlayerList().CreatePlayer(self);
    record_.playerInstanceId = kLocalId;
    record_.player = local_;
    friend_ = &Indicated(kFriendId, kIndicatorFriend);
    enemy_ = &Indicated(kEnemyId, kIndicatorEnemy);
    // Her own indicator goes on the instance made above. Passing it as existing keeps Indicated
    // from adding a second instance and player under the same id.
    own_ = &Indicated(kLocalId, kIndicatorFriend, &self);
  }
  ~PlayerMarkersTest() override {
    // The record holds a plain pointer to a player made by the player list, so it is reset before
    // the list is cleared.
    menus_.ResetHudRecord(record_);
    GetPlayerList().Clear();
  }

  // Adds an instance with a player unless one is passed in, then registers an indicator for it
  // under the local player's HUD. The kind decides which rules apply later: a seize, for instance,
  // is taken by a friend and refused by an enemy.
  Instance& Indicated(uint32_t id, int32_t kind, Instance* existing = nullptr) {
    Instance& instance = existing != nullptr ? *existing : world_.Add(id);
    if (existing == nullptr) players_.push_back(GetPlayerList().CreatePlayer(instance));
    MenuManagerImpl::IndicatorRequest request;
    request.kind = kind;
    request.control = &instance;
    EXPECT_TRUE(menus_.AddIndicator(kLocalId, request));
    return instance;
  }
  // Dereferences the lookup at once, so the id must already have an indicator. Set goes through
  // the menu manager instead and may be called with an unknown id.
  HudIndicator& Of(uint32_t id) { return *menus_.FindIndicator(kLocalId, id); }
  int32_t StateOf(uint32_t id) { return Of(id).markerState; }
  // Force matters when the state asked for is the one already held: the queen test uses it to have
  // None worked out again after the crown is given.
  void Set(uint32_t id, int32_t state, bool force = false) { menus_.SetPlayerMarkerState(kLocalId, id, state, force); }
  /// The frame the indicator's sub-clip, queen clip or arrow stands on.
  uint32_t Frame(uint32_t id, const char* clip) {
    return Full(menus_.GetIndicatorMovie(kLocalId, id))->View()->ClipFrame(clip);
  }
  static constexpr const char* kSub = "_root.indicator_mc.indicator_sub_mc";
  static constexpr const char* kQueen = "_root.indicator_mc.indicator_sub_mc.player_queen_mc";
  static constexpr const char* kArrow = "_root.indicator_mc.arrow_mc.arrow_sub_mc";
  // Reads _visible from the movie itself, so it checks what was written to the clip and not what
  // markerState implies.
  bool ShownInMovie(uint32_t id) {
    flashkit::Value visible;
    menus_.GetIndicatorMovie(kLocalId, id)->GetVariable(&visible, "_root.indicator_mc._visible", "");
    return visible.GetBool();
  }
  // Goes from the indicator's control handle to the instance and on to its player. The result is
  // the key under which match_ keeps boosts, seizes, traps and carries.
  Player* PlayerOf(uint32_t id) { return Player::Of(GetInstance(Of(id).control)); }

  FakeUiMatchServices match_;
  // Declared after match_, so it is destroyed first and the slot is released while the fake still
  // exists.
  ScopedService<UiMatchServices> useMatch_{UiMatchServicesSlot(), match_};
  ::test::InstanceWorld world_;
  Player* local_ = nullptr;
  std::vector<Player*> players_;
  HudPlayerRecord& record_ = menus_.GetPlayerHud(kLocalId);
  Instance* friend_ = nullptr;
  Instance* enemy_ = nullptr;
  Instance* own_ = nullptr;
};

TEST_F(PlayerMarkersTest, EachStateShowsItsFramesAndRefusalsLeaveTheStateAlone) {
  Set(kFriendId, kMarkerSeize);
  EXPECT_EQ(StateOf(kFriendId), kMarkerSeize);
  Set(kEnemyId, kMarkerSeize);
  EXPECT_EQ(StateOf(kEnemyId), kMarkerNone) << "only a friend is seized";
  Set(kEnemyId, kMarkerRevive);
  EXPECT_EQ(StateOf(kEnemyId), kMarkerNone) << "an enemy revives only in free-for-all";
  // The mode stays free-for-all to the end of the test, so the refusals further down have other
  // causes.
  match_.mode = UiMatchServices::kFreeForAllMode;
  Set(kEnemyId, kMarkerRevive);
  EXPECT_EQ(StateOf(kEnemyId), kMarkerRevive);
  EXPECT_EQ(Frame(kEnemyId, kSub), 6u) << "_Revive";
  EXPECT_EQ(Frame(kEnemyId, kArrow), 1u) << "_White";
  // Must follow Revive: the arrow goes from frame 1 to frame 2 because Revive is being left, which
  // a Death set from None would not show.
  Set(kEnemyId, kMarkerDeath);
  EXPECT_EQ(Frame(kEnemyId, kSub), 7u) << "_Death";
  EXPECT_EQ(Frame(kEnemyId, kArrow), 2u) << "leaving Revive turns an enemy's arrow _Red";
  Set(kLocalId, kMarkerRevive);
  EXPECT_EQ(StateOf(kLocalId), kMarkerNone) << "never her own indicator";
  menus_.SetExcludedId(nullptr, kFriendId, true);
  // The friend still holds Seize from the first line of the test, so a refusal shows as Seize and
  // not as None.
  Set(kFriendId, kMarkerRevive);
  EXPECT_EQ(StateOf(kFriendId), kMarkerSeize) << "an excluded id is not revived";
}

// Visibility is a property of the whole indicator clip, so leaving Hidden has to write it back as
// well as choose the new state's frame.
TEST_F(PlayerMarkersTest, HiddenHidesTheWholeIndicatorUntilLeft) {
  Set(kFriendId, kMarkerHidden);
  EXPECT_FALSE(ShownInMovie(kFriendId));
  Set(kFriendId, kMarkerBoost);
  EXPECT_TRUE(ShownInMovie(kFriendId));
  EXPECT_EQ(Frame(kFriendId, kSub), 2u) << "_Boost";
}

TEST_F(PlayerMarkersTest, BoostWaitsForTheCarryToEndAndThenShowsByItself) {
  // The arguments are the object, its carrier and the owner's team. The carrier's marker turns to
  // Carry even though the object has no indicator to colour.
  menus_.UpdateOwnerTeamColor(kFlagId, kFriendId, 3);  // no indicator for the flag itself
  EXPECT_EQ(StateOf(kFriendId), kMarkerCarry);
  EXPECT_EQ(Of(kFriendId).fadeState, 1);
  Set(kFriendId, kMarkerBoost);
  EXPECT_EQ(StateOf(kFriendId), kMarkerCarry) << "a carry keeps its marker";
  // With half the boost left, the None asked for next is turned into Boost. Once the entries are
  // cleared, the same request really ends in None.
  match_.boosts[PlayerOf(kFriendId)] = 0.5f;
  Set(kFriendId, kMarkerNone);
  EXPECT_EQ(StateOf(kFriendId), kMarkerBoost) << "the carry ended with boost left";
  EXPECT_EQ(Of(kFriendId).fadeState, 0);
  match_.boosts.clear();
  Set(kFriendId, kMarkerCarry);
  Set(kFriendId, kMarkerNone);
  EXPECT_EQ(StateOf(kFriendId), kMarkerNone);
  // An enemy carrier in plain sight keeps its fade and its sight.
  Set(kEnemyId, kMarkerCarry);
  EXPECT_EQ(Of(kEnemyId).fadeState, 1);
  EXPECT_EQ(Of(kEnemyId).carrySight, 1);
  EXPECT_EQ(Of(kEnemyId).carryState, HudIndicator::kNotWritten);
}

TEST_F(PlayerMarkersTest, TheQueenHasStatesOfHerOwnAndAGauge) {
  // The match's referenced player is the queen. From here a None asked for the enemy becomes
  // QueenNormal, and a Revive becomes QueenDown.
  match_.referenced = PlayerOf(kEnemyId);
  Set(kEnemyId, kMarkerNone, true);
  EXPECT_EQ(StateOf(kEnemyId), kMarkerQueenNormal);
  EXPECT_EQ(Frame(kEnemyId, kSub), 8u) << "_Queen";
  EXPECT_EQ(Frame(kEnemyId, kQueen), 9u) << "_Normal";
  match_.mode = UiMatchServices::kFreeForAllMode;
  Set(kEnemyId, kMarkerRevive);
  EXPECT_EQ(StateOf(kEnemyId), kMarkerQueenDown);
  EXPECT_EQ(Frame(kEnemyId, kQueen), 10u) << "_Down";
  menus_.SetQueenGauge(kLocalId, kEnemyId, 0.5f);
  EXPECT_EQ(StateOf(kEnemyId), kMarkerQueenEmpowering);
  flashkit::Value fill;
  menus_.GetIndicatorMovie(kLocalId, kEnemyId)->GetVariable(
      &fill, "_root.indicator_mc.indicator_sub_mc.player_queen_mc.queen_gauge_mc.gaugeFill_mc._y", "");
  // The fill clip moves up as the gauge grows: 62.5 - 60 * 0.5 = 32.5. A gauge above zero also
  // turns the state to QueenEmpowering, and zero brings back QueenNormal.
  EXPECT_DOUBLE_EQ(fill.GetNumber(), 62.5 - 60.0 * 0.5);
  menus_.SetQueenGauge(kLocalId, kEnemyId, 0.0f);
  EXPECT_EQ(StateOf(kEnemyId), kMarkerQueenNormal);
  // Trapped, then crowned: QueenTrap shows the friend's trap frame, a foe's normal one.
  Set(kFriendId, kMarkerTrap);
  menus_.SetPlayerMarkerQueen(kLocalId, kFriendId, true);
  EXPECT_EQ(StateOf(kFriendId), kMarkerQueenTrap);
  EXPECT_EQ(Frame(kFriendId, kQueen), 3u) << "a friend's _Trap";
  menus_.SetPlayerMarkerQueen(kLocalId, kFriendId, false);
  EXPECT_EQ(StateOf(kFriendId), kMarkerTrap);
  // Her crown gone, the queen's normal state is None again.
  match_.referenced = nullptr;
  // The reference has to be dropped first, because None for the referenced player is turned into
  // QueenNormal again.
  menus_.SetPlayerMarkerQueen(kLocalId, kEnemyId, false);
  EXPECT_EQ(StateOf(kEnemyId), kMarkerNone);
}

TEST_F(PlayerMarkersTest, HerOwnIndicatorShowsOnlyInTheStatesThatShowIt) {
  // The cases run in turn on one indicator, each starting from the state before it. Shown and
  // hidden states are mixed so that a visibility left over from an earlier case would be noticed.
  // Boost stands first because a carry refuses it.
  const struct {
    int32_t state;
    bool shown;
  } cases[] = {{kMarkerBoost, true},  {kMarkerNone, false},  {kMarkerTrap, false},  {kMarkerCarry, true},
               {kMarkerSeize, false}, {kMarkerDeath, true},  {kMarkerHidden, false}, {kMarkerQueenEmpowered, true}};
  for (const auto& c : cases) {
    Set(kLocalId, c.state);
    EXPECT_EQ(StateOf(kLocalId), c.state);
    EXPECT_EQ(ShownInMovie(kLocalId), c.shown) << "state " << c.state;
  }
}

TEST_F(PlayerMarkersTest, NothingChangesWithoutAHudPlayerOrAnIndicator) {
  Set(99, kMarkerBoost);  // no indicator: nothing to find
  record_.playerInstanceId = 0;
  Set(kFriendId, kMarkerBoost);
  // Put back so that the next request has a HUD player again and can be refused only for its state
  // number.
  record_.playerInstanceId = kLocalId;
  EXPECT_EQ(StateOf(kFriendId), kMarkerNone);
  Set(kFriendId, kMarkerStateCount);
  EXPECT_EQ(StateOf(kFriendId), kMarkerNone) << "no such state";
}

TEST_F(PlayerMarkersTest, TheCarriedObjectTakesItsOwnersColourAndTheLocalTeam) {
  Indicated(kFlagId, kIndicatorObject);
  // A carrier id of 0 means nobody holds the object, so no marker changes. The movie gets the
  // owner's team 2 first and then the local team, which is 0 because match_ has no team for her.
  menus_.UpdateOwnerTeamColor(kFlagId, 0, 2);
  const std::vector<flashkit::CallRecord>& calls = Full(menus_.GetIndicatorMovie(kLocalId, kFlagId))->View()->GetCallLog();
  ASSERT_FALSE(calls.empty());
  EXPECT_STREQ(calls.back().path, "_root.UpdateOwnerTeamColor");
  EXPECT_EQ(calls.back().args[0].number, 2.0);
  EXPECT_EQ(calls.back().args[1].number, 0.0) << "no team: 0";
  EXPECT_EQ(StateOf(kFriendId), kMarkerNone) << "no carrier named";
}

TEST_F(PlayerMarkersTest, TheFrameFollowsBoostSeizeCarryAndTrapUntilEachIsOver) {
  const auto boostY = [&] {
    flashkit::Value y;
    menus_.GetIndicatorMovie(kLocalId, kFriendId)
        ->GetVariable(&y, "_root.indicator_mc.indicator_sub_mc.player_boost_mc.boostFill_mc._y", "");
    return y.GetNumber();
  };
  Player* mate = PlayerOf(kFriendId);
  Set(kFriendId, kMarkerBoost);
  match_.boosts[mate] = 0.5f;
  match_.online = false;
  menus_.UpdatePlayerMarkers(record_);
  EXPECT_EQ(StateOf(kFriendId), kMarkerBoost) << "offline nothing steps";
  match_.online = true;
  menus_.UpdatePlayerMarkers(record_);
  // Half a boost puts the fill at 50 - 34.5 * 0.5 = 32.75.
  EXPECT_DOUBLE_EQ(boostY(), 50.0 - 34.5 * 0.5);
  // No entry and an entry of 0 are different answers. Without one the bar and the state stay as
  // they were; a boost of 0 ends the state.
  match_.boosts.erase(mate);
  menus_.UpdatePlayerMarkers(record_);
  EXPECT_EQ(StateOf(kFriendId), kMarkerBoost) << "nothing keeps her boost: the bar stays";
  EXPECT_DOUBLE_EQ(boostY(), 50.0 - 34.5 * 0.5);
  match_.boosts[mate] = 0.0f;
  menus_.UpdatePlayerMarkers(record_);
  EXPECT_EQ(StateOf(kFriendId), kMarkerNone) << "spent";

  Set(kFriendId, kMarkerSeize);
  match_.seizes[mate] = 0.95f;  // frame 5 of the ratio clip
  menus_.UpdatePlayerMarkers(record_);
  EXPECT_EQ(Frame(kFriendId, "_root.indicator_mc.indicator_sub_mc.player_seize_mc.progress_mc.ratio_mc"), 5u);
  // Unlike a boost, a seize with no entry is over, and the marker falls back to None.
  match_.seizes.clear();
  menus_.UpdatePlayerMarkers(record_);
  EXPECT_EQ(StateOf(kFriendId), kMarkerNone);

  // Nothing calls Set here: the update itself puts the friend into Trap and takes her out again.
  match_.trapped.insert(mate);
  menus_.UpdatePlayerMarkers(record_);
  EXPECT_EQ(StateOf(kFriendId), kMarkerTrap) << "a friend's trap follows her";
  match_.trapped.clear();
  menus_.UpdatePlayerMarkers(record_);
  EXPECT_EQ(StateOf(kFriendId), kMarkerNone);

  Player* rival = PlayerOf(kEnemyId);
  // The rival must be listed as carrying before the updates run, since an update that finds no
  // carried object ends the Carry state.
  match_.carrying.insert(rival);
  Set(kEnemyId, kMarkerCarry);
  menus_.SetIndicatorFadeState(kLocalId, kEnemyId, 2);  // out of sight: the hold time runs
  // Short enough to run out within two updates: the first leaves fade state 2, the second goes to
  // 3. The next two pass through 4 and return to 2, so the fade goes round while the carry lasts.
  Of(kEnemyId).holdTimer = 0.05f;
  menus_.UpdatePlayerMarkers(record_);
  EXPECT_EQ(Of(kEnemyId).fadeState, 2);
  menus_.UpdatePlayerMarkers(record_);
  EXPECT_EQ(Of(kEnemyId).fadeState, 3) << "the hold ran out: fading out";
  menus_.UpdatePlayerMarkers(record_);
  EXPECT_EQ(Of(kEnemyId).fadeState, 4) << "no tween runs in the stand-in movie";
  menus_.UpdatePlayerMarkers(record_);
  EXPECT_EQ(Of(kEnemyId).fadeState, 2);
  match_.carrying.clear();
  menus_.UpdatePlayerMarkers(record_);
  EXPECT_EQ(StateOf(kEnemyId), kMarkerNone) << "the carry ends with the carried object";
}

}  // namespace player_markers_test
}  // namespace zyn::test
