// The survival-instinct nodes on an instance with a single-player instinct component and a
// drawable that can be highlighted, offline or in a match, and the game-wide survey stepped
// frame by frame.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/statics/Service.h"
#include "engine/instance/drawing/InstanceDrawable.h"
#include "game/components/SurvivalInstinctComponent.h"
#include "game/net/session/NetManagerBase.h"
#include "net/objects/builtin/Session.h"
#include "tests/game/actiongraph/nodes/NodeHarness.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/QuietServices.h"

namespace nodetest {
namespace survival_instinct_nodes {

using zyn::AGValue;
using zyn::SurvivalInstinctComponent;

constexpr uint32_t kBoar = 900;

// Reports an active network layer with the local machine as master; the quiet base class supplies
// the rest. It takes effect only while a ScopedNetManager installs it.
class InMatch final : public ::test::QuietNetManager {
 protected:
  bool IsComLayerActive() const override { return true; }
  uint32_t GetLocalRole() const override { return Corvane::Session::kRoleMaster; }
};

// Gives instance 900 a single-player component and a drawable, in global tables that are
// constructed before anything is created in them. The multiplayer table is constructed too but
// stays empty, which the match test relies on.
class SurvivalInstinctNodeTest : public ::testing::Test, public NodeHarness {
 protected:
  SurvivalInstinctNodeTest() {
    zyn::SurvivalInstinctComponentArray().Construct("SurvivalInstinctComponentArray");
    zyn::AsymmetricSurvivalInstinctComponentArray().Construct("AsymmetricSurvivalInstinctComponentArray");
    zyn::DrawableTable().Construct("DrawableArray");
    zyn::Instance& boar = world.Add(kBoar);
    block.fadeIn = 0.5f;
    block.fadeOut = 0.5f;
    instinct = zyn::CreateSurvivalInstinctComponent(boar, &block);
    drawable = zyn::InstanceDrawable::Create(boar);
    // Attached by hand so that the colour test has a highlight to read back.
    drawable->highlight = std::make_unique<zyn::DrawableHighlight>();
  }
  // The tables are global and outlive the fixture, so the two that received an entry are
  // constructed again while the world and the block still exist.
  ~SurvivalInstinctNodeTest() override {
    zyn::DrawableTable().Construct("DrawableArray");
    zyn::SurvivalInstinctComponentArray().Construct("SurvivalInstinctComponentArray");
  }
  // Writes all signals before a single drain, so the node meets them together. Separate calls make
  // it handle them one after the other.
  void Go(std::vector<uint32_t> signals) {
    for (uint32_t input : signals) Write(input, AGValue::Signal());
    Drain();
  }

  ::test::InstanceWorld world;
  zyn::SurvivalInstinctBlock block = {};
  SurvivalInstinctComponent* instinct = nullptr;
  zyn::InstanceDrawable* drawable = nullptr;
};

TEST_F(SurvivalInstinctNodeTest, TheHighlightIsSwitchedStartedAndFaded) {
  ASSERT_NE(instinct, nullptr);
  Build(527, Record().U32(0, kBoar).Size(28), 12, 4);
  // The refusal is visible only in the component's state: output 2 is sent all the same.
  Go({3});  // not enabled: nothing starts
  EXPECT_EQ(instinct->state, SurvivalInstinctComponent::kIdle);
  Go({1});
  EXPECT_EQ(instinct->enabled, 1);
  Go({3});
  EXPECT_EQ(instinct->state, SurvivalInstinctComponent::kFadeIn);
  Go({4});
  EXPECT_EQ(instinct->state, SurvivalInstinctComponent::kPingFading);
  // The outputs add up over the four calls: 2 for the refused highlight, 0 for enabling, 2 for the
  // highlight that starts and 3 for the fade.
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{2, 0, 2, 3}));
}

TEST_F(SurvivalInstinctNodeTest, DisablingAndHighlightingTogetherFadesThenRefusesTheHighlight) {
  instinct->enabled = 1;
  instinct->Highlight();
  Build(527, Record().U32(0, kBoar).Size(28), 12, 4);
  // The disable is handled first: it fades the running highlight and clears the enabled flag, so
  // input 3 then finds the component disabled and leaves the fade alone. Output 2 still follows
  // output 1.
  Go({2, 3});
  EXPECT_EQ(instinct->enabled, 0);
  EXPECT_EQ(instinct->state, SurvivalInstinctComponent::kPingFading);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{1, 2}));
}

