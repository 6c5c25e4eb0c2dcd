// The text prompt node over the Flash UI's test bench, with hooks that know the pickup prompt
// movie: the queue that lets only its head show, the movie each prompt owns, and the prompts
// that leave the queue when hidden or destroyed.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/statics/Service.h"
#include "game/actiongraph/ActionGraphInstance.h"
#include "game/ui/flash/FlashUiHooks.h"
#include "game/ui/flash/LeastFlashUiHooks.h"
#include "game/ui/flash/IScaleformMovieInstance.h"
#include "game/ui/flash/ScaleformManager.h"
#include "game/ui/flash/ScaleformMovie.h"
#include "tests/game/actiongraph/nodes/NodeHarness.h"
#include "tests/game/ui/flash/FlashUiFixture.h"

namespace nodetest {
namespace text_prompt_node {

using zyn::AGValue;

// Runs several prompt graphs side by side in one runtime and checks which of them has its text on
// screen. The prompts share a queue, and a waiting one notices that it has become the head during
// a later update, so tests call Frame before they expect the next text. What is shown is read from
// the movies themselves: those still open, and the display calls in their logs.
constexpr int16_t kType = 570;
constexpr uint32_t kMovieDataId = 5700;
constexpr const char* kPromptMovie = "Player_Interacts\\UIplus_pickup_text_prompts";
enum Input : uint32_t { kShow = 0, kHide = 1, kText = 2 };

/// The Flash UI's answers with the pickup prompt movie's record known by its name.
class PromptHooks final : public zyn::LeastFlashUiHooks {
 public:
  const zyn::ScaleformMovieDesc* FindMovieDefinitionByName(const char* name) override {
    // Any other name gets null, so a prompt that asked for a different movie would open nothing.
    return std::strcmp(name, kPromptMovie) == 0 ? prompt : nullptr;
  }
  const zyn::ScaleformFontConfiguration* FontConfiguration() override { return fonts; }
  const zyn::ScaleformMovieDesc* prompt = nullptr;
  const zyn::ScaleformFontConfiguration* fonts = nullptr;
};

class TextPromptNodeTest : public zyn::test::FlashUiTest, public NodeHarness {
 protected:
  TextPromptNodeTest() {
    // These hooks take the place of the fixture's own in the service slot, so the font
    // configuration is carried over from those. The slot is filled before this body runs, and the
    // pointers are set before a test builds a node.
    hooks.fonts = hooks_.fontConfiguration;
    hooks.prompt = Movie(kPromptMovie, kMovieDataId, "");
  }
  /// The prompt movies not closed (a closed one fades out before it goes).
  static std::vector<zyn::IScaleformMovieInstance*> Open() {
    std::vector<zyn::IScaleformMovieInstance*> open;
    for (zyn::ScaleformMovie* movie : manager().Movies())
      for (uint32_t i = 0; i < movie->Instances().Count(); ++i)
        if (!movie->IsFading(movie->Instances()[i])) open.push_back(movie->Instances()[i]);
    return open;
  }
  /// The texts the open prompt movies were asked to display.
  static std::vector<std::string> Displayed() {
    std::vector<std::string> texts;
    for (zyn::IScaleformMovieInstance* movie : Open())
      for (const flashkit::CallRecord& call : Full(movie)->View()->GetCallLog())
        if (call.kind == flashkit::CallRecord::kInvoke && std::strcmp(call.path, "UIDisplayPickup") == 0)
          texts.push_back(call.args[0].text);
    return texts;
  }
  static uint32_t OpenMovies() { return static_cast<uint32_t>(Open().size()); }

  PromptHooks hooks;
  // Declared after hooks, so it gives the slot back before the hooks are destroyed.
  zyn::ScopedService<zyn::FlashUiHooks> usePromptHooks_{zyn::FlashUiHooksSlot(), hooks};
};

TEST_F(TextPromptNodeTest, OnlyTheHeadOfTheQueueShowsAndTheNextShowsOnceItIsHidden) {
  zyn::ActionGraphInstance* first = Build(kType, nodetest::Record().Text(0, "Take the bow"), 3, 0);
  zyn::ActionGraphInstance* second = Build(kType, nodetest::Record().Text(0, "Open the crate"), 3, 0);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // Write goes to the harness's current graph, so a test with two prompts points graph at the one
  // it means before each write.
  graph = first;
  Write(kShow, AGValue::Int(1));
  Drain();
  Write(kShow, AGValue::Int(1));  // already waiting: nothing more
  Drain();
  graph = second;
  Write(kShow, AGValue::Int(1));
  Drain();
  // Gives the second prompt an update in which it could show; it must still wait, as the first one
  // is the head.
  Frame();
  EXPECT_EQ(Displayed(), (std::vector<std::string>{"Take the bow"})) << "the second waits";
  EXPECT_EQ(OpenMovies(), 1u);

  graph = first;
  Write(kHide, AGValue::Signal());
  Drain();
  // Checked before the next frame: hiding frees the head at once, but the second prompt has not
  // updated yet, so for this moment no movie is open.
  EXPECT_EQ(OpenMovies(), 0u) << "a hidden prompt closes its movie";
  Frame();
  EXPECT_EQ(Displayed(), (std::vector<std::string>{"Open the crate"})) << "the second shows on its next update";
  runtime.DestroyGraph(first);
  // The destroyed graph must not stay the harness's current one, so graph is left on the prompt
  // that is still alive.
  graph = second;
}

TEST_F(TextPromptNodeTest, AnUnsignedZeroDoesNotShowAndADestroyedPromptLeavesTheQueue) {
  zyn::ActionGraphInstance* first = Build(kType, nodetest::Record().Text(0, "Climb"), 3, 0);
  // The show input takes several kinds of value: an unsigned 0 counts as no, while unsigned 2 and
  // a true boolean count as yes.
  Write(kShow, AGValue::Unsigned(0));
  Drain();
  EXPECT_EQ(OpenMovies(), 0u);
  Write(kShow, AGValue::Unsigned(2));
  Drain();
  EXPECT_EQ(Displayed(), (std::vector<std::string>{"Climb"}));
  zyn::ActionGraphInstance* second = Build(kType, nodetest::Record().Text(0, "Swim"), 3, 0);
  Write(kShow, AGValue::Bool(true));
  Drain();
  // The first prompt is destroyed without being hidden, so leaving the queue and closing the movie
  // have to happen as the node goes. Otherwise the second would wait behind a prompt that no
  // longer exists.
  runtime.DestroyGraph(first);
  EXPECT_EQ(OpenMovies(), 0u) << "the destroyed prompt closed its movie";
  Frame();
  EXPECT_EQ(Displayed(), (std::vector<std::string>{"Swim"})) << "the prompt behind it is the head now";
  graph = second;
}

TEST_F(TextPromptNodeTest, APromptWithoutTextMakesItsMovieButShowsNothingUntilItHasText) {
  // The record is four bytes with no text set, so the prompt reaches the head of the queue with
  // nothing to display.
  Build(kType, nodetest::Record().Size(4), 3, 0);
  Write(kShow, AGValue::Int(1));
  Drain();
  EXPECT_EQ(OpenMovies(), 1u);
  EXPECT_TRUE(Displayed().empty());
  // No second show is written: the prompt is already the head with its movie open, and it picks
  // the text up in its next update.
  Write(kText, AGValue::String("Rest"));
  Frame();
  EXPECT_EQ(Displayed(), (std::vector<std::string>{"Rest"}));
}

}  // namespace text_prompt_node
}  // namespace nodetest
