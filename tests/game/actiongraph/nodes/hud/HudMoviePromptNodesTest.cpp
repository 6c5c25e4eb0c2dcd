// The prompt nodes that show on the player's own HUD movies (the action prompt, the pickup
// message and the message), against the game's menu manager with those movies defined over the
// Flash UI's test bench: what each show opens and calls, and each hide closing its movie.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/events/EventSystem.h"
#include "game/player/records/PlayerList.h"
#include "game/ui/HudPlayerRecord.h"
#include "game/ui/MenuManagerImpl.h"
#include "game/ui/MovieDefinitionGroups.h"
#include "tests/game/actiongraph/nodes/NodeHarness.h"
#include "tests/game/player/PlayerFixtures.h"
#include "tests/game/ui/flash/FlashUiFixture.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/PlacedLayout.h"
#include "tools/packer/flash/FlashMovieWriter.h"
#include "tools/packer/flash/MovieDefinitionGroupWriter.h"

namespace nodetest {
namespace hud_movie_prompt_nodes {

using zyn::AGValue;

// Runs two node types, each as a graph of a single node, against the process-wide menu manager and
// reads the results back from two places: the call log of the movie that opened and the outputs
// the harness recorded. The fixture sets up a player with a HUD record and a movie group before a
// test builds its node, and takes them out of the global managers afterwards. A test then builds a
// node from a hand-laid record, presses show or hide, and compares calls and outputs in order.
constexpr int16_t kActionType = 506, kMessageType = 507;
constexpr uint32_t kPlayerId = 506;
constexpr int32_t kGroupKey = 0x506507;
constexpr uint32_t kMovieDataId = 5060;
constexpr int32_t kActionMovie = 30, kPickupMovie = 31, kMessageMovie = 32;
enum ActionInput : uint32_t { kLabel = 0, kActionShow = 1, kActionHide = 2, kActionPlayer = 3 };
// The two nodes order their inputs differently: the player is input 3 on the action node but input
// 0 on the message node, so an index from one enum must not be used with the other node.
enum MessageInput : uint32_t { kMessagePlayer = 0, kTitle = 1, kText = 2, kMessageShow = 3, kMessageHide = 4 };
enum Output : uint32_t { kShown = 0, kHidden = 1 };

class HudMoviePromptNodesTest : public zyn::test::FlashUiTest, public NodeHarness {
 protected:
  // The instance gets its player flag and record before CreatePlayer takes it, and the HUD record
  // is then tied to both the instance id and the player made from it. The nodes name their player
  // by that same id, 506.
  HudMoviePromptNodesTest() {
    zyn::InitEventSystem();
    zyn::Instance& hero = world.Add(kPlayerId);
    hero.flags |= zyn::Instance::kPlayerFlag;
    record_.Attach(hero);
    hud_ = &menus().GetPlayerHud(kPlayerId);
    hud_->playerInstanceId = kPlayerId;
    hud_->player = zyn::GetPlayerList().CreatePlayer(hero);
    packer::FlashMovieHeader header;
    header.frameCount = 1;
    PlaceMovieData(kMovieDataId, packer::WriteFlashMovie(header, ""));
    packer::MovieDefinitionGroupSource source;
    source.groupId = 1;
    // The message movie, 32, is left out of the group on purpose: the message test relies on it
    // having no definition. Both defined movies share the same one-frame movie data and differ by
    // id and name.
    for (int32_t movieId : {kActionMovie, kPickupMovie}) {
      packer::MovieDefinitionSource definition;
      definition.movieId = movieId;
      definition.movie.name = movieId == kActionMovie ? "Hud\\action_prompt_3d" : "Hud\\pickup_message";
      definition.movie.desc.dataId = kMovieDataId;
      source.definitions.push_back(definition);
    }
    packer::ByteLayout layout;
    packer::AppendMovieDefinitionGroup(layout, source);
    // The bytes belong to the fixture while the menu manager is given their address and size, so
    // they are kept in a member and not in a local of the constructor.
    group_ = std::make_unique<::test::PlacedLayout>(layout);
    EXPECT_TRUE(menus().Groups().AddMovieGroup(group_->data(), static_cast<uint32_t>(group_->size()), kGroupKey,
                                               zyn::MovieDefinitionGroups::kNoObject));
  }
  ~HudMoviePromptNodesTest() override {
    // The managers are global and outlive the test. This body runs before the members are
    // destroyed, so the HUD record is reset and the group removed while the player, the instance
    // and the group's bytes still exist.
    menus().ResetHudRecord(*hud_);
    menus().Groups().RemoveMovieGroupsByKey(kGroupKey);
    zyn::GetPlayerList().Clear();
  }
  static zyn::MenuManagerImpl& menus() { return zyn::GetMenuManagerImpl(); }
  void Press(uint32_t input) {
    // A written signal is not acted on here until Drain runs the pending work, so a test can check
    // the outputs and movies as soon as Press returns.
    Write(input, AGValue::Signal());
    Drain();
  }
  zyn::IScaleformMovieInstance* HudMovie(int32_t code) const { return menus().GetHudMovie(kPlayerId, code); }
  /// The invokes made on the HUD movie of the code, as "path(arg, arg, ...)".
  std::vector<std::string> Calls(int32_t code) const {
    std::vector<std::string> calls;
    // The movie must be open, as its view is used without a null check. Log entries of other kinds
    // than invokes are skipped, so the expected lists hold method calls alone.
    for (const flashkit::CallRecord& call : Full(HudMovie(code))->View()->GetCallLog()) {
      if (call.kind != flashkit::CallRecord::kInvoke) continue;
      std::string text = std::string(call.path) + "(";
      for (uint32_t i = 0; i < call.argCount; ++i) {
        const flashkit::CallRecord::Arg& arg = call.args[i];
        text += i > 0 ? ", " : "";
        // Strings are quoted so that an empty one shows as '' and differs from an argument that is
        // undefined. Numbers are cut to whole ones: 3.0 prints as 3, and 3.7 would too. Kinds
        // other than string, boolean and number print as undefined.
        text += arg.kind == flashkit::Value::kString    ? "'" + std::string(arg.text) + "'"
                : arg.kind == flashkit::Value::kBoolean ? (arg.boolean ? "true" : "false")
                : arg.kind == flashkit::Value::kNumber  ? std::to_string(static_cast<int>(arg.number))
                                                        : "undefined";
      }
      calls.push_back(text + ")");
    }
    return calls;
  }
  void BuildAction(int32_t button, uint32_t combat, uint32_t hideFlag) {
    // Byte offsets in the node's record: label at 0, player at 4, button at 8, combat at 12, hide
    // flag at 16 and a float at 20, 24 bytes in all. The float 3 comes back as the third argument
    // of DisplayPrompt. The counts 4 and 2 match the ActionInput and Output enums.
    Rebuild(kActionType,
            nodetest::Record().Text(0, "Climb").U32(4, kPlayerId).I32(8, button).U32(12, combat).U32(16, hideFlag).F32(20, 3).Size(24),
            4, 2);
  }