TEST_F(SurvivalInstinctNodeTest, TheColourAndSettingsGoToTheComponentAndTheDrawable) {
  // The record keeps the colour's complement.
  Build(527, Record().U32(0, kBoar).U32(20, ~0x11223344u).F32(12, 2.5f).I32(24, 6), 12, 4);
  // Starts from a value other than zero so that the reset by input 10 can be seen.
  instinct->secondColour = 9;
  Go({10});
  EXPECT_EQ(instinct->highlightColour, 0x11223344u);
  EXPECT_EQ(instinct->secondColour, 0u);
  EXPECT_EQ(drawable->highlight->colour, 0x11223344u);
  // The record's 2.5 does not reach this setting through input 10; the write of 4.0 on input 7
  // does.
  EXPECT_EQ(instinct->settings[1], 0.0f) << "settings are stored only when written";
  // A colour written to the input is used as it is, without the complement, and needs no signal on
  // input 10.
  Write(9, AGValue::Unsigned(0x00FF00FF));
  Write(5, AGValue::Bool(true));
  Write(7, AGValue::Float(4.0f));
  Write(11, AGValue::Int(-3));
  Drain();
  EXPECT_EQ(drawable->highlight->colour, 0x00FF00FFu);
  EXPECT_EQ(instinct->option, 1);
  EXPECT_EQ(instinct->settings[1], 4.0f);
  EXPECT_EQ(instinct->intSetting, -3);
  EXPECT_TRUE(sent.empty());
}

// The instance has only the single-player component, so in a match input 1 changes nothing and
// sends nothing. Offline the same input sets the flag and sends output 0.
TEST_F(SurvivalInstinctNodeTest, InAMatchOnlyTheMultiplayerComponentAnswers) {
  // Declared before the scoped installer so that it is destroyed after it.
  InMatch match;
  ::test::ScopedNetManager useNet{match};
  Build(527, Record().U32(0, kBoar).Size(28), 12, 4);
  Go({1});
  EXPECT_EQ(instinct->enabled, 0);
  EXPECT_TRUE(sent.empty());
}

// The survey is one object shared by the whole game, so it is reset on both sides of each test.
// The reference is bound before the constructor body runs, and the reset works on that same
// object.
class SurvivalInstinctSurveyNodeTest : public ::testing::Test, public NodeHarness {
 protected:
  SurvivalInstinctSurveyNodeTest() { zyn::ResetSurvivalInstinctSurvey(); }
  ~SurvivalInstinctSurveyNodeTest() override { zyn::ResetSurvivalInstinctSurvey(); }
  zyn::SurvivalInstinctSurvey& survey = zyn::GetSurvivalInstinctSurvey();
};

TEST_F(SurvivalInstinctSurveyNodeTest, ASurveyStartedByItsRecordIsWatchedUntilDone) {
  EXPECT_EQ(survey.parameter, zyn::SurvivalInstinctSurvey::kInitialParameter);
  // With byte 0 set the survey starts during the build: the parameter is already 250 before the
  // first frame.
  Build(528, Record().U8(0, 1).I32(4, 250), 2, 4);
  EXPECT_EQ(survey.parameter, 250);
  survey.count = 3;
  Frame();
  // While the survey runs, a frame sends output 2 and then the count on output 3.
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{2, 3}));
  Clear();
  survey.done = 1;
  // Set by hand so that the node's clearing of both flags can be seen below.
  survey.active = 1;
  survey.count = 5;
  Frame();
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{1, 3}));
  EXPECT_EQ(On(3)[0].AsInt(), 5);
  EXPECT_EQ(survey.done, 0);
  EXPECT_EQ(survey.active, 0);
  Clear();
  Frames(2);
  EXPECT_TRUE(sent.empty()) << "a finished survey is no longer watched";
}

TEST_F(SurvivalInstinctSurveyNodeTest, TheSurveyIsStartedAndStoppedByItsInput) {
  // With byte 0 clear the node neither starts nor watches the survey, so the frame stays silent.
  Build(528, Record().U8(0, 0).I32(4, 100), 2, 4);
  Frame();
  EXPECT_TRUE(sent.empty());
  Write(0, AGValue::Bool(true));
  // Written in the same drain as the start, so 40 is used instead of the record's 100.
  Write(1, AGValue::Int(40));
  Drain();
  EXPECT_EQ(Outputs(), std::vector<uint32_t>{0});
  EXPECT_EQ(survey.active, 1);
  EXPECT_EQ(survey.parameter, 40);
  Frame();
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 2, 3}));
  Clear();
  Write(0, AGValue::Bool(false));
  Drain();
  // Stopping has no output of its own, and the next frame sends no count.
  Frame();
  EXPECT_EQ(survey.active, 0);
  EXPECT_TRUE(sent.empty());
}

}  // namespace survival_instinct_nodes
}  // namespace nodetest
