// The indicator node against the game's menu manager with the indicator movie defined over
// the Flash UI's test bench and a player with her HUD record: the indicators it adds by kind,
// removes, hides and shows, the movie it reports, and a remote player's HUD left alone.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/events/EventSystem.h"
#include "game/player/Player.h"
#include "game/player/progression/PlayerInfo.h"
#include "game/player/progression/PlayerInfoList.h"
#include "game/player/records/PlayerList.h"
#include "game/ui/HudPlayerRecord.h"
#include "game/ui/MenuManagerImpl.h"
#include "game/ui/MovieDefinitionGroups.h"
#include "game/ui/hud/HudIndicator.h"
#include "tests/game/actiongraph/nodes/NodeHarness.h"
#include "tests/game/player/PlayerFixtures.h"
#include "tests/game/ui/flash/FlashUiFixture.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/PlacedLayout.h"
#include "tools/packer/flash/FlashMovieWriter.h"
#include "tools/packer/flash/MovieDefinitionGroupWriter.h"

namespace nodetest {
namespace indicator_node {

using zyn::AGValue;

// Drives a node that keeps at most one indicator for a pair of player and target, and checks it
// from three sides: the node's outputs, the menu manager's indicator entry and the calls logged on
// the indicator's movie. The fixture makes a player with a HUD record, a crate to point at and a
// definition for the indicator movie. Tests build the node for one kind, press its inputs and look
// the indicator up again by player and crate. The player list, HUD record, movie group and player
// info are global, so whatever a test adds there is taken out again.
constexpr int16_t kType = 513;
constexpr uint32_t kPlayerId = 513, kCrateId = 700, kOwnerId = 701;
constexpr int32_t kGroupKey = 0x513;
constexpr uint32_t kMovieDataId = 5130;
// Input 7 exists on some kinds only, as the number of inputs depends on the kind; the first seven
// are common to the kinds built here.
enum Input : uint32_t { kPlayer = 0, kTarget = 1, kQuery = 2, kAdd = 3, kRemove = 4, kShow = 5, kHide = 6, kExtra = 7 };
enum Output : uint32_t { kMovie = 0, kAdded = 1, kRemoved = 2 };

class IndicatorNodeTest : public zyn::test::FlashUiTest, public NodeHarness {
 protected:
  IndicatorNodeTest() {
    zyn::InitEventSystem();
    // The flag and record are in place before the player is created from the instance, and that
    // player is then set in the HUD record. Tests later change its control kind through player_ to
    // make the same HUD a remote one.
    hero_ = &world.Add(kPlayerId);
    hero_->flags |= zyn::Instance::kPlayerFlag;
    record_.Attach(*hero_);
    player_ = zyn::GetPlayerList().CreatePlayer(*hero_);
    world.Add(kCrateId);
    world.Add(kOwnerId);
    hud_ = &menus().GetPlayerHud(kPlayerId);
    hud_->playerInstanceId = kPlayerId;
    hud_->player = player_;
    packer::FlashMovieHeader header;
    header.frameCount = 1;
    PlaceMovieData(kMovieDataId, packer::WriteFlashMovie(header, ""));
    packer::MovieDefinitionGroupSource source;
    source.groupId = 1;
    packer::MovieDefinitionSource definition;
    // The definition uses the game's own id for the indicator movie, because the menu manager and
    // not the test chooses which movie to open for an indicator.
    definition.movieId = zyn::kHudMovieIndicator;
    definition.movie.name = "Hud\\indicator";
    definition.movie.desc.dataId = kMovieDataId;
    source.definitions.push_back(definition);
    packer::ByteLayout layout;
    packer::AppendMovieDefinitionGroup(layout, source);
    group_ = std::make_unique<::test::PlacedLayout>(layout);
    EXPECT_TRUE(menus().Groups().AddMovieGroup(group_->data(), static_cast<uint32_t>(group_->size()), kGroupKey,
                                               zyn::MovieDefinitionGroups::kNoObject));
  }
  ~IndicatorNodeTest() override {
    // Runs while the members are still alive: the record drops its movies and player first, then
    // the definitions go, then the players.
    menus().ResetHudRecord(*hud_);
    menus().Groups().RemoveMovieGroupsByKey(kGroupKey);
    zyn::GetPlayerList().Clear();
  }
  static zyn::MenuManagerImpl& menus() { return zyn::GetMenuManagerImpl(); }
  /// A node of the kind over the crate for the player, with its extra inputs' record words.
  void BuildKind(int32_t kind, uint32_t extra = 0, uint8_t flag = 0, uint32_t second = 0) {
    // The input count has to fit the kind: 10 for kinds 0 and 1, 8 for 2 and 6, and 7 for the
    // others, which therefore have no kExtra input. The record holds the kind at 0, player at 4,
    // target at 8, extra word at 12, a flag byte at 16 and a second word at 20, in 36 bytes.
    const uint32_t inputs = kind == 0 || kind == 1 ? 10 : kind == 2 || kind == 6 ? 8 : 7;
    Rebuild(kType, nodetest::Record().I32(0, kind).U32(4, kPlayerId).U32(8, kCrateId).U32(12, extra).U8(16, flag).U32(20, second).Size(36),
            inputs, 3);
  }
  void Press(uint32_t input) {
    Write(input, AGValue::Signal());
    Drain();
  }
  // Looked up anew on each call, since adding and removing replaces the movie; a pointer kept over
  // a remove would be stale.
  zyn::ScaleformMovieInstance* CrateMovie() { return Full(menus().GetIndicatorMovie(kPlayerId, kCrateId)); }
  std::vector<flashkit::CallRecord> CrateCalls() {
    std::vector<flashkit::CallRecord> calls;
    // Needs an indicator with a movie, so tests assert that CrateMovie is not null first. The
    // records are copied out and entries other than invokes are dropped.
    for (const flashkit::CallRecord& call : CrateMovie()->View()->GetCallLog())
      if (call.kind == flashkit::CallRecord::kInvoke) calls.push_back(call);
    return calls;
  }

