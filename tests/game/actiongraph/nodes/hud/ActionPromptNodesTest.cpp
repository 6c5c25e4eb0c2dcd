// The action prompt nodes for a player of the game's menu manager, whose HUD defines the
// prompt movie for the dodge prompt (and for a key of its own): what each show queues in her
// prompt list, and the removal, pass and failure of the prompt a node holds.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/events/EventSystem.h"
#include "engine/core/hash/NameHash.h"
#include "game/player/records/PlayerList.h"
#include "game/ui/HudPlayerRecord.h"
#include "game/ui/MenuManagerImpl.h"
#include "game/ui/MovieDefinitionGroups.h"
#include "tests/game/actiongraph/nodes/NodeHarness.h"
#include "tests/game/player/PlayerFixtures.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/PlacedLayout.h"
#include "tools/packer/flash/MovieDefinitionGroupWriter.h"

namespace nodetest {
namespace action_prompt_nodes {

using zyn::AGValue;

constexpr uint32_t kPlayerId = 498;
// The key ties the movie definitions to this fixture: the constructor adds the group under it and
// the destructor removes the group by it.
constexpr int32_t kGroupKey = 0x498508;
constexpr uint32_t kOwnPrompt = 0x1234;
constexpr int16_t kActionPrompt = 498, kDangerPrompt = 508;
enum Input : uint32_t { kPlayer = 0, kShow = 1, kRemove = 2, kPass = 3, kFail = 4, kLabel = 5 };
enum Output : uint32_t { kShown = 0, kRemoved = 1, kPassed = 2, kFailed = 3 };
const uint32_t kDodgeRight = zyn::NameHash("ActionPrompt", "LeftStickDodgeRight").Value();

class ActionPromptNodesTest : public ::testing::Test, public NodeHarness {
 protected:
  ActionPromptNodesTest() {
    zyn::InitEventSystem();
    zyn::Instance& hero = world.Add(kPlayerId);
    hero.flags |= zyn::Instance::kPlayerFlag;
    record_.Attach(hero);
    zyn::GetPlayerList().CreatePlayer(hero);
    packer::MovieDefinitionGroupSource source;
    source.groupId = 1;
    // Both definitions share one movie and differ only in the filter. A prompt is queued only when
    // a definition with its filter exists, so these two are the prompts that can appear.
    for (uint32_t filter : {kDodgeRight, kOwnPrompt}) {
      packer::MovieDefinitionSource definition;
      definition.movieId = zyn::kHudMovieActionPrompt;
      definition.movie.name = "Hud\\action_prompt";
      definition.movie.desc.playerFilter = filter;
      source.definitions.push_back(definition);
    }
    packer::ByteLayout layout;
    packer::AppendMovieDefinitionGroup(layout, source);
    group_ = std::make_unique<::test::PlacedLayout>(layout);
    // The group's bytes stay in group_, a member, so they outlive the removal by key in the
    // destructor's body.
    EXPECT_TRUE(menus().Groups().AddMovieGroup(group_->data(), static_cast<uint32_t>(group_->size()), kGroupKey,
                                               zyn::MovieDefinitionGroups::kNoObject));
  }
  ~ActionPromptNodesTest() override {
    // This must come first: the prompt is removed while the definitions and the player are still
    // there. The menu manager is not part of the fixture, so a prompt left in it could reach a
    // later test.
    Rebuild(kActionPrompt, Record().Size(20), 0, 0);  // the node under test lets its prompt go
    menus().Groups().RemoveMovieGroupsByKey(kGroupKey);
    zyn::GetPlayerList().Clear();
  }
  static zyn::MenuManagerImpl& menus() { return zyn::GetMenuManagerImpl(); }
  const zyn::HudPromptList& Prompts() const { return menus().GetPlayerHud(kPlayerId).prompts; }
  // Sent outputs add up over several presses until Clear or a rebuild, which is why the tests
  // compare whole sequences.
  void Press(uint32_t input, const AGValue& value = AGValue::Signal()) {
    Write(input, value);
    Drain();
  }
  // The record holds the stick kind at 0, the player at 4, the label at 8 and the priority, here
  // 2, at 16.
  void BuildDanger(int32_t stick) {
    Rebuild(kDangerPrompt, Record().I32(0, stick).U32(4, kPlayerId).Text(8, "Dodge").U32(16, 2).Size(20), 8, 4);
  }