  ::test::InstanceWorld world;
  test_player::PlayerRecordBytes record_;
  // Points at the menu manager's own record, so it is reset in the destructor and not deleted.
  zyn::HudPlayerRecord* hud_ = nullptr;
  std::unique_ptr<::test::PlacedLayout> group_;
};

TEST_F(HudMoviePromptNodesTest, AnActionPromptOpensItsMovieWithTheButtonClipAndItsHideClosesIt) {
  struct Case {
    int32_t button;
    uint32_t combat, hideFlag;
    const char* display;
  };
  // Button -1 gives the 'action_a' clip and 2 gives 'action_y', while 5 has no clip and is passed
  // as undefined, yet the prompt still opens. A combat word of 1 picks from the combat clips, so
  // button 0 gives 'combat_b', and blanks the label. A hide flag of 1 turns the second argument to
  // false.
  for (const Case& c : {Case{-1, 0, 0, "_root.DisplayPrompt('action_a', true, 3, 'Climb')"},
                        Case{2, 0, 1, "_root.DisplayPrompt('action_y', false, 3, 'Climb')"},
                        Case{0, 1, 0, "_root.DisplayPrompt('combat_b', true, 3, '')"},
                        Case{5, 0, 0, "_root.DisplayPrompt(undefined, true, 3, 'Climb')"}}) {
    SCOPED_TRACE(c.display);
    BuildAction(c.button, c.combat, c.hideFlag);
    Press(kActionShow);
    ASSERT_NE(HudMovie(kActionMovie), nullptr);
    // OffsetRotation carries the label again, so a combat prompt must blank it there as well as in
    // DisplayPrompt.
    const std::string label = c.combat != 0 ? "''" : "'Climb'";
    EXPECT_EQ(Calls(kActionMovie), (std::vector<std::string>{c.display, "_root.OffsetPosition(100, -50, -1000)",
                                                             "_root.OffsetRotation(0, 15, 0, " + label + ")"}));
    EXPECT_EQ(Outputs(), (std::vector<uint32_t>{kShown}));
    Press(kActionHide);
    EXPECT_EQ(HudMovie(kActionMovie), nullptr);
    // Outputs pile up within a case, so the list still holds the earlier kShown; the next case's
    // Rebuild starts it afresh.
    EXPECT_EQ(Outputs(), (std::vector<uint32_t>{kShown, kHidden}));
  }
}

TEST_F(HudMoviePromptNodesTest, AMessageShowsOnThePickupMovieOrNotAtAllWithoutItsMovie) {
  // The word at 12 chooses the movie: with 1 the message goes to the pickup movie, with its title
  // from offset 4 and its text from offset 8.
  Rebuild(kMessageType, nodetest::Record().U32(0, kPlayerId).Text(4, "Found").Text(8, "A bow").U32(12, 1).Size(16), 5, 2);
  Press(kMessageShow);
  ASSERT_NE(HudMovie(kPickupMovie), nullptr);
  EXPECT_EQ(Calls(kPickupMovie), (std::vector<std::string>{"_root.DisplayPickup('pickup_mc', 'Found', 'A bow')"}));
  Press(kMessageHide);
  EXPECT_EQ(HudMovie(kPickupMovie), nullptr);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{kShown, kHidden}));

