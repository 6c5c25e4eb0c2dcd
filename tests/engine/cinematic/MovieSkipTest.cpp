// The movie skip's timings and prompts, and the movie queue's order, listeners and stops.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/cinematic/MovieQueue.h"
#include "engine/cinematic/MovieSkip.h"

namespace zyn::movie_skip_test {

// Writes the calls of all three methods into one list, so that their order relative to each other
// can be checked, not only their number.
class Prompts final : public MovieSkipPrompts {
 public:
  void ShowSkipPrompt(bool shown) override { calls.push_back(shown ? "skip on" : "skip off"); }
  void ShowLoadingPrompt(bool shown) override { calls.push_back(shown ? "loading on" : "loading off"); }
  void StartSkipFade() override { calls.push_back("fade"); }
  std::vector<std::string> calls;
};

constexpr float kFrameMs = 100.0f;

// Runs frames of 0.1 s without input.
void Idle(MovieSkip& skip, Prompts& prompts, int frames, bool skippable = true, bool idle = true) {
  for (int i = 0; i < frames; ++i) skip.Update({}, kFrameMs, skippable, idle, prompts);
}

TEST(MovieSkipTest, ButtonsDoNothingForTwoSecondsThenTwoPressesSkip) {
  MovieSkip skip;
  Prompts prompts;
  // Twenty frames of 0.1 s make exactly 2 s, and input is still ignored at that point. One more
  // idle frame ends the lockout.
  for (int i = 0; i < 20; ++i) skip.Update({true, true}, kFrameMs, true, true, prompts);
  EXPECT_TRUE(prompts.calls.empty()) << "the first two seconds are locked out";
  Idle(skip, prompts, 1);
  EXPECT_FALSE(skip.InLockout());
  // Only the second flag is set: a button without the skip action is enough to bring up the
  // prompt, but not to confirm it.
  skip.Update({false, true}, kFrameMs, true, true, prompts);
  EXPECT_EQ(prompts.calls, (std::vector<std::string>{"skip on"}));
  Idle(skip, prompts, 1);
  skip.Update({true, true}, kFrameMs, true, true, prompts);  // 0.2 s after the prompt: too soon
  EXPECT_FALSE(skip.SkipConfirmed());
  skip.Update({true, true}, kFrameMs, true, true, prompts);  // 0.3 s
  EXPECT_TRUE(skip.SkipConfirmed());
  // The fade starts before the prompt is taken away, and the list fixes that order.
  EXPECT_EQ(prompts.calls, (std::vector<std::string>{"skip on", "fade", "skip off"}));
  // Seven frames make 0.7 s, just short of the 0.75 s wait; the eighth brings it to 0.8 s.
  Idle(skip, prompts, 7);
  EXPECT_FALSE(skip.StopRequested());
  Idle(skip, prompts, 1);
  EXPECT_TRUE(skip.StopRequested()) << "0.75 s after the confirmation";
}

TEST(MovieSkipTest, UnskippableOrStreamingMoviesOnlyShowTheLoadingPrompt) {
  // Streaming is busy in both rounds, so the loading prompt must appear even for a movie that
  // could otherwise be skipped.
  for (bool skippable : {false, true}) {
    MovieSkip skip;
    Prompts prompts;
    Idle(skip, prompts, 21);
    for (int i = 0; i < 5; ++i) skip.Update({true, true}, kFrameMs, skippable, false, prompts);
    EXPECT_EQ(prompts.calls, std::vector<std::string>{"loading on"}) << skippable;
    EXPECT_FALSE(skip.SkipConfirmed());
    // 21 frames make 2.1 s without input, just over the time after which the prompt hides.
    Idle(skip, prompts, 21, skippable, false);
    EXPECT_EQ(prompts.calls.back(), "loading off") << "prompts hide after 2 s without input";
  }
}

class Playback final : public MoviePlayback {
 public:
  // A plus sign after the name marks a looped movie, so one string records both arguments.
  void PlayToEnd(const char* name, bool loop) override { played.push_back(std::string(name) + (loop ? "+" : "")); }
  void RequestStop() override { ++stops; }
  std::vector<std::string> played;
  int stops = 0;
};

class Listener final : public MovieQueueListener {
 public:
  void OnMoviePhase(int32_t phase) override { phases.push_back(phase); }
  std::vector<int32_t> phases;
};

TEST(MovieQueueTest, PlayAllPlaysEveryEntryInOrderAndTellsItsListener) {
  MovieQueue queue;
  Playback playback;
  Listener listener;
  queue.PlayAll(playback);
  EXPECT_TRUE(playback.played.empty()) << "nothing asked for";
  // A null name is refused and uses up no id: the next entry still gets 0.
  EXPECT_EQ(queue.Enqueue(nullptr, false, nullptr), -1);
  EXPECT_EQ(queue.Enqueue("intro", false, &listener), 0);
  EXPECT_EQ(queue.Enqueue("credits", true, nullptr), 1);
  queue.PlayAll(playback);
  EXPECT_EQ(playback.played, (std::vector<std::string>{"intro", "credits+"}));
  EXPECT_EQ(listener.phases, (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(queue.Pending(), 0u);
  EXPECT_EQ(queue.CurrentId(), -1);
  // With nothing playing the current id is -1 as well. Passing -1 must not count as a match and
  // stop the playback.
  queue.StopIfCurrent(-1, playback);
  EXPECT_EQ(playback.stops, 0);
  queue.Enqueue("a", false, nullptr);
  queue.Enqueue("b", false, nullptr);
  queue.ClearPending();
  EXPECT_EQ(queue.Pending(), 0u);
}

}  // namespace zyn::movie_skip_test
