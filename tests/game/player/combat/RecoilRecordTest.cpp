// The recoil record of a burst: the shot index the camera catches up to, what the kicks add,
// the burst's end that keeps only the start pitch, and the rise left once her aim moved.

#include <gtest/gtest.h>

#include "game/player/combat/RecoilRecord.h"

namespace recoil_record_test {

using zyn::RecoilRecord;

TEST(RecoilRecord, ShotsAndKicksCountAndTheBurstsEndKeepsOnlyTheStartPitch) {
  RecoilRecord r;
  EXPECT_EQ(r.GetShotCount(), -1) << "no shot yet";
  EXPECT_EQ(r.signByte, 1);
  r.NoteShot();
  r.NoteShot();
  EXPECT_EQ(r.GetShotCount(), 1) << "the newest shot's index";
  r.CaptureStartPitch(0.4f);
  r.AddKick(-0.1f, 0.02f);
  r.AddKick(-0.05f, -0.01f);
  EXPECT_EQ(r.shotCounter, 2);
  EXPECT_EQ(r.horizontalShots, 2);
  EXPECT_FLOAT_EQ(r.recoveryAmount, -0.15f);
  EXPECT_FLOAT_EQ(r.horizontalOffset, 0.01f);
  r.signByte = 0;
  r.Recover();
  EXPECT_FLOAT_EQ(r.startPitch, 0.4f);
  EXPECT_EQ(r.shotCounter, 0);
  EXPECT_EQ(r.shotsFired, 0u);
  EXPECT_EQ(r.horizontalShots, 0);
  EXPECT_EQ(r.recoveryAmount, 0.0f);
  EXPECT_EQ(r.horizontalOffset, 0.0f);
  EXPECT_EQ(r.signByte, 1);
  r.Reset();
  EXPECT_EQ(r.startPitch, 0.0f);
}

TEST(RecoilRecord, TheRiseLeftIsWhereHerAimStillLiesTheWayTheKicksWent) {
  struct Case {
    float rise;
    float aim;
    float left;
  };
  // Start pitch 1.0: kicks downward (negative rise) and upward, aimed partly back, not at
  // all, and past the start.
  for (const Case& c : {Case{-0.4f, 0.8f, -0.2f}, Case{-0.4f, 0.5f, -0.4f}, Case{-0.4f, 1.2f, 0.0f},
                        Case{0.3f, 1.1f, 0.1f}, Case{0.3f, 1.5f, 0.3f}, Case{0.3f, 0.9f, 0.0f}}) {
    RecoilRecord r;
    r.CaptureStartPitch(1.0f);
    r.recoveryAmount = c.rise;
    r.RecoverFromAim(c.aim);
    EXPECT_NEAR(r.recoveryAmount, c.left, 1e-6f) << c.rise << " " << c.aim;
    r.Settle();
    EXPECT_EQ(r.settled, r.recoveryAmount);
  }
}

}  // namespace recoil_record_test