  // Without the word at 12 the node turns to the message movie, which the fixture did not define.
  Rebuild(kMessageType, nodetest::Record().U32(0, kPlayerId).Text(4, "Saved").Text(8, "").Size(16), 5, 2);
  Press(kMessageShow);
  EXPECT_TRUE(Outputs().empty()) << "no message movie is defined: no call and no output";
  Press(kMessageHide);
  // Hiding reports kHidden even though nothing was open, so this output tells that the hide ran
  // and not that a movie was closed.
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{kHidden}));
}

TEST_F(HudMoviePromptNodesTest, APlayerThatDoesNotResolveGetsNothing) {
  // No instance has the id 9999. Unlike the hide of a message with no movie, a hide for an
  // unresolved player sends no output either. The movies are looked up on the real player's HUD,
  // which must not have been used in place of the missing one.
  Rebuild(kMessageType, nodetest::Record().U32(0, 9999).U32(12, 1).Size(16), 5, 2);
  Press(kMessageShow);
  Press(kMessageHide);
  Rebuild(kActionType, nodetest::Record().U32(4, 9999).Size(24), 4, 2);
  Press(kActionShow);
  Press(kActionHide);
  EXPECT_TRUE(Outputs().empty());
  EXPECT_EQ(HudMovie(kPickupMovie), nullptr);
  EXPECT_EQ(HudMovie(kActionMovie), nullptr);
}

}  // namespace hud_movie_prompt_nodes
}  // namespace nodetest
