#include "net/kit/threads/SpinTest.h"

#include <gtest/gtest.h>

#include <thread>

#include "net/kit/errors/LastError.h"
#include "net/kit/errors/ResultCodes.h"
#include "net/kit/threads/SingleThreadCallPolicy.h"
#include "tests/net/kit/ManualTimeSource.h"
#include "tests/net/kit/RecordingLogDevice.h"

namespace {

class SpinTestTest : public ::testing::Test {
 protected:
  kit_test::ManualTimeSource source_;
  Corvane::ScopedKitTimeSource use_{&source_};
};

TEST_F(SpinTestTest, FailModeStopsAtTheFirstCheckPastItsTimeOut) {
  Corvane::SpinTest spin(0, 0);
  spin.SetFailMode();
  source_.now += 1;
  Corvane::SignalErrorCode(0);
  EXPECT_FALSE(spin.Check("file.cpp", 12, "done"));
  EXPECT_TRUE(spin.HasTimedOut());
  EXPECT_EQ(Corvane::GetLastErrorCode(), Corvane::kErrorTimeout);
  EXPECT_EQ(spin.Remaining(), 0u);
}

TEST_F(SpinTestTest, ReportModeLogsEachCheckPastItsTimeOutAndGoesOn) {
  kit_test::ScopedLogRecording recording(Corvane::EventLog::GetInstance(), Corvane::kLogInfo);
  Corvane::SpinTest spin(0, 100);
  EXPECT_EQ(spin.Remaining(), 100u);
  source_.now += 40;
  EXPECT_TRUE(spin.Check("a.cpp", 7, "ready"));
  EXPECT_EQ(spin.Remaining(), 60u);
  EXPECT_TRUE(recording.Lines().empty());
  source_.now += 100;
  EXPECT_TRUE(spin.Check("a.cpp", 7, "ready"));
  EXPECT_TRUE(spin.Check("a.cpp", 7, "ready"));
  ASSERT_EQ(recording.Lines().size(), 2u);
  EXPECT_EQ(recording.Lines()[0], u"(Fatal) Timeout occured waiting to satisfy ready, at <a.cpp,7>");
  Corvane::SpinTest forever(0, Corvane::SpinTest::kNoTimeout);
  source_.now += 1000000;
  EXPECT_TRUE(forever.Check("a.cpp", 8, "never"));
  EXPECT_EQ(forever.Remaining(), Corvane::SpinTest::kNoTimeout);
}

TEST(KitCallPolicy, TheFirstEnterOwnsUntilTheLastLeave) {
  Corvane::SingleThreadCallPolicy policy;
  EXPECT_FALSE(policy.IsOwner());
  policy.Enter();
  policy.Enter();
  EXPECT_TRUE(policy.IsOwner());
  bool otherOwns = true;
  std::thread other([&] { otherOwns = policy.IsOwner(); });
  other.join();
  EXPECT_FALSE(otherOwns);
  policy.Leave();
  EXPECT_TRUE(policy.IsOwner());
  policy.Leave();
  EXPECT_FALSE(policy.IsOwner());
  EXPECT_EQ(policy.GetDepth(), 0u);
}

}  // namespace
