// The store's join check: every failure reason in its order (cancelled, the store's
// refusals, missing keys, the session's own refusal, another build, content), the content
// prompt, and the skill score's steps from last place up to the local player.

#include "game/net/session/pc/StoreJoinCheck.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/net/session/JoinFailure.h"

namespace {

using Action = zyn::StoreJoinOutcome::Action;

// The passing baseline, from which each failing case departs. The key list is positional, five
// true values and then the numbers, so reordering the fields of the keys would change its meaning
// without a word from the compiler wherever the types still fit.
zyn::StoreJoinFacts EnteredLobby() {
  zyn::StoreJoinFacts facts;
  facts.entered = true;
  facts.keys = {true, true, true, true, true, 5, 3, 6, 0x209, 0};
  // Equal to the lobby's build of 5; the cases below that put 6 or 9 into the keys mismatch
  // against this.
  facts.localBuildId = 5;
  return facts;
}

TEST(StoreJoinCheck, JoinsALobbyOfThisBuildAndContent) {
  const zyn::StoreJoinOutcome outcome = zyn::DecideStoreJoin(EnteredLobby());
  EXPECT_EQ(outcome.action, Action::kStartNetworkJoin);
}

TEST(StoreJoinCheck, FailsWithTheFirstReasonThatApplies) {
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*change)(zyn::StoreJoinFacts&);
    uint32_t reason;
  };
  // Some cases break two things at once to pin the order. "Ranked in progress" sets the session's
  // own refusal to 20 and also a build of 9, and 20 must win over the build mismatch. "Cancelled"
  // also clears `entered`, and the cancellation must win over the entry failure.
  const Case cases[] = {
      {"cancelled", [](zyn::StoreJoinFacts& f) { f.cancelled = true; f.entered = false; }, zyn::kJoinReasonCancelled},
      {"full", [](zyn::StoreJoinFacts& f) { f.entered = false; f.enterResponse = 4; }, zyn::kJoinReasonSessionFull},
      {"banned", [](zyn::StoreJoinFacts& f) { f.entered = false; f.enterResponse = 6; }, zyn::kJoinReasonJoinDenied},
      {"community ban", [](zyn::StoreJoinFacts& f) { f.entered = false; f.enterResponse = 9; }, zyn::kJoinReasonJoinDenied},
      {"blocked", [](zyn::StoreJoinFacts& f) { f.entered = false; f.enterResponse = 10; }, zyn::kJoinReasonJoinDenied},
      {"gone", [](zyn::StoreJoinFacts& f) { f.entered = false; f.enterResponse = 2; }, zyn::kJoinReasonCallFailed},
      {"no mounted mask", [](zyn::StoreJoinFacts& f) { f.keys.hasMountedMask = false; }, zyn::kJoinReasonInitFailed},
      {"closing session", [](zyn::StoreJoinFacts& f) { f.sessionCheck = zyn::kJoinReasonSessionLost; }, zyn::kJoinReasonSessionLost},
      {"ranked in progress", [](zyn::StoreJoinFacts& f) { f.sessionCheck = 20; f.keys.buildId = 9; }, 20u},
      {"other build", [](zyn::StoreJoinFacts& f) { f.keys.buildId = 6; }, zyn::kJoinReasonIncompatibleBuildId},
      {"pack not installed", [](zyn::StoreJoinFacts& f) { f.keys.mountedMask = 1; }, zyn::kJoinReasonIncompatibleMountedBuildFlags},
      {"no profile", [](zyn::StoreJoinFacts& f) { f.keys.mountedMask = 1; f.content.hasProfile = false; },
       zyn::kJoinReasonIncompatibleMountedBuildFlags},
  };
  for (const Case& c : cases) {
    // Each case starts from a fresh baseline, so the changes do not add up from one to the next.
    zyn::StoreJoinFacts facts = EnteredLobby();
    c.change(facts);
    const zyn::StoreJoinOutcome outcome = zyn::DecideStoreJoin(facts);
    EXPECT_EQ(outcome.action, Action::kFail) << c.what;
    EXPECT_EQ(outcome.reason, c.reason) << c.what;
  }
}

TEST(StoreJoinCheck, AskesAboutContentThatCanBeSwitched) {
  zyn::StoreJoinFacts facts = EnteredLobby();
  // Mask 0x2 is a pack that is installed here, so the mismatch can be cured and gives a prompt.
  // Compare "pack not installed" above, where mask 1 with no such pack fails outright.
  facts.keys.mountedMask = 0x2;
  facts.content.installedPacks = 0x2;
  zyn::StoreJoinOutcome outcome = zyn::DecideStoreJoin(facts);
  EXPECT_EQ(outcome.action, Action::kContentPrompt);
  EXPECT_EQ(outcome.reason, zyn::kJoinReasonIncompatibleContentDeactivate);
  // Nothing but the enabled bit of the same pack changes, and the reason turns from deactivate to
  // activate.
  facts.content.enabledPacks = 0x2;
  outcome = zyn::DecideStoreJoin(facts);
  EXPECT_EQ(outcome.reason, zyn::kJoinReasonIncompatibleContentActivate);
}

TEST(StoreJoinCheck, ContentCheckCases) {
  zyn::LocalContent content;
  // Equal masks pass with 1 whatever the content, here with a default one.
  EXPECT_EQ(zyn::CheckContent(5, 5, content), 1u);
  EXPECT_EQ(zyn::CheckContent(0x4, 0x0, content), zyn::kJoinReasonIncompatibleContentDeactivate)
      << "a pack mounted here but not in the lobby";
  // The masks stay 0x4 against 0x0; setting the pack's enabled bit alone switches the answer from
  // deactivate to activate.
  content.enabledPacks = 0x4;
  EXPECT_EQ(zyn::CheckContent(0x4, 0x0, content), zyn::kJoinReasonIncompatibleContentActivate);
  // The eight packs take bits 0 to 7, up to 0x80. 0x100 is the first bit past them, so there is no
  // pack to switch and the answer is a plain mismatch.
  EXPECT_EQ(zyn::CheckContent(0x100, 0x0, content), zyn::kJoinReasonIncompatibleMountedBuildFlags)
      << "bits beyond the eight packs only mismatch";
  content.hasProfile = false;
  // Without a profile, differing masks give 0 and not a reason. DecideStoreJoin turns the same
  // situation into the mounted flags reason, as the "no profile" case shows.
  EXPECT_EQ(zyn::CheckContent(1, 2, content), 0u);
}

// The steps are the distinct scores above the lowest one, up to and including the local player's.
// An empty list gives 0.
TEST(StoreJoinCheck, SkillScoreCountsTheStepsFromLastPlaceToTheLocalPlayer) {
  struct Case {
    std::vector<zyn::RoundScore> scores;
    uint32_t steps;
  };
  // The scores need not be sorted: in the fourth case they rank 1, 5, 5, 9, and the local player's
  // 9 is two steps up, 1 to 5 and 5 to 9, since the tied fives count once. In the sixth the local
  // 4 ties with the lowest score, so there is no step.
  const Case cases[] = {
      {{{10, true}, {5, false}, {1, false}}, 2},
      {{{10, false}, {5, true}, {1, false}}, 1},
      {{{10, false}, {5, false}, {1, true}}, 0},   // last place
      {{{5, false}, {5, false}, {1, false}, {9, true}}, 2},
      {{{7, true}, {3, false}, {3, false}}, 1},    // ties below count once
      {{{4, true}, {4, false}}, 0},
      {{}, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(zyn::CountScoreSteps(c.scores), c.steps);
}

}  // namespace