  ::test::InstanceWorld world;
  test_player::PlayerRecordBytes record_;
  std::unique_ptr<::test::PlacedLayout> group_;
};

TEST_F(ActionPromptNodesTest, ADangerPromptShownTwiceReplacesItsFirstPrompt) {
  BuildDanger(0);
  Press(kShow);
  ASSERT_EQ(Prompts().Count(), 1u);
  EXPECT_EQ(Prompts().At(0).filter, kDodgeRight);
  EXPECT_STREQ(Prompts().At(0).Label(), "Dodge");
  EXPECT_EQ(Prompts().At(0).priority, 2);
  // The id tells a replaced prompt from a kept one, since filter, label and priority are the same
  // for both.
  const int32_t first = Prompts().At(0).id;
  Press(kShow);
  ASSERT_EQ(Prompts().Count(), 1u) << "the first prompt was removed before the second was added";
  EXPECT_NE(Prompts().At(0).id, first);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{kShown, kShown}));
  Press(kRemove);
  EXPECT_EQ(Prompts().Count(), 0u);
  Press(kRemove);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{kShown, kShown, kRemoved})) << "nothing held, nothing removed";
}

TEST_F(ActionPromptNodesTest, AStickKindWithoutAPromptOrAPromptWithoutADefinitionHoldsNothing) {
  // The two kinds fail for different reasons but must look alike from outside: kShown is sent, yet
  // no prompt is held, so the pass that follows sends nothing.
  for (int32_t stick : {7, 1}) {
    SCOPED_TRACE(stick);
    BuildDanger(stick);
    Press(kShow);
    Press(kPass);
    EXPECT_EQ(Outputs(), (std::vector<uint32_t>{kShown})) << "shown fires; there is nothing to pass";
    EXPECT_EQ(Prompts().Count(), 0u);
  }
}

TEST_F(ActionPromptNodesTest, APassOrFailEndsTheHeldPromptAndADestroyedNodeRemovesIt) {
  struct Case {
    uint32_t input;
    uint32_t output;
  };
  for (const Case& c : {Case{kPass, kPassed}, Case{kFail, kFailed}}) {
    SCOPED_TRACE(c.input);
    BuildDanger(0);
    Press(kShow);
    Press(c.input);
    EXPECT_EQ(Outputs(), (std::vector<uint32_t>{kShown, c.output}));
    EXPECT_EQ(Prompts().Count(), 0u);
  }
  // This node type takes the prompt's hash itself at 0, where the danger prompt takes a stick
  // kind.
  Rebuild(kActionPrompt, Record().U32(0, kOwnPrompt).U32(4, kPlayerId).Size(20), 8, 4);
  Press(kShow);
  ASSERT_EQ(Prompts().Count(), 1u) << "the record's own prompt";
  EXPECT_EQ(Prompts().At(0).filter, kOwnPrompt);
  // The new node is never told to show anything, so the count can fall from 1 to 0 only through
  // the old node's destruction.
  BuildDanger(5);
  EXPECT_EQ(Prompts().Count(), 0u) << "the destroyed node removed its prompt";
}

TEST_F(ActionPromptNodesTest, NoPromptForAnInstanceThatIsNotAPlayer) {
  // Instance 499 gets neither the player flag nor an entry in the player list.
  world.Add(kPlayerId + 1);
  // Comparing with the earlier count keeps the check independent of what this HUD already held.
  const uint32_t before = menus().GetPlayerHud(kPlayerId + 1).prompts.Count();
  Rebuild(kDangerPrompt, Record().I32(0, 0).U32(4, kPlayerId + 1).Size(20), 8, 4);
  Press(kShow);
  // Unlike a prompt without a definition, a holder that is no player stops even kShown.
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(menus().GetPlayerHud(kPlayerId + 1).prompts.Count(), before);
}

}  // namespace action_prompt_nodes
}  // namespace nodetest