  ::test::InstanceWorld world;
  test_player::PlayerRecordBytes record_;
  zyn::Instance* hero_ = nullptr;
  zyn::Player* player_ = nullptr;
  zyn::HudPlayerRecord* hud_ = nullptr;
  std::unique_ptr<::test::PlacedLayout> group_;
};

TEST_F(IndicatorNodeTest, AnAddedIndicatorIsReportedWithItsMovieOnceAndRemovedAgain) {
  // The extra word 0x1204 has a low byte of 0x04, so the movie is expected to receive 4 and not
  // 4612.
  BuildKind(0, 0x1204, 1, kOwnerId);
  Press(kQuery);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{kMovie}));
  EXPECT_EQ(On(kMovie)[0].words[0], 0u) << "no indicator yet";
  Clear();
  Press(kAdd);
  // The added signal comes before the movie report, so what listens to kAdded runs ahead of the
  // new id. The id must be that of the movie now open for the crate.
  ASSERT_EQ(Outputs(), (std::vector<uint32_t>{kAdded, kMovie}));
  ASSERT_NE(CrateMovie(), nullptr);
  EXPECT_EQ(On(kMovie)[0].words[0], CrateMovie()->Id());
  EXPECT_EQ(menus().FindIndicator(kPlayerId, kCrateId)->kind, zyn::kIndicatorObject);
  const std::vector<flashkit::CallRecord> calls = CrateCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_STREQ(calls[0].path, "_root.SetObject");
  EXPECT_EQ(calls[0].args[0].number, 4.0) << "the low byte of the value";

  Clear();
  Press(kAdd);
  // A repeated add still reports the movie but sends no kAdded, so a graph can tell a new
  // indicator from one that was there.
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{kMovie})) << "a target has one indicator";
  Clear();
  Press(kRemove);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{kRemoved, kMovie}));
  // After a remove the report is sent again with 0, the same value as before the first add.
  EXPECT_EQ(On(kMovie)[0].words[0], 0u);
  EXPECT_EQ(menus().FindIndicator(kPlayerId, kCrateId), nullptr);
}

TEST_F(IndicatorNodeTest, AnIndicatorHiddenTwiceLowersItsShowCountOnce) {
  BuildKind(3);
  Press(kAdd);
  ASSERT_NE(CrateMovie(), nullptr);
  // Taken before hiding, so that the test does not depend on the count a new movie starts with.
  const int32_t shown = CrateMovie()->ShowCount();
  Press(kHide);
  Press(kHide);
  // The count never drops below zero. From 1, two hides give 0 and the show gives 1 again; from 0,
  // the hides leave 0 and the show gives 1. The hidden flag on the entry is what makes the second
  // hide do nothing.
  EXPECT_EQ(CrateMovie()->ShowCount(), shown > 0 ? shown - 1 : 0);
  EXPECT_TRUE(menus().FindIndicator(kPlayerId, kCrateId)->hidden);
  Press(kShow);
  EXPECT_EQ(CrateMovie()->ShowCount(), (shown > 0 ? shown - 1 : 0) + 1);
  EXPECT_FALSE(menus().FindIndicator(kPlayerId, kCrateId)->hidden);
}

