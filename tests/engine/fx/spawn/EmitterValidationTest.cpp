/*
 * Marks emitters with a flag that a validation visit clears, then counts the marks left to see how
 * many were visited. Each call takes a share of the live emitters, enough to get round them in 120
 * frames. The position in that round outlasts a test, so the fixture resets it before and after.
 */
#include "engine/fx/spawn/EmitterValidation.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/engine/fx/process/EmitterFixture.h"

namespace zyn::test {
namespace {

class EmitterValidationTest : public EmitterFixture {
 protected:
  EmitterValidationTest() {
    ResetEmitterValidation();
    LookDownY(0);
  }
  ~EmitterValidationTest() override { ResetEmitterValidation(); }

  void Make(int count) {
    for (int n = 0; n < count; ++n) {
      EmitterInstance& e = Emitter();
      e.flags |= EmitterInstance::kFlagSecondSpare;
      made_.push_back(&e);
    }
  }
  int Marked() const {
    int n = 0;
    for (const EmitterInstance* e : made_) n += (e->flags & EmitterInstance::kFlagSecondSpare) != 0 ? 1 : 0;
    return n;
  }
  void MarkAll() {
    for (EmitterInstance* e : made_) e->flags |= EmitterInstance::kFlagSecondSpare;
  }

  std::vector<EmitterInstance*> made_;
};

TEST_F(EmitterValidationTest, VisitsAShareOfTheLiveEmittersEachFrame) {
  struct Case {
    int live;
    int perFrame;
  };
  // The share is the live count divided by 120, rounded up: 120 emitters need 1 visit a frame, 121
  // need 2.
  for (const Case& c : {Case{1, 1}, Case{120, 1}, Case{121, 2}, Case{240, 2}, Case{241, 3}}) {
    SCOPED_TRACE(c.live);
    // Emitters of earlier cases stay alive, so just the difference is added.
    Make(c.live - static_cast<int>(made_.size()));
    MarkAll();
    ValidateEmitters();
    EXPECT_EQ(Marked(), c.live - c.perFrame);
  }
}

TEST_F(EmitterValidationTest, EveryEmitterIsVisitedOnceIn120Frames) {
  Make(240);
  // Two visits a frame over 120 frames are 240, so each call must go on where the last one
  // stopped.
  for (int frame = 0; frame < kEmitterValidationFrames; ++frame) ValidateEmitters();
  EXPECT_EQ(Marked(), 0);
}

TEST_F(EmitterValidationTest, AnEmitterBeyondEveryViewKeepsItsMark) {
  Make(1);
  definition->params[2] = 1.0f;  // culled from 1.3 units: the emitter is 500 away
  ValidateEmitters();
  EXPECT_EQ(Marked(), 1);
  definition->params[2] = 5000.0f;
  ValidateEmitters();
  EXPECT_EQ(Marked(), 0);
}

}  // namespace
}  // namespace zyn::test
