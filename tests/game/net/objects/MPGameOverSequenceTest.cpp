// The game-over sequence: the first step starts the fade and moves to fading, the fading
// state asks the controller every step until it proceeds, proceeding quits once, and the
// quit state ignores everything after; the controller goes with the sequence.

#include "game/net/objects/MPGameOverSequence.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using zyn::MPGameOverSequence;

/// Records its calls; proceeds from UpdateFadeOut once `fadeDone` is set, as the game's does.
class RecordingController final : public zyn::MPGameActionController {
 public:
  RecordingController(std::string& log, bool& destroyed) : log_(log), destroyed_(destroyed) {}
  ~RecordingController() override { destroyed_ = true; }
  void StartFadeOut() override { log_ += "start "; }
  void UpdateFadeOut() override {
    log_ += "update ";
    if (fadeDone && sequence != nullptr) sequence->Proceed();
  }
  void Quit() override { log_ += "quit "; }
  bool fadeDone = false;
  MPGameOverSequence* sequence = nullptr;

 private:
  std::string& log_;
  bool& destroyed_;
};

struct SequenceFixture : ::testing::Test {
  std::string log;
  bool destroyed = false;
  RecordingController* controller = new RecordingController(log, destroyed);
  MPGameOverSequence sequence{controller};
  SequenceFixture() { controller->sequence = &sequence; }
};

TEST_F(SequenceFixture, StartsFadingOnTheFirstStepAndQuitsOnceTheFadeIsDone) {
  EXPECT_EQ(sequence.Current(), sequence.StartFadingOut());
  sequence.Step();
  EXPECT_EQ(sequence.Current(), sequence.FadingOut());
  sequence.Step();
  sequence.Step();
  EXPECT_EQ(log, "start update update ");
  controller->fadeDone = true;
  sequence.Step();
  EXPECT_EQ(sequence.Current(), sequence.Quitting());
  EXPECT_EQ(log, "start update update update quit ");
}

TEST_F(SequenceFixture, StepsAndProceedsAfterTheQuitDoNothing) {
  controller->fadeDone = true;
  sequence.Step();
  sequence.Step();
  sequence.Step();
  sequence.Proceed();
  EXPECT_EQ(log, "start update quit ");
  EXPECT_EQ(sequence.Current(), sequence.Quitting());
}

TEST_F(SequenceFixture, ProceedBeforeTheFadeStartedIsIgnored) {
  sequence.Proceed();
  EXPECT_EQ(sequence.Current(), sequence.StartFadingOut());
  EXPECT_EQ(log, "");
}

TEST(MPGameOverSequenceLifetime, DeletesItsControllerWhenItGoes) {
  std::string log;
  bool destroyed = false;
  { MPGameOverSequence sequence(new RecordingController(log, destroyed)); }
  EXPECT_TRUE(destroyed);
}

}  // namespace