TEST_F(IndicatorNodeTest, EachKindAddsItsHudKind) {
  struct Case {
    int32_t kind;
    int32_t hudKind;
  };
  // The node's kind numbers are not the HUD's, so each pair is spelled out. Kind 9 has no
  // indicator of its own here and ends as kIndicatorReset. Kind 0 is covered by the first test.
  for (const Case& c : {Case{1, zyn::kIndicatorObjectAlways}, Case{2, zyn::kIndicatorWaypoint}, Case{3, zyn::kIndicatorObjective},
                        Case{4, zyn::kIndicatorCoopTrigger}, Case{6, zyn::kIndicatorIconProgress}, Case{9, zyn::kIndicatorReset}}) {
    SCOPED_TRACE(c.kind);
    // The low byte of 0x307 is 7, which kind 6 passes on as the icon; the same word is given to
    // the other kinds, where just the resulting HUD kind is checked.
    BuildKind(c.kind, 0x307);
    Press(kAdd);
    ASSERT_NE(menus().FindIndicator(kPlayerId, kCrateId), nullptr);
    EXPECT_EQ(menus().FindIndicator(kPlayerId, kCrateId)->kind, c.hudKind);
    if (c.kind == 6) {
      const std::vector<flashkit::CallRecord> calls = CrateCalls();
      ASSERT_EQ(calls.size(), 1u);
      EXPECT_STREQ(calls[0].path, "_root.SetIconAndProgress");
      EXPECT_EQ(calls[0].args[0].number, 7.0) << "the low byte of the value";
    }
    // Needed between cases: a target holds one indicator, so the next add would be refused and the
    // lookup would find the previous kind.
    Press(kRemove);
  }
}

TEST_F(IndicatorNodeTest, APlayerInputOfZeroNamesTheMainHudAndTheLocalPlayer) {
  zyn::PlayerInfo* info = nullptr;
  // Resolving a zero player needs a local player info, so slot 0 is acquired, which returns 0 on
  // success, and tied to the fixture's player.
  ASSERT_EQ(zyn::GetPlayerInfoList().AcquireLocal(0, &info), 0u);
  info->SetPlayer(player_);
  // With the owner set to another instance, an indicator found under the player's id cannot have
  // come from the graph's owner.
  ownerId = kOwnerId;  // the graph's owner is not the player
  Rebuild(kType, nodetest::Record().I32(0, 3).U32(4, 0).U32(8, kCrateId).Size(36), 7, 3);
  Press(kAdd);
  ASSERT_EQ(Outputs(), (std::vector<uint32_t>{kAdded, kMovie}));
  ASSERT_NE(CrateMovie(), nullptr) << "the main HUD is the first record's, the player's";
  EXPECT_EQ(On(kMovie)[0].words[0], CrateMovie()->Id()) << "the local player's indicator";
  Press(kRemove);
  EXPECT_EQ(menus().FindIndicator(kPlayerId, kCrateId), nullptr);
  ownerId = 0;
  // The info list is global and would otherwise keep a pointer to this test's player.
  zyn::GetPlayerInfoList().ReleaseAll();
}

TEST_F(IndicatorNodeTest, ARemotePlayersHudAndAMissingTargetGetNothing) {
  player_->controlKind = zyn::Player::kControlRemote;
  BuildKind(3);
  Press(kAdd);
  // The refused add still reports the movie, as the player and target both resolve; the missing
  // kAdded shows that nothing was made.
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{kMovie}));
  EXPECT_EQ(menus().FindIndicator(kPlayerId, kCrateId), nullptr);
  player_->controlKind = zyn::Player::kControlLocal;

  Clear();
  Rebuild(kType, nodetest::Record().I32(0, 3).U32(4, kPlayerId).U32(8, 9999).Size(36), 7, 3);
  for (uint32_t input : {kQuery, kAdd, kRemove, kHide}) Press(input);
  // With a target that does not resolve, the node stops before its report, so not even the query
  // sends kMovie.
  EXPECT_TRUE(Outputs().empty());
}

}  // namespace indicator_node
}  // namespace nodetest
